// The readable texts of failed calls and of failed Callable calls.
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VariantCallErrorTest : public ::testing::Test {
protected:
	ReportCapture capture;
};

CallableCallError call_error(CallableCallError::Error p_code, int32_t p_argument = 0, int32_t p_expected = 0) {
	CallableCallError error;
	error.error = p_code;
	error.argument = p_argument;
	error.expected = p_expected;
	return error;
}

TEST_F(VariantCallErrorTest, TextByErrorCode) {
	const Variant first = 1;
	const Variant second = "text";
	const Variant *arguments[2] = { &first, &second };
	struct Case {
		CallableCallError error;
		const Variant **arguments;
		const char *expected;
	};
	const Case cases[] = {
		{ call_error(CallableCallError::CALL_OK), arguments, "Call OK" },
		{ call_error(CallableCallError::CALL_METHOD_NOT_FOUND), arguments, "'jump': Method not found" },
		{ call_error(CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 1, Variant::INT), arguments,
				"'jump': Cannot convert argument 2 from String to int" },
		{ call_error(CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::VECTOR2), nullptr,
				"'jump': Cannot convert argument 1 from [missing argptr, type unknown] to Vector2" },
		{ call_error(CallableCallError::CALL_TOO_MANY_ARGS, 0, 1), arguments,
				"'jump': Method expected 1 argument(s), but called with 2" },
		{ call_error(CallableCallError::CALL_TOO_FEW_ARGS, 0, 3), arguments,
				"'jump': Method expected 3 argument(s), but called with 2" },
		{ call_error(CallableCallError::CALL_NULL_INSTANCE), arguments, "'jump': Instance is null" },
		{ call_error(CallableCallError::CALL_NOT_CONST), arguments, "'jump': Method not const in const instance" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(Variant::get_call_error_text(StringName("jump"), c.arguments, 2, c.error)), c.expected);
	}
}

TEST_F(VariantCallErrorTest, BaseObjectNamesItsClass) {
	Object *object = memnew<Object>();
	EXPECT_EQ(text_of(Variant::get_call_error_text(object, StringName("jump"), nullptr, 0,
					  call_error(CallableCallError::CALL_METHOD_NOT_FOUND))),
			"'Object::jump': Method not found");
	memdelete(object);
}

TEST_F(VariantCallErrorTest, CallableText) {
	Object *object = memnew<Object>();
	const Variant argument = 1;
	const Variant *arguments[1] = { &argument };

	const Callable standard(object, StringName("jump"));
	EXPECT_EQ(text_of(Variant::get_callable_error_text(standard, arguments, 1,
					  call_error(CallableCallError::CALL_METHOD_NOT_FOUND))),
			"'Object::jump': Method not found");

	// An unbinding wrapper that drops more arguments than the call had.
	const Callable unbinding = standard.unbind(2);
	EXPECT_EQ(text_of(Variant::get_callable_error_text(unbinding, arguments, 1,
					  call_error(CallableCallError::CALL_TOO_FEW_ARGS, 0, 2))),
			"Callable unbinds 2 arguments, but called with 1");

	// A bound argument counts among those the target received.
	const Variant bound = "bound";
	const Variant *bound_arguments[1] = { &bound };
	const Callable binding = standard.bindp(bound_arguments, 1);
	EXPECT_EQ(text_of(Variant::get_callable_error_text(binding, arguments, 1,
					  call_error(CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 1, Variant::INT))),
			"'Object::jump': Cannot convert argument 2 from String to int");

	EXPECT_EQ(text_of(Variant::get_callable_error_text(Callable(), arguments, 1,
					  call_error(CallableCallError::CALL_NULL_INSTANCE))),
			"'': Instance is null");
	memdelete(object);
	EXPECT_EQ(capture.count(), 0u);
}

} // namespace
