// Constants and enumerations of the value types.
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct ConstantCase {
	Variant::Type type;
	const char *name;
	Variant value;
};

TEST(VariantConstants, ValuesByTypeAndName) {
	const float inf = std::numeric_limits<float>::infinity();
	const int32_t int_min = std::numeric_limits<int32_t>::min();
	const ConstantCase cases[] = {
		{ Variant::VECTOR2, "UP", Vector2(0, -1) },
		{ Variant::VECTOR3, "UP", Vector3(0, 1, 0) },
		{ Variant::VECTOR3, "FORWARD", Vector3(0, 0, -1) },
		{ Variant::VECTOR3, "MODEL_LEFT", Vector3(1, 0, 0) },
		{ Variant::VECTOR3, "MODEL_FRONT", Vector3(0, 0, 1) },
		{ Variant::VECTOR4, "INF", Vector4(inf, inf, inf, inf) },
		{ Variant::VECTOR2I, "MIN", Vector2i(int_min, int_min) },
		{ Variant::VECTOR3I, "BACK", Vector3i(0, 0, 1) },
		{ Variant::VECTOR4I, "ONE", Vector4i(1, 1, 1, 1) },
		{ Variant::TRANSFORM2D, "FLIP_Y", Transform2D(1, 0, 0, -1, 0, 0) },
		{ Variant::TRANSFORM3D, "FLIP_Z", Transform3D(Basis(1, 0, 0, 0, 1, 0, 0, 0, -1), Vector3()) },
		{ Variant::BASIS, "IDENTITY", Basis() },
		{ Variant::PLANE, "PLANE_XZ", Plane(Vector3(0, 1, 0), 0) },
		{ Variant::QUATERNION, "IDENTITY", Quaternion(0, 0, 0, 1) },
		{ Variant::PROJECTION, "ZERO", Projection(Vector4(), Vector4(), Vector4(), Vector4()) },
		{ Variant::COLOR, "ALICE_BLUE", Color::get_named_color(0) },
		{ Variant::COLOR, "YELLOW_GREEN", Color::get_named_color(Color::get_named_color_count() - 1) },
	};
	for (const ConstantCase &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_TRUE(Variant::has_constant(c.type, StringName(c.name)));
		bool valid = false;
		const Variant value = Variant::get_constant_value(c.type, StringName(c.name), &valid);
		EXPECT_TRUE(valid);
		EXPECT_EQ(value.get_type(), c.type);
		EXPECT_TRUE(value == c.value) << value.stringify().utf8().get_data();
	}
	EXPECT_TRUE(Variant::get_constant_value(Variant::VECTOR3, StringName("MODEL_LEFT")) ==
			Variant::get_constant_value(Variant::VECTOR3, StringName("RIGHT")));
}

TEST(VariantConstants, EveryNamedColourIsAConstant) {
	for (int i = 0; i < Color::get_named_color_count(); i++) {
		const StringName name(Color::get_named_color_name(i));
		EXPECT_TRUE(Variant::get_constant_value(Variant::COLOR, name) == Variant(Color::get_named_color(i)));
	}
}

TEST(VariantConstants, MissingNamesAndTypes) {
	ReportCapture capture;
	bool valid = true;
	const Variant missing = Variant::get_constant_value(Variant::VECTOR2, StringName("NOWHERE"), &valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(missing == Variant(-1));
	EXPECT_EQ(missing.get_type(), Variant::INT);
	// Enumerations are not constants.
	EXPECT_FALSE(Variant::has_constant(Variant::VECTOR3, StringName("AXIS_X")));
	for (Variant::Type type : { Variant::STRING, Variant::RECT2, Variant::AABB, Variant::ARRAY }) {
		EXPECT_FALSE(Variant::has_constant(type, StringName("ZERO")));
		EXPECT_FALSE(Variant::has_enum(type, StringName("Axis")));
		EXPECT_EQ(Variant::get_enum_value(type, StringName("Axis"), StringName("AXIS_X")), -1);
	}
	EXPECT_EQ(capture.count(), 0u);

	valid = true;
	const Variant out_of_range = Variant::get_constant_value(Variant::VARIANT_MAX, StringName("ZERO"), &valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(out_of_range == Variant(0));
	EXPECT_EQ(capture.only().error, "Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).");
	EXPECT_EQ(capture.only().function, "get_constant_value");
}

std::vector<std::string> enumerations(Variant::Type p_type, const char *p_enum) {
	List<StringName> list;
	Variant::get_enumerations_for_enum(p_type, StringName(p_enum), &list);
	std::vector<std::string> names;
	for (const StringName &name : list) {
		names.push_back(String(name).utf8().get_data());
	}
	return names;
}

TEST(VariantEnums, EnumsAndTheirValues) {
	EXPECT_TRUE(Variant::has_enum(Variant::VECTOR3, StringName("Axis")));
	bool valid = false;
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR3, StringName("Axis"), StringName("AXIS_Z"), &valid), 2);
	EXPECT_TRUE(valid);
	EXPECT_EQ(Variant::get_enum_value(Variant::PROJECTION, StringName("Planes"), StringName("PLANE_BOTTOM")), 5);
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR3, StringName("Axis"), StringName("AXIS_W"), &valid), -1);
	EXPECT_FALSE(valid);

	const std::vector<std::string> vector4_axes = { "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_W" };
	EXPECT_EQ(enumerations(Variant::VECTOR4, "Axis"), vector4_axes);
	EXPECT_TRUE(enumerations(Variant::VECTOR4, "Planes").empty());
	const std::vector<std::string> planes = { "PLANE_NEAR", "PLANE_FAR", "PLANE_LEFT", "PLANE_TOP", "PLANE_RIGHT",
		"PLANE_BOTTOM" };
	EXPECT_EQ(enumerations(Variant::PROJECTION, "Planes"), planes);

	EXPECT_TRUE(Variant::get_enum_for_enumeration(Variant::PROJECTION, StringName("PLANE_TOP")) == StringName("Planes"));
	EXPECT_TRUE(Variant::get_enum_for_enumeration(Variant::VECTOR2, StringName("PLANE_TOP")) == StringName());
	EXPECT_TRUE(Variant::get_enum_for_enumeration(Variant::VECTOR2I, StringName("AXIS_Y")) == StringName("Axis"));
}

} // namespace
