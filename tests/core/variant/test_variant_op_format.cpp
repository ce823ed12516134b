// The string formatting operator: how the right operand becomes the values, and what each evaluator
// form makes of a formatting failure.
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/variant/array.h"
#include "tests/core/variant/operator_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(VariantOpFormat, ValuesFromTheRightOperand) {
	expect_in_all_forms({
			{ Variant::OP_MODULE, s("%d apples"), Variant(int64_t(3)), s("3 apples") },
			{ Variant::OP_MODULE, s("%s-%s"), Variant(Array({ s("a"), s("b") })), s("a-b") },
			{ Variant::OP_MODULE, s("done"), Variant(Array()), s("done") },
			{ Variant::OP_MODULE, s("%s"), Variant(), s("<null>") },
			{ Variant::OP_MODULE, s("%s"), Variant(Array({ Variant(Array({ Variant(int64_t(1)), Variant(int64_t(2)) })) })), s("[1, 2]") },
			{ Variant::OP_MODULE, s("%s"), Variant(true), s("true") },
			{ Variant::OP_MODULE, s("%s|%s"), Variant(Array({ Variant(), Variant(StringName("n")) })), s("<null>|n") },
			{ Variant::OP_MODULE, Variant(StringName("%d%%")), Variant(int64_t(50)), s("50%") },
	});
}

// The Variant form fails with the description as its result.
TEST(VariantOpFormat, FailuresInTheVariantForm) {
	struct Case {
		Variant format;
		Variant values;
		const char *description;
	};
	const Case cases[] = {
		{ s("%s"), Variant(Array()), "not enough arguments for format string" },
		{ s("%s"), Variant(Array({ Variant(int64_t(1)), Variant(int64_t(2)) })), "not all arguments converted during string formatting" },
		{ s("done"), Variant(), "not all arguments converted during string formatting" },
		{ s("%s %s"), Variant(PackedInt32Array{ 1, 2 }), "not enough arguments for format string" },
		{ s("%s %s"), Variant(Dictionary()), "not enough arguments for format string" },
		{ s("%d %d"), Variant(int64_t(5)), "not enough arguments for format string" },
		{ Variant(StringName("%q")), Variant(int64_t(5)), "unsupported format character" },
	};
	for (const Case &test_case : cases) {
		ReportCapture capture;
		expect_failure(Variant::OP_MODULE, test_case.format, test_case.values, test_case.description);
		EXPECT_EQ(capture.count(), 0u);
	}
}

// On failure the validated form keeps the format text and reports; the pointer form gives the
// description and reports nothing.
TEST(VariantOpFormat, FailuresInTheValidatedAndPointerForms) {
	for (const Variant &format : { s("%d %d"), Variant(StringName("%d %d")) }) {
		ReportCapture capture;
		const Variant validated = evaluate_validated(Variant::OP_MODULE, format, Variant(int64_t(5)));
		EXPECT_EQ(validated.get_type(), Variant::STRING);
		EXPECT_EQ(text_of(validated), "%d %d");
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "validated_evaluate");
		EXPECT_EQ(capture.only().file, "core/variant/variant_op");
		EXPECT_EQ(capture.only().error, "Method/function failed.");
		EXPECT_EQ(capture.only().message, "String formatting error: not enough arguments for format string.");

		capture.clear();
		const Variant pointer = evaluate_pointer(Variant::OP_MODULE, format, Variant(int64_t(5)));
		EXPECT_EQ(text_of(pointer), "not enough arguments for format string");
		EXPECT_EQ(capture.count(), 0u);
	}
}

// An object operand is formatted as the object its id names now: a freed one as a null object.
TEST(VariantOpFormat, ObjectsAreFormattedAsTheyAreNow) {
	Object *object = memnew<Object>();
	const Variant live(object);
	const Variant null_object(static_cast<Object *>(nullptr));
	const std::string null_text = text_of(Variant::evaluate(Variant::OP_MODULE, s("%s"), null_object));
	EXPECT_NE(text_of(Variant::evaluate(Variant::OP_MODULE, s("%s"), live)), null_text);
	EXPECT_EQ(text_of(evaluate_pointer(Variant::OP_MODULE, s("%s"), live)),
			text_of(Variant::evaluate(Variant::OP_MODULE, s("%s"), live)));
	memdelete(object);
	EXPECT_EQ(text_of(Variant::evaluate(Variant::OP_MODULE, s("%s"), live)), null_text);
	EXPECT_EQ(text_of(evaluate_validated(Variant::OP_MODULE, s("%s"), live)), null_text);
}

} // namespace
