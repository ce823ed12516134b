// 32-bit hash building blocks (murmur3 steps, its finaliser, djb2) and the hash tables' default
// hasher and comparator.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

// Seed of the engine's composite hashes.
inline constexpr uint32_t HASH_MURMUR3_SEED = 0x7F07C65;

constexpr uint32_t hash_murmur3_one_32(uint32_t p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	p_in *= 0xCC9E2D51;
	p_in = std::rotl(p_in, 15);
	p_in *= 0x1B873593;
	p_seed ^= p_in;
	p_seed = std::rotl(p_seed, 13);
	return p_seed * 5 + 0xE6546B64;
}

constexpr uint32_t hash_murmur3_one_64(uint64_t p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	p_seed = hash_murmur3_one_32(static_cast<uint32_t>(p_in), p_seed);
	return hash_murmur3_one_32(static_cast<uint32_t>(p_in >> 32), p_seed);
}

// ±0 hash alike, and every NaN hashes as the canonical quiet NaN.
inline uint32_t hash_murmur3_one_float(float p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	uint32_t bits;
	if (p_in == 0.0f) {
		bits = 0;
	} else if (std::isnan(p_in)) {
		bits = 0x7FC00000;
	} else {
		bits = std::bit_cast<uint32_t>(p_in);
	}
	return hash_murmur3_one_32(bits, p_seed);
}

inline uint32_t hash_murmur3_one_double(double p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	uint64_t bits;
	if (p_in == 0.0) {
		bits = 0;
	} else if (std::isnan(p_in)) {
		bits = 0x7FF8000000000000;
	} else {
		bits = std::bit_cast<uint64_t>(p_in);
	}
	return hash_murmur3_one_64(bits, p_seed);
}

constexpr uint32_t hash_fmix32(uint32_t p_hash) {
	p_hash ^= p_hash >> 16;
	p_hash *= 0x85EBCA6B;
	p_hash ^= p_hash >> 13;
	p_hash *= 0xC2B2AE35;
	p_hash ^= p_hash >> 16;
	return p_hash;
}

// MurmurHash3, x86 32-bit variant.
inline uint32_t hash_murmur3_buffer(const void *p_data, int p_length, uint32_t p_seed = HASH_MURMUR3_SEED) {
	const uint8_t *bytes = static_cast<const uint8_t *>(p_data);
	const int block_count = p_length / 4;
	uint32_t hash = p_seed;
	for (int i = 0; i < block_count; i++) {
		const uint8_t *block = bytes + i * 4;
		const uint32_t k = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 |
				uint32_t(block[3]) << 24;
		hash = hash_murmur3_one_32(k, hash);
	}
	const uint8_t *tail = bytes + block_count * 4;
	uint32_t k = 0;
	switch (p_length & 3) {
		case 3:
			k ^= uint32_t(tail[2]) << 16;
			[[fallthrough]];
		case 2:
			k ^= uint32_t(tail[1]) << 8;
			[[fallthrough]];
		case 1:
			k ^= tail[0];
			k *= 0xCC9E2D51;
			k = std::rotl(k, 15);
			k *= 0x1B873593;
			hash ^= k;
	}
	hash ^= static_cast<uint32_t>(p_length);
	return hash_fmix32(hash);
}

// djb2 over the bytes of a C string, each taken as 0 to 255.
constexpr uint32_t hash_djb2(const char *p_text) {
	uint32_t hash = 5381;
	for (const char *c = p_text; *c; c++) {
		hash = hash * 33 + static_cast<uint8_t>(*c);
	}
	return hash;
}

// Thomas Wang's 64-bit to 32-bit integer mix; identifiers are often sequential, so every input
// bit must reach the low 32 bits the tables use.
constexpr uint32_t hash_one_uint64(uint64_t p_value) {
	uint64_t v = p_value;
	v = (v << 18) + ~v;
	v ^= v >> 31;
	v *= 21;
	v ^= v >> 11;
	v += v << 6;
	v ^= v >> 22;
	return static_cast<uint32_t>(v);
}

// Hashes every key type of the engine's tables. Value types with a `hash` member (String,
// StringName and the like) use it, so this header needs none of them.
struct HashMapHasherDefault {
	template <typename T>
	static uint32_t hash(const T &p_key) {
		if constexpr (requires { p_key.hash(); }) {
			return p_key.hash();
		} else if constexpr (std::is_enum_v<T>) {
			return hash(static_cast<std::underlying_type_t<T>>(p_key));
		} else if constexpr (std::is_pointer_v<T>) {
			return hash_one_uint64(reinterpret_cast<uintptr_t>(p_key));
		} else if constexpr (std::is_same_v<T, float>) {
			return hash_fmix32(hash_murmur3_one_float(p_key));
		} else if constexpr (std::is_same_v<T, double>) {
			return hash_fmix32(hash_murmur3_one_double(p_key));
		} else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
			return hash_one_uint64(static_cast<uint64_t>(p_key));
		} else if constexpr (std::is_integral_v<T>) {
			return hash_fmix32(static_cast<uint32_t>(p_key));
		} else {
			static_assert(sizeof(T) == 0, "No default hash for this key type; pass a hasher.");
		}
	}
};

// Key equality of the tables. Floats compare so that a NaN key can be found again, matching
// the hasher, which gives every NaN one hash.
struct HashMapComparatorDefault {
	template <typename T>
	static bool compare(const T &p_lhs, const T &p_rhs) {
		if constexpr (std::is_floating_point_v<T>) {
			return p_lhs == p_rhs || (std::isnan(p_lhs) && std::isnan(p_rhs));
		} else {
			return p_lhs == p_rhs;
		}
	}
};
