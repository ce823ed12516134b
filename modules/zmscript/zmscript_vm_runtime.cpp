// What the interpreter asks of scripts, instances and the language singleton.
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_vm.h"

#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/variant/callable.h"
#include "core/variant/signal.h"
#include "modules/zmscript/zmscript_instance.h"
#include "modules/zmscript/zmscript_lambda_callable.h"
#include "modules/zmscript/zmscript_opcodes.h"

#include <new>
#include "core/object/method_bind.h"

namespace ZMScriptVM {

ZMScriptInstance *live_instance(ZMScriptInstance *p_instance, ObjectID p_owner_id) {
	if (!p_instance) {
		return nullptr;
	}
	Object *owner = ObjectDB::get_instance(p_owner_id);
	return owner && owner->get_script_instance() == p_instance ? p_instance : nullptr;
}

Object *instance_owner(ZMScriptInstance *p_instance) {
	return p_instance->owner;
}

Variant *instance_members(ZMScriptInstance *p_instance) {
	return p_instance->members.is_empty() ? nullptr : p_instance->members.ptrw();
}

Object *instance_script_object(ZMScriptInstance *p_instance) {
	return p_instance->script.ptr();
}

Object *script_object(ZMScript *p_script) {
	return p_script;
}

Variant *class_static_values(const Variant &p_class, bool p_make_unique, int32_t p_index) {
	if (p_class.get_type() != Variant::OBJECT) {
		return nullptr;
	}
	ZMScript *script = Object::cast_to<ZMScript>(p_class.get_validated_object());
	if (!script || p_index < 0 || p_index >= script->static_values.size()) {
		return nullptr;
	}
	// Reads go through the shared buffer too: the values are never shared outside the script.
	(void)p_make_unique;
	return script->static_values.ptrw() + p_index;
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

ZMScriptLanguage *call_stack_language() {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	return language && language->track_call_stack ? language : nullptr;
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

namespace {

Vector<Variant> zmscript_vm_capture_values(Variant **p_captures, int p_capture_count) {
	Vector<Variant> captures;
	captures.resize(p_capture_count);
	for (int i = 0; i < p_capture_count; i++) {
		captures.write[i] = *p_captures[i];
	}
	return captures;
}

} // namespace

bool make_lambda(ZMScriptFunction *p_lambda, const Variant &p_class, Variant **p_captures, int p_capture_count,
		Variant &r_dst) {
	Ref<ZMScript> script = p_lambda->get_script();
	if (script.is_null()) {
		script = Ref<ZMScript>(Object::cast_to<ZMScript>(p_class.get_validated_object()));
	}
	if (script.is_null()) {
		return false;
	}
	r_dst = Callable(memnew<ZMScriptLambdaCallable>(script, p_lambda,
			zmscript_vm_capture_values(p_captures, p_capture_count)));
	return true;
}

bool make_self_lambda(ZMScriptFunction *p_lambda, ZMScriptInstance *p_instance, Variant **p_captures,
		int p_capture_count, Variant &r_dst) {
	Object *owner = p_instance->owner;
	if (!owner) {
		return false;
	}
	const Vector<Variant> captures = zmscript_vm_capture_values(p_captures, p_capture_count);
	if (RefCounted *counted = Object::cast_to<RefCounted>(owner)) {
		r_dst = Callable(memnew<ZMScriptLambdaSelfCallable>(Ref<RefCounted>(counted), p_lambda, captures));
	} else {
		r_dst = Callable(memnew<ZMScriptLambdaSelfCallable>(owner, p_lambda, captures));
	}
	return true;
}

void await_target(Variant &r_value) {
	if (r_value.get_type() != Variant::OBJECT) {
		return;
	}
	ZMScriptFunctionState *state = Object::cast_to<ZMScriptFunctionState>(r_value.get_validated_object());
	if (state) {
		r_value = Signal(state, StringName("completed"));
	}
}

bool suspend_call(ZMScriptFunction *p_function, ZMScriptInstance *p_instance, const Signal &p_signal,
		Variant *p_stack, size_t p_frame_bytes, int32_t p_resume_ip, int32_t p_line, int32_t p_defarg,
		ZMScriptFunction::CallState *p_entered_state, Variant &r_ret) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	ZMScript *script = p_function->get_script();
	if (!language || !script) {
		return false;
	}
	Ref<ZMScriptFunctionState> function_state;
	function_state.instantiate();
	function_state->function = p_function;
	ZMScriptFunction::CallState &state = function_state->state;
	state.stack.resize(int(p_frame_bytes));
	Variant *saved = reinterpret_cast<Variant *>(state.stack.ptrw());
	for (int i = ZMScriptBytecode::STACK_SLOT_FIXED_COUNT; i < p_function->stack_size; i++) {
		new (&saved[i]) Variant(p_stack[i]);
	}
	state.stack_size = p_function->stack_size;
	state.ip = p_resume_ip;
	state.line = p_line;
	{
		MutexLock lock(language->mutex);
		script->suspended_states.add_last(&function_state->scripts_list);
		state.instance = p_instance;
		if (p_instance) {
			p_instance->pending_func_states.add_last(&function_state->instances_list);
		}
	}
	state.defarg = p_defarg;
	state.completed = p_entered_state ? p_entered_state->completed
									  : Signal(function_state.ptr(), StringName("completed"));
	r_ret = function_state;
	const Variant bound = r_ret;
	const Variant *bound_arguments[1] = { &bound };
	Signal awaited = p_signal;
	const Callable target = Callable(function_state.ptr(), StringName("_signal_callback")).bindp(bound_arguments, 1);
	return awaited.connect(target, Object::CONNECT_ONE_SHOT) == OK;
}

} // namespace ZMScriptVM
