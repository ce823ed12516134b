// Fuzz target for the in-place rewrites of binary resource files: the first byte picks set_uid or
// rename_dependencies, the rest is the file; each rewrites it or fails, leaving no suffixed file behind
// on success.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core and drivers libraries.
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/resource_format_binary.h"
#include "core/object/class_db.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM);
	ClassDB::register_class<Resource>();
	ClassDB::register_class<ResourceLoader::LoadToken>();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0 || p_size > 65536) {
		return 0;
	}
	char path[] = "/tmp/zemlo-fuzz-rewrite-XXXXXX";
	const int fd = mkstemp(path);
	if (fd < 0) {
		return 0;
	}
	const ssize_t written = write(fd, p_data + 1, p_size - 1);
	close(fd);
	const String file = String::utf8(path);
	if (written == ssize_t(p_size - 1)) {
		if (p_data[0] & 1) {
			BinaryResourceWriter::set_uid(file, ResourceUID::ID(p_data[0]) << 8);
		} else {
			HashMap<String, String> renames;
			renames["res://a.res"] = "res://b.res";
			Ref<ResourceFormatLoaderBinary> loader;
			loader.instantiate();
			loader->rename_dependencies(file, renames);
		}
	}
	unlink(path);
	unlink((String(path) + ".uidren").utf8().get_data());
	unlink((String(path) + ".depren").utf8().get_data());
	return 0;
}
