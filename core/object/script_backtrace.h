// ScriptBacktrace: a read-only snapshot of one script language's call stack.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"

#include <cstdint>

class ScriptLanguage;
template <typename T>
class List;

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

	static void _bind_methods();
	const BacktraceVariable &_get_variable(int32_t p_frame_index, int32_t p_variable_index, bool p_member) const;
	static void _store_variables(const List<String> &p_names, const List<Variant> &p_values,
			LocalVector<BacktraceVariable> &r_variables);

public:
	ScriptBacktrace() = default;
	// Captures the calling thread's stack in `p_language`; variables only when asked, since that
	// copies every global, local and member value.
	ScriptBacktrace(ScriptLanguage *p_language, bool p_include_variables);

	String get_language_name() const { return language_name; }
	// Captured variables do not count: only frames make a backtrace worth printing.
	bool is_empty() const { return stack_frames.size() == 0; }
	int32_t get_frame_count() const { return static_cast<int32_t>(stack_frames.size()); }
	String get_frame_function(int32_t p_index) const;
	String get_frame_file(int32_t p_index) const;
	int32_t get_frame_line(int32_t p_index) const;

	int32_t get_global_variable_count() const { return static_cast<int32_t>(global_variables.size()); }
	String get_global_variable_name(int32_t p_variable_index) const;
	Variant get_global_variable_value(int32_t p_variable_index) const;

	int32_t get_local_variable_count(int32_t p_frame_index) const;
	String get_local_variable_name(int32_t p_frame_index, int32_t p_variable_index) const;
	Variant get_local_variable_value(int32_t p_frame_index, int32_t p_variable_index) const;

	int32_t get_member_variable_count(int32_t p_frame_index) const;
	String get_member_variable_name(int32_t p_frame_index, int32_t p_variable_index) const;
	Variant get_member_variable_value(int32_t p_frame_index, int32_t p_variable_index) const;

	// One header line, then one line per frame; no trailing line feed, never the variables.
	String format(int p_base_indent = 0, int p_frame_indent = 4) const;
	String _to_string() override { return format(0, 4); }
};
