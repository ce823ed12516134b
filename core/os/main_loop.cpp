// MainLoop: the dispatch of the four steps to the attached script.
#include "core/os/main_loop.h"

#include "core/object/class_db.h"
#include "core/object/zmtype.h"
#include "core/object/script_instance.h"
#include "core/string/string_name.h"

namespace {

// Calls the script's method; false when there is no script or it does not implement the method.
bool call_script_step(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount,
		Variant &r_result) {
	ScriptInstance *script = p_object->get_script_instance();
	if (script == nullptr) {
		return false;
	}
	CallableCallError error;
	r_result = script->callp(p_method, p_args, p_argcount, error);
	return error.error == CallableCallError::CALL_OK;
}

} // namespace

void MainLoop::_bind_methods() {
	BIND_CONSTANT(NOTIFICATION_OS_MEMORY_WARNING);
	BIND_CONSTANT(NOTIFICATION_TRANSLATION_CHANGED);
	BIND_CONSTANT(NOTIFICATION_WM_ABOUT);
	BIND_CONSTANT(NOTIFICATION_CRASH);
	BIND_CONSTANT(NOTIFICATION_OS_IME_UPDATE);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_RESUMED);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_PAUSED);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_FOCUS_IN);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_FOCUS_OUT);
	BIND_CONSTANT(NOTIFICATION_TEXT_SERVER_CHANGED);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_PIP_MODE_ENTERED);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_PIP_MODE_EXITED);

	ADD_SIGNAL(MethodInfo("on_request_permissions_result", PropertyInfo(Variant::STRING, "permission"),
			PropertyInfo(Variant::BOOL, "granted")));
}

void MainLoop::initialize() {
	static const StringName method("_initialize");
	Variant result;
	call_script_step(this, method, nullptr, 0, result);
}

bool MainLoop::physics_process(double p_time) {
	static const StringName method("_physics_process");
	const Variant time = p_time;
	const Variant *args[] = { &time };
	Variant result;
	if (call_script_step(this, method, args, 1, result)) {
		return static_cast<bool>(result);
	}
	return false;
}

bool MainLoop::process(double p_time) {
	static const StringName method("_process");
	const Variant time = p_time;
	const Variant *args[] = { &time };
	Variant result;
	if (call_script_step(this, method, args, 1, result)) {
		return static_cast<bool>(result);
	}
	return false;
}

void MainLoop::finalize() {
	static const StringName method("_finalize");
	Variant result;
	call_script_step(this, method, nullptr, 0, result);
	// The main loop outlives its run; its script does not.
	if (get_script_instance()) {
		set_script_instance(nullptr);
	}
}
