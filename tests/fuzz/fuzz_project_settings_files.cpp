// Fuzz target for the settings file readers: the first byte picks "project.binary" or the text form,
// the rest is the file; either loads into the store or is refused with a report.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core and drivers libraries.
#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "drivers/unix/file_access_unix.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <unistd.h>

namespace {

ProjectSettings *fuzz_settings = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	fuzz_settings = memnew<ProjectSettings>();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0 || p_size > 65536) {
		return 0;
	}
	char path[] = "/tmp/zemlo-fuzz-settings-XXXXXX";
	const int fd = mkstemp(path);
	if (fd < 0) {
		return 0;
	}
	const ssize_t written = write(fd, p_data + 1, p_size - 1);
	close(fd);
	if (written == ssize_t(p_size - 1)) {
		if (p_data[0] & 1) {
			fuzz_settings->_load_settings_binary(String::utf8(path));
		} else {
			fuzz_settings->_load_settings_text(String::utf8(path));
		}
	}
	unlink(path);
	return 0;
}
