// Fuzz target for the file readers over a memory file: lines, tokens, CSV records, pascal strings and
// typed reads on arbitrary bytes must stay inside the buffer and never allocate beyond what is left.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core
// library; seeds in tests/fuzz/corpus/file_readers.
#include "core/core_globals.h"
#include "core/io/file_access_memory.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Reports of malformed input are expected; keep them off the console.
bool quiet_setup() {
	CoreGlobals::print_error_messages = false;
	StringName::setup();
	Variant::register_types();
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = quiet_setup();
	(void)ready;
	if (p_size == 0 || p_size > 65536) {
		return 0;
	}
	// The first byte picks the byte order and the reader that runs until the end; the rest is the file,
	// in an exact-size copy so that any overrun is caught.
	const uint8_t selector = p_data[0];
	std::vector<uint8_t> bytes(p_data + 1, p_data + p_size);
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(bytes.data(), bytes.size());
	file->set_big_endian(selector & 0x80);

	const uint64_t length = bytes.size();
	for (int step = 0; step < 4096 && !file->eof_reached(); step++) {
		const uint64_t before = file->get_position();
		switch ((selector + step) % 7) {
			case 0:
				file->get_line();
				break;
			case 1:
				file->get_token();
				break;
			case 2:
				file->get_csv_line(selector & 0x40 ? ";" : ",");
				break;
			case 3:
				file->get_pascal_string();
				break;
			case 4:
				file->get_half();
				file->get_double();
				break;
			case 5:
				file->get_buffer(int64_t(selector) * 3);
				break;
			default:
				file->reals_are_double = selector & 0x20;
				file->get_real();
				file->get_64();
				break;
		}
		if (file->get_position() > length || file->get_position() < before) {
			__builtin_trap();
		}
	}
	file->seek(0);
	file->get_as_utf8_string();
	return 0;
}
