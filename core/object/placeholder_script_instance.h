// PlaceHolderScriptInstance: keeps a script's exported values on an object while its code does not run.
#pragma once

#include "core/object/property_info.h"
#include "core/object/script_instance.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

// Stores only values that differ from the script's defaults (normal mode) or, when the script
// asks for the fallback, whatever the owner writes through the fallbacks. Executes nothing.
class PlaceHolderScriptInstance : public ScriptInstance {
	Object *owner = nullptr;
	List<PropertyInfo> properties;
	HashMap<StringName, Variant> values;
	HashMap<StringName, Variant> constants;
	ScriptLanguage *language = nullptr;
	Ref<Script> script;

	bool _is_fallback() const;
	bool _get_default(const StringName &p_name, Variant &r_value) const;

public:
	PlaceHolderScriptInstance(ScriptLanguage *p_language, const Ref<Script> &p_script, Object *p_owner);
	~PlaceHolderScriptInstance() override;

	void update(const List<PropertyInfo> &p_properties, const HashMap<StringName, Variant> &p_values);

	bool set(const StringName &p_name, const Variant &p_value) override;
	bool get(const StringName &p_name, Variant &r_value) const override;
	void get_property_list(List<PropertyInfo> *p_properties) const override;
	Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid = nullptr) const override;
	Object *get_owner() override { return owner; }
	void get_method_list(List<MethodInfo> *p_list) const override;
	bool has_method(const StringName &p_method) const override;
	int32_t get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override;
	Ref<Script> get_script() const override { return script; }
	bool is_placeholder() const override { return true; }
	void property_set_fallback(const StringName &p_name, const Variant &p_value, bool *r_valid) override;
	Variant property_get_fallback(const StringName &p_name, bool *r_valid) override;
	Variant get_rpc_config() const override { return Variant(); }
	ScriptLanguage *get_language() override { return language; }
};
