// Scripts and the engine's view of its script languages: the language interface, the script
// resource and the registry of languages and named script classes.
#pragma once

#include "core/io/resource.h"
#include "core/math/color.h"
#include "core/object/script_backtrace.h"
#include "core/object/type_info.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <cstdint>

class ScriptInstance;
class PlaceHolderScriptInstance;
class ScriptLanguage;
struct MethodInfo;
struct PropertyInfo;

// The engine's own profiling record; the extension interface publishes it under the name
// "ScriptLanguageExtensionProfilingInfo" with a size of 40 bytes.
struct ScriptLanguageExtensionProfilingInfo {
	StringName signature;
	uint64_t call_count = 0;
	uint64_t total_time = 0;
	uint64_t self_time = 0;
	uint64_t extra_time = 0;
};
static_assert(sizeof(ScriptLanguageExtensionProfilingInfo) == 40);

// A resource holding a script. Every operation but the argument count is the language's to
// answer; the base answers as a script that never compiled.
class Script : public Resource {
	ZMCLASS(Script, Resource);

	void _set_debugger_break_language();

protected:
	static void _bind_methods();
	void _notification(int p_what);

	Array _get_script_property_list();
	Array _get_script_method_list();
	Array _get_script_signal_list();
	Dictionary _get_script_constant_map();
	Variant _get_property_default_value(const StringName &p_property);
	Variant _get_rpc_config_bind() const;
	bool _instance_has_bind(Object *p_object) const;

public:
	Script() { _set_class_kind(CLASS_KIND_SCRIPT); }

	String get_class_for_saving() const override { return "Script"; }

	virtual void placeholder_erased(PlaceHolderScriptInstance *) {}
	virtual bool can_instantiate() const { return false; }
	// The script this one extends, or null when it extends an engine class directly.
	virtual Ref<Script> get_base_script() const { return Ref<Script>(); }
	// The global class name, empty when the script declares none.
	virtual StringName get_global_name() const { return StringName(); }
	// Whether this script is `p_script` or extends it, directly or not.
	virtual bool inherits_script(const Ref<Script> &p_script) const { return p_script.ptr() == this; }
	// The engine class the script's instances are built on; empty when there is none.
	virtual StringName get_instance_base_type() const { return StringName(); }
	virtual ScriptInstance *instance_create(Object *) { return nullptr; }
	virtual PlaceHolderScriptInstance *placeholder_instance_create(Object *) { return nullptr; }
	virtual bool has_source_code() const { return false; }
	virtual String get_source_code() const { return String(); }
	virtual void set_source_code(const String &) {}
	virtual Error reload(bool p_keep_state = false) {
		(void)p_keep_state;
		return ERR_UNAVAILABLE;
	}
	virtual bool has_method(const StringName &) const { return false; }
	virtual bool has_static_method(const StringName &) const { return false; }
	virtual int32_t get_script_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
	virtual MethodInfo get_method_info(const StringName &p_method) const;
	virtual bool is_tool() const { return false; }
	virtual bool is_valid() const { return false; }
	virtual bool is_abstract() const { return false; }
	virtual ScriptLanguage *get_language() const { return nullptr; }
	virtual bool has_script_signal(const StringName &) const { return false; }
	virtual void get_script_signal_list(List<MethodInfo> *) const {}
	virtual bool get_property_default_value(const StringName &, Variant &) const { return false; }
	virtual void update_exports() {}
	virtual void get_script_method_list(List<MethodInfo> *) const {}
	virtual void get_script_property_list(List<PropertyInfo> *) const {}
	virtual int get_member_line(const StringName &) const { return -1; }
	virtual void get_constants(HashMap<StringName, Variant> *) {}
	virtual void get_members(HashMap<StringName, bool> *) {}
	virtual bool is_placeholder_fallback_enabled() const { return false; }
	virtual Variant get_rpc_config() const { return Variant(); }

	// Whether `p_object`'s attached script is this one.
	bool instance_has(const Object *p_object) const;
};

// One script language. The registry holds pointers to the registered languages and never frees
// one: each belongs to whoever made it.
class ScriptLanguage : public Object {
	ZMCLASS(ScriptLanguage, Object);

protected:
	static void _bind_methods();

public:
	enum ScriptNameCasing : int32_t {
		SCRIPT_NAME_CASING_AUTO,
		SCRIPT_NAME_CASING_PASCAL_CASE,
		SCRIPT_NAME_CASING_SNAKE_CASE,
		SCRIPT_NAME_CASING_KEBAB_CASE,
		SCRIPT_NAME_CASING_CAMEL_CASE,
	};

	enum CodeCompletionKind : int32_t {
		CODE_COMPLETION_KIND_CLASS,
		CODE_COMPLETION_KIND_FUNCTION,
		CODE_COMPLETION_KIND_SIGNAL,
		CODE_COMPLETION_KIND_VARIABLE,
		CODE_COMPLETION_KIND_MEMBER,
		CODE_COMPLETION_KIND_ENUM,
		CODE_COMPLETION_KIND_CONSTANT,
		CODE_COMPLETION_KIND_NODE_PATH,
		CODE_COMPLETION_KIND_FILE_PATH,
		CODE_COMPLETION_KIND_PLAIN_TEXT,
		CODE_COMPLETION_KIND_KEYWORD,
		CODE_COMPLETION_KIND_MAX,
	};

	enum CodeCompletionLocation : int32_t {
		LOCATION_LOCAL = 0,
		LOCATION_PARENT_MASK = 1 << 8,
		LOCATION_OTHER_USER_CODE = 1 << 9,
		LOCATION_OTHER = 1 << 10,
	};

	enum LookupResultType : int32_t {
		LOOKUP_RESULT_SCRIPT_LOCATION,
		LOOKUP_RESULT_CLASS,
		LOOKUP_RESULT_CLASS_CONSTANT,
		LOOKUP_RESULT_CLASS_PROPERTY,
		LOOKUP_RESULT_CLASS_METHOD,
		LOOKUP_RESULT_CLASS_SIGNAL,
		LOOKUP_RESULT_CLASS_ENUM,
		LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE,
		LOOKUP_RESULT_CLASS_ANNOTATION,
		LOOKUP_RESULT_LOCAL_CONSTANT,
		LOOKUP_RESULT_LOCAL_VARIABLE,
		LOOKUP_RESULT_MAX,
	};

	// One candidate of code completion, with the ranking key computed from where it matched.
	struct CompletionOption {
		int32_t kind = CODE_COMPLETION_KIND_PLAIN_TEXT;
		String display;
		String insert_text;
		Color font_color = Color(0, 0, 0, 1);
		Ref<Resource> icon;
		Variant default_value;
		struct Match {
			int32_t start = 0;
			int32_t length = 0;
		};
		// Segments of the display text that matched the base; whoever changes them sets
		// `matches_dirty`.
		Vector<Match> matches;
		bool matches_dirty = true;
		int32_t location = LOCATION_OTHER;

		CompletionOption();
		CompletionOption(const String &p_text, CodeCompletionKind p_kind, int32_t p_location = LOCATION_OTHER,
				const String &p_insert_text = String());

		Array get_option_characteristics(const String &p_base);
		Array get_option_cached_characteristics() const;
		void clear_characteristics();

	private:
		Array cached_characteristics;
	};

	struct BuiltInTemplate {
		String inherit = "Object";
		String name;
		String description;
		String content;
		int32_t id = 0;
		int32_t origin = 0;
	};

	struct ValidationError {
		String path;
		int32_t line = -1;
		int32_t column = -1;
		String message;
	};

	struct ValidationWarning {
		int32_t start_line = 0;
		int32_t end_line = 0;
		int32_t code = 0;
		String string_code;
		String message;
	};

	struct SymbolLookup {
		int32_t type = LOOKUP_RESULT_MAX;
		String class_name;
		String class_member;
		String description;
		bool is_deprecated = false;
		String deprecated_message;
		bool is_experimental = false;
		String experimental_message;
		String doc_type;
		String enumeration;
		bool is_bitfield = false;
		String value;
		Ref<Script> script;
		String script_path;
		int32_t location = -1;
	};

	struct PublicConstant {
		String name;
		Variant value;
	};

	struct StackInfo {
		String file;
		String func;
		int32_t line = 0;
	};

	// The language table's order; a language answers what it supports and the rest stays neutral.
	virtual String get_name() const = 0;
	virtual void init() = 0;
	virtual String get_type() const = 0;
	virtual String get_extension() const = 0;
	virtual void finish() = 0;
	virtual Vector<String> get_reserved_words() const { return Vector<String>(); }
	virtual bool is_control_flow_keyword(const String &) const { return false; }
	virtual Vector<String> get_comment_delimiters() const { return Vector<String>(); }
	virtual Vector<String> get_doc_comment_delimiters() const { return Vector<String>(); }
	virtual Vector<String> get_string_delimiters() const { return Vector<String>(); }
	virtual Ref<Script> make_template(const String &, const String &, const String &) const { return Ref<Script>(); }
	virtual Vector<BuiltInTemplate> get_built_in_templates(const StringName &) { return Vector<BuiltInTemplate>(); }
	virtual bool is_using_templates() { return false; }
	virtual bool validate(const String &, const String &, List<String> *, List<ValidationError> *,
			List<ValidationWarning> *, HashMap<int32_t, bool> *) const {
		return false;
	}
	virtual String validate_path(const String &) const { return String(); }
	virtual bool supports_builtin_mode() const { return false; }
	virtual bool supports_documentation() const { return false; }
	virtual bool can_inherit_from_file() const { return false; }
	virtual int32_t find_function(const String &, const String &) const { return -1; }
	virtual String make_function(const String &, const String &, const Vector<String> &) const { return String(); }
	virtual bool can_make_function() const { return false; }
	virtual Error open_in_external_editor(const Ref<Script> &, int32_t, int32_t) { return ERR_UNAVAILABLE; }
	virtual bool overrides_external_editor() { return false; }
	virtual ScriptNameCasing preferred_file_name_casing() const { return SCRIPT_NAME_CASING_SNAKE_CASE; }
	virtual Error complete_code(const String &, const String &, Object *, List<CompletionOption> *, bool &r_force,
			String &) {
		r_force = false;
		return ERR_UNAVAILABLE;
	}
	virtual Error lookup_code(const String &, const String &, const String &, Object *, SymbolLookup &) {
		return ERR_UNAVAILABLE;
	}
	virtual void auto_indent_code(String &, int32_t, int32_t) const {}
	virtual void add_global_constant(const StringName &, const Variant &) {}
	virtual void add_named_global_constant(const StringName &, const Variant &) {}
	virtual void remove_named_global_constant(const StringName &) {}
	virtual void thread_enter() {}
	virtual void thread_exit() {}
	virtual String debug_get_error() const { return String(); }
	virtual int32_t debug_get_stack_level_count() const { return 0; }
	virtual int32_t debug_get_stack_level_line(int32_t) const { return -1; }
	virtual String debug_get_stack_level_function(int32_t) const { return String(); }
	virtual String debug_get_stack_level_source(int32_t) const { return String(); }
	// Fills one value per name, in the same order; the limits cap sub-items and depth (-1: none).
	virtual void debug_get_stack_level_locals(int32_t, List<String> *, List<Variant> *, int32_t = -1, int32_t = -1) {}
	virtual void debug_get_stack_level_members(int32_t, List<String> *, List<Variant> *, int32_t = -1, int32_t = -1) {}
	virtual ScriptInstance *debug_get_stack_level_instance(int32_t) { return nullptr; }
	virtual void debug_get_globals(List<String> *, List<Variant> *, int32_t = -1, int32_t = -1) {}
	virtual String debug_parse_stack_level_expression(int32_t, const String &, int32_t = -1, int32_t = -1) {
		return String();
	}
	// Most recent call first: entry i is stack level i.
	virtual Vector<StackInfo> debug_get_current_stack_info() { return Vector<StackInfo>(); }
	virtual void reload_all_scripts() {}
	virtual void reload_scripts(const Array &, bool) {}
	virtual void reload_tool_script(const Ref<Script> &, bool) {}
	virtual void get_recognized_extensions(List<String> *) const {}
	virtual void get_public_functions(List<MethodInfo> *) const {}
	virtual void get_public_constants(List<PublicConstant> *) const {}
	virtual void get_public_annotations(List<MethodInfo> *) const {}
	virtual void profiling_start() {}
	virtual void profiling_stop() {}
	virtual void profiling_set_save_native_calls(bool) {}
	virtual int32_t profiling_get_accumulated_data(ScriptLanguageExtensionProfilingInfo *, int32_t) { return 0; }
	virtual int32_t profiling_get_frame_data(ScriptLanguageExtensionProfilingInfo *, int32_t) { return 0; }
	virtual void frame() {}
	virtual bool handles_global_class_type(const String &) const { return false; }
	virtual String get_global_class_name(const String &, String *r_base_type = nullptr, String *r_icon_path = nullptr,
			bool *r_is_abstract = nullptr, bool *r_is_tool = nullptr) const {
		(void)r_base_type;
		(void)r_icon_path;
		(void)r_is_abstract;
		(void)r_is_tool;
		return String();
	}
};

VARIANT_ENUM_CAST(ScriptLanguage::ScriptNameCasing);

// The process-wide table of script languages and of named script classes. Static only.
class ScriptRegistry {
public:
	static constexpr int32_t MAX_LANGUAGES = 16;

	static Error register_language(ScriptLanguage *p_language);
	// Moves the last language into the freed slot; the language is not finished.
	static Error unregister_language(const ScriptLanguage *p_language);
	static ScriptLanguage *get_language(int p_idx);
	static int get_language_count();

	static void init_languages();
	static void finish_languages();
	static bool are_languages_initialized();

	// Per-thread set-up and tear-down of the languages, run by every engine thread at its start and
	// end and by the worker pool around tasks; a thread is entered at most once.
	static void thread_enter();
	static void thread_exit();

	// One backtrace per registered language, in table order; empty while the languages are not
	// initialised, so error reports made before scripting exists carry none.
	static Vector<Ref<ScriptBacktrace>> capture_script_backtraces(bool p_include_variables = false);

	static bool is_scripting_enabled();
	static bool is_reload_scripts_on_save_enabled();

	// Named script classes.
	static void add_global_class(const StringName &p_class, const StringName &p_base, const StringName &p_language,
			const String &p_path, bool p_is_abstract, bool p_is_tool);
	static bool is_global_class(const StringName &p_class);
	static String get_global_class_path(const String &p_class);
	static StringName get_global_class_native_base(const String &p_class);
	static void get_global_class_list(Vector<StringName> &r_global_classes);
	// Adds the entries of a class list (project cache records) that hold all six keys.
	static void add_global_class_entries(const Array &p_entries);

	// Loading and clearing of the class table, as `init_languages` and `finish_languages` do.
	static void load_global_classes();
	static void clear_global_classes();
};

// The name under which the error reporting knows the registry.
using ScriptServer = ScriptRegistry;
