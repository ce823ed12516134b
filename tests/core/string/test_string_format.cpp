// String formatting: sprintf, vformat, placeholders, padding and byte sizes.
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/string.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_format.h"
#include "tests/test_support/non_finite_values.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct SprintfOutcome {
	std::string text;
	bool error;
};

SprintfOutcome run_sprintf(const String &p_format, const std::vector<Variant> &p_values) {
	bool error = false;
	const String text = p_format.sprintf(p_values.data(), int64_t(p_values.size()), &error);
	return { text_of(text), error };
}

struct SprintfCase {
	const char *format;
	std::vector<Variant> values;
	std::string expected;
};


TEST(StringSprintf, FormatsTheDirectiveTable) {
	const SprintfCase cases[] = {
		{ "", {}, "" },
		{ "plain text", {}, "plain text" },
		// Literal percent signs consume nothing.
		{ "%%", {}, "%" },
		{ "%5%", {}, "%" },
		{ "100%% of %d%%", { 3 }, "100% of 3%" },
		// Integers.
		{ "%d", { -42 }, "-42" },
		{ "%5d", { -42 }, "  -42" },
		{ "%05d", { -42 }, "-0042" },
		{ "%+d", { 5 }, "+5" },
		{ "%+5d", { 5 }, "   +5" },
		{ "%+05d", { 5 }, "+0005" },
		{ "%-5d|", { 42 }, "42   |" },
		{ "%-+5d|", { 42 }, "+42  |" },
		{ "%2d", { 12345 }, "12345" },
		{ "%x", { 255 }, "ff" },
		{ "%X", { 255 }, "FF" },
		{ "%o", { 8 }, "10" },
		{ "%x", { -255 }, "-ff" },
		{ "%08X", { 0xBEEF }, "0000BEEF" },
		{ "%d", { INT64_MIN }, "-9223372036854775808" },
		{ "%x", { INT64_MIN }, "-8000000000000000" },
		{ "%d", { INT64_MAX }, "9223372036854775807" },
		// Unsigned: 32-bit patterns for small negative values in hexadecimal only.
		{ "%ux", { -1 }, "ffffffff" },
		{ "%uX", { int64_t(INT32_MIN) }, "80000000" },
		{ "%ux", { int64_t(INT32_MIN) - 1 }, "ffffffff7fffffff" },
		{ "%ud", { -1 }, "18446744073709551615" },
		{ "%uo", { -1 }, "1777777777777777777777" },
		{ "%+ud", { 7 }, "+7" },
		// Floats to integer conversions truncate.
		{ "%d", { 3.9 }, "3" },
		{ "%d", { -3.9 }, "-3" },
		// Floating point.
		{ "%f", { 1.5 }, "1.500000" },
		{ "%f", { 5 }, "5.000000" },
		{ "%.2f", { 3.14159 }, "3.14" },
		{ "%.f", { 2.5 }, "2" },
		{ "%.0f", { 7.0 }, "7" },
		{ "%08.3f", { -3.5 }, "-003.500" },
		{ "%10.3f|", { 3.14159 }, "     3.142|" },
		{ "%-8.2f|", { -1.5 }, "-1.50   |" },
		{ "%+.1f", { 2.0 }, "+2.0" },
		{ "%f", { -0.0 }, "-0.000000" },
		{ "%f", { INF }, "inf" },
		{ "%f", { -INF }, "-inf" },
		{ "%f", { NAN_DOUBLE }, "nan" },
		{ "%f", { -NAN_DOUBLE }, "-nan" },
		// Infinity is never padded with zeros, but the sign still goes to the front.
		{ "%05f", { INF }, "  inf" },
		{ "%+05f", { INF }, "+ inf" },
		{ "%6f", { -INF }, "  -inf" },
		// Text.
		{ "%s", { "abc" }, "abc" },
		{ "%s", { 42 }, "42" },
		{ "%-6s|", { "ab" }, "ab    |" },
		{ "%5s", { "ab" }, "   ab" },
		{ "%05s", { "ab" }, "   ab" },
		{ "%+.2s", { "ab" }, "ab" },
		{ "%3s", { "abcdef" }, "abcdef" },
		// Characters.
		{ "%c", { 65 }, "A" },
		{ "%c", { 66.7 }, "B" },
		{ "%c", { "x" }, "x" },
		{ "%3c", { 66 }, "  B" },
		{ "%-3c|", { 66 }, "B  |" },
		{ "%c", { 0x1F600 }, "\xF0\x9F\x98\x80" },
		// Vectors: width and precision apply to each component; only '-' is ever added.
		{ "%v", { Vector2(1, -2.5) }, "(1.000000, -2.500000)" },
		{ "%.1v", { Vector3i(1, 2, 3) }, "(1.0, 2.0, 3.0)" },
		{ "%5.1v", { Vector2(-1, 2) }, "( -1.0,   2.0)" },
		{ "%+.0v", { Vector4(1, -2, 3, -0.0f) }, "(1, -2, 3, 0)" },
		{ "%05.1v", { Vector2i(-3, 4) }, "(-03.0, 004.0)" },
		{ "%-5.1v|", { Vector4i(1, -2, 3, 4) }, "(1.0  , -2.0 , 3.0  , 4.0  )|" },
		{ "%.2v", { Vector3(0.5f, 1.25f, -8) }, "(0.50, 1.25, -8.00)" },
		// Widths and precisions from arguments.
		{ "%*d", { 5, 42 }, "   42" },
		{ "%.*f", { 2, 1.0 }, "1.00" },
		{ "%-*d|", { 4, 7 }, "7   |" },
		{ "%*.*f", { 7, 1, 2.25 }, "    2.2" },
		{ "%*d", { Vector2(3, 3), 7 }, "7" },
		// Positions.
		{ "%2$s %1$s", { "a", "b" }, "b a" },
		{ "%1$s %1$s", { "a" }, "a a" },
		{ "%2$d-%d", { 1, 2 }, "2-1" },
		{ "%0$d", { 7 }, "7" },
		{ "%2$5d|%1$d", { 1, 2 }, "    2|1" },
		{ "%1$*d|", { 3 }, "  3|" },
	};
	for (const SprintfCase &c : cases) {
		const SprintfOutcome outcome = run_sprintf(c.format, c.values);
		EXPECT_FALSE(outcome.error) << c.format << ": " << outcome.text;
		EXPECT_EQ(outcome.text, c.expected) << c.format;
	}
}

TEST(StringSprintf, TextUsesTheValueStringForm) {
	const Variant vector = Vector2(1.5f, -2);
	EXPECT_EQ(run_sprintf("<%s>", { vector }).text, "<" + text_of(vector) + ">");
	EXPECT_EQ(run_sprintf("%s", { Variant() }).text, text_of(Variant()));
}

TEST(StringSprintf, KeepsCodePointsOutsideDirectives) {
	bool error = true;
	const Variant value = 5;
	const String text = String(U"\u00e9%d\u4e2d\U0001F600").sprintf(&value, 1, &error);
	EXPECT_FALSE(error);
	EXPECT_EQ(code_points(text), U"\u00e95\u4e2d\U0001F600");
}

struct SprintfFailure {
	const char *format;
	std::vector<Variant> values;
	const char *message;
};

TEST(StringSprintf, ReturnsEachErrorText) {
	const SprintfFailure cases[] = {
		{ "", { 1 }, "not all arguments converted during string formatting" },
		{ "%d", { 1, 2 }, "not all arguments converted during string formatting" },
		{ "%2$d", { 1, 2 }, "not all arguments converted during string formatting" },
		{ "%", {}, "incomplete format" },
		{ "abc%5", { 1 }, "incomplete format" },
		{ "%.", {}, "incomplete format" },
		{ "%i", { 1 }, "unsupported format character" },
		{ "% d", { 1 }, "unsupported format character" },
		{ "%e", { 1.0 }, "unsupported format character" },
		{ "%5.2.1f", { 1.0 }, "too many decimal points in format" },
		{ "%d %d", { 1 }, "not enough arguments for format string" },
		{ "%3$d", { 1, 2 }, "not enough arguments for format string" },
		{ "%*d", { 42 }, "not enough arguments for format string" },
		{ "%s", {}, "not enough arguments for format string" },
		{ "%d", { "x" }, "a number is required" },
		{ "%x", { Variant() }, "a number is required" },
		{ "%f", { Vector2(1, 2) }, "a number is required" },
		{ "%*d", { "5", 1 }, "* wants number or vector" },
		{ "%c", { "xy" }, "%c requires number or single-character string" },
		{ "%c", { "" }, "%c requires number or single-character string" },
		{ "%c", { Vector2(1, 2) }, "%c requires number or single-character string" },
		{ "%c", { -1 }, "unsigned integer is lower than minimum" },
		{ "%c", { 0xD800 }, "unsigned integer is invalid Unicode character" },
		{ "%c", { 0xDFFF }, "unsigned integer is invalid Unicode character" },
		{ "%c", { 0x110000 }, "unsigned integer is greater than maximum" },
		{ "%v", { 1 }, "%v requires a vector type (Vector2/3/4/2i/3i/4i)" },
		{ "%v", { "(1, 2)" }, "%v requires a vector type (Vector2/3/4/2i/3i/4i)" },
		// Whatever was formatted before the failure is dropped.
		{ "done: %d, %d", { 1, "x" }, "a number is required" },
	};
	for (const SprintfFailure &c : cases) {
		const SprintfOutcome outcome = run_sprintf(c.format, c.values);
		EXPECT_TRUE(outcome.error) << c.format;
		EXPECT_EQ(outcome.text, c.message) << c.format;
	}
}

TEST(StringSprintf, ErrorFlagIsOptionalAndClearedOnSuccess) {
	const Variant value = 3;
	bool error = true;
	EXPECT_EQ(text_of(String("%d").sprintf(&value, 1, &error)), "3");
	EXPECT_FALSE(error);
	EXPECT_EQ(text_of(String("%d%d").sprintf(&value, 1, nullptr)), "not enough arguments for format string");
	EXPECT_EQ(text_of(String("").sprintf(nullptr, 0, &error)), "");
	EXPECT_FALSE(error);
}

TEST(StringSprintf, ManyArgumentsAreTracked) {
	std::vector<Variant> values;
	std::string format;
	std::string expected;
	for (int i = 0; i < 40; i++) {
		values.push_back(i);
		format += "%d,";
		expected += std::to_string(i) + ",";
	}
	EXPECT_EQ(run_sprintf(format.c_str(), values).text, expected);
	values.push_back(40);
	EXPECT_EQ(run_sprintf(format.c_str(), values).text, "not all arguments converted during string formatting");
}

TEST(StringSprintf, ZeroFlagAfterMinusWarnsAndIsIgnored) {
	ReportCapture capture;
	const SprintfOutcome outcome = run_sprintf("%-05d|", { 42 });
	EXPECT_EQ(outcome.text, "42   |");
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.error, "'0' flag ignored with '-' flag in string format");
	EXPECT_EQ(report.type, ERROR_TYPE_WARNING);
}

TEST(StringSprintf, WidthsBeyondAnyStringAreDropped) {
	EXPECT_EQ(run_sprintf("%*d|", { -5, 42 }).text, "42|");
	ReportCapture capture;
	EXPECT_EQ(run_sprintf("%2147483647d|%-2147483647s|", { 5, "x" }).text, "5|x|");
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].message, "The padded text would be too long.");
}

// Padding asked for beyond the bound (and digits past the largest 32-bit value, which must not wrap
// round to a smaller but still absurd size) is reported and dropped; the text itself stays.
TEST(StringSprintf, OversizedPaddingIsReportedAndDropped) {
	const struct {
		const char *format;
		std::vector<Variant> values;
		const char *expected;
	} cases[] = {
		{ "%.99999999999f|", { 1.5 }, "1.5|" },
		{ "%.*f|", { 100000000, 2.0 }, "2.0|" },
		{ "%099999999999d|", { 7 }, "7|" },
		{ "%*s|", { std::numeric_limits<int32_t>::max(), "x" }, "x|" },
		{ "%.20000000v|", { Vector2(1, 2) }, "(1.0, 2.0)|" },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		const SprintfOutcome outcome = run_sprintf(c.format, c.values);
		EXPECT_FALSE(outcome.error) << c.format;
		EXPECT_EQ(outcome.text, c.expected) << c.format;
		ASSERT_GE(capture.count(), 1u) << c.format;
		EXPECT_EQ(capture.reports()[0].message, "The padded text would be too long.") << c.format;
	}
	// Below the bound, decimals beyond those a number has are still zeros.
	const std::string forty_decimals = run_sprintf("%.40f", { 0.5 }).text;
	EXPECT_EQ(forty_decimals, "0.5" + std::string(39, '0'));
}

TEST(StringSprintf, NulCharacterIsReplaced) {
	bool error = true;
	const Variant zero = 0;
	String text;
	const std::string output = captured_stderr([&] { text = String("%c").sprintf(&zero, 1, &error); });
	EXPECT_FALSE(error);
	EXPECT_EQ(code_points(text), U"\uFFFD");
	EXPECT_EQ(output, "Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): "
					  "Unexpected NUL character\n");
}

TEST(Vformat, FormatsValuesOfAnyConvertibleType) {
	EXPECT_EQ(text_of(vformat("%s=%d", "a", 5)), "a=5");
	EXPECT_EQ(text_of(vformat(String("%s/%s/%.1f"), String("x"), uint32_t(7), 0.25f)), "x/7/0.2");
	EXPECT_EQ(text_of(vformat("no values")), "no values");
	EXPECT_EQ(text_of(vformat("%v", Vector2i(1, 2))), "(1.000000, 2.000000)");
}

TEST(Vformat, ReportsAFailureAndGivesTheEmptyString) {
	{
		ReportCapture capture;
		EXPECT_TRUE(vformat("%d items", "x").is_empty());
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, "vformat");
		EXPECT_EQ(report.error, "Condition \"error\" is true. Returning: String()");
		EXPECT_EQ(report.message, "Formatting error in string \"%d items\": a number is required.");
	}
	const std::string output = captured_stderr([] { vformat("%d %d", 1); });
	expect_single_report(output, "Formatting error in string \"%d %d\": not enough arguments for format string.",
			"vformat", "core/variant/variant_format");
}

Dictionary dictionary_of(std::initializer_list<std::pair<Variant, Variant>> p_entries) {
	Dictionary dictionary;
	for (const auto &[key, value] : p_entries) {
		dictionary[key] = value;
	}
	return dictionary;
}

struct FormatCase {
	const char *text;
	Variant values;
	const char *placeholder;
	const char *expected;
};

TEST(StringFormat, ReplacesPlaceholders) {
	const FormatCase cases[] = {
		{ "{a} {b}", dictionary_of({ { "a", 1 }, { "b", 2 } }), "{_}", "1 2" },
		{ "{A} {a} {a}", dictionary_of({ { "a", 1 } }), "{_}", "{A} 1 1" },
		{ "$1 is $x", dictionary_of({ { 1, "one" }, { "x", Vector2i(1, 2) } }), "$_", "one is (1, 2)" },
		{ "{0} {1}", Array{ "x", "y" }, "{_}", "x y" },
		{ "{} {}", Array{ "x", "y" }, "{}", "x y" },
		{ "{} {} {}", Array{ "x", "y" }, "{}", "x y {}" },
		{ "{name}", Array{ Variant(Array{ "name", "N" }) }, "{_}", "N" },
		{ "{1}{0}", Array{ Array{ 0, "zero" }, "one" }, "{_}", "onezero" },
		// Replacements are searched again by the later ones.
		{ "{0}", Array{ "{1}", "z" }, "{_}", "z" },
		{ "{0}", Array(), "{_}", "{0}" },
	};
	for (const FormatCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).format(c.values, c.placeholder)), c.expected) << c.text;
	}
	EXPECT_EQ(text_of(String("{0}-{1}").format(Array{ 4, 2 })), "4-2");
}

TEST(StringFormat, ReportsPairsOfTheWrongSize) {
	ReportCapture capture;
	const Array values = { Array{ 1, 2, 3 }, Array{ "x", "X" } };
	EXPECT_EQ(text_of(String("{0}{x}").format(values)), "{0}X");
	EXPECT_EQ(capture.only().error,
			"Invalid format: the inner Array at index 0 needs to contain only 2 elements, as a key-value pair.");
}

// An object's properties, in the order of its property list, name the placeholders.
class FormatProbe : public Object {
	ZMCLASS(FormatProbe, Object);

protected:
	bool _get(const StringName &p_name, Variant &r_value) const {
		if (p_name == StringName("name")) {
			r_value = "probe";
			return true;
		}
		if (p_name == StringName("size")) {
			r_value = Vector2i(3, 4);
			return true;
		}
		return false;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const {
		p_list->push_back(PropertyInfo(Variant::STRING, "name"));
		p_list->push_back(PropertyInfo(Variant::VECTOR2I, "size"));
	}
};

TEST(StringFormat, ReplacesAnObjectsProperties) {
	FormatProbe *probe = memnew<FormatProbe>();
	probe->set_meta("tag", 7);
	EXPECT_EQ(text_of(String("{name} is {size}, {metadata/tag}; {other}").format(probe)), "probe is (3, 4), 7; {other}");
	EXPECT_EQ(text_of(String("$name").format(probe, "$_")), "probe");
	memdelete(probe);
}

TEST(StringFormat, RefusesOtherValueTypes) {
	{
		ReportCapture capture;
		EXPECT_EQ(text_of(String("{0}").format(5)), "{0}");
		EXPECT_EQ(capture.only().error, "Invalid type: use Array, Dictionary or Object.");
	}
	ReportCapture capture;
	EXPECT_EQ(text_of(String("{0}").format(Variant(static_cast<const Object *>(nullptr)))), "{0}");
	EXPECT_EQ(capture.only().error, "Parameter \"obj\" is null.");
}

struct PadCase {
	const char *text;
	int digits;
	const char *expected;
};

TEST(StringPadding, PadDecimalsCutsOrCompletes) {
	const PadCase cases[] = {
		{ "1", 2, "1.00" },
		{ "1.999", 2, "1.99" },
		{ "1.5", 0, "1" },
		{ "1.5", -3, "1" },
		{ "12", 0, "12" },
		{ "-3.", 1, "-3.0" },
		{ ".25", 3, ".250" },
		{ "", 1, ".0" },
	};
	for (const PadCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).pad_decimals(c.digits)), c.expected) << c.text << " " << c.digits;
	}
}

TEST(StringPadding, PadZerosKeepsTheSignInFront) {
	const PadCase cases[] = {
		{ "5", 3, "005" },
		{ "-5", 3, "-005" },
		{ "12.5", 4, "0012.5" },
		{ "12345", 3, "12345" },
		{ ".5", 3, ".5" },
		{ "", 3, "" },
		{ "ab", 2, "ab00" },
	};
	for (const PadCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).pad_zeros(c.digits)), c.expected) << c.text << " " << c.digits;
	}
}

TEST(StringPadding, LpadAndRpadRepeatTheWholeFill) {
	EXPECT_EQ(text_of(String("ab").lpad(5, "*")), "***ab");
	EXPECT_EQ(text_of(String("ab").rpad(5, "xy")), "abxyxyxy");
	EXPECT_EQ(text_of(String("ab").lpad(5, "xy")), "xyxyxyab");
	EXPECT_EQ(text_of(String("abcdef").lpad(3, "*")), "abcdef");
	EXPECT_EQ(text_of(String("ab").rpad(-4, "*")), "ab");
	EXPECT_EQ(text_of(String().rpad(2, "-")), "--");
}

TEST(StringHumanizeSize, PicksTheUnitAndDecimals) {
	const struct {
		uint64_t size;
		const char *expected;
	} cases[] = {
		{ 0, "0 B" },
		{ 1024, "1024 B" },
		{ 1025, "1.00 KiB" },
		{ 1536, "1.50 KiB" },
		{ 102400, "100.0 KiB" },
		{ 1048576, "1024 KiB" },
		{ 1048577, "1.00 MiB" },
		{ uint64_t(3) << 30, "3.00 GiB" },
		{ uint64_t(100) << 40, "100.0 TiB" },
		{ uint64_t(1) << 50, "1024 TiB" },
		{ (uint64_t(1) << 50) + 1, "1.00 PiB" },
		{ (uint64_t(1) << 60) + 1, "1.00 EiB" },
		{ UINT64_MAX, "16.00 EiB" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(String::humanize_size(c.size)), c.expected) << c.size;
	}
}

TEST(StringFormatHelpers, DecimalTextAndTranslation) {
	EXPECT_EQ(text_of(uint_to_string(0)), "0");
	EXPECT_EQ(text_of(uint_to_string(UINT64_MAX)), "18446744073709551615");
	EXPECT_EQ(text_of(real_to_string(0.1)), text_of(String::num(0.1, -1)));
	EXPECT_EQ(text_of(real_to_string(-2.5)), "-2.5");
	// Without a translation server every message is shown as written.
	EXPECT_EQ(text_of(runtime_translate("Cancel", "Dialog")), "Cancel");
}

// A minimum or a digit count near INT32_MIN asks for no padding; it must not wrap into a huge one.
TEST(StringPadding, NegativeExtremesLeaveTheTextAlone) {
	const String text("-5.25");
	EXPECT_EQ(text_of(text.lpad(INT_MIN, "*")), "-5.25");
	EXPECT_EQ(text_of(text.rpad(INT_MIN, "*")), "-5.25");
	EXPECT_EQ(text_of(text.pad_zeros(INT_MIN)), "-5.25");
	EXPECT_EQ(text_of(text.pad_decimals(INT_MIN)), "-5");
}

} // namespace
