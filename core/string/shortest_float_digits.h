// Shortest decimal digits of a binary floating-point value that read back as the same value.
#pragma once

// Room for the longest digit string either form produces (17 digits for a double).
inline constexpr int SHORTEST_FLOAT_DIGITS_MAX = 18;

// Writes the digits D (ASCII, no sign, no point, first digit non-zero) into `r_digits` and returns their
// count n; `r_exponent` receives k so that D × 10^k reads back as `p_value`. The value must be finite and
// greater than zero. The float form's digits read back in single precision.
int shortest_float_digits(double p_value, char *r_digits, int &r_exponent);
int shortest_float_digits(float p_value, char *r_digits, int &r_exponent);
