// ValueTextWriter: writes one Variant in the text value format that VariantParser reads back.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/error_list.h"
#include "core/variant/variant.h"

class Resource;
class String;

class ValueTextWriter {
public:
	// Gives the reference text of a resource, or an empty text when it does not handle it.
	using ResourceEncoder = String (*)(void *p_user_data, const Ref<Resource> &p_resource);

	// Appends the value's text; nested values are written with p_recursion_count + 1.
	static Error write(const Variant &p_variant, String &r_string, ResourceEncoder p_encode_res_func,
			void *p_encode_res_ud, int p_recursion_count = 0, bool p_compat = true);
	// Replaces the contents of r_string with the value's text.
	static Error write_to_string(const Variant &p_variant, String &r_string, ResourceEncoder p_encode_res_func = nullptr,
			void *p_encode_res_ud = nullptr, bool p_compat = true);
	// The default reference text of a resource path, with its UID when it has one.
	static String resource_reference_text(const String &p_path);
};
