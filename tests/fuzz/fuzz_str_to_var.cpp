// Fuzz target for the text value reader: str_to_var's one value, then the tag reader in its simple
// and full forms over the same text. Every read ends in a value or an error message.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_parser.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	const String text = fuzz_text(p_data, p_size);
	{
		VariantParser::StreamString stream;
		stream.text = text;
		Variant value;
		String error_text;
		int line = 0;
		const Error err = VariantParser::parse_single_value(&stream, value, error_text, line);
		if (err != OK && err != ERR_FILE_EOF && error_text.is_empty()) {
			__builtin_trap();
		}
	}
	for (bool simple : { true, false }) {
		VariantParser::StreamString stream;
		stream.text = text;
		int line = 0;
		// Each call consumes at least one character, so the text bounds the loop.
		for (int64_t items = 0; items <= int64_t(p_size); items++) {
			VariantParser::ParsedTag tag;
			String key;
			Variant value;
			String error_text;
			if (VariantParser::parse_tag_or_assignment(&stream, line, error_text, tag, key, value, nullptr, simple) != OK) {
				break;
			}
		}
	}
	return 0;
}
