// PropertyUtils: defaults from scene states, scripts and classes, and the difference test used when storing.
#include "scene/property_utils.h"

#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/variant/array.h"
#include "core/variant/variant_format.h"
#include "scene/main/node.h"
#include "scene/resources/packed_scene.h"

#include <cmath>

namespace {

const StringName &custom_type_script_meta() {
	static const StringName name("_custom_type_script");
	return name;
}

const Node *property_utils_node_of(const Variant &p_value) {
	if (p_value.get_type() != Variant::OBJECT) {
		return nullptr;
	}
	return Object::cast_to<Node>(static_cast<Object *>(p_value));
}

// A null object compares as nil.
Variant property_utils_nil_if_null(const Variant &p_value) {
	if (p_value.get_type() == Variant::OBJECT && static_cast<Object *>(p_value) == nullptr) {
		return Variant();
	}
	return p_value;
}

bool property_utils_generated_element(const String &p_name) {
	const int slash = p_name.rfind("/");
	if (slash == -1 || slash == p_name.length() - 1) {
		return false;
	}
	for (int i = slash + 1; i < p_name.length(); i++) {
		if (p_name[i] < '0' || p_name[i] > '9') {
			return false;
		}
	}
	return true;
}

// The scene states of a node never exist in this runtime: nothing instantiates in an edit state.
Ref<SceneState> property_utils_inherited_state(const Node *) {
	return Ref<SceneState>();
}

Ref<SceneState> property_utils_instance_state(const Node *) {
	return Ref<SceneState>();
}

} // namespace

bool PropertyUtils::is_property_value_different(const Object *p_object, const Variant &p_a, const Variant &p_b) {
	const Node *node = Object::cast_to<Node>(p_object);
	if (p_a.get_type() == Variant::NODE_PATH && node) {
		if (const Node *target = property_utils_node_of(p_b)) {
			return !p_a.hash_compare(node->get_path_to(const_cast<Node *>(target)));
		}
	}
	if (p_a.get_type() == Variant::FLOAT && p_b.get_type() == Variant::FLOAT) {
		const float a = float(double(p_a));
		const float b = float(double(p_b));
		if (a == b) {
			return false;
		}
		if (std::isnan(a) || std::isnan(b)) {
			return true;
		}
		return !(std::fabs(a - b) < std::fmax(std::fabs(a) * 0.00001f, 0.00001f));
	}
	if (p_a.get_type() == Variant::ARRAY && p_b.get_type() == Variant::ARRAY && node) {
		const Array a = p_a;
		const Array b = p_b;
		if (!a.is_empty() && a.size() == b.size() && a[0].get_type() == Variant::NODE_PATH &&
				b[0].get_type() == Variant::OBJECT) {
			for (int i = 0; i < a.size(); i++) {
				const Node *target = property_utils_node_of(b[i]);
				if (!target || !a[i].hash_compare(node->get_path_to(const_cast<Node *>(target)))) {
					return true;
				}
			}
			return false;
		}
	}
	return !property_utils_nil_if_null(p_a).hash_compare(property_utils_nil_if_null(p_b));
}

Variant PropertyUtils::get_property_default_value(const Object *p_object, const StringName &p_property,
		bool *r_is_valid, const Vector<SceneStateEntry> *p_states_stack, const Node *p_owner,
		bool *r_is_class_default) {
	static const StringName script_name("script");
	if (r_is_class_default) {
		*r_is_class_default = false;
	}
	if (r_is_valid) {
		*r_is_valid = false;
	}
	if (!p_states_stack && p_property == script_name && p_object->has_meta(custom_type_script_meta())) {
		if (r_is_valid) {
			*r_is_valid = true;
		}
		return get_custom_type_script(const_cast<Object *>(p_object));
	}
	Ref<Script> topmost_script;
	if (const Node *node = Object::cast_to<Node>(p_object)) {
		const Vector<SceneStateEntry> built = p_states_stack ? Vector<SceneStateEntry>()
															 : build_states_stack(node, p_owner);
		const Vector<SceneStateEntry> &stack = p_states_stack ? *p_states_stack : built;
		for (const SceneStateEntry &entry : stack) {
			bool found = false;
			bool deferred = false;
			const Variant value = entry.state->get_property_value(entry.node, p_property, found, deferred);
			if (!found) {
				bool script_found = false;
				const Variant script = entry.state->get_property_value(entry.node, script_name, script_found, deferred);
				if (script_found && Object::cast_to<Script>(static_cast<Object *>(script))) {
					topmost_script = Ref<Script>(Object::cast_to<Script>(static_cast<Object *>(script)));
				}
				continue;
			}
			if (r_is_valid) {
				*r_is_valid = true;
			}
			if (!deferred) {
				return value;
			}
			if (value.get_type() != Variant::ARRAY) {
				return node->get_node_or_null(NodePath(value));
			}
			bool valid = false;
			const Variant current = p_object->get(p_property, &valid);
			ERR_CONTINUE(!valid);
			const Array paths = value;
			Array resolved = Array(current).duplicate();
			resolved.resize(paths.size());
			for (int j = 0; j < paths.size(); j++) {
				resolved[j] = node->get_node_or_null(NodePath(paths[j]));
			}
			return resolved;
		}
	}
	if (topmost_script.is_null()) {
		topmost_script = Ref<Script>(Object::cast_to<Script>(static_cast<Object *>(p_object->get_script())));
	}
	if (topmost_script.is_valid()) {
		Variant value;
		if (topmost_script->get_property_default_value(p_property, value)) {
			if (r_is_valid) {
				*r_is_valid = true;
			}
			return value;
		}
	}
	if (r_is_class_default) {
		*r_is_class_default = true;
	}
	bool class_valid = false;
	const Variant class_default =
			ClassDB::class_get_default_property_value(p_object->get_class_name(), p_property, &class_valid);
	if (class_valid) {
		if (r_is_valid) {
			*r_is_valid = true;
		}
		return class_default;
	}
	if (r_is_valid && property_utils_generated_element(p_property)) {
		*r_is_valid = true;
	}
	return Variant();
}

bool PropertyUtils::append_state_chain(const Ref<SceneState> &p_state, const NodePath &p_path,
		Vector<SceneStateEntry> &r_working) {
	Vector<SceneStateEntry> noted;
	Ref<SceneState> state = p_state;
	// A base chain read from files could loop; it is followed a bounded number of steps.
	for (int depth = 0; state.is_valid() && depth <= 64; depth++) {
		const int index = state->find_node_by_path(p_path);
		if (index >= 0) {
			noted.push_back({ state, index });
		}
		state = state->get_base_scene_state();
	}
	for (int i = noted.size() - 1; i >= 0; i--) {
		r_working.push_back(noted[i]);
	}
	return !noted.is_empty();
}

Vector<SceneStateEntry> PropertyUtils::build_states_stack(const Node *p_node, const Node *p_owner,
		bool *r_instantiated_by_owner) {
	if (r_instantiated_by_owner) {
		*r_instantiated_by_owner = true;
	}
	Vector<SceneStateEntry> working;
	Node *node = const_cast<Node *>(p_node);
	for (const Node *n = p_node; n; n = n->get_owner()) {
		if (n == p_owner) {
			const Ref<SceneState> state = property_utils_inherited_state(n);
			if (state.is_valid() && append_state_chain(state, n->get_path_to(node), working) &&
					r_instantiated_by_owner) {
				*r_instantiated_by_owner = false;
			}
			break;
		}
		if (!n->get_scene_file_path().is_empty()) {
			const Ref<SceneState> state = property_utils_instance_state(n);
			if (state.is_valid()) {
				append_state_chain(state, n->get_path_to(node), working);
			}
		}
	}
	Vector<SceneStateEntry> reversed;
	for (int i = working.size() - 1; i >= 0; i--) {
		reversed.push_back(working[i]);
	}
	return reversed;
}

Ref<Script> PropertyUtils::get_custom_type_script(Object *p_object) {
	const Variant stored = p_object->get_meta(custom_type_script_meta());
	if (stored.get_type() == Variant::OBJECT) {
		Ref<Script> script(Object::cast_to<Script>(static_cast<Object *>(stored)));
		assign_custom_type_script(p_object, script);
		return script;
	}
	const String text = stored;
	const ResourceUID::ID uid = ResourceUID::text_to_id(text);
	if (uid != ResourceUID::INVALID_ID && ResourceUID::get_singleton()->has_id(uid)) {
		const Ref<Resource> loaded =
				ResourceLoader::load(ResourceUID::get_singleton()->get_id_path(uid), String(),
						ResourceFormatLoader::CACHE_MODE_REUSE);
		return Ref<Script>(Object::cast_to<Script>(loaded.ptr()));
	}
	p_object->remove_meta(custom_type_script_meta());
	ERR_FAIL_V_MSG(Ref<Script>(), vformat("Invalid custom type script UID: %s. Removing.", text));
}

void PropertyUtils::assign_custom_type_script(Object *p_object, const Ref<Script> &p_script) {
	ERR_FAIL_NULL(p_object);
	ERR_FAIL_COND(p_script.is_null());
	const String path = p_script->get_path();
	ERR_FAIL_COND(!path.is_resource_file());
	const ResourceUID::ID uid = ResourceLoader::get_resource_uid(path);
	if (uid != ResourceUID::INVALID_ID) {
		p_object->set_meta(custom_type_script_meta(), ResourceUID::id_to_text(uid));
	}
}
