// Fuzz target for XMLParser over a buffer of exactly the input's size (no terminating zero), given to
// _open_buffer: every node read, skip and seek stays inside the buffer.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/io/xml_parser.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536 || p_size == 0) {
		return 0;
	}
	// A heap copy of exactly the input's size, so the sanitizer sees any read past it.
	std::vector<uint8_t> exact(p_data, p_data + p_size);
	Ref<XMLParser> parser;
	parser.instantiate();
	if (parser->_open_buffer(exact.data(), exact.size()) != OK) {
		return 0;
	}
	std::vector<uint64_t> offsets;
	while (parser->read() == OK) {
		offsets.push_back(parser->get_node_offset());
		for (int i = 0; i < parser->get_attribute_count(); i++) {
			parser->get_attribute_value(i);
		}
		if (parser->get_node_type() == XMLParser::NODE_ELEMENT && (offsets.size() % 3) == 0) {
			parser->skip_section();
		}
	}
	for (uint64_t offset : offsets) {
		parser->seek(offset);
	}
	return 0;
}
