// The AABB and transform methods as scripts call them: closed and open box tests, the point-or-null
// intersections, the corner report, and the identity and scaled transforms.
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const AABB transform_methods_unit_box(Vector3(0, 0, 0), Vector3(1, 1, 1));

TEST(BuiltinMethodsTransforms, BoxQueries) {
	const float nan = std::nanf("");
	expect_method_cases({
			{ transform_methods_unit_box, "has_point", { Vector3(1, 1, 1) }, true },
			{ transform_methods_unit_box, "has_point", { Vector3(0, 0.5f, 1) }, true },
			{ transform_methods_unit_box, "has_point", { Vector3(1.0001f, 0, 0) }, false },
			{ transform_methods_unit_box, "has_point", { Vector3(nan, 0.5f, 0.5f) }, true },
			{ transform_methods_unit_box, "has_point", { Vector3(nan, 5, 0.5f) }, false },
			{ transform_methods_unit_box, "intersects", { AABB(Vector3(1, 0, 0), Vector3(1, 1, 1)) }, false },
			{ transform_methods_unit_box, "intersection", { AABB(Vector3(1, 0, 0), Vector3(1, 1, 1)) }, AABB(Vector3(1, 0, 0), Vector3(0, 1, 1)) },
			{ transform_methods_unit_box, "intersection", { AABB(Vector3(5, 0, 0), Vector3(1, 1, 1)) }, AABB() },
			{ transform_methods_unit_box, "encloses", { AABB(Vector3(1, 0, 0), Vector3(1, 1, 1)) }, false },
			{ transform_methods_unit_box, "encloses", { transform_methods_unit_box }, true },
			{ AABB(Vector3(1, 1, 1), Vector3(-2, 3, -4)), "abs", {}, AABB(Vector3(-1, 1, -3), Vector3(2, 3, 4)) },
			{ AABB(Vector3(), Vector3(1, 1, 0)), "has_volume", {}, false },
			{ AABB(Vector3(), Vector3(1, 1, 0)), "has_surface", {}, true },
			{ AABB(Vector3(), Vector3(-1, 2, 3)), "get_volume", {}, -6.0 },
			{ AABB(Vector3(), Vector3(2, 2, 1)), "get_longest_axis", {}, Vector3(1, 0, 0) },
			{ AABB(Vector3(), Vector3(1, 2, 2)), "get_longest_axis", {}, Vector3(0, 1, 0) },
			{ AABB(Vector3(), Vector3(3, 3, 3)), "get_longest_axis_index", {}, 0 },
			{ AABB(Vector3(), Vector3(1, 1, 2)), "get_shortest_axis", {}, Vector3(1, 0, 0) },
			{ AABB(Vector3(), Vector3(1, 4, 2)), "get_longest_axis_size", {}, 4.0 },
			{ AABB(Vector3(), Vector3(3, 4, 2)), "get_shortest_axis_size", {}, 2.0 },
			{ transform_methods_unit_box, "get_support", { Vector3() }, Vector3() },
			{ AABB(Vector3(1, 2, 3), Vector3(1, 1, 1)), "get_support", { Vector3(1, -1, 0) }, Vector3(2, 2, 3) },
			{ transform_methods_unit_box, "grow", { -1 }, AABB(Vector3(1, 1, 1), Vector3(-1, -1, -1)) },
			{ AABB(Vector3(1, 2, 3), Vector3(1, 1, 1)), "get_endpoint", { 5 }, Vector3(2, 2, 4) },
	});
	for (int64_t index : { int64_t(8), int64_t(-1) }) {
		ReportCapture capture;
		expect_same_value(call_builtin(transform_methods_unit_box, "get_endpoint", { index }), Vector3());
		EXPECT_EQ(capture.only().error, "Method/function failed. Returning: Vector3()");
		EXPECT_EQ(capture.only().function, "get_endpoint");
	}
}

TEST(BuiltinMethodsTransforms, IntersectionsGiveThePointOrNull) {
	expect_method_cases({
			{ transform_methods_unit_box, "intersects_segment", { Vector3(-1, 0.5f, 0.5f), Vector3(2, 0.5f, 0.5f) }, Vector3(0, 0.5f, 0.5f) },
			{ transform_methods_unit_box, "intersects_segment", { Vector3(0.5f, 0.5f, 0.5f), Vector3(5, 5, 5) }, Vector3(0.5f, 0.5f, 0.5f) },
			{ transform_methods_unit_box, "intersects_segment", { Vector3(2, 2, 2), Vector3(3, 3, 3) }, Variant() },
			{ transform_methods_unit_box, "intersects_ray", { Vector3(-1, 0.5f, 0.5f), Vector3(1, 0, 0) }, Vector3(0, 0.5f, 0.5f) },
			{ transform_methods_unit_box, "intersects_ray", { Vector3(0.5f, 0.5f, 0.5f), Vector3(0, -3, 1) }, Vector3(0.5f, 0.5f, 0.5f) },
			{ transform_methods_unit_box, "intersects_ray", { Vector3(-1, 0.5f, 0.5f), Vector3(-1, 0, 0) }, Variant() },
			{ transform_methods_unit_box, "intersects_ray", { Vector3(-1, 2, 0.5f), Vector3(1, 0, 0) }, Variant() },
	});
}

TEST(BuiltinMethodsTransforms, IdentityAndScaledTransforms) {
	expect_method_cases({
			{ Transform2D(), "inverse", {}, Transform2D() },
			{ Transform2D(), "affine_inverse", {}, Transform2D() },
			{ Transform2D(), "get_rotation", {}, 0.0 },
			{ Transform2D(), "get_scale", {}, Vector2(1, 1) },
			{ Transform2D(), "determinant", {}, 1.0 },
			{ Transform2D(), "is_conformal", {}, true },
			{ Transform2D(Vector2(2, 0), Vector2(0, -3), Vector2()), "get_scale", {}, Vector2(2, -3) },
			{ Transform2D(Vector2(2, 0), Vector2(0, -3), Vector2()), "inverse", {}, Transform2D(Vector2(2, 0), Vector2(0, -3), Vector2()) },
			{ Transform2D(), "translated", { Vector2(1, 2) }, Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(1, 2)) },
			{ Basis(), "determinant", {}, 1.0 },
			{ Basis(), "is_orthonormal", {}, true },
			{ Basis::from_scale(Vector3(2, 3, 4)), "get_scale", {}, Vector3(2, 3, 4) },
			{ Basis(), "tdotx", { Vector3(5, 6, 7) }, 5.0 },
			{ Transform3D(), "translated_local", { Vector3(1, 2, 3) }, Transform3D(Basis(), Vector3(1, 2, 3)) },
			{ Transform3D(), "is_finite", {}, true },
	});
	expect_same_value(call_builtin_static(Variant::BASIS, "from_scale", { Vector3(2, 3, 4) }), Basis::from_scale(Vector3(2, 3, 4)));
	expect_same_value(call_builtin_static(Variant::PROJECTION, "create_orthogonal", { -1, 1, -1, 1, 0.5, 10 }),
			Projection::create_orthogonal(-1, 1, -1, 1, 0.5f, 10));
	EXPECT_TRUE(bool(call_builtin(Projection::create_orthogonal(-1, 1, -1, 1, 0.5f, 10), "is_orthogonal")));
	// Plane numbers outside the six give the zero plane without a report; only the low 32 bits count.
	ReportCapture capture;
	expect_same_value(call_builtin(Projection(), "get_projection_plane", { 6 }), Plane());
	expect_same_value(call_builtin(Projection(), "get_projection_plane", { -1 }), Plane());
	EXPECT_EQ(capture.count(), 0u);
	expect_same_value(call_builtin(Projection(), "get_projection_plane", { int64_t(1) << 32 }),
			Projection().get_projection_plane(Projection::PLANE_NEAR));
}

} // namespace
