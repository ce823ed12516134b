// ScriptInstance: the per-object state of an attached script, owned and destroyed by its object.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/call_error.h"
#include "core/variant/variant.h"

#include <cstdint>

class Object;
class Script;
class ScriptLanguage;
struct MethodInfo;
struct PropertyInfo;

// A stored property's name and value, as carried across a change of script.
struct ScriptPropertyState {
	StringName name;
	Variant value;
};

// Each answer without a documented default is that of a script that defines nothing: a language
// overrides what it supports. The owning object deletes the instance with memdelete.
class ScriptInstance {
public:
	virtual bool set(const StringName &, const Variant &) { return false; }
	virtual bool get(const StringName &, Variant &) const { return false; }
	virtual void get_property_list(List<PropertyInfo> *) const {}
	virtual Variant::Type get_property_type(const StringName &, bool *r_is_valid = nullptr) const {
		if (r_is_valid) {
			*r_is_valid = false;
		}
		return Variant::NIL;
	}
	virtual void validate_property(PropertyInfo &) const {}
	virtual bool property_can_revert(const StringName &) const { return false; }
	virtual bool property_get_revert(const StringName &, Variant &) const { return false; }
	virtual Object *get_owner() { return nullptr; }
	// The stored properties (storage usage) that `get` answers, in property-list order.
	virtual void get_property_state(List<ScriptPropertyState> &r_state);
	virtual void get_method_list(List<MethodInfo> *) const {}
	virtual bool has_method(const StringName &) const { return false; }
	// Walks the script and its bases; the first that knows the method answers.
	virtual int32_t get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
	virtual Variant callp(const StringName &, const Variant **, int, CallableCallError &r_error) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
	}
	virtual Variant call_const(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) {
		return callp(p_method, p_args, p_argcount, r_error);
	}
	virtual void notification(int, bool) {}
	virtual String to_string(bool *r_valid) {
		if (r_valid) {
			*r_valid = false;
		}
		return String();
	}
	virtual void refcount_incremented() {}
	// False keeps the owner alive when its last reference goes.
	virtual bool refcount_decremented() { return true; }
	virtual Ref<Script> get_script() const;
	virtual bool is_placeholder() const { return false; }
	virtual void property_set_fallback(const StringName &, const Variant &, bool *r_valid) {
		if (r_valid) {
			*r_valid = false;
		}
	}
	virtual Variant property_get_fallback(const StringName &, bool *r_valid) {
		if (r_valid) {
			*r_valid = false;
		}
		return Variant();
	}
	// The script's configuration; nil for an instance without a script.
	virtual Variant get_rpc_config() const;
	virtual ScriptLanguage *get_language() { return nullptr; }
	virtual ~ScriptInstance() = default;
};
