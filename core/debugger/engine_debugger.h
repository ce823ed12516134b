// EngineDebugger: the engine debugger's presence, as the platform layer asks about it.
#pragma once

class ScriptDebugger;

// Counts as active while its singleton exists; the script debugger is a separate object that may be absent.
class EngineDebugger {
	static inline EngineDebugger *singleton = nullptr;
	static inline ScriptDebugger *script_debugger = nullptr;

public:
	static EngineDebugger *get_singleton() { return singleton; }
	static bool is_active() { return singleton != nullptr; }
	static ScriptDebugger *get_script_debugger() { return script_debugger; }
};
