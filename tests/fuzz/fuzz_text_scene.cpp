// Fuzz target for the text scene and resource format: loading arbitrary bytes, the inspection and
// rename operations over them, and bundled scene dictionaries decoded from bytes then instantiated.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core and
// scene libraries.
#include "core/io/file_access_memory.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "scene/main/instance_placeholder.h"
#include "scene/main/node.h"
#include "scene/resources/packed_scene.h"
#include "scene/resources/resource_format_text.h"
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	ClassDB::register_class<Resource>();
	ClassDB::register_class<ResourceLoader::LoadToken>();
	ClassDB::register_class<Node>();
	ClassDB::register_class<InstancePlaceholder>();
	ClassDB::register_class<SceneState>();
	ClassDB::register_class<PackedScene>();
	return 0;
}

namespace {

Ref<FileAccess> fuzz_text_memory_file(const uint8_t *p_data, size_t p_size) {
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(p_data, p_size);
	return file;
}

// The rename writes its temporary file beside the path it is given.
String fuzz_text_rename_path() {
	static const String path = "/tmp/zemlo-fuzz-text-" + int_to_string(getpid()) + ".tscn";
	return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > (1 << 16)) {
		return 0;
	}
	{
		TextResourceParser parser;
		parser.open_file(fuzz_text_memory_file(p_data, p_size), false);
		parser.load();
		// Whatever scene the bytes make must instantiate or refuse without harm.
		const Ref<PackedScene> scene(Object::cast_to<PackedScene>(parser.get_loaded_resource().ptr()));
		if (scene.is_valid()) {
			if (Node *root = scene->instantiate()) {
				memdelete(root);
			}
		}
	}
	{
		TextResourceParser parser;
		List<String> dependencies;
		parser.get_dependencies(fuzz_text_memory_file(p_data, p_size), &dependencies, true);
	}
	{
		TextResourceParser parser;
		parser.open_file(fuzz_text_memory_file(p_data, p_size), false);
		HashMap<StringName, bool> classes;
		parser.get_classes_used(&classes);
	}
	{
		TextResourceParser parser;
		HashMap<String, String> map;
		map.insert("res://a.tscn", "res://b.tscn");
		parser.rename_dependencies(fuzz_text_memory_file(p_data, p_size), fuzz_text_rename_path(), map);
		TextResourceParser header;
		header.read_header_type(fuzz_text_memory_file(p_data, p_size));
	}
	{
		Variant decoded;
		if (decode_variant(decoded, p_data, int(p_size), nullptr, false) == OK &&
				decoded.get_type() == Variant::DICTIONARY) {
			Ref<PackedScene> scene;
			scene.instantiate();
			scene->get_state()->set_bundled_scene(decoded);
			if (Node *root = scene->instantiate()) {
				memdelete(root);
			}
			scene->get_state()->clear();
		}
	}
	return 0;
}
