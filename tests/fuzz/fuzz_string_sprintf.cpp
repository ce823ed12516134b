// Fuzz target for String::sprintf: arbitrary formats with arbitrary values must give a text or an
// error text, within bounded memory and time, never crash.
// Input: the format as UTF-8, a 0 byte, then the values, each a kind byte and its payload (see
// read_value); a value cut short by the end of the input is dropped.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library;
// seeds from the tests are in tests/fuzz/seeds/string_sprintf.
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/string.h"
#include "core/variant/variant.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct ByteReader {
	const uint8_t *data;
	size_t size;
	size_t position = 0;

	template <typename T>
	bool read(T *r_values, size_t p_count = 1) {
		const size_t bytes = sizeof(T) * p_count;
		if (size - position < bytes) {
			return false;
		}
		std::memcpy(r_values, data + position, bytes);
		position += bytes;
		return true;
	}
};

// A vector type built from its components, read as floats or 32-bit integers.
template <typename V, typename C, int N>
bool read_vector(ByteReader &r_reader, Variant &r_value) {
	C c[4] = {};
	if (!r_reader.read(c, N)) {
		return false;
	}
	if constexpr (N == 2) {
		r_value = V(c[0], c[1]);
	} else if constexpr (N == 3) {
		r_value = V(c[0], c[1], c[2]);
	} else {
		r_value = V(c[0], c[1], c[2], c[3]);
	}
	return true;
}

template <typename T>
bool read_number(ByteReader &r_reader, Variant &r_value) {
	T value = {};
	if (!r_reader.read(&value)) {
		return false;
	}
	r_value = value;
	return true;
}

// One value of the kinds the conversions take (and a few they refuse): a kind byte, then the payload.
bool read_value(ByteReader &r_reader, Variant &r_value) {
	uint8_t kind = 0;
	if (!r_reader.read(&kind)) {
		return false;
	}
	switch (kind % 12) {
		case 0:
			return read_number<int64_t>(r_reader, r_value);
		case 1:
			return read_number<double>(r_reader, r_value);
		case 2: {
			uint8_t length = 0;
			if (!r_reader.read(&length) || r_reader.size - r_reader.position < length) {
				return false;
			}
			r_value = fuzz_text(r_reader.data + r_reader.position, length);
			r_reader.position += length;
			return true;
		}
		case 3:
			return read_vector<Vector2, float, 2>(r_reader, r_value);
		case 4:
			return read_vector<Vector2i, int32_t, 2>(r_reader, r_value);
		case 5:
			return read_vector<Vector3, float, 3>(r_reader, r_value);
		case 6:
			return read_vector<Vector3i, int32_t, 3>(r_reader, r_value);
		case 7:
			return read_vector<Vector4, float, 4>(r_reader, r_value);
		case 8:
			return read_vector<Vector4i, int32_t, 4>(r_reader, r_value);
		case 9:
			r_value = Variant();
			return true;
		case 10: {
			// Read as a byte: not every byte is a valid bool.
			uint8_t flag = 0;
			if (!r_reader.read(&flag)) {
				return false;
			}
			r_value = (flag & 1) != 0;
			return true;
		}
		default:
			return read_number<int32_t>(r_reader, r_value);
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	// Oversized padding is reported on many runs: the set-up keeps reports quiet.
	fuzz_set_up_core();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	const size_t format_size = fuzz_size_before_zero(p_data, p_size);
	const String format = fuzz_text(p_data, format_size);

	ByteReader reader{ p_data, p_size, format_size < p_size ? format_size + 1 : p_size };
	std::vector<Variant> values;
	Variant value;
	while (values.size() < 64 && read_value(reader, value)) {
		values.push_back(value);
	}

	bool error = false;
	const String text = format.sprintf(values.data(), int64_t(values.size()), &error);
	if (error && text.is_empty()) {
		// A failure always says why.
		__builtin_trap();
	}
	return 0;
}
