// The per-object state of a running ZMScript: member values and the walks over the script chain.
#pragma once

#include "core/object/script_instance.h"
#include "core/templates/self_list.h"
#include "core/templates/vector.h"

class ZMScript;
class ZMScriptFunctionState;

class ZMScriptInstance : public ScriptInstance {
	friend class ZMScript;
	friend class ZMScriptFunctionState;

public:
	ObjectID owner_id;
	Object *owner = nullptr;
	Ref<ZMScript> script;
	Vector<Variant> members;
	SelfList<ZMScriptFunctionState>::List pending_func_states;
	SelfList<ZMScriptInstance> instance_link;

	bool set(const StringName &p_name, const Variant &p_value) override;
	bool get(const StringName &p_name, Variant &r_value) const override;
	void get_property_list(List<PropertyInfo> *p_properties) const override;
	Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid = nullptr) const override;
	void validate_property(PropertyInfo &p_property) const override;
	bool property_can_revert(const StringName &p_name) const override;
	bool property_get_revert(const StringName &p_name, Variant &r_value) const override;
	Object *get_owner() override { return owner; }

	void get_method_list(List<MethodInfo> *p_list) const override;
	bool has_method(const StringName &p_method) const override;
	int32_t get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override;
	void notification(int p_notification, bool p_reversed = false) override;
	String to_string(bool *r_valid) override;
	void refcount_incremented() override {}
	bool refcount_decremented() override { return true; }
	Ref<Script> get_script() const override;
	bool is_placeholder() const override { return false; }
	Variant get_rpc_config() const override;
	ScriptLanguage *get_language() override;

	ZMScriptInstance();
	~ZMScriptInstance() override;
};
