// Object's properties by name: where set and get look and in which order, property paths, the
// property list, revert values, the script property and the metadata store.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/object_zmextension.h"
#include "core/object/ref_counted.h"
#include "core/object/script_instance.h"
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

static const StringName &_script_name() {
	static const StringName name("script");
	return name;
}

static const String METADATA_PREFIX = "metadata/";

// Set and get.

void Object::set(const StringName &p_name, const Variant &p_value, bool *r_valid) {
	if (script_instance != nullptr && script_instance->set(p_name, p_value)) {
		if (r_valid) {
			*r_valid = true;
		}
		return;
	}

	if (extension_class != nullptr && extension_class->set != nullptr &&
			extension_class->set(extension_instance, &p_name, &p_value)) {
		if (r_valid) {
			*r_valid = true;
		}
		return;
	}

	// The class database writes the validity itself when it handles the name.
	if (ClassDB::set_property(this, p_name, p_value, r_valid)) {
		return;
	}

	if (p_name == _script_name()) {
		set_script(p_value);
		if (r_valid) {
			*r_valid = true;
		}
		return;
	}

	if (Variant **entry = meta_property_map.getptr(p_name)) {
		**entry = p_value;
		if (r_valid) {
			*r_valid = true;
		}
		return;
	}

	const String name = p_name;
	if (name.begins_with(METADATA_PREFIX)) {
		// Writing a "metadata/" property creates the entry.
		set_meta(name.replace_first(METADATA_PREFIX, String()), p_value);
		if (r_valid) {
			*r_valid = true;
		}
		return;
	}

	const bool handled = set_chain(p_name, p_value);
	if (r_valid) {
		*r_valid = handled;
	}
}

Variant Object::get(const StringName &p_name, bool *r_valid) const {
	Variant result;

	if (script_instance != nullptr && script_instance->get(p_name, result)) {
		if (r_valid) {
			*r_valid = true;
		}
		return result;
	}

	if (extension_class != nullptr && extension_class->get != nullptr &&
			extension_class->get(extension_instance, &p_name, &result)) {
		if (r_valid) {
			*r_valid = true;
		}
		return result;
	}

	if (ClassDB::get_property(const_cast<Object *>(this), p_name, result)) {
		if (r_valid) {
			*r_valid = true;
		}
		return result;
	}

	if (p_name == _script_name()) {
		if (r_valid) {
			*r_valid = true;
		}
		return get_script();
	}

	if (Variant *const *entry = meta_property_map.getptr(p_name)) {
		if (r_valid) {
			*r_valid = true;
		}
		return **entry;
	}

	const bool handled = get_chain(p_name, result);
	if (r_valid) {
		*r_valid = handled;
	}
	if (!handled) {
		return Variant();
	}
	return result;
}

void Object::set_indexed(const Vector<StringName> &p_names, const Variant &p_value, bool *r_valid) {
	if (p_names.is_empty()) {
		if (r_valid) {
			*r_valid = false;
		}
		return;
	}
	if (p_names.size() == 1) {
		set(p_names[0], p_value, r_valid);
		return;
	}

	bool local_valid = false;
	bool &valid = r_valid ? *r_valid : local_valid;

	// Each level's value is read, changed below and written back, so that a change deep inside a
	// value type reaches the object.
	Vector<Variant> value_stack;
	value_stack.push_back(get(p_names[0], &valid));
	if (!valid) {
		value_stack.clear();
		return;
	}
	for (int i = 1; i < p_names.size() - 1; i++) {
		value_stack.push_back(value_stack[value_stack.size() - 1].get_named(p_names[i], valid));
		if (!valid) {
			value_stack.clear();
			return;
		}
	}
	value_stack.push_back(p_value);

	for (int i = p_names.size() - 1; i > 0; i--) {
		const Variant top = value_stack[value_stack.size() - 1];
		value_stack.write[value_stack.size() - 2].set_named(p_names[i], top, valid);
		value_stack.resize(value_stack.size() - 1);
		if (!valid) {
			value_stack.clear();
			return;
		}
	}

	set(p_names[0], value_stack[value_stack.size() - 1], &valid);
	value_stack.resize(value_stack.size() - 1);

	ERR_FAIL_COND(!value_stack.is_empty());
}

Variant Object::get_indexed(const Vector<StringName> &p_names, bool *r_valid) const {
	if (p_names.is_empty()) {
		if (r_valid) {
			*r_valid = false;
		}
		return Variant();
	}

	bool valid = false;
	Variant current = get(p_names[0], &valid);
	for (int i = 1; i < p_names.size() && valid; i++) {
		current = current.get_named(p_names[i], valid);
	}
	if (r_valid) {
		*r_valid = valid;
	}
	return current;
}

void Object::_set_indexed_bind(const NodePath &p_name, const Variant &p_value) {
	set_indexed(p_name.get_as_property_path().get_subnames(), p_value);
}

Variant Object::_get_indexed_bind(const NodePath &p_name) const {
	return get_indexed(p_name.get_as_property_path().get_subnames());
}

Variant Object::get_keyed(const Variant &p_key, bool &r_valid) const {
	r_valid = false;
	if (p_key.get_type() != Variant::STRING && p_key.get_type() != Variant::STRING_NAME) {
		return Variant();
	}
	return get(p_key, &r_valid);
}

void Object::set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid) {
	r_valid = false;
	if (p_key.get_type() != Variant::STRING && p_key.get_type() != Variant::STRING_NAME) {
		return;
	}
	set(p_key, p_value, &r_valid);
}

void Object::_set_deferred(const StringName &p_property, const Variant &p_value) {
	CallQueue *call_queue = MessageQueue::get_singleton();
	ERR_FAIL_NULL(call_queue);
	call_queue->push_set(this, p_property, p_value);
}

// The property list.

void Object::get_property_list(List<PropertyInfo> *p_list, bool p_reversed) const {
	for (const ObjectZMExtension *extension = extension_class; extension != nullptr; extension = extension->parent) {
		p_list->push_back(PropertyInfo(Variant::NIL, extension->class_name, PROPERTY_HINT_NONE,
				extension->class_name, PROPERTY_USAGE_CATEGORY));
		ClassDB::get_property_list(extension->class_name, p_list, true, this);
		if (extension->get_property_list == nullptr) {
			continue;
		}
		uint32_t count = 0;
		const PropertyInfo *entries = extension->get_property_list(extension_instance, &count);
		if (entries == nullptr) {
			continue;
		}
		for (uint32_t i = 0; i < count; i++) {
			p_list->push_back(entries[i]);
		}
		if (extension->free_property_list2 != nullptr) {
			extension->free_property_list2(extension_instance, entries, count);
		} else if (extension->free_property_list != nullptr) {
			extension->free_property_list(extension_instance, entries);
		}
	}

	get_property_list_chain(p_list, p_reversed);

	uint32_t script_usage = PROPERTY_USAGE_NEVER_DUPLICATE | PROPERTY_USAGE_INTERNAL | PROPERTY_USAGE_STORAGE;
	if (!is_class("Script")) {
		script_usage |= PROPERTY_USAGE_EDITOR;
	}
	p_list->push_back(
			PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script", script_usage));

	for (const KeyValue<StringName, Variant> &entry : metadata) {
		PropertyInfo info(entry.value.get_type(), METADATA_PREFIX + String(entry.key));
		if (entry.value.get_type() == Variant::OBJECT) {
			const Object *value_object = entry.value.get_validated_object();
			const bool is_script = value_object != nullptr && value_object->has_class_kind(CLASS_KIND_SCRIPT);
			info.hint = PROPERTY_HINT_RESOURCE_TYPE;
			info.hint_string = is_script ? "Script" : "Resource";
			info.class_name = StringName(info.hint_string);
			if (is_script) {
				info.usage |= PROPERTY_USAGE_NEVER_DUPLICATE;
			}
		}
		p_list->push_back(info);
	}
}

Array Object::_get_property_list_bind() const {
	List<PropertyInfo> properties;
	get_property_list(&properties);
	return convert_property_list(&properties);
}

void Object::validate_property(PropertyInfo &p_property) const {
	validate_property_chain(p_property);
	if (extension_class != nullptr && extension_class->validate_property != nullptr) {
		// The extension works on a copy that is taken over only when it reports a change.
		PropertyInfo view = p_property;
		if (extension_class->validate_property(extension_instance, &view)) {
			p_property = view;
		}
	}
}

bool Object::property_can_revert(const StringName &p_name) const {
	if (script_instance != nullptr && script_instance->property_can_revert(p_name)) {
		return true;
	}
	if (extension_class != nullptr && extension_class->property_can_revert != nullptr &&
			extension_class->property_can_revert(extension_instance, &p_name)) {
		return true;
	}
	return property_can_revert_chain(p_name);
}

Variant Object::property_get_revert(const StringName &p_name) const {
	Variant value;
	if (script_instance != nullptr && script_instance->property_get_revert(p_name, value)) {
		return value;
	}
	if (extension_class != nullptr && extension_class->property_get_revert != nullptr &&
			extension_class->property_get_revert(extension_instance, &p_name, &value)) {
		return value;
	}
	if (property_get_revert_chain(p_name, value)) {
		return value;
	}
	return Variant();
}

// The script.

void Object::set_script(const Variant &p_script) {
	if (get_script().hash_compare(p_script)) {
		return;
	}

	// Only an object value names a script; any other value detaches the current one.
	Ref<Script> s;
	if (p_script.get_type() == Variant::OBJECT && !p_script.is_null()) {
		s = p_script;
		ERR_FAIL_COND_MSG(s.is_null(), "Cannot set object script. Parameter should be null or a reference to a valid script.");
		ERR_FAIL_COND_MSG(s->is_abstract(),
				"Cannot set object script. Script '" + s->get_path() + "' should not be abstract.");
	}

	if (script_instance != nullptr) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
	if (s.is_valid() && s->can_instantiate()) {
		script_instance = s->instance_create(this);
	}

	notify_property_list_changed();
	emit_signal(StringName("script_changed"));
}

Variant Object::get_script() const {
	if (script_instance == nullptr) {
		return Variant();
	}
	return script_instance->get_script();
}

// Metadata.

void Object::set_meta(const StringName &p_name, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		if (!metadata.has(p_name)) {
			return;
		}
		metadata.erase(p_name);
		meta_property_map.erase(StringName(METADATA_PREFIX + String(p_name)));
		if (!String(p_name).begins_with("_")) {
			notify_property_list_changed();
		}
		return;
	}

	if (Variant *existing = metadata.getptr(p_name)) {
		*existing = p_value;
		return;
	}

	ERR_FAIL_COND_MSG(!p_name.operator String().is_valid_ascii_identifier(),
			"Invalid metadata identifier: '" + String(p_name) + "'.");
	Variant *stored = &metadata.insert(p_name, p_value)->value;
	meta_property_map.insert(StringName(METADATA_PREFIX + String(p_name)), stored);
	if (!String(p_name).begins_with("_")) {
		notify_property_list_changed();
	}
}

Variant Object::get_meta(const StringName &p_name, const Variant &p_default) const {
	if (const Variant *value = metadata.getptr(p_name)) {
		return *value;
	}
	if (p_default.get_type() != Variant::NIL) {
		return p_default;
	}
	ERR_FAIL_V_MSG(Variant(), "The object does not have any 'meta' values with the key '" + String(p_name) + "'.");
}

Array Object::get_meta_list() const {
	Array keys;
	keys.set_typed(Variant::STRING_NAME, StringName(), Variant());
	for (const KeyValue<StringName, Variant> &entry : metadata) {
		keys.push_back(entry.key);
	}
	return keys;
}

void Object::copy_meta_from(const Object *p_source) {
	const Array keys = p_source->get_meta_list();
	for (int i = 0; i < keys.size(); i++) {
		const StringName key = keys[i];
		set_meta(key, p_source->get_meta(key));
	}
}

void Object::notify_property_list_changed() {
	emit_signal(StringName("property_list_changed"));
}
