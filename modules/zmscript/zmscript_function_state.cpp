// The saved frame of a call suspended by `await`, its resumption and its cancellation.
#include "modules/zmscript/zmscript_function.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/variant/array.h"
#include "core/variant/signal.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_instance.h"
#include "modules/zmscript/zmscript_opcodes.h"

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "modules/zmscript/zmscript_function"

void ZMScriptFunctionState::_bind_methods() {
	ClassDB::bind_method(D_METHOD("resume", "arg"), &ZMScriptFunctionState::resume, DEFVAL(Variant()));
	ClassDB::bind_method(D_METHOD("is_valid", "extended_check"), &ZMScriptFunctionState::is_valid, DEFVAL(false));
	ClassDB::bind_vararg_method("_signal_callback", &ZMScriptFunctionState::_signal_callback,
			MethodInfo("_signal_callback"));
	ClassDB::add_signal(get_class_static(),
			MethodInfo("completed", PropertyInfo(Variant::NIL, "result", PROPERTY_HINT_NONE, "",
											PROPERTY_USAGE_NIL_IS_VARIANT)));
}

ZMScriptFunctionState::ZMScriptFunctionState() :
		scripts_list(this), instances_list(this) {}

ZMScriptFunctionState::~ZMScriptFunctionState() {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	Mutex fallback;
	MutexLock lock(language ? language->mutex : fallback);
	if (scripts_list.in_list() && function && function->get_script()) {
		function->get_script()->suspended_states.remove(&scripts_list);
	}
	if (instances_list.in_list() && state.instance) {
		state.instance->pending_func_states.remove(&instances_list);
	}
	_clear_stack();
}

Variant ZMScriptFunctionState::_signal_callback(const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	r_error.error = CallableCallError::CALL_OK;
	if (p_argcount == 0) {
		r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
		return Variant();
	}
	Variant awaited;
	if (p_argcount == 2) {
		awaited = *p_args[0];
	} else if (p_argcount > 2) {
		Array values;
		for (int i = 0; i < p_argcount - 1; i++) {
			values.push_back(*p_args[i]);
		}
		awaited = values;
	}
	Ref<ZMScriptFunctionState> self = *p_args[p_argcount - 1];
	if (self.is_null()) {
		r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = p_argcount - 1;
		r_error.expected = Variant::OBJECT;
		return Variant();
	}
	return self->resume(awaited);
}

Variant ZMScriptFunctionState::resume(const Variant &p_arg) {
	ERR_FAIL_NULL_V(function, Variant());
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	ERR_FAIL_NULL_V(language, Variant());
	{
		MutexLock lock(language->mutex);
		if (!scripts_list.in_list() || (state.instance && !instances_list.in_list())) {
			return Variant();
		}
		function->get_script()->suspended_states.remove(&scripts_list);
		if (instances_list.in_list()) {
			state.instance->pending_func_states.remove(&instances_list);
		}
	}
	// The resumed call may drop the last outside reference to this state.
	Ref<ZMScriptFunctionState> keep(this);
	state.result = p_arg;
	CallableCallError error;
	const Variant ret = function->call(nullptr, nullptr, 0, error, &state);
	function = nullptr;
	state.result = Variant();
	return ret;
}

bool ZMScriptFunctionState::is_valid(bool p_extended_check) const {
	if (!function) {
		return false;
	}
	if (!p_extended_check) {
		return true;
	}
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (!language) {
		return false;
	}
	MutexLock lock(language->mutex);
	return scripts_list.in_list() && (!state.instance || instances_list.in_list());
}

void ZMScriptFunctionState::_clear_stack() {
	if (state.stack_size == 0) {
		return;
	}
	Variant *slots = reinterpret_cast<Variant *>(state.stack.ptrw());
	for (int i = ZMScriptBytecode::STACK_SLOT_FIXED_COUNT; i < state.stack_size; i++) {
		slots[i].~Variant();
	}
	state.stack_size = 0;
}

void ZMScriptFunctionState::cancel_all(SelfList<ZMScriptFunctionState>::List &p_list) {
	while (SelfList<ZMScriptFunctionState> *element = p_list.first()) {
		p_list.remove(element);
		ZMScriptFunctionState *state = element->self();
		// Clearing the connections may free the state: only its id is trusted afterwards.
		const ObjectID id = state->get_instance_id();
		state->_clear_connections();
		if (ObjectDB::get_instance(id) != nullptr) {
			state->_clear_stack();
		}
	}
}

void ZMScriptFunctionState::_clear_connections() {
	List<Object::Connection> connections;
	get_signals_connected_to_this(&connections);
	// Keeps this state alive until the last disconnection returned.
	Ref<ZMScriptFunctionState> keep(this);
	for (Object::Connection &connection : connections) {
		connection.signal.disconnect(connection.callable);
	}
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
