// Shared set-up of the fuzz targets: the engine's tables, quiet reports, inputs as texts.
#pragma once

#include "core/core_globals.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Fills the engine's name and value tables once, as start-up does. Defective input is expected, so
// its reports are kept off the fuzzer's output.
inline void fuzz_set_up_core() {
	StringName::setup();
	Variant::register_types();
	CoreGlobals::print_error_messages = false;
}

inline String fuzz_text(const uint8_t *p_data, size_t p_size) {
	return String::utf8(reinterpret_cast<const char *>(p_data), int(p_size));
}

// The size of the input before its first 0 byte (all of it when there is none).
inline size_t fuzz_size_before_zero(const uint8_t *p_data, size_t p_size) {
	const void *zero = std::memchr(p_data, 0, p_size);
	return zero ? size_t(static_cast<const uint8_t *>(zero) - p_data) : p_size;
}
