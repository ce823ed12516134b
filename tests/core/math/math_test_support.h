// Test support for the math types: special float values, the unit axes and component-wise
// approximate comparisons.
#pragma once

#include "core/math/vector2.h"
#include "core/math/vector3.h"

#include <gtest/gtest.h>

#include <limits>

inline constexpr float nan32 = std::numeric_limits<float>::quiet_NaN();
inline constexpr float inf32 = std::numeric_limits<float>::infinity();

inline const Vector3 axis_x(1, 0, 0);
inline const Vector3 axis_y(0, 1, 0);
inline const Vector3 axis_z(0, 0, 1);

inline void expect_vector_near(const Vector2 &p_actual, const Vector2 &p_expected, float p_tolerance = 1e-5f) {
	EXPECT_NEAR(p_actual.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_actual.y, p_expected.y, p_tolerance);
}

inline void expect_vector_near(const Vector3 &p_actual, const Vector3 &p_expected, float p_tolerance = 1e-5f) {
	EXPECT_NEAR(p_actual.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_actual.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_actual.z, p_expected.z, p_tolerance);
}
