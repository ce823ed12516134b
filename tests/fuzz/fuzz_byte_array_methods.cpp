// Fuzz target for the byte-array methods that read their own array: the first bytes pick a method and
// an offset (negative and huge ones included), the rest is the array; decode_var, has_encoded_var,
// decode_var_size, the scalar decoders, the reinterpretations, the byte swaps, the text decoders and
// the decompressors in every mode must all return without reading outside the array.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/io/marshalls.h"
#include "core/io/missing_resource.h"
#include "core/object/class_db.h"
#include "core/string/string_name.h"
#include "core/variant/packed_arrays.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const char *const fuzzed_byte_methods[] = { "decode_var", "has_encoded_var", "decode_var_size", "decode_u8", "decode_s16",
	"decode_u32", "decode_s64", "decode_half", "decode_float", "decode_double", "to_int32_array", "to_vector3_array",
	"to_color_array", "bswap16", "bswap32", "bswap64", "get_string_from_ascii", "get_string_from_utf8",
	"get_string_from_utf16", "get_string_from_utf32", "get_string_from_wchar", "hex_encode", "encode_var",
	"encode_half", "encode_u64", "decompress", "decompress_dynamic" };

// Output sizes for the decompressors: the fuzzer's own, bounded so that a run never asks for more
// memory than the sanitizers allow. Negative sizes stay for decompress, where they are refused; for
// decompress_dynamic a negative size means no limit, which the bound replaces.
int64_t fuzzed_output_size(int64_t p_offset, bool p_dynamic) {
	constexpr int64_t largest = int64_t(1) << 24;
	if (p_offset > largest || (p_dynamic && p_offset < 0)) {
		return largest;
	}
	return p_offset;
}

int64_t fuzzed_offset(const uint8_t *p_data) {
	static const int64_t specials[] = { INT64_MIN, INT64_MAX, INT32_MIN, INT32_MAX, -1, 0, 1, 4, 8 };
	if (p_data[0] < sizeof(specials) / sizeof(specials[0])) {
		return specials[p_data[0]];
	}
	int32_t offset;
	memcpy(&offset, p_data + 1, 4);
	return offset;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	ClassDB::register_class<EncodedObjectAsID>();
	ClassDB::register_class<MissingResource>();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 7 || p_size > (1 << 20)) {
		return 0;
	}
	const char *method = fuzzed_byte_methods[p_data[0] % (sizeof(fuzzed_byte_methods) / sizeof(fuzzed_byte_methods[0]))];
	const bool allow_objects = p_data[1] & 1;
	const int64_t offset = fuzzed_offset(p_data + 2);
	PackedByteArray bytes;
	bytes.resize(int64_t(p_size - 7));
	if (p_size > 7) {
		memcpy(bytes.ptrw(), p_data + 7, p_size - 7);
	}
	Variant base = bytes;
	const Variant offset_argument = offset;
	const Variant flag = allow_objects;
	const Variant count = int64_t(int8_t(p_data[6]));
	const Variant *arguments[] = { &offset_argument, &flag, &flag };
	// Modes past the last one and below 0 included.
	const Variant mode = int64_t(int8_t(p_data[6]) % 8);
	const Variant output_size = fuzzed_output_size(offset, strcmp(method, "decompress_dynamic") == 0);
	if (strncmp(method, "bswap", 5) == 0) {
		arguments[1] = &count;
	} else if (strncmp(method, "decompress", 10) == 0) {
		arguments[0] = &output_size;
		arguments[1] = &mode;
	}
	Variant result;
	CallableCallError error;
	base.callp(StringName(method), arguments, 3, result, error);
	return 0;
}
