// ScriptLanguageExtension: the constants that name the values of completion and lookup records.
#include "core/object/script_language_extension.h"

#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/object/zmtype.h"

void ScriptLanguageExtension::_bind_methods() {
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_SCRIPT_LOCATION);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_CONSTANT);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_PROPERTY);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_METHOD);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_SIGNAL);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_ENUM);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_ANNOTATION);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_LOCAL_CONSTANT);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_LOCAL_VARIABLE);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_MAX);

	BIND_ENUM_CONSTANT(LOCATION_LOCAL);
	BIND_ENUM_CONSTANT(LOCATION_PARENT_MASK);
	BIND_ENUM_CONSTANT(LOCATION_OTHER_USER_CODE);
	BIND_ENUM_CONSTANT(LOCATION_OTHER);

	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_CLASS);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_FUNCTION);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_SIGNAL);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_VARIABLE);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_MEMBER);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_ENUM);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_CONSTANT);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_NODE_PATH);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_FILE_PATH);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_PLAIN_TEXT);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_KEYWORD);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_MAX);
}

// The language operations: each asks its overridable virtual and converts what comes back.

String ScriptLanguageExtension::get_name() const {
	String ret;
	_zmvirtual__get_name_call(ret);
	return ret;
}

void ScriptLanguageExtension::init() {
	_zmvirtual__init_call();
}

String ScriptLanguageExtension::get_type() const {
	String ret;
	_zmvirtual__get_type_call(ret);
	return ret;
}

String ScriptLanguageExtension::get_extension() const {
	String ret;
	_zmvirtual__get_extension_call(ret);
	return ret;
}

void ScriptLanguageExtension::finish() {
	_zmvirtual__finish_call();
}

Vector<String> ScriptLanguageExtension::get_reserved_words() const {
	PackedStringArray ret;
	_zmvirtual__get_reserved_words_call(ret);
	return ret;
}

bool ScriptLanguageExtension::is_control_flow_keyword(const String &p_keyword) const {
	bool ret = false;
	_zmvirtual__is_control_flow_keyword_call(p_keyword, ret);
	return ret;
}

Vector<String> ScriptLanguageExtension::get_comment_delimiters() const {
	PackedStringArray ret;
	_zmvirtual__get_comment_delimiters_call(ret);
	return ret;
}

Vector<String> ScriptLanguageExtension::get_doc_comment_delimiters() const {
	PackedStringArray ret;
	_zmvirtual__get_doc_comment_delimiters_call(ret);
	return ret;
}

Vector<String> ScriptLanguageExtension::get_string_delimiters() const {
	PackedStringArray ret;
	_zmvirtual__get_string_delimiters_call(ret);
	return ret;
}

Ref<Script> ScriptLanguageExtension::make_template(const String &p_template, const String &p_class_name,
		const String &p_base_class_name) const {
	Ref<Script> ret;
	_zmvirtual__make_template_call(p_template, p_class_name, p_base_class_name, ret);
	return ret;
}

Array script_extension_dictionary_array(const Array &p_from) {
	Array typed;
	typed.set_typed(Variant::DICTIONARY, StringName(), Variant());
	typed.assign(p_from);
	return typed;
}

void script_extension_append_methods(const Array &p_from, List<MethodInfo> *r_methods) {
	const Array methods = script_extension_dictionary_array(p_from);
	for (int64_t i = 0; i < methods.size(); i++) {
		r_methods->push_back(MethodInfo::from_dict(methods[i]));
	}
}

Vector<ScriptLanguage::BuiltInTemplate> ScriptLanguageExtension::get_built_in_templates(const StringName &p_object) {
	Array ret;
	_zmvirtual__get_built_in_templates_call(p_object, ret);
	const Array templates = script_extension_dictionary_array(ret);
	Vector<BuiltInTemplate> result;
	for (int64_t i = 0; i < templates.size(); i++) {
		const Dictionary d = templates[i];
		ERR_CONTINUE(!d.has("inherit"));
		ERR_CONTINUE(!d.has("name"));
		ERR_CONTINUE(!d.has("description"));
		ERR_CONTINUE(!d.has("content"));
		ERR_CONTINUE(!d.has("id"));
		ERR_CONTINUE(!d.has("origin"));
		BuiltInTemplate built_in;
		built_in.inherit = d["inherit"];
		built_in.name = d["name"];
		built_in.description = d["description"];
		built_in.content = d["content"];
		built_in.id = int32_t(int64_t(d["id"]));
		built_in.origin = int32_t(int64_t(d["origin"]));
		result.push_back(built_in);
	}
	return result;
}

bool ScriptLanguageExtension::is_using_templates() {
	bool ret = false;
	_zmvirtual__is_using_templates_call(ret);
	return ret;
}

bool ScriptLanguageExtension::validate(const String &p_script, const String &p_path, List<String> *r_functions,
		List<ValidationError> *r_errors, List<ValidationWarning> *r_warnings, HashMap<int32_t, bool> *r_safe_lines) const {
	Dictionary ret;
	_zmvirtual__validate_call(p_script, p_path, r_functions != nullptr, r_errors != nullptr, r_warnings != nullptr,
			r_safe_lines != nullptr, ret);
	if (!ret.has("valid")) {
		return false;
	}
	if (r_functions != nullptr && ret.has("functions")) {
		const PackedStringArray functions = ret["functions"];
		for (const String &function : functions) {
			r_functions->push_back(function);
		}
	}
	if (r_errors != nullptr && ret.has("errors")) {
		const Array errors = ret["errors"];
		for (int64_t i = 0; i < errors.size(); i++) {
			const Dictionary err = errors[i];
			ERR_CONTINUE(!err.has("line"));
			ERR_CONTINUE(!err.has("column"));
			ERR_CONTINUE(!err.has("message"));
			ValidationError error;
			if (err.has("path")) {
				error.path = err["path"];
			}
			error.line = int32_t(int64_t(err["line"]));
			error.column = int32_t(int64_t(err["column"]));
			error.message = err["message"];
			r_errors->push_back(error);
		}
	}
	if (r_warnings != nullptr && ret.has("warnings")) {
		const Array warnings = ret["warnings"];
		for (int64_t i = 0; i < warnings.size(); i++) {
			const Dictionary warn = warnings[i];
			ERR_CONTINUE(!warn.has("start_line"));
			ERR_CONTINUE(!warn.has("end_line"));
			ERR_CONTINUE(!warn.has("code"));
			ERR_CONTINUE(!warn.has("string_code"));
			ERR_CONTINUE(!warn.has("message"));
			ValidationWarning warning;
			warning.start_line = int32_t(int64_t(warn["start_line"]));
			warning.end_line = int32_t(int64_t(warn["end_line"]));
			warning.code = int32_t(int64_t(warn["code"]));
			warning.string_code = warn["string_code"];
			warning.message = warn["message"];
			r_warnings->push_back(warning);
		}
	}
	if (r_safe_lines != nullptr && ret.has("safe_lines")) {
		const PackedInt32Array safe_lines = ret["safe_lines"];
		for (int32_t line : safe_lines) {
			(*r_safe_lines)[line] = true;
		}
	}
	return bool(ret["valid"]);
}

String ScriptLanguageExtension::validate_path(const String &p_path) const {
	String ret;
	_zmvirtual__validate_path_call(p_path, ret);
	return ret;
}

bool ScriptLanguageExtension::supports_builtin_mode() const {
	bool ret = false;
	_zmvirtual__supports_builtin_mode_call(ret);
	return ret;
}

bool ScriptLanguageExtension::supports_documentation() const {
	bool ret = false;
	_zmvirtual__supports_documentation_call(ret);
	return ret;
}

bool ScriptLanguageExtension::can_inherit_from_file() const {
	bool ret = false;
	_zmvirtual__can_inherit_from_file_call(ret);
	return ret;
}

int32_t ScriptLanguageExtension::find_function(const String &p_function, const String &p_code) const {
	int32_t ret = 0;
	_zmvirtual__find_function_call(p_function, p_code, ret);
	return ret;
}

String ScriptLanguageExtension::make_function(const String &p_class, const String &p_name,
		const Vector<String> &p_args) const {
	String ret;
	_zmvirtual__make_function_call(p_class, p_name, PackedStringArray(p_args), ret);
	return ret;
}

bool ScriptLanguageExtension::can_make_function() const {
	bool ret = false;
	_zmvirtual__can_make_function_call(ret);
	return ret;
}

Error ScriptLanguageExtension::open_in_external_editor(const Ref<Script> &p_script, int32_t p_line, int32_t p_column) {
	Error ret = OK;
	_zmvirtual__open_in_external_editor_call(p_script, p_line, p_column, ret);
	return ret;
}

bool ScriptLanguageExtension::overrides_external_editor() {
	bool ret = false;
	_zmvirtual__overrides_external_editor_call(ret);
	return ret;
}

ScriptLanguage::ScriptNameCasing ScriptLanguageExtension::preferred_file_name_casing() const {
	ScriptNameCasing ret = SCRIPT_NAME_CASING_SNAKE_CASE;
	_zmvirtual__preferred_file_name_casing_call(ret);
	return ret;
}

Error ScriptLanguageExtension::complete_code(const String &p_code, const String &p_path, Object *p_owner,
		List<CompletionOption> *r_options, bool &r_force, String &r_call_hint) {
	Dictionary ret;
	_zmvirtual__complete_code_call(p_code, p_path, p_owner, ret);
	if (!ret.has("result")) {
		return ERR_UNAVAILABLE;
	}
	if (r_options != nullptr && ret.has("options")) {
		const Array options = ret["options"];
		for (int64_t i = 0; i < options.size(); i++) {
			const Dictionary op = options[i];
			ERR_CONTINUE(!op.has("kind"));
			ERR_CONTINUE(!op.has("display"));
			ERR_CONTINUE(!op.has("insert_text"));
			ERR_CONTINUE(!op.has("font_color"));
			ERR_CONTINUE(!op.has("icon"));
			ERR_CONTINUE(!op.has("default_value"));
			ERR_CONTINUE(!op.has("location"));
			CompletionOption option;
			option.kind = int32_t(int64_t(op["kind"]));
			option.display = op["display"];
			option.insert_text = op["insert_text"];
			option.font_color = op["font_color"];
			option.icon = Ref<Resource>(op["icon"]);
			option.default_value = op["default_value"];
			option.location = int32_t(int64_t(op["location"]));
			if (op.has("matches")) {
				const PackedInt32Array matches = op["matches"];
				ERR_CONTINUE(matches.size() & 1);
				for (int64_t j = 0; j < matches.size(); j += 2) {
					option.matches.push_back({ matches[j], matches[j + 1] });
				}
			}
			option.matches_dirty = true;
			r_options->push_back(option);
		}
	}
	ERR_FAIL_COND_V(!ret.has("force"), ERR_UNAVAILABLE);
	r_force = ret["force"];
	ERR_FAIL_COND_V(!ret.has("call_hint"), ERR_UNAVAILABLE);
	r_call_hint = ret["call_hint"];
	return Error(int64_t(ret["result"]));
}

namespace {
String script_lookup_text(const Dictionary &p_lookup, const char *p_key) {
	return p_lookup.has(p_key) ? String(p_lookup[p_key]) : String();
}

bool script_lookup_flag(const Dictionary &p_lookup, const char *p_key) {
	return p_lookup.has(p_key) && bool(p_lookup[p_key]);
}
} // namespace

Error ScriptLanguageExtension::lookup_code(const String &p_code, const String &p_symbol, const String &p_path,
		Object *p_owner, SymbolLookup &r_result) {
	Dictionary ret;
	_zmvirtual__lookup_code_call(p_code, p_symbol, p_path, p_owner, ret);
	ERR_FAIL_COND_V(!ret.has("result"), ERR_UNAVAILABLE);
	const Error result = Error(int64_t(ret["result"]));
	ERR_FAIL_COND_V(!ret.has("type"), ERR_UNAVAILABLE);
	r_result.type = int32_t(int64_t(ret["type"]));
	r_result.class_name = script_lookup_text(ret, "class_name");
	r_result.class_member = script_lookup_text(ret, "class_member");
	r_result.description = script_lookup_text(ret, "description");
	r_result.is_deprecated = script_lookup_flag(ret, "is_deprecated");
	r_result.deprecated_message = script_lookup_text(ret, "deprecated_message");
	r_result.is_experimental = script_lookup_flag(ret, "is_experimental");
	r_result.experimental_message = script_lookup_text(ret, "experimental_message");
	r_result.doc_type = script_lookup_text(ret, "doc_type");
	r_result.enumeration = script_lookup_text(ret, "enumeration");
	r_result.is_bitfield = script_lookup_flag(ret, "is_bitfield");
	r_result.value = script_lookup_text(ret, "value");
	r_result.script = ret.has("script") ? Ref<Script>(ret["script"]) : Ref<Script>();
	r_result.script_path = script_lookup_text(ret, "script_path");
	r_result.location = ret.has("location") ? int32_t(int64_t(ret["location"])) : -1;
	return result;
}

// Without an implementation the text stays as it was.
void ScriptLanguageExtension::auto_indent_code(String &p_code, int32_t p_from_line, int32_t p_to_line) const {
	String ret;
	if (_zmvirtual__auto_indent_code_call(p_code, p_from_line, p_to_line, ret)) {
		p_code = ret;
	}
}

void ScriptLanguageExtension::add_global_constant(const StringName &p_variable, const Variant &p_value) {
	_zmvirtual__add_global_constant_call(p_variable, p_value);
}

void ScriptLanguageExtension::add_named_global_constant(const StringName &p_name, const Variant &p_value) {
	_zmvirtual__add_named_global_constant_call(p_name, p_value);
}

void ScriptLanguageExtension::remove_named_global_constant(const StringName &p_name) {
	_zmvirtual__remove_named_global_constant_call(p_name);
}

void ScriptLanguageExtension::thread_enter() {
	_zmvirtual__thread_enter_call();
}

void ScriptLanguageExtension::thread_exit() {
	_zmvirtual__thread_exit_call();
}
