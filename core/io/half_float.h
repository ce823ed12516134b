// Half-precision floats as files and streams store them: exact widening, truncating narrowing.
#pragma once

#include <cstdint>
#include <cstring>

inline float half_float_bits_to_float(uint32_t p_bits) {
	float value;
	std::memcpy(&value, &p_bits, sizeof(value));
	return value;
}

inline float half_to_float(uint16_t p_half) {
	const uint32_t sign = static_cast<uint32_t>(p_half & 0x8000) << 16;
	uint32_t exponent = (p_half >> 10) & 0x1F;
	uint32_t fraction = p_half & 0x3FF;
	if (exponent == 0x1F) {
		return half_float_bits_to_float(sign | 0x7F800000 | (fraction << 13));
	}
	if (exponent == 0) {
		if (fraction == 0) {
			return half_float_bits_to_float(sign);
		}
		// A subnormal half is a normal float: shift the fraction up to its leading bit.
		exponent = 113;
		while ((fraction & 0x400) == 0) {
			fraction <<= 1;
			exponent--;
		}
		fraction &= 0x3FF;
		return half_float_bits_to_float(sign | (exponent << 23) | (fraction << 13));
	}
	return half_float_bits_to_float(sign | ((exponent + 112) << 23) | (fraction << 13));
}

// Truncates instead of rounding; magnitudes a half cannot hold as a normal number become zero.
inline uint16_t float_to_half(float p_value) {
	uint32_t bits;
	std::memcpy(&bits, &p_value, sizeof(bits));
	const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
	const uint32_t exponent = (bits >> 23) & 0xFF;
	const uint32_t fraction = bits & 0x7FFFFF;
	if (exponent >= 143) {
		const bool is_nan = exponent == 255 && fraction != 0;
		return static_cast<uint16_t>(sign | 0x7C00 | (is_nan ? 0x3FF : 0));
	}
	if (exponent <= 112) {
		return 0;
	}
	return static_cast<uint16_t>(sign | ((exponent - 112) << 10) | (fraction >> 13));
}
