// MissingResource: stands in for a loaded resource whose class cannot be created, keeping its data.
#pragma once

#include "core/io/resource.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"

class MissingResource : public Resource {
	ZMCLASS(MissingResource, Resource);

	HashMap<StringName, Variant> properties;
	String original_class;
	bool recording_properties = false;

protected:
	static void _bind_methods();

public:
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;

	void set_original_class(const String &p_name);
	String get_original_class() const;
	void set_recording_properties(bool p_enable);
	bool is_recording_properties() const;

	// Saved under the class it stands for.
	String get_class_for_saving() const override;
};
