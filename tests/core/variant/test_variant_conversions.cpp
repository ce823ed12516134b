// Variant conversions: the two convertibility tables, every operator's accepted sources and neutral results.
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
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

std::string type_name(int p_type) {
	return text_of(Variant::get_type_name(Variant::Type(p_type)));
}

class VariantConversions : public testing::Test {};

using V = Variant;

// The accepted sources per target, beyond the three common rules (same type, target NIL, NIL to OBJECT).
struct Row {
	Variant::Type target;
	std::vector<Variant::Type> permissive;
	std::vector<Variant::Type> strict;
};

std::vector<Row> conversion_rows() {
	std::vector<Variant::Type> all_but_object;
	for (int i = 1; i < V::VARIANT_MAX; i++) {
		if (i != V::OBJECT) {
			all_but_object.push_back(V::Type(i));
		}
	}
	const std::vector<V::Type> packed = { V::PACKED_BYTE_ARRAY, V::PACKED_INT32_ARRAY, V::PACKED_INT64_ARRAY,
		V::PACKED_FLOAT32_ARRAY, V::PACKED_FLOAT64_ARRAY, V::PACKED_STRING_ARRAY, V::PACKED_VECTOR2_ARRAY,
		V::PACKED_VECTOR3_ARRAY, V::PACKED_COLOR_ARRAY, V::PACKED_VECTOR4_ARRAY };
	const std::vector<V::Type> transform3d_sources = { V::TRANSFORM2D, V::QUATERNION, V::BASIS, V::PROJECTION };
	std::vector<Row> rows = {
		{ V::BOOL, { V::INT, V::FLOAT, V::STRING }, { V::INT, V::FLOAT } },
		{ V::INT, { V::BOOL, V::FLOAT, V::STRING }, { V::BOOL, V::FLOAT } },
		{ V::FLOAT, { V::BOOL, V::INT, V::STRING }, { V::BOOL, V::INT } },
		{ V::STRING, all_but_object, { V::NODE_PATH, V::STRING_NAME } },
		{ V::VECTOR2, { V::VECTOR2I }, { V::VECTOR2I } },
		{ V::VECTOR2I, { V::VECTOR2 }, { V::VECTOR2 } },
		{ V::RECT2, { V::RECT2I }, { V::RECT2I } },
		{ V::RECT2I, { V::RECT2 }, { V::RECT2 } },
		{ V::VECTOR3, { V::VECTOR3I }, { V::VECTOR3I } },
		{ V::VECTOR3I, { V::VECTOR3 }, { V::VECTOR3 } },
		{ V::TRANSFORM2D, { V::TRANSFORM3D }, { V::TRANSFORM3D } },
		{ V::VECTOR4, { V::VECTOR4I }, { V::VECTOR4I } },
		{ V::VECTOR4I, { V::VECTOR4 }, { V::VECTOR4 } },
		{ V::PLANE, {}, {} },
		{ V::QUATERNION, { V::BASIS }, { V::BASIS } },
		{ V::AABB, {}, {} },
		{ V::BASIS, { V::QUATERNION }, { V::QUATERNION } },
		{ V::TRANSFORM3D, transform3d_sources, transform3d_sources },
		{ V::PROJECTION, { V::TRANSFORM3D }, { V::TRANSFORM3D } },
		{ V::COLOR, { V::STRING, V::INT }, { V::STRING, V::INT } },
		{ V::STRING_NAME, { V::STRING }, { V::STRING } },
		{ V::NODE_PATH, { V::STRING }, { V::STRING } },
		{ V::RID, { V::OBJECT }, { V::OBJECT } },
		{ V::OBJECT, {}, {} },
		{ V::CALLABLE, {}, {} },
		{ V::SIGNAL, {}, {} },
		{ V::DICTIONARY, {}, {} },
		{ V::ARRAY, packed, packed },
	};
	for (V::Type packed_type : packed) {
		rows.push_back({ packed_type, { V::ARRAY }, { V::ARRAY } });
	}
	return rows;
}

bool expected_by_common_rules(int p_from, int p_to, bool &r_decided) {
	r_decided = true;
	if (p_from == p_to || p_to == V::NIL) {
		return true;
	}
	if (p_from == V::NIL) {
		return p_to == V::OBJECT;
	}
	r_decided = false;
	return false;
}

TEST_F(VariantConversions, BothTablesMatchEveryPairOfTypes) {
	const std::vector<Row> rows = conversion_rows();
	ASSERT_EQ(rows.size(), size_t(V::VARIANT_MAX - 1));
	for (const Row &row : rows) {
		const std::set<V::Type> permissive(row.permissive.begin(), row.permissive.end());
		const std::set<V::Type> strict(row.strict.begin(), row.strict.end());
		for (int from = 0; from < V::VARIANT_MAX; from++) {
			bool decided = false;
			const bool common = expected_by_common_rules(from, row.target, decided);
			const bool expected_permissive = decided ? common : permissive.count(V::Type(from)) > 0;
			const bool expected_strict = decided ? common : strict.count(V::Type(from)) > 0;
			EXPECT_EQ(V::can_convert(V::Type(from), row.target), expected_permissive)
					<< type_name(from) << " -> " << type_name(row.target);
			EXPECT_EQ(V::can_convert_strict(V::Type(from), row.target), expected_strict)
					<< type_name(from) << " -> " << type_name(row.target) << " (strict)";
		}
	}
	// Every type converts to NIL; only OBJECT accepts NIL.
	for (int from = 0; from < V::VARIANT_MAX; from++) {
		EXPECT_TRUE(V::can_convert(V::Type(from), V::NIL));
		EXPECT_TRUE(V::can_convert_strict(V::Type(from), V::NIL));
	}
}

TEST_F(VariantConversions, NumbersOutsideTheEnumerationOnlyMatchThemselves) {
	for (int outside : { int(V::VARIANT_MAX), 100, -1 }) {
		EXPECT_TRUE(V::can_convert(V::Type(outside), V::Type(outside)));
		EXPECT_TRUE(V::can_convert_strict(V::Type(outside), V::Type(outside)));
		EXPECT_TRUE(V::can_convert(V::Type(outside), V::NIL));
		for (int other = 0; other < V::VARIANT_MAX; other++) {
			EXPECT_FALSE(V::can_convert(V::Type(other), V::Type(outside))) << type_name(other) << " -> " << outside;
			EXPECT_FALSE(V::can_convert_strict(V::Type(other), V::Type(outside)));
		}
	}
}

TEST_F(VariantConversions, NamedTableCases) {
	EXPECT_TRUE(V::can_convert(V::NIL, V::OBJECT));
	EXPECT_TRUE(V::can_convert(V::NIL, V::NIL));
	EXPECT_FALSE(V::can_convert(V::NIL, V::INT));
	EXPECT_FALSE(V::can_convert(V::OBJECT, V::STRING));
	EXPECT_TRUE(V::can_convert(V::ARRAY, V::STRING));
	EXPECT_FALSE(V::can_convert_strict(V::INT, V::STRING));
	EXPECT_FALSE(V::can_convert(V::INT, V::VECTOR2));
	// The table refuses packed-to-packed, though the operator itself converts element-wise.
	EXPECT_FALSE(V::can_convert(V::PACKED_BYTE_ARRAY, V::PACKED_INT32_ARRAY));
	const PackedInt32Array converted = Variant(PackedByteArray{ 7, 8 });
	EXPECT_EQ(converted, (PackedInt32Array{ 7, 8 }));
}

TEST_F(VariantConversions, IntegerWidthsFromEverySource) {
	struct Case {
		Variant source;
		int64_t as_int64;
		int32_t as_int32;
		int16_t as_int16;
		int8_t as_int8;
		// A negative float has no unsigned 64-bit value: that column is left open there.
		std::optional<uint64_t> as_uint64;
		uint32_t as_uint32;
		uint16_t as_uint16;
		uint8_t as_uint8;
	};
	const Case cases[] = {
		{ Variant(-2.7), -2, -2, -2, -2, std::nullopt, 4294967294u, 65534, 254 },
		{ Variant(-1.0), -1, -1, -1, -1, std::nullopt, 4294967295u, 65535, 255 },
		{ Variant(2.9), 2, 2, 2, 2, 2, 2, 2, 2 },
		{ Variant(int64_t(300)), 300, 300, 300, 44, 300, 300, 300, 44 },
		{ Variant(int64_t(4294967296)), 4294967296, 0, 0, 0, 4294967296u, 0, 0, 0 },
		{ Variant(int64_t(-1)), -1, -1, -1, -1, UINT64_MAX, 4294967295u, 65535, 255 },
		{ Variant(true), 1, 1, 1, 1, 1, 1, 1, 1 },
		{ Variant(false), 0, 0, 0, 0, 0, 0, 0, 0 },
		{ Variant(String("300")), 300, 300, 300, 44, 300, 300, 300, 44 },
		{ Variant(String("-70000")), -70000, -70000, -4464, -112, uint64_t(-70000), 4294897296u, 61072, 144 },
		{ Variant(), 0, 0, 0, 0, 0, 0, 0, 0 },
		{ Variant(Vector2(3, 4)), 0, 0, 0, 0, 0, 0, 0, 0 },
		{ Variant(Array{ Variant(int64_t(1)) }), 0, 0, 0, 0, 0, 0, 0, 0 },
	};
	for (const Case &c : cases) {
		const std::string label = text_of(c.source);
		EXPECT_EQ(int64_t(c.source), c.as_int64) << label;
		EXPECT_EQ(int32_t(c.source), c.as_int32) << label;
		EXPECT_EQ(int16_t(c.source), c.as_int16) << label;
		EXPECT_EQ(int8_t(c.source), c.as_int8) << label;
		if (c.as_uint64) {
			EXPECT_EQ(uint64_t(c.source), *c.as_uint64) << label;
		}
		EXPECT_EQ(uint32_t(c.source), c.as_uint32) << label;
		EXPECT_EQ(uint16_t(c.source), c.as_uint16) << label;
		EXPECT_EQ(uint8_t(c.source), c.as_uint8) << label;
	}
}

TEST_F(VariantConversions, UnsignedThirtyTwoBitsTruncateAFloatThroughSixtyFourBits) {
	const Variant beyond_32_bits(4294967301.5);
	EXPECT_EQ(int64_t(beyond_32_bits), 4294967301);
	EXPECT_EQ(uint64_t(beyond_32_bits), 4294967301u);
	EXPECT_EQ(uint32_t(beyond_32_bits), 5u);
}

TEST_F(VariantConversions, FloatingPointFromEverySource) {
	struct Case {
		Variant source;
		double as_double;
		float as_float;
	};
	const Case cases[] = {
		{ Variant(true), 1.0, 1.0f },
		{ Variant(false), 0.0, 0.0f },
		// 2^53 + 1 has no double; 2^24 + 1 has no float, and float(double(x)) could round twice.
		{ Variant(int64_t(9007199254740993)), 9007199254740992.0, 9007199254740992.0f },
		{ Variant(int64_t(16777217)), 16777217.0, 16777216.0f },
		{ Variant(int64_t(2305843558969655297)), 2305843558969655296.0, float(int64_t(2305843558969655297)) },
		{ Variant(0.1), 0.1, 0.1f },
		{ Variant(String("2.5")), 2.5, 2.5f },
		{ Variant(String("x")), 0.0, 0.0f },
		{ Variant(), 0.0, 0.0f },
		{ Variant(Vector2(1, 2)), 0.0, 0.0f },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(double(c.source), c.as_double) << text_of(c.source);
		EXPECT_EQ(float(c.source), c.as_float) << text_of(c.source);
	}
}

TEST_F(VariantConversions, ObjectIdsComeFromIntsAndObjects) {
	EXPECT_EQ(uint64_t(to<ObjectID>(Variant(int64_t(-1)))), UINT64_MAX);
	EXPECT_EQ(uint64_t(to<ObjectID>(Variant(2.0))), 0u);
	EXPECT_EQ(uint64_t(to<ObjectID>(Variant(String("5")))), 0u);

	Object *object = memnew<Object>();
	const ObjectID id = object->get_instance_id();
	const Variant value(object);
	EXPECT_EQ(to<ObjectID>(value), id);
	EXPECT_EQ(to<Object *>(value), object);
	memdelete(object);
	// Still the stored id and pointer: neither conversion validates.
	EXPECT_EQ(to<ObjectID>(value), id);
	EXPECT_EQ(to<Object *>(value), object);
	EXPECT_EQ(to<Object *>(Variant(int64_t(uint64_t(id)))), nullptr);
}

TEST_F(VariantConversions, StringsAndNames) {
	const Variant name(StringName("node_name"));
	EXPECT_TRUE(to<StringName>(name) == StringName("node_name"));
	EXPECT_TRUE(to<StringName>(Variant(String("node_name"))) == StringName("node_name"));
	EXPECT_TRUE(to<StringName>(Variant(NodePath("a"))) == StringName());
	EXPECT_TRUE(to<StringName>(Variant(int64_t(3))) == StringName());

	EXPECT_EQ(text_of(to<NodePath>(Variant(String("a/b:c")))), "a/b:c");
	EXPECT_EQ(text_of(to<NodePath>(Variant(NodePath("x/y")))), "x/y");
	EXPECT_TRUE(to<NodePath>(Variant(StringName("a"))).is_empty());

	// String shares the buffer of a STRING value.
	const String text("shared");
	EXPECT_EQ(String(Variant(text)).ptr(), text.ptr());
}

TEST_F(VariantConversions, VectorsWidenNarrowAndTruncate) {
	const Variant v2(Vector2(1.9f, -2.9f));
	const Variant v2i(Vector2i(3, -4));
	const Variant v3(Vector3(1.5f, -2.5f, 3.5f));
	const Variant v3i(Vector3i(5, -6, 7));
	const Variant v4(Vector4(1.25f, -2.75f, 3.5f, -4.5f));
	const Variant v4i(Vector4i(8, -9, 10, -11));

	EXPECT_EQ(to<Vector2>(v2i), Vector2(3, -4));
	EXPECT_EQ(to<Vector2>(v3), Vector2(1.5f, -2.5f));
	EXPECT_EQ(to<Vector2>(v3i), Vector2(5, -6));
	EXPECT_EQ(to<Vector2>(v4), Vector2(1.25f, -2.75f));
	EXPECT_EQ(to<Vector2>(v4i), Vector2(8, -9));

	EXPECT_EQ(to<Vector2i>(v2), Vector2i(1, -2));
	EXPECT_EQ(to<Vector2i>(v3), Vector2i(1, -2));
	EXPECT_EQ(to<Vector2i>(v4i), Vector2i(8, -9));
	EXPECT_EQ(to<Vector2i>(Variant(Vector3i(16777217, 0, 0))), Vector2i(16777216, 0));
	EXPECT_EQ(to<Vector2i>(Variant(Vector4i(0, 16777219, 0, 0))), Vector2i(0, 16777220));

	EXPECT_EQ(to<Vector3>(v2), Vector3(1.9f, -2.9f, 0));
	EXPECT_EQ(to<Vector3>(v2i), Vector3(3, -4, 0));
	EXPECT_EQ(to<Vector3>(v3i), Vector3(5, -6, 7));
	EXPECT_EQ(to<Vector3>(v4), Vector3(1.25f, -2.75f, 3.5f));
	EXPECT_EQ(to<Vector3>(v4i), Vector3(8, -9, 10));

	EXPECT_EQ(to<Vector3i>(v2), Vector3i(1, -2, 0));
	EXPECT_EQ(to<Vector3i>(v2i), Vector3i(3, -4, 0));
	EXPECT_EQ(to<Vector3i>(v3), Vector3i(1, -2, 3));
	EXPECT_EQ(to<Vector3i>(v4), Vector3i(1, -2, 3));
	EXPECT_EQ(to<Vector3i>(v4i), Vector3i(8, -9, 10));
	// Not through a float: the three-component integer path keeps every bit.
	EXPECT_EQ(to<Vector3i>(Variant(Vector4i(16777217, 0, 0, 0))), Vector3i(16777217, 0, 0));

	EXPECT_EQ(to<Vector4>(v2), Vector4(1.9f, -2.9f, 0, 0));
	EXPECT_EQ(to<Vector4>(v2i), Vector4(3, -4, 0, 0));
	EXPECT_EQ(to<Vector4>(v3), Vector4(1.5f, -2.5f, 3.5f, 0));
	EXPECT_EQ(to<Vector4>(v3i), Vector4(5, -6, 7, 0));
	EXPECT_EQ(to<Vector4>(v4i), Vector4(8, -9, 10, -11));

	EXPECT_EQ(to<Vector4i>(v2), Vector4i(1, -2, 0, 0));
	EXPECT_EQ(to<Vector4i>(v2i), Vector4i(3, -4, 0, 0));
	EXPECT_EQ(to<Vector4i>(v3), Vector4i(1, -2, 3, 0));
	EXPECT_EQ(to<Vector4i>(v3i), Vector4i(5, -6, 7, 0));
	EXPECT_EQ(to<Vector4i>(v4), Vector4i(1, -2, 3, -4));
}

TEST_F(VariantConversions, RectanglesConvertBothWays) {
	EXPECT_EQ(to<Rect2>(Variant(Rect2i(1, -2, 3, 4))), Rect2(1, -2, 3, 4));
	EXPECT_EQ(to<Rect2i>(Variant(Rect2(1.9f, -2.9f, 3.5f, 4.5f))), Rect2i(1, -2, 3, 4));
}

TEST_F(VariantConversions, TransformsBetweenTwoAndThreeDimensions) {
	const Transform2D flat(1, 2, 3, 4, 5, 6); // x axis (1, 2), y axis (3, 4), origin (5, 6)
	const Transform3D lifted = to<Transform3D>(Variant(flat));
	EXPECT_EQ(lifted.basis, Basis(1, 3, 0, 2, 4, 0, 0, 0, 1));
	EXPECT_EQ(lifted.origin, Vector3(5, 6, 0));
	EXPECT_EQ(to<Transform2D>(Variant(lifted)), flat);

	const Transform3D spatial(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12));
	EXPECT_EQ(to<Transform2D>(Variant(spatial)), Transform2D(1, 4, 2, 5, 10, 11));

	const Basis basis(0, -1, 0, 1, 0, 0, 0, 0, 1);
	EXPECT_EQ(to<Transform3D>(Variant(basis)), Transform3D(basis, Vector3()));
	EXPECT_EQ(to<Basis>(Variant(spatial)), spatial.basis);

	// Projections carry the transform in their first three rows.
	const Projection projected = to<Projection>(Variant(spatial));
	EXPECT_EQ(projected, Projection(spatial));
	EXPECT_EQ(to<Transform3D>(Variant(projected)), spatial);
	EXPECT_EQ(to<Projection>(Variant(flat)), Projection(lifted));
	EXPECT_EQ(to<Projection>(Variant(basis)), Projection(Transform3D(basis, Vector3())));
}

TEST_F(VariantConversions, RotationsBetweenQuaternionsAndBases) {
	const Quaternion quarter_turn(0, 0, 0.70710677f, 0.70710677f);
	const Basis rotation = to<Basis>(Variant(quarter_turn));
	EXPECT_TRUE(rotation.is_equal_approx(Basis(quarter_turn)));
	EXPECT_TRUE(to<Quaternion>(Variant(rotation)).is_equal_approx(quarter_turn));
	EXPECT_TRUE(to<Quaternion>(Variant(Transform3D(rotation, Vector3(1, 2, 3)))).is_equal_approx(quarter_turn));
	EXPECT_TRUE(to<Transform3D>(Variant(quarter_turn)).basis.is_equal_approx(rotation));
	EXPECT_EQ(to<Transform3D>(Variant(quarter_turn)).origin, Vector3());
	EXPECT_TRUE(to<Projection>(Variant(quarter_turn)) == Projection(Transform3D(rotation, Vector3())));
}

TEST_F(VariantConversions, ColorsFromIntsAndText) {
	EXPECT_EQ(to<Color>(Variant(int64_t(4278190335))), Color(1, 0, 0, 1));
	// Only the low 32 bits count.
	EXPECT_EQ(to<Color>(Variant(int64_t(0x1000000FFll))), Color(0, 0, 0, 1));
	EXPECT_EQ(to<Color>(Variant(String("#0000ff"))), Color(0, 0, 1, 1));
	EXPECT_EQ(to<Color>(Variant(String("#00ff0080"))), Color(0, 1, 0, 128 / 255.0f));
	EXPECT_EQ(to<Color>(Variant(String("white"))), Color(1, 1, 1, 1));
	EXPECT_EQ(to<Color>(Variant(Color(0.25f, 0.5f, 0.75f, 0.5f))), Color(0.25f, 0.5f, 0.75f, 0.5f));
	EXPECT_EQ(to<Color>(Variant(1.0)), Color(0, 0, 0, 1));
}

TEST_F(VariantConversions, RidsComeOnlyFromRidsAndObjectsWithAGetRidMethod) {
	EXPECT_EQ(to<RID>(Variant(RID::from_uint64(42))).get_id(), 42u);
	EXPECT_EQ(to<RID>(Variant(int64_t(42))).get_id(), 0u);
	EXPECT_EQ(to<RID>(Variant(static_cast<Object *>(nullptr))).get_id(), 0u);
	Object *object = memnew<Object>();
	EXPECT_EQ(to<RID>(Variant(object)).get_id(), 0u);
	memdelete(object);
}

TEST_F(VariantConversions, HandlesShareTheirDataWithTheSameType) {
	Dictionary dictionary;
	const Dictionary through_variant = Variant(dictionary);
	dictionary[Variant(int64_t(1))] = Variant(int64_t(2));
	EXPECT_EQ(through_variant.size(), 1);

	Array array;
	const Array shared = Variant(array);
	array.push_back(Variant(true));
	EXPECT_EQ(shared.size(), 1);

	// Other sources build new values.
	const Array from_bytes = Variant(PackedByteArray{ 5, 6 });
	ASSERT_EQ(from_bytes.size(), 2);
	EXPECT_EQ(from_bytes[0].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(from_bytes[1]), 6);
}

// Every conversion operator and what it answers for a source it does not accept.
struct Neutral {
	const char *target;
	std::function<bool(const Variant &)> gives_neutral;
	std::set<Variant::Type> accepted;
};

std::vector<Neutral> neutral_results() {
	const std::set<V::Type> numeric = { V::BOOL, V::INT, V::FLOAT, V::STRING };
	return {
		{ "int64_t", [](const Variant &v) { return int64_t(v) == 0; }, numeric },
		{ "int32_t", [](const Variant &v) { return int32_t(v) == 0; }, numeric },
		{ "uint8_t", [](const Variant &v) { return uint8_t(v) == 0; }, numeric },
		{ "uint64_t", [](const Variant &v) { return uint64_t(v) == 0; }, numeric },
		{ "double", [](const Variant &v) { return double(v) == 0.0; }, numeric },
		{ "float", [](const Variant &v) { return float(v) == 0.0f; }, numeric },
		{ "ObjectID", [](const Variant &v) { return to<ObjectID>(v).is_null(); }, { V::INT, V::OBJECT } },
		{ "StringName", [](const Variant &v) { return to<StringName>(v) == StringName(); }, { V::STRING, V::STRING_NAME } },
		{ "Vector2", [](const Variant &v) { return to<Vector2>(v) == Vector2(); },
				{ V::VECTOR2, V::VECTOR2I, V::VECTOR3, V::VECTOR3I, V::VECTOR4, V::VECTOR4I } },
		{ "Vector2i", [](const Variant &v) { return to<Vector2i>(v) == Vector2i(); },
				{ V::VECTOR2, V::VECTOR2I, V::VECTOR3, V::VECTOR3I, V::VECTOR4, V::VECTOR4I } },
		{ "Vector3", [](const Variant &v) { return to<Vector3>(v) == Vector3(); },
				{ V::VECTOR2, V::VECTOR2I, V::VECTOR3, V::VECTOR3I, V::VECTOR4, V::VECTOR4I } },
		{ "Vector3i", [](const Variant &v) { return to<Vector3i>(v) == Vector3i(); },
				{ V::VECTOR2, V::VECTOR2I, V::VECTOR3, V::VECTOR3I, V::VECTOR4, V::VECTOR4I } },
		{ "Vector4", [](const Variant &v) { return to<Vector4>(v) == Vector4(); },
				{ V::VECTOR2, V::VECTOR2I, V::VECTOR3, V::VECTOR3I, V::VECTOR4, V::VECTOR4I } },
		{ "Vector4i", [](const Variant &v) { return to<Vector4i>(v) == Vector4i(); },
				{ V::VECTOR2, V::VECTOR2I, V::VECTOR3, V::VECTOR3I, V::VECTOR4, V::VECTOR4I } },
		{ "Rect2", [](const Variant &v) { return to<Rect2>(v) == Rect2(); }, { V::RECT2, V::RECT2I } },
		{ "Rect2i", [](const Variant &v) { return to<Rect2i>(v) == Rect2i(); }, { V::RECT2, V::RECT2I } },
		{ "Transform2D", [](const Variant &v) { return to<Transform2D>(v) == Transform2D(1, 0, 0, 1, 0, 0); },
				{ V::TRANSFORM2D, V::TRANSFORM3D } },
		{ "Plane", [](const Variant &v) { return to<Plane>(v) == Plane(0, 0, 0, 0); }, { V::PLANE } },
		{ "AABB", [](const Variant &v) { return to<AABB>(v) == AABB(Vector3(), Vector3()); }, { V::AABB } },
		{ "Quaternion", [](const Variant &v) { return to<Quaternion>(v) == Quaternion(0, 0, 0, 1); },
				{ V::QUATERNION, V::BASIS, V::TRANSFORM3D } },
		{ "Basis", [](const Variant &v) { return to<Basis>(v) == Basis(1, 0, 0, 0, 1, 0, 0, 0, 1); },
				{ V::BASIS, V::QUATERNION, V::TRANSFORM3D } },
		{ "Transform3D", [](const Variant &v) { return to<Transform3D>(v) == Transform3D(Basis(), Vector3()); },
				{ V::TRANSFORM3D, V::TRANSFORM2D, V::BASIS, V::QUATERNION, V::PROJECTION } },
		{ "Projection", [](const Variant &v) { return to<Projection>(v) == Projection(); },
				{ V::PROJECTION, V::TRANSFORM3D, V::TRANSFORM2D, V::BASIS, V::QUATERNION } },
		{ "Color", [](const Variant &v) { return to<Color>(v) == Color(0, 0, 0, 1); }, { V::COLOR, V::INT, V::STRING } },
		{ "NodePath", [](const Variant &v) { return to<NodePath>(v).is_empty(); }, { V::NODE_PATH, V::STRING } },
		{ "RID", [](const Variant &v) { return to<RID>(v).is_null(); }, { V::RID, V::OBJECT } },
		{ "Object*", [](const Variant &v) { return to<Object *>(v) == nullptr; }, { V::OBJECT } },
		{ "Dictionary", [](const Variant &v) { return to<Dictionary>(v).is_empty(); }, { V::DICTIONARY } },
		{ "Callable", [](const Variant &v) { return to<Callable>(v).is_null(); }, { V::CALLABLE } },
		{ "Signal", [](const Variant &v) { return to<Signal>(v).get_name() == StringName() && to<Signal>(v).get_object_id().is_null(); },
				{ V::SIGNAL } },
		{ "Array", [](const Variant &v) { return to<Array>(v).is_empty(); }, { V::ARRAY } },
		{ "PackedByteArray", [](const Variant &v) { return to<PackedByteArray>(v).is_empty(); }, { V::ARRAY } },
		{ "PackedStringArray", [](const Variant &v) { return to<PackedStringArray>(v).is_empty(); }, { V::ARRAY } },
		{ "PackedColorArray", [](const Variant &v) { return to<PackedColorArray>(v).is_empty(); }, { V::ARRAY } },
		{ "Vector<Plane>", [](const Variant &v) { return to<Vector<Plane>>(v).is_empty(); }, { V::ARRAY } },
		{ "Vector<Variant>", [](const Variant &v) { return to<Vector<Variant>>(v).is_empty(); }, { V::ARRAY } },
		{ "Vector<RID>", [](const Variant &v) { return to<Vector<RID>>(v).is_empty(); }, { V::ARRAY } },
	};
}

// Sources holding non-zero values of each type, so that any conversion that wrongly accepts one shows.
std::vector<Variant> sample_sources() {
	Dictionary dictionary;
	dictionary[Variant(int64_t(1))] = Variant(int64_t(2));
	return {
		Variant(),
		Variant(true),
		Variant(int64_t(0x7F00FF01)),
		Variant(2.5),
		Variant(String("#ff0000")),
		Variant(Vector2(1, 2)),
		Variant(Vector2i(1, 2)),
		Variant(Rect2(1, 2, 3, 4)),
		Variant(Rect2i(1, 2, 3, 4)),
		Variant(Vector3(1, 2, 3)),
		Variant(Vector3i(1, 2, 3)),
		Variant(Transform2D(2, 0, 0, 2, 1, 1)),
		Variant(Vector4(1, 2, 3, 4)),
		Variant(Vector4i(1, 2, 3, 4)),
		Variant(Plane(0, 1, 0, 5)),
		Variant(Quaternion(0, 0, 0.70710677f, 0.70710677f)),
		Variant(AABB(Vector3(1, 1, 1), Vector3(2, 2, 2))),
		Variant(Basis(0, -1, 0, 1, 0, 0, 0, 0, 1)),
		Variant(Transform3D(Basis(0, -1, 0, 1, 0, 0, 0, 0, 1), Vector3(1, 2, 3))),
		Variant(Projection(Transform3D(Basis(), Vector3(1, 2, 3)))),
		Variant(Color(0.5f, 0.5f, 0.5f, 0.5f)),
		Variant(StringName("name")),
		Variant(NodePath("a/b")),
		Variant(RID::from_uint64(77)),
		Variant(static_cast<Object *>(nullptr)),
		Variant(Callable()),
		Variant(Signal()),
		Variant(dictionary),
		Variant(Array()),
		Variant(PackedByteArray{ 1 }),
		Variant(PackedInt32Array{ 1 }),
		Variant(PackedInt64Array{ 1 }),
		Variant(PackedFloat32Array{ 1 }),
		Variant(PackedFloat64Array{ 1 }),
		Variant(PackedStringArray{ String("1") }),
		Variant(PackedVector2Array{ Vector2(1, 1) }),
		Variant(PackedVector3Array{ Vector3(1, 1, 1) }),
		Variant(PackedColorArray{ Color(1, 1, 1) }),
		Variant(PackedVector4Array{ Vector4(1, 1, 1, 1) }),
	};
}

TEST_F(VariantConversions, EverySourceThatDoesNotConvertGivesTheNeutralValue) {
	const std::vector<Variant> sources = sample_sources();
	ASSERT_EQ(sources.size(), size_t(V::VARIANT_MAX));
	for (const Neutral &conversion : neutral_results()) {
		for (const Variant &source : sources) {
			if (conversion.accepted.count(source.get_type())) {
				continue;
			}
			// Packed arrays convert to each other element-wise; that is covered with the packed conversions.
			const std::string target = conversion.target;
			if (target.rfind("Packed", 0) == 0 && source.get_type() >= V::PACKED_BYTE_ARRAY) {
				continue;
			}
			if ((target == "Array" || target.rfind("Vector<", 0) == 0) && source.get_type() >= V::PACKED_BYTE_ARRAY) {
				continue;
			}
			EXPECT_TRUE(conversion.gives_neutral(source)) << type_name(source.get_type()) << " -> " << target;
		}
	}
}

TEST_F(VariantConversions, SourcesThatConvertGiveSomethingOtherThanNeutral) {
	// The samples hold non-zero values, so each accepted pair (except the empty containers) must move
	// away from the neutral value: catches a row that answers neutral for everything.
	const std::vector<Variant> sources = sample_sources();
	for (const Neutral &conversion : neutral_results()) {
		for (const Variant &source : sources) {
			const V::Type type = source.get_type();
			// The null object, callable and signal and the empty array are neutral themselves; the colour
			// code in the STRING sample is not a number.
			const bool numeric_target = conversion.accepted.count(V::BOOL) > 0;
			if (!conversion.accepted.count(type) || type == V::OBJECT || type == V::CALLABLE || type == V::SIGNAL ||
					type == V::ARRAY || (type == V::STRING && numeric_target)) {
				continue;
			}
			EXPECT_FALSE(conversion.gives_neutral(source)) << type_name(type) << " -> " << conversion.target;
		}
	}
}

TEST_F(VariantConversions, ConversionsNeverChangeTheSource) {
	const Variant text(String("42"));
	const int64_t number = text;
	const double real = text;
	EXPECT_EQ(number, 42);
	EXPECT_EQ(real, 42.0);
	EXPECT_EQ(text.get_type(), V::STRING);
	EXPECT_EQ(text_of(String(text)), "42");
}

TEST_F(VariantConversions, TruthValueIsTheNegatedZeroTest) {
	EXPECT_FALSE(bool(Variant()));
	EXPECT_FALSE(bool(Variant(int64_t(0))));
	EXPECT_TRUE(bool(Variant(int64_t(-3))));
	EXPECT_TRUE(bool(Variant(0.5)));
	EXPECT_FALSE(bool(Variant(String())));
	EXPECT_TRUE(bool(Variant(String("0"))));
	EXPECT_TRUE(bool(Variant(Vector2(0, 1))));
}

} // namespace
