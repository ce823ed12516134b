// Arithmetic operators: sums, differences, quotients, remainders, powers, signs, shifts and bits, in
// each evaluator form, with the values C++ leaves undefined computed as wrapping or saturating rules.
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4i.h"
#include "core/math/plane.h"
#include "core/math/rect2.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "tests/core/variant/operator_test_support.h"
#include "tests/test_support/non_finite_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(VariantOpArithmetic, IntegerSumsAndDifferencesWrap) {
	expect_in_all_forms({
			{ Variant::OP_ADD, i(INT64_MAX), i(1), i(INT64_MIN) },
			{ Variant::OP_SUBTRACT, i(INT64_MIN), i(1), i(INT64_MAX) },
			{ Variant::OP_ADD, i(-3), i(5), i(2) },
			{ Variant::OP_ADD, Variant(Vector2i(INT32_MAX, 0)), Variant(Vector2i(1, 0)), Variant(Vector2i(INT32_MIN, 0)) },
			{ Variant::OP_SUBTRACT, Variant(Vector3i(INT32_MIN, 1, 2)), Variant(Vector3i(1, 1, 3)),
					Variant(Vector3i(INT32_MAX, 0, -1)) },
	});
}

TEST(VariantOpArithmetic, MixedSumsConvertTheIntegerFirst) {
	expect_in_all_forms({
			{ Variant::OP_ADD, i(9007199254740993), f(0.0), f(9007199254740992.0) },
			{ Variant::OP_SUBTRACT, i(5), f(7.5), f(-2.5) },
			{ Variant::OP_SUBTRACT, f(7.5), i(5), f(2.5) },
			{ Variant::OP_ADD, f(INF), f(-INF), f(NAN_DOUBLE) },
	});
}

TEST(VariantOpArithmetic, ComponentSumsUseSinglePrecision) {
	expect_in_all_forms({
			{ Variant::OP_ADD, Variant(Vector2(16777216, 0)), Variant(Vector2(1, 0)), Variant(Vector2(16777216, 0)) },
			{ Variant::OP_SUBTRACT, Variant(Vector3(1, 2, 3)), Variant(Vector3(4, 6, 8)), Variant(Vector3(-3, -4, -5)) },
			{ Variant::OP_ADD, Variant(Color(1, 1, 1, 1)), Variant(Color(1, 1, 1, 1)), Variant(Color(2, 2, 2, 2)) },
			{ Variant::OP_SUBTRACT, Variant(Color(0, 0, 0, 1)), Variant(Color(1, 1, 1, 1)), Variant(Color(-1, -1, -1, 0)) },
			{ Variant::OP_ADD, Variant(Quaternion()), Variant(Quaternion()), Variant(Quaternion(0, 0, 0, 2)) },
	});
}

TEST(VariantOpArithmetic, TextsConcatenateIntoStrings) {
	expect_in_all_forms({
			{ Variant::OP_ADD, Variant(String("ab")), Variant(StringName("cd")), Variant(String("abcd")) },
			{ Variant::OP_ADD, Variant(StringName("ab")), Variant(String("cd")), Variant(String("abcd")) },
			{ Variant::OP_ADD, Variant(StringName("ab")), Variant(StringName("cd")), Variant(String("abcd")) },
			{ Variant::OP_ADD, Variant(String()), Variant(StringName("x")), Variant(String("x")) },
			{ Variant::OP_ADD, Variant(StringName()), Variant(String("y")), Variant(String("y")) },
	});
	expect_unregistered(Variant::OP_SUBTRACT, Variant(String("a")), Variant(String("a")));
}

TEST(VariantOpArithmetic, PackedArraysConcatenate) {
	const PackedByteArray left = { 1, 2 };
	const PackedByteArray right = { 3 };
	expect_in_all_forms({
			{ Variant::OP_ADD, Variant(left), Variant(right), Variant(PackedByteArray{ 1, 2, 3 }) },
			{ Variant::OP_ADD, Variant(PackedByteArray()), Variant(PackedByteArray()), Variant(PackedByteArray()) },
			{ Variant::OP_ADD, Variant(PackedStringArray{ String("a") }), Variant(PackedStringArray{ String("b") }),
					Variant(PackedStringArray{ String("a"), String("b") }) },
	});
	EXPECT_EQ(left, (PackedByteArray{ 1, 2 }));
	EXPECT_EQ(right, (PackedByteArray{ 3 }));
	expect_unregistered(Variant::OP_SUBTRACT, Variant(left), Variant(right));
}

Array typed_int_array(std::initializer_list<Variant> p_elements) {
	Array array;
	array.set_typed(Variant::INT, StringName(), Variant());
	for (const Variant &element : p_elements) {
		array.push_back(element);
	}
	return array;
}

// The sum keeps the element type only when both sides share it; it is always a new, writable Array.
TEST(VariantOpArithmetic, ArraysConcatenate) {
	struct Case {
		Array left;
		Array right;
		bool typed;
	};
	const Case cases[] = {
		{ typed_int_array({ i(1) }), typed_int_array({ i(2) }), true },
		{ typed_int_array({ i(1) }), Array(), false },
		{ Array(), typed_int_array({ i(2) }), false },
		{ Array({ i(1) }), Array({ i(2) }), false },
	};
	for (const Case &test_case : cases) {
		for (int form = 0; form < 3; form++) {
			const Variant left(test_case.left);
			const Variant right(test_case.right);
			Variant result;
			if (form == 0) {
				bool valid = false;
				result = String("previous");
				Variant::evaluate(Variant::OP_ADD, left, right, result, valid);
				EXPECT_TRUE(valid);
			} else if (form == 1) {
				// Sets the result's type itself.
				result = String("previous");
				Variant::get_validated_operator_evaluator(Variant::OP_ADD, Variant::ARRAY, Variant::ARRAY)(&left, &right, &result);
			} else {
				result = evaluate_pointer(Variant::OP_ADD, left, right);
			}
			ASSERT_EQ(result.get_type(), Variant::ARRAY) << form;
			const Array sum = result;
			EXPECT_EQ(sum.size(), test_case.left.size() + test_case.right.size()) << form;
			EXPECT_EQ(sum.is_typed(), test_case.typed) << form;
			EXPECT_FALSE(sum.is_same_instance(test_case.left)) << form;
			EXPECT_FALSE(sum.is_same_instance(test_case.right)) << form;
		}
	}

	// Nested containers are shared, not copied; a read-only operand gives a writable result.
	Array inner({ i(2) });
	Array left({ i(1), inner });
	left.make_read_only();
	const Array sum = Variant::evaluate(Variant::OP_ADD, Variant(left), Variant(Array({ i(3) })));
	ASSERT_EQ(sum.size(), 3);
	EXPECT_EQ(int64_t(sum[0]), 1);
	EXPECT_TRUE(Array(sum[1]).is_same_instance(inner));
	EXPECT_EQ(int64_t(sum[2]), 3);
	EXPECT_FALSE(sum.is_read_only());
}

TEST(VariantOpArithmetic, FloatQuotientsFollowIeee) {
	expect_in_all_forms({
			{ Variant::OP_DIVIDE, f(7.0), i(0), f(INF) },
			{ Variant::OP_DIVIDE, f(0.0), i(0), f(NAN_DOUBLE) },
			{ Variant::OP_DIVIDE, i(1), f(2.0), f(0.5) },
			{ Variant::OP_DIVIDE, Variant(Vector2(1, -2)), i(0), Variant(Vector2(INFINITY, -INFINITY)) },
			{ Variant::OP_DIVIDE, Variant(Vector2(6, 8)), Variant(Vector2(2, 4)), Variant(Vector2(3, 2)) },
			{ Variant::OP_DIVIDE, Variant(Color(1, 0.5, 0.25, 1)), i(2), Variant(Color(0.5, 0.25, 0.125, 0.5)) },
			{ Variant::OP_DIVIDE, Variant(Transform2D(2, 0, 0, 2, 2, 4)), i(2), Variant(Transform2D(1, 0, 0, 1, 1, 2)) },
			{ Variant::OP_DIVIDE, Variant(Transform3D(Basis(2, 0, 0, 0, 4, 0, 0, 0, 8), Vector3(2, 2, 2))), f(2.0),
					Variant(Transform3D(Basis(1, 0, 0, 0, 2, 0, 0, 0, 4), Vector3(1, 1, 1))) },
			{ Variant::OP_DIVIDE, Variant(Quaternion(1, 2, 3, 4)), i(2), Variant(Quaternion(0.5, 1, 1.5, 2)) },
	});

	// A quaternion is multiplied by the 32-bit reciprocal rather than divided.
	const float reciprocal_product = 9.0f * (1.0f / 10.0f);
	ASSERT_NE(reciprocal_product, 9.0f / 10.0f);
	expect_in_all_forms({ Variant::OP_DIVIDE, Variant(Quaternion(9, 0, 0, 0)), i(10),
			Variant(Quaternion(reciprocal_product, 0, 0, 0)) });
}

TEST(VariantOpArithmetic, IntegerQuotientsTruncate) {
	expect_in_all_forms({
			{ Variant::OP_DIVIDE, i(7), i(2), i(3) },
			{ Variant::OP_DIVIDE, i(-7), i(2), i(-3) },
			{ Variant::OP_DIVIDE, i(7), i(-2), i(-3) },
			{ Variant::OP_DIVIDE, i(-7), i(-2), i(3) },
			{ Variant::OP_DIVIDE, i(0), i(5), i(0) },
			{ Variant::OP_DIVIDE, Variant(Vector2i(7, -7)), Variant(Vector2i(2, 2)), Variant(Vector2i(3, -3)) },
			{ Variant::OP_DIVIDE, Variant(Vector2i(7, 8)), i(4294967298), Variant(Vector2i(3, 4)) },
			{ Variant::OP_DIVIDE, Variant(Vector2i(3, 4)), f(2.0), Variant(Vector2(1.5, 2)) },
			{ Variant::OP_DIVIDE, Variant(Vector2i(3, 4)), f(1e-50), Variant(Vector2(INFINITY, INFINITY)) },
	});
}

TEST(VariantOpArithmetic, ZeroDivisorsFailInTheVariantForm) {
	struct Case {
		Variant::Operator op;
		Variant left;
		Variant right;
		const char *message;
	};
	const Case cases[] = {
		{ Variant::OP_DIVIDE, i(5), i(0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector3i(5, 6, 7)), Variant(Vector3i(1, 0, 1)), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector2i(7, 8)), i(4294967296), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector2i(3, 4)), f(0.0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector2i(3, 4)), f(-0.0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector4i(1, 1, 1, 1)), Variant(Vector4i(1, 1, 1, 0)), "Division by zero error" },
		{ Variant::OP_MODULE, i(5), i(0), "Modulo by zero error" },
		{ Variant::OP_MODULE, Variant(Vector3i(5, 6, 7)), Variant(Vector3i(1, 0, 1)), "Modulo by zero error" },
		{ Variant::OP_MODULE, Variant(Vector2i(1, 1)), i(4294967296), "Modulo by zero error" },
	};
	for (const Case &test_case : cases) {
		expect_failure(test_case.op, test_case.left, test_case.right, test_case.message);
	}
	// NaN is not zero.
	expect_in_all_forms({ Variant::OP_DIVIDE, Variant(Vector2i(3, 4)), f(NAN_DOUBLE), Variant(Vector2(NAN, NAN)) });
}

// What the unguarded forms give where C++ would be undefined: a zero divisor gives 0, and the most
// negative value divided by -1 wraps to itself (its remainder is 0). The Variant form agrees on the latter.
TEST(VariantOpArithmetic, UnguardedIntegerDivisionIsDefined) {
	expect_in_all_forms({
			{ Variant::OP_DIVIDE, i(INT64_MIN), i(-1), i(INT64_MIN) },
			{ Variant::OP_MODULE, i(INT64_MIN), i(-1), i(0) },
			{ Variant::OP_DIVIDE, Variant(Vector2i(INT32_MIN, 6)), Variant(Vector2i(-1, -1)), Variant(Vector2i(INT32_MIN, -6)) },
			{ Variant::OP_MODULE, Variant(Vector2i(INT32_MIN, 7)), i(-1), Variant(Vector2i(0, 0)) },
			{ Variant::OP_DIVIDE, Variant(Vector3i(INT32_MIN, 0, 1)), i(4294967295), Variant(Vector3i(INT32_MIN, 0, -1)) },
	});
	struct Case {
		Variant::Operator op;
		Variant left;
		Variant right;
		Variant expected;
	};
	const Case zero_divisors[] = {
		{ Variant::OP_DIVIDE, i(5), i(0), i(0) },
		{ Variant::OP_MODULE, i(5), i(0), i(0) },
		{ Variant::OP_DIVIDE, Variant(Vector2i(5, 6)), Variant(Vector2i(0, 2)), Variant(Vector2i(0, 3)) },
		{ Variant::OP_MODULE, Variant(Vector4i(5, 6, 7, 8)), i(0), Variant(Vector4i()) },
	};
	for (const Case &test_case : zero_divisors) {
		EXPECT_TRUE(same_value(evaluate_validated(test_case.op, test_case.left, test_case.right), test_case.expected))
				<< describe(test_case.op, test_case.left, test_case.right);
		EXPECT_TRUE(same_value(evaluate_pointer(test_case.op, test_case.left, test_case.right), test_case.expected))
				<< describe(test_case.op, test_case.left, test_case.right);
	}
}

// The validated forms of an integer vector divided by, or taken modulo, the same type set the
// result's type themselves.
TEST(VariantOpArithmetic, IntVectorByVectorValidatedFormsSetTheType) {
	for (Variant::Operator op : { Variant::OP_DIVIDE, Variant::OP_MODULE }) {
		const String text("held");
		Variant result = text;
		const Variant left(Vector2i(7, 9));
		const Variant right(Vector2i(2, 4));
		Variant::get_validated_operator_evaluator(op, Variant::VECTOR2I, Variant::VECTOR2I)(&left, &right, &result);
		ASSERT_EQ(result.get_type(), Variant::VECTOR2I);
		EXPECT_EQ(Vector2i(result), op == Variant::OP_DIVIDE ? Vector2i(3, 2) : Vector2i(1, 1));
		EXPECT_EQ(text_of(text), "held");
	}
}

TEST(VariantOpArithmetic, RemaindersTakeTheDividendsSign) {
	expect_in_all_forms({
			{ Variant::OP_MODULE, i(7), i(3), i(1) },
			{ Variant::OP_MODULE, i(-7), i(3), i(-1) },
			{ Variant::OP_MODULE, i(7), i(-3), i(1) },
			{ Variant::OP_MODULE, i(-7), i(-3), i(-1) },
			{ Variant::OP_MODULE, i(0), i(5), i(0) },
			{ Variant::OP_MODULE, Variant(Vector2i(7, -7)), Variant(Vector2i(2, 3)), Variant(Vector2i(1, -1)) },
			{ Variant::OP_MODULE, Variant(Vector4i(9, -9, 10, 11)), i(4), Variant(Vector4i(1, -1, 2, 3)) },
			{ Variant::OP_MODULE, Variant(Vector2i(10, -10)), i(4294967299), Variant(Vector2i(1, -1)) },
	});
	expect_unregistered(Variant::OP_MODULE, f(7.5), f(2.0));
	expect_unregistered(Variant::OP_MODULE, Variant(Vector2(1, 1)), i(2));
}

// Powers go through double pow: negative exponents truncate, and results outside the 64-bit range
// (infinity included) give the most negative value.
TEST(VariantOpArithmetic, Powers) {
	expect_in_all_forms({
			{ Variant::OP_POWER, i(2), i(10), i(1024) },
			{ Variant::OP_POWER, i(2), i(-1), i(0) },
			{ Variant::OP_POWER, i(1), i(-3), i(1) },
			{ Variant::OP_POWER, i(-1), i(-3), i(-1) },
			{ Variant::OP_POWER, i(-2), i(63), i(INT64_MIN) },
			{ Variant::OP_POWER, i(2), i(63), i(INT64_MIN) },
			{ Variant::OP_POWER, i(2), i(1000), i(INT64_MIN) },
			{ Variant::OP_POWER, i(0), i(-1), i(INT64_MIN) },
			{ Variant::OP_POWER, i(0), i(0), i(1) },
			{ Variant::OP_POWER, i(7), i(20), i(79792266297612000) },
			{ Variant::OP_POWER, i(INT64_MAX), i(1), i(INT64_MIN) },
			{ Variant::OP_POWER, i(2), f(0.5), f(1.4142135623730951) },
			{ Variant::OP_POWER, f(4.0), i(2), f(16.0) },
			{ Variant::OP_POWER, f(-8.0), f(1.0 / 3.0), f(NAN_DOUBLE) },
	});
}

TEST(VariantOpArithmetic, NegationAndIdentity) {
	expect_in_all_forms({
			{ Variant::OP_NEGATE, i(INT64_MIN), Variant(), i(INT64_MIN) },
			{ Variant::OP_NEGATE, Variant(Vector2i(INT32_MIN, 5)), Variant(), Variant(Vector2i(INT32_MIN, -5)) },
			{ Variant::OP_NEGATE, Variant(Color(1, 0.25, 0, 1)), Variant(), Variant(Color(0, 0.75, 1, 0)) },
			{ Variant::OP_NEGATE, Variant(Color(0, 0, 0, 1)), Variant(), Variant(Color(1, 1, 1, 0)) },
			{ Variant::OP_NEGATE, Variant(Plane(0, 1, 0, 5)), Variant(), Variant(Plane(0, -1, 0, -5)) },
			{ Variant::OP_NEGATE, Variant(Quaternion()), Variant(), Variant(Quaternion(0, 0, 0, -1)) },
			{ Variant::OP_NEGATE, Variant(Vector4i(1, -2, 3, -4)), Variant(), Variant(Vector4i(-1, 2, -3, 4)) },
			{ Variant::OP_POSITIVE, Variant(Color(0.25, 0, 0, 1)), Variant(), Variant(Color(0.25, 0, 0, 1)) },
			{ Variant::OP_POSITIVE, i(INT64_MIN), Variant(), i(INT64_MIN) },
	});

	// Float negation flips the sign bit: zeros become negative zeros, NaN stays NaN.
	struct SignCase {
		Variant::Operator op;
		Variant operand;
		bool negative;
	};
	const SignCase sign_cases[] = {
		{ Variant::OP_NEGATE, f(0.0), true },
		{ Variant::OP_NEGATE, f(-0.0), false },
		{ Variant::OP_POSITIVE, f(-0.0), true },
		{ Variant::OP_NEGATE, f(NAN_DOUBLE), true },
	};
	for (const SignCase &test_case : sign_cases) {
		for (const Variant &result : { evaluate_checked(test_case.op, test_case.operand, Variant()).value,
					 evaluate_validated(test_case.op, test_case.operand, Variant()),
					 evaluate_pointer(test_case.op, test_case.operand, Variant()) }) {
			EXPECT_EQ(std::signbit(double(result)), test_case.negative) << describe(test_case.op, test_case.operand, Variant());
			EXPECT_EQ(std::isnan(double(result)), std::isnan(double(test_case.operand)));
		}
	}
	const Vector2 negated = Variant::evaluate(Variant::OP_NEGATE, Variant(Vector2(0, 3)), Variant());
	EXPECT_TRUE(std::signbit(negated.x));
	EXPECT_EQ(negated.y, -3);
	const Plane flipped = Variant::evaluate(Variant::OP_NEGATE, Variant(Plane(0, 1, 0, 5)), Variant());
	EXPECT_TRUE(std::signbit(flipped.normal.x) && std::signbit(flipped.normal.z));

	expect_unregistered(Variant::OP_NEGATE, Variant(Rect2()), Variant());
	expect_unregistered(Variant::OP_NEGATE, Variant(Basis()), Variant());
	expect_unregistered(Variant::OP_POSITIVE, Variant(String("1")), Variant());
}

// Shift counts are taken modulo 64, so none is out of range.
TEST(VariantOpArithmetic, ShiftsAndBits) {
	expect_in_all_forms({
			{ Variant::OP_SHIFT_LEFT, i(1), i(64), i(1) },
			{ Variant::OP_SHIFT_LEFT, i(1), i(65), i(2) },
			{ Variant::OP_SHIFT_LEFT, i(1), i(-1), i(INT64_MIN) },
			{ Variant::OP_SHIFT_LEFT, i(1), i(63), i(INT64_MIN) },
			{ Variant::OP_SHIFT_LEFT, i(-1), i(1), i(-2) },
			{ Variant::OP_SHIFT_LEFT, i(3), i(-64), i(3) },
			{ Variant::OP_SHIFT_LEFT, i(5), i(0), i(5) },
			{ Variant::OP_SHIFT_LEFT, i(INT64_MIN), i(INT64_MIN), i(INT64_MIN) },
			{ Variant::OP_SHIFT_RIGHT, i(-16), i(2), i(-4) },
			{ Variant::OP_SHIFT_RIGHT, i(-8), i(1), i(-4) },
			{ Variant::OP_SHIFT_RIGHT, i(-1), i(63), i(-1) },
			{ Variant::OP_SHIFT_RIGHT, i(16), i(64), i(16) },
			{ Variant::OP_SHIFT_RIGHT, i(INT64_MIN), i(-1), i(-1) },
			{ Variant::OP_BIT_NEGATE, i(5), Variant(), i(-6) },
			{ Variant::OP_BIT_NEGATE, i(0), Variant(), i(-1) },
			{ Variant::OP_BIT_NEGATE, i(-1), Variant(), i(0) },
			{ Variant::OP_BIT_AND, i(6), i(3), i(2) },
			{ Variant::OP_BIT_OR, i(6), i(3), i(7) },
			{ Variant::OP_BIT_XOR, i(6), i(3), i(5) },
	});
	expect_unregistered(Variant::OP_BIT_NEGATE, f(1.0), Variant());
	expect_unregistered(Variant::OP_SHIFT_LEFT, i(1), f(1.0));
}

} // namespace
