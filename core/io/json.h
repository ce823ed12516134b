// JSON: a resource that parses JSON text into values and writes values as JSON text.
#pragma once

#include "core/io/resource.h"
#include "core/string/string.h"
#include "core/variant/variant.h"

class JSON : public Resource {
	ZMCLASS(JSON, Resource);

	String parsed_text;
	Variant data;
	String error_message;
	int error_line = 0;

protected:
	static void _bind_methods();

public:
	Error parse(const String &p_json_string, bool p_keep_text = false);
	String get_parsed_text() const { return parsed_text; }

	static String stringify(const Variant &p_var, const String &p_indent = "", bool p_sort_keys = true,
			bool p_full_precision = false);
	static Variant parse_string(const String &p_json_string);

	Variant get_data() const { return data; }
	void set_data(const Variant &p_data);
	int get_error_line() const { return error_line; }
	String get_error_message() const { return error_message; }

	// The typed encoding: every value as a JSON-compatible tree that keeps its exact type.
	static Variant from_native(const Variant &p_variant, bool p_full_objects = false);
	static Variant to_native(const Variant &p_json, bool p_allow_objects = false);
};
