// XMLParser: a forgiving pull parser over XML text held in memory, one node per read.
#pragma once

#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/templates/vector.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

class XMLParser : public RefCounted {
	ZMCLASS(XMLParser, RefCounted);

public:
	enum NodeType : int32_t {
		NODE_NONE,
		NODE_ELEMENT,
		NODE_ELEMENT_END,
		NODE_TEXT,
		NODE_COMMENT,
		NODE_CDATA,
		NODE_UNKNOWN,
	};

private:
	struct Attribute {
		String name;
		String value;
	};

	uint8_t *data_copy = nullptr;
	const uint8_t *data = nullptr;
	const uint8_t *position = nullptr;
	uint64_t length = 0;
	uint64_t current_line = 0;
	String node_name;
	bool node_empty = false;
	NodeType node_type = NODE_NONE;
	uint64_t node_offset = 0;
	Vector<Attribute> attributes;

	bool _at_end(const uint8_t *p_at) const { return p_at >= data + length || *p_at == 0; }
	void _advance_counting_lines(const uint8_t *&r_at) {
		if (*r_at == '\n') {
			current_line++;
		}
		r_at++;
	}
	void _free_copy();
	void _set_text(const uint8_t *p_data, uint64_t p_length);
	bool _parse_current_node();
	// The bytes up to the next '>' become the node's name; the '>' is stepped over.
	void _take_name_to_close();
	void _parse_element_end();
	void _parse_element_start();
	bool _parse_attribute();
	void _parse_unknown();
	void _parse_cdata();
	void _parse_comment();

protected:
	static void _bind_methods();

public:
	Error read();
	NodeType get_node_type() const { return node_type; }
	String get_node_name() const;
	String get_node_data() const;
	uint64_t get_node_offset() const { return node_offset; }
	int get_attribute_count() const { return int(attributes.size()); }
	String get_attribute_name(int p_idx) const;
	String get_attribute_value(int p_idx) const;
	bool has_attribute(const String &p_name) const;
	String get_named_attribute_value(const String &p_name) const;
	String get_named_attribute_value_safe(const String &p_name) const;
	bool is_empty() const { return node_empty; }
	int get_current_line() const { return int(current_line); }
	void skip_section();
	Error seek(uint64_t p_pos);

	Error open(const String &p_path);
	Error open_buffer(const PackedByteArray &p_buffer);
	// Parses the caller's bytes in place; they must stay alive and unchanged while the parser reads them.
	Error _open_buffer(const uint8_t *p_buffer, size_t p_size);

	~XMLParser() override;
};

VARIANT_ENUM_CAST(XMLParser::NodeType)
