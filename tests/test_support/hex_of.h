// Test support: byte buffers as lowercase hexadecimal text, for comparison with digest tools.
#pragma once

#include "core/variant/packed_arrays.h"

#include <cstdint>
#include <string>

inline std::string hex_of(const PackedByteArray &p_bytes) {
	static const char digits[] = "0123456789abcdef";
	std::string hex;
	for (uint8_t byte : p_bytes) {
		hex += digits[byte >> 4];
		hex += digits[byte & 15];
	}
	return hex;
}
