// FastLZCodec: a greedy single-probe LZ77 parse and a bounds-checked block decoder.
#include "core/codec/fastlz.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int HASH_LOG = 13;
constexpr int HASH_SIZE = 1 << HASH_LOG;
constexpr uint32_t HASH_MASK = HASH_SIZE - 1;

constexpr int MAX_LITERAL_RUN = 32;
// Level 1 stores a match length of at most 9 + 255.
constexpr int MAX_LEVEL1_MATCH = 264;
// The longest level 1 piece of a split match leaves at least 3 bytes for the next piece.
constexpr int LEVEL1_MATCH_PIECE = MAX_LEVEL1_MATCH - 2;
constexpr int MAX_LEVEL1_DISTANCE = 8191;
// Distances from 8192 on take the far form: a marker and a 16-bit offset from 8192.
constexpr int FAR_DISTANCE_BASE = 8192;
constexpr int MAX_LEVEL2_DISTANCE = 73724;
// A far match costs two more bytes, so it has to be long enough to pay for them.
constexpr int FAR_MATCH_MINIMUM = 5;

inline uint32_t hash_at(const uint8_t *p_bytes) {
	const uint32_t v = p_bytes[0] | (uint32_t(p_bytes[1]) << 8);
	const uint32_t w = p_bytes[1] | (uint32_t(p_bytes[2]) << 8);
	return (v ^ (v >> 3) ^ w) & HASH_MASK;
}

// Appends literal runs of at most 32 bytes; returns the new output position.
uint8_t *write_literals(uint8_t *r_out, const uint8_t *p_from, int p_count) {
	while (p_count > 0) {
		const int run = p_count < MAX_LITERAL_RUN ? p_count : MAX_LITERAL_RUN;
		*r_out++ = uint8_t(run - 1);
		std::memcpy(r_out, p_from, run);
		r_out += run;
		p_from += run;
		p_count -= run;
	}
	return r_out;
}

uint8_t *write_level1_match(uint8_t *r_out, int p_length, int p_distance) {
	const int stored = p_distance - 1;
	while (p_length > MAX_LEVEL1_MATCH) {
		*r_out++ = uint8_t((7 << 5) | (stored >> 8));
		*r_out++ = uint8_t(LEVEL1_MATCH_PIECE - 9);
		*r_out++ = uint8_t(stored & 255);
		p_length -= LEVEL1_MATCH_PIECE;
	}
	if (p_length <= 8) {
		*r_out++ = uint8_t(((p_length - 2) << 5) | (stored >> 8));
	} else {
		*r_out++ = uint8_t((7 << 5) | (stored >> 8));
		*r_out++ = uint8_t(p_length - 9);
	}
	*r_out++ = uint8_t(stored & 255);
	return r_out;
}

uint8_t *write_level2_match(uint8_t *r_out, int p_length, int p_distance) {
	const bool far = p_distance >= FAR_DISTANCE_BASE;
	const int stored = far ? 31 * 256 + 255 : p_distance - 1;
	if (p_length <= 8) {
		*r_out++ = uint8_t(((p_length - 2) << 5) | (stored >> 8));
	} else {
		*r_out++ = uint8_t((7 << 5) | (stored >> 8));
		int rest = p_length - 9;
		while (rest >= 255) {
			*r_out++ = 255;
			rest -= 255;
		}
		*r_out++ = uint8_t(rest);
	}
	*r_out++ = uint8_t(stored & 255);
	if (far) {
		const int offset = p_distance - FAR_DISTANCE_BASE;
		*r_out++ = uint8_t(offset >> 8);
		*r_out++ = uint8_t(offset & 255);
	}
	return r_out;
}

} // namespace

int FastLZCodec::compress(const void *p_input, int p_length, void *r_output) {
	const uint8_t *in = static_cast<const uint8_t *>(p_input);
	uint8_t *out_start = static_cast<uint8_t *>(r_output);
	if (p_length <= 0) {
		return 0;
	}
	if (p_length < 4) {
		out_start[0] = uint8_t(p_length - 1);
		std::memcpy(out_start + 1, in, p_length);
		return p_length + 1;
	}

	const bool level2 = p_length >= 65536;
	const int max_distance = level2 ? MAX_LEVEL2_DISTANCE : MAX_LEVEL1_DISTANCE;
	// The last 13 bytes never start a match, so every probe may read a few bytes ahead.
	const int parse_limit = p_length - 13;
	const int match_limit = p_length - 2;

	uint32_t table[HASH_SIZE] = {};
	uint8_t *out = out_start;
	int anchor = 0;
	int position = 2;

	while (position < parse_limit) {
		int reference = -1;
		int verified = 3;
		const uint8_t *here = in + position;
		if (level2 && here[0] == here[-1] && here[1] == here[-1] && here[2] == here[-1]) {
			// A run: matching against the previous byte needs no table probe.
			reference = position - 1;
		} else {
			const uint32_t hash = hash_at(here);
			const int candidate = int(table[hash]);
			table[hash] = uint32_t(position);
			const int distance = position - candidate;
			const uint8_t *there = in + candidate;
			if (distance >= 1 && distance <= max_distance && there[0] == here[0] && there[1] == here[1] &&
					there[2] == here[2]) {
				if (level2 && distance >= MAX_LEVEL1_DISTANCE) {
					if (there[3] == here[3] && there[4] == here[4]) {
						reference = candidate;
						verified = FAR_MATCH_MINIMUM;
					}
				} else {
					reference = candidate;
				}
			}
		}
		if (reference < 0) {
			position++;
			continue;
		}

		int length = verified;
		while (position + length < match_limit && in[reference + length] == in[position + length]) {
			length++;
		}

		out = write_literals(out, in + anchor, position - anchor);
		const int distance = position - reference;
		out = level2 ? write_level2_match(out, length, distance) : write_level1_match(out, length, distance);

		position += length;
		table[hash_at(in + position - 2)] = uint32_t(position - 2);
		table[hash_at(in + position - 1)] = uint32_t(position - 1);
		anchor = position;
	}

	out = write_literals(out, in + anchor, p_length - anchor);
	if (level2) {
		out_start[0] |= 1 << 5;
	}
	return int(out - out_start);
}

int FastLZCodec::decompress(const void *p_input, int p_length, void *r_output, int p_max_output) {
	const uint8_t *in = static_cast<const uint8_t *>(p_input);
	uint8_t *out_start = static_cast<uint8_t *>(r_output);
	if (p_length <= 0 || p_max_output < 0) {
		return 0;
	}
	const int level = (in[0] >> 5) + 1;
	if (level != 1 && level != 2) {
		return 0;
	}

	const uint8_t *ip = in;
	const uint8_t *ip_end = in + p_length;
	uint8_t *op = out_start;
	uint8_t *op_end = out_start + p_max_output;

	uint32_t control = *ip++ & 31;
	while (true) {
		if (control < 32) {
			const uint32_t run = control + 1;
			if (uint32_t(ip_end - ip) < run || uint32_t(op_end - op) < run) {
				return 0;
			}
			std::memcpy(op, ip, run);
			op += run;
			ip += run;
		} else {
			uint32_t length = (control >> 5) + 2;
			uint32_t distance = (control & 31) << 8;
			if (length == 7 + 2) {
				if (level == 1) {
					if (ip >= ip_end) {
						return 0;
					}
					length += *ip++;
				} else {
					uint8_t extra;
					do {
						if (ip >= ip_end) {
							return 0;
						}
						extra = *ip++;
						length += extra;
					} while (extra == 255);
				}
			}
			if (ip >= ip_end) {
				return 0;
			}
			const uint8_t low = *ip++;
			distance += low;
			if (level == 2 && low == 255 && distance == 31 * 256 + 255) {
				if (ip_end - ip < 2) {
					return 0;
				}
				distance = ((uint32_t(ip[0]) << 8) | ip[1]) + FAR_DISTANCE_BASE;
				ip += 2;
			} else {
				distance += 1;
			}
			if (uint32_t(op - out_start) < distance || uint32_t(op_end - op) < length) {
				return 0;
			}
			const uint8_t *reference = op - distance;
			if (distance >= length) {
				std::memcpy(op, reference, length);
				op += length;
			} else {
				// An overlapping copy repeats the bytes it has just written.
				for (uint32_t i = 0; i < length; i++) {
					*op++ = *reference++;
				}
			}
		}

		// Level 1 blocks may end with one byte of padding; level 2 blocks use every byte.
		const std::ptrdiff_t remaining = ip_end - ip;
		if (level == 1 ? remaining < 2 : remaining == 0) {
			break;
		}
		control = *ip++;
	}
	return int(op - out_start);
}
