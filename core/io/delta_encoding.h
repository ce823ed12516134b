// Delta encoding: rebuilding a new file from an old one and a zstd frame made against it ("ZMDL").
#pragma once

#include "core/os/error_list.h"
#include "core/templates/vector.h"

#include <cstdint>

inline constexpr char DELTA_MAGIC[4] = { 'Z', 'M', 'D', 'L' };
inline constexpr uint8_t DELTA_VERSION_NUMBER = 1;
inline constexpr int DELTA_HEADER_SIZE = 5;

Error decode_delta(const uint8_t *p_old_data, int64_t p_old_size, const uint8_t *p_delta, int64_t p_delta_size,
		Vector<uint8_t> &r_new_data);
