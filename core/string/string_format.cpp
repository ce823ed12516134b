// Text for people: printf-style formatting, placeholders, padding and byte sizes.
#include "core/string/string.h"

#include "core/math/vector4.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/string/translation_server.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_format.h"

#include <cmath>
#include <cstring>

namespace {

// The fill of pad_decimals and pad_zeros, built once instead of per call.
const String &zero_text() {
	static const String zero = "0";
	return zero;
}

// Makes room for `p_count` more code points at the end of the text; returns where they go.
char32_t *grow_text(String &r_text, int p_count) {
	const int old_length = r_text.length();
	r_text.resize(int64_t(old_length) + p_count + 1);
	char32_t *text = r_text.ptrw();
	text[old_length + p_count] = 0;
	return text + old_length;
}

// Appends a run of the format text as it stands.
void append_code_points(String &r_text, const char32_t *p_from, int p_count) {
	if (p_count <= 0) {
		return;
	}
	std::memcpy(grow_text(r_text, p_count), p_from, size_t(p_count) * sizeof(char32_t));
}

// Widths and precisions are unbounded in the format text, and a format may come from a game's
// data. Padding that would make the result longer than this (64 MiB of text, far beyond anything
// meant to be read) is reported and dropped rather than attempted.
constexpr int64_t MAX_PADDED_LENGTH = int64_t(1) << 24;

int checked_padding(const String &p_result, int p_piece_length, int64_t p_missing) {
	const int64_t padding = p_missing > 0 ? p_missing : 0;
	ERR_FAIL_COND_V_MSG(p_result.length() + int64_t(p_piece_length) + padding > MAX_PADDED_LENGTH, 0,
			"The padded text would be too long.");
	return int(padding);
}

// The decimals of a finite number, padded with zeros to the precision when the result has room.
String padded_decimals(const String &p_result, const String &p_digits, int32_t p_precision) {
	const int point = p_digits.find_char('.');
	// The zeros still missing, and the point when there is none yet.
	const int64_t missing = point == -1 ? int64_t(p_precision) + 1 : int64_t(p_precision) - (p_digits.length() - point - 1);
	if (missing > 0 && checked_padding(p_result, p_digits.length(), missing) == 0) {
		return p_digits;
	}
	return p_digits.pad_decimals(p_precision);
}

// Appends a decimal digit to a width or precision, stopping at the largest 32-bit value rather
// than wrapping round to an unrelated one.
int32_t append_digit(int32_t p_value, uint32_t p_digit) {
	const int64_t value = int64_t(p_value) * 10 + p_digit;
	return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

char32_t *fill(char32_t *p_to, char32_t p_with, int p_count) {
	for (int i = 0; i < p_count; i++) {
		p_to[i] = p_with;
	}
	return p_to + p_count;
}

char32_t *copy_text(char32_t *p_to, const String &p_text) {
	const int length = p_text.length();
	std::memcpy(p_to, p_text.get_data(), size_t(length) * sizeof(char32_t));
	return p_to + length;
}

bool is_number(const Variant &p_value) {
	const Variant::Type type = p_value.get_type();
	return type == Variant::INT || type == Variant::FLOAT;
}

int vector_component_count(Variant::Type p_type) {
	switch (p_type) {
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
			return 2;
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
			return 3;
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
			return 4;
		default:
			return 0;
	}
}

// The per-directive state; a fresh one starts at every '%'.
struct Directive {
	int32_t explicit_position = -1;
	bool show_sign = false;
	bool left_justified = false;
	bool zero_padding = false;
	bool in_decimals = false;
	int32_t width = 0;
	int32_t precision = 6;
	bool as_unsigned = false;
};

// Appends a number's digits padded to the width, written straight into the result rather than
// through lpad, rpad and insert, which would copy the piece each time. The sign goes in front of
// the padding when zeros pad (or the piece is left-justified), else right before the digits.
void append_number(String &r_result, const String &p_digits, const Directive &p_directive, bool p_sign,
		bool p_negative, bool p_zero_pad) {
	const int digit_count = p_digits.length();
	const int sign_count = p_sign ? 1 : 0;
	const int padding = checked_padding(r_result, digit_count + sign_count,
			int64_t(p_directive.width) - sign_count - digit_count);
	const char32_t pad = p_zero_pad ? U'0' : U' ';
	const char32_t sign = p_negative ? U'-' : U'+';

	char32_t *to = grow_text(r_result, digit_count + padding + sign_count);
	if (p_directive.left_justified) {
		if (p_sign) {
			*to++ = sign;
		}
		to = copy_text(to, p_digits);
		fill(to, pad, padding);
		return;
	}
	if (p_sign && p_directive.zero_padding) {
		*to++ = sign;
	}
	to = fill(to, pad, padding);
	if (p_sign && !p_directive.zero_padding) {
		*to++ = sign;
	}
	copy_text(to, p_digits);
}

void append_integer(String &r_result, const Variant &p_value, char32_t p_conversion, const Directive &p_directive) {
	const int64_t value = p_value;
	const int base = p_conversion == 'd' ? 10 : (p_conversion == 'o' ? 8 : 16);
	const bool capitalize = p_conversion == 'X';

	String digits;
	if (p_directive.as_unsigned) {
		// A negative 32-bit value in hexadecimal reads as its 32-bit pattern, as in C.
		const bool low_word = base == 16 && value < 0 && value >= INT32_MIN;
		digits = String::num_uint64(low_word ? uint64_t(uint32_t(value)) : uint64_t(value), base, capitalize);
	} else if (value == INT64_MIN) {
		digits = String::num_int64(value, base, capitalize).substr(1);
	} else {
		digits = String::num_int64(value < 0 ? -value : value, base, capitalize);
	}
	const bool negative = value < 0 && !p_directive.as_unsigned;
	append_number(r_result, digits, p_directive, negative || p_directive.show_sign, negative, p_directive.zero_padding);
}

void append_float(String &r_result, const Variant &p_value, const Directive &p_directive) {
	const double value = p_value;
	const bool finite = std::isfinite(value);
	String digits = String::num(std::fabs(value), p_directive.precision);
	if (finite) {
		digits = padded_decimals(r_result, digits, p_directive.precision);
	}
	const bool negative = std::signbit(value);
	// Infinity and NaN are never padded with zeros.
	append_number(r_result, digits, p_directive, negative || p_directive.show_sign, negative,
			p_directive.zero_padding && finite);
}

void append_vector(String &r_result, const Variant &p_value, int p_components, const Directive &p_directive) {
	const Vector4 vector = p_value;
	r_result += U'(';
	for (int i = 0; i < p_components; i++) {
		const double component = vector[i];
		const bool finite = std::isfinite(component);
		String digits = String::num(std::fabs(component), p_directive.precision);
		if (finite) {
			digits = padded_decimals(r_result, digits, p_directive.precision);
		}
		// Only '-' is ever added: a '+' would make the components hard to read.
		const bool negative = component < 0;
		append_number(r_result, digits, p_directive, negative, negative, p_directive.zero_padding && finite);
		if (i < p_components - 1) {
			r_result += ", ";
		}
	}
	r_result += U')';
}

// Text pieces pad with spaces only, whatever the flags say.
void append_text(String &r_result, const String &p_text, const Directive &p_directive) {
	const int padding = checked_padding(r_result, p_text.length(), int64_t(p_directive.width) - p_text.length());
	char32_t *to = grow_text(r_result, p_text.length() + padding);
	if (p_directive.left_justified) {
		fill(copy_text(to, p_text), U' ', padding);
		return;
	}
	copy_text(fill(to, U' ', padding), p_text);
}

// Sets `r_error_text` and answers false when the value cannot be a %c.
bool format_character(const Variant &p_value, String &r_text, const char *&r_error_text) {
	if (is_number(p_value)) {
		const int32_t code = p_value;
		if (code < 0) {
			r_error_text = "unsigned integer is lower than minimum";
			return false;
		}
		if (code >= 0xD800 && code <= 0xDFFF) {
			r_error_text = "unsigned integer is invalid Unicode character";
			return false;
		}
		if (code > 0x10FFFF) {
			r_error_text = "unsigned integer is greater than maximum";
			return false;
		}
		const char32_t character = char32_t(code);
		r_text = String();
		r_text.append_utf32(&character, 1);
		return true;
	}
	if (p_value.get_type() == Variant::STRING) {
		r_text = p_value;
		if (r_text.length() == 1) {
			return true;
		}
	}
	r_error_text = "%c requires number or single-character string";
	return false;
}

} // namespace

String String::sprintf(const Variant *p_values, int64_t p_count, bool *r_error) const {
	if (r_error) {
		*r_error = true;
	}
	if (p_count < 0) {
		p_count = 0;
	}

	// Most calls have a handful of arguments: their flags stay on the stack.
	constexpr int64_t INLINE_ARGUMENTS = 32;
	uint8_t inline_used[INLINE_ARGUMENTS] = {};
	Vector<uint8_t> heap_used;
	uint8_t *used = inline_used;
	if (p_count > INLINE_ARGUMENTS) {
		heap_used.resize(p_count);
		used = heap_used.ptrw();
		std::memset(used, 0, size_t(p_count));
	}

	const char32_t *format = get_data();
	const int format_length = length();
	String result;
	int64_t implicit_index = 0;
	bool in_directive = false;
	Directive directive;
	int literal_start = 0;
	const char *error_text = nullptr;

	// Picks the argument of a '*' or a conversion; null when there is none.
	auto take_argument = [&]() -> const Variant * {
		const int64_t index = directive.explicit_position != -1 ? int64_t(directive.explicit_position) : implicit_index;
		if (index >= p_count) {
			error_text = "not enough arguments for format string";
			return nullptr;
		}
		used[index] = 1;
		if (directive.explicit_position == -1) {
			implicit_index++;
		}
		return &p_values[index];
	};

	for (int i = 0; i < format_length && error_text == nullptr; i++) {
		const char32_t c = format[i];
		if (!in_directive) {
			if (c == '%') {
				append_code_points(result, format + literal_start, i - literal_start);
				in_directive = true;
				directive = Directive();
			}
			continue;
		}

		switch (c) {
			case '%':
				// The '%' itself starts the next literal run.
				in_directive = false;
				literal_start = i;
				break;
			case '+':
				directive.show_sign = true;
				break;
			case '-':
				directive.left_justified = true;
				break;
			case 'u':
				directive.as_unsigned = true;
				break;
			case '.':
				if (directive.in_decimals) {
					error_text = "too many decimal points in format";
					break;
				}
				directive.precision = 0;
				directive.in_decimals = true;
				break;
			case '0':
			case '1':
			case '2':
			case '3':
			case '4':
			case '5':
			case '6':
			case '7':
			case '8':
			case '9': {
				const uint32_t digit = uint32_t(c - '0');
				if (directive.in_decimals) {
					directive.precision = append_digit(directive.precision, digit);
					break;
				}
				if (c == '0' && directive.width == 0) {
					if (directive.left_justified) {
						WARN_PRINT("'0' flag ignored with '-' flag in string format");
					} else {
						directive.zero_padding = true;
					}
					break;
				}
				directive.width = append_digit(directive.width, digit);
				break;
			}
			case '$':
				if (directive.width >= 1) {
					directive.explicit_position = directive.width - 1;
				}
				directive.width = 0;
				directive.zero_padding = false;
				break;
			case '*': {
				const Variant *value = take_argument();
				if (value == nullptr) {
					break;
				}
				if (!is_number(*value) && vector_component_count(value->get_type()) == 0) {
					error_text = "* wants number or vector";
					break;
				}
				const int32_t size = *value;
				(directive.in_decimals ? directive.precision : directive.width) = size;
				break;
			}
			case 'd':
			case 'o':
			case 'x':
			case 'X':
			case 'f':
			case 's':
			case 'c':
			case 'v': {
				const Variant *value = take_argument();
				if (value == nullptr) {
					break;
				}
				if (c == 's') {
					const String text = *value;
					append_text(result, text, directive);
				} else if (c == 'c') {
					String character;
					if (!format_character(*value, character, error_text)) {
						break;
					}
					append_text(result, character, directive);
				} else if (c == 'v') {
					const int components = vector_component_count(value->get_type());
					if (components == 0) {
						error_text = "%v requires a vector type (Vector2/3/4/2i/3i/4i)";
						break;
					}
					append_vector(result, *value, components, directive);
				} else if (!is_number(*value)) {
					error_text = "a number is required";
					break;
				} else if (c == 'f') {
					append_float(result, *value, directive);
				} else {
					append_integer(result, *value, c, directive);
				}
				in_directive = false;
				literal_start = i + 1;
				break;
			}
			default:
				error_text = "unsupported format character";
				break;
		}
	}

	if (error_text == nullptr) {
		if (in_directive) {
			error_text = "incomplete format";
		} else {
			append_code_points(result, format + literal_start, format_length - literal_start);
			for (int64_t i = 0; i < p_count; i++) {
				if (!used[i]) {
					error_text = "not all arguments converted during string formatting";
					break;
				}
			}
		}
	}
	if (error_text != nullptr) {
		return String(error_text);
	}
	if (r_error) {
		*r_error = false;
	}
	return result;
}

String String::format(const Variant &p_values, const String &p_placeholder) const {
	String result = *this;
	const bool numbered = p_placeholder.find_char('_') != -1;
	const String key_mark = "_";
	auto pattern = [&](const String &p_key) { return p_placeholder.replace(key_mark, p_key); };

	switch (p_values.get_type()) {
		case Variant::OBJECT: {
			// Looked up through the registry, so a freed object counts as null.
			Object *obj = p_values.get_validated_object();
			ERR_FAIL_NULL_V(obj, result);
			List<PropertyInfo> properties;
			obj->get_property_list(&properties);
			for (const PropertyInfo &property : properties) {
				result = result.replace(pattern(property.name), String(obj->get(property.name)));
			}
			return result;
		}
		case Variant::DICTIONARY: {
			const Dictionary values = p_values;
			for (const KeyValue<Variant, Variant> &entry : values) {
				result = result.replace(pattern(String(entry.key)), String(entry.value));
			}
			return result;
		}
		case Variant::ARRAY: {
			const Array values = p_values;
			for (int i = 0; i < values.size(); i++) {
				const Variant &element = values[i];
				if (element.get_type() == Variant::ARRAY) {
					const Array pair = element;
					if (pair.size() != 2) {
						ERR_PRINT(vformat("Invalid format: the inner Array at index %d needs to contain only 2 elements, as a key-value pair.", i));
						continue;
					}
					result = result.replace(pattern(String(pair[0])), String(pair[1]));
				} else if (numbered) {
					result = result.replace(pattern(int_to_string(i)), String(element));
				} else {
					result = result.replace_first(p_placeholder, String(element));
				}
			}
			return result;
		}
		default:
			ERR_PRINT("Invalid type: use Array, Dictionary or Object.");
			return result;
	}
}

String String::lpad(int p_min_length, const String &p_fill) const {
	// In 64 bits: a minimum near INT32_MIN must not wrap around.
	const int64_t missing = int64_t(p_min_length) - length();
	if (missing <= 0) {
		return *this;
	}
	return p_fill.repeat(int(missing)) + *this;
}

String String::rpad(int p_min_length, const String &p_fill) const {
	// In 64 bits: a minimum near INT32_MIN must not wrap around.
	const int64_t missing = int64_t(p_min_length) - length();
	if (missing <= 0) {
		return *this;
	}
	return *this + p_fill.repeat(int(missing));
}

String String::pad_decimals(int p_digits) const {
	String text = *this;
	int point = text.find_char('.');
	if (point == -1) {
		if (p_digits <= 0) {
			return text;
		}
		text += U'.';
		point = text.length() - 1;
	} else if (p_digits <= 0) {
		return text.substr(0, point);
	}
	const int decimals = text.length() - (point + 1);
	if (decimals > p_digits) {
		// Cut, not rounded: the digits were already rounded by whoever made the text.
		return text.substr(0, point + 1 + p_digits);
	}
	return text + zero_text().repeat(p_digits - decimals);
}

String String::pad_zeros(int p_digits) const {
	int end = find_char('.');
	if (end == -1) {
		end = length();
	}
	if (end == 0) {
		return *this;
	}
	const char32_t *text = get_data();
	int begin = 0;
	while (begin < end && (text[begin] < '0' || text[begin] > '9')) {
		begin++;
	}
	const int64_t missing = int64_t(p_digits) - (end - begin);
	if (missing <= 0) {
		return *this;
	}
	return insert(begin, zero_text().repeat(int(missing)));
}

String String::humanize_size(uint64_t p_size) {
	static const char *const units[] = { "KiB", "MiB", "GiB", "TiB", "PiB", "EiB" };
	if (p_size <= 1024) {
		return uint_to_string(p_size) + " " + runtime_translate("B");
	}
	int unit = 0;
	uint64_t divisor = 1024;
	// Exabytes are the last unit: 2^64 is only 16 of them.
	while (unit < 5 && p_size > divisor * 1024) {
		divisor *= 1024;
		unit++;
	}
	const uint64_t whole = p_size / divisor;
	const int decimals = whole < 100 ? 2 : (whole < 1024 ? 1 : 0);
	const String text = String::num(double(p_size) / double(divisor), -1).pad_decimals(decimals);
	return text + " " + runtime_translate(units[unit]);
}

String uint_to_string(uint64_t p_number) {
	return String::num_uint64(p_number);
}

String real_to_string(double p_number) {
	return String::num(p_number, -1);
}

String runtime_translate(const String &p_message, const String &p_context) {
	// The server lives from start-up to shutdown; outside that span texts are shown as written.
	TranslationServer *server = TranslationServer::get_singleton();
	if (server == nullptr) {
		return p_message;
	}
	return server->translate(StringName(p_message), StringName(p_context));
}
