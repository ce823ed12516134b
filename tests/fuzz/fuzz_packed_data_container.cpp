// Fuzz target for PackedDataContainer over a damaged "__data__": every size, keyed read and
// iteration, also through nested refs, gives a value or null and stays inside the buffer.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/core_globals.h"
#include "core/io/packed_data_container.h"
#include "core/object/class_db.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void walk(Object *p_container, int p_depth) {
	if (p_depth > 8) {
		return;
	}
	Array state{ Variant() };
	int steps = 0;
	if (bool(p_container->call("_iter_init", state))) {
		do {
			const Variant key = p_container->call("_iter_get", state[0]);
			bool valid = false;
			const Variant value = p_container->get_keyed(key, valid);
			if (Object *nested = value.get_validated_object()) {
				walk(nested, p_depth + 1);
			}
		} while (++steps < 64 && bool(p_container->call("_iter_next", state)));
	}
	for (int64_t i = -1; i < 4; i++) {
		bool valid = false;
		const Variant value = p_container->get_keyed(i, valid);
		if (Object *nested = value.get_validated_object()) {
			walk(nested, p_depth + 1);
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	Variant::register_types();
	ClassDB::register_class<PackedDataContainer>();
	ClassDB::register_class<PackedDataContainerRef>();
	CoreGlobals::print_error_messages = false;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	PackedByteArray data;
	data.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(data.ptrw(), p_data, p_size);
	}
	Ref<PackedDataContainer> container;
	container.instantiate();
	container->set("__data__", data);
	walk(container.ptr(), 0);
	return 0;
}
