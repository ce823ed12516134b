// Every String, StringName and math-type method run through its checked, validated and pointer call
// forms with the same arguments: the three results, and the reports made on the way, must agree.
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/builtin_method_golden.h"
#include "tests/core/variant/builtin_method_samples.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FormOutcome {
	Variant result;
	size_t reports = 0;
};

struct CallSetup {
	Variant base;
	std::vector<Variant> arguments;
	std::vector<const Variant *> argument_pointers;

	CallSetup(const GoldenRow &p_row, const Variant &p_base) :
			base(p_base) {
		for (Variant::Type type : p_row.arguments) {
			arguments.push_back(sample_argument(type));
		}
		for (const Variant &argument : arguments) {
			argument_pointers.push_back(&argument);
		}
	}
};

FormOutcome run_checked(const GoldenRow &p_row, const Variant &p_base, ReportCapture &r_capture) {
	CallSetup setup(p_row, p_base);
	r_capture.clear();
	FormOutcome outcome;
	CallableCallError error;
	const StringName name(p_row.name);
	if (p_row.kind == GOLDEN_STATIC) {
		Variant::call_static(p_row.type, name, setup.argument_pointers.data(), int(setup.arguments.size()),
				outcome.result, error);
	} else {
		setup.base.callp(name, setup.argument_pointers.data(), int(setup.arguments.size()), outcome.result, error);
	}
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(setup.base == p_base) << "a const method changed its base";
	outcome.reports = r_capture.count();
	return outcome;
}

// The result Variant as the compiler prepares it: already of the return type.
Variant typed_result(Variant::Type p_type) {
	Variant result;
	VariantInternal::initialize(&result, p_type);
	return result;
}

FormOutcome run_validated(const GoldenRow &p_row, const Variant &p_base, ReportCapture &r_capture) {
	CallSetup setup(p_row, p_base);
	Variant::ValidatedBuiltInMethod method = Variant::get_validated_builtin_method(p_row.type, StringName(p_row.name));
	FormOutcome outcome;
	outcome.result = typed_result(p_row.returns);
	r_capture.clear();
	method(p_row.kind == GOLDEN_STATIC ? nullptr : &setup.base, setup.argument_pointers.data(),
			int(setup.arguments.size()), &outcome.result);
	outcome.reports = r_capture.count();
	return outcome;
}

// Raw values: the native base and arguments, or the Variant itself where any value is declared.
const void *pointer_form(const Variant &p_value, Variant::Type p_declared) {
	if (p_declared == Variant::NIL) {
		return &p_value;
	}
	return VariantInternal::get_opaque_pointer(&p_value);
}

FormOutcome run_pointer(const GoldenRow &p_row, const Variant &p_base, ReportCapture &r_capture) {
	CallSetup setup(p_row, p_base);
	Variant::PTRBuiltInMethod method = Variant::get_ptr_builtin_method_with_compatibility(p_row.type,
			StringName(p_row.name), golden_signature_hash(p_row));
	std::vector<const void *> raw_arguments;
	for (size_t i = 0; i < setup.arguments.size(); i++) {
		raw_arguments.push_back(pointer_form(setup.arguments[i], p_row.arguments[i]));
	}
	FormOutcome outcome;
	outcome.result = typed_result(p_row.returns);
	void *raw_result = p_row.returns == Variant::NIL ? &outcome.result
													 : VariantInternal::get_opaque_pointer(&outcome.result);
	void *raw_base = p_row.kind == GOLDEN_STATIC ? nullptr : VariantInternal::get_opaque_pointer(&setup.base);
	r_capture.clear();
	method(raw_base, raw_arguments.data(), raw_result, int(raw_arguments.size()));
	outcome.reports = r_capture.count();
	return outcome;
}

std::string text_of(const Variant &p_value) {
	return p_value.stringify().utf8().get_data();
}

void expect_same(const FormOutcome &p_expected, const FormOutcome &p_actual, const char *p_form) {
	SCOPED_TRACE(p_form);
	EXPECT_EQ(p_actual.result.get_type(), p_expected.result.get_type());
	EXPECT_TRUE(p_actual.result == p_expected.result) << text_of(p_actual.result) << " vs " << text_of(p_expected.result);
	EXPECT_EQ(p_actual.reports, p_expected.reports);
}

TEST(BuiltinMethodCallForms, EveryMethodAgreesAcrossTheThreeForms) {
	ReportCapture capture;
	for (Variant::Type type : golden_types) {
		const Variant base = sample_base(type);
		for (const GoldenRow &row : golden_rows_of(type)) {
			SCOPED_TRACE(std::string(Variant::get_type_name(type).utf8().get_data()) + "." + row.name);
			const FormOutcome checked = run_checked(row, base, capture);
			if (row.returns != Variant::NIL) {
				EXPECT_EQ(checked.result.get_type(), row.returns);
			}
			expect_same(checked, run_validated(row, base, capture), "validated");
			expect_same(checked, run_pointer(row, base, capture), "pointer");
		}
	}
}

// A StringName method answers what the String method of the same name answers for the same text.
TEST(BuiltinMethodCallForms, StringNameTwinsAnswerAsString) {
	ReportCapture capture;
	for (const char *text : { "a,b", "", "Straße Ünïcode" }) {
		for (const GoldenRow &row : golden_rows_of(Variant::STRING_NAME)) {
			SCOPED_TRACE(std::string(row.name) + " on '" + text + "'");
			GoldenRow string_row = row;
			string_row.type = Variant::STRING;
			const FormOutcome from_string = run_checked(string_row, String::utf8(text), capture);
			const FormOutcome from_name = run_checked(row, StringName(String::utf8(text)), capture);
			expect_same(from_string, from_name, "checked");
			expect_same(from_string, run_validated(row, StringName(String::utf8(text)), capture), "validated");
			expect_same(from_string, run_pointer(row, StringName(String::utf8(text)), capture), "pointer");
		}
	}
}

// A const call admits every method but the static constructors; a static call only those.
TEST(BuiltinMethodCallForms, ConstAndStaticCallsAdmitTheirKind) {
	ReportCapture capture;
	for (Variant::Type type : golden_types) {
		const Variant base = sample_base(type);
		for (const GoldenRow &row : golden_rows_of(type)) {
			SCOPED_TRACE(std::string(Variant::get_type_name(type).utf8().get_data()) + "." + row.name);
			CallSetup setup(row, base);
			Variant result = "untouched";
			CallableCallError error;
			base.call_const(StringName(row.name), setup.argument_pointers.data(), int(setup.arguments.size()), result,
					error);
			EXPECT_EQ(error.error,
					row.kind == GOLDEN_CONST ? CallableCallError::CALL_OK : CallableCallError::CALL_NOT_CONST);

			result = "untouched";
			Variant::call_static(type, StringName(row.name), setup.argument_pointers.data(),
					int(setup.arguments.size()), result, error);
			EXPECT_EQ(error.error,
					row.kind == GOLDEN_STATIC ? CallableCallError::CALL_OK : CallableCallError::CALL_NULL_INSTANCE);
			if (row.kind != GOLDEN_STATIC) {
				EXPECT_TRUE(result == Variant("untouched"));
			}
		}
	}
}

} // namespace
