// ScriptRegistry: backtrace capture across the registered script languages.
#include "core/object/script_language.h"

Vector<Ref<ScriptBacktrace>> ScriptRegistry::capture_script_backtraces(bool p_include_variables) {
	// No script language can register yet, so there is never a stack to capture.
	(void)p_include_variables;
	return Vector<Ref<ScriptBacktrace>>();
}

// No script language can register yet, so there is no per-thread state to set up or tear down.
void ScriptRegistry::thread_enter() {}

void ScriptRegistry::thread_exit() {}
