// Fuzz target for the binary resource reader over memory files: plain ("RSRC") and compressed ("RSCC")
// input loads or fails with the reader's error, and the dependency and class queries stay in bounds.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/io/file_access_memory.h"
#include "core/io/resource_format_binary.h"
#include "core/object/class_db.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	ClassDB::register_class<Resource>();
	ClassDB::register_class<ResourceLoader::LoadToken>();
	return 0;
}

namespace {

Ref<FileAccess> fuzz_binary_memory_file(const uint8_t *p_data, size_t p_size) {
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(p_data, p_size);
	return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > (1 << 18)) {
		return 0;
	}
	{
		BinaryResourceParser parser;
		parser.file_path = "res://fuzz.res";
		parser.resource_path = parser.file_path;
		parser.cache_mode = ResourceFormatLoader::CACHE_MODE_IGNORE;
		parser.open(fuzz_binary_memory_file(p_data, p_size));
		parser.load();
	}
	{
		BinaryResourceParser parser;
		parser.file_path = "res://fuzz.res";
		parser.resource_path = parser.file_path;
		List<String> dependencies;
		parser.get_dependencies(fuzz_binary_memory_file(p_data, p_size), &dependencies, true);
	}
	{
		BinaryResourceParser parser;
		HashMap<StringName, bool> classes;
		parser.get_classes_used(fuzz_binary_memory_file(p_data, p_size), &classes);
	}
	return 0;
}
