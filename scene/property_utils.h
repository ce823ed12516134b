// PropertyUtils: a property's default for one object, and whether a value differs from it.
#pragma once

#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

class Node;
class Object;
class Script;
class SceneState;
class StringName;

struct SceneStateEntry {
	Ref<SceneState> state;
	int32_t node = -1;
};

class PropertyUtils {
public:
	static bool is_property_value_different(const Object *p_object, const Variant &p_a, const Variant &p_b);
	static Variant get_property_default_value(const Object *p_object, const StringName &p_property,
			bool *r_is_valid = nullptr, const Vector<SceneStateEntry> *p_states_stack = nullptr,
			const Node *p_owner = nullptr, bool *r_is_class_default = nullptr);
	static Vector<SceneStateEntry> build_states_stack(const Node *p_node, const Node *p_owner = nullptr,
			bool *r_instantiated_by_owner = nullptr);
	static bool append_state_chain(const Ref<SceneState> &p_state, const class NodePath &p_path,
			Vector<SceneStateEntry> &r_working);
	static Ref<Script> get_custom_type_script(Object *p_object);
	static void assign_custom_type_script(Object *p_object, const Ref<Script> &p_script);
};
