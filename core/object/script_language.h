// ScriptRegistry: the engine's view of its script languages (for now, the backtrace capture).
#pragma once

#include "core/object/script_backtrace.h"
#include "core/templates/vector.h"

class ScriptRegistry {
public:
	// One backtrace per registered language, in registration order; empty while no language is
	// set up, so error reports made before scripting exists carry none.
	static Vector<Ref<ScriptBacktrace>> capture_script_backtraces(bool p_include_variables = false);

	// Per-thread set-up and tear-down of the languages, run by every engine thread at its start
	// and end and by the worker pool around tasks; each is done at most once per thread.
	static void thread_enter();
	static void thread_exit();
};

// The name under which the error reporting knows the registry.
using ScriptServer = ScriptRegistry;
