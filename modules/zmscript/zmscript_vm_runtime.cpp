// What the interpreter asks of scripts, instances and the language singleton.
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_vm.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"

namespace ZMScriptVM {

// The instance record (members, owner, pending states) is not part of this build yet: calls with
// an instance cannot be made, so these answer as for a call without one.
Object *instance_owner(ZMScriptInstance *) {
	return nullptr;
}

Variant *instance_members(ZMScriptInstance *) {
	return nullptr;
}

Object *instance_script_object(ZMScriptInstance *) {
	return nullptr;
}

Object *script_object(ZMScript *p_script) {
	return p_script;
}

Variant *class_static_values(const Variant &, bool, int32_t) {
	// Scripts carry no static values yet; the instruction fails.
	return nullptr;
}

bool call_self_base(ZMScript *p_script, ZMScriptInstance *p_instance, const StringName &p_method,
		const Variant **p_args, int p_argcount, Variant &r_dst) {
	if (!p_script) {
		return false;
	}
	ZMScript *last = p_script;
	for (ZMScript *walk = p_script->base.ptr(); walk; walk = walk->base.ptr()) {
		last = walk;
		ZMScriptFunction *const *found = walk->methods.getptr(p_method);
		if (!found) {
			continue;
		}
		CallableCallError ce;
		r_dst = (*found)->call(p_instance, p_args, p_argcount, ce);
		return ce.error == CallableCallError::CALL_OK;
	}
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language && p_method == language->strings._init) {
		return true;
	}
	if (last->native.is_null()) {
		return false;
	}
	MethodBind *method = ClassDB::get_method(last->native->get_name(), p_method);
	Object *owner = p_instance ? instance_owner(p_instance) : nullptr;
	if (!method || !owner) {
		return false;
	}
	CallableCallError ce;
	r_dst = method->call(owner, p_args, p_argcount, ce);
	return ce.error == CallableCallError::CALL_OK;
}

const Variant *global_values() {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	return language ? language->get_global_array() : nullptr;
}

bool named_global(const StringName &p_name, Variant &r_value) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (!language) {
		return false;
	}
	const Variant *value = language->get_named_globals_map().getptr(p_name);
	if (!value) {
		return false;
	}
	r_value = *value;
	return true;
}

bool make_lambda(ZMScriptFunction *, const Variant &, Variant **, int, Variant &) {
	// Lambda callables are not part of this build yet; the instruction fails.
	return false;
}

bool make_self_lambda(ZMScriptFunction *, ZMScriptInstance *, Variant **, int, Variant &) {
	return false;
}

} // namespace ZMScriptVM
