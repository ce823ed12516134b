// Scripts and the engine's view of its script languages (for now, the backtrace capture).
#pragma once

#include "core/io/resource.h"
#include "core/object/script_backtrace.h"
#include "core/string/string_name.h"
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

// Script: the resource behind an object's behaviour, as languages implement it.
class Script : public Resource {
	ZMCLASS(Script, Resource);

public:
	// The script this one extends, or null when it extends an engine class directly.
	virtual Ref<Script> get_base_script() const = 0;
	// The global class name, empty when the script declares none.
	virtual StringName get_global_name() const = 0;
	// The engine class that instances of the script are built on.
	virtual StringName get_instance_base_type() const = 0;
	// Whether this script is `p_script` or extends it, directly or not.
	virtual bool inherits_script(const Ref<Script> &p_script) const = 0;
};
