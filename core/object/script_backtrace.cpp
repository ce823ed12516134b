// ScriptBacktrace: the text form of a captured call stack.
#include "core/object/script_backtrace.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/templates/list.h"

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

ScriptBacktrace::ScriptBacktrace(ScriptLanguage *p_language, bool p_include_variables) {
	language_name = p_language->get_name();
	const Vector<ScriptLanguage::StackInfo> stack = p_language->debug_get_current_stack_info();
	stack_frames.reserve(uint32_t(stack.size()));
	stack_frames.resize(uint32_t(stack.size()));

	if (p_include_variables) {
		List<String> names;
		List<Variant> values;
		p_language->debug_get_globals(&names, &values, -1, -1);
		_store_variables(names, values, global_variables);
	}

	for (int64_t i = 0; i < stack.size(); i++) {
		BacktraceFrame &frame = stack_frames[uint32_t(i)];
		frame.function = stack[i].func;
		frame.file = stack[i].file;
		frame.line = stack[i].line;
		if (p_include_variables) {
			List<String> names;
			List<Variant> values;
			p_language->debug_get_stack_level_locals(int32_t(i), &names, &values, -1, -1);
			_store_variables(names, values, frame.local_variables);
			names.clear();
			values.clear();
			p_language->debug_get_stack_level_members(int32_t(i), &names, &values, -1, -1);
			_store_variables(names, values, frame.member_variables);
		}
	}
}

// The names set the count; a language that gives fewer values than names leaves the rest nil.
void ScriptBacktrace::_store_variables(const List<String> &p_names, const List<Variant> &p_values,
		LocalVector<BacktraceVariable> &r_variables) {
	r_variables.reserve(uint32_t(p_names.size()));
	const List<Variant>::Element *value = p_values.front();
	for (const String &name : p_names) {
		BacktraceVariable variable;
		variable.name = name;
		if (value != nullptr) {
			variable.value = value->get();
			value = value->next();
		}
		r_variables.push_back(variable);
	}
}

String ScriptBacktrace::get_frame_function(int32_t p_index) const {
	ERR_FAIL_INDEX_V(p_index, (int)stack_frames.size(), String());
	return stack_frames[p_index].function;
}

String ScriptBacktrace::get_frame_file(int32_t p_index) const {
	ERR_FAIL_INDEX_V(p_index, (int)stack_frames.size(), String());
	return stack_frames[p_index].file;
}

int32_t ScriptBacktrace::get_frame_line(int32_t p_index) const {
	ERR_FAIL_INDEX_V(p_index, (int)stack_frames.size(), -1);
	return stack_frames[p_index].line;
}

String ScriptBacktrace::get_global_variable_name(int32_t p_variable_index) const {
	ERR_FAIL_INDEX_V(p_variable_index, (int)global_variables.size(), String());
	return global_variables[p_variable_index].name;
}

Variant ScriptBacktrace::get_global_variable_value(int32_t p_variable_index) const {
	ERR_FAIL_INDEX_V(p_variable_index, (int)global_variables.size(), String());
	return global_variables[p_variable_index].value;
}

int32_t ScriptBacktrace::get_local_variable_count(int32_t p_frame_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), 0);
	return int32_t(stack_frames[p_frame_index].local_variables.size());
}

String ScriptBacktrace::get_local_variable_name(int32_t p_frame_index, int32_t p_variable_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), String());
	const LocalVector<BacktraceVariable> &local_variables = stack_frames[p_frame_index].local_variables;
	ERR_FAIL_INDEX_V(p_variable_index, (int)local_variables.size(), String());
	return local_variables[p_variable_index].name;
}

Variant ScriptBacktrace::get_local_variable_value(int32_t p_frame_index, int32_t p_variable_index) const {
	return _get_variable(p_frame_index, p_variable_index, false).value;
}

int32_t ScriptBacktrace::get_member_variable_count(int32_t p_frame_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), 0);
	return int32_t(stack_frames[p_frame_index].member_variables.size());
}

// The member getters share the local getters' checks; only the array differs.
String ScriptBacktrace::get_member_variable_name(int32_t p_frame_index, int32_t p_variable_index) const {
	return _get_variable(p_frame_index, p_variable_index, true).name;
}

Variant ScriptBacktrace::get_member_variable_value(int32_t p_frame_index, int32_t p_variable_index) const {
	return _get_variable(p_frame_index, p_variable_index, true).value;
}

const ScriptBacktrace::BacktraceVariable &ScriptBacktrace::_get_variable(int32_t p_frame_index,
		int32_t p_variable_index, bool p_member) const {
	// A bad index answers an empty name and an empty String value, not nil.
	static const BacktraceVariable missing{ String(), String() };
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), missing);
	const BacktraceFrame &frame = stack_frames[p_frame_index];
	const LocalVector<BacktraceVariable> &variables = p_member ? frame.member_variables : frame.local_variables;
	ERR_FAIL_INDEX_V(p_variable_index, (int)variables.size(), missing);
	return variables[p_variable_index];
}

void ScriptBacktrace::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_language_name"), &ScriptBacktrace::get_language_name);
	ClassDB::bind_method(D_METHOD("is_empty"), &ScriptBacktrace::is_empty);
	ClassDB::bind_method(D_METHOD("get_frame_count"), &ScriptBacktrace::get_frame_count);
	ClassDB::bind_method(D_METHOD("get_frame_function", "index"), &ScriptBacktrace::get_frame_function);
	ClassDB::bind_method(D_METHOD("get_frame_file", "index"), &ScriptBacktrace::get_frame_file);
	ClassDB::bind_method(D_METHOD("get_frame_line", "index"), &ScriptBacktrace::get_frame_line);
	ClassDB::bind_method(D_METHOD("get_global_variable_count"), &ScriptBacktrace::get_global_variable_count);
	ClassDB::bind_method(D_METHOD("get_global_variable_name", "variable_index"), &ScriptBacktrace::get_global_variable_name);
	ClassDB::bind_method(D_METHOD("get_global_variable_value", "variable_index"), &ScriptBacktrace::get_global_variable_value);
	ClassDB::bind_method(D_METHOD("get_local_variable_count", "frame_index"), &ScriptBacktrace::get_local_variable_count);
	ClassDB::bind_method(D_METHOD("get_local_variable_name", "frame_index", "variable_index"),
			&ScriptBacktrace::get_local_variable_name);
	ClassDB::bind_method(D_METHOD("get_local_variable_value", "frame_index", "variable_index"),
			&ScriptBacktrace::get_local_variable_value);
	ClassDB::bind_method(D_METHOD("get_member_variable_count", "frame_index"), &ScriptBacktrace::get_member_variable_count);
	ClassDB::bind_method(D_METHOD("get_member_variable_name", "frame_index", "variable_index"),
			&ScriptBacktrace::get_member_variable_name);
	ClassDB::bind_method(D_METHOD("get_member_variable_value", "frame_index", "variable_index"),
			&ScriptBacktrace::get_member_variable_value);
	ClassDB::bind_method(D_METHOD("format", "base_indent", "frame_indent"), &ScriptBacktrace::format, DEFVAL(0), DEFVAL(4));
}
