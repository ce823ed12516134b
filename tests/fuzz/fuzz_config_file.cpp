// Fuzz target for ConfigFile::parse: arbitrary text must load or fail with the parse error, and what it
// loaded must encode to text again.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "tests/fuzz/fuzz_support.h"

#include "core/io/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = (fuzz_set_up_core(), true);
	(void)ready;
	if (p_size > (1 << 16)) {
		return 0;
	}
	Ref<ConfigFile> config;
	config.instantiate();
	config->parse(fuzz_text(p_data, p_size));
	config->encode_to_text();
	return 0;
}
