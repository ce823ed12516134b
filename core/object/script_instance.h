// ScriptInstance: the per-object state of an attached script, owned and destroyed by its object.
#pragma once

#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/variant/call_error.h"
#include "core/variant/variant.h"

#include <cstdint>

// Each answer below is that of a script that defines nothing: a language overrides what it
// supports. The owning object deletes the instance with memdelete.
class ScriptInstance {
public:
	virtual bool set(const StringName &, const Variant &) { return false; }
	virtual bool get(const StringName &, Variant &) const { return false; }
	virtual bool property_can_revert(const StringName &) const { return false; }
	virtual bool property_get_revert(const StringName &, Variant &) const { return false; }
	virtual bool has_method(const StringName &) const { return false; }
	virtual int32_t get_method_argument_count(const StringName &, bool *r_is_valid = nullptr) const {
		if (r_is_valid) {
			*r_is_valid = false;
		}
		return 0;
	}
	virtual Variant callp(const StringName &, const Variant **, int, CallableCallError &r_error) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
	}
	virtual Variant call_const(const StringName &, const Variant **, int, CallableCallError &r_error) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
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
	virtual ~ScriptInstance() = default;
};
