// InstancePlaceholder: recording written values, and creating the real instance in its place.
#include "scene/main/instance_placeholder.h"

#include "core/io/resource_loader.h"
#include "core/object/method_bind_templates.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

bool InstancePlaceholder::_set(const StringName &p_name, const Variant &p_value) {
	stored_values.push_back(StoredProperty{ p_name, p_value });
	return true;
}

bool InstancePlaceholder::_get(const StringName &p_name, Variant &r_value) const {
	for (const StoredProperty &entry : stored_values) {
		if (entry.name == p_name) {
			r_value = entry.value;
			return true;
		}
	}
	return false;
}

void InstancePlaceholder::_get_property_list(List<PropertyInfo> *p_list) const {
	for (const StoredProperty &entry : stored_values) {
		p_list->push_back(
				PropertyInfo(entry.value.get_type(), entry.name, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_STORAGE));
	}
}

void InstancePlaceholder::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_stored_values", "with_order"), &InstancePlaceholder::get_stored_values,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("create_instance", "replace", "custom_scene"), &InstancePlaceholder::create_instance,
			DEFVAL(false), DEFVAL(Variant()));
	ClassDB::bind_method(D_METHOD("get_instance_path"), &InstancePlaceholder::get_instance_path);
}

Node *InstancePlaceholder::create_instance(bool p_replace, Object *p_custom_scene) {
	ERR_FAIL_COND_V(!is_inside_tree(), nullptr);
	Node *parent = get_parent();
	if (!parent) {
		return nullptr;
	}
	Ref<Resource> loaded;
	Object *scene = p_custom_scene;
	if (!scene) {
		loaded = ResourceLoader::load(instance_path, "PackedScene", ResourceFormatLoader::CACHE_MODE_REUSE);
		if (loaded.is_null() || !loaded->is_class("PackedScene")) {
			return nullptr;
		}
		scene = loaded.ptr();
	}
	static const StringName instantiate("instantiate");
	const Variant edit_state = 0;
	const Variant *args[] = { &edit_state };
	Callable::CallError error;
	Node *instance = Object::cast_to<Node>(static_cast<Object *>(scene->callp(instantiate, args, 1, error)));
	if (!instance) {
		return nullptr;
	}
	instance->set_name(get_name());
	instance->set_multiplayer_authority(get_multiplayer_authority(), true);
	const int index = get_index();
	for (const StoredProperty &entry : stored_values) {
		_set_value_on_instance(instance, entry);
	}
	if (p_replace) {
		queue_free();
		parent->remove_child(this);
	}
	parent->add_child(instance);
	parent->move_child(instance, index);
	return instance;
}

Node *InstancePlaceholder::_resolve(Node *p_instance, const NodePath &p_path) {
	Node *found = p_instance->get_node_or_null(p_path);
	return found ? found : get_node_or_null(p_path);
}

void InstancePlaceholder::_set_value_on_instance(Node *p_instance, const StoredProperty &p_entry) {
	static const char *cannot_set = "Property '%s' with type '%s' could not be set when creating instance of '%s'.";
	bool known = false;
	const Variant current = p_instance->get(p_entry.name, &known);
	if (!known) {
		p_instance->set(p_entry.name, p_entry.value);
		return;
	}
	bool valid = false;
	if (current.get_type() == Variant::ARRAY) {
		const Array current_array = current;
		const Array stored = p_entry.value;
		if (current_array.is_same_typed(stored)) {
			p_instance->set(p_entry.name, stored, &valid);
			if (valid) {
				return;
			}
			WARN_PRINT(vformat("Array Property '%s' with type '%s' could not be set when creating instance of '%s'.",
					p_entry.name, Variant::get_type_name(current_array.get_typed_builtin()), get_name()));
		}
		Array converted = current_array.duplicate();
		converted.resize(int(stored.size()));
		for (int i = 0; i < int(stored.size()); i++) {
			if (current_array.get_typed_builtin() == Variant::NODE_PATH) {
				converted[i] = stored[i];
			} else {
				converted[i] = _resolve(p_instance, NodePath(stored[i]));
			}
		}
		p_instance->set(p_entry.name, converted, &valid);
		if (!valid) {
			WARN_PRINT(vformat(cannot_set, p_entry.name, "Array", get_name()));
		}
		return;
	}
	if (p_entry.value.get_type() == current.get_type()) {
		p_instance->set(p_entry.name, p_entry.value, &valid);
		if (!valid) {
			WARN_PRINT(vformat(cannot_set, p_entry.name, Variant::get_type_name(current.get_type()), get_name()));
		}
		return;
	}
	switch (current.get_type()) {
		case Variant::OBJECT:
			if (p_entry.value.get_type() == Variant::NODE_PATH) {
				p_instance->set(p_entry.name, _resolve(p_instance, p_entry.value));
			}
			break;
		case Variant::NIL: {
			Object *object = p_entry.value.get_type() == Variant::OBJECT ? static_cast<Object *>(p_entry.value) : nullptr;
			const bool is_resource = object && object->has_class_kind(CLASS_KIND_RESOURCE);
			if (p_entry.value.get_type() != Variant::NODE_PATH && !is_resource) {
				break;
			}
			p_instance->set(p_entry.name, p_entry.value, &valid);
			if (!valid) {
				p_instance->set(p_entry.name, _resolve(p_instance, NodePath(p_entry.value)));
			}
		} break;
		default:
			WARN_PRINT(vformat(cannot_set, p_entry.name, Variant::get_type_name(current.get_type()), get_name()));
			break;
	}
}

Dictionary InstancePlaceholder::get_stored_values(bool p_with_order) {
	Dictionary values;
	Vector<String> order;
	for (const StoredProperty &entry : stored_values) {
		values[entry.name] = entry.value;
		order.push_back(entry.name);
	}
	if (p_with_order) {
		values[String(".order")] = order;
	}
	return values;
}
