// ScriptExtension: each Script operation as one overridable virtual call, with its result converted.
#include "core/object/script_language_extension.h"

#include "core/object/placeholder_script_instance.h"
#include "core/object/property_info.h"


void ScriptExtension::placeholder_erased(PlaceHolderScriptInstance *p_placeholder) {
	_zmvirtual__placeholder_erased_call(static_cast<void *>(p_placeholder));
}

bool ScriptExtension::can_instantiate() const {
	bool result = false;
	_zmvirtual__can_instantiate_call(result);
	return result;
}

Ref<Script> ScriptExtension::get_base_script() const {
	Ref<Script> result;
	_zmvirtual__get_base_script_call(result);
	return result;
}

StringName ScriptExtension::get_global_name() const {
	StringName result;
	_zmvirtual__get_global_name_call(result);
	return result;
}

bool ScriptExtension::inherits_script(const Ref<Script> &p_script) const {
	bool result = false;
	_zmvirtual__inherits_script_call(p_script, result);
	return result;
}

StringName ScriptExtension::get_instance_base_type() const {
	StringName result;
	_zmvirtual__get_instance_base_type_call(result);
	return result;
}

ScriptInstance *ScriptExtension::instance_create(Object *p_this) {
	void *result = nullptr;
	_zmvirtual__instance_create_call(p_this, result);
	return static_cast<ScriptInstance *>(result);
}

PlaceHolderScriptInstance *ScriptExtension::placeholder_instance_create(Object *p_this) {
	void *result = nullptr;
	_zmvirtual__placeholder_instance_create_call(p_this, result);
	return static_cast<PlaceHolderScriptInstance *>(result);
}

bool ScriptExtension::has_source_code() const {
	bool result = false;
	_zmvirtual__has_source_code_call(result);
	return result;
}

String ScriptExtension::get_source_code() const {
	String result;
	_zmvirtual__get_source_code_call(result);
	return result;
}

void ScriptExtension::set_source_code(const String &p_code) {
	_zmvirtual__set_source_code_call(p_code);
}

Error ScriptExtension::reload(bool p_keep_state) {
	Error result = OK;
	_zmvirtual__reload_call(p_keep_state, result);
	return result;
}

bool ScriptExtension::has_method(const StringName &p_method) const {
	bool result = false;
	_zmvirtual__has_method_call(p_method, result);
	return result;
}

bool ScriptExtension::has_static_method(const StringName &p_method) const {
	bool result = false;
	_zmvirtual__has_static_method_call(p_method, result);
	return result;
}

int32_t ScriptExtension::get_script_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	Variant result;
	if (_zmvirtual__get_script_method_argument_count_call(p_method, result) && result.get_type() == Variant::INT) {
		if (r_is_valid) {
			*r_is_valid = true;
		}
		return int32_t(int64_t(result));
	}
	// Anything but an integer (a float included) falls back to the method's description.
	return Script::get_script_method_argument_count(p_method, r_is_valid);
}

MethodInfo ScriptExtension::get_method_info(const StringName &p_method) const {
	Dictionary result;
	_zmvirtual__get_method_info_call(p_method, result);
	return MethodInfo::from_dict(result);
}

bool ScriptExtension::is_tool() const {
	bool result = false;
	_zmvirtual__is_tool_call(result);
	return result;
}

bool ScriptExtension::is_valid() const {
	bool result = false;
	_zmvirtual__is_valid_call(result);
	return result;
}

bool ScriptExtension::is_abstract() const {
	bool result = false;
	_zmvirtual__is_abstract_call(result);
	return result;
}

ScriptLanguage *ScriptExtension::get_language() const {
	ScriptLanguage *result = nullptr;
	_zmvirtual__get_language_call(result);
	return result;
}

bool ScriptExtension::has_script_signal(const StringName &p_signal) const {
	bool result = false;
	_zmvirtual__has_script_signal_call(p_signal, result);
	return result;
}

void ScriptExtension::get_script_signal_list(List<MethodInfo> *r_signals) const {
	Array result;
	if (_zmvirtual__get_script_signal_list_call(result)) {
		script_extension_append_methods(result, r_signals);
	}
}

bool ScriptExtension::get_property_default_value(const StringName &p_property, Variant &r_value) const {
	bool has_default = false;
	_zmvirtual__has_property_default_value_call(p_property, has_default);
	if (!has_default) {
		return false;
	}
	Variant value;
	_zmvirtual__get_property_default_value_call(p_property, value);
	r_value = value;
	return true;
}

void ScriptExtension::update_exports() {
	_zmvirtual__update_exports_call();
}

void ScriptExtension::get_script_method_list(List<MethodInfo> *r_methods) const {
	Array result;
	if (_zmvirtual__get_script_method_list_call(result)) {
		script_extension_append_methods(result, r_methods);
	}
}

void ScriptExtension::get_script_property_list(List<PropertyInfo> *r_properties) const {
	Array result;
	if (!_zmvirtual__get_script_property_list_call(result)) {
		return;
	}
	const Array dictionaries = script_extension_dictionary_array(result);
	for (int64_t i = 0; i < dictionaries.size(); i++) {
		r_properties->push_back(PropertyInfo::from_dict(dictionaries[i]));
	}
}

int ScriptExtension::get_member_line(const StringName &p_member) const {
	int32_t result = 0;
	_zmvirtual__get_member_line_call(p_member, result);
	return result;
}

void ScriptExtension::get_constants(HashMap<StringName, Variant> *r_constants) {
	Dictionary result;
	_zmvirtual__get_constants_call(result);
	const Array keys = result.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		(*r_constants)[StringName(keys[i])] = result[keys[i]];
	}
}

void ScriptExtension::get_members(HashMap<StringName, bool> *r_members) {
	Array result;
	_zmvirtual__get_members_call(result);
	for (int64_t i = 0; i < result.size(); i++) {
		(*r_members)[StringName(result[i])] = true;
	}
}

bool ScriptExtension::is_placeholder_fallback_enabled() const {
	bool result = false;
	_zmvirtual__is_placeholder_fallback_enabled_call(result);
	return result;
}

Variant ScriptExtension::get_rpc_config() const {
	Variant result;
	_zmvirtual__get_rpc_config_call(result);
	return result;
}
