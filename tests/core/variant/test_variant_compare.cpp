// Variant comparison: key equality (hash_compare), the sort order and the zero test.
#include "core/variant/variant.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/non_finite_values.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class VariantCompare : public testing::Test {};

std::string describe(const Variant &p_a, const Variant &p_b) {
	return text_of(Variant::get_type_name(p_a.get_type())) + " " + text_of(p_a.stringify()) + " vs " +
			text_of(Variant::get_type_name(p_b.get_type())) + " " + text_of(p_b.stringify());
}

struct PairCase {
	Variant a;
	Variant b;
	bool expected;
};

TEST_F(VariantCompare, HashCompareNeverConvertsBetweenTypes) {
	const PairCase cases[] = {
		{ Variant(int64_t(1)), Variant(1.0), false },
		{ Variant(String("a")), Variant(StringName("a")), false },
		{ Variant(), Variant(false), false },
		{ Variant(Vector2(1, 2)), Variant(Vector2i(1, 2)), false },
		{ Variant(PackedInt32Array{ 1 }), Variant(PackedInt64Array{ 1 }), false },
		{ Variant(Array()), Variant(PackedByteArray()), false },
	};
	for (const PairCase &test_case : cases) {
		EXPECT_EQ(test_case.a.hash_compare(test_case.b), test_case.expected) << describe(test_case.a, test_case.b);
		EXPECT_EQ(test_case.b.hash_compare(test_case.a), test_case.expected) << describe(test_case.b, test_case.a);
	}
}

TEST_F(VariantCompare, HashCompareWithinATypeAndTheNaNRules) {
	Transform2D nan_transform;
	nan_transform.columns[2].x = NAN_FLOAT;
	Projection nan_projection;
	nan_projection.columns[3].z = NAN_FLOAT;
	Basis nan_basis;
	nan_basis.rows[1].z = NAN_FLOAT;

	// Each pair is tested with semantic comparison on and off: only a top-level FLOAT depends on it.
	struct Case {
		Variant a;
		Variant b;
		bool semantic_equal;
		bool plain_equal;
	};
	const Case cases[] = {
		{ Variant(NAN_DOUBLE), Variant(NAN_DOUBLE), true, false },
		{ Variant(0.0), Variant(-0.0), true, true },
		{ Variant(1.5), Variant(1.25), false, false },
		{ Variant(int64_t(7)), Variant(int64_t(7)), true, true },
		{ Variant(int64_t(7)), Variant(int64_t(-7)), false, false },
		{ Variant(String("abc")), Variant(String("abc")), true, true },
		{ Variant(String("abc")), Variant(String("abd")), false, false },
		{ Variant(StringName("n")), Variant(StringName(String("n"))), true, true },
		{ Variant(StringName("n")), Variant(StringName("m")), false, false },
		{ Variant(Vector2(NAN_FLOAT, 1)), Variant(Vector2(NAN_FLOAT, 1)), true, true },
		{ Variant(Vector2(NAN_FLOAT, 1)), Variant(Vector2(NAN_FLOAT, 2)), false, false },
		{ Variant(Vector3(0.0f, 1, 2)), Variant(Vector3(-0.0f, 1, 2)), true, true },
		{ Variant(Vector4(1, 2, 3, NAN_FLOAT)), Variant(Vector4(1, 2, 3, NAN_FLOAT)), true, true },
		{ Variant(Rect2(NAN_FLOAT, 0, 1, 1)), Variant(Rect2(NAN_FLOAT, 0, 1, 1)), true, true },
		{ Variant(Plane(Vector3(0, 1, 0), NAN_FLOAT)), Variant(Plane(Vector3(0, 1, 0), NAN_FLOAT)), true, true },
		{ Variant(Quaternion(NAN_FLOAT, 0, 0, 1)), Variant(Quaternion(NAN_FLOAT, 0, 0, 1)), true, true },
		{ Variant(Color(NAN_FLOAT, 0, 0)), Variant(Color(NAN_FLOAT, 0, 0)), true, true },
		{ Variant(Color(1, 0, 0)), Variant(Color(1, 0, 0, 0.5)), false, false },
		{ Variant(AABB(Vector3(NAN_FLOAT, 0, 0), Vector3())), Variant(AABB(Vector3(NAN_FLOAT, 0, 0), Vector3())), true,
				true },
		{ Variant(nan_transform), Variant(nan_transform), true, true },
		{ Variant(nan_transform), Variant(Transform2D()), false, false },
		{ Variant(nan_basis), Variant(nan_basis), true, true },
		{ Variant(Transform3D(nan_basis, Vector3())), Variant(Transform3D(nan_basis, Vector3())), true, true },
		{ Variant(nan_projection), Variant(nan_projection), true, true },
		{ Variant(Vector2i(1, 2)), Variant(Vector2i(1, 2)), true, true },
		{ Variant(Vector3i(1, 2, 3)), Variant(Vector3i(1, 2, 4)), false, false },
		{ Variant(Vector4i(1, 2, 3, 4)), Variant(Vector4i(1, 2, 3, 4)), true, true },
		{ Variant(Rect2i(1, 2, 3, 4)), Variant(Rect2i(1, 2, 3, 5)), false, false },
		{ Variant(PackedFloat32Array{ NAN_FLOAT }), Variant(PackedFloat32Array{ NAN_FLOAT }), true, true },
		{ Variant(PackedFloat32Array{ 1, 2 }), Variant(PackedFloat32Array{ 1 }), false, false },
		{ Variant(PackedFloat64Array{ NAN_DOUBLE, -0.0 }), Variant(PackedFloat64Array{ NAN_DOUBLE, 0.0 }), true, true },
		{ Variant(PackedFloat64Array()), Variant(PackedFloat64Array()), true, true },
		{ Variant(PackedVector2Array{ Vector2(NAN_FLOAT, 0) }), Variant(PackedVector2Array{ Vector2(NAN_FLOAT, 0) }),
				true, true },
		{ Variant(PackedVector3Array{ Vector3(1, 2, 3) }), Variant(PackedVector3Array{ Vector3(1, 2, 4) }), false,
				false },
		{ Variant(PackedColorArray{ Color(NAN_FLOAT, 0, 0) }), Variant(PackedColorArray{ Color(NAN_FLOAT, 0, 0) }),
				true, true },
		{ Variant(PackedVector4Array()), Variant(PackedVector4Array{ Vector4() }), false, false },
		// The remaining types go through the equality operator.
		{ Variant(), Variant(), true, true },
		{ Variant(true), Variant(true), true, true },
		{ Variant(true), Variant(false), false, false },
		{ Variant(NodePath("a/b")), Variant(NodePath("a/b")), true, true },
		{ Variant(NodePath("a/b")), Variant(NodePath("a/c")), false, false },
		{ Variant(RID::from_uint64(3)), Variant(RID::from_uint64(3)), true, true },
		{ Variant(RID::from_uint64(3)), Variant(RID::from_uint64(4)), false, false },
		{ Variant(Callable()), Variant(Callable()), true, true },
		{ Variant(Signal()), Variant(Signal()), true, true },
		{ Variant(PackedByteArray{ 1, 2 }), Variant(PackedByteArray{ 1, 2 }), true, true },
		{ Variant(PackedInt32Array{ 1, 2 }), Variant(PackedInt32Array{ 2, 1 }), false, false },
		{ Variant(PackedInt64Array()), Variant(PackedInt64Array()), true, true },
		{ Variant(PackedStringArray{ String("a") }), Variant(PackedStringArray{ String("a") }), true, true },
		{ Variant(PackedStringArray{ String("a") }), Variant(PackedStringArray{ String("b") }), false, false },
		// Container elements compare with semantic comparison off, so a NaN element never matches.
		{ Variant(array_of({ int64_t(1), String("a") })), Variant(array_of({ int64_t(1), String("a") })), true, true },
		{ Variant(array_of({ int64_t(1) })), Variant(array_of({ 1.0 })), false, false },
		{ Variant(array_of({ NAN_DOUBLE })), Variant(array_of({ NAN_DOUBLE })), false, false },
		{ Variant(array_of({ Vector2(NAN_FLOAT, 0) })), Variant(array_of({ Vector2(NAN_FLOAT, 0) })), true, true },
		{ Variant(array_of({ int64_t(1) })), Variant(array_of({ int64_t(1), int64_t(2) })), false, false },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(test_case.a.hash_compare(test_case.b), test_case.semantic_equal) << describe(test_case.a, test_case.b);
		EXPECT_EQ(test_case.a.hash_compare(test_case.b, 0, true), test_case.semantic_equal)
				<< describe(test_case.a, test_case.b);
		EXPECT_EQ(test_case.a.hash_compare(test_case.b, 0, false), test_case.plain_equal)
				<< describe(test_case.a, test_case.b);
		// The value operator is the default key equality.
		EXPECT_EQ(test_case.a == test_case.b, test_case.semantic_equal) << describe(test_case.a, test_case.b);
		EXPECT_EQ(test_case.a != test_case.b, !test_case.semantic_equal) << describe(test_case.a, test_case.b);
	}
}

TEST_F(VariantCompare, SharedContainersAreEqualToThemselves) {
	const Array array = array_of({ NAN_DOUBLE });
	EXPECT_TRUE(Variant(array).hash_compare(Variant(array)));

	Dictionary dictionary;
	dictionary[int64_t(1)] = NAN_DOUBLE;
	Dictionary other;
	other[int64_t(1)] = NAN_DOUBLE;
	EXPECT_TRUE(Variant(dictionary).hash_compare(Variant(dictionary)));
	EXPECT_FALSE(Variant(dictionary).hash_compare(Variant(other)));

	Dictionary equal_entries;
	equal_entries[int64_t(1)] = String("x");
	Dictionary same_entries;
	same_entries[int64_t(1)] = String("x");
	EXPECT_TRUE(Variant(equal_entries).hash_compare(Variant(same_entries)));
}

TEST_F(VariantCompare, ObjectsAreEqualWhenTheyAreTheSameObject) {
	Object *first = memnew<Object>();
	Object *second = memnew<Object>();
	EXPECT_TRUE(Variant(first).hash_compare(Variant(first)));
	EXPECT_FALSE(Variant(first).hash_compare(Variant(second)));
	EXPECT_TRUE(Variant(static_cast<Object *>(nullptr)).hash_compare(Variant(static_cast<Object *>(nullptr))));
	EXPECT_FALSE(Variant(first).hash_compare(Variant()));
	memdelete(first);
	memdelete(second);
}

TEST_F(VariantCompare, OrderIsByTypeNumberThenByTheLessOperator) {
	const PairCase cases[] = {
		{ Variant(), Variant(false), true },
		{ Variant(false), Variant(), false },
		{ Variant(int64_t(2)), Variant(1.0), true },
		{ Variant(1.0), Variant(int64_t(2)), false },
		{ Variant(PackedVector4Array()), Variant(), false },
		{ Variant(String("z")), Variant(StringName("a")), true },
		{ Variant(int64_t(1)), Variant(int64_t(2)), true },
		{ Variant(int64_t(2)), Variant(int64_t(1)), false },
		{ Variant(int64_t(2)), Variant(int64_t(2)), false },
		{ Variant(false), Variant(true), true },
		{ Variant(true), Variant(false), false },
		{ Variant(-0.5), Variant(0.25), true },
		{ Variant(String("ab")), Variant(String("b")), true },
		{ Variant(String("ab")), Variant(String("a")), false },
		// Names order by their interned entries, not alphabetically: only irreflexivity is fixed.
		{ Variant(StringName("apple")), Variant(StringName("apple")), false },
		{ Variant(Vector2(1, 5)), Variant(Vector2(2, 0)), true },
		{ Variant(Vector3i(1, 2, 3)), Variant(Vector3i(1, 2, 2)), false },
		{ Variant(RID::from_uint64(1)), Variant(RID::from_uint64(2)), true },
		{ Variant(array_of({ int64_t(1) })), Variant(array_of({ int64_t(2) })), true },
		{ Variant(array_of({ int64_t(1) })), Variant(array_of({ int64_t(1), int64_t(0) })), true },
		// Same types without a less-than operator are never less.
		{ Variant(Color(0, 0, 0)), Variant(Color(1, 1, 1)), false },
		{ Variant(Color(1, 1, 1)), Variant(Color(0, 0, 0)), false },
		{ Variant(), Variant(), false },
		{ Variant(Dictionary()), Variant(Dictionary()), false },
		{ Variant(PackedByteArray{ 1 }), Variant(PackedByteArray{ 2 }), false },
	};
	for (const PairCase &test_case : cases) {
		EXPECT_EQ(test_case.a < test_case.b, test_case.expected) << describe(test_case.a, test_case.b);
	}
}

TEST_F(VariantCompare, EveryDefaultValueIsZero) {
	for (int number = 0; number < Variant::VARIANT_MAX; number++) {
		const Variant::Type type = Variant::Type(number);
		EXPECT_TRUE(Variant::make_default(type).is_zero()) << text_of(Variant::get_type_name(type));
	}
}

TEST_F(VariantCompare, ZeroTestByType) {
	Transform2D scaled;
	scaled.columns[0].x = 2;
	Basis not_identity;
	not_identity.rows[2].x = 0.5f;
	Projection zero_projection;
	zero_projection.set_zero();

	struct Case {
		Variant value;
		bool zero;
	};
	const Case cases[] = {
		{ Variant(int64_t(0)), true },
		{ Variant(int64_t(-1)), false },
		{ Variant(true), false },
		{ Variant(-0.0), true },
		{ Variant(NAN_DOUBLE), false },
		{ Variant(String()), true },
		{ Variant(String("0")), false },
		{ Variant(Vector2(-0.0f, 0)), true },
		{ Variant(Vector2(NAN_FLOAT, 0)), false },
		{ Variant(Vector3i(0, 0, 1)), false },
		{ Variant(Vector4(0, 0, 0, 1)), false },
		{ Variant(Rect2i(0, 0, 0, 1)), false },
		{ Variant(Plane(Vector3(), 1)), false },
		{ Variant(AABB(Vector3(), Vector3(0, 0, 1))), false },
		{ Variant(Color(0, 0, 0, 1)), true },
		{ Variant(Color(0, 0, 0, 0)), false },
		{ Variant(Quaternion(0, 0, 0, 0)), false },
		{ Variant(Transform2D()), true },
		{ Variant(scaled), false },
		{ Variant(not_identity), false },
		{ Variant(Transform3D(Basis(), Vector3(0, 0, 1))), false },
		{ Variant(zero_projection), false },
		{ Variant(StringName("a")), false },
		{ Variant(NodePath("a")), false },
		{ Variant(RID::from_uint64(1)), false },
		{ Variant(Callable(ObjectID(uint64_t(5)), StringName("m"))), false },
		{ Variant(Signal(ObjectID(uint64_t(5)), StringName())), false },
		{ Variant(array_of({ Variant() })), false },
		{ Variant(PackedByteArray{ 0 }), false },
		{ Variant(PackedVector4Array{ Vector4() }), false },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(test_case.value.is_zero(), test_case.zero) << describe(test_case.value, test_case.value);
	}

	Dictionary dictionary;
	dictionary[Variant()] = Variant();
	EXPECT_FALSE(Variant(dictionary).is_zero());
}

TEST_F(VariantCompare, ObjectIsZeroOnceItsObjectIsFreed) {
	Object *object = memnew<Object>();
	const Variant value(object);
	EXPECT_FALSE(value.is_zero());
	memdelete(object);
	EXPECT_TRUE(value.is_zero());
}

} // namespace
