// PackedSourcePCK: the pack source for the engine's own pack files ("ZMPC").
#pragma once

#include "core/io/pack_registry.h"

#include <cstdint>

// "ZMPC" as a little-endian uint32.
inline constexpr uint32_t PACK_HEADER_MAGIC = 0x43504d5a;
inline constexpr uint32_t PACK_FORMAT_VERSION = 4;
// The engine version written into packs and the newest the reader accepts.
inline constexpr uint32_t PACK_ENGINE_MAJOR = 4;
inline constexpr uint32_t PACK_ENGINE_MINOR = 7;

enum PackFlags : uint32_t {
	PACK_FLAG_ENCRYPTED_DIRECTORY = 1 << 0,
	PACK_FLAG_RELATIVE_BASE = 1 << 1,
	PACK_FLAG_SPARSE = 1 << 2,
};

enum PackFileFlags : uint32_t {
	FILE_FLAG_ENCRYPTED = 1 << 0,
	FILE_FLAG_REMOVAL = 1 << 1,
	FILE_FLAG_DELTA = 1 << 2,
};

class PackedSourcePCK : public PackSource {
public:
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file) override;
};
