// ScriptBacktrace: the text form of a captured call stack.
#include "core/object/script_backtrace.h"

String ScriptBacktrace::format(int p_base_indent, int p_frame_indent) const {
	if (is_empty()) {
		return String();
	}
	static const String space(" ");
	const String base_indent = space.repeat(p_base_indent);
	const String frame_indent = base_indent + space.repeat(p_frame_indent);

	String result = base_indent + language_name + " backtrace (most recent call first):";
	for (uint32_t i = 0; i < stack_frames.size(); i++) {
		const BacktraceFrame &frame = stack_frames.ptr()[i];
		result += "\n";
		result += frame_indent;
		result += "[";
		result += int_to_string(i);
		result += "] ";
		result += frame.function;
		if (!frame.file.is_empty()) {
			result += " (";
			result += frame.file;
			result += ":";
			result += int_to_string(frame.line);
			result += ")";
		}
	}
	return result;
}
