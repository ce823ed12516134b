// Script: the base class's own behaviour, its script-visible interface and the list conversions.
#include "core/object/script_language.h"

#include "core/debugger/engine_debugger.h"
#include "core/debugger/script_debugger.h"
#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/object/script_instance.h"

namespace {

bool script_debugger_is_active() {
	return EngineDebugger::is_active() && EngineDebugger::get_script_debugger() != nullptr;
}

Array script_method_list_to_array(const List<MethodInfo> &p_list) {
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (const MethodInfo &info : p_list) {
		result.push_back(Dictionary(info));
	}
	return result;
}

} // namespace

MethodInfo Script::get_method_info(const StringName &) const {
	return MethodInfo();
}

int32_t Script::get_script_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	const MethodInfo info = get_method_info(p_method);
	if (info == MethodInfo()) {
		if (r_is_valid) {
			*r_is_valid = false;
		}
		return 0;
	}
	if (r_is_valid) {
		*r_is_valid = true;
	}
	return int32_t(info.arguments.size());
}

bool Script::instance_has(const Object *p_object) const {
	if (p_object == nullptr) {
		return false;
	}
	const Variant attached = p_object->get_script();
	const Object *script = attached.get_validated_object();
	return script != nullptr && script->has_class_kind(CLASS_KIND_SCRIPT) && script == this;
}

bool Script::_instance_has_bind(Object *p_object) const {
	return instance_has(p_object);
}

void Script::_notification(int p_what) {
	if (p_what != NOTIFICATION_POSTINITIALIZE || !script_debugger_is_active()) {
		return;
	}
	// Deferred: the derived class is not yet able to name its language while it is being made.
	callable_mp(this, &Script::_set_debugger_break_language).call_deferredp(nullptr, 0);
}

void Script::_set_debugger_break_language() {
	if (!script_debugger_is_active()) {
		return;
	}
	EngineDebugger::get_script_debugger()->set_break_language(get_language());
}

Array Script::_get_script_property_list() {
	List<PropertyInfo> list;
	get_script_property_list(&list);
	return convert_property_list(&list);
}

Array Script::_get_script_method_list() {
	List<MethodInfo> list;
	get_script_method_list(&list);
	return script_method_list_to_array(list);
}

Array Script::_get_script_signal_list() {
	List<MethodInfo> list;
	get_script_signal_list(&list);
	return script_method_list_to_array(list);
}

Dictionary Script::_get_script_constant_map() {
	HashMap<StringName, Variant> constants;
	get_constants(&constants);
	Dictionary result;
	for (const KeyValue<StringName, Variant> &entry : constants) {
		result[entry.key] = entry.value;
	}
	return result;
}

Variant Script::_get_property_default_value(const StringName &p_property) {
	Variant value;
	get_property_default_value(p_property, value);
	return value;
}

Variant Script::_get_rpc_config_bind() const {
	return get_rpc_config().duplicate(true);
}

void Script::_bind_methods() {
	ClassDB::bind_method(D_METHOD("can_instantiate"), &Script::can_instantiate);
	ClassDB::bind_method(D_METHOD("has_source_code"), &Script::has_source_code);
	ClassDB::bind_method(D_METHOD("get_source_code"), &Script::get_source_code);
	ClassDB::bind_method(D_METHOD("set_source_code", "source"), &Script::set_source_code);
	ClassDB::bind_method(D_METHOD("reload", "keep_state"), &Script::reload, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_base_script"), &Script::get_base_script);
	ClassDB::bind_method(D_METHOD("get_instance_base_type"), &Script::get_instance_base_type);
	ClassDB::bind_method(D_METHOD("get_global_name"), &Script::get_global_name);
	ClassDB::bind_method(D_METHOD("has_script_method", "method_name"), &Script::has_method);
	ClassDB::bind_method(D_METHOD("has_script_signal", "signal_name"), &Script::has_script_signal);
	ClassDB::bind_method(D_METHOD("get_script_property_list"), &Script::_get_script_property_list);
	ClassDB::bind_method(D_METHOD("get_script_method_list"), &Script::_get_script_method_list);
	ClassDB::bind_method(D_METHOD("get_script_signal_list"), &Script::_get_script_signal_list);
	ClassDB::bind_method(D_METHOD("get_script_constant_map"), &Script::_get_script_constant_map);
	ClassDB::bind_method(D_METHOD("get_property_default_value", "property"), &Script::_get_property_default_value);
	ClassDB::bind_method(D_METHOD("is_tool"), &Script::is_tool);
	ClassDB::bind_method(D_METHOD("is_abstract"), &Script::is_abstract);
	ClassDB::bind_method(D_METHOD("get_rpc_config"), &Script::_get_rpc_config_bind);
	ClassDB::bind_method(D_METHOD("instance_has", "base_object"), &Script::_instance_has_bind);

	// Neither stored nor shown: the source belongs to the script file, not to its property list.
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "source_code", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_source_code", "get_source_code");
}
