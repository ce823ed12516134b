// Fuzz target for the reader of the UID cache file: any bytes load their whole entries or end with
// ERR_FILE_CORRUPT at the file's end, never allocating past it.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core and drivers libraries.
#include "core/io/file_access.h"
#include "core/io/resource_uid.h"
#include "drivers/unix/file_access_unix.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	char path[] = "/tmp/zemlo-fuzz-uid-cache-XXXXXX";
	const int fd = mkstemp(path);
	if (fd < 0) {
		return 0;
	}
	const ssize_t written = write(fd, p_data, p_size);
	close(fd);
	if (written == ssize_t(p_size)) {
		ResourceUID::get_singleton()->load_from_file(String::utf8(path), true);
	}
	unlink(path);
	return 0;
}
