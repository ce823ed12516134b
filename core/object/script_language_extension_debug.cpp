// ScriptLanguageExtension: debugging, reloading, public members, profiling and global class queries.
#include "core/object/script_language_extension.h"

#include "core/object/property_info.h"
#include "core/os/error_macros.h"


String ScriptLanguageExtension::debug_get_error() const {
	String ret;
	_zmvirtual__debug_get_error_call(ret);
	return ret;
}

int32_t ScriptLanguageExtension::debug_get_stack_level_count() const {
	int32_t ret = 0;
	_zmvirtual__debug_get_stack_level_count_call(ret);
	return ret;
}

int32_t ScriptLanguageExtension::debug_get_stack_level_line(int32_t p_level) const {
	int32_t ret = 0;
	_zmvirtual__debug_get_stack_level_line_call(p_level, ret);
	return ret;
}

String ScriptLanguageExtension::debug_get_stack_level_function(int32_t p_level) const {
	String ret;
	_zmvirtual__debug_get_stack_level_function_call(p_level, ret);
	return ret;
}

String ScriptLanguageExtension::debug_get_stack_level_source(int32_t p_level) const {
	String ret;
	_zmvirtual__debug_get_stack_level_source_call(p_level, ret);
	return ret;
}

// The two arrays are taken independently: names and values of different lengths stay so.
void ScriptLanguageExtension::_variable_listing(const Dictionary &p_listing, const char *p_names_key,
		List<String> *r_names, List<Variant> *r_values) const {
	if (p_listing.is_empty()) {
		return;
	}
	if (r_names != nullptr && p_listing.has(p_names_key)) {
		const PackedStringArray names = p_listing[p_names_key];
		for (const String &name : names) {
			r_names->push_back(name);
		}
	}
	if (r_values != nullptr && p_listing.has("values")) {
		const Array values = p_listing["values"];
		for (int64_t i = 0; i < values.size(); i++) {
			r_values->push_back(values[i]);
		}
	}
}

void ScriptLanguageExtension::debug_get_stack_level_locals(int32_t p_level, List<String> *r_names,
		List<Variant> *r_values, int32_t p_max_subitems, int32_t p_max_depth) {
	Dictionary ret;
	_zmvirtual__debug_get_stack_level_locals_call(p_level, p_max_subitems, p_max_depth, ret);
	_variable_listing(ret, "locals", r_names, r_values);
}

void ScriptLanguageExtension::debug_get_stack_level_members(int32_t p_level, List<String> *r_names,
		List<Variant> *r_values, int32_t p_max_subitems, int32_t p_max_depth) {
	Dictionary ret;
	_zmvirtual__debug_get_stack_level_members_call(p_level, p_max_subitems, p_max_depth, ret);
	_variable_listing(ret, "members", r_names, r_values);
}

ScriptInstance *ScriptLanguageExtension::debug_get_stack_level_instance(int32_t p_level) {
	void *ret = nullptr;
	_zmvirtual__debug_get_stack_level_instance_call(p_level, ret);
	return static_cast<ScriptInstance *>(ret);
}

void ScriptLanguageExtension::debug_get_globals(List<String> *r_names, List<Variant> *r_values,
		int32_t p_max_subitems, int32_t p_max_depth) {
	Dictionary ret;
	_zmvirtual__debug_get_globals_call(p_max_subitems, p_max_depth, ret);
	_variable_listing(ret, "globals", r_names, r_values);
}

String ScriptLanguageExtension::debug_parse_stack_level_expression(int32_t p_level, const String &p_expression,
		int32_t p_max_subitems, int32_t p_max_depth) {
	String ret;
	_zmvirtual__debug_parse_stack_level_expression_call(p_level, p_expression, p_max_subitems, p_max_depth, ret);
	return ret;
}

Vector<ScriptLanguage::StackInfo> ScriptLanguageExtension::debug_get_current_stack_info() {
	Array ret;
	_zmvirtual__debug_get_current_stack_info_call(ret);
	const Array frames = script_extension_dictionary_array(ret);
	Vector<StackInfo> result;
	for (int64_t i = 0; i < frames.size(); i++) {
		const Dictionary d = frames[i];
		ERR_CONTINUE(!d.has("file"));
		ERR_CONTINUE(!d.has("func"));
		ERR_CONTINUE(!d.has("line"));
		result.push_back(StackInfo{ String(d["file"]), String(d["func"]), int32_t(int64_t(d["line"])) });
	}
	return result;
}

void ScriptLanguageExtension::reload_all_scripts() {
	_zmvirtual__reload_all_scripts_call();
}

void ScriptLanguageExtension::reload_scripts(const Array &p_scripts, bool p_soft_reload) {
	_zmvirtual__reload_scripts_call(p_scripts, p_soft_reload);
}

void ScriptLanguageExtension::reload_tool_script(const Ref<Script> &p_script, bool p_soft_reload) {
	_zmvirtual__reload_tool_script_call(p_script, p_soft_reload);
}

void ScriptLanguageExtension::get_recognized_extensions(List<String> *r_extensions) const {
	PackedStringArray ret;
	_zmvirtual__get_recognized_extensions_call(ret);
	for (const String &extension : ret) {
		r_extensions->push_back(extension);
	}
}

void ScriptLanguageExtension::get_public_functions(List<MethodInfo> *r_functions) const {
	Array ret;
	_zmvirtual__get_public_functions_call(ret);
	script_extension_append_methods(ret, r_functions);
}

// Keyed 0 to n-1; exactly n indexes are visited whatever the keys are.
void ScriptLanguageExtension::get_public_constants(List<PublicConstant> *r_constants) const {
	Dictionary ret;
	_zmvirtual__get_public_constants_call(ret);
	const int64_t count = ret.size();
	for (int64_t i = 0; i < count; i++) {
		const Variant *entry = ret.getptr(i);
		const Dictionary d = entry != nullptr ? Dictionary(*entry) : Dictionary();
		ERR_CONTINUE(!d.has("name"));
		ERR_CONTINUE(!d.has("value"));
		r_constants->push_back(PublicConstant{ String(d["name"]), d["value"] });
	}
}

void ScriptLanguageExtension::get_public_annotations(List<MethodInfo> *r_annotations) const {
	Array ret;
	_zmvirtual__get_public_annotations_call(ret);
	script_extension_append_methods(ret, r_annotations);
}

void ScriptLanguageExtension::profiling_start() {
	_zmvirtual__profiling_start_call();
}

void ScriptLanguageExtension::profiling_stop() {
	_zmvirtual__profiling_stop_call();
}

void ScriptLanguageExtension::profiling_set_save_native_calls(bool p_enable) {
	_zmvirtual__profiling_set_save_native_calls_call(p_enable);
}

// The profilers add the count to their fill level; one outside the capacity would send them past
// their arrays.
int32_t ScriptLanguageExtension::_profiling_count(int32_t p_count, int32_t p_capacity) const {
	const int32_t capacity = p_capacity < 0 ? 0 : p_capacity;
	ERR_FAIL_COND_V_MSG(p_count < 0 || p_count > capacity, p_count < 0 ? 0 : capacity,
			"Profiling record count " + int_to_string(p_count) + " is outside 0 to " + int_to_string(capacity) + ".");
	return p_count;
}

int32_t ScriptLanguageExtension::profiling_get_accumulated_data(ScriptLanguageExtensionProfilingInfo *p_info_arr,
		int32_t p_info_max) {
	int32_t ret = 0;
	_zmvirtual__profiling_get_accumulated_data_call(static_cast<void *>(p_info_arr), p_info_max, ret);
	return _profiling_count(ret, p_info_max);
}

int32_t ScriptLanguageExtension::profiling_get_frame_data(ScriptLanguageExtensionProfilingInfo *p_info_arr,
		int32_t p_info_max) {
	int32_t ret = 0;
	_zmvirtual__profiling_get_frame_data_call(static_cast<void *>(p_info_arr), p_info_max, ret);
	return _profiling_count(ret, p_info_max);
}

void ScriptLanguageExtension::frame() {
	_zmvirtual__frame_call();
}

bool ScriptLanguageExtension::handles_global_class_type(const String &p_type) const {
	bool ret = false;
	_zmvirtual__handles_global_class_type_call(p_type, ret);
	return ret;
}

String ScriptLanguageExtension::get_global_class_name(const String &p_path, String *r_base_type, String *r_icon_path,
		bool *r_is_abstract, bool *r_is_tool) const {
	Dictionary ret;
	_zmvirtual__get_global_class_name_call(p_path, ret);
	if (!ret.has("name")) {
		return String();
	}
	if (r_base_type != nullptr && ret.has("base_type")) {
		*r_base_type = ret["base_type"];
	}
	if (r_icon_path != nullptr && ret.has("icon_path")) {
		*r_icon_path = ret["icon_path"];
	}
	if (r_is_abstract != nullptr && ret.has("is_abstract")) {
		*r_is_abstract = Variant::is_truthy(ret["is_abstract"]);
	}
	if (r_is_tool != nullptr && ret.has("is_tool")) {
		*r_is_tool = Variant::is_truthy(ret["is_tool"]);
	}
	return ret["name"];
}
