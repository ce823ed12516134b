// TranslationDomain: pseudolocalization, the test transform that makes untranslated texts and tight layouts show.
#include "core/string/translation_domain.h"

#include <cmath>

namespace translation_domain_pseudolocalize {

// Replacements of 'A'..'Z' then 'a'..'z'; a second code point is a combining accent.
const char32_t accented_letters[52][2] = {
	{ 0x00C5, 0 }, { 0x00DF, 0 }, { 0x00C7, 0 }, { 0x00D0, 0 }, { 0x00C9, 0 }, { 'F', 0x0301 }, { 0x011C, 0 },
	{ 0x0124, 0 }, { 0x0128, 0 }, { 0x0134, 0 }, { 0x0138, 0 }, { 0x0141, 0 }, { 0x1E3E, 0 }, { 0x0439, 0 },
	{ 0x00D6, 0 }, { 0x1E54, 0 }, { 'Q', 0x0301 }, { 0x0158, 0 }, { 0x015C, 0 }, { 0x0166, 0 }, { 0x0168, 0 },
	{ 0x1E7C, 0 }, { 0x0174, 0 }, { 'X', 0x0301 }, { 0x0178, 0 }, { 0x017D, 0 },
	{ 0x00E1, 0 }, { 0x1E05, 0 }, { 0x0107, 0 }, { 'd', 0x0301 }, { 0x00E9, 0 }, { 'f', 0x0301 }, { 0x01F5, 0 },
	{ 'h', 0x0300 }, { 0x00ED, 0 }, { 0x01F0, 0 }, { 0x1E31, 0 }, { 0x0142, 0 }, { 'm', 0x0300 }, { 0x1F75, 0 },
	{ 0x00F4, 0 }, { 0x1E55, 0 }, { 'q', 0x0301 }, { 0x0155, 0 }, { 0x0161, 0 }, { 0x0167, 0 }, { 0x00FC, 0 },
	{ 0x1E7D, 0 }, { 0x0175, 0 }, { 'x', 0x0301 }, { 0x00FD, 0 }, { 0x017A, 0 },
};

bool is_placeholder_at(const String &p_text, int p_index) {
	if (p_text[p_index] != '%' || p_index + 1 >= p_text.length()) {
		return false;
	}
	const char32_t kind = p_text[p_index + 1];
	return kind == 's' || kind == 'c' || kind == 'd' || kind == 'o' || kind == 'x' || kind == 'X' || kind == 'f';
}

bool is_vowel(char32_t p_char) {
	switch (p_char) {
		case 'a': case 'e': case 'i': case 'o': case 'u':
		case 'A': case 'E': case 'I': case 'O': case 'U':
			return true;
		default:
			return false;
	}
}

// Builds a new text left to right; a skipped placeholder goes through `p_placeholder`, every
// other character through `p_character`.
template <typename Character, typename Placeholder>
String transform_text(const String &p_text, bool p_skip_placeholders, const Character &p_character,
		const Placeholder &p_placeholder) {
	String result;
	for (int i = 0; i < p_text.length(); i++) {
		if (p_skip_placeholders && is_placeholder_at(p_text, i)) {
			p_placeholder(result, p_text[i], p_text[i + 1]);
			i++;
			continue;
		}
		p_character(result, p_text[i]);
	}
	return result;
}

void copy_placeholder(String &r_result, char32_t p_first, char32_t p_second) {
	r_result += p_first;
	r_result += p_second;
}

} // namespace translation_domain_pseudolocalize

using namespace translation_domain_pseudolocalize;

StringName TranslationDomain::pseudolocalize(const StringName &p_message) const {
	if (p_message == StringName()) {
		return p_message;
	}
	const PseudolocalizationConfig &config = pseudolocalization;
	String text = p_message;
	const int original_length = text.length();
	const bool skip = config.skip_placeholders;
	if (config.override) {
		text = transform_text(
				text, skip, [](String &r_result, char32_t) { r_result += char32_t('*'); }, copy_placeholder);
	}
	if (config.double_vowels) {
		text = transform_text(
				text, skip,
				[](String &r_result, char32_t p_char) {
					r_result += p_char;
					if (is_vowel(p_char)) {
						r_result += p_char;
					}
				},
				copy_placeholder);
	}
	if (config.replace_with_accents) {
		text = transform_text(
				text, skip,
				[](String &r_result, char32_t p_char) {
					int index = -1;
					if (p_char >= 'A' && p_char <= 'Z') {
						index = int(p_char - 'A');
					} else if (p_char >= 'a' && p_char <= 'z') {
						index = 26 + int(p_char - 'a');
					}
					if (index == -1) {
						r_result += p_char;
						return;
					}
					r_result += accented_letters[index][0];
					if (accented_letters[index][1] != 0) {
						r_result += accented_letters[index][1];
					}
				},
				copy_placeholder);
	}
	if (config.fake_bidi) {
		constexpr char32_t right_to_left_override = 0x202E;
		constexpr char32_t pop_direction = 0x202C;
		String marked;
		marked += right_to_left_override;
		marked += transform_text(
				text, skip,
				[](String &r_result, char32_t p_char) {
					if (p_char == '\n') {
						r_result += pop_direction;
						r_result += p_char;
						r_result += right_to_left_override;
						return;
					}
					r_result += p_char;
				},
				[](String &r_result, char32_t p_first, char32_t p_second) {
					r_result += pop_direction;
					r_result += p_first;
					r_result += p_second;
					r_result += right_to_left_override;
				});
		marked += pop_direction;
		text = marked;
	}
	// A negative ratio gives a negative count, which the repetition refuses: no padding then.
	const int padding_count = int(float(original_length) * config.expansion_ratio * 0.5f);
	const String padding = String("_").repeat(padding_count);
	return StringName(config.prefix + padding + text + padding + config.suffix);
}
