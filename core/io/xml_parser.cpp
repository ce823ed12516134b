// XMLParser: cuts the bytes into nodes at '<' and '>' without validating anything.
#include "core/io/xml_parser.h"

#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/memory.h"
#include "core/variant/variant_format.h"

#include <cstring>

namespace {

bool is_xml_white_space(uint8_t c) {
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Plain ASCII (no zero byte, which ends UTF-8 decoding) is copied as it is: most names and
// values are, and the UTF-8 decoder costs far more per byte.
String utf8_between(const uint8_t *p_begin, const uint8_t *p_end) {
	String text;
	if (p_end <= p_begin) {
		return text;
	}
	const int length = int(p_end - p_begin);
	bool plain = true;
	for (int i = 0; i < length && plain; i++) {
		plain = uint8_t(p_begin[i] - 1) < 0x7F;
	}
	if (plain) {
		text.append_latin1(reinterpret_cast<const char *>(p_begin), length);
	} else {
		text.append_utf8(reinterpret_cast<const char *>(p_begin), length);
	}
	return text;
}

// Entities are decoded only where an ampersand can start one.
String unescaped_between(const uint8_t *p_begin, const uint8_t *p_end) {
	const String text = utf8_between(p_begin, p_end);
	if (p_end > p_begin && memchr(p_begin, '&', size_t(p_end - p_begin)) != nullptr) {
		return text.xml_unescape();
	}
	return text;
}

} // namespace

XMLParser::~XMLParser() {
	_free_copy();
}

void XMLParser::_free_copy() {
	if (data_copy) {
		memdelete_arr(data_copy);
		data_copy = nullptr;
	}
}

void XMLParser::_set_text(const uint8_t *p_data, uint64_t p_length) {
	data = p_data;
	position = p_data;
	length = p_length;
	current_line = 0;
}

Error XMLParser::open(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot open file '%s'.", p_path));
	length = file->get_length();
	ERR_FAIL_COND_V(length < 1, ERR_FILE_CORRUPT);
	_free_copy();
	data_copy = memnew_arr<uint8_t>(length + 1);
	file->get_buffer(data_copy, length);
	data_copy[length] = 0;
	_set_text(data_copy, length);
	return OK;
}

Error XMLParser::open_buffer(const PackedByteArray &p_buffer) {
	ERR_FAIL_COND_V(p_buffer.is_empty(), ERR_INVALID_DATA);
	_free_copy();
	const uint64_t size = uint64_t(p_buffer.size());
	data_copy = memnew_arr<uint8_t>(size + 1);
	memcpy(data_copy, p_buffer.ptr(), size);
	data_copy[size] = 0;
	_set_text(data_copy, size);
	return OK;
}

Error XMLParser::_open_buffer(const uint8_t *p_buffer, size_t p_size) {
	ERR_FAIL_COND_V(p_size == 0, ERR_INVALID_DATA);
	ERR_FAIL_NULL_V(p_buffer, ERR_INVALID_DATA);
	_free_copy();
	_set_text(p_buffer, p_size);
	return OK;
}

Error XMLParser::read() {
	if (position == nullptr || uint64_t(position - data) + 1 >= length || *position == 0) {
		return ERR_FILE_EOF;
	}
	return _parse_current_node() ? OK : ERR_FILE_EOF;
}

Error XMLParser::seek(uint64_t p_pos) {
	ERR_FAIL_NULL_V(data, ERR_FILE_EOF);
	ERR_FAIL_COND_V(p_pos >= length, ERR_FILE_EOF);
	position = data + p_pos;
	return read();
}

bool XMLParser::_parse_current_node() {
	const uint8_t *start = position;
	node_offset = uint64_t(position - data);

	while (!_at_end(position) && *position != '<') {
		_advance_counting_lines(position);
	}
	if (position > start) {
		const uint64_t run = uint64_t(position - start);
		bool all_space = true;
		for (const uint8_t *c = start; c < position; c++) {
			all_space = all_space && is_xml_white_space(*c);
		}
		if (!(run <= 2 && all_space)) {
			node_type = NODE_TEXT;
			node_name = unescaped_between(start, position);
			return true;
		}
	}
	if (_at_end(position)) {
		return false;
	}

	position++;
	const uint8_t next = _at_end(position) ? 0 : *position;
	switch (next) {
		case '/':
			_parse_element_end();
			break;
		case '?':
			_parse_unknown();
			break;
		case '!':
			if (!_at_end(position + 1) && position[1] == '[') {
				_parse_cdata();
			} else {
				_parse_comment();
			}
			break;
		default:
			_parse_element_start();
			break;
	}
	return true;
}

void XMLParser::_parse_element_end() {
	node_type = NODE_ELEMENT_END;
	node_empty = false;
	attributes.clear();
	position++;
	_take_name_to_close();
}

void XMLParser::_parse_unknown() {
	node_type = NODE_UNKNOWN;
	_take_name_to_close();
}

void XMLParser::_take_name_to_close() {
	const uint8_t *begin = position;
	while (!_at_end(position) && *position != '>') {
		_advance_counting_lines(position);
	}
	node_name = utf8_between(begin, position);
	if (!_at_end(position)) {
		position++;
	}
}

void XMLParser::_parse_cdata() {
	node_type = NODE_CDATA;
	for (int i = 0; i < 8; i++) {
		if (_at_end(position)) {
			node_name = String();
			return;
		}
		_advance_counting_lines(position);
	}
	const uint8_t *begin = position;
	while (!_at_end(position)) {
		if (*position == ']' && !_at_end(position + 1) && position[1] == ']' && !_at_end(position + 2) &&
				position[2] == '>') {
			node_name = utf8_between(begin, position);
			position += 3;
			return;
		}
		_advance_counting_lines(position);
	}
	node_name = utf8_between(begin, position);
}

void XMLParser::_parse_comment() {
	node_type = NODE_COMMENT;
	position++;
	const uint8_t *end_of_text = data + length;
	if (!_at_end(position) && *position == '-' && !_at_end(position + 1) && position[1] == '-') {
		position += 2;
		const uint8_t *begin = position;
		// The one scan that passes over zero bytes: only the length bounds it.
		while (position + 3 <= end_of_text) {
			if (position[0] == '-' && position[1] == '-' && position[2] == '>') {
				node_name = utf8_between(begin, position);
				position += 3;
				return;
			}
			_advance_counting_lines(position);
		}
		while (position < end_of_text) {
			_advance_counting_lines(position);
		}
		node_name = utf8_between(begin, position);
		return;
	}

	const uint8_t *begin = position;
	int depth = 1;
	while (!_at_end(position)) {
		if (*position == '<') {
			depth++;
		} else if (*position == '>') {
			depth--;
		}
		if (depth == 0) {
			node_name = utf8_between(begin, position);
			position++;
			return;
		}
		_advance_counting_lines(position);
	}
	node_name = utf8_between(begin, position);
}

bool XMLParser::_parse_attribute() {
	const uint8_t *name_begin = position;
	while (!_at_end(position) && !is_xml_white_space(*position) && *position != '=') {
		position++;
	}
	if (_at_end(position)) {
		return false;
	}
	const uint8_t *name_end = position;
	_advance_counting_lines(position);
	while (!_at_end(position) && *position != '"' && *position != '\'') {
		_advance_counting_lines(position);
	}
	if (_at_end(position)) {
		return false;
	}
	const uint8_t quote = *position;
	position++;
	const uint8_t *value_begin = position;
	while (!_at_end(position) && *position != quote) {
		_advance_counting_lines(position);
	}
	const uint8_t *value_end = position;
	if (!_at_end(position)) {
		position++;
	}
	Attribute attribute;
	attribute.name = utf8_between(name_begin, name_end);
	attribute.value = unescaped_between(value_begin, value_end);
	attributes.push_back(attribute);
	return true;
}

void XMLParser::_parse_element_start() {
	node_type = NODE_ELEMENT;
	node_empty = false;
	attributes.clear();
	const uint8_t *name_begin = position;
	while (!_at_end(position) && !is_xml_white_space(*position) && *position != '>') {
		position++;
	}
	const uint8_t *name_end = position;

	while (!_at_end(position) && *position != '>') {
		if (is_xml_white_space(*position)) {
			_advance_counting_lines(position);
			continue;
		}
		if (*position == '/') {
			position++;
			node_empty = true;
			break;
		}
		if (!_parse_attribute()) {
			break;
		}
	}

	if (name_end > name_begin && name_end[-1] == '/') {
		node_empty = true;
		name_end--;
	}
	node_name = utf8_between(name_begin, name_end);
	if (!_at_end(position)) {
		_advance_counting_lines(position);
	}
}

String XMLParser::get_node_name() const {
	ERR_FAIL_COND_V(node_type == NODE_TEXT, String());
	return node_name;
}

String XMLParser::get_node_data() const {
	ERR_FAIL_COND_V(node_type != NODE_TEXT, String());
	return node_name;
}

String XMLParser::get_attribute_name(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, attributes.size(), String());
	return attributes[p_idx].name;
}

String XMLParser::get_attribute_value(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, attributes.size(), String());
	return attributes[p_idx].value;
}

bool XMLParser::has_attribute(const String &p_name) const {
	for (const Attribute &attribute : attributes) {
		if (attribute.name == p_name) {
			return true;
		}
	}
	return false;
}

String XMLParser::get_named_attribute_value(const String &p_name) const {
	int idx = -1;
	for (int i = 0; i < attributes.size(); i++) {
		if (attributes[i].name == p_name) {
			idx = i;
			break;
		}
	}
	ERR_FAIL_COND_V_MSG(idx < 0, String(), vformat("Attribute not found: '%s'.", p_name));
	return attributes[idx].value;
}

String XMLParser::get_named_attribute_value_safe(const String &p_name) const {
	for (const Attribute &attribute : attributes) {
		if (attribute.name == p_name) {
			return attribute.value;
		}
	}
	return String();
}

void XMLParser::skip_section() {
	if (node_empty) {
		return;
	}
	int depth = 1;
	while (depth > 0 && read() == OK) {
		if (node_type == NODE_ELEMENT && !node_empty) {
			depth++;
		} else if (node_type == NODE_ELEMENT_END) {
			depth--;
		}
	}
}

void XMLParser::_bind_methods() {
	ClassDB::bind_method(D_METHOD("read"), &XMLParser::read);
	ClassDB::bind_method(D_METHOD("get_node_type"), &XMLParser::get_node_type);
	ClassDB::bind_method(D_METHOD("get_node_name"), &XMLParser::get_node_name);
	ClassDB::bind_method(D_METHOD("get_node_data"), &XMLParser::get_node_data);
	ClassDB::bind_method(D_METHOD("get_node_offset"), &XMLParser::get_node_offset);
	ClassDB::bind_method(D_METHOD("get_attribute_count"), &XMLParser::get_attribute_count);
	ClassDB::bind_method(D_METHOD("get_attribute_name", "idx"), &XMLParser::get_attribute_name);
	ClassDB::bind_method(D_METHOD("get_attribute_value", "idx"), &XMLParser::get_attribute_value);
	ClassDB::bind_method(D_METHOD("has_attribute", "name"), &XMLParser::has_attribute);
	ClassDB::bind_method(D_METHOD("get_named_attribute_value", "name"), &XMLParser::get_named_attribute_value);
	ClassDB::bind_method(D_METHOD("get_named_attribute_value_safe", "name"),
			&XMLParser::get_named_attribute_value_safe);
	ClassDB::bind_method(D_METHOD("is_empty"), &XMLParser::is_empty);
	ClassDB::bind_method(D_METHOD("get_current_line"), &XMLParser::get_current_line);
	ClassDB::bind_method(D_METHOD("skip_section"), &XMLParser::skip_section);
	ClassDB::bind_method(D_METHOD("seek", "position"), &XMLParser::seek);
	ClassDB::bind_method(D_METHOD("open", "file"), &XMLParser::open);
	ClassDB::bind_method(D_METHOD("open_buffer", "buffer"), &XMLParser::open_buffer);

	BIND_ENUM_CONSTANT(NODE_NONE);
	BIND_ENUM_CONSTANT(NODE_ELEMENT);
	BIND_ENUM_CONSTANT(NODE_ELEMENT_END);
	BIND_ENUM_CONSTANT(NODE_TEXT);
	BIND_ENUM_CONSTANT(NODE_COMMENT);
	BIND_ENUM_CONSTANT(NODE_CDATA);
	BIND_ENUM_CONSTANT(NODE_UNKNOWN);
}
