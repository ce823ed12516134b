// String slicing, splitting into texts and numbers, and joining.
#include "core/string/string.h"

#include <cstring>
#include <limits>

namespace {

// A null C-string separator counts as empty.
String separator_text(const char *p_splitter) {
	return p_splitter == nullptr ? String() : String(p_splitter);
}

// Calls `p_piece(from, end)` for each piece between non-overlapping occurrences of the separator,
// the empty pieces included. An empty separator is never found, so the whole text is one piece.
template <typename PieceFunction>
void for_each_piece(const String &p_text, const String &p_splitter, PieceFunction p_piece) {
	const int length = p_text.length();
	const int splitter_length = p_splitter.length();
	int from = 0;
	while (true) {
		int end = splitter_length == 0 ? -1 : p_text.find(p_splitter, from);
		if (end < 0) {
			end = length;
		}
		p_piece(from, end);
		if (end == length) {
			return;
		}
		from = end + splitter_length;
	}
}

// Parses every kept piece in place in one private copy of the text: the code point after the piece
// is set to 0 for the parse, so no String is made per piece.
template <typename PieceParser>
void parse_pieces(const String &p_text, const String &p_splitter, bool p_allow_empty, PieceParser p_parse) {
	String text = p_text;
	char32_t *data = text.ptrw();
	for_each_piece(p_text, p_splitter, [&](int p_from, int p_end) {
		if (!p_allow_empty && p_end == p_from) {
			return;
		}
		const char32_t saved = data[p_end];
		data[p_end] = 0;
		p_parse(data + p_from, p_end - p_from);
		data[p_end] = saved;
	});
}

} // namespace

String String::get_slice(const String &p_splitter, int p_slice) const {
	if (is_empty() || p_splitter.is_empty() || p_slice < 0) {
		return String();
	}
	int position = find(p_splitter);
	if (position == -1) {
		return *this;
	}
	const int count = length();
	const int splitter_length = p_splitter.length();
	int from = 0;
	for (int slice = 0;; slice++) {
		if (position == -1) {
			position = count;
		}
		if (slice == p_slice) {
			return substr(from, position - from);
		}
		if (position == count) {
			return String();
		}
		from = position + splitter_length;
		position = find(p_splitter, from);
	}
}

String String::get_slice(const char *p_splitter, int p_slice) const {
	return get_slice(separator_text(p_splitter), p_slice);
}

String String::get_slicec(char32_t p_splitter, int p_slice) const {
	if (is_empty() || p_slice < 0) {
		return String();
	}
	const char32_t *text = get_data();
	const int count = length();
	int from = 0;
	int slice = 0;
	for (int i = 0; i <= count; i++) {
		if (i < count && text[i] != p_splitter) {
			continue;
		}
		if (slice == p_slice) {
			return substr(from, i - from);
		}
		slice++;
		from = i + 1;
	}
	return String();
}

int String::get_slice_count(const String &p_splitter) const {
	if (is_empty() || p_splitter.is_empty()) {
		return 0;
	}
	int slices = 1;
	for (int position = find(p_splitter); position != -1; position = find(p_splitter, position + p_splitter.length())) {
		slices++;
	}
	return slices;
}

int String::get_slice_count(const char *p_splitter) const {
	return get_slice_count(separator_text(p_splitter));
}

PackedStringArray String::split(const String &p_splitter, bool p_allow_empty, int p_maxsplit) const {
	PackedStringArray pieces;
	if (is_empty()) {
		if (p_allow_empty) {
			pieces.push_back(String());
		}
		return pieces;
	}
	const int count = length();
	const int splitter_length = p_splitter.length();
	int from = 0;
	while (true) {
		int end;
		if (splitter_length == 0) {
			end = from + 1;
		} else {
			end = find(p_splitter, from);
			if (end < 0) {
				end = count;
			}
		}
		if (p_allow_empty || end > from) {
			if (p_maxsplit > 0 && pieces.size() == p_maxsplit) {
				pieces.push_back(substr(from));
				return pieces;
			}
			pieces.push_back(substr(from, end - from));
		}
		if (end == count) {
			return pieces;
		}
		from = end + splitter_length;
	}
}

PackedStringArray String::split(const char *p_splitter, bool p_allow_empty, int p_maxsplit) const {
	return split(separator_text(p_splitter), p_allow_empty, p_maxsplit);
}

PackedStringArray String::rsplit(const String &p_splitter, bool p_allow_empty, int p_maxsplit) const {
	PackedStringArray reversed;
	const int splitter_length = p_splitter.length();
	int end = length();
	while (true) {
		if (end < splitter_length || (p_maxsplit > 0 && reversed.size() == p_maxsplit)) {
			if (p_allow_empty || end > 0) {
				reversed.push_back(substr(0, end));
			}
			break;
		}
		int left;
		if (splitter_length == 0) {
			left = end > 1 ? end - 1 : -1;
		} else {
			left = rfind(p_splitter, end - splitter_length);
		}
		if (left < 0) {
			// The first piece of the text is added even when empty.
			reversed.push_back(substr(0, end));
			break;
		}
		const int piece_start = left + splitter_length;
		if (p_allow_empty || end > piece_start) {
			reversed.push_back(substr(piece_start, end - piece_start));
		}
		end = left;
	}
	PackedStringArray pieces;
	const int64_t count = reversed.size();
	pieces.resize(count);
	String *destination = pieces.ptrw();
	for (int64_t i = 0; i < count; i++) {
		destination[i] = reversed[count - 1 - i];
	}
	return pieces;
}

PackedStringArray String::rsplit(const char *p_splitter, bool p_allow_empty, int p_maxsplit) const {
	return rsplit(separator_text(p_splitter), p_allow_empty, p_maxsplit);
}

PackedStringArray String::split_on_whitespace(int p_maxsplit) const {
	PackedStringArray words;
	const char32_t *text = get_data();
	const int count = length();
	int i = 0;
	while (i < count) {
		if (text[i] <= 32) {
			i++;
			continue;
		}
		const int start = i;
		while (i < count && text[i] > 32) {
			i++;
		}
		if (p_maxsplit > 0 && words.size() == p_maxsplit) {
			words.push_back(substr(start));
			break;
		}
		words.push_back(substr(start, i - start));
	}
	return words;
}

PackedFloat64Array String::split_floats(const String &p_splitter, bool p_allow_empty) const {
	PackedFloat64Array values;
	if (is_empty()) {
		return values;
	}
	parse_pieces(*this, p_splitter, p_allow_empty, [&](const char32_t *p_piece, int) {
		values.push_back(built_in_strtod(p_piece));
	});
	return values;
}

PackedInt32Array String::split_to_ints(const String &p_splitter, bool p_allow_empty) const {
	PackedInt32Array values;
	if (is_empty()) {
		return values;
	}
	parse_pieces(*this, p_splitter, p_allow_empty, [&](const char32_t *p_piece, int p_length) {
		values.push_back(int32_t(to_int(p_piece, p_length)));
	});
	return values;
}

int String::find_first_key(const PackedStringArray &p_keys, int p_from, int *r_key) const {
	if (p_from < 0 || p_keys.is_empty() || is_empty()) {
		return -1;
	}
	const char32_t *text = get_data();
	const int count = length();
	const int64_t key_count = p_keys.size();
	for (int i = p_from; i < count; i++) {
		for (int64_t k = 0; k < key_count; k++) {
			const String &key = p_keys[k];
			const int key_length = key.length();
			// An empty key would match everywhere and stall the multi-key split.
			if (key_length == 0 || key_length > count - i) {
				continue;
			}
			if (std::memcmp(text + i, key.get_data(), key_length * sizeof(char32_t)) == 0) {
				if (r_key) {
					*r_key = int(k);
				}
				return i;
			}
		}
	}
	return -1;
}

PackedFloat32Array String::split_floats_multi(const PackedStringArray &p_splitters, bool p_allow_empty) const {
	PackedFloat32Array values;
	if (is_empty()) {
		return values;
	}
	String text = *this;
	char32_t *data = text.ptrw();
	const int count = length();
	int from = 0;
	while (true) {
		int key = 0;
		int end = find_first_key(p_splitters, from, &key);
		if (end < 0) {
			end = count;
		}
		if (p_allow_empty || end > from) {
			const char32_t saved = data[end];
			data[end] = 0;
			values.push_back(float(built_in_strtod(data + from)));
			data[end] = saved;
		}
		if (end == count) {
			return values;
		}
		from = end + p_splitters[key].length();
	}
}

String String::join(const PackedStringArray &p_parts) const {
	const int64_t count = p_parts.size();
	if (count == 0) {
		return String();
	}
	if (count == 1) {
		return p_parts[0];
	}
	const int separator_length = length();
	int64_t total = int64_t(separator_length) * (count - 1);
	for (const String &part : p_parts) {
		total += part.length();
	}
	ERR_FAIL_COND_V_MSG(total >= std::numeric_limits<int32_t>::max(), String(), "The joined text would be too long.");
	if (total == 0) {
		return String();
	}
	String result;
	result.resize(total + 1);
	char32_t *destination = result.ptrw();
	const char32_t *separator = get_data();
	for (int64_t i = 0; i < count; i++) {
		if (i > 0 && separator_length > 0) {
			std::memcpy(destination, separator, separator_length * sizeof(char32_t));
			destination += separator_length;
		}
		const int part_length = p_parts[i].length();
		if (part_length > 0) {
			std::memcpy(destination, p_parts[i].get_data(), part_length * sizeof(char32_t));
			destination += part_length;
		}
	}
	*destination = 0;
	return result;
}
