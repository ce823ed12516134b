// ScriptExtension and ScriptLanguageExtension: a script and a script language that an extension or
// a script supplies.
#pragma once

#include "core/object/script_language.h"
#include "core/object/type_info.h"
#include "core/object/zmvirtual.h"

// A script whose every operation the attached script or a native extension implements through
// the overridable virtuals below; unimplemented ones give neutral answers.
class ScriptExtension : public Script {
	ZMCLASS(ScriptExtension, Script);

	ZMVIRTUAL(void, _placeholder_erased, void *)
	ZMVIRTUAL_CONST_REQUIRED(bool, _can_instantiate)
	ZMVIRTUAL_CONST_REQUIRED(Ref<Script>, _get_base_script)
	ZMVIRTUAL_CONST_REQUIRED(StringName, _get_global_name)
	ZMVIRTUAL_CONST_REQUIRED(bool, _inherits_script, Ref<Script>)
	ZMVIRTUAL_CONST_REQUIRED(StringName, _get_instance_base_type)
	ZMVIRTUAL_CONST_REQUIRED(void *, _instance_create, Object *)
	ZMVIRTUAL_CONST_REQUIRED(void *, _placeholder_instance_create, Object *)
	ZMVIRTUAL_CONST_REQUIRED(bool, _has_source_code)
	ZMVIRTUAL_CONST_REQUIRED(String, _get_source_code)
	ZMVIRTUAL_REQUIRED(void, _set_source_code, String)
	ZMVIRTUAL_REQUIRED(Error, _reload, bool)
	ZMVIRTUAL_CONST_REQUIRED(bool, _has_method, StringName)
	ZMVIRTUAL_CONST_REQUIRED(bool, _has_static_method, StringName)
	ZMVIRTUAL_CONST(Variant, _get_script_method_argument_count, StringName)
	ZMVIRTUAL_CONST_REQUIRED(Dictionary, _get_method_info, StringName)
	ZMVIRTUAL_CONST_REQUIRED(bool, _is_tool)
	ZMVIRTUAL_CONST_REQUIRED(bool, _is_valid)
	ZMVIRTUAL_CONST(bool, _is_abstract)
	ZMVIRTUAL_CONST_REQUIRED(ScriptLanguage *, _get_language)
	ZMVIRTUAL_CONST_REQUIRED(bool, _has_script_signal, StringName)
	ZMVIRTUAL_CONST_REQUIRED(Array, _get_script_signal_list)
	ZMVIRTUAL_CONST_REQUIRED(bool, _has_property_default_value, StringName)
	ZMVIRTUAL_CONST_REQUIRED(Variant, _get_property_default_value, StringName)
	ZMVIRTUAL_REQUIRED(void, _update_exports)
	ZMVIRTUAL_CONST_REQUIRED(Array, _get_script_method_list)
	ZMVIRTUAL_CONST_REQUIRED(Array, _get_script_property_list)
	ZMVIRTUAL_CONST_REQUIRED(int32_t, _get_member_line, StringName)
	ZMVIRTUAL_CONST_REQUIRED(Dictionary, _get_constants)
	ZMVIRTUAL_CONST_REQUIRED(Array, _get_members)
	ZMVIRTUAL_CONST_REQUIRED(bool, _is_placeholder_fallback_enabled)
	ZMVIRTUAL_CONST_REQUIRED(Variant, _get_rpc_config)

public:

	void placeholder_erased(PlaceHolderScriptInstance *p_placeholder) override;
	bool can_instantiate() const override;
	Ref<Script> get_base_script() const override;
	StringName get_global_name() const override;
	bool inherits_script(const Ref<Script> &p_script) const override;
	StringName get_instance_base_type() const override;
	ScriptInstance *instance_create(Object *p_this) override;
	PlaceHolderScriptInstance *placeholder_instance_create(Object *p_this) override;
	bool has_source_code() const override;
	String get_source_code() const override;
	void set_source_code(const String &p_code) override;
	Error reload(bool p_keep_state = false) override;
	bool has_method(const StringName &p_method) const override;
	bool has_static_method(const StringName &p_method) const override;
	int32_t get_script_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	MethodInfo get_method_info(const StringName &p_method) const override;
	bool is_tool() const override;
	bool is_valid() const override;
	bool is_abstract() const override;
	ScriptLanguage *get_language() const override;
	bool has_script_signal(const StringName &p_signal) const override;
	void get_script_signal_list(List<MethodInfo> *r_signals) const override;
	bool get_property_default_value(const StringName &p_property, Variant &r_value) const override;
	void update_exports() override;
	void get_script_method_list(List<MethodInfo> *r_methods) const override;
	void get_script_property_list(List<PropertyInfo> *r_properties) const override;
	int get_member_line(const StringName &p_member) const override;
	void get_constants(HashMap<StringName, Variant> *r_constants) override;
	void get_members(HashMap<StringName, bool> *r_members) override;
	bool is_placeholder_fallback_enabled() const override;
	Variant get_rpc_config() const override;
};

// A language whose operations an extension implements. The completion and lookup records use the
// values of the three enumerations it publishes.
class ScriptLanguageExtension : public ScriptLanguage {
	ZMCLASS(ScriptLanguageExtension, ScriptLanguage);

protected:
	static void _bind_methods();

public:
	enum LookupResultType : int32_t {
		LOOKUP_RESULT_SCRIPT_LOCATION = ScriptLanguage::LOOKUP_RESULT_SCRIPT_LOCATION,
		LOOKUP_RESULT_CLASS = ScriptLanguage::LOOKUP_RESULT_CLASS,
		LOOKUP_RESULT_CLASS_CONSTANT = ScriptLanguage::LOOKUP_RESULT_CLASS_CONSTANT,
		LOOKUP_RESULT_CLASS_PROPERTY = ScriptLanguage::LOOKUP_RESULT_CLASS_PROPERTY,
		LOOKUP_RESULT_CLASS_METHOD = ScriptLanguage::LOOKUP_RESULT_CLASS_METHOD,
		LOOKUP_RESULT_CLASS_SIGNAL = ScriptLanguage::LOOKUP_RESULT_CLASS_SIGNAL,
		LOOKUP_RESULT_CLASS_ENUM = ScriptLanguage::LOOKUP_RESULT_CLASS_ENUM,
		LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE = ScriptLanguage::LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE,
		LOOKUP_RESULT_CLASS_ANNOTATION = ScriptLanguage::LOOKUP_RESULT_CLASS_ANNOTATION,
		LOOKUP_RESULT_LOCAL_CONSTANT = ScriptLanguage::LOOKUP_RESULT_LOCAL_CONSTANT,
		LOOKUP_RESULT_LOCAL_VARIABLE = ScriptLanguage::LOOKUP_RESULT_LOCAL_VARIABLE,
		LOOKUP_RESULT_MAX = ScriptLanguage::LOOKUP_RESULT_MAX,
	};

	enum CodeCompletionLocation : int32_t {
		LOCATION_LOCAL = ScriptLanguage::LOCATION_LOCAL,
		LOCATION_PARENT_MASK = ScriptLanguage::LOCATION_PARENT_MASK,
		LOCATION_OTHER_USER_CODE = ScriptLanguage::LOCATION_OTHER_USER_CODE,
		LOCATION_OTHER = ScriptLanguage::LOCATION_OTHER,
	};

	enum CodeCompletionKind : int32_t {
		CODE_COMPLETION_KIND_CLASS = ScriptLanguage::CODE_COMPLETION_KIND_CLASS,
		CODE_COMPLETION_KIND_FUNCTION = ScriptLanguage::CODE_COMPLETION_KIND_FUNCTION,
		CODE_COMPLETION_KIND_SIGNAL = ScriptLanguage::CODE_COMPLETION_KIND_SIGNAL,
		CODE_COMPLETION_KIND_VARIABLE = ScriptLanguage::CODE_COMPLETION_KIND_VARIABLE,
		CODE_COMPLETION_KIND_MEMBER = ScriptLanguage::CODE_COMPLETION_KIND_MEMBER,
		CODE_COMPLETION_KIND_ENUM = ScriptLanguage::CODE_COMPLETION_KIND_ENUM,
		CODE_COMPLETION_KIND_CONSTANT = ScriptLanguage::CODE_COMPLETION_KIND_CONSTANT,
		CODE_COMPLETION_KIND_NODE_PATH = ScriptLanguage::CODE_COMPLETION_KIND_NODE_PATH,
		CODE_COMPLETION_KIND_FILE_PATH = ScriptLanguage::CODE_COMPLETION_KIND_FILE_PATH,
		CODE_COMPLETION_KIND_PLAIN_TEXT = ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT,
		CODE_COMPLETION_KIND_KEYWORD = ScriptLanguage::CODE_COMPLETION_KIND_KEYWORD,
		CODE_COMPLETION_KIND_MAX = ScriptLanguage::CODE_COMPLETION_KIND_MAX,
	};

	String get_name() const override;
	void init() override;
	String get_type() const override;
	String get_extension() const override;
	void finish() override;
	Vector<String> get_reserved_words() const override;
	bool is_control_flow_keyword(const String &p_keyword) const override;
	Vector<String> get_comment_delimiters() const override;
	Vector<String> get_doc_comment_delimiters() const override;
	Vector<String> get_string_delimiters() const override;
	Ref<Script> make_template(const String &p_template, const String &p_class_name,
			const String &p_base_class_name) const override;
	Vector<BuiltInTemplate> get_built_in_templates(const StringName &p_object) override;
	bool is_using_templates() override;
	bool validate(const String &p_script, const String &p_path, List<String> *r_functions,
			List<ValidationError> *r_errors, List<ValidationWarning> *r_warnings,
			HashMap<int32_t, bool> *r_safe_lines) const override;
	String validate_path(const String &p_path) const override;
	bool supports_builtin_mode() const override;
	bool supports_documentation() const override;
	bool can_inherit_from_file() const override;
	int32_t find_function(const String &p_function, const String &p_code) const override;
	String make_function(const String &p_class, const String &p_name, const Vector<String> &p_args) const override;
	bool can_make_function() const override;
	Error open_in_external_editor(const Ref<Script> &p_script, int32_t p_line, int32_t p_column) override;
	bool overrides_external_editor() override;
	ScriptNameCasing preferred_file_name_casing() const override;
	Error complete_code(const String &p_code, const String &p_path, Object *p_owner, List<CompletionOption> *r_options,
			bool &r_force, String &r_call_hint) override;
	Error lookup_code(const String &p_code, const String &p_symbol, const String &p_path, Object *p_owner,
			SymbolLookup &r_result) override;
	void auto_indent_code(String &p_code, int32_t p_from_line, int32_t p_to_line) const override;
	void add_global_constant(const StringName &p_variable, const Variant &p_value) override;
	void add_named_global_constant(const StringName &p_name, const Variant &p_value) override;
	void remove_named_global_constant(const StringName &p_name) override;
	void thread_enter() override;
	void thread_exit() override;

	String debug_get_error() const override;
	int32_t debug_get_stack_level_count() const override;
	int32_t debug_get_stack_level_line(int32_t p_level) const override;
	String debug_get_stack_level_function(int32_t p_level) const override;
	String debug_get_stack_level_source(int32_t p_level) const override;
	void debug_get_stack_level_locals(int32_t p_level, List<String> *r_names, List<Variant> *r_values,
			int32_t p_max_subitems = -1, int32_t p_max_depth = -1) override;
	void debug_get_stack_level_members(int32_t p_level, List<String> *r_names, List<Variant> *r_values,
			int32_t p_max_subitems = -1, int32_t p_max_depth = -1) override;
	ScriptInstance *debug_get_stack_level_instance(int32_t p_level) override;
	void debug_get_globals(List<String> *r_names, List<Variant> *r_values, int32_t p_max_subitems = -1,
			int32_t p_max_depth = -1) override;
	String debug_parse_stack_level_expression(int32_t p_level, const String &p_expression, int32_t p_max_subitems = -1,
			int32_t p_max_depth = -1) override;
	Vector<StackInfo> debug_get_current_stack_info() override;
	void reload_all_scripts() override;
	void reload_scripts(const Array &p_scripts, bool p_soft_reload) override;
	void reload_tool_script(const Ref<Script> &p_script, bool p_soft_reload) override;
	void get_recognized_extensions(List<String> *r_extensions) const override;
	void get_public_functions(List<MethodInfo> *r_functions) const override;
	void get_public_constants(List<PublicConstant> *r_constants) const override;
	void get_public_annotations(List<MethodInfo> *r_annotations) const override;
	void profiling_start() override;
	void profiling_stop() override;
	void profiling_set_save_native_calls(bool p_enable) override;
	int32_t profiling_get_accumulated_data(ScriptLanguageExtensionProfilingInfo *p_info_arr, int32_t p_info_max) override;
	int32_t profiling_get_frame_data(ScriptLanguageExtensionProfilingInfo *p_info_arr, int32_t p_info_max) override;
	void frame() override;
	bool handles_global_class_type(const String &p_type) const override;
	String get_global_class_name(const String &p_path, String *r_base_type = nullptr, String *r_icon_path = nullptr,
			bool *r_is_abstract = nullptr, bool *r_is_tool = nullptr) const override;

private:
	ZMVIRTUAL_CONST_REQUIRED(String, _get_name)
	ZMVIRTUAL_REQUIRED(void, _init)
	ZMVIRTUAL_CONST_REQUIRED(String, _get_type)
	ZMVIRTUAL_CONST_REQUIRED(String, _get_extension)
	ZMVIRTUAL_REQUIRED(void, _finish)
	ZMVIRTUAL_CONST_REQUIRED(PackedStringArray, _get_reserved_words)
	ZMVIRTUAL_CONST_REQUIRED(bool, _is_control_flow_keyword, String)
	ZMVIRTUAL_CONST_REQUIRED(PackedStringArray, _get_comment_delimiters)
	ZMVIRTUAL_CONST(PackedStringArray, _get_doc_comment_delimiters)
	ZMVIRTUAL_CONST_REQUIRED(PackedStringArray, _get_string_delimiters)
	ZMVIRTUAL_CONST_REQUIRED(Ref<Script>, _make_template, String, String, String)
	ZMVIRTUAL_CONST_REQUIRED(Array, _get_built_in_templates, StringName)
	ZMVIRTUAL_REQUIRED(bool, _is_using_templates)
	ZMVIRTUAL_CONST_REQUIRED(Dictionary, _validate, String, String, bool, bool, bool, bool)
	ZMVIRTUAL_CONST_REQUIRED(String, _validate_path, String)
	ZMVIRTUAL_CONST_REQUIRED(bool, _supports_builtin_mode)
	ZMVIRTUAL_CONST_REQUIRED(bool, _supports_documentation)
	ZMVIRTUAL_CONST_REQUIRED(bool, _can_inherit_from_file)
	ZMVIRTUAL_CONST_REQUIRED(int32_t, _find_function, String, String)
	ZMVIRTUAL_CONST_REQUIRED(String, _make_function, String, String, PackedStringArray)
	ZMVIRTUAL_CONST_REQUIRED(bool, _can_make_function)
	ZMVIRTUAL_REQUIRED(Error, _open_in_external_editor, Ref<Script>, int32_t, int32_t)
	ZMVIRTUAL_REQUIRED(bool, _overrides_external_editor)
	ZMVIRTUAL_CONST(ScriptNameCasing, _preferred_file_name_casing)
	ZMVIRTUAL_CONST_REQUIRED(Dictionary, _complete_code, String, String, Object *)
	ZMVIRTUAL_CONST_REQUIRED(Dictionary, _lookup_code, String, String, String, Object *)
	ZMVIRTUAL_CONST_REQUIRED(String, _auto_indent_code, String, int32_t, int32_t)
	ZMVIRTUAL_REQUIRED(void, _add_global_constant, StringName, Variant)
	ZMVIRTUAL_REQUIRED(void, _add_named_global_constant, StringName, Variant)
	ZMVIRTUAL_REQUIRED(void, _remove_named_global_constant, StringName)
	ZMVIRTUAL_REQUIRED(void, _thread_enter)
	ZMVIRTUAL_REQUIRED(void, _thread_exit)
	ZMVIRTUAL_CONST_REQUIRED(String, _debug_get_error)
	ZMVIRTUAL_CONST_REQUIRED(int32_t, _debug_get_stack_level_count)
	ZMVIRTUAL_CONST_REQUIRED(int32_t, _debug_get_stack_level_line, int32_t)
	ZMVIRTUAL_CONST_REQUIRED(String, _debug_get_stack_level_function, int32_t)
	ZMVIRTUAL_CONST_REQUIRED(String, _debug_get_stack_level_source, int32_t)
	ZMVIRTUAL_REQUIRED(Dictionary, _debug_get_stack_level_locals, int32_t, int32_t, int32_t)
	ZMVIRTUAL_REQUIRED(Dictionary, _debug_get_stack_level_members, int32_t, int32_t, int32_t)
	ZMVIRTUAL_REQUIRED(void *, _debug_get_stack_level_instance, int32_t)
	ZMVIRTUAL_REQUIRED(Dictionary, _debug_get_globals, int32_t, int32_t)
	ZMVIRTUAL_REQUIRED(String, _debug_parse_stack_level_expression, int32_t, String, int32_t, int32_t)
	ZMVIRTUAL_REQUIRED(Array, _debug_get_current_stack_info)
	ZMVIRTUAL_REQUIRED(void, _reload_all_scripts)
	ZMVIRTUAL_REQUIRED(void, _reload_scripts, Array, bool)
	ZMVIRTUAL_REQUIRED(void, _reload_tool_script, Ref<Script>, bool)
	ZMVIRTUAL_CONST_REQUIRED(PackedStringArray, _get_recognized_extensions)
	ZMVIRTUAL_CONST_REQUIRED(Array, _get_public_functions)
	ZMVIRTUAL_CONST_REQUIRED(Dictionary, _get_public_constants)
	ZMVIRTUAL_CONST_REQUIRED(Array, _get_public_annotations)
	ZMVIRTUAL_REQUIRED(void, _profiling_start)
	ZMVIRTUAL_REQUIRED(void, _profiling_stop)
	ZMVIRTUAL_REQUIRED(void, _profiling_set_save_native_calls, bool)
	ZMVIRTUAL_REQUIRED(int32_t, _profiling_get_accumulated_data, void *, int32_t)
	ZMVIRTUAL_REQUIRED(int32_t, _profiling_get_frame_data, void *, int32_t)
	ZMVIRTUAL_REQUIRED(void, _frame)
	ZMVIRTUAL_CONST_REQUIRED(bool, _handles_global_class_type, String)
	ZMVIRTUAL_CONST_REQUIRED(Dictionary, _get_global_class_name, String)

	void _variable_listing(const Dictionary &p_listing, const char *p_names_key, List<String> *r_names,
			List<Variant> *r_values) const;
	int32_t _profiling_count(int32_t p_count, int32_t p_capacity) const;
};

// Record lists from an implementation arrive as arrays of dictionaries: an array of another element
// type goes through the typed assignment, which refuses (and empties) at an element it cannot convert.
Array script_extension_dictionary_array(const Array &p_from);
// Appends one method description per dictionary of `p_from`, in order.
void script_extension_append_methods(const Array &p_from, List<MethodInfo> *r_methods);

VARIANT_ENUM_CAST(ScriptLanguageExtension::LookupResultType);
VARIANT_ENUM_CAST(ScriptLanguageExtension::CodeCompletionLocation);
VARIANT_ENUM_CAST(ScriptLanguageExtension::CodeCompletionKind);
