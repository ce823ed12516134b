// ScriptInstance: the interface's default behaviours, shared by the implementations that keep them.
#include "core/object/script_instance.h"

#include "core/object/property_info.h"
#include "core/object/script_language.h"

Ref<Script> ScriptInstance::get_script() const {
	return Ref<Script>();
}

void ScriptInstance::get_property_state(List<ScriptPropertyState> &r_state) {
	List<PropertyInfo> properties;
	get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		const StringName name = property.name;
		Variant value;
		if (get(name, value)) {
			r_state.push_back(ScriptPropertyState{ name, value });
		}
	}
}

int32_t ScriptInstance::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	Ref<Script> script = get_script();
	while (script.is_valid()) {
		bool valid = false;
		const int32_t count = script->get_script_method_argument_count(p_method, &valid);
		if (valid) {
			if (r_is_valid) {
				*r_is_valid = true;
			}
			return count;
		}
		script = script->get_base_script();
	}
	if (r_is_valid) {
		*r_is_valid = false;
	}
	return 0;
}

Variant ScriptInstance::get_rpc_config() const {
	const Ref<Script> script = get_script();
	if (script.is_null()) {
		return Variant();
	}
	return script->get_rpc_config();
}
