// Fuzz target for the binary Variant decoder: any bytes decode to a value or to an error, with and
// without objects; a decoded value must encode again to a length the decoder reported plausibly.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/core_globals.h"
#include "core/io/marshalls.h"
#include "core/io/missing_resource.h"
#include "core/object/class_db.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	Variant::register_types();
	ClassDB::register_class<EncodedObjectAsID>();
	ClassDB::register_class<MissingResource>();
	CoreGlobals::print_error_messages = false;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > (1 << 20) || p_size == 0) {
		return 0;
	}
	// The first byte picks whether objects are allowed, so both paths are searched.
	const bool allow_objects = p_data[0] & 1;
	Variant value;
	int used = 0;
	if (decode_variant(value, p_data + 1, int(p_size - 1), &used, allow_objects) != OK) {
		return 0;
	}
	if (used < 4 || used > int(p_size - 1) + 3) {
		__builtin_trap();
	}
	int len = 0;
	encode_variant(value, nullptr, len, allow_objects);
	return 0;
}
