// Logical operators: and, or, xor over truth values, and not as a test for the default value, in each
// evaluator form.
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/core/variant/operator_test_support.h"
#include "tests/test_support/non_finite_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

Variant b(bool p_value) {
	return Variant(p_value);
}

TEST(VariantOpLogic, BinaryOperatorsCombineTruthValues) {
	expect_in_all_forms({
			{ Variant::OP_OR, Variant(), Variant(), b(false) },
			{ Variant::OP_OR, Variant(), b(true), b(true) },
			{ Variant::OP_AND, Variant(), b(true), b(false) },
			{ Variant::OP_AND, b(true), Variant(), b(false) },
			{ Variant::OP_XOR, b(true), Variant(), b(true) },
			{ Variant::OP_XOR, i(5), Variant(), b(true) },
			{ Variant::OP_XOR, i(2), i(3), b(false) },
			{ Variant::OP_XOR, i(0), i(7), b(true) },
			{ Variant::OP_AND, i(2), f(0.5), b(true) },
			{ Variant::OP_OR, i(0), f(0.0), b(false) },
			{ Variant::OP_OR, f(NAN_DOUBLE), b(false), b(true) },
			{ Variant::OP_AND, f(NAN_DOUBLE), b(true), b(true) },
			{ Variant::OP_OR, f(-0.0), b(false), b(false) },
			{ Variant::OP_AND, i(INT64_MIN), i(-1), b(true) },
	});
	expect_unregistered(Variant::OP_AND, Variant(), Variant());
	expect_unregistered(Variant::OP_XOR, Variant(), Variant());
	expect_unregistered(Variant::OP_AND, Variant(String("x")), b(true));
	expect_unregistered(Variant::OP_OR, i(1), Variant(Vector2()));
}

// A bool's byte counts as true when it is not zero, in the pointer form.
TEST(VariantOpLogic, PointerFormReadsAnyNonZeroByteAsTrue) {
	const Variant::PtrOperatorEvaluator logical_and =
			Variant::get_ptr_operator_evaluator(Variant::OP_AND, Variant::BOOL, Variant::BOOL);
	const uint8_t two = 2;
	const uint8_t one = 1;
	bool result = false;
	logical_and(&two, &one, &result);
	EXPECT_TRUE(result);

	// `and` with nil reads neither operand.
	const Variant::PtrOperatorEvaluator and_nil =
			Variant::get_ptr_operator_evaluator(Variant::OP_AND, Variant::OBJECT, Variant::NIL);
	result = true;
	and_nil(nullptr, nullptr, &result);
	EXPECT_FALSE(result);
}

TEST(VariantOpLogic, ObjectsAreTrueWhileAlive) {
	Object *object = memnew<Object>();
	const Variant live(object);
	expect_in_all_forms({
			{ Variant::OP_OR, live, b(false), b(true) },
			{ Variant::OP_AND, live, f(1.0), b(true) },
			{ Variant::OP_XOR, Variant(), live, b(true) },
			{ Variant::OP_NOT, live, Variant(), b(false) },
			{ Variant::OP_NOT, Variant(static_cast<Object *>(nullptr)), Variant(), b(true) },
	});
	memdelete(object);
	// The Variant and validated forms look the id up; the pointer form would trust the stale pointer.
	for (const OperatorCase &test_case : {
				 OperatorCase{ Variant::OP_OR, live, b(false), b(false) },
				 OperatorCase{ Variant::OP_NOT, live, Variant(), b(true) },
				 OperatorCase{ Variant::OP_AND, live, live, b(false) },
		 }) {
		const CheckedResult checked = evaluate_checked(test_case.op, test_case.left, test_case.right);
		EXPECT_TRUE(checked.valid);
		EXPECT_TRUE(same_value(checked.value, test_case.expected)) << describe(test_case.op, test_case.left, test_case.right);
		EXPECT_TRUE(same_value(evaluate_validated(test_case.op, test_case.left, test_case.right), test_case.expected));
	}
}

// `not` is true for its type's default value: zero, empty or the identity.
TEST(VariantOpLogic, NotTestsForTheDefaultValue) {
	Transform2D zero_transform;
	zero_transform.columns[0] = Vector2();
	zero_transform.columns[1] = Vector2();
	struct Case {
		Variant operand;
		bool is_default;
	};
	const Case cases[] = {
		{ Variant(), true },
		{ b(false), true },
		{ i(0), true },
		{ i(1), false },
		{ f(-0.0), true },
		{ f(NAN_DOUBLE), false },
		{ Variant(String()), true },
		{ Variant(String("x")), false },
		{ Variant(Vector2(0, -0.0f)), true },
		{ Variant(Vector2(NAN_FLOAT, 0)), false },
		{ Variant(Transform2D()), true },
		{ Variant(zero_transform), false },
		{ Variant(Basis()), true },
		{ Variant(Transform3D()), true },
		{ Variant(Transform3D(Basis(), Vector3(0, 0, 1))), false },
		{ Variant(Projection()), true },
		{ Variant(Quaternion()), true },
		{ Variant(Quaternion(0, 0, 0, 0)), false },
		{ Variant(Color(0, 0, 0, 1)), true },
		{ Variant(Color(0, 0, 0, 0)), false },
		{ Variant(StringName()), true },
		{ Variant(StringName("a")), false },
		{ Variant(NodePath()), true },
		{ Variant(NodePath("a")), false },
		{ Variant(RID()), true },
		{ Variant(RID::from_uint64(3)), false },
		{ Variant(Callable()), true },
		{ Variant(Signal()), true },
		{ Variant(Dictionary()), true },
		{ Variant(Array()), true },
		{ Variant(Array({ i(0) })), false },
		{ Variant(PackedByteArray()), true },
		{ Variant(PackedStringArray{ String() }), false },
	};
	for (const Case &test_case : cases) {
		expect_in_all_forms({ Variant::OP_NOT, test_case.operand, Variant(), b(test_case.is_default) });
	}
}

} // namespace
