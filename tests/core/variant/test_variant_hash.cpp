// Variant hashing and identity: hash values by type, their agreement with hash_compare, identity,
// the string-like key relations and the sharing queries.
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
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <limits>

namespace {

class VariantHash : public testing::Test {};

std::string type_of(const Variant &p_value) {
	return text_of(Variant::get_type_name(p_value.get_type()));
}

// The reference chains, written out from the published steps.
uint32_t float_chain(std::initializer_list<float> p_floats) {
	uint32_t hash = HASH_MURMUR3_SEED;
	for (float value : p_floats) {
		hash = hash_murmur3_one_float(value, hash);
	}
	return hash_fmix32(hash);
}

uint32_t int_chain(std::initializer_list<int32_t> p_ints) {
	uint32_t hash = HASH_MURMUR3_SEED;
	for (int32_t value : p_ints) {
		hash = hash_murmur3_one_32(uint32_t(value), hash);
	}
	return hash_fmix32(hash);
}

TEST_F(VariantHash, FixedValues) {
	struct Case {
		Variant value;
		uint32_t expected;
	};
	const Case cases[] = {
		{ Variant(), 0u },
		{ Variant(false), 0u },
		{ Variant(true), 1u },
		{ Variant(int64_t(0)), 0x2AEAA2ABu },
		{ Variant(String()), 5381u },
		{ Variant(StringName()), 5381u },
		{ Variant(NodePath()), 0u },
		{ Variant(PackedByteArray()), 0x208CCBEEu },
		{ Variant(PackedInt32Array()), 0x208CCBEEu },
		{ Variant(PackedInt64Array()), 0x208CCBEEu },
		{ Variant(PackedFloat64Array()), 0x208CCBEEu },
		{ Variant(PackedFloat32Array()), 0x3413905Au },
		{ Variant(PackedStringArray()), 0x07F07C65u },
		{ Variant(PackedVector2Array()), 0x07F07C65u },
		{ Variant(PackedVector3Array()), 0x07F07C65u },
		{ Variant(PackedColorArray()), 0x07F07C65u },
		{ Variant(PackedVector4Array()), 0x07F07C65u },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(test_case.value.hash(), test_case.expected) << type_of(test_case.value);
	}
}

TEST_F(VariantHash, ValuesHashThroughTheirComponents) {
	Transform2D transform(1, 2, 3, 4, 5, 6);
	Basis basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
	const Projection projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12),
			Vector4(13, 14, 15, 16));

	struct Case {
		Variant value;
		uint32_t expected;
	};
	const Case cases[] = {
		{ Variant(int64_t(-3)), hash_one_uint64(uint64_t(-3)) },
		{ Variant(1.5), hash_murmur3_one_double(1.5) },
		{ Variant(String("key")), String("key").hash() },
		{ Variant(StringName("key")), String("key").hash() },
		{ Variant(Vector2(1, 2)), float_chain({ 1, 2 }) },
		{ Variant(Vector2i(-1, 2)), int_chain({ -1, 2 }) },
		{ Variant(Rect2(1, 2, 3, 4)), float_chain({ 1, 2, 3, 4 }) },
		{ Variant(Rect2i(1, 2, 3, 4)), int_chain({ 1, 2, 3, 4 }) },
		{ Variant(Vector3(1, 2, 3)), float_chain({ 1, 2, 3 }) },
		{ Variant(Vector3i(1, 2, 3)), int_chain({ 1, 2, 3 }) },
		{ Variant(transform), float_chain({ 1, 2, 3, 4, 5, 6 }) },
		{ Variant(Vector4(1, 2, 3, 4)), float_chain({ 1, 2, 3, 4 }) },
		{ Variant(Vector4i(1, 2, 3, 4)), int_chain({ 1, 2, 3, 4 }) },
		{ Variant(Plane(Vector3(0, 1, 0), 5)), float_chain({ 0, 1, 0, 5 }) },
		{ Variant(Quaternion(1, 2, 3, 4)), float_chain({ 1, 2, 3, 4 }) },
		{ Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))), float_chain({ 1, 2, 3, 4, 5, 6 }) },
		{ Variant(basis), float_chain({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }) },
		{ Variant(Transform3D(basis, Vector3(10, 11, 12))), float_chain({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }) },
		{ Variant(projection), float_chain({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }) },
		{ Variant(Color(0.25, 0.5, 0.75, 1)), float_chain({ 0.25, 0.5, 0.75, 1 }) },
		{ Variant(RID::from_uint64(0x123456789ull)), hash_one_uint64(0x123456789ull) },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(test_case.value.hash(), test_case.expected) << type_of(test_case.value);
	}
}

TEST_F(VariantHash, PackedArraysHashTheirElements) {
	const uint8_t bytes[] = { 1, 2, 3 };
	const int32_t ints[] = { 1, -1 };
	const int64_t longs[] = { -2 };
	const double nan = std::numeric_limits<double>::quiet_NaN();

	uint32_t doubles = HASH_MURMUR3_SEED;
	doubles = hash_murmur3_one_double(1.0, doubles);
	doubles = hash_murmur3_one_double(nan, doubles);
	uint32_t strings = HASH_MURMUR3_SEED;
	strings = hash_murmur3_one_32(String("a").hash(), strings);
	strings = hash_murmur3_one_32(String("bc").hash(), strings);

	struct Case {
		Variant value;
		uint32_t expected;
	};
	const Case cases[] = {
		{ Variant(PackedByteArray{ 1, 2, 3 }), hash_murmur3_buffer(bytes, 3) },
		{ Variant(PackedInt32Array{ 1, -1 }), hash_murmur3_buffer(ints, 8) },
		{ Variant(PackedInt64Array{ -2 }), hash_murmur3_buffer(longs, 8) },
		{ Variant(PackedFloat32Array{ 1, 2 }), float_chain({ 1, 2 }) },
		{ Variant(PackedFloat64Array{ 1.0, nan }), hash_fmix32(doubles) },
		{ Variant(PackedStringArray{ String("a"), String("bc") }), hash_fmix32(strings) },
		{ Variant(PackedVector2Array{ Vector2(1, 2), Vector2(3, 4) }), float_chain({ 1, 2, 3, 4 }) },
		{ Variant(PackedVector3Array{ Vector3(1, 2, 3) }), float_chain({ 1, 2, 3 }) },
		{ Variant(PackedColorArray{ Color(1, 0, 0, 1) }), float_chain({ 1, 0, 0, 1 }) },
		{ Variant(PackedVector4Array{ Vector4(1, 2, 3, 4) }), float_chain({ 1, 2, 3, 4 }) },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(test_case.value.hash(), test_case.expected) << type_of(test_case.value);
	}
}

TEST_F(VariantHash, HashAgreesWithHashCompareOnZerosAndNaNs) {
	const double quiet = std::numeric_limits<double>::quiet_NaN();
	const double payload = std::bit_cast<double>(uint64_t(0x7FF0000000000001ull));
	const double negative = std::bit_cast<double>(uint64_t(0xFFF8000000000000ull));
	EXPECT_EQ(Variant(0.0).hash(), Variant(-0.0).hash());
	EXPECT_EQ(Variant(quiet).hash(), Variant(payload).hash());
	EXPECT_EQ(Variant(quiet).hash(), Variant(negative).hash());
	EXPECT_NE(Variant(int64_t(1)).hash(), Variant(1.0).hash());

	const float float_payload = std::bit_cast<float>(uint32_t(0x7F800001u));
	EXPECT_EQ(Variant(Vector2(-0.0f, float_payload)).hash(),
			Variant(Vector2(0.0f, std::numeric_limits<float>::quiet_NaN())).hash());
	EXPECT_EQ(Variant(PackedFloat64Array{ -0.0 }).hash(), Variant(PackedFloat64Array{ 0.0 }).hash());
}

TEST_F(VariantHash, SignalsMixTheirNameAndObjectId) {
	const uint64_t id = 0x8000000500000007ull;
	const Signal signal(ObjectID(id), StringName("pressed"));
	uint32_t expected = String("pressed").hash();
	expected = hash_murmur3_one_32(uint32_t(id), expected);
	expected = hash_murmur3_one_32(uint32_t(id >> 32), expected);
	EXPECT_EQ(Variant(signal).hash(), expected);

	uint32_t empty = 5381;
	empty = hash_murmur3_one_32(0, empty);
	empty = hash_murmur3_one_32(0, empty);
	EXPECT_EQ(Variant(Signal()).hash(), empty);
}

TEST_F(VariantHash, ContainersAndCallablesUseTheirOwnHash) {
	Array array;
	array.push_back(int64_t(1));
	array.push_back(String("x"));
	Dictionary dictionary;
	dictionary[String("k")] = 2.5;
	const Callable callable(ObjectID(uint64_t(9)), StringName("run"));
	EXPECT_EQ(Variant(array).hash(), array.hash());
	EXPECT_EQ(Variant(dictionary).hash(), dictionary.hash());
	EXPECT_EQ(Variant(callable).hash(), callable.hash());
	EXPECT_EQ(Variant(NodePath("a/b:c")).hash(), NodePath("a/b:c").hash());
}

TEST_F(VariantHash, ObjectsHashByAddress) {
	Object *object = memnew<Object>();
	const Variant first(object);
	const Variant second(object);
	EXPECT_EQ(first.hash(), hash_one_uint64(uint64_t(reinterpret_cast<uintptr_t>(object))));
	EXPECT_EQ(first.hash(), second.hash());
	EXPECT_TRUE(first.identity_compare(second));
	memdelete(object);
	// A null object hashes as a zero pointer does.
	EXPECT_EQ(Variant(static_cast<Object *>(nullptr)).hash(), Variant(int64_t(0)).hash());
}

// The recursion count passes unchanged to containers, which add one per level: the container at
// nesting level 101 is the first that reports.
TEST_F(VariantHash, NestingDepthIsCountedByTheContainers) {
	const auto nested = [](int p_levels) {
		Variant value = Array();
		for (int i = 1; i < p_levels; i++) {
			Array wrapper;
			wrapper.push_back(value);
			value = wrapper;
		}
		return value;
	};
	{
		ReportCapture capture;
		nested(101).hash();
		EXPECT_EQ(capture.count(), 0u);
	}
	{
		ReportCapture capture;
		nested(102).hash();
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "recursive_hash");
		EXPECT_EQ(capture.only().error, "Max recursion reached");
	}
	// The depth given is where the count starts.
	{
		ReportCapture capture;
		nested(2).recursive_hash(100);
		EXPECT_EQ(capture.count(), 1u);
	}
}

TEST_F(VariantHash, IdentityTellsSharedValuesFromEqualOnes) {
	Array array;
	array.push_back(int64_t(1));
	Array twin;
	twin.push_back(int64_t(1));
	const Variant value(array);
	const Variant copy = value;
	EXPECT_TRUE(value.identity_compare(copy));
	EXPECT_FALSE(value.identity_compare(Variant(twin)));
	EXPECT_TRUE(value.hash_compare(Variant(twin)));
	EXPECT_EQ(value.hash(), Variant(twin).hash());

	Dictionary dictionary;
	dictionary[int64_t(1)] = int64_t(2);
	const Variant dictionary_value(dictionary);
	const Variant dictionary_copy = dictionary_value;
	EXPECT_TRUE(dictionary_value.identity_compare(dictionary_copy));
	EXPECT_FALSE(dictionary_value.identity_compare(Variant(Dictionary())));

	// Packed arrays are identical when they share the holder, not merely the elements.
	const Variant packed(PackedInt32Array{ 1, 2 });
	const Variant packed_copy = packed;
	const Variant packed_twin(PackedInt32Array{ 1, 2 });
	EXPECT_TRUE(packed.identity_compare(packed_copy));
	EXPECT_FALSE(packed.identity_compare(packed_twin));
	EXPECT_TRUE(packed.hash_compare(packed_twin));

	// Values of other types are identical when they are equal keys.
	const double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_TRUE(Variant(nan).identity_compare(Variant(nan)));
	EXPECT_TRUE(Variant(String("a")).identity_compare(Variant(String("a"))));
	EXPECT_FALSE(Variant(String("a")).identity_compare(Variant(StringName("a"))));
	EXPECT_FALSE(Variant(int64_t(1)).identity_compare(Variant(1.0)));

	Object *first = memnew<Object>();
	Object *second = memnew<Object>();
	EXPECT_FALSE(Variant(first).identity_compare(Variant(second)));
	memdelete(first);
	memdelete(second);
}

TEST_F(VariantHash, StringLikeKeysMatchAcrossStringAndName) {
	struct Case {
		Variant a;
		Variant b;
		bool equal;
	};
	const Case cases[] = {
		{ Variant(String("k")), Variant(StringName("k")), true },
		{ Variant(StringName("k")), Variant(String("k")), true },
		{ Variant(String()), Variant(StringName()), true },
		{ Variant(String("k")), Variant(StringName("j")), false },
		{ Variant(StringName("k")), Variant(StringName("k")), true },
		{ Variant(String("k")), Variant(NodePath("k")), false },
		{ Variant(int64_t(1)), Variant(1.0), false },
		{ Variant(std::numeric_limits<double>::quiet_NaN()), Variant(std::numeric_limits<double>::quiet_NaN()), true },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(Variant::string_like_key_equal(test_case.a, test_case.b), test_case.equal)
				<< type_of(test_case.a) << " vs " << type_of(test_case.b);
		if (test_case.equal) {
			EXPECT_EQ(test_case.a.hash(), test_case.b.hash()) << type_of(test_case.a) << " vs " << type_of(test_case.b);
		}
	}
}

TEST_F(VariantHash, StringLikeKeyOrder) {
	struct Case {
		Variant a;
		Variant b;
		bool less;
	};
	const Case cases[] = {
		{ Variant(String("ab")), Variant(String("abc")), true },
		{ Variant(String("abc")), Variant(String("ab")), false },
		{ Variant(StringName("b")), Variant(String("a")), false },
		{ Variant(String("a")), Variant(StringName("b")), true },
		{ Variant(StringName("a")), Variant(String("b")), true },
		{ Variant(StringName()), Variant(String()), false },
		{ Variant(String()), Variant(StringName()), false },
		{ Variant(StringName()), Variant(String("a")), true },
		// Code points compare unsigned.
		{ Variant(String("z")), Variant(String(U"\u00e9")), true },
		{ Variant(int64_t(100)), Variant(String("a")), true },
		{ Variant(String("a")), Variant(int64_t(100)), false },
		{ Variant(int64_t(1)), Variant(int64_t(2)), true },
		{ Variant(int64_t(2)), Variant(int64_t(1)), false },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(Variant::string_like_key_less(test_case.a, test_case.b), test_case.less)
				<< text_of(test_case.a.stringify()) << " < " << text_of(test_case.b.stringify());
	}
}

TEST_F(VariantHash, SharingQueries) {
	for (int number = -1; number <= Variant::VARIANT_MAX + 1; number++) {
		const Variant::Type type = Variant::Type(number);
		const bool expected = number == Variant::OBJECT || (number >= Variant::DICTIONARY && number < Variant::VARIANT_MAX);
		EXPECT_EQ(Variant::is_type_shared(type), expected) << number;
		if (number >= 0 && number < Variant::VARIANT_MAX) {
			EXPECT_EQ(Variant::make_default(type).is_shared(), expected) << number;
		}
	}

	EXPECT_FALSE(Variant().is_ref_counted());
	EXPECT_FALSE(Variant(static_cast<Object *>(nullptr)).is_ref_counted());
	Object *object = memnew<Object>();
	EXPECT_FALSE(Variant(object).is_ref_counted());
	memdelete(object);
	EXPECT_TRUE(Variant(memnew<RefCounted>()).is_ref_counted());
}

} // namespace
