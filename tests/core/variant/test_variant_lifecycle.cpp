// Variant lifecycle: type names, construction, sharing and copying, zero, clear and the object slot.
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
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class Counted : public RefCounted {
	ZMCLASS(Counted, RefCounted);

public:
	static inline int destroyed = 0;
	~Counted() override { destroyed++; }
};

class VariantLifecycle : public testing::Test {
protected:
	void SetUp() override { Counted::destroyed = 0; }
};

const char *const expected_names[Variant::VARIANT_MAX] = { "Nil", "bool", "int", "float", "String", "Vector2",
	"Vector2i", "Rect2", "Rect2i", "Vector3", "Vector3i", "Transform2D", "Vector4", "Vector4i", "Plane", "Quaternion",
	"AABB", "Basis", "Transform3D", "Projection", "Color", "StringName", "NodePath", "RID", "Object", "Callable",
	"Signal", "Dictionary", "Array", "PackedByteArray", "PackedInt32Array", "PackedInt64Array", "PackedFloat32Array",
	"PackedFloat64Array", "PackedStringArray", "PackedVector2Array", "PackedVector3Array", "PackedColorArray",
	"PackedVector4Array" };

TEST_F(VariantLifecycle, TypeNamesGoBothWays) {
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		const Variant::Type type = Variant::Type(i);
		EXPECT_EQ(text_of(Variant::get_type_name(type)), expected_names[i]);
		EXPECT_EQ(Variant::get_type_by_name(expected_names[i]), type) << expected_names[i];
	}
}

TEST_F(VariantLifecycle, UnknownTypesAndNamesGiveTheNeutralAnswer) {
	for (int number : { int(Variant::VARIANT_MAX), 40, -1, -39 }) {
		EXPECT_TRUE(Variant::get_type_name(Variant::Type(number)).is_empty()) << number;
	}
	// Exact match only: no case folding, no trimming.
	for (const char *name : { "nil", "NIL", "Int", " int", "int ", "", "Variant", "PackedByteArray2" }) {
		EXPECT_EQ(Variant::get_type_by_name(name), Variant::VARIANT_MAX) << name;
	}
}

TEST_F(VariantLifecycle, IntegersOfEveryWidthBecomeSixtyFourBitInts) {
	struct Case {
		Variant value;
		int64_t expected;
	};
	const Case cases[] = {
		{ Variant(int32_t(-1)), -1 },
		{ Variant(uint32_t(4294967295u)), 4294967295 },
		{ Variant(int64_t(INT64_MIN)), INT64_MIN },
		{ Variant(uint64_t(UINT64_MAX)), -1 },
		{ Variant(ObjectID(uint64_t(0x8000000000000005ull))), int64_t(0x8000000000000005ull) },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(test_case.value.get_type(), Variant::INT);
		EXPECT_EQ(int64_t(test_case.value), test_case.expected);
	}
}

TEST_F(VariantLifecycle, FloatsAreWidenedToDoubles) {
	const Variant single(0.1f);
	EXPECT_EQ(single.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(single), double(0.1f));
	EXPECT_NE(double(single), 0.1);
	const Variant wide(0.1);
	EXPECT_EQ(wide.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(wide), 0.1);
}

TEST_F(VariantLifecycle, CStringsAreLatin1AndNullIsEmpty) {
	const Variant latin1("caf\xe9");
	ASSERT_EQ(latin1.get_type(), Variant::STRING);
	EXPECT_EQ(code_points(String(latin1)), U"caf\u00e9");

	const Variant from_null(static_cast<const char *>(nullptr));
	EXPECT_EQ(from_null.get_type(), Variant::STRING);
	EXPECT_TRUE(String(from_null).is_empty());

	const Variant wide(U"\u4e2d\U0001F600");
	EXPECT_EQ(code_points(String(wide)), U"\u4e2d\U0001F600");
}

TEST_F(VariantLifecycle, EveryNativeTypeGivesItsVariantType) {
	const std::pair<Variant, Variant::Type> cases[] = {
		{ Variant(), Variant::NIL },
		{ Variant(true), Variant::BOOL },
		{ Variant(String("a")), Variant::STRING },
		{ Variant(Vector2(1, 2)), Variant::VECTOR2 },
		{ Variant(Vector2i(1, 2)), Variant::VECTOR2I },
		{ Variant(Rect2(1, 2, 3, 4)), Variant::RECT2 },
		{ Variant(Rect2i(1, 2, 3, 4)), Variant::RECT2I },
		{ Variant(Vector3(1, 2, 3)), Variant::VECTOR3 },
		{ Variant(Vector3i(1, 2, 3)), Variant::VECTOR3I },
		{ Variant(Transform2D()), Variant::TRANSFORM2D },
		{ Variant(Vector4(1, 2, 3, 4)), Variant::VECTOR4 },
		{ Variant(Vector4i(1, 2, 3, 4)), Variant::VECTOR4I },
		{ Variant(Plane(0, 1, 0, 2)), Variant::PLANE },
		{ Variant(Quaternion()), Variant::QUATERNION },
		{ Variant(AABB()), Variant::AABB },
		{ Variant(Basis()), Variant::BASIS },
		{ Variant(Transform3D()), Variant::TRANSFORM3D },
		{ Variant(Projection()), Variant::PROJECTION },
		{ Variant(Color(1, 0, 0)), Variant::COLOR },
		{ Variant(StringName("name")), Variant::STRING_NAME },
		{ Variant(NodePath("a/b")), Variant::NODE_PATH },
		{ Variant(RID::from_uint64(7)), Variant::RID },
		{ Variant(static_cast<Object *>(nullptr)), Variant::OBJECT },
		{ Variant(Callable()), Variant::CALLABLE },
		{ Variant(Signal()), Variant::SIGNAL },
		{ Variant(Dictionary()), Variant::DICTIONARY },
		{ Variant(Array()), Variant::ARRAY },
		{ Variant(PackedByteArray()), Variant::PACKED_BYTE_ARRAY },
		{ Variant(PackedInt32Array()), Variant::PACKED_INT32_ARRAY },
		{ Variant(PackedInt64Array()), Variant::PACKED_INT64_ARRAY },
		{ Variant(PackedFloat32Array()), Variant::PACKED_FLOAT32_ARRAY },
		{ Variant(PackedFloat64Array()), Variant::PACKED_FLOAT64_ARRAY },
		{ Variant(PackedStringArray()), Variant::PACKED_STRING_ARRAY },
		{ Variant(PackedVector2Array()), Variant::PACKED_VECTOR2_ARRAY },
		{ Variant(PackedVector3Array()), Variant::PACKED_VECTOR3_ARRAY },
		{ Variant(PackedColorArray()), Variant::PACKED_COLOR_ARRAY },
		{ Variant(PackedVector4Array()), Variant::PACKED_VECTOR4_ARRAY },
		{ Variant(Vector<Plane>()), Variant::ARRAY },
		{ Variant(Vector<Variant>()), Variant::ARRAY },
		{ Variant(Vector<StringName>()), Variant::PACKED_STRING_ARRAY },
	};
	for (const auto &[value, type] : cases) {
		EXPECT_EQ(value.get_type(), type) << expected_names[type];
		// Copies and moves keep the type.
		Variant copy = value;
		EXPECT_EQ(copy.get_type(), type);
		Variant moved = std::move(copy);
		EXPECT_EQ(moved.get_type(), type);
		EXPECT_EQ(copy.get_type(), Variant::NIL);
	}
}

TEST_F(VariantLifecycle, ArraysAreSharedAcrossAssignment) {
	Variant first = Array();
	Variant second;
	second = first;
	Array through_second = second;
	through_second.push_back(Variant(int64_t(5)));
	const Array through_first = first;
	ASSERT_EQ(through_first.size(), 1);
	EXPECT_EQ(int64_t(through_first[0]), 5);

	// Same-type assignment shares too.
	Variant third = Array();
	third = first;
	EXPECT_EQ(Array(third).size(), 1);
}

TEST_F(VariantLifecycle, PooledMathValuesAreCopiedNotShared) {
	const Transform3D original(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12));
	const Transform3D replacement(Basis(), Vector3(-1, -2, -3));

	Variant first(original);
	Variant second;
	second = first; // Type change: a fresh cell.
	second = Variant(replacement); // Same type: written into second's own cell.
	EXPECT_TRUE(to<Transform3D>(first) == original);
	EXPECT_TRUE(to<Transform3D>(second) == replacement);

	Variant third(first); // Copy construction: also a fresh cell.
	third = Variant(replacement);
	EXPECT_TRUE(to<Transform3D>(first) == original);

	Variant fourth(replacement);
	fourth = first; // Same type from the other direction.
	EXPECT_TRUE(to<Transform3D>(fourth) == original);
	first = Variant(replacement);
	EXPECT_TRUE(to<Transform3D>(fourth) == original);
}

TEST_F(VariantLifecycle, PackedArraysShareOneHolder) {
	PackedInt32Array numbers;
	numbers.push_back(1);
	numbers.push_back(2);
	const Variant first(numbers);
	const Variant second = first;
	Variant third(PackedInt32Array{ 9 });
	third = second;
	// The holder shares the caller's buffer, and every copy hands out that same buffer.
	EXPECT_EQ(to<PackedInt32Array>(first).ptr(), numbers.ptr());
	EXPECT_EQ(to<PackedInt32Array>(second).ptr(), numbers.ptr());
	EXPECT_EQ(to<PackedInt32Array>(third).ptr(), numbers.ptr());
}

TEST_F(VariantLifecycle, ZeroResetsToTheTypesZeroAndKeepsTheType) {
	struct Case {
		Variant value;
		std::function<bool(const Variant &)> is_zero_value;
	};
	const Case cases[] = {
		{ Variant(true), [](const Variant &v) { return bool(v) == false; } },
		{ Variant(int64_t(-9)), [](const Variant &v) { return int64_t(v) == 0; } },
		{ Variant(2.5), [](const Variant &v) { return double(v) == 0.0; } },
		{ Variant(String("text")), [](const Variant &v) { return String(v).is_empty(); } },
		{ Variant(Vector2(1, 2)), [](const Variant &v) { return to<Vector2>(v) == Vector2(); } },
		{ Variant(Vector2i(1, 2)), [](const Variant &v) { return to<Vector2i>(v) == Vector2i(); } },
		{ Variant(Rect2(1, 2, 3, 4)), [](const Variant &v) { return to<Rect2>(v) == Rect2(); } },
		{ Variant(Rect2i(1, 2, 3, 4)), [](const Variant &v) { return to<Rect2i>(v) == Rect2i(); } },
		{ Variant(Vector3(1, 2, 3)), [](const Variant &v) { return to<Vector3>(v) == Vector3(); } },
		{ Variant(Vector3i(1, 2, 3)), [](const Variant &v) { return to<Vector3i>(v) == Vector3i(); } },
		{ Variant(Vector4(1, 2, 3, 4)), [](const Variant &v) { return to<Vector4>(v) == Vector4(); } },
		{ Variant(Vector4i(1, 2, 3, 4)), [](const Variant &v) { return to<Vector4i>(v) == Vector4i(); } },
		{ Variant(Plane(1, 2, 3, 4)), [](const Variant &v) { return to<Plane>(v) == Plane(); } },
		{ Variant(Quaternion(1, 2, 3, 4)), [](const Variant &v) { return to<Quaternion>(v) == Quaternion(0, 0, 0, 1); } },
		{ Variant(Color(0.5f, 0.25f, 1, 0)), [](const Variant &v) { return to<Color>(v) == Color(0, 0, 0, 1); } },
		{ Variant(Transform2D(1, 2, 3, 4, 5, 6)), [](const Variant &v) { return to<Transform2D>(v) == Transform2D(); } },
		{ Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))), [](const Variant &v) { return to<AABB>(v) == AABB(); } },
		{ Variant(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2)), [](const Variant &v) { return to<Basis>(v) == Basis(); } },
		{ Variant(Transform3D(Basis(), Vector3(1, 2, 3))), [](const Variant &v) { return to<Transform3D>(v) == Transform3D(); } },
		{ Variant(Projection(Transform3D(Basis(), Vector3(1, 2, 3)))),
				[](const Variant &v) { return to<Projection>(v) == Projection(); } },
		{ Variant(StringName("name")), [](const Variant &v) { return to<StringName>(v) == StringName(); } },
		{ Variant(NodePath("a/b")), [](const Variant &v) { return to<NodePath>(v).is_empty(); } },
		{ Variant(RID::from_uint64(9)), [](const Variant &v) { return to<RID>(v) == RID(); } },
		{ Variant(PackedByteArray{ 1, 2 }), [](const Variant &v) { return to<PackedByteArray>(v).is_empty(); } },
		{ Variant(PackedStringArray{ String("a") }), [](const Variant &v) { return to<PackedStringArray>(v).is_empty(); } },
		{ Variant(PackedVector4Array{ Vector4(1, 2, 3, 4) }), [](const Variant &v) { return to<PackedVector4Array>(v).is_empty(); } },
	};
	for (const Case &test_case : cases) {
		Variant value = test_case.value;
		const Variant::Type type = value.get_type();
		value.zero();
		EXPECT_EQ(value.get_type(), type) << expected_names[type];
		EXPECT_TRUE(test_case.is_zero_value(value)) << expected_names[type];
	}

	Variant nil;
	nil.zero();
	EXPECT_EQ(nil.get_type(), Variant::NIL);
}

TEST_F(VariantLifecycle, ZeroOnASharedArrayLeavesTheOtherHoldersAlone) {
	Array shared;
	shared.push_back(Variant(int64_t(1)));
	Variant value(shared);
	value.zero();
	EXPECT_EQ(value.get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(value).size(), 0);
	EXPECT_EQ(shared.size(), 1);
	Array(value).push_back(Variant(int64_t(2)));
	EXPECT_EQ(shared.size(), 1);
}

TEST_F(VariantLifecycle, ClearDropsThePayloadAndMakesNil) {
	Counted *object = memnew<Counted>();
	Variant value(object);
	value.clear();
	EXPECT_EQ(value.get_type(), Variant::NIL);
	EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(VariantLifecycle, CopiesOfAReferenceCountedObjectCountAndTheLastOneFreesIt) {
	Counted *object = memnew<Counted>();
	const ObjectID id = object->get_instance_id();
	{
		Variant first(object);
		EXPECT_EQ(object->get_reference_count(), 1);
		{
			Variant second = first;
			EXPECT_EQ(object->get_reference_count(), 2);
			Variant third;
			third = second;
			EXPECT_EQ(object->get_reference_count(), 3);
			third = Variant(int64_t(0));
			EXPECT_EQ(object->get_reference_count(), 2);
			Variant moved = std::move(second);
			EXPECT_EQ(object->get_reference_count(), 2);
		}
		EXPECT_EQ(object->get_reference_count(), 1);
		EXPECT_EQ(Counted::destroyed, 0);
	}
	EXPECT_EQ(Counted::destroyed, 1);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST_F(VariantLifecycle, AssigningAnotherObjectDropsTheOldReference) {
	Counted *first = memnew<Counted>();
	Counted *second = memnew<Counted>();
	Variant holder(first);
	Variant other(second);
	holder = other;
	EXPECT_EQ(Counted::destroyed, 1);
	EXPECT_EQ(second->get_reference_count(), 2);
	// Assigning the same object again changes nothing.
	holder = other;
	EXPECT_EQ(second->get_reference_count(), 2);
	holder.reference(other);
	EXPECT_EQ(second->get_reference_count(), 2);
}

TEST_F(VariantLifecycle, IsNullOnlyForObjectSlotsWithoutAPointer) {
	for (const Variant &value : { Variant(), Variant(int64_t(0)), Variant(int64_t(5)), Variant(String("x")),
				 Variant(Array()), Variant(static_cast<Object *>(nullptr)) }) {
		EXPECT_TRUE(value.is_null()) << expected_names[value.get_type()];
	}

	Object *object = memnew<Object>();
	const Variant value(object);
	EXPECT_FALSE(value.is_null());
	memdelete(object);
	// The pointer is not validated: only get_validated_object notices the object is gone.
	EXPECT_FALSE(value.is_null());
}

TEST_F(VariantLifecycle, ValidatedObjectAccessDetectsFreedObjects) {
	Object *object = memnew<Object>();
	const Variant value(object);
	bool previously_freed = true;
	EXPECT_EQ(value.get_validated_object(), object);
	EXPECT_EQ(value.get_validated_object_with_check(previously_freed), object);
	EXPECT_FALSE(previously_freed);

	memdelete(object);
	EXPECT_EQ(value.get_validated_object(), nullptr);
	EXPECT_EQ(value.get_validated_object_with_check(previously_freed), nullptr);
	EXPECT_TRUE(previously_freed);
	// The id stays readable after the free.
	EXPECT_NE(uint64_t(to<ObjectID>(value)), 0u);

	for (const Variant &never_held : { Variant(static_cast<Object *>(nullptr)), Variant(), Variant(int64_t(1)) }) {
		previously_freed = true;
		EXPECT_EQ(never_held.get_validated_object_with_check(previously_freed), nullptr);
		EXPECT_FALSE(previously_freed) << expected_names[never_held.get_type()];
		EXPECT_EQ(never_held.get_validated_object(), nullptr);
	}
}

TEST_F(VariantLifecycle, SelfAssignmentAndSelfReferenceKeepTheValue) {
	Variant value(String("kept"));
	Variant &alias = value;
	value = alias;
	value.reference(alias);
	value = std::move(alias);
	EXPECT_EQ(text_of(String(value)), "kept");
}

TEST_F(VariantLifecycle, MoveAssignmentFromInsideTheOwnPayloadIsSafe) {
	Array outer;
	outer.push_back(Variant(String("inner")));
	Variant value(outer);
	outer = Array(); // The Variant now holds the only reference to the array.
	Variant &element = Array(value)[0];
	value = std::move(element);
	ASSERT_EQ(value.get_type(), Variant::STRING);
	EXPECT_EQ(text_of(String(value)), "inner");
}

TEST_F(VariantLifecycle, CopyAssignmentFromInsideTheOwnPayloadIsSafe) {
	Variant value(Array{ Variant(String("inner")) });
	const Variant &element = Array(value)[0];
	value = element; // Releasing the Array frees the element being copied.
	ASSERT_EQ(value.get_type(), Variant::STRING);
	EXPECT_EQ(text_of(String(value)), "inner");
}

TEST_F(VariantLifecycle, ZeroOnAnObjectDropsItsReference) {
	Variant value(memnew<Counted>());
	value.zero();
	EXPECT_EQ(value.get_type(), Variant::OBJECT);
	EXPECT_EQ(to<Object *>(value), nullptr);
	EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(VariantLifecycle, VectorsOfPlanesAndValuesBecomeArrays) {
	const Vector<Plane> planes{ Plane(1, 0, 0, 2), Plane(0, 1, 0, 3) };
	const Array from_planes = Variant(planes);
	ASSERT_EQ(from_planes.size(), 2);
	for (int i = 0; i < 2; i++) {
		EXPECT_EQ(from_planes[i].get_type(), Variant::PLANE);
		EXPECT_TRUE(to<Plane>(from_planes[i]) == planes[i]);
	}

	const Vector<Variant> values{ Variant(int64_t(1)), Variant(String("two")) };
	const Array from_values = Variant(values);
	ASSERT_EQ(from_values.size(), 2);
	EXPECT_EQ(int64_t(from_values[0]), 1);
	EXPECT_EQ(text_of(String(from_values[1])), "two");
}

} // namespace
