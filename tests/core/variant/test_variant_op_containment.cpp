// The containment operator: substrings, dictionary keys, array and packed-array elements and object
// properties, in each evaluator form.
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/node_path.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/operator_test_support.h"
#include "tests/test_support/non_finite_values.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

Variant n(const char *p_text) {
	return Variant(StringName(p_text));
}

void expect_in(std::initializer_list<OperatorCase> p_cases) {
	for (const OperatorCase &test_case : p_cases) {
		expect_in_all_forms({ Variant::OP_IN, test_case.left, test_case.right, test_case.expected });
	}
}

TEST(VariantOpContainment, Texts) {
	expect_in({
			{ Variant::OP_IN, s("a"), s("abc"), Variant(true) },
			{ Variant::OP_IN, s("A"), s("abc"), Variant(false) },
			{ Variant::OP_IN, s("abc"), s("abc"), Variant(true) },
			{ Variant::OP_IN, s(""), s("abc"), Variant(false) },
			{ Variant::OP_IN, s(""), s(""), Variant(false) },
			{ Variant::OP_IN, n("bc"), s("abc"), Variant(true) },
			{ Variant::OP_IN, s("bc"), n("abc"), Variant(true) },
			{ Variant::OP_IN, n("cb"), n("abc"), Variant(false) },
			{ Variant::OP_IN, Variant(StringName()), n("abc"), Variant(false) },
	});
	expect_unregistered(Variant::OP_IN, i(1), s("1"));
	expect_unregistered(Variant::OP_IN, s("a"), Variant(NodePath("a")));
}

TEST(VariantOpContainment, DictionaryKeys) {
	Dictionary with_nil;
	with_nil[Variant()] = i(1);
	Dictionary by_text;
	by_text[s("key")] = i(1);
	by_text[n("name")] = i(2);
	by_text[f(NAN_DOUBLE)] = i(3);
	by_text[i(7)] = i(4);
	expect_in({
			{ Variant::OP_IN, Variant(), Variant(Dictionary()), Variant(false) },
			{ Variant::OP_IN, Variant(), Variant(with_nil), Variant(true) },
			{ Variant::OP_IN, n("key"), Variant(by_text), Variant(true) },
			{ Variant::OP_IN, s("name"), Variant(by_text), Variant(true) },
			{ Variant::OP_IN, f(NAN_DOUBLE), Variant(by_text), Variant(true) },
			{ Variant::OP_IN, i(7), Variant(by_text), Variant(true) },
			{ Variant::OP_IN, f(7.0), Variant(by_text), Variant(false) },
			{ Variant::OP_IN, s("value"), Variant(by_text), Variant(false) },
	});
}

TEST(VariantOpContainment, ArrayElements) {
	Array typed_floats;
	typed_floats.set_typed(Variant::FLOAT, StringName(), Variant());
	typed_floats.push_back(f(1.0));
	expect_in({
			{ Variant::OP_IN, Variant(), Variant(Array({ Variant() })), Variant(true) },
			{ Variant::OP_IN, i(1), Variant(Array({ f(1.0) })), Variant(false) },
			{ Variant::OP_IN, f(1.0), Variant(Array({ i(1) })), Variant(false) },
			{ Variant::OP_IN, i(1), Variant(typed_floats), Variant(true) },
			{ Variant::OP_IN, f(NAN_DOUBLE), Variant(Array({ f(NAN_DOUBLE) })), Variant(true) },
			{ Variant::OP_IN, s("a"), Variant(Array({ n("a") })), Variant(true) },
			{ Variant::OP_IN, n("a"), Variant(Array({ s("a") })), Variant(true) },
			{ Variant::OP_IN, Variant(Array({ i(1) })), Variant(Array({ Variant(Array({ i(1) })) })), Variant(true) },
			{ Variant::OP_IN, Variant(PackedByteArray{ 1 }), Variant(Array({ Variant(PackedByteArray{ 1 }) })), Variant(true) },
			{ Variant::OP_IN, i(1), Variant(Array()), Variant(false) },
	});
}

// The value is converted to the element type first: integers keep their low bits, floats truncate.
TEST(VariantOpContainment, NumericPackedArrays) {
	expect_in({
			{ Variant::OP_IN, i(300), Variant(PackedByteArray{ 44 }), Variant(true) },
			{ Variant::OP_IN, i(-1), Variant(PackedByteArray{ 255 }), Variant(true) },
			{ Variant::OP_IN, i((int64_t(1) << 32) + 1), Variant(PackedInt32Array{ 1 }), Variant(true) },
			{ Variant::OP_IN, f(2.9), Variant(PackedInt64Array{ 2 }), Variant(true) },
			{ Variant::OP_IN, f(-2.9), Variant(PackedInt64Array{ -2 }), Variant(true) },
			{ Variant::OP_IN, f(258.5), Variant(PackedByteArray{ 2 }), Variant(true) },
			{ Variant::OP_IN, f(0.1), Variant(PackedFloat32Array{ 0.1f }), Variant(true) },
			{ Variant::OP_IN, f(0.1), Variant(PackedFloat64Array{ double(0.1f) }), Variant(false) },
			{ Variant::OP_IN, i(16777217), Variant(PackedFloat32Array{ 16777216.0f }), Variant(true) },
			{ Variant::OP_IN, f(-0.0), Variant(PackedFloat64Array{ 0.0 }), Variant(true) },
			{ Variant::OP_IN, f(NAN_DOUBLE), Variant(PackedFloat64Array{ NAN_DOUBLE }), Variant(false) },
			{ Variant::OP_IN, i(1), Variant(PackedInt32Array()), Variant(false) },
	});
	expect_unregistered(Variant::OP_IN, s("1"), Variant(PackedByteArray{ 1 }));
	expect_unregistered(Variant::OP_IN, i(1), Variant(PackedStringArray()));
}

// Floats outside the element's integer range, and NaN, convert as the processor's truncation does:
// to the most negative value (whose low byte is 0).
TEST(VariantOpContainment, OutOfRangeFloatsConvertToTheMostNegativeValue) {
	expect_in({
			{ Variant::OP_IN, f(1e300), Variant(PackedInt64Array{ INT64_MIN }), Variant(true) },
			{ Variant::OP_IN, f(-1e19), Variant(PackedInt64Array{ INT64_MIN }), Variant(true) },
			{ Variant::OP_IN, f(9223372036854775808.0), Variant(PackedInt64Array{ INT64_MAX }), Variant(false) },
			{ Variant::OP_IN, f(NAN_DOUBLE), Variant(PackedInt32Array{ INT32_MIN }), Variant(true) },
			{ Variant::OP_IN, f(3e9), Variant(PackedInt32Array{ INT32_MIN }), Variant(true) },
			{ Variant::OP_IN, f(3e9), Variant(PackedByteArray{ 0 }), Variant(true) },
	});
}

TEST(VariantOpContainment, OtherPackedArrays) {
	expect_in({
			{ Variant::OP_IN, s("b"), Variant(PackedStringArray{ String("a"), String("b") }), Variant(true) },
			{ Variant::OP_IN, n("b"), Variant(PackedStringArray{ String("a"), String("b") }), Variant(true) },
			{ Variant::OP_IN, s(""), Variant(PackedStringArray{ String() }), Variant(true) },
			{ Variant::OP_IN, Variant(Vector2(1, 2)), Variant(PackedVector2Array{ Vector2(1, 2) }), Variant(true) },
			{ Variant::OP_IN, Variant(Vector2(2, 1)), Variant(PackedVector2Array{ Vector2(1, 2) }), Variant(false) },
			{ Variant::OP_IN, Variant(Vector3(0, 0, -0.0f)), Variant(PackedVector3Array{ Vector3() }), Variant(true) },
			{ Variant::OP_IN, Variant(Color(1, 0, 0)), Variant(PackedColorArray{ Color(1, 0, 0, 0.5), Color(1, 0, 0) }),
					Variant(true) },
			{ Variant::OP_IN, Variant(Vector4(1, 2, 3, 4)), Variant(PackedVector4Array()), Variant(false) },
	});
	expect_unregistered(Variant::OP_IN, Variant(Vector2i(1, 2)), Variant(PackedVector2Array{ Vector2(1, 2) }));
}

// An object contains the names its property lookup answers; the getter really runs.
TEST(VariantOpContainment, ObjectProperties) {
	Object *object = memnew<Object>();
	const Variant live(object);
	expect_in({
			{ Variant::OP_IN, s("script"), live, Variant(true) },
			{ Variant::OP_IN, n("script"), live, Variant(true) },
			{ Variant::OP_IN, s("no_such_property"), live, Variant(false) },
	});
	memdelete(object);

	// A freed object: the Variant form fails, the validated form reports and answers false.
	const CheckedResult checked = evaluate_checked(Variant::OP_IN, s("script"), live);
	EXPECT_FALSE(checked.valid);
	EXPECT_EQ(text_of(checked.value), "Invalid base object for 'in'");
	for (bool pointer_form : { false, true }) {
		ReportCapture capture;
		const Variant null_object(static_cast<Object *>(nullptr));
		const Variant result = pointer_form ? evaluate_pointer(Variant::OP_IN, n("script"), null_object)
											: evaluate_validated(Variant::OP_IN, s("script"), live);
		EXPECT_EQ(result.get_type(), Variant::BOOL);
		EXPECT_FALSE(bool(result));
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "validated_evaluate");
		EXPECT_EQ(capture.only().file, "core/variant/variant_op");
		EXPECT_EQ(capture.only().error, "Method/function failed.");
		EXPECT_EQ(capture.only().message, "Invalid base object for 'in'.");
	}
}

} // namespace
