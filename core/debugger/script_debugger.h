// ScriptDebugger: where script execution stops next.
#pragma once

class ScriptLanguage;

class ScriptDebugger {
	// Each thread breaks into the language whose code it runs.
	static inline thread_local ScriptLanguage *break_language = nullptr;

	int depth = -1;
	int lines_left = -1;

public:
	// -1 makes the next executed script line break.
	void set_depth(int p_depth) { depth = p_depth; }
	int get_depth() const { return depth; }
	// How many lines may still run before the debugger breaks.
	void set_lines_left(int p_left) { lines_left = p_left; }
	int get_lines_left() const { return lines_left; }
	void set_break_language(ScriptLanguage *p_language) { break_language = p_language; }
	ScriptLanguage *get_break_language() const { return break_language; }
};
