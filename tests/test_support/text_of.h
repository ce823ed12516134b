// Test support: engine texts as standard strings, for comparisons and readable failure output.
#pragma once

#include "core/string/string.h"

#include <string>
#include <vector>

// The UTF-8 text of a String, or of any value that has a String form.
template <typename T>
std::string text_of(const T &p_value) {
	return String(p_value).utf8().get_data();
}

// The UTF-8 texts of a sequence of Strings or of values with a String form.
template <typename Sequence>
std::vector<std::string> texts_of(const Sequence &p_values) {
	std::vector<std::string> texts;
	for (const auto &value : p_values) {
		texts.push_back(text_of(value));
	}
	return texts;
}

// The code points of a String, compared exactly (no encoding in between).
inline std::u32string code_points(const String &p_string) {
	return std::u32string(p_string.get_data(), p_string.length());
}
