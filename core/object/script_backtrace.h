// ScriptBacktrace: a read-only snapshot of one script language's call stack.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"

#include <cstdint>

// Error reports carry one per registered language; a language that tracks no calls gives one
// without frames, which the loggers skip.
class ScriptBacktrace : public RefCounted {
	ZMCLASS(ScriptBacktrace, RefCounted);

protected:
	struct BacktraceVariable {
		String name;
		Variant value;
	};

	struct BacktraceFrame {
		LocalVector<BacktraceVariable> local_variables;
		LocalVector<BacktraceVariable> member_variables;
		String function;
		String file;
		int32_t line = 0;
	};

	// Index 0 is the most recent call.
	LocalVector<BacktraceFrame> stack_frames;
	LocalVector<BacktraceVariable> global_variables;
	String language_name;

public:
	String get_language_name() const { return language_name; }
	// Captured variables do not count: only frames make a backtrace worth printing.
	bool is_empty() const { return stack_frames.size() == 0; }
	int32_t get_frame_count() const { return static_cast<int32_t>(stack_frames.size()); }

	// One header line, then one line per frame; no trailing line feed, never the variables.
	String format(int p_base_indent = 0, int p_frame_indent = 4) const;
	String _to_string() override { return format(0, 4); }
};
