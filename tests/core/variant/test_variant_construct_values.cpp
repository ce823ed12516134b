// The constructors of the number, text and math types: conversions at the edges, the geometric
// constructions, colour codes, and what happens to the result Variant's old payload.
#include "core/variant/variant.h"

#include "core/math/color.h"
#include "core/math/math_funcs.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/variant_construct_forms.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double PI_64 = 3.14159265358979323846;

template <typename T>
T checked_as(Variant::Type p_type, const std::vector<Variant> &p_arguments) {
	const Variant result = checked(p_type, p_arguments);
	EXPECT_EQ(result.get_type(), p_type);
	return result.operator T();
}

template <typename T>
T validated_as(Variant::Type p_type, int p_constructor, const std::vector<Variant> &p_arguments) {
	const Variant result = construct_validated({ p_type, p_constructor, p_arguments });
	EXPECT_EQ(result.get_type(), p_type);
	return result.operator T();
}

void expect_rows(const Basis &p_basis, const Vector3 &p_row0, const Vector3 &p_row1, const Vector3 &p_row2) {
	EXPECT_EQ(p_basis.rows[0], p_row0);
	EXPECT_EQ(p_basis.rows[1], p_row1);
	EXPECT_EQ(p_basis.rows[2], p_row2);
}

TEST(VariantConstructValues, NilEmptiesTheResult) {
	CallableCallError error;
	EXPECT_EQ(construct_checked(Variant::NIL, {}, error, Variant(String("held"))).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(construct_checked(Variant::NIL, { Variant() }, error, Variant(Array())).get_type(), Variant::NIL);

	// The empty nil constructor has no raw value to build and writes nothing.
	Variant storage = String("kept");
	ReportCapture capture;
	Variant::get_ptr_constructor(Variant::NIL, 0)(&storage, nullptr);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Method/function failed.");
	EXPECT_EQ(capture.only().message, "Cannot ptrcall nil constructor");
	EXPECT_EQ(capture.only().function, "ptr_construct");
	EXPECT_EQ(capture.only().file, "core/variant/variant_construct");
	EXPECT_EQ(text_of(storage), "kept");

	// The one-argument form builds a nil Variant in raw storage without reading its argument.
	alignas(Variant) unsigned char raw[sizeof(Variant)];
	std::memset(raw, 0xab, sizeof(raw));
	Variant::get_ptr_constructor(Variant::NIL, 1)(raw, nullptr);
	Variant *built = std::launder(reinterpret_cast<Variant *>(raw));
	EXPECT_EQ(built->get_type(), Variant::NIL);
	built->~Variant();
}

TEST(VariantConstructValues, RawBoolsAreAnyNonZeroByte) {
	const uint8_t two = 2;
	const void *arguments[] = { &two };
	uint8_t truth = 0xff;
	Variant::get_ptr_constructor(Variant::BOOL, 1)(&truth, arguments);
	EXPECT_EQ(truth, 1);
	int64_t number = 0;
	Variant::get_ptr_constructor(Variant::INT, 3)(&number, arguments);
	EXPECT_EQ(number, 1);
	double real = 0;
	Variant::get_ptr_constructor(Variant::FLOAT, 3)(&real, arguments);
	EXPECT_EQ(real, 1.0);
}

TEST(VariantConstructValues, FloatToIntOutsideTheRangeGivesTheMinimum) {
	const double cases[] = { std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 9223372036854775808.0,
		std::numeric_limits<double>::infinity() };
	for (const double value : cases) {
		EXPECT_EQ(validated_as<int64_t>(Variant::INT, 2, { Variant(value) }), INT64_MIN) << value;
	}
	EXPECT_EQ(validated_as<int64_t>(Variant::INT, 2, { Variant(-9223372036854775808.0) }), INT64_MIN);
	EXPECT_EQ(validated_as<int64_t>(Variant::INT, 2, { Variant(9.2233720368547748e18) }), int64_t(9223372036854774784));
	EXPECT_EQ(validated_as<int64_t>(Variant::INT, 2, { Variant(-2.5) }), -2);
}

TEST(VariantConstructValues, NumbersFromTexts) {
	EXPECT_EQ(checked_as<int64_t>(Variant::INT, { Variant(StringName("42")) }), 42);
	EXPECT_EQ(checked_as<int64_t>(Variant::INT, { Variant(String("-7.9")) }), -7);
	EXPECT_EQ(checked_as<double>(Variant::FLOAT, { Variant(StringName("2.5")) }), 2.5);
	EXPECT_EQ(checked_as<double>(Variant::FLOAT, { Variant(int64_t(9007199254740993)) }), 9007199254740992.0);
	EXPECT_EQ(validated_as<double>(Variant::FLOAT, 4, { Variant(String("")) }), 0.0);

	// A refused path keeps what the result held.
	CallableCallError error;
	const Variant kept = construct_checked(Variant::INT, { Variant(NodePath("12")) }, error, Variant(int64_t(5)));
	EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(kept.operator int64_t(), 5);
}

TEST(VariantConstructValues, TextsFromNamesAndPaths) {
	EXPECT_EQ(text_of(checked(Variant::STRING, { Variant(StringName("name")) })), "name");
	EXPECT_EQ(text_of(checked(Variant::STRING, { Variant(NodePath("/root/a:b:c")) })), "/root/a:b:c");
	EXPECT_EQ(text_of(validated_as<String>(Variant::STRING, 2, { Variant(StringName()) })), "");
	EXPECT_EQ(text_of(validated_as<String>(Variant::STRING, 3, { Variant(NodePath("a/b")) })), "a/b");
}

// Integer components keep their low 32 bits; floats truncate toward zero; doubles round to 32 bits.
TEST(VariantConstructValues, VectorAndRectangleComponents) {
	struct Case {
		Variant::Type type;
		std::vector<Variant> arguments;
		Variant expected;
	};
	const float infinity = std::numeric_limits<float>::infinity();
	const Case cases[] = {
		{ Variant::VECTOR2I, { Variant(2.7), Variant(-3.9) }, Variant(Vector2i(2, -3)) },
		{ Variant::VECTOR2I, { Variant(int64_t(4294967297)), Variant(int64_t(-1)) }, Variant(Vector2i(1, -1)) },
		{ Variant::VECTOR2I, { Variant(int64_t(2147483648)), Variant(true) }, Variant(Vector2i(INT32_MIN, 1)) },
		{ Variant::VECTOR2, { Variant(1e39), Variant(-1e39) }, Variant(Vector2(infinity, -infinity)) },
		{ Variant::RECT2, { Variant(Vector2i(1, 2)), Variant(Vector2i(3, 4)) }, Variant(Rect2(1, 2, 3, 4)) },
		{ Variant::RECT2, { Variant(int64_t(1)), Variant(int64_t(2)), Variant(int64_t(3)), Variant(int64_t(4)) },
				Variant(Rect2(1, 2, 3, 4)) },
		{ Variant::RECT2I, { Variant(1.9), Variant(2.9), Variant(3.9), Variant(4.9) }, Variant(Rect2i(1, 2, 3, 4)) },
		{ Variant::RECT2I, { Variant(Rect2(-1.5f, 1.5f, 2.5f, -2.5f)) }, Variant(Rect2i(-1, 1, 2, -2)) },
		{ Variant::VECTOR3I, { Variant(1.9), Variant(-1.9), Variant(2.5) }, Variant(Vector3i(1, -1, 2)) },
		{ Variant::VECTOR3I, { Variant(Vector3(1.9f, -1.9f, 0.5f)) }, Variant(Vector3i(1, -1, 0)) },
		{ Variant::VECTOR3I, { Variant(int64_t(4294967301)), Variant(int64_t(2147483648)), Variant(int64_t(-1)) },
				Variant(Vector3i(5, INT32_MIN, -1)) },
		{ Variant::VECTOR3, { Variant(int64_t(16777217)), Variant(true), Variant(false) },
				Variant(Vector3(16777216.0f, 1, 0)) },
		{ Variant::VECTOR3, { Variant(Vector3i(16777217, 1, 2)) }, Variant(Vector3(16777216.0f, 1, 2)) },
		{ Variant::VECTOR4, { Variant(Vector4i(16777217, 1, 2, 3)) }, Variant(Vector4(16777216.0f, 1, 2, 3)) },
		{ Variant::VECTOR4I, { Variant(Vector4(1.9f, -1.9f, 2.5f, -0.5f)) }, Variant(Vector4i(1, -1, 2, 0)) },
		{ Variant::VECTOR4I, { Variant(true), Variant(false), Variant(-1.5), Variant(int64_t(-4294967297)) },
				Variant(Vector4i(1, 0, -1, -1)) },
	};
	for (const Case &test_case : cases) {
		const Variant result = checked(test_case.type, test_case.arguments);
		EXPECT_TRUE(result.hash_compare(test_case.expected)) << text(result) << " expected " << text(test_case.expected);
	}
	EXPECT_EQ(validated_as<Vector2i>(Variant::VECTOR2I, 2, { Variant(Vector2(-1.5f, 2.5f)) }), Vector2i(-1, 2));
}

TEST(VariantConstructValues, ResultsOfAnotherTypeAreReleasedAndOwnCellsReused) {
	// The cell of a result that already holds the type is overwritten in place.
	Variant result = Transform2D(1, 2, 3, 4, 5, 6);
	const Transform2D *cell = VariantInternal::get<Transform2D>(&result);
	CallableCallError error;
	const Variant arguments[] = { Variant(Vector2(1, 0)), Variant(Vector2(0, 1)), Variant(Vector2(7, 8)) };
	const Variant *pointers[] = { &arguments[0], &arguments[1], &arguments[2] };
	Variant::construct(Variant::TRANSFORM2D, result, pointers, 3, error);
	EXPECT_EQ(VariantInternal::get<Transform2D>(&result), cell);
	EXPECT_EQ(result.operator Transform2D(), Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(7, 8)));

	Variant basis = Basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
	const Basis *basis_cell = VariantInternal::get<Basis>(&basis);
	Variant::get_validated_constructor(Variant::BASIS, 0)(&basis, nullptr);
	EXPECT_EQ(VariantInternal::get<Basis>(&basis), basis_cell);
	EXPECT_EQ(basis.operator Basis(), Basis());

	// Other payloads are released (the leak checker sees the rest) and replaced by the new value.
	struct Case {
		Variant initial;
		Variant::Type type;
		std::vector<Variant> arguments;
	};
	Array elements;
	elements.push_back(String("element"));
	const Case cases[] = {
		{ Variant(String("text")), Variant::VECTOR3, { Variant(1.0), Variant(2.0), Variant(3.0) } },
		{ Variant(elements), Variant::VECTOR3, { Variant(1.0), Variant(2.0), Variant(3.0) } },
		{ Variant(Plane(1, 2, 3, 4)), Variant::TRANSFORM2D, { Variant(0.0), Variant(Vector2(1, 2)) } },
		{ Variant(Transform3D()), Variant::AABB, { Variant(Vector3(1, 2, 3)), Variant(Vector3(4, 5, 6)) } },
		{ Variant(PackedStringArray{ String("a") }), Variant::PROJECTION, {} },
		{ Variant(String("text")), Variant::STRING, { Variant(StringName("name")) } },
	};
	for (const Case &test_case : cases) {
		CallableCallError case_error;
		const Variant built = construct_checked(test_case.type, test_case.arguments, case_error, test_case.initial);
		const Variant expected = construct_checked(test_case.type, test_case.arguments, case_error);
		EXPECT_EQ(built.get_type(), test_case.type);
		EXPECT_TRUE(built.hash_compare(expected)) << text(built);
	}
	EXPECT_EQ(elements.size(), 1);
}

TEST(VariantConstructValues, Transform2DFromRotationScaleAndSkew) {
	const float cosine = std::cos(float(PI_64 / 2));
	const Transform2D rotated =
			checked_as<Transform2D>(Variant::TRANSFORM2D, { Variant(PI_64 / 2), Variant(Vector2(5, 6)) });
	EXPECT_EQ(rotated.columns[0], Vector2(cosine, 1));
	EXPECT_EQ(rotated.columns[1], Vector2(-1, cosine));
	EXPECT_EQ(rotated.columns[2], Vector2(5, 6));
	EXPECT_NEAR(rotated.columns[0].x, -4.37e-8, 1e-9);

	const Transform2D scaled = checked_as<Transform2D>(Variant::TRANSFORM2D,
			{ Variant(0.0), Variant(Vector2(2, 3)), Variant(0.0), Variant(Vector2(5, 6)) });
	EXPECT_EQ(scaled.columns[0], Vector2(2, 0));
	EXPECT_EQ(scaled.columns[1], Vector2(0, 3));
	EXPECT_TRUE(std::signbit(scaled.columns[1].x));
	EXPECT_EQ(scaled.columns[2], Vector2(5, 6));

	// The skew turns the y axis alone.
	const Transform2D skewed = checked_as<Transform2D>(Variant::TRANSFORM2D,
			{ Variant(0.0), Variant(Vector2(1, 1)), Variant(PI_64 / 2), Variant(Vector2()) });
	EXPECT_EQ(skewed.columns[0], Vector2(1, 0));
	EXPECT_EQ(skewed.columns[1], Vector2(-1, std::cos(float(PI_64 / 2))));

	// A 3D transform stands for a 2D one: its x and y parts are kept.
	const Transform3D space(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
	const Transform2D flat = checked_as<Transform2D>(Variant::TRANSFORM2D, { Variant(space) });
	EXPECT_EQ(flat, Variant(space).operator Transform2D());
	EXPECT_EQ(flat.columns[2], Vector2(10, 11));
}

TEST(VariantConstructValues, PlanesThroughPointsAndNormals) {
	struct Case {
		Vector3 point1;
		Vector3 point2;
		Vector3 point3;
		Vector3 normal;
		float d;
	};
	const float infinity = std::numeric_limits<float>::infinity();
	const Case cases[] = {
		{ Vector3(0, 0, 5), Vector3(1, 0, 5), Vector3(0, 1, 5), Vector3(0, 0, -1), -5 },
		{ Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1), 0 },
		{ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1), 0 },
		{ Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(), 0 },
		{ Vector3(0, 0, 0), Vector3(1e10f, 0, 0), Vector3(0, 1e10f, 0), Vector3(), 0 },
		{ Vector3(0, 0, 0), Vector3(infinity, 0, 0), Vector3(0, 1, 0), Vector3(), 0 },
		{ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, infinity), Vector3(), 0 },
	};
	for (const Case &test_case : cases) {
		const Plane plane = checked_as<Plane>(Variant::PLANE,
				{ Variant(test_case.point1), Variant(test_case.point2), Variant(test_case.point3) });
		EXPECT_EQ(plane.normal, test_case.normal) << text(Variant(plane));
		EXPECT_EQ(plane.d, test_case.d) << text(Variant(plane));
	}
	// Zero times infinity in the dot product.
	const Plane through_infinity = checked_as<Plane>(Variant::PLANE,
			{ Variant(Vector3(infinity, 0, 0)), Variant(Vector3(1, 0, 0)), Variant(Vector3(0, 1, 0)) });
	EXPECT_EQ(through_infinity.normal, Vector3());
	EXPECT_TRUE(std::isnan(through_infinity.d));

	// Two vectors pick the normal and point form, a vector and a number the normal and distance form;
	// neither normalises.
	EXPECT_EQ(checked_as<Plane>(Variant::PLANE, { Variant(Vector3(0, 0, 2)), Variant(Vector3(1, 1, 1)) }),
			Plane(Vector3(0, 0, 2), 2));
	EXPECT_EQ(checked_as<Plane>(Variant::PLANE, { Variant(Vector3(0, 0, 2)), Variant(int64_t(3)) }),
			Plane(Vector3(0, 0, 2), 3));
	EXPECT_EQ(checked_as<Plane>(Variant::PLANE, { Variant(Vector3i(1, 2, 3)) }), Plane(Vector3(1, 2, 3), 0));
	EXPECT_EQ(checked_as<Plane>(Variant::PLANE, { Variant(0.1), Variant(2.0), Variant(3.0), Variant(4.0) }),
			Plane(0.1f, 2, 3, 4));
}

TEST(VariantConstructValues, QuaternionsFromAxesArcsAndBases) {
	const float quarter_cosine = std::cos(float(PI_64) * 0.5f);
	EXPECT_EQ(checked_as<Quaternion>(Variant::QUATERNION, { Variant(Vector3()), Variant(1.0) }), Quaternion(0, 0, 0, 0));
	const Quaternion long_axis =
			checked_as<Quaternion>(Variant::QUATERNION, { Variant(Vector3(0, 0, 2)), Variant(PI_64) });
	EXPECT_EQ(long_axis, checked_as<Quaternion>(Variant::QUATERNION, { Variant(Vector3(0, 0, 1)), Variant(PI_64) }));
	EXPECT_EQ(long_axis, Quaternion(0, 0, 1, quarter_cosine));

	struct ArcCase {
		Vector3 from;
		Vector3 to;
		Quaternion expected;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float infinity = std::numeric_limits<float>::infinity();
	const ArcCase arcs[] = {
		{ Vector3(2, 3, 4), Vector3(2, 3, 4), Quaternion(0, 0, 0, 1) },
		{ Vector3(1, 0, 0), Vector3(-1, 0, 0), Quaternion(0, 0, 1, 0) },
		{ Vector3(0, 0, 1), Vector3(0, 0, -1), Quaternion(0, 1, 0, 0) },
		{ Vector3(1, 0, 0), Vector3(0, 1, 0), Quaternion(0, 0, 0.70710683f, 0.70710683f) },
		{ Vector3(), Vector3(0, 1, 0), Quaternion(0, 0, 0, 0.99999994f) },
		{ Vector3(nan, 0, 0), Vector3(0, 1, 0), Quaternion(0, 0, 0, 0.99999994f) },
		{ Vector3(infinity, 0, 0), Vector3(0, 1, 0), Quaternion(0, 0, 0, 0.99999994f) },
	};
	for (const ArcCase &arc : arcs) {
		const Quaternion q = checked_as<Quaternion>(Variant::QUATERNION, { Variant(arc.from), Variant(arc.to) });
		EXPECT_FLOAT_EQ(std::fabs(q.x), arc.expected.x) << text(Variant(q));
		EXPECT_FLOAT_EQ(std::fabs(q.y), arc.expected.y) << text(Variant(q));
		EXPECT_FLOAT_EQ(q.z, arc.expected.z) << text(Variant(q));
		EXPECT_FLOAT_EQ(q.w, arc.expected.w) << text(Variant(q));
	}

	EXPECT_EQ(checked_as<Quaternion>(Variant::QUATERNION, { Variant(1.0), Variant(2.0), Variant(3.0), Variant(4.0) }),
			Quaternion(1, 2, 3, 4));
	EXPECT_EQ(validated_as<Quaternion>(Variant::QUATERNION, 2, { Variant(Basis()) }), Quaternion(0, 0, 0, 1));
	EXPECT_EQ(validated_as<Quaternion>(Variant::QUATERNION, 2, { Variant(Basis(-1, 0, 0, 0, -1, 0, 0, 0, 1)) }),
			Quaternion(0, 0, 1, 0));
	EXPECT_EQ(validated_as<Quaternion>(Variant::QUATERNION, 2, { Variant(Basis(0, 0, 0, 0, 0, 0, 0, 0, 0)) }),
			Quaternion(0.5f, 0, 0, 0));
	// A basis stands for a quaternion through the copy constructor.
	const Basis half_turn(-1, 0, 0, 0, -1, 0, 0, 0, 1);
	EXPECT_EQ(checked_as<Quaternion>(Variant::QUATERNION, { Variant(half_turn) }), Quaternion(half_turn));
}

TEST(VariantConstructValues, BasesFromQuaternionsAxesAndAngles) {
	expect_rows(validated_as<Basis>(Variant::BASIS, 2, { Variant(Quaternion(0, 0, 0, 2)) }), Vector3(1, 0, 0),
			Vector3(0, 1, 0), Vector3(0, 0, 1));
	expect_rows(validated_as<Basis>(Variant::BASIS, 2, { Variant(Quaternion(1, 0, 0, 0)) }), Vector3(1, 0, 0),
			Vector3(0, -1, 0), Vector3(0, 0, -1));
	const Basis zero = validated_as<Basis>(Variant::BASIS, 2, { Variant(Quaternion(0, 0, 0, 0)) });
	EXPECT_TRUE(std::isnan(zero.rows[0].x) && std::isnan(zero.rows[1].y) && std::isnan(zero.rows[2].z));

	// The axis is used as given, so a long axis does not give a rotation.
	const float c = std::cos(float(PI_64 / 2));
	const Basis long_axis = checked_as<Basis>(Variant::BASIS, { Variant(Vector3(0, 0, 2)), Variant(PI_64 / 2) });
	EXPECT_FLOAT_EQ(long_axis.rows[0].x, c);
	EXPECT_FLOAT_EQ(long_axis.rows[0].y, -2);
	EXPECT_FLOAT_EQ(long_axis.rows[1].x, 2);
	EXPECT_FLOAT_EQ(long_axis.rows[2].z, 4);
	EXPECT_EQ(long_axis.rows[0].z, 0);

	// The three forms of the axes constructor place the axes as columns.
	const FormCase axes = { Variant::BASIS, 4,
		{ Variant(Vector3(1, 2, 3)), Variant(Vector3(4, 5, 6)), Variant(Vector3(7, 8, 9)) } };
	CallableCallError error;
	for (const Variant &built :
			{ construct_checked(axes.type, axes.arguments, error), construct_validated(axes), construct_pointer(axes) }) {
		expect_rows(built.operator Basis(), Vector3(1, 4, 7), Vector3(2, 5, 8), Vector3(3, 6, 9));
	}

	EXPECT_EQ(checked_as<AABB>(Variant::AABB, { Variant(Vector3(1, 2, 3)), Variant(Vector3(-1, -2, -3)) }),
			AABB(Vector3(1, 2, 3), Vector3(-1, -2, -3)));
}

TEST(VariantConstructValues, TransformsAndProjectionsConvertColumnByColumn) {
	const Projection projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12),
			Vector4(13, 14, 15, 16));
	const Transform3D from_projection = validated_as<Transform3D>(Variant::TRANSFORM3D, 4, { Variant(projection) });
	expect_rows(from_projection.basis, Vector3(1, 5, 9), Vector3(2, 6, 10), Vector3(3, 7, 11));
	EXPECT_EQ(from_projection.origin, Vector3(13, 14, 15));

	const Transform3D transform(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12));
	const Projection made = validated_as<Projection>(Variant::PROJECTION, 2, { Variant(transform) });
	EXPECT_EQ(made.columns[0], Vector4(1, 4, 7, 0));
	EXPECT_EQ(made.columns[1], Vector4(2, 5, 8, 0));
	EXPECT_EQ(made.columns[2], Vector4(3, 6, 9, 0));
	EXPECT_EQ(made.columns[3], Vector4(10, 11, 12, 1));
	EXPECT_EQ(validated_as<Transform3D>(Variant::TRANSFORM3D, 4, { Variant(made) }), transform);

	const Transform3D from_axes = checked_as<Transform3D>(Variant::TRANSFORM3D,
			{ Variant(Vector3(1, 2, 3)), Variant(Vector3(4, 5, 6)), Variant(Vector3(7, 8, 9)), Variant(Vector3(0, 1, 2)) });
	expect_rows(from_axes.basis, Vector3(1, 4, 7), Vector3(2, 5, 8), Vector3(3, 6, 9));
	EXPECT_EQ(from_axes.origin, Vector3(0, 1, 2));

	const Projection from_columns = checked_as<Projection>(Variant::PROJECTION,
			{ Variant(Vector4(1, 2, 3, 4)), Variant(Vector4(5, 6, 7, 8)), Variant(Vector4(9, 10, 11, 12)),
					Variant(Vector4(13, 14, 15, 16)) });
	EXPECT_EQ(from_columns, projection);

	// A 2D transform stands for a 3D one through the copy constructor, in the x-y plane.
	const Transform3D lifted = checked_as<Transform3D>(Variant::TRANSFORM3D, { Variant(Transform2D(1, 2, 3, 4, 5, 6)) });
	expect_rows(lifted.basis, Vector3(1, 3, 0), Vector3(2, 4, 0), Vector3(0, 0, 1));
	EXPECT_EQ(lifted.origin, Vector3(5, 6, 0));
}

TEST(VariantConstructValues, ColoursFromCodesAndNames) {
	struct Case {
		const char *code;
		Color expected;
	};
	const Color red(1, 0, 0, 1);
	const Case cases[] = {
		{ "#ff0000", red },
		{ "ff0000", red },
		{ "f00", red },
		{ "F00F", red },
		{ "#80ff0000", Color(128.0f / 255, 1, 0, 0) },
		{ "red", Color::named(String("RED")) },
		{ "RED", Color::named(String("RED")) },
		{ "r-e_d.", Color::named(String("RED")) },
		{ "dark green", Color::named(String("DARK_GREEN")) },
		{ "Dark-Green", Color::named(String("DARK_GREEN")) },
		{ "bad", Color(11.0f / 15, 10.0f / 15, 13.0f / 15, 1) },
	};
	for (const Case &test_case : cases) {
		ReportCapture capture;
		const Color color = validated_as<Color>(Variant::COLOR, 5, { Variant(String(test_case.code)) });
		EXPECT_EQ(color, test_case.expected) << test_case.code << " gave " << text(Variant(color));
		EXPECT_EQ(capture.count(), 0u) << test_case.code;
	}
	EXPECT_EQ(Color::named(String("RED")), red);
	EXPECT_NE(Color::named(String("DARK_GREEN")), Color(0, 0, 0, 1));

	for (const char *unknown : { "", "#", "not a colour" }) {
		ReportCapture capture;
		CallableCallError error;
		const Variant color = construct_checked(Variant::COLOR, { Variant(String(unknown)) }, error);
		EXPECT_EQ(error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(color.operator Color(), Color(0, 0, 0, 1));
		ASSERT_EQ(capture.count(), 1u) << unknown;
		EXPECT_EQ(capture.only().message, "Invalid color name: " + std::string(unknown) + ".");
		EXPECT_EQ(capture.only().function, "named");
	}

	// The alpha argument replaces the code's alpha.
	EXPECT_EQ(validated_as<Color>(Variant::COLOR, 6, { Variant(String("#ff000080")), Variant(1.0) }), red);
	EXPECT_EQ(checked_as<Color>(Variant::COLOR, { Variant(String("#ff000080")), Variant(int64_t(1)) }), red);
	// No clamping.
	EXPECT_EQ(checked_as<Color>(Variant::COLOR, { Variant(2.0), Variant(-1.0), Variant(0.5) }), Color(2, -1, 0.5f, 1));
	EXPECT_EQ(checked_as<Color>(Variant::COLOR, { Variant(2.0), Variant(-1.0), Variant(0.5), Variant(3.0) }),
			Color(2, -1, 0.5f, 3));
	// One integer is read as RGBA bits; a name goes to the code constructor.
	EXPECT_EQ(checked_as<Color>(Variant::COLOR, { Variant(int64_t(255)) }), Color(0, 0, 0, 1));
	EXPECT_EQ(checked_as<Color>(Variant::COLOR, { Variant(int64_t(-1)) }), Color(1, 1, 1, 1));
	EXPECT_EQ(checked_as<Color>(Variant::COLOR, { Variant(StringName("red")) }), red);
	EXPECT_EQ(checked_as<Color>(Variant::COLOR, { Variant(Color(0.5f, 0.5f, 0.5f, 1)), Variant(0.25) }),
			Color(0.5f, 0.5f, 0.5f, 0.25f));
}

} // namespace
