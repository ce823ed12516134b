// EngineDebugger: creating the debugger the command line asks for and taking it down again.
#include "core/debugger/engine_debugger.h"

#include "core/os/error_macros.h"
#include "core/os/memory.h"

void EngineDebugger::initialize(const String &p_address, bool p_skip_breakpoints, bool p_ignore_error_breaks,
		const Vector<String> &p_breakpoints, FocusCallback p_focus_callback) {
	if (p_address.is_empty()) {
		return;
	}
	ERR_FAIL_COND_MSG(p_address != "local://", "Invalid protocol: " + p_address + ".");
	if (singleton == nullptr) {
		singleton = memnew<EngineDebugger>();
	}
	singleton->skip_breakpoints = p_skip_breakpoints;
	singleton->ignore_error_breaks = p_ignore_error_breaks;
	for (const String &breakpoint : p_breakpoints) {
		const int colon = breakpoint.rfind_char(':');
		if (colon == -1) {
			ERR_PRINT("Invalid breakpoint: '" + breakpoint + "', expected file:line format.");
			continue;
		}
		singleton->breakpoints.push_back({ breakpoint.substr(0, colon), int32_t(breakpoint.substr(colon + 1).to_int()) });
	}
	singleton->focus_callback = p_focus_callback;
}

void EngineDebugger::deinitialize() {
	if (singleton == nullptr) {
		return;
	}
	memdelete(singleton);
	singleton = nullptr;
}
