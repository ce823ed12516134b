// SmolvCodec: converts SPIR-V shader modules to and from the compact SMOL-V encoding.
#pragma once

#include "core/templates/vector.h"

#include <cstddef>
#include <cstdint>

class SmolvCodec {
public:
	enum EncodeFlags {
		ENCODE_FLAG_NONE = 0,
		// Drops source text, names, strings, line information and processing notes.
		ENCODE_FLAG_STRIP_DEBUG_INFO = 1,
	};

	// Decides, while stripping, whether the OpName of this text is kept.
	using StripNameFilter = bool (*)(const char *p_name);

	// Appends the encoded module to r_output. Refuses anything that is not a whole SPIR-V 1.0 to 1.6
	// module; on failure r_output holds a partial encoding.
	static bool encode(const void *p_spirv, size_t p_spirv_size, Vector<uint8_t> &r_output, uint32_t p_flags = 0,
			StripNameFilter p_strip_filter = nullptr);
	// The size of the SPIR-V module the data decodes to, or 0 when the header is not valid.
	static size_t decoded_size(const void *p_smolv, size_t p_smolv_size);
	// r_spirv must hold decoded_size() bytes; on failure its contents are incomplete.
	static bool decode(const void *p_smolv, size_t p_smolv_size, void *r_spirv, size_t p_spirv_capacity,
			uint32_t p_flags = 0);
};
