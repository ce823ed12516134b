// ScriptDebugger: where script execution stops next.
#pragma once

class ScriptDebugger {
	int depth = -1;
	int lines_left = -1;

public:
	// -1 makes the next executed script line break.
	void set_depth(int p_depth) { depth = p_depth; }
	int get_depth() const { return depth; }
	// How many lines may still run before the debugger breaks.
	void set_lines_left(int p_left) { lines_left = p_left; }
	int get_lines_left() const { return lines_left; }
};
