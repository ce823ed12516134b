// JSON: the tokenizer, the recursive reader and the writer with indentation, sorted keys and markers.
#include "core/io/json.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"
#include "core/variant/variant_internal.h"
#include "core/variant/variant_key_order.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

enum JsonTokenKind : int32_t {
	JSON_TK_CURLY_BRACKET_OPEN,
	JSON_TK_CURLY_BRACKET_CLOSE,
	JSON_TK_BRACKET_OPEN,
	JSON_TK_BRACKET_CLOSE,
	JSON_TK_IDENTIFIER,
	JSON_TK_STRING,
	JSON_TK_NUMBER,
	JSON_TK_COLON,
	JSON_TK_COMMA,
	JSON_TK_EOF,
	JSON_TK_MAX,
};

const char *const json_token_names[JSON_TK_MAX] = { "'{'", "'}'", "'['", "']'", "identifier", "string", "number",
	"':'", "','", "EOF" };

struct JsonToken {
	JsonTokenKind type = JSON_TK_EOF;
	Variant value;
};

// One read over a text's code points.
struct JsonReader {
	const char32_t *text;
	int index;
	int length;
	int line;
	String &error;
};

bool json_hex_digit(char32_t c, uint32_t &r_value) {
	if (c >= '0' && c <= '9') {
		r_value = c - '0';
	} else if (c >= 'a' && c <= 'f') {
		r_value = c - 'a' + 10;
	} else if (c >= 'A' && c <= 'F') {
		r_value = c - 'A' + 10;
	} else {
		return false;
	}
	return true;
}

Error json_fail(JsonReader &r, const String &p_message) {
	r.error = p_message;
	return ERR_PARSE_ERROR;
}

// Four hex digits after a "\u"; index rests on the last one.
Error json_read_hex4(JsonReader &r, uint32_t &r_value) {
	r_value = 0;
	for (int j = 0; j < 4; j++) {
		const char32_t c = r.text[r.index + 1];
		if (c == 0) {
			return json_fail(r, "Unterminated string");
		}
		uint32_t digit = 0;
		if (!json_hex_digit(c, digit)) {
			return json_fail(r, "Malformed hex constant in string");
		}
		r_value = (r_value << 4) | digit;
		r.index++;
	}
	return OK;
}

Error json_read_string(JsonReader &r, JsonToken &r_token) {
	r.index++;
	String content;
	while (true) {
		char32_t c = r.text[r.index];
		if (c == 0) {
			return json_fail(r, "Unterminated string");
		}
		if (c == '"') {
			r.index++;
			break;
		}
		if (c == '\\') {
			r.index++;
			const char32_t next = r.text[r.index];
			switch (next) {
				case 0:
					return json_fail(r, "Unterminated string");
				case '"':
				case '/':
				case '\\':
					c = next;
					break;
				case 'b': c = 8; break;
				case 'f': c = 12; break;
				case 'n': c = 10; break;
				case 'r': c = 13; break;
				case 't': c = 9; break;
				case 'u': {
					uint32_t unit = 0;
					Error err = json_read_hex4(r, unit);
					if (err != OK) {
						return err;
					}
					if (unit >= 0xD800 && unit <= 0xDBFF) {
						if (r.text[r.index + 1] != '\\' || r.text[r.index + 2] != 'u') {
							return json_fail(r, "Invalid UTF-16 sequence in string, unpaired lead surrogate");
						}
						r.index += 2;
						uint32_t trail = 0;
						err = json_read_hex4(r, trail);
						if (err != OK) {
							return err;
						}
						if (trail < 0xDC00 || trail > 0xDFFF) {
							return json_fail(r, "Invalid UTF-16 sequence in string, unpaired lead surrogate");
						}
						c = 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00);
					} else if (unit >= 0xDC00 && unit <= 0xDFFF) {
						return json_fail(r, "Invalid UTF-16 sequence in string, unpaired trail surrogate");
					} else {
						c = unit;
					}
				} break;
				default:
					return json_fail(r, "Invalid escape sequence");
			}
		} else if (c == '\n') {
			r.line++;
		}
		content += c;
		r.index++;
	}
	r_token.type = JSON_TK_STRING;
	r_token.value = content;
	return OK;
}

Error json_get_token(JsonReader &r, JsonToken &r_token) {
	if (r.length < 1) {
		return json_fail(r, "Unknown error getting token");
	}
	while (true) {
		const char32_t c = r.text[r.index];
		switch (c) {
			case 0:
				r_token.type = JSON_TK_EOF;
				return OK;
			case '\n':
				r.line++;
				r.index++;
				continue;
			case '{': r_token.type = JSON_TK_CURLY_BRACKET_OPEN; r.index++; return OK;
			case '}': r_token.type = JSON_TK_CURLY_BRACKET_CLOSE; r.index++; return OK;
			case '[': r_token.type = JSON_TK_BRACKET_OPEN; r.index++; return OK;
			case ']': r_token.type = JSON_TK_BRACKET_CLOSE; r.index++; return OK;
			case ':': r_token.type = JSON_TK_COLON; r.index++; return OK;
			case ',': r_token.type = JSON_TK_COMMA; r.index++; return OK;
			case '"':
				return json_read_string(r, r_token);
			default:
				break;
		}
		if (c <= 32) {
			r.index++;
			continue;
		}
		if (c == '-' || (c >= '0' && c <= '9')) {
			const char32_t *start = r.text + r.index;
			const char32_t *end = start;
			r_token.value = String::to_float(start, &end);
			r_token.type = JSON_TK_NUMBER;
			r.index += int(end - start);
			return OK;
		}
		if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
			const int start = r.index;
			while ((r.text[r.index] >= 'A' && r.text[r.index] <= 'Z') || (r.text[r.index] >= 'a' && r.text[r.index] <= 'z')) {
				r.index++;
			}
			String word;
			word.append_utf32(r.text + start, r.index - start);
			r_token.type = JSON_TK_IDENTIFIER;
			r_token.value = word;
			return OK;
		}
		return json_fail(r, "Unexpected character");
	}
}

Error json_parse_value(JsonReader &r, Variant &value, JsonToken &token, int p_depth);

// The readers below are kept out of line and small: deep documents recurse through them on
// engine threads, whose stacks are 1 MiB.
[[gnu::noinline]] Error json_parse_object(JsonReader &r, Variant &r_value, int p_depth) {
	Dictionary object;
	bool expecting_key = true;
	bool need_comma = false;
	Variant key;
	JsonToken token;
	while (r.index < r.length) {
		Error err = json_get_token(r, token);
		if (err != OK) {
			return err;
		}
		if (expecting_key) {
			if (token.type == JSON_TK_CURLY_BRACKET_CLOSE) {
				r_value = object;
				return OK;
			}
			if (need_comma) {
				if (token.type != JSON_TK_COMMA) {
					return json_fail(r, "Expected '}' or ','");
				}
				need_comma = false;
				continue;
			}
			if (token.type != JSON_TK_STRING) {
				return json_fail(r, "Expected key");
			}
			key = token.value;
			err = json_get_token(r, token);
			if (err != OK) {
				return err;
			}
			if (token.type != JSON_TK_COLON) {
				return json_fail(r, "Expected ':'");
			}
			expecting_key = false;
			continue;
		}
		err = json_parse_value(r, object[key], token, p_depth);
		if (err != OK) {
			return err;
		}
		need_comma = true;
		expecting_key = true;
	}
	return json_fail(r, "Expected '}'");
}

[[gnu::noinline]] Error json_parse_array(JsonReader &r, Variant &r_value, int p_depth) {
	Array array;
	bool need_comma = false;
	JsonToken token;
	while (r.index < r.length) {
		Error err = json_get_token(r, token);
		if (err != OK) {
			return err;
		}
		if (token.type == JSON_TK_BRACKET_CLOSE) {
			r_value = array;
			return OK;
		}
		if (need_comma) {
			if (token.type != JSON_TK_COMMA) {
				return json_fail(r, "Expected ','");
			}
			need_comma = false;
			continue;
		}
		array.push_back(Variant());
		err = json_parse_value(r, array[array.size() - 1], token, p_depth);
		if (err != OK) {
			return err;
		}
		need_comma = true;
	}
	return json_fail(r, "Expected ']'");
}

[[gnu::noinline]] Error json_identifier_value(JsonReader &r, Variant &value, const JsonToken &token) {
	const String id = token.value;
	if (id == "true") {
		value = true;
	} else if (id == "false") {
		value = false;
	} else if (id == "null") {
		value = Variant();
	} else {
		return json_fail(r, vformat("Expected 'true', 'false', or 'null', got '%s'", id));
	}
	return OK;
}

[[gnu::noinline]] Error json_unexpected_token(JsonReader &r, const JsonToken &token) {
	return json_fail(r, vformat("Expected value, got '%s'", String(json_token_names[token.type])));
}

Error json_parse_value(JsonReader &r, Variant &value, JsonToken &token, int p_depth) {
	if (p_depth > Variant::MAX_RECURSION_DEPTH) {
		r.error = "JSON structure is too deep";
		return ERR_OUT_OF_MEMORY;
	}
	switch (token.type) {
		case JSON_TK_CURLY_BRACKET_OPEN:
			return json_parse_object(r, value, p_depth + 1);
		case JSON_TK_BRACKET_OPEN:
			return json_parse_array(r, value, p_depth + 1);
		case JSON_TK_IDENTIFIER:
			return json_identifier_value(r, value, token);
		case JSON_TK_STRING:
		case JSON_TK_NUMBER:
			value = token.value;
			return OK;
		default:
			return json_unexpected_token(r, token);
	}
}

Error json_parse_text(const String &p_json, Variant &r_value, String &r_err_str, int &r_err_line) {
	JsonReader r{ p_json.get_data(), 0, p_json.length(), 0, r_err_str };
	JsonToken token;
	Error err = json_get_token(r, token);
	if (err == OK) {
		err = json_parse_value(r, r_value, token, 0);
	}
	if (err == OK && r.index < r.length) {
		const Error tail = json_get_token(r, token);
		if (tail != OK || token.type != JSON_TK_EOF) {
			r_err_str = "Expected 'EOF'";
			r_value = Variant();
			err = ERR_PARSE_ERROR;
		}
	}
	r_err_line = r.line;
	return err;
}

// ---- Writer ----

std::atomic<bool> json_nan_warned{ false };

// The text being written: grown by doubling and cut to its length once, at the end, so that each
// piece costs a bounds check and a copy rather than a String resize.
class JsonText {
	String &target;
	char32_t *data = nullptr;
	int64_t length = 0;
	int64_t capacity = 0;
	bool failed = false;

	bool grow(int64_t p_needed) {
		int64_t new_capacity = capacity > 0 ? capacity * 2 : 256;
		while (new_capacity < p_needed) {
			new_capacity *= 2;
		}
		if (failed || target.resize(new_capacity + 1) != OK) {
			failed = true;
			return false;
		}
		data = target.ptrw();
		capacity = new_capacity;
		return true;
	}

public:
	explicit JsonText(String &p_target) :
			target(p_target) {}

	// Room for the next p_count characters, or null once the String cannot grow further.
	char32_t *extend(int64_t p_count) {
		if (length + p_count > capacity && !grow(length + p_count)) {
			return nullptr;
		}
		char32_t *at = data + length;
		length += p_count;
		return at;
	}

	void operator+=(const char *p_ascii) {
		const int64_t count = int64_t(std::strlen(p_ascii));
		char32_t *at = extend(count);
		for (int64_t i = 0; at && i < count; i++) {
			at[i] = char32_t(uint8_t(p_ascii[i]));
		}
	}

	void operator+=(const String &p_text) {
		char32_t *at = extend(p_text.length());
		if (at) {
			std::memcpy(at, p_text.get_data(), size_t(p_text.length()) * sizeof(char32_t));
		}
	}

	// A text that outgrew the String keeps what was written before.
	void finish() {
		target.resize(length > 0 ? length + 1 : 0);
		if (length > 0) {
			target.ptrw()[length] = 0;
		}
		ERR_FAIL_COND(failed);
	}
};

struct JsonWriter {
	JsonText &out;
	const String &indent;
	bool sort_keys;
	bool full_precision;
	// The containers being written on the current path, to catch one that contains itself. They stay
	// alive while they are on the path, so pointers to them do, without a reference per container.
	struct PathMarker {
		Variant::Type type;
		const void *container;
	};
	LocalVector<PathMarker> markers;

	template <typename T>
	bool on_path(const T &p_container) const {
		for (const PathMarker &marker : markers) {
			if (marker.type == variant_type_of<T> && static_cast<const T *>(marker.container)->is_same_instance(p_container)) {
				return true;
			}
		}
		return false;
	}

	template <typename T>
	void enter(const T &p_container) {
		markers.push_back({ variant_type_of<T>, &p_container });
	}
};

void json_append_indent(JsonWriter &w, int p_count) {
	for (int i = 0; i < p_count; i++) {
		w.out += w.indent;
	}
}

// The text quoted and escaped as String::json_escape does, in one pass straight into the output,
// except that vertical tabs take the "\u000b" form: JSON has no "\v" escape.
void json_append_quoted(JsonText &r_out, const String &p_text) {
	const char32_t *source = p_text.get_data();
	const int length = p_text.length();
	int64_t extra = 2;
	for (int i = 0; i < length; i++) {
		switch (source[i]) {
			case '\\':
			case '"':
			case '\b':
			case '\f':
			case '\n':
			case '\r':
			case '\t':
				extra += 1;
				break;
			case 0x0B:
				extra += 5;
				break;
			default:
				break;
		}
	}
	char32_t *out = r_out.extend(length + extra);
	if (out == nullptr) {
		return;
	}
	*out++ = '"';
	for (int i = 0; i < length; i++) {
		const char32_t c = source[i];
		char32_t escaped = 0;
		switch (c) {
			case '\\': escaped = '\\'; break;
			case '"': escaped = '"'; break;
			case '\b': escaped = 'b'; break;
			case '\f': escaped = 'f'; break;
			case '\n': escaped = 'n'; break;
			case '\r': escaped = 'r'; break;
			case '\t': escaped = 't'; break;
			case 0x0B:
				for (const char32_t part : U"\\u000b") {
					if (part) {
						*out++ = part;
					}
				}
				continue;
			default:
				*out++ = c;
				continue;
		}
		*out++ = '\\';
		*out++ = escaped;
	}
	*out = '"';
}

void json_write_number(JsonWriter &w, double p_value) {
	if (std::isinf(p_value)) {
		w.out += p_value < 0 ? "-1e99999" : "1e99999";
		return;
	}
	if (std::isnan(p_value)) {
		if (!json_nan_warned.exchange(true)) {
			WARN_PRINT("`NaN` (\"Not a Number\") found in argument passed to JSON.stringify(). `NaN` cannot be "
					   "represented in JSON, so the value has been replaced with `null`. This warning will not be "
					   "printed for any later NaN occurrences.");
		}
		w.out += "null";
		return;
	}
	if (p_value == 0) {
		w.out += "0.0";
		return;
	}
	if (w.full_precision) {
		const String text = String::num_scientific(p_value);
		w.out += text;
		if (text.find_char('.') < 0 && text.find_char('e') < 0) {
			w.out += ".0";
		}
		return;
	}
	int decimals = 14 - int(std::floor(std::log10(std::fabs(p_value))));
	if (decimals < 2) {
		decimals = 1;
	}
	w.out += String::num(p_value, decimals);
}

void json_write(JsonWriter &w, const Variant &p_var, int p_cur_indent);

// The writers below are kept out of line and small: deep values recurse through them on engine
// threads, whose stacks are 1 MiB.
[[gnu::noinline]] void json_write_circular() {
	ERR_FAIL_MSG("Converting circular structure to JSON.");
}

[[gnu::noinline]] void json_open_container(JsonWriter &w, const char *p_bracket) {
	w.out += p_bracket;
	if (!w.indent.is_empty()) {
		w.out += "\n";
	}
}

[[gnu::noinline]] void json_close_container(JsonWriter &w, int p_cur_indent, const char *p_bracket) {
	if (!w.indent.is_empty()) {
		w.out += "\n";
	}
	json_append_indent(w, p_cur_indent);
	w.out += p_bracket;
	w.markers.resize(w.markers.size() - 1);
}

[[gnu::noinline]] void json_separate(JsonWriter &w, bool p_first, int p_cur_indent) {
	if (!p_first) {
		w.out += ",";
		if (!w.indent.is_empty()) {
			w.out += "\n";
		}
	}
	json_append_indent(w, p_cur_indent + 1);
}

void json_write_array(JsonWriter &w, const Array &p_array, int p_cur_indent) {
	if (w.on_path(p_array)) {
		w.out += "\"[...]\"";
		json_write_circular();
		return;
	}
	if (p_array.is_empty()) {
		w.out += "[]";
		return;
	}
	json_open_container(w, "[");
	w.enter(p_array);
	for (int i = 0; i < p_array.size(); i++) {
		json_separate(w, i == 0, p_cur_indent);
		json_write(w, p_array[i], p_cur_indent + 1);
	}
	json_close_container(w, p_cur_indent, "]");
}

[[gnu::noinline]] void json_write_key(JsonWriter &w, const Variant &p_key, int p_cur_indent) {
	if (p_key.get_type() == Variant::STRING) {
		json_append_quoted(w.out, *VariantInternal::get<String>(&p_key));
	} else {
		json_write(w, String(p_key), p_cur_indent + 1);
	}
	w.out += w.indent.is_empty() ? ":" : ": ";
}

void json_write_entry(JsonWriter &w, const KeyValue<Variant, Variant> &p_entry, bool p_first, int p_cur_indent) {
	json_separate(w, p_first, p_cur_indent);
	json_write_key(w, p_entry.key, p_cur_indent);
	json_write(w, p_entry.value, p_cur_indent + 1);
}

void json_write_dictionary(JsonWriter &w, const Dictionary &p_dictionary, int p_cur_indent) {
	if (w.on_path(p_dictionary)) {
		w.out += "\"{...}\"";
		json_write_circular();
		return;
	}
	if (p_dictionary.is_empty()) {
		w.out += "{}";
		return;
	}
	json_open_container(w, "{");
	w.enter(p_dictionary);
	if (w.sort_keys) {
		LocalVector<const KeyValue<Variant, Variant> *> entries;
		dictionary_entries_in_order(p_dictionary, true, entries);
		for (uint32_t i = 0; i < entries.size(); i++) {
			json_write_entry(w, *entries[i], i == 0, p_cur_indent);
		}
	} else {
		bool first = true;
		for (Dictionary::ConstIterator it = p_dictionary.begin(); it != p_dictionary.end();) {
			const KeyValue<Variant, Variant> &entry = *it;
			// The entries are linked nodes: start fetching the next one while this one is written.
			if (++it != p_dictionary.end()) {
				__builtin_prefetch(&*it);
			}
			json_write_entry(w, entry, first, p_cur_indent);
			first = false;
		}
	}
	json_close_container(w, p_cur_indent, "}");
}

[[gnu::noinline]] void json_write_scalar(JsonWriter &w, const Variant &p_var, int p_cur_indent) {
	switch (p_var.get_type()) {
		case Variant::NIL:
			w.out += "null";
			return;
		case Variant::BOOL:
			w.out += *VariantInternal::get<bool>(&p_var) ? "true" : "false";
			return;
		case Variant::INT:
			w.out += String::num_int64(*VariantInternal::get<int64_t>(&p_var));
			return;
		case Variant::FLOAT:
			json_write_number(w, *VariantInternal::get<double>(&p_var));
			return;
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_STRING_ARRAY:
			json_write_array(w, Array(p_var), p_cur_indent);
			return;
		case Variant::STRING:
			json_append_quoted(w.out, *VariantInternal::get<String>(&p_var));
			return;
		default:
			json_append_quoted(w.out, String(p_var));
			return;
	}
}

[[gnu::noinline]] void json_write_too_deep(JsonWriter &w) {
	w.out += "...";
	ERR_FAIL_MSG("JSON structure is too deep. Bailing.");
}

void json_write(JsonWriter &w, const Variant &p_var, int p_cur_indent) {
	if (p_cur_indent > Variant::MAX_RECURSION_DEPTH) {
		json_write_too_deep(w);
		return;
	}
	switch (p_var.get_type()) {
		case Variant::DICTIONARY:
			json_write_dictionary(w, *VariantInternal::get<Dictionary>(&p_var), p_cur_indent);
			return;
		case Variant::ARRAY:
			json_write_array(w, *VariantInternal::get<Array>(&p_var), p_cur_indent);
			return;
		default:
			json_write_scalar(w, p_var, p_cur_indent);
			return;
	}
}

} // namespace

Error JSON::parse(const String &p_json_string, bool p_keep_text) {
	const Error err = json_parse_text(p_json_string, data, error_message, error_line);
	if (err == OK) {
		error_line = 0;
	}
	if (p_keep_text) {
		parsed_text = p_json_string;
	}
	return err;
}

String JSON::stringify(const Variant &p_var, const String &p_indent, bool p_sort_keys, bool p_full_precision) {
	String result;
	JsonText text(result);
	JsonWriter writer{ text, p_indent, p_sort_keys, p_full_precision, {} };
	json_write(writer, p_var, 0);
	text.finish();
	return result;
}

Variant JSON::parse_string(const String &p_json_string) {
	Variant value;
	String error_text;
	int line = 0;
	const Error error = json_parse_text(p_json_string, value, error_text, line);
	ERR_FAIL_COND_V_MSG(error != Error::OK, Variant(),
			vformat("Parse JSON failed. Error at line %d: %s", line, error_text));
	return value;
}

void JSON::set_data(const Variant &p_data) {
	data = p_data;
	parsed_text = String();
}

void JSON::_bind_methods() {
	ClassDB::bind_static_method("JSON", D_METHOD("stringify", "data", "indent", "sort_keys", "full_precision"),
			&JSON::stringify, DEFVAL(""), DEFVAL(true), DEFVAL(false));
	ClassDB::bind_static_method("JSON", D_METHOD("parse_string", "json_string"), &JSON::parse_string);
	ClassDB::bind_method(D_METHOD("parse", "json_text", "keep_text"), &JSON::parse, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_data"), &JSON::get_data);
	ClassDB::bind_method(D_METHOD("set_data", "data"), &JSON::set_data);
	ClassDB::bind_method(D_METHOD("get_parsed_text"), &JSON::get_parsed_text);
	ClassDB::bind_method(D_METHOD("get_error_line"), &JSON::get_error_line);
	ClassDB::bind_method(D_METHOD("get_error_message"), &JSON::get_error_message);
	ClassDB::bind_static_method("JSON", D_METHOD("from_native", "variant", "full_objects"), &JSON::from_native,
			DEFVAL(false));
	ClassDB::bind_static_method("JSON", D_METHOD("to_native", "json", "allow_objects"), &JSON::to_native,
			DEFVAL(false));
	ADD_PROPERTY(PropertyInfo(Variant::NIL, "data", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT),
			"set_data", "get_data");
}
