// EngineDebugger: the engine debugger's presence, its start-up from the command line and its breakpoints.
#pragma once

#include "core/string/string.h"
#include "core/templates/vector.h"

#include <cstdint>

class ScriptDebugger;

// Counts as active while its singleton exists; the script debugger is a separate object that may be absent.
class EngineDebugger {
public:
	// Lets another process (the one that launched this one) take the focus.
	using FocusCallback = void (*)();

	struct Breakpoint {
		String source;
		int32_t line = 0;
	};

private:
	static inline EngineDebugger *singleton = nullptr;
	static inline ScriptDebugger *script_debugger = nullptr;

	bool skip_breakpoints = false;
	bool ignore_error_breaks = false;
	Vector<Breakpoint> breakpoints;
	FocusCallback focus_callback = nullptr;

public:
	static EngineDebugger *get_singleton() { return singleton; }
	static bool is_active() { return singleton != nullptr; }
	static ScriptDebugger *get_script_debugger() { return script_debugger; }

	// "local://" debugs in this process; an empty address debugs nothing. No remote peer kind is
	// built, so any other address is refused.
	static void initialize(const String &p_address, bool p_skip_breakpoints, bool p_ignore_error_breaks,
			const Vector<String> &p_breakpoints, FocusCallback p_focus_callback);
	static void deinitialize();

	bool is_skipping_breakpoints() const { return skip_breakpoints; }
	bool is_ignoring_error_breaks() const { return ignore_error_breaks; }
	const Vector<Breakpoint> &get_breakpoints() const { return breakpoints; }
	FocusCallback get_focus_callback() const { return focus_callback; }
};
