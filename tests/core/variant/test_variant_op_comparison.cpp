// Comparison operators: equality (nil with everything, numbers, texts, math types, packed arrays,
// containers, objects) and the orderings, in each evaluator form.
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4i.h"
#include "core/math/rect2.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/operator_test_support.h"
#include "tests/test_support/non_finite_values.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Each case is checked for both operators: != is always the negation of ==.
void expect_equality(std::initializer_list<OperatorCase> p_cases) {
	for (const OperatorCase &test_case : p_cases) {
		expect_in_all_forms({ Variant::OP_EQUAL, test_case.left, test_case.right, test_case.expected });
		expect_in_all_forms({ Variant::OP_NOT_EQUAL, test_case.left, test_case.right, Variant(!bool(test_case.expected)) });
	}
}

TEST(VariantOpComparison, NilEqualsOnlyNil) {
	expect_equality({
			{ Variant::OP_EQUAL, Variant(), Variant(), Variant(true) },
			{ Variant::OP_EQUAL, Variant(), i(0), Variant(false) },
			{ Variant::OP_EQUAL, i(0), Variant(), Variant(false) },
			{ Variant::OP_EQUAL, Variant(), Variant(String()), Variant(false) },
			{ Variant::OP_EQUAL, Variant(Array()), Variant(), Variant(false) },
			{ Variant::OP_EQUAL, Variant(PackedByteArray()), Variant(), Variant(false) },
			{ Variant::OP_EQUAL, Variant(), Variant(Callable()), Variant(false) },
	});
}

TEST(VariantOpComparison, NumbersAndTexts) {
	expect_equality({
			{ Variant::OP_EQUAL, i(1), f(1.0), Variant(true) },
			{ Variant::OP_EQUAL, f(1.0), i(1), Variant(true) },
			{ Variant::OP_EQUAL, i(9007199254740993), f(9007199254740992.0), Variant(true) },
			{ Variant::OP_EQUAL, f(1.5), i(1), Variant(false) },
			{ Variant::OP_EQUAL, f(NAN_DOUBLE), f(NAN_DOUBLE), Variant(false) },
			{ Variant::OP_EQUAL, f(0.0), f(-0.0), Variant(true) },
			{ Variant::OP_EQUAL, Variant(true), Variant(true), Variant(true) },
			{ Variant::OP_EQUAL, Variant(true), Variant(false), Variant(false) },
			{ Variant::OP_EQUAL, Variant(String("a")), Variant(StringName("a")), Variant(true) },
			{ Variant::OP_EQUAL, Variant(StringName("a")), Variant(String("a")), Variant(true) },
			{ Variant::OP_EQUAL, Variant(String()), Variant(StringName()), Variant(true) },
			{ Variant::OP_EQUAL, Variant(StringName("a")), Variant(String("b")), Variant(false) },
			{ Variant::OP_EQUAL, Variant(StringName("a")), Variant(StringName(String("a"))), Variant(true) },
			{ Variant::OP_EQUAL, Variant(String("ab")), Variant(String("ab")), Variant(true) },
			{ Variant::OP_EQUAL, Variant(NodePath("a/b")), Variant(NodePath("a/b")), Variant(true) },
			{ Variant::OP_EQUAL, Variant(RID::from_uint64(1)), Variant(RID::from_uint64(2)), Variant(false) },
	});
	expect_unregistered(Variant::OP_EQUAL, i(1), Variant(String("1")));
	expect_unregistered(Variant::OP_EQUAL, Variant(Vector2(1, 2)), Variant(Vector2i(1, 2)));
	expect_unregistered(Variant::OP_NOT_EQUAL, Variant(String("a")), Variant(NodePath("a")));
	expect_unregistered(Variant::OP_EQUAL, Variant(Array()), Variant(PackedByteArray()));
}

// Math types compare every component exactly: no tolerance, NaN unequal to itself.
TEST(VariantOpComparison, MathTypesHaveNoTolerance) {
	const float one = 1.0f;
	const float next = std::nextafter(one, 2.0f);
	expect_equality({
			{ Variant::OP_EQUAL, Variant(Vector3(one, 0, 0)), Variant(Vector3(next, 0, 0)), Variant(false) },
			{ Variant::OP_EQUAL, Variant(Vector2(NAN_FLOAT, 0)), Variant(Vector2(NAN_FLOAT, 0)), Variant(false) },
			{ Variant::OP_EQUAL, Variant(Vector2(0, -0.0f)), Variant(Vector2(0, 0)), Variant(true) },
			{ Variant::OP_EQUAL, Variant(Color(1, 0, 0)), Variant(Color(1, 0, 0)), Variant(true) },
			{ Variant::OP_EQUAL, Variant(Rect2(0, 0, 1, 1)), Variant(Rect2(0, 0, 1, 2)), Variant(false) },
			{ Variant::OP_EQUAL, Variant(Vector4i(1, 2, 3, 4)), Variant(Vector4i(1, 2, 3, 4)), Variant(true) },
	});
}

// Packed arrays of numbers compare bytes; the others compare elements by value.
TEST(VariantOpComparison, PackedArrays) {
	const PackedFloat64Array nan_array = { NAN_DOUBLE };
	expect_equality({
			{ Variant::OP_EQUAL, Variant(nan_array), Variant(nan_array), Variant(true) },
			{ Variant::OP_EQUAL, Variant(nan_array), Variant(PackedFloat64Array{ NAN_DOUBLE }), Variant(true) },
			{ Variant::OP_EQUAL, Variant(PackedFloat64Array{ 0.0 }), Variant(PackedFloat64Array{ -0.0 }), Variant(false) },
			{ Variant::OP_EQUAL, Variant(PackedInt32Array{ 1, 2 }), Variant(PackedInt32Array{ 1, 2 }), Variant(true) },
			{ Variant::OP_EQUAL, Variant(PackedInt32Array{ 1, 2 }), Variant(PackedInt32Array{ 1 }), Variant(false) },
			{ Variant::OP_EQUAL, Variant(PackedByteArray()), Variant(PackedByteArray()), Variant(true) },
			{ Variant::OP_EQUAL, Variant(PackedVector2Array{ Vector2(NAN_FLOAT, 0) }),
					Variant(PackedVector2Array{ Vector2(NAN_FLOAT, 0) }), Variant(false) },
			{ Variant::OP_EQUAL, Variant(PackedVector2Array{ Vector2(0, -0.0f) }), Variant(PackedVector2Array{ Vector2(0, 0) }),
					Variant(true) },
			{ Variant::OP_EQUAL, Variant(PackedStringArray{ String("a") }), Variant(PackedStringArray()), Variant(false) },
			{ Variant::OP_EQUAL, Variant(PackedStringArray{ String("a") }), Variant(PackedStringArray{ String("a") }),
					Variant(true) },
	});
	const Variant shared(PackedVector2Array{ Vector2(NAN_FLOAT, 0) });
	expect_in_all_forms({ Variant::OP_EQUAL, shared, shared, Variant(false) });
}

TEST(VariantOpComparison, ContainersCompareDeeply) {
	Dictionary forward;
	forward[i(1)] = String("a");
	forward[i(2)] = String("b");
	Dictionary backward;
	backward[i(2)] = String("b");
	backward[i(1)] = String("a");
	expect_equality({
			{ Variant::OP_EQUAL, Variant(Array({ i(1), Array({ i(2) }) })), Variant(Array({ i(1), Array({ i(2) }) })),
					Variant(true) },
			{ Variant::OP_EQUAL, Variant(Array({ i(1) })), Variant(Array({ i(2) })), Variant(false) },
			{ Variant::OP_EQUAL, Variant(Array({ i(1) })), Variant(Array({ f(1.0) })), Variant(false) },
			{ Variant::OP_EQUAL, Variant(forward), Variant(backward), Variant(true) },
			{ Variant::OP_EQUAL, Variant(Dictionary()), Variant(forward), Variant(false) },
	});

	// An Array holding itself is equal to itself at once, through its shared storage.
	Array self;
	self.push_back(i(1));
	self.push_back(self);
	const Variant holder(self);
	ReportCapture capture;
	const CheckedResult checked = evaluate_checked(Variant::OP_EQUAL, holder, holder);
	EXPECT_TRUE(checked.valid && bool(checked.value));
	EXPECT_TRUE(bool(evaluate_validated(Variant::OP_EQUAL, holder, holder)));
	EXPECT_TRUE(bool(evaluate_pointer(Variant::OP_EQUAL, holder, holder)));
	EXPECT_FALSE(bool(evaluate_pointer(Variant::OP_NOT_EQUAL, holder, holder)));
	EXPECT_EQ(capture.count(), 0u);
	self.clear();
}

// Objects compare as the live objects their ids name: freed objects equal nil and each other.
TEST(VariantOpComparison, ObjectsCompareByTheLiveObjectTheyName) {
	Object *first = memnew<Object>();
	Object *second = memnew<Object>();
	const Variant first_value(first);
	const Variant second_value(second);
	const Variant null_object(static_cast<Object *>(nullptr));
	expect_equality({
			{ Variant::OP_EQUAL, first_value, Variant(first), Variant(true) },
			{ Variant::OP_EQUAL, first_value, second_value, Variant(false) },
			{ Variant::OP_EQUAL, first_value, Variant(), Variant(false) },
			{ Variant::OP_EQUAL, Variant(), first_value, Variant(false) },
			{ Variant::OP_EQUAL, null_object, Variant(), Variant(true) },
			{ Variant::OP_EQUAL, Variant(), null_object, Variant(true) },
			{ Variant::OP_EQUAL, null_object, null_object, Variant(true) },
	});
	memdelete(first);
	memdelete(second);
	for (Variant::Operator op : { Variant::OP_EQUAL, Variant::OP_NOT_EQUAL }) {
		const bool equal = op == Variant::OP_EQUAL;
		for (const OperatorCase &test_case : {
					 OperatorCase{ op, first_value, Variant(), Variant(equal) },
					 OperatorCase{ op, Variant(), second_value, Variant(equal) },
					 OperatorCase{ op, first_value, second_value, Variant(equal) },
			 }) {
			const CheckedResult checked = evaluate_checked(test_case.op, test_case.left, test_case.right);
			EXPECT_TRUE(checked.valid);
			EXPECT_TRUE(same_value(checked.value, test_case.expected)) << describe(test_case.op, test_case.left, test_case.right);
			EXPECT_TRUE(same_value(evaluate_validated(test_case.op, test_case.left, test_case.right), test_case.expected));
		}
	}
}

// A cell with no or-equal form, or pairs that never order, are invalid rather than false.
TEST(VariantOpComparison, OrderingCells) {
	expect_in_all_forms({
			{ Variant::OP_LESS, Variant(false), Variant(true), Variant(true) },
			{ Variant::OP_LESS, Variant(true), Variant(true), Variant(false) },
			{ Variant::OP_GREATER, Variant(true), Variant(false), Variant(true) },
			{ Variant::OP_GREATER, Variant(false), Variant(true), Variant(false) },
	});
	expect_unregistered(Variant::OP_LESS_EQUAL, Variant(false), Variant(true));
	expect_unregistered(Variant::OP_LESS, Variant(String("a")), Variant(StringName("b")));
	expect_unregistered(Variant::OP_LESS, Variant(Color()), Variant(Color()));
	expect_unregistered(Variant::OP_GREATER, Variant(Rect2()), Variant(Rect2()));
	expect_unregistered(Variant::OP_LESS, Variant(Vector2()), Variant(Vector2i()));
	expect_unregistered(Variant::OP_LESS, Variant(true), i(1));
	expect_unregistered(Variant::OP_LESS, Variant(), Variant());
}

struct OrderingCase {
	Variant left;
	Variant right;
	bool less;
	bool less_equal;
	bool greater;
	bool greater_equal;
};

void expect_orderings(std::initializer_list<OrderingCase> p_cases) {
	for (const OrderingCase &test_case : p_cases) {
		expect_in_all_forms({ Variant::OP_LESS, test_case.left, test_case.right, Variant(test_case.less) });
		expect_in_all_forms({ Variant::OP_LESS_EQUAL, test_case.left, test_case.right, Variant(test_case.less_equal) });
		expect_in_all_forms({ Variant::OP_GREATER, test_case.left, test_case.right, Variant(test_case.greater) });
		expect_in_all_forms({ Variant::OP_GREATER_EQUAL, test_case.left, test_case.right, Variant(test_case.greater_equal) });
	}
}

TEST(VariantOpComparison, Orderings) {
	expect_orderings({
			{ i(2), f(2.5), true, true, false, false },
			{ i(3), f(3.0), false, true, false, true },
			{ i(9007199254740993), f(9007199254740992.0), false, true, false, true },
			{ f(NAN_DOUBLE), i(1), false, false, false, false },
			{ i(1), f(NAN_DOUBLE), false, false, false, false },
			{ f(-0.0), f(0.0), false, true, false, true },
			{ i(INT64_MIN), i(INT64_MAX), true, true, false, false },
			{ Variant(String("B")), Variant(String("a")), true, true, false, false },
			{ Variant(String("ab")), Variant(String("a")), false, false, true, true },
			{ Variant(String("ab")), Variant(String("b")), true, true, false, false },
			{ Variant(String()), Variant(String("a")), true, true, false, false },
			{ Variant(String(U"\u00e9")), Variant(String("z")), false, false, true, true },
			{ Variant(Vector2(1, 5)), Variant(Vector2(2, 0)), true, true, false, false },
			{ Variant(Vector2(1, 5)), Variant(Vector2(1, 6)), true, true, false, false },
			{ Variant(Vector2(1, 5)), Variant(Vector2(1, 5)), false, true, false, true },
			{ Variant(Vector3(NAN_FLOAT, 0, 0)), Variant(Vector3(1, 0, 0)), false, false, false, false },
			{ Variant(Vector3i(0, -1, 0)), Variant(Vector3i(0, 0, 0)), true, true, false, false },
			{ Variant(Vector4i(0, 0, 0, 1)), Variant(Vector4i(0, 0, 1, 0)), true, true, false, false },
			{ Variant(RID::from_uint64(uint64_t(1) << 63)), Variant(RID::from_uint64(5)), false, false, true, true },
			{ Variant(Array({ i(1), i(2) })), Variant(Array({ i(1), i(2), i(0) })), true, true, false, false },
			{ Variant(Array({ i(1), i(3) })), Variant(Array({ i(1), i(2), i(9) })), false, false, true, true },
			{ Variant(Array({ i(2) })), Variant(Array({ f(1.5) })), true, true, false, false },
			{ Variant(Array({ Dictionary(), i(1) })), Variant(Array({ Dictionary(), i(2) })), true, true, false, false },
	});
}

// Names order by their interned entries, not their texts: stable, irreflexive, and the empty name first.
TEST(VariantOpComparison, NamesOrderByIdentity) {
	const StringName a("alpha");
	const StringName b("beta");
	const bool a_first = bool(Variant::evaluate(Variant::OP_LESS, Variant(a), Variant(b)));
	expect_orderings({
			{ Variant(a), Variant(b), a_first, a_first, !a_first, !a_first },
			{ Variant(b), Variant(a), !a_first, !a_first, a_first, a_first },
			{ Variant(a), Variant(StringName("alpha")), false, true, false, true },
			{ Variant(StringName()), Variant(a), true, true, false, false },
	});
}

} // namespace
