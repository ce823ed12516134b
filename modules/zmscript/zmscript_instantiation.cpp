// Instances of a script class: attaching to an object or "new", implicit initialisers top-most
// class first, then the one constructor found.
#include "modules/zmscript/zmscript.h"

#include "core/debugger/engine_debugger.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "modules/zmscript/zmscript"

const ZMScript *ZMScript::top_script() const {
	const ZMScript *top = this;
	while (top->base.is_valid()) {
		top = top->base.ptr();
	}
	return top;
}

ScriptInstance *ZMScript::instance_create(Object *p_this) {
	ERR_FAIL_COND_V_MSG(!valid, nullptr, "Script is invalid!");
	const ZMScript *top = top_script();
	if (top->native.is_valid()) {
		const StringName native_name = top->native->get_name();
		const StringName object_class = p_this->get_class_name();
		if (!ClassDB::is_parent_class(object_class, native_name)) {
			if (EngineDebugger::is_active() && ZMScriptLanguage::get_singleton()) {
				ZMScriptLanguage::get_singleton()->debug_break_parse(get_debug_path(), 1,
						"Script inherits from native type '" + String(native_name) +
								"', so it can't be assigned to an object of type: '" + String(object_class) + "'");
			}
			ERR_FAIL_V_MSG(nullptr, "Script inherits from native type '" + String(native_name) +
							"', so it can't be assigned to an object of type '" + String(object_class) + "'.");
		}
	}
	CallableCallError error;
	return _create_instance(nullptr, 0, p_this, error);
}

void ZMScript::_undo_instance_creation(ZMScriptInstance *p_instance, Object *p_owner) {
	if (ZMScriptLanguage *language = ZMScriptLanguage::get_singleton()) {
		MutexLock lock(language->mutex);
		if (p_instance->instance_link.in_list()) {
			live_instances.remove(&p_instance->instance_link);
		}
	} else if (p_instance->instance_link.in_list()) {
		live_instances.remove(&p_instance->instance_link);
	}
	p_instance->script = Ref<ZMScript>();
	p_owner->set_script_instance(nullptr);
}

ZMScriptInstance *ZMScript::_create_instance(const Variant **p_args, int p_argcount, Object *p_owner,
		CallableCallError &r_error) {
	ZMScriptInstance *instance = memnew<ZMScriptInstance>();
	instance->members.resize(member_indices.size());
	instance->script = Ref<ZMScript>(this);
	instance->owner = p_owner;
	instance->owner_id = p_owner->get_instance_id();
	p_owner->set_script_instance(instance);
	if (ZMScriptLanguage *language = ZMScriptLanguage::get_singleton()) {
		MutexLock lock(language->mutex);
		live_instances.add_last(&instance->instance_link);
	} else {
		live_instances.add_last(&instance->instance_link);
	}

	_super_implicit_constructor(this, instance, r_error);
	if (r_error.error != CallableCallError::CALL_OK) {
		const String error_text = Variant::get_call_error_text(p_owner, StringName("@implicit_new"), nullptr, 0, r_error);
		_undo_instance_creation(instance, p_owner);
		ERR_FAIL_V_MSG(nullptr, "Error constructing a ZMScriptInstance: " + error_text);
	}
	if (p_argcount < 0) {
		return instance;
	}
	ZMScriptFunction *constructor = nullptr;
	for (ZMScript *walk = this; walk; walk = walk->base.ptr()) {
		if (walk->valid && walk->init_function) {
			constructor = walk->init_function;
			break;
		}
	}
	if (constructor) {
		constructor->call(instance, p_args, p_argcount, r_error);
		if (r_error.error != CallableCallError::CALL_OK) {
			const String error_text =
					Variant::get_call_error_text(p_owner, StringName("_init"), p_args, p_argcount, r_error);
			_undo_instance_creation(instance, p_owner);
			ERR_FAIL_V_MSG(nullptr, "Error constructing a ZMScriptInstance: " + error_text);
		}
	}
	return instance;
}

void ZMScript::_super_implicit_constructor(ZMScript *p_script, ZMScriptInstance *p_instance,
		CallableCallError &r_error) {
	if (p_script->base.is_valid()) {
		_super_implicit_constructor(p_script->base.ptr(), p_instance, r_error);
		if (r_error.error != CallableCallError::CALL_OK) {
			return;
		}
	}
	ERR_FAIL_NULL(p_script->implicit_initializer);
	if (p_script->valid) {
		p_script->implicit_initializer->call(p_instance, nullptr, 0, r_error);
	} else {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
	}
}

Variant ZMScript::_new(const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	if (!valid) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
	}
	r_error.error = CallableCallError::CALL_OK;
	const ZMScript *_baseptr = top_script();
	ERR_FAIL_COND_V(_baseptr->native.is_null(), Variant());
	Object *owner = ClassDB::instantiate(_baseptr->native->get_name());
	ERR_FAIL_NULL_V_MSG(owner, Variant(), "Can't inherit from a virtual class.");
	RefCounted *counted = Object::cast_to<RefCounted>(owner);
	Ref<RefCounted> keep;
	if (counted) {
		keep = Ref<RefCounted>(counted);
	}
	ZMScriptInstance *instance = _create_instance(p_args, p_argcount, owner, r_error);
	if (!instance) {
		if (keep.is_null()) {
			memdelete(owner);
		}
		return Variant();
	}
	// The Variant takes its own reference before `keep` lets go.
	return Variant(owner);
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
