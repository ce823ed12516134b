// Fixed128: two-word integer arithmetic; the division works a 64-bit digit at a time.
#include "core/math/fixed128.h"

#include <bit>
#include <cmath>

char fixed128_decimal_separator = '.';

namespace {

using uint128 = unsigned __int128;

constexpr double TWO_POW_63 = 9223372036854775808.0;
constexpr double TWO_POW_64 = 18446744073709551616.0;

inline uint128 to_wide(const Fixed128 &p_value) {
	return (uint128(p_value.high) << 64) | p_value.low;
}

inline Fixed128 from_wide(uint128 p_value) {
	Fixed128 result;
	result.low = uint64_t(p_value);
	result.high = uint64_t(p_value >> 64);
	return result;
}

// The magnitude of a negative value is its two's-complement negation, read unsigned.
inline uint128 magnitude(const Fixed128 &p_value) {
	const uint128 wide = to_wide(p_value);
	return p_value.is_negative() ? uint128(0) - wide : wide;
}

// Quotient of the 256-bit numerator (words u[3]..u[0]) by a 128-bit divisor whose top bit is set;
// the caller guarantees the quotient fits 128 bits. Two quotient digits, each estimated from the
// top words and corrected (Knuth's algorithm D with 64-bit digits).
uint128 divide_normalized(uint64_t p_u[4], uint64_t p_v1, uint64_t p_v0) {
	uint64_t quotient[2];
	for (int j = 1; j >= 0; j--) {
		const uint128 top = (uint128(p_u[j + 2]) << 64) | p_u[j + 1];
		uint128 q_hat = top / p_v1;
		uint128 r_hat = top % p_v1;
		const uint128 digit_limit = uint128(1) << 64;
		while (q_hat >= digit_limit || q_hat * p_v0 > ((r_hat << 64) | p_u[j])) {
			q_hat--;
			r_hat += p_v1;
			if (r_hat >= digit_limit) {
				break;
			}
		}
		// Subtract q_hat times the divisor from the three words u[j+2]..u[j].
		const uint128 product_low = uint128(uint64_t(q_hat)) * p_v0;
		const uint128 product_high = uint128(uint64_t(q_hat)) * p_v1 + uint64_t(product_low >> 64);
		const uint64_t sub0 = uint64_t(product_low);
		const uint64_t sub1 = uint64_t(product_high);
		const uint64_t sub2 = uint64_t(product_high >> 64);

		uint64_t borrow = p_u[j] < sub0;
		p_u[j] -= sub0;
		uint128 difference = uint128(p_u[j + 1]) - sub1 - borrow;
		p_u[j + 1] = uint64_t(difference);
		borrow = (difference >> 64) != 0;
		difference = uint128(p_u[j + 2]) - sub2 - borrow;
		p_u[j + 2] = uint64_t(difference);
		const bool negative = (difference >> 64) != 0;

		if (negative) {
			// The estimate was one too large: add the divisor back.
			q_hat--;
			uint128 sum = uint128(p_u[j]) + p_v0;
			p_u[j] = uint64_t(sum);
			sum = uint128(p_u[j + 1]) + p_v1 + uint64_t(sum >> 64);
			p_u[j + 1] = uint64_t(sum);
			p_u[j + 2] += uint64_t(sum >> 64);
		}
		quotient[j] = uint64_t(q_hat);
	}
	return (uint128(quotient[1]) << 64) | quotient[0];
}

int digit_value(char p_char, int p_base) {
	int value;
	if (p_char >= '0' && p_char <= '9') {
		value = p_char - '0';
	} else if (p_char >= 'a' && p_char <= 'f') {
		value = p_char - 'a' + 10;
	} else if (p_char >= 'A' && p_char <= 'F') {
		value = p_char - 'A' + 10;
	} else {
		return -1;
	}
	return value < p_base ? value : -1;
}

} // namespace

void Fixed128::from_double(Fixed128 *r_dst, double p_value) {
	if (p_value < -TWO_POW_63) {
		*r_dst = FIXED128_MIN;
		return;
	}
	if (p_value >= TWO_POW_63) {
		*r_dst = FIXED128_MAX;
		return;
	}
	if (std::isnan(p_value)) {
		*r_dst = Fixed128();
		return;
	}
	const double m = std::fabs(p_value);
	Fixed128 result;
	result.high = uint64_t(m);
	result.low = uint64_t((m - double(result.high)) * TWO_POW_64);
	if (p_value < 0) {
		neg(&result, &result);
	}
	*r_dst = result;
}

void Fixed128::from_string(Fixed128 *r_dst, const char *p_text, const char **r_end) {
	const char *at = p_text;
	while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == '\v') {
		at++;
	}
	bool negative = false;
	if (*at == '-' || *at == '+') {
		negative = *at == '-';
		at++;
	}
	int base = 10;
	if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
		base = 16;
		at += 2;
	}

	Fixed128 result;
	for (int digit = digit_value(*at, base); digit >= 0; digit = digit_value(*at, base)) {
		result.high = result.high * uint64_t(base) + uint64_t(digit);
		at++;
	}
	if (*at == fixed128_decimal_separator) {
		at++;
		const char *fraction_start = at;
		while (digit_value(*at, base) >= 0) {
			at++;
		}
		// Each digit, from the last back to the first, shifts the fraction one place to the right.
		for (const char *digit_at = at; digit_at != fraction_start;) {
			digit_at--;
			const uint128 numerator = (uint128(uint64_t(digit_value(*digit_at, base))) << 64) | result.low;
			result.low = uint64_t(numerator / uint64_t(base));
		}
	}
	if (negative) {
		neg(&result, &result);
	}
	if (r_end) {
		*r_end = at;
	}
	*r_dst = result;
}

double Fixed128::to_double(const Fixed128 *p_value) {
	Fixed128 value = *p_value;
	const bool negative = value.is_negative();
	if (negative) {
		neg(&value, &value);
	}
	// After negation the most negative value reads as 2^63 unsigned, which is its magnitude.
	const double result = double(value.high) + double(value.low) * (1.0 / TWO_POW_64);
	return negative ? -result : result;
}

void Fixed128::neg(Fixed128 *r_dst, const Fixed128 *p_value) {
	*r_dst = from_wide(uint128(0) - to_wide(*p_value));
}

void Fixed128::add(Fixed128 *r_dst, const Fixed128 *p_a, const Fixed128 *p_b) {
	*r_dst = from_wide(to_wide(*p_a) + to_wide(*p_b));
}

void Fixed128::sub(Fixed128 *r_dst, const Fixed128 *p_a, const Fixed128 *p_b) {
	*r_dst = from_wide(to_wide(*p_a) - to_wide(*p_b));
}

void Fixed128::mul(Fixed128 *r_dst, const Fixed128 *p_a, const Fixed128 *p_b) {
	const bool negative = p_a->is_negative() != p_b->is_negative();
	const uint128 a = magnitude(*p_a);
	const uint128 b = magnitude(*p_b);
	const uint64_t a0 = uint64_t(a), a1 = uint64_t(a >> 64);
	const uint64_t b0 = uint64_t(b), b1 = uint64_t(b >> 64);

	const uint128 p00 = uint128(a0) * b0;
	const uint128 p01 = uint128(a0) * b1;
	const uint128 p10 = uint128(a1) * b0;
	const uint128 p11 = uint128(a1) * b1;

	// Bits 64 to 191 of the 256-bit product, then bit 63 rounds.
	const uint128 middle = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
	const uint64_t result_low = uint64_t(middle);
	const uint64_t result_high = uint64_t(p11) + uint64_t(p01 >> 64) + uint64_t(p10 >> 64) + uint64_t(middle >> 64);
	uint128 result = (uint128(result_high) << 64) | result_low;
	result += (uint64_t(p00) >> 63) & 1;

	*r_dst = from_wide(negative ? uint128(0) - result : result);
}

void Fixed128::div(Fixed128 *r_dst, const Fixed128 *p_dividend, const Fixed128 *p_divisor) {
	const bool dividend_negative = p_dividend->is_negative();
	if (p_divisor->low == 0 && p_divisor->high == 0) {
		*r_dst = dividend_negative ? FIXED128_MIN : FIXED128_MAX;
		return;
	}
	const bool negative = dividend_negative != p_divisor->is_negative();
	const uint128 a = magnitude(*p_dividend);
	const uint128 b = magnitude(*p_divisor);
	const uint64_t a_low = uint64_t(a), a_high = uint64_t(a >> 64);
	const uint64_t b_low = uint64_t(b), b_high = uint64_t(b >> 64);

	// The numerator is a * 2^64: the words a_high, a_low, 0.
	const uint128 max_magnitude = to_wide(FIXED128_MAX);
	uint128 quotient;
	bool saturated = false;
	if (b_high == 0) {
		// |b| < 1: the quotient exceeds 2^127 once a's integer word is as wide as b's fraction word.
		if (a_high != 0 && std::bit_width(a_high) >= std::bit_width(b_low)) {
			saturated = true;
			quotient = 0;
		} else {
			const uint128 upper = (uint128(a_high) << 64) | a_low;
			const uint128 q1 = upper / b_low;
			const uint128 remainder = upper % b_low;
			const uint64_t q0 = uint64_t((remainder << 64) / b_low);
			// q1 < 2^64 here, since a_high < b_low.
			quotient = (q1 << 64) | q0;
		}
	} else {
		const int shift = std::countl_zero(b_high);
		const uint128 divisor = b << shift;
		uint64_t u[4];
		// a * 2^64 shifted left: four words, the lowest holding only zeros.
		const uint128 shifted_a = a << shift;
		u[0] = 0;
		u[1] = uint64_t(shifted_a);
		u[2] = uint64_t(shifted_a >> 64);
		u[3] = shift == 0 ? 0 : uint64_t(a_high >> (64 - shift));
		quotient = divide_normalized(u, uint64_t(divisor >> 64), uint64_t(divisor));
	}
	if (saturated || quotient > max_magnitude) {
		quotient = max_magnitude;
	}
	*r_dst = from_wide(negative ? uint128(0) - quotient : quotient);
}

int Fixed128::cmp(const Fixed128 *p_a, const Fixed128 *p_b) {
	const int64_t a_high = int64_t(p_a->high);
	const int64_t b_high = int64_t(p_b->high);
	if (a_high != b_high) {
		return a_high > b_high ? 1 : -1;
	}
	if (p_a->low != p_b->low) {
		return p_a->low > p_b->low ? 1 : -1;
	}
	return 0;
}

void Fixed128::floor(Fixed128 *r_dst, const Fixed128 *p_value) {
	r_dst->high = p_value->high;
	r_dst->low = 0;
}
