// Fuzz target for JSON: any text parses or fails with a message, and a parsed tree decodes with
// to_native (objects allowed or not) to a value or to null, and writes back as text.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/core_globals.h"
#include "core/io/json.h"
#include "core/object/class_db.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	Variant::register_types();
	ClassDB::register_class<JSON>();
	CoreGlobals::print_error_messages = false;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536 || p_size == 0) {
		return 0;
	}
	const String text = String::utf8(reinterpret_cast<const char *>(p_data + 1), int(p_size - 1));
	Ref<JSON> json;
	json.instantiate();
	if (json->parse(text) != OK) {
		if (json->get_error_message().is_empty()) {
			__builtin_trap();
		}
		return 0;
	}
	const Variant native = JSON::to_native(json->get_data(), p_data[0] & 1);
	JSON::stringify(JSON::from_native(native, p_data[0] & 1));
	return 0;
}
