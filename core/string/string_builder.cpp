// StringBuilder: collects pieces of text and copies them once, when the String is asked for.
#include "core/string/string_builder.h"

#include <cstring>

void StringBuilder::append(const String &p_text) {
	if (p_text.is_empty()) {
		return;
	}
	string_pieces.push_back(p_text);
	append_order.push_back(-1);
	total_length += p_text.length();
}

void StringBuilder::append(const char *p_text) {
	const int32_t length = int32_t(std::strlen(p_text));
	c_string_pieces.push_back(p_text);
	append_order.push_back(length);
	total_length += length;
}

String StringBuilder::as_string() const {
	if (total_length == 0) {
		return String();
	}
	String result;
	result.resize(int64_t(total_length) + 1);
	char32_t *destination = result.ptrw();
	const String *next_string = string_pieces.begin();
	const char *const *next_c_string = c_string_pieces.begin();
	for (const int32_t entry : append_order) {
		if (entry == -1) {
			const int length = next_string->length();
			std::memcpy(destination, next_string->get_data(), size_t(length) * sizeof(char32_t));
			destination += length;
			next_string++;
			continue;
		}
		// C-string bytes are Latin-1: each byte is its own code point.
		const uint8_t *bytes = reinterpret_cast<const uint8_t *>(*next_c_string);
		for (int32_t i = 0; i < entry; i++) {
			destination[i] = bytes[i];
		}
		destination += entry;
		next_c_string++;
	}
	*destination = 0;
	return result;
}
