// Fuzz target for the files that wrap another file: encrypted sections (with and without magic) and
// compressed files after their magic, read from memory to their end and under seeks.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core
// library, linked with zlib, zstd, brotli's decoder and mbedcrypto.
#include "tests/fuzz/fuzz_support.h"

#include "core/io/file_access_compressed.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"

#include <vector>

namespace {

void fuzz_wrappers_drain(const Ref<FileAccess> &p_file, uint8_t p_seek) {
	uint8_t buffer[1024];
	for (int i = 0; i < 1 << 14 && p_file->get_buffer(buffer, sizeof(buffer)) == sizeof(buffer); i++) {
	}
	p_file->seek(p_seek);
	p_file->get_buffer(buffer, 100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = (fuzz_set_up_core(), true);
	(void)ready;
	if (p_size < 2 || p_size > (1 << 20)) {
		return 0;
	}
	const uint8_t selector = p_data[0];
	std::vector<uint8_t> bytes(p_data + 1, p_data + p_size);
	Ref<FileAccessMemory> memory;
	memory.instantiate();
	memory->open_custom(bytes.data(), bytes.size());

	if (selector % 3 == 2) {
		Ref<FileAccessCompressed> compressed;
		compressed.instantiate();
		if (compressed->open_after_magic(memory) == OK) {
			fuzz_wrappers_drain(compressed, selector);
		}
		return 0;
	}
	Vector<uint8_t> key;
	key.resize(32);
	for (int i = 0; i < 32; i++) {
		key.ptrw()[i] = uint8_t(i);
	}
	Ref<FileAccessEncrypted> encrypted;
	encrypted.instantiate();
	if (encrypted->open_and_parse(memory, key, FileAccessEncrypted::MODE_READ, selector % 3 == 1) == OK) {
		fuzz_wrappers_drain(encrypted, selector);
	}
	return 0;
}
