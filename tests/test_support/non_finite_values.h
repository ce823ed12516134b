// The non-finite floating-point values the tests feed to conversions and operators.
#pragma once

#include <limits>

inline constexpr double INF = std::numeric_limits<double>::infinity();
inline constexpr double NAN_DOUBLE = std::numeric_limits<double>::quiet_NaN();
inline constexpr float INF_FLOAT = std::numeric_limits<float>::infinity();
inline constexpr float NAN_FLOAT = std::numeric_limits<float>::quiet_NaN();
