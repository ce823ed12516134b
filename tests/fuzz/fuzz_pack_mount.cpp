// Fuzz target for mounting packs and zip archives: arbitrary bytes are written to a file, mounted through
// the registry, and every registered member is opened and read to its end. Damaged input must give the
// sources' errors, never a crash, hang, leak or an allocation of a claimed size.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core and
// drivers libraries, linked with zlib, zstd, brotli's decoder, minizip and mbedcrypto.
#include "tests/fuzz/fuzz_support.h"

#include "core/io/dir_access_pack.h"
#include "core/io/file_access.h"
#include "core/io/pack_registry.h"
#include "core/io/zip_archive.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void fuzz_pack_read_tree(PackDir *p_dir, const String &p_path, int p_depth) {
	if (p_depth > 64) {
		return;
	}
	for (const KeyValue<String, bool> &file : p_dir->file_names) {
		Ref<FileAccess> member = FileAccess::open(p_path.path_join(file.key), FileAccess::READ);
		if (member.is_null()) {
			continue;
		}
		uint8_t buffer[4096];
		for (int i = 0; i < 4096 && member->get_buffer(buffer, sizeof(buffer)) == sizeof(buffer); i++) {
		}
		member->seek(0);
		member->get_buffer(buffer, 16);
	}
	for (const KeyValue<String, PackDir *> &child : p_dir->children) {
		fuzz_pack_read_tree(child.value, p_path.path_join(child.key), p_depth + 1);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = (fuzz_set_up_core(), FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM),
			FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES),
			DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM), true);
	(void)ready;
	if (p_size < 1 || p_size > (1 << 20)) {
		return 0;
	}
	// The first byte picks the format by the file's extension.
	const std::string path = "/tmp/zemlo-fuzz-pack-" + std::to_string(getpid()) + ((p_data[0] & 1) ? ".zip" : ".pck");
	FILE *file = fopen(path.c_str(), "wb");
	if (!file) {
		return 0;
	}
	fwrite(p_data + 1, 1, p_size - 1, file);
	fclose(file);

	PackRegistry *registry = memnew<PackRegistry>();
	registry->add_source(ZipArchive::get_singleton());
	if (registry->mount_pack(String::utf8(path.c_str())) == OK) {
		fuzz_pack_read_tree(registry->get_root_dir(), "res://", 0);
	}
	memdelete(registry);
	unlink(path.c_str());
	return 0;
}
