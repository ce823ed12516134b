// InstancePlaceholder: stands in the tree for a sub-scene loaded later, keeping the values set on it.
#pragma once

#include "scene/main/node.h"

class InstancePlaceholder : public Node {
	ZMCLASS(InstancePlaceholder, Node);

	struct StoredProperty {
		StringName name;
		Variant value;
	};

	String instance_path;
	List<StoredProperty> stored_values;

	void _set_value_on_instance(Node *p_instance, const StoredProperty &p_entry);
	Node *_resolve(Node *p_instance, const NodePath &p_path);

protected:
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	static void _bind_methods();

public:
	void set_instance_path(const String &p_path) { instance_path = p_path; }
	String get_instance_path() const { return instance_path; }
	// A custom scene is any resource whose class registers "instantiate" (a packed scene).
	Node *create_instance(bool p_replace = false, Object *p_custom_scene = nullptr);
	Dictionary get_stored_values(bool p_with_order = false);
};
