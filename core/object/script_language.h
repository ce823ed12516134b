// Scripts and the engine's view of its script languages (for now, the backtrace capture).
#pragma once

#include "core/io/resource.h"
#include "core/object/script_backtrace.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"

// A resource holding a script. Languages derive from it; the base answers as a script that never
// compiled.
class Script : public Resource {
	ZMCLASS(Script, Resource);

protected:
	static void _bind_methods() {}

public:
	Script() { _set_class_kind(CLASS_KIND_SCRIPT); }

	virtual bool is_valid() const { return false; }
	// The engine class the script's instances are built on; empty when there is none.
	virtual StringName get_instance_base_type() const { return StringName(); }
	// The script this one extends, or null when it extends an engine class directly.
	virtual Ref<Script> get_base_script() const { return Ref<Script>(); }
	// The global class name, empty when the script declares none.
	virtual StringName get_global_name() const { return StringName(); }
	// Whether this script is `p_script` or extends it, directly or not.
	virtual bool inherits_script(const Ref<Script> &p_script) const { return p_script.ptr() == this; }
};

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
