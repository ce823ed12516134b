// StringBuilder: collects pieces of text and copies them once, when the String is asked for.
#pragma once

#include "core/string/string.h"
#include "core/templates/local_vector.h"

#include <cstdint>

class StringBuilder {
	int32_t total_length = 0;
	LocalVector<String> string_pieces;
	LocalVector<const char *> c_string_pieces;
	// One entry per append: -1 takes the next String piece, any other value is the byte length
	// of the next C-string piece.
	LocalVector<int32_t> append_order;

public:
	void append(const String &p_text);
	// The text is not copied: it must stay alive until as_string.
	void append(const char *p_text);

	int32_t get_string_length() const { return total_length; }
	String as_string() const;
};
