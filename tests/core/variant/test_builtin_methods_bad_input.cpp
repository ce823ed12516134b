// Hostile calls of every String, StringName and math-type method through the checked form: wrong
// types, missing arguments, extreme numbers and oversized results give a report or a neutral value,
// never a crash.
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_golden.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A lone surrogate, then the last code point: what no valid encoding carries.
String unpaired_surrogate_text() {
	const char32_t code_points[] = { 0xD800, U'a', 0x10FFFF, 0 };
	return String(code_points);
}

// Values no method expects. Integers whose low 32 bits are large positive counts are left out: a
// count of two billion code points is a legal String.
std::vector<Variant> hostile_values() {
	return {
		Variant(),
		INT64_MIN,
		INT64_MAX,
		int64_t(INT32_MIN),
		-1,
		int64_t(4294967301),
		std::numeric_limits<double>::quiet_NaN(),
		std::numeric_limits<double>::infinity(),
		-std::numeric_limits<double>::infinity(),
		1e300,
		String::utf8("\xff\xfe%FF%C3(\xed\xa0\x80"),
		unpaired_surrogate_text(),
		Array({ Array({ 1, 2, 3 }), Variant() }),
		Dictionary(),
		static_cast<Object *>(nullptr),
		Vector2(NAN, INFINITY),
		Color(NAN, -INFINITY, 1e30f, -1),
	};
}

std::vector<Variant> hostile_bases(Variant::Type p_type) {
	std::vector<Variant> bases;
	Variant empty;
	CallableCallError error;
	Variant::construct(p_type, empty, nullptr, 0, error);
	bases.push_back(empty);
	if (p_type == Variant::STRING || p_type == Variant::STRING_NAME) {
		const String odd = unpaired_surrogate_text() + String("%%FF&#99999999999999999999;\\u") + String::utf8("\xff");
		bases.push_back(p_type == Variant::STRING ? Variant(odd) : Variant(StringName(odd)));
		return bases;
	}
	// Every component NaN, then every component infinite, through the type's own conversion.
	for (double special : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
		std::vector<Variant> components(4, special);
		std::vector<const Variant *> pointers;
		for (const Variant &component : components) {
			pointers.push_back(&component);
		}
		Variant value;
		for (int count = 4; count >= 2; count--) {
			Variant::construct(p_type, value, pointers.data(), count, error);
			if (error.error == CallableCallError::CALL_OK) {
				bases.push_back(value);
				break;
			}
		}
	}
	return bases;
}

void call_checked(const Variant &p_base, const GoldenRow &p_row, const std::vector<Variant> &p_arguments,
		CallableCallError &r_error, Variant &r_result) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	const StringName name(p_row.name);
	if (p_row.kind == GOLDEN_STATIC) {
		Variant::call_static(p_row.type, name, pointers.data(), int(pointers.size()), r_result, r_error);
		return;
	}
	Variant base = p_base;
	base.callp(name, pointers.data(), int(pointers.size()), r_result, r_error);
}

TEST(BuiltinMethodsBadInput, HostileArgumentsInEveryPosition) {
	ReportCapture capture;
	const std::vector<Variant> hostile = hostile_values();
	for (Variant::Type type : golden_types) {
		for (const Variant &base : hostile_bases(type)) {
			for (const GoldenRow &row : golden_rows_of(type)) {
				SCOPED_TRACE(std::string(Variant::get_type_name(type).utf8().get_data()) + "." + row.name);
				for (const Variant &value : hostile) {
					// The value in every position at once, then in each position alone.
					std::vector<std::vector<Variant>> argument_lists;
					argument_lists.push_back(std::vector<Variant>(row.arguments.size(), value));
					for (size_t i = 0; i < row.arguments.size() && row.arguments.size() > 1; i++) {
						std::vector<Variant> arguments;
						for (Variant::Type declared : row.arguments) {
							Variant typed;
							CallableCallError ignored;
							Variant::construct(declared, typed, nullptr, 0, ignored);
							arguments.push_back(typed);
						}
						arguments[i] = value;
						argument_lists.push_back(arguments);
					}
					for (const std::vector<Variant> &arguments : argument_lists) {
						CallableCallError error;
						Variant result;
						call_checked(base, row, arguments, error, result);
						EXPECT_EQ(error.error, CallableCallError::CALL_OK);
						if (row.returns != Variant::NIL) {
							EXPECT_EQ(result.get_type(), row.returns);
						}
					}
				}
			}
		}
	}
}

// Too few arguments: error 4 naming the declared count, nothing run, the result left as it was.
TEST(BuiltinMethodsBadInput, TooFewArgumentsRunNothing) {
	ReportCapture capture;
	for (Variant::Type type : golden_types) {
		const Variant base = hostile_bases(type).front();
		for (const GoldenRow &row : golden_rows_of(type)) {
			const size_t required = row.arguments.size() - row.defaults.size();
			if (required == 0) {
				continue;
			}
			SCOPED_TRACE(std::string(Variant::get_type_name(type).utf8().get_data()) + "." + row.name);
			for (size_t given = 0; given < required; given++) {
				CallableCallError error;
				Variant result = "untouched";
				call_checked(base, row, std::vector<Variant>(given, 1), error, result);
				EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
				EXPECT_EQ(error.expected, int(row.arguments.size()));
				EXPECT_TRUE(result == Variant("untouched"));
			}
		}
	}
	EXPECT_EQ(capture.count(), 0u);
}

TEST(BuiltinMethodsBadInput, ResultsBeyondTheLargestStringAreRefused) {
	struct OversizedCase {
		const char *method;
		std::vector<Variant> arguments;
		Variant expected;
	};
	const OversizedCase cases[] = {
		{ "repeat", { int64_t(1) << 30 }, String() },
		{ "lpad", { INT32_MAX, "xyz" }, String("ab") },
		{ "rpad", { INT32_MAX, "xyz" }, String("ab") },
	};
	for (const OversizedCase &c : cases) {
		SCOPED_TRACE(c.method);
		ReportCapture capture;
		expect_same_value(call_builtin(String("ab"), c.method, c.arguments), c.expected);
		EXPECT_EQ(capture.count(), 1u);
	}
	PackedStringArray parts;
	const String large = String("x").repeat(1 << 20);
	for (int i = 0; i < 2100; i++) {
		parts.push_back(large);
	}
	ReportCapture capture;
	expect_same_value(call_builtin(String(","), "join", { parts }), String());
	EXPECT_EQ(capture.count(), 1u);
}

TEST(BuiltinMethodsBadInput, InvalidEncodedTextIsReportedAndReplaced) {
	{
		// The decoder prints its complaint rather than raising a report.
		ReportCapture capture;
		expect_same_value(call_builtin(String("a%FFb"), "uri_decode"), String(U"a\uFFFDb"));
		EXPECT_NE(capture.take_stderr().find("Unicode parsing error"), std::string::npos);
	}
	ReportCapture capture;
	expect_same_value(call_builtin(String("abc"), "hex_decode"), packed_bytes({}));
	EXPECT_EQ(capture.count(), 1u);
}

TEST(BuiltinMethodsBadInput, ArgumentTypeQueriesRefuseIndexesOutsideTheList) {
	for (Variant::Type type : golden_types) {
		for (const GoldenRow &row : golden_rows_of(type)) {
			const StringName name(row.name);
			for (int index : { -1, int(row.arguments.size()), int(row.arguments.size()) + 1, 100 }) {
				ReportCapture capture;
				EXPECT_EQ(Variant::get_builtin_method_argument_type(type, name, index), Variant::NIL);
				EXPECT_EQ(capture.count(), 1u) << row.name << " " << index;
			}
		}
	}
}

} // namespace
