// Element encodings shared by the surface packer and the surface builder.
#pragma once

#include <cstdint>
#include <cstring>

// Index p_position of an index stream: the low 16 bits when narrow, else all 32.
inline void surface_write_index(uint8_t *p_stream, int64_t p_position, int32_t p_index, bool p_narrow) {
	if (p_narrow) {
		const uint16_t index = uint16_t(p_index & 0xFFFF);
		std::memcpy(p_stream + p_position * 2, &index, 2);
		return;
	}
	const uint32_t index = uint32_t(p_index);
	std::memcpy(p_stream + p_position * 4, &index, 4);
}
