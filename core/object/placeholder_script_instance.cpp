// PlaceHolderScriptInstance: value storage against the script's defaults, fallback storage and updates.
#include "core/object/placeholder_script_instance.h"

#include "core/object/object.h"
#include "core/object/script_language.h"

PlaceHolderScriptInstance::PlaceHolderScriptInstance(ScriptLanguage *p_language, const Ref<Script> &p_script,
		Object *p_owner) :
		owner(p_owner), language(p_language), script(p_script) {}

PlaceHolderScriptInstance::~PlaceHolderScriptInstance() {
	if (script.is_valid()) {
		script->placeholder_erased(this);
	}
}

// Without a script there are no defaults and no fallback: the placeholder stores and answers only
// what it was given.
bool PlaceHolderScriptInstance::_is_fallback() const {
	return script.is_valid() && script->is_placeholder_fallback_enabled();
}

bool PlaceHolderScriptInstance::_get_default(const StringName &p_name, Variant &r_value) const {
	return script.is_valid() && script->get_property_default_value(p_name, r_value);
}

bool PlaceHolderScriptInstance::set(const StringName &p_name, const Variant &p_value) {
	if (_is_fallback()) {
		return false;
	}
	Variant default_value;
	const bool has_default = _get_default(p_name, default_value);
	if (values.has(p_name)) {
		// Back to the default: nothing needs storing any more.
		if (has_default && Variant::is_truthy(Variant::evaluate(Variant::OP_EQUAL, default_value, p_value))) {
			values.erase(p_name);
		} else {
			values[p_name] = p_value;
		}
		return true;
	}
	if (!has_default) {
		return false;
	}
	if (Variant::is_truthy(Variant::evaluate(Variant::OP_NOT_EQUAL, default_value, p_value))) {
		values[p_name] = p_value;
	}
	return true;
}

bool PlaceHolderScriptInstance::get(const StringName &p_name, Variant &r_value) const {
	if (const Variant *stored = values.getptr(p_name)) {
		r_value = *stored;
		return true;
	}
	if (const Variant *constant = constants.getptr(p_name)) {
		r_value = *constant;
		return true;
	}
	if (_is_fallback()) {
		return false;
	}
	Variant default_value;
	if (!_get_default(p_name, default_value)) {
		return false;
	}
	r_value = default_value;
	return true;
}

void PlaceHolderScriptInstance::get_property_list(List<PropertyInfo> *p_properties) const {
	for (const PropertyInfo &property : properties) {
		p_properties->push_back(property);
	}
}

Variant::Type PlaceHolderScriptInstance::get_property_type(const StringName &p_name, bool *r_is_valid) const {
	const Variant *found = values.getptr(p_name);
	if (found == nullptr) {
		found = constants.getptr(p_name);
	}
	if (r_is_valid) {
		*r_is_valid = found != nullptr;
	}
	return found ? found->get_type() : Variant::NIL;
}

void PlaceHolderScriptInstance::get_method_list(List<MethodInfo> *p_list) const {
	if (script.is_null() || _is_fallback()) {
		return;
	}
	script->get_script_method_list(p_list);
}

bool PlaceHolderScriptInstance::has_method(const StringName &p_method) const {
	if (_is_fallback()) {
		return false;
	}
	for (Ref<Script> current = script; current.is_valid(); current = current->get_base_script()) {
		if (current->has_method(p_method)) {
			return true;
		}
	}
	return false;
}

int32_t PlaceHolderScriptInstance::get_method_argument_count(const StringName &, bool *r_is_valid) const {
	if (r_is_valid) {
		*r_is_valid = false;
	}
	return 0;
}

Variant PlaceHolderScriptInstance::callp(const StringName &, const Variant **, int, CallableCallError &r_error) {
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
	return Variant();
}

void PlaceHolderScriptInstance::property_set_fallback(const StringName &p_name, const Variant &p_value,
		bool *r_valid) {
	if (_is_fallback()) {
		values[p_name] = p_value;
		bool listed = false;
		for (const PropertyInfo &property : properties) {
			listed = listed || property.name == String(p_name);
		}
		if (!listed) {
			const Object *object = p_value.get_validated_object();
			const bool is_node = object != nullptr && object->is_class("Node");
			properties.push_back(PropertyInfo(p_value.get_type(), p_name, is_node ? PROPERTY_HINT_NODE_TYPE : PROPERTY_HINT_NONE,
					String(), PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_SCRIPT_VARIABLE));
		}
	}
	if (r_valid) {
		*r_valid = false;
	}
}

Variant PlaceHolderScriptInstance::property_get_fallback(const StringName &p_name, bool *r_valid) {
	if (_is_fallback()) {
		const Variant *found = values.getptr(p_name);
		if (found == nullptr) {
			found = constants.getptr(p_name);
		}
		if (found != nullptr) {
			if (r_valid) {
				*r_valid = true;
			}
			return *found;
		}
	}
	if (r_valid) {
		*r_valid = false;
	}
	return Variant();
}

void PlaceHolderScriptInstance::update(const List<PropertyInfo> &p_properties,
		const HashMap<StringName, Variant> &p_values) {
	HashMap<StringName, bool> listed;
	constexpr uint32_t layout_entry = PROPERTY_USAGE_GROUP | PROPERTY_USAGE_CATEGORY | PROPERTY_USAGE_SUBGROUP;
	for (const PropertyInfo &property : p_properties) {
		if (property.usage & layout_entry) {
			continue;
		}
		const StringName name = property.name;
		listed[name] = true;
		const Variant *stored = values.getptr(name);
		if (stored != nullptr && (property.type == Variant::NIL || stored->get_type() == property.type)) {
			continue;
		}
		if (const Variant *given = p_values.getptr(name)) {
			values[name] = *given;
		}
	}
	properties = p_properties;

	Vector<StringName> to_remove;
	for (const KeyValue<StringName, Variant> &entry : values) {
		if (!listed.has(entry.key)) {
			to_remove.push_back(entry.key);
		}
		Variant default_value;
		if (_get_default(entry.key, default_value) && default_value.hash_compare(entry.value)) {
			to_remove.push_back(entry.key);
		}
	}
	for (const StringName &name : to_remove) {
		values.erase(name);
	}

	if (owner != nullptr && owner->get_script_instance() == this) {
		owner->notify_property_list_changed();
	}
	constants.clear();
	if (script.is_valid()) {
		script->get_constants(&constants);
	}
}
