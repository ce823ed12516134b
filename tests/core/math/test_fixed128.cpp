// Fixed128: conversions, the four operations with their rounding and saturation, comparison, floor and parsing.
#include "core/math/fixed128.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr uint64_t HALF = 0x8000000000000000ull;

Fixed128 make(uint64_t p_high, uint64_t p_low) {
	Fixed128 value;
	value.high = p_high;
	value.low = p_low;
	return value;
}

Fixed128 from_double(double p_value) {
	Fixed128 value;
	Fixed128::from_double(&value, p_value);
	return value;
}

double to_double(const Fixed128 &p_value) {
	return Fixed128::to_double(&p_value);
}

void expect_fixed(const Fixed128 &p_actual, uint64_t p_high, uint64_t p_low) {
	EXPECT_EQ(p_actual.high, p_high);
	EXPECT_EQ(p_actual.low, p_low);
}

struct DoubleCase {
	double value;
	uint64_t high;
	uint64_t low;
};

TEST(Fixed128, FromDoubleTruncatesTowardZeroAndSaturates) {
	const DoubleCase cases[] = {
		{ 0.0, 0, 0 },
		{ 0.5, 0, HALF },
		{ -0.5, ~0ull, HALF },
		{ 1.25, 1, 0x4000000000000000ull },
		{ -3.0, ~0ull - 2, 0 },
		{ 1e19, FIXED128_MAX.high, FIXED128_MAX.low },
		{ -1e19, FIXED128_MIN.high, FIXED128_MIN.low },
		{ 9223372036854775808.0, FIXED128_MAX.high, FIXED128_MAX.low },
		{ -9223372036854775808.0, FIXED128_MIN.high, 0 },
		{ INFINITY, FIXED128_MAX.high, FIXED128_MAX.low },
		{ -INFINITY, FIXED128_MIN.high, FIXED128_MIN.low },
		{ NAN, 0, 0 },
	};
	for (const DoubleCase &c : cases) {
		SCOPED_TRACE(c.value);
		expect_fixed(from_double(c.value), c.high, c.low);
	}
}

TEST(Fixed128, ToDoubleHandlesSignsAndExtremes) {
	const double values[] = { 0.0, 0.5, -0.5, 1.75, -1234.0625, 4503599627370496.0, -9223372036854775808.0 };
	for (double value : values) {
		EXPECT_EQ(to_double(from_double(value)), value);
	}
	EXPECT_EQ(to_double(FIXED128_MAX), 9223372036854775808.0);
	EXPECT_EQ(to_double(make(0, 1)), std::ldexp(1.0, -64));
}

struct BinaryCase {
	const char *name;
	Fixed128 a;
	Fixed128 b;
	Fixed128 expected;
};

TEST(Fixed128, AddSubAndNegWrap) {
	Fixed128 result;
	Fixed128 a = make(0, ~0ull);
	const Fixed128 tiny = make(0, 1);
	Fixed128::add(&result, &a, &tiny);
	expect_fixed(result, 1, 0);
	Fixed128::sub(&result, &result, &tiny);
	expect_fixed(result, 0, ~0ull);
	Fixed128::add(&result, &FIXED128_MAX, &tiny);
	expect_fixed(result, FIXED128_MIN.high, FIXED128_MIN.low);
	Fixed128::neg(&result, &FIXED128_MIN);
	expect_fixed(result, FIXED128_MIN.high, FIXED128_MIN.low);
	a = from_double(2.5);
	Fixed128::neg(&a, &a);
	EXPECT_EQ(to_double(a), -2.5);
}

TEST(Fixed128, MultiplicationRoundsHalfUp) {
	const BinaryCase cases[] = {
		{ "2^-64 times 0.5 rounds up", make(0, 1), from_double(0.5), make(0, 1) },
		{ "2^-64 times 0.25 rounds down", make(0, 1), from_double(0.25), make(0, 0) },
		{ "whole numbers", from_double(3), from_double(-4), from_double(-12) },
		{ "fractions", from_double(1.5), from_double(1.5), from_double(2.25) },
		{ "negative times negative", from_double(-0.75), from_double(-2), from_double(1.5) },
		{ "large", from_double(4294967296.0), from_double(1073741824.0), from_double(4611686018427387904.0) },
	};
	for (const BinaryCase &c : cases) {
		SCOPED_TRACE(c.name);
		Fixed128 result;
		Fixed128::mul(&result, &c.a, &c.b);
		expect_fixed(result, c.expected.high, c.expected.low);
	}
	// The destination may be an operand.
	Fixed128 value = from_double(-1.5);
	Fixed128::mul(&value, &value, &value);
	EXPECT_EQ(to_double(value), 2.25);
}

TEST(Fixed128, DivisionTruncatesAndSaturates) {
	const BinaryCase cases[] = {
		{ "one by zero", from_double(1), make(0, 0), FIXED128_MAX },
		{ "minus one by zero", from_double(-1), make(0, 0), FIXED128_MIN },
		{ "zero by zero", make(0, 0), make(0, 0), FIXED128_MAX },
		{ "one by three", from_double(1), from_double(3), make(0, 0x5555555555555555ull) },
		{ "minus one by three", from_double(-1), from_double(3), make(~0ull, 0xAAAAAAAAAAAAAAABull) },
		{ "seven by two", from_double(7), from_double(2), from_double(3.5) },
		{ "by a fraction", from_double(3), from_double(0.25), from_double(12) },
		{ "large by large", from_double(1e18), from_double(1e9), from_double(1e9) },
		{ "overflow by a tiny divisor", from_double(2), make(0, 1), FIXED128_MAX },
		{ "negative overflow", from_double(-2), make(0, 1), make(HALF, 1) },
		// 2^28 by 2^29 * 2^-64: the integer word is narrower than the divisor, but the quotient is 2^127.
		{ "overflow past the bit-width rule", from_double(268435456.0), make(0, 0x20000000ull), FIXED128_MAX },
		{ "most negative by minus one", FIXED128_MIN, from_double(-1), FIXED128_MAX },
	};
	for (const BinaryCase &c : cases) {
		SCOPED_TRACE(c.name);
		Fixed128 result;
		Fixed128::div(&result, &c.a, &c.b);
		expect_fixed(result, c.expected.high, c.expected.low);
	}
}

// Division compared with a 64.64 reference computed in long double on values that keep the
// quotient well inside the range; the two may differ in the last few fraction bits.
TEST(Fixed128, DivisionAgreesWithAReference) {
	std::mt19937_64 generator(17);
	for (int i = 0; i < 2000; i++) {
		const double a = std::ldexp(double(int64_t(generator() >> 11)) - double(1ull << 52), -int(generator() % 40));
		double b = std::ldexp(double(int64_t(generator() >> 11)) - double(1ull << 52), -int(generator() % 40));
		if (b == 0) {
			continue;
		}
		if (std::fabs(a / b) > 1e15) {
			b = a;
		}
		const Fixed128 fa = from_double(a);
		const Fixed128 fb = from_double(b);
		Fixed128 quotient;
		Fixed128::div(&quotient, &fa, &fb);
		const long double expected = (long double)to_double(fa) / (long double)to_double(fb);
		EXPECT_NEAR(to_double(quotient), double(expected), std::fabs(double(expected)) * 1e-12 + 1e-15)
				<< a << " / " << b;
	}
}

TEST(Fixed128, ComparisonAndFloor) {
	const Fixed128 minus_one = from_double(-1);
	const Fixed128 one = from_double(1);
	EXPECT_EQ(Fixed128::cmp(&minus_one, &one), -1);
	EXPECT_EQ(Fixed128::cmp(&one, &minus_one), 1);
	EXPECT_EQ(Fixed128::cmp(&one, &one), 0);
	const Fixed128 just_above = make(1, 1);
	EXPECT_EQ(Fixed128::cmp(&just_above, &one), 1);
	EXPECT_EQ(Fixed128::cmp(&FIXED128_MIN, &FIXED128_MAX), -1);

	Fixed128 floored;
	const Fixed128 minus_half = from_double(-0.5);
	Fixed128::floor(&floored, &minus_half);
	EXPECT_EQ(to_double(floored), -1.0);
	const Fixed128 two_and_some = from_double(2.75);
	Fixed128::floor(&floored, &two_and_some);
	EXPECT_EQ(to_double(floored), 2.0);
}

struct Fixed128ParseCase {
	const char *text;
	double value;
	int consumed;
};

TEST(Fixed128, ParsesDecimalAndHexadecimalText) {
	const Fixed128ParseCase cases[] = {
		{ "0x1.8", 1.5, 5 },
		{ "  \t\n-2.25", -2.25, 9 },
		{ "1.5e3", 1.5, 3 },
		{ "+42", 42, 3 },
		{ "0XfF.4", 255.25, 6 },
		{ "12.", 12, 3 },
		{ ".5", 0.5, 2 },
		{ "abc", 0, 0 },
		{ "", 0, 0 },
		{ "\f1", 0, 0 },
		{ "0.000000000000000000000000000001", 0, 32 },
	};
	for (const Fixed128ParseCase &c : cases) {
		SCOPED_TRACE(c.text);
		Fixed128 value;
		const char *end = nullptr;
		Fixed128::from_string(&value, c.text, &end);
		EXPECT_EQ(to_double(value), c.value);
		EXPECT_EQ(end - c.text, c.consumed);
	}

	Fixed128 third;
	Fixed128::from_string(&third, "0.1", nullptr);
	EXPECT_EQ(third.high, 0u);
	EXPECT_EQ(third.low, 0x1999999999999999ull);

	const char saved = fixed128_decimal_separator;
	fixed128_decimal_separator = ',';
	Fixed128 comma;
	Fixed128::from_string(&comma, "3,5");
	EXPECT_EQ(to_double(comma), 3.5);
	fixed128_decimal_separator = saved;
}

} // namespace
