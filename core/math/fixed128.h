// Fixed128: signed 64.64 fixed-point numbers for exact snapping and robust geometric predicates.
#pragma once

#include <cstdint>

// One two's-complement 128-bit integer high * 2^64 + low, read as that integer times 2^-64. Every
// operation writes through its destination, which may be one of its operands.
struct Fixed128 {
	uint64_t low = 0;
	uint64_t high = 0;

	// Rounds toward zero; values beyond the range saturate and NaN gives 0.
	static void from_double(Fixed128 *r_dst, double p_value);
	// Optional spaces, a sign, "0x" for hexadecimal, whole digits, then the separator and fraction
	// digits. r_end receives the first character not used.
	static void from_string(Fixed128 *r_dst, const char *p_text, const char **r_end = nullptr);
	static double to_double(const Fixed128 *p_value);

	static void neg(Fixed128 *r_dst, const Fixed128 *p_value);
	static void add(Fixed128 *r_dst, const Fixed128 *p_a, const Fixed128 *p_b);
	static void sub(Fixed128 *r_dst, const Fixed128 *p_a, const Fixed128 *p_b);
	// Rounds half up; overflow wraps.
	static void mul(Fixed128 *r_dst, const Fixed128 *p_a, const Fixed128 *p_b);
	// Truncates; division by zero and overflow saturate.
	static void div(Fixed128 *r_dst, const Fixed128 *p_dividend, const Fixed128 *p_divisor);
	// 1, 0 or -1.
	static int cmp(const Fixed128 *p_a, const Fixed128 *p_b);
	// Toward minus infinity.
	static void floor(Fixed128 *r_dst, const Fixed128 *p_value);

	bool is_negative() const { return (high >> 63) != 0; }
};

inline constexpr Fixed128 FIXED128_MAX = { 0xFFFFFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull };
inline constexpr Fixed128 FIXED128_MIN = { 0, 0x8000000000000000ull };

// Separates whole from fraction digits in text; shared by every thread, which only read it.
extern char fixed128_decimal_separator;
