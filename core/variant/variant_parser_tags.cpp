// VariantParser: bracketed tags and key = value assignments, one item per call.
#include "core/variant/variant_parser.h"

#include "core/templates/local_vector.h"
#include "core/variant/variant_format.h"

namespace {

Error tag_failure(String &r_err_str, const String &p_message, Error p_error = ERR_PARSE_ERROR) {
	r_err_str = p_message;
	return p_error;
}

Error parse_simple_tag(VariantParser::Stream *p_stream, String &r_err_str, VariantParser::ParsedTag &r_tag) {
	const bool bytes_in = p_stream->is_byte_stream();
	LocalVector<char> bytes;
	String name;
	bool escaping = false;
	while (true) {
		const char32_t c = p_stream->read_char();
		if (p_stream->is_at_end()) {
			return tag_failure(r_err_str, "Unexpected EOF while parsing simple tag");
		}
		if (c == ']' && !escaping) {
			break;
		}
		escaping = c == '\\' ? true : false;
		if (bytes_in) {
			bytes.push_back(char(c));
		} else {
			name += c;
		}
	}
	if (bytes_in && !bytes.is_empty()) {
		name.append_utf8(bytes.ptr(), int(bytes.size()));
	}
	r_tag.name = name.strip_edges();
	return OK;
}

} // namespace

Error VariantParser::parse_tag_body(TextToken &token, Stream *p_stream, int &line, String &r_err_str,
		ParsedTag &r_tag, ResourceResolver *p_res_parser, bool p_simple_tag) {
	r_tag.attributes.clear();
	if (token.kind != TOKEN_BRACKET_OPEN) {
		return tag_failure(r_err_str, "Expected '['");
	}
	if (p_simple_tag) {
		r_tag.name = String();
		return parse_simple_tag(p_stream, r_err_str, r_tag);
	}

	get_token(p_stream, token, line, r_err_str);
	if (token.kind != TOKEN_IDENTIFIER) {
		return tag_failure(r_err_str, "Expected identifier (tag name)");
	}
	r_tag.name = token.value;
	bool in_name = true;
	while (true) {
		if (p_stream->is_at_end()) {
			return tag_failure(r_err_str, vformat("Unexpected EOF while parsing tag '%s'", r_tag.name), ERR_FILE_CORRUPT);
		}
		get_token(p_stream, token, line, r_err_str);
		if (token.kind == TOKEN_BRACKET_CLOSE) {
			return OK;
		}
		if (in_name && token.kind == TOKEN_PERIOD) {
			r_tag.name += ".";
			get_token(p_stream, token, line, r_err_str);
		} else if (in_name && token.kind == TOKEN_COLON) {
			r_tag.name += ":";
			get_token(p_stream, token, line, r_err_str);
		} else {
			in_name = false;
		}
		if (token.kind != TOKEN_IDENTIFIER) {
			return tag_failure(r_err_str, "Expected identifier");
		}
		const String id = token.value;
		if (in_name) {
			r_tag.name += id;
			continue;
		}
		get_token(p_stream, token, line, r_err_str);
		if (token.kind != TOKEN_EQUAL) {
			return tag_failure(r_err_str, "Expected '=' after identifier");
		}
		get_token(p_stream, token, line, r_err_str);
		Variant value;
		const Error err = parse_value_from_token(token, value, p_stream, line, r_err_str, p_res_parser);
		if (err != OK) {
			return err;
		}
		r_tag.attributes[id] = value;
	}
}

Error VariantParser::parse_next_tag(Stream *p_stream, int &line, String &r_err_str, ParsedTag &r_tag,
		ResourceResolver *p_res_parser, bool p_simple_tag) {
	TextToken token;
	get_token(p_stream, token, line, r_err_str);
	if (token.kind == TOKEN_EOF) {
		return ERR_FILE_EOF;
	}
	if (token.kind != TOKEN_BRACKET_OPEN) {
		return tag_failure(r_err_str, "Expected '['");
	}
	return parse_tag_body(token, p_stream, line, r_err_str, r_tag, p_res_parser, p_simple_tag);
}

Error VariantParser::parse_tag_or_assignment(Stream *p_stream, int &line, String &r_err_str, ParsedTag &r_tag,
		String &r_assign, Variant &r_value, ResourceResolver *p_res_parser, bool p_simple_tag) {
	r_assign = String();
	String what;
	while (true) {
		char32_t c;
		if (p_stream->pending_char) {
			c = p_stream->pending_char;
			p_stream->pending_char = 0;
		} else {
			c = p_stream->read_char();
		}
		if (p_stream->is_at_end()) {
			return ERR_FILE_EOF;
		}

		if (c == ';') {
			while (true) {
				const char32_t ch = p_stream->read_char();
				if (p_stream->is_at_end()) {
					return ERR_FILE_EOF;
				}
				if (ch == '\n') {
					line++;
					break;
				}
			}
			continue;
		}
		if (c == '[' && what.is_empty()) {
			p_stream->pending_char = c;
			return parse_next_tag(p_stream, line, r_err_str, r_tag, p_res_parser, p_simple_tag);
		}
		if (c <= 32) {
			if (c == '\n') {
				line++;
			}
			continue;
		}
		if (c == '"') {
			p_stream->pending_char = c;
			TextToken token;
			const Error err = get_token(p_stream, token, line, r_err_str);
			if (err != OK) {
				return err;
			}
			if (token.kind != TOKEN_STRING) {
				return tag_failure(r_err_str, "Error reading quoted string", ERR_INVALID_DATA);
			}
			what = token.value;
			continue;
		}
		if (c == '=') {
			r_assign = what;
			TextToken token;
			get_token(p_stream, token, line, r_err_str);
			return parse_value_from_token(token, r_value, p_stream, line, r_err_str, p_res_parser);
		}
		what += c;
	}
}
