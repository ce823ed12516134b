// Multiplication: numbers, vectors and colours, scaling by scalars, compositions, and transforms
// applied to points, rectangles, boxes, planes and packed arrays, in each evaluator form.
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "tests/core/variant/operator_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(VariantOpMultiply, Numbers) {
	expect_in_all_forms({
			{ Variant::OP_MULTIPLY, i(4611686018427387904), i(2), i(INT64_MIN) },
			{ Variant::OP_MULTIPLY, i(INT64_MAX), i(2), i(-2) },
			{ Variant::OP_MULTIPLY, i(INT64_MIN), i(-1), i(INT64_MIN) },
			{ Variant::OP_MULTIPLY, i(3), f(0.5), f(1.5) },
			{ Variant::OP_MULTIPLY, f(0.5), i(3), f(1.5) },
			{ Variant::OP_MULTIPLY, f(1e300), f(1e300), f(INFINITY) },
	});
}

TEST(VariantOpMultiply, ScalarsBecomeSinglePrecisionOrThirtyTwoBits) {
	expect_in_all_forms({
			{ Variant::OP_MULTIPLY, Variant(Vector2i(65536, 3)), i(65536), Variant(Vector2i(0, 196608)) },
			{ Variant::OP_MULTIPLY, Variant(Vector2i(1, 2)), i(4294967298), Variant(Vector2i(2, 4)) },
			{ Variant::OP_MULTIPLY, i(4294967298), Variant(Vector2i(1, 2)), Variant(Vector2i(2, 4)) },
			{ Variant::OP_MULTIPLY, f(0.5), Variant(Vector2i(3, 4)), Variant(Vector2(1.5, 2)) },
			{ Variant::OP_MULTIPLY, Variant(Vector2i(3, 4)), f(2.5), Variant(Vector2(7.5, 10)) },
			{ Variant::OP_MULTIPLY, i(16777217), Variant(Vector2(1, 1)), Variant(Vector2(16777216, 16777216)) },
			{ Variant::OP_MULTIPLY, Variant(Color(0.5, 0.25, 1, 1)), i(2), Variant(Color(1, 0.5, 2, 2)) },
			{ Variant::OP_MULTIPLY, f(2.0), Variant(Quaternion(1, 2, 3, 4)), Variant(Quaternion(2, 4, 6, 8)) },
			{ Variant::OP_MULTIPLY, Variant(Vector3(1, 2, 3)), Variant(Vector3(2, 3, 4)), Variant(Vector3(2, 6, 12)) },
			{ Variant::OP_MULTIPLY, Variant(Color(1, 2, 3, 4)), Variant(Color(2, 2, 2, 0.5)), Variant(Color(2, 4, 6, 2)) },
			{ Variant::OP_MULTIPLY, Variant(Transform2D(1, 0, 0, 1, 3, 4)), i(2), Variant(Transform2D(2, 0, 0, 2, 6, 8)) },
			{ Variant::OP_MULTIPLY, Variant(Transform3D(Basis(), Vector3(1, 2, 3))), f(2.0),
					Variant(Transform3D(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2), Vector3(2, 4, 6))) },
	});
	expect_unregistered(Variant::OP_MULTIPLY, i(2), Variant(Transform2D()));
	expect_unregistered(Variant::OP_MULTIPLY, f(2.0), Variant(Basis()));
	expect_unregistered(Variant::OP_MULTIPLY, Variant(Projection()), f(2.0));
	expect_unregistered(Variant::OP_MULTIPLY, Variant(String("a")), i(2));
}

TEST(VariantOpMultiply, Transform2DApplications) {
	const Transform2D stretch(Vector2(2, 0), Vector2(0, 3), Vector2(1, 1));
	const Transform2D quarter_turn(Vector2(0, 1), Vector2(-1, 0), Vector2());
	const PackedVector2Array points = { Vector2(1, 1), Vector2(0, 0) };
	expect_in_all_forms({
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(Vector2(1, 1)), Variant(Vector2(3, 4)) },
			{ Variant::OP_MULTIPLY, Variant(Vector2(3, 4)), Variant(stretch), Variant(Vector2(4, 9)) },
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(Rect2(0, 0, 1, 1)), Variant(Rect2(1, 1, 2, 3)) },
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(points), Variant(PackedVector2Array{ Vector2(3, 4), Vector2(1, 1) }) },
			{ Variant::OP_MULTIPLY, Variant(points), Variant(stretch), Variant(PackedVector2Array{ Vector2(0, 0), Vector2(-2, -3) }) },
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(PackedVector2Array()), Variant(PackedVector2Array()) },
			{ Variant::OP_MULTIPLY, Variant(quarter_turn), Variant(Rect2(1, 0, 2, 1)), Variant(Rect2(-1, 1, 1, 2)) },
			{ Variant::OP_MULTIPLY, Variant(Rect2(1, 0, 2, 1)), Variant(quarter_turn), Variant(Rect2(0, -3, 1, 2)) },
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(quarter_turn), Variant(Transform2D(0, 3, -2, 0, 1, 1)) },
	});
	EXPECT_EQ(points, (PackedVector2Array{ Vector2(1, 1), Vector2(0, 0) }));
}

TEST(VariantOpMultiply, Transform3DApplications) {
	const Transform3D mirror(Basis(-1, 0, 0, 0, 1, 0, 0, 0, 1), Vector3());
	const Transform3D raised(Basis(), Vector3(0, 0, 5));
	const Transform3D stretch(Basis(2, 0, 0, 0, 1, 0, 0, 0, 1), Vector3());
	const Transform3D moved(Basis(), Vector3(1, 2, 3));
	expect_in_all_forms({
			{ Variant::OP_MULTIPLY, Variant(mirror), Variant(AABB(Vector3(1, 2, 3), Vector3(1, 1, 1))),
					Variant(AABB(Vector3(-2, 2, 3), Vector3(1, 1, 1))) },
			{ Variant::OP_MULTIPLY, Variant(AABB(Vector3(), Vector3(1, 1, 1))), Variant(moved),
					Variant(AABB(Vector3(-1, -2, -3), Vector3(1, 1, 1))) },
			{ Variant::OP_MULTIPLY, Variant(raised), Variant(Plane(Vector3(0, 0, 1), 1)), Variant(Plane(Vector3(0, 0, 1), 6)) },
			{ Variant::OP_MULTIPLY, Variant(Plane(Vector3(0, 0, 1), 1)), Variant(raised), Variant(Plane(Vector3(0, 0, 1), -4)) },
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(Plane(Vector3(1, 0, 0), 1)), Variant(Plane(Vector3(1, 0, 0), 2)) },
			{ Variant::OP_MULTIPLY, Variant(Plane(Vector3(1, 0, 0), 1)), Variant(stretch), Variant(Plane(Vector3(1, 0, 0), 0.5)) },
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(Plane(Vector3(), 3)), Variant(Plane(Vector3(), 0)) },
			{ Variant::OP_MULTIPLY, Variant(moved), Variant(Vector3(1, 1, 1)), Variant(Vector3(2, 3, 4)) },
			{ Variant::OP_MULTIPLY, Variant(Vector3(1, 1, 1)), Variant(moved), Variant(Vector3(0, -1, -2)) },
			{ Variant::OP_MULTIPLY, Variant(moved), Variant(PackedVector3Array{ Vector3(), Vector3(1, 0, 0) }),
					Variant(PackedVector3Array{ Vector3(1, 2, 3), Vector3(2, 2, 3) }) },
			{ Variant::OP_MULTIPLY, Variant(PackedVector3Array{ Vector3(1, 2, 3) }), Variant(moved),
					Variant(PackedVector3Array{ Vector3() }) },
			{ Variant::OP_MULTIPLY, Variant(stretch), Variant(moved),
					Variant(Transform3D(Basis(2, 0, 0, 0, 1, 0, 0, 0, 1), Vector3(2, 2, 3))) },
	});
}

TEST(VariantOpMultiply, RotationsAndMatrices) {
	const Basis shear(1, 1, 0, 0, 1, 0, 0, 0, 1);
	const Basis doubled_x(2, 0, 0, 0, 1, 0, 0, 0, 1);
	Projection translation;
	translation.columns[3] = Vector4(5, 6, 7, 1);
	expect_in_all_forms({
			{ Variant::OP_MULTIPLY, Variant(Quaternion(0, 0, 1, 0)), Variant(Vector3(1, 0, 0)), Variant(Vector3(-1, 0, 0)) },
			{ Variant::OP_MULTIPLY, Variant(Quaternion(0, 0, 2, 0)), Variant(Vector3(1, 0, 0)), Variant(Vector3(-7, 0, 0)) },
			{ Variant::OP_MULTIPLY, Variant(Vector3(1, 0, 0)), Variant(Quaternion(0, 0, 1, 0)), Variant(Vector3(-1, 0, 0)) },
			{ Variant::OP_MULTIPLY, Variant(Quaternion(1, 0, 0, 0)), Variant(Quaternion(0, 1, 0, 0)), Variant(Quaternion(0, 0, 1, 0)) },
			{ Variant::OP_MULTIPLY, Variant(Quaternion(0, 1, 0, 0)), Variant(Quaternion(1, 0, 0, 0)), Variant(Quaternion(0, 0, -1, 0)) },
			{ Variant::OP_MULTIPLY, Variant(shear), Variant(Vector3(1, 2, 3)), Variant(Vector3(3, 2, 3)) },
			{ Variant::OP_MULTIPLY, Variant(Vector3(1, 2, 3)), Variant(shear), Variant(Vector3(1, 3, 3)) },
			{ Variant::OP_MULTIPLY, Variant(shear), Variant(doubled_x), Variant(Basis(2, 1, 0, 0, 1, 0, 0, 0, 1)) },
			{ Variant::OP_MULTIPLY, Variant(doubled_x), Variant(shear), Variant(Basis(2, 2, 0, 0, 1, 0, 0, 0, 1)) },
			{ Variant::OP_MULTIPLY, Variant(shear), i(3), Variant(Basis(3, 3, 0, 0, 3, 0, 0, 0, 3)) },
			{ Variant::OP_MULTIPLY, Variant(translation), Variant(Vector4(1, 1, 1, 1)), Variant(Vector4(6, 7, 8, 1)) },
			{ Variant::OP_MULTIPLY, Variant(Vector4(1, 1, 1, 1)), Variant(translation), Variant(Vector4(1, 1, 1, 19)) },
			{ Variant::OP_MULTIPLY, Variant(translation), Variant(translation),
					Variant(Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(10, 12, 14, 1))) },
	});
}

// Whatever the result held before, the Variant form leaves the registered type and reports success.
TEST(VariantOpMultiply, VariantFormReplacesAnyPreviousResult) {
	for (const Variant &before : { Variant(String("x")), Variant(Transform3D()), Variant(PackedVector2Array{ Vector2() }),
				 Variant(int64_t(1)) }) {
		Variant result = before;
		bool valid = false;
		Variant::evaluate(Variant::OP_MULTIPLY, Variant(Transform2D()), Variant(Rect2(0, 0, 1, 1)), result, valid);
		EXPECT_TRUE(valid);
		EXPECT_EQ(result.get_type(), Variant::RECT2);
		EXPECT_EQ(Rect2(result), Rect2(0, 0, 1, 1));
	}
}

} // namespace
