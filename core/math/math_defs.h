// The real-number type of the math value types and the tolerances their comparisons share.
#pragma once

// Math value types hold single-precision components; script-facing scalar functions use double.
using real_t = float;

// Absolute floor and relative factor of approximate comparisons, and the approximately-zero bound.
inline constexpr float CMP_TOLERANCE = 0.00001f;
// Allowed distance of a squared length from 1 for a vector to count as normalized.
inline constexpr float UNIT_TOLERANCE = 0.001f;
