// The script resource of one ZMScript class, the native-class wrapper and the language singleton.
#pragma once

#include "core/object/script_language.h"
#include "core/os/mutex.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/self_list.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "modules/zmscript/zmscript_function.h"

class ZMScriptFunction;
class ZMScriptFunctionState;
class ZMScriptInstance;

// Stands for an engine class when a script uses the class as a value.
class ZMScriptNativeClass : public RefCounted {
	ZMCLASS(ZMScriptNativeClass, RefCounted);

	StringName name;

protected:
	static void _bind_methods();
	bool _get(const StringName &p_name, Variant &r_value) const;

public:
	const StringName &get_name() const { return name; }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override;
	Variant _new();

	explicit ZMScriptNativeClass(const StringName &p_name = StringName()) : name(p_name) {}
};

// One compiled class: the root class of a file or one of its inner classes. The compiler fills the
// tables; until then a script is the shallow skeleton other scripts refer to.
class ZMScript : public Script {
	ZMCLASS(ZMScript, Script);

	friend class ZMScriptCache;
	friend class ZMScriptLanguage;
	friend class ZMScriptInstance;

public:
	// One instance member, static variable or export group.
	struct MemberInfo {
		int32_t index = 0;
		StringName setter;
		StringName getter;
		ZMScriptDataType data_type;
		PropertyInfo property_info;
	};

	// A function pointer held outside the script (a lambda callable); a reload redirects it to the
	// function that replaces its lambda, or clears it.
	struct UpdatableFuncPtr {
		ZMScriptFunction *function = nullptr;
		ZMScript *script = nullptr;
		List<UpdatableFuncPtr *>::Element *list_element = nullptr;

		UpdatableFuncPtr() = default;
		// Registers with the function's script.
		explicit UpdatableFuncPtr(ZMScriptFunction *p_function);
		UpdatableFuncPtr(const UpdatableFuncPtr &) = delete;
		UpdatableFuncPtr &operator=(const UpdatableFuncPtr &) = delete;
		~UpdatableFuncPtr();
	};

	// What a compiled lambda captures.
	struct LambdaInfo {
		int32_t capture_count = 0;
		bool uses_self = false;
	};

	bool tool = false;
	bool valid = false;
	bool reload_in_progress = false;
	bool abstract = false;
	Ref<ZMScriptNativeClass> native;
	Ref<ZMScript> base;
	ZMScript *outer = nullptr;
	HashMap<StringName, MemberInfo> member_indices;
	HashMap<StringName, bool> own_members;
	HashMap<StringName, MemberInfo> static_member_indices;
	Vector<Variant> static_values;
	HashMap<StringName, Variant> constants;
	HashMap<StringName, ZMScriptFunction *> methods;
	Dictionary rpc_config;
	HashMap<ZMScriptFunction *, LambdaInfo> lambda_captures;
	List<UpdatableFuncPtr *> updatable_pointers;
	Mutex updatable_pointers_mutex;
	ZMScriptFunction *init_function = nullptr;
	ZMScriptFunction *implicit_initializer = nullptr;
	ZMScriptFunction *implicit_ready_function = nullptr;
	ZMScriptFunction *static_initializer_function = nullptr;
	HashMap<StringName, Ref<ZMScript>> inner_classes;
	HashMap<StringName, MethodInfo> signals;
	bool clear_in_progress = false;
	String source;
	Vector<uint8_t> binary_tokens;
	String path;
	bool path_set = false;
	StringName own_name;
	StringName global_name;
	String qualified_name;
	String icon_path;
	SelfList<ZMScript> language_link;
	SelfList<ZMScriptInstance>::List live_instances;
	SelfList<ZMScriptFunctionState>::List suspended_states;
	bool destruction_started = false;

	ZMScriptInstance *_create_instance(const Variant **p_args, int p_argcount, Object *p_owner,
			CallableCallError &r_error);
	static void _super_implicit_constructor(ZMScript *p_script, ZMScriptInstance *p_instance,
			CallableCallError &r_error);
	void _undo_instance_creation(ZMScriptInstance *p_instance, Object *p_owner);
	void keep_orphaned_inner_classes();
	void _take_compiled_functions(Vector<ZMScriptFunction *> &r_doomed);
	static void _delete_functions(const Vector<ZMScriptFunction *> &p_doomed);
	// The top-most script of the chain.
	const ZMScript *top_script() const;

protected:
	static void _bind_methods();
	bool _get(const StringName &p_name, Variant &r_value) const;
	bool _set(const StringName &p_name, const Variant &p_value);
	void _get_property_list(List<PropertyInfo> *p_list) const;

public:
	// Script-visible "new": the engine object of the chain's root class with an instance attached.
	Variant _new(const Variant **p_args, int p_argcount, CallableCallError &r_error);
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override;
	String get_class_for_saving() const override { return "Script"; }
	bool editor_can_reload_from_file() override { return false; }

	bool can_instantiate() const override { return valid; }
	bool is_valid() const override { return valid; }
	StringName get_instance_base_type() const override;
	Ref<Script> get_base_script() const override;
	StringName get_global_name() const override { return global_name; }
	bool inherits_script(const Ref<Script> &p_script) const override;
	ScriptInstance *instance_create(Object *p_this) override;
	bool has_source_code() const override { return !source.is_empty(); }
	String get_source_code() const override { return source; }
	void set_source_code(const String &p_code) override;
	Error reload(bool p_keep_state = false) override;
	bool is_tool() const override { return tool; }
	bool is_abstract() const override { return abstract; }
	bool has_method(const StringName &p_method) const override { return methods.has(p_method); }
	bool has_static_method(const StringName &p_method) const override;
	int32_t get_script_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	MethodInfo get_method_info(const StringName &p_method) const override;
	ScriptLanguage *get_language() const override;
	bool has_script_signal(const StringName &p_signal) const override;
	void get_script_signal_list(List<MethodInfo> *r_signals) const override;
	void get_script_method_list(List<MethodInfo> *r_methods) const override;
	void get_script_property_list(List<PropertyInfo> *r_properties) const override;
	void get_constants(HashMap<StringName, Variant> *r_constants) override;
	void get_members(HashMap<StringName, bool> *r_members) override;
	Variant get_rpc_config() const override { return rpc_config; }

	// Reads the file as UTF-8 into `source`.
	Error load_source_code(const String &p_path);
	void set_binary_tokens(const Vector<uint8_t> &p_tokens) { binary_tokens = p_tokens; }
	const Vector<uint8_t> &get_binary_tokens() const { return binary_tokens; }
	Error run_static_initializers();
	// The resource path while no own path was set, else the own path.
	String effective_path() const;
	String get_debug_path() const;
	// The declared type of an existing member; any other name stops the program.
	const ZMScriptDataType &get_member_type(const StringName &p_member) const;
	ZMScript *find_inner_class(const String &p_qualified);
	bool has_live_instances();

	void set_path(const String &p_path, bool p_take_over = false) override;
	void set_path_cache(const String &p_path) override;
	// The resource path when there is one, otherwise the path the script was made or loaded for.
	String get_script_path() const;
	// A ".zmc" token file answers under the source path it was made from.
	static String canonicalize_path(const String &p_path);
	// This script or the inner class with that fully qualified name.
	ZMScript *find_class(const String &p_qualified_class_name);
	// Whether `p_script` is this script or a class nested in it.
	bool contains_class(const ZMScript *p_script) const;
	// Lists a held function pointer for redirection by later reloads; unlisted again by
	// remove_updatable_pointer.
	void add_updatable_pointer(UpdatableFuncPtr *p_pointer);
	static void remove_updatable_pointer(UpdatableFuncPtr *p_pointer);
	// Gives every held pointer of this script and its inner scripts its mapped function, or null when
	// the map has none.
	void replace_function_pointers(const HashMap<ZMScriptFunction *, ZMScriptFunction *> &p_replacements);
	// Destroys the compiled functions and empties the tables the compiler fills.
	void clear_compiled_data();
	// As clear_compiled_data, once: the language's shutdown and the destructor use it.
	void clear();
	// Ends every call suspended in a function of this script.
	void cancel_suspended_calls();
	// Gives every typed static variable its type's empty value.
	void init_static_defaults();

	ZMScript();
	~ZMScript() override;
};

// The language singleton: the indexed globals compiled code reads, the named globals, the lists
// of live scripts and functions, and the inner classes orphaned by reloads.
class ZMScriptLanguage : public ScriptLanguage {
	ZMCLASS(ZMScriptLanguage, ScriptLanguage);

	friend class ZMScript;

	static ZMScriptLanguage *singleton;

	bool finishing = false;
	Variant *global_array_data = nullptr;
	Vector<Variant> global_array;
	HashMap<StringName, int> global_map;
	HashMap<StringName, Variant> named_globals;

protected:
	static void _bind_methods() {}

public:
	struct {
		StringName _init;
		StringName _static_init;
		StringName _notification;
		StringName _set;
		StringName _get;
		StringName _get_property_list;
		StringName _validate_property;
		StringName _property_can_revert;
		StringName _property_get_revert;
		StringName _script_source;
	} strings;

	int max_call_stack = 0;
	bool track_call_stack = false;
	bool track_local_variables = false;
	Mutex mutex;
	SelfList<ZMScript>::List script_list;
	SelfList<ZMScriptFunction>::List function_list;
	HashMap<String, ObjectID> orphan_subclasses;

	static ZMScriptLanguage *get_singleton() { return singleton; }

	String get_name() const override { return "ZMScript"; }
	void init() override;
	String get_type() const override { return "ZMScript"; }
	String get_extension() const override { return "zm"; }
	void finish() override;

	// Language description and code services.
	Vector<String> get_reserved_words() const override;
	bool is_control_flow_keyword(const String &p_keyword) const override;
	Vector<String> get_comment_delimiters() const override;
	Vector<String> get_doc_comment_delimiters() const override;
	Vector<String> get_string_delimiters() const override;
	Ref<Script> make_template(const String &p_template, const String &p_class_name,
			const String &p_base_class_name) const override;
	bool validate(const String &p_script, const String &p_path, List<String> *r_functions,
			List<ValidationError> *r_errors, List<ValidationWarning> *r_warnings,
			HashMap<int32_t, bool> *r_safe_lines) const override;
	int32_t find_function(const String &p_function, const String &p_code) const override;
	String make_function(const String &p_class, const String &p_name, const Vector<String> &p_args) const override;
	void auto_indent_code(String &p_code, int32_t p_from_line, int32_t p_to_line) const override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	void get_public_functions(List<MethodInfo> *p_functions) const override;
	void get_public_constants(List<PublicConstant> *p_constants) const override;
	void get_public_annotations(List<MethodInfo> *p_annotations) const override;
	bool handles_global_class_type(const String &p_type) const override { return p_type == "ZMScript"; }
	String get_global_class_name(const String &p_path, String *r_base_type = nullptr, String *r_icon_path = nullptr,
			bool *r_is_abstract = nullptr, bool *r_is_tool = nullptr) const override;
	virtual String get_indentation() const { return "\t"; }
	bool is_using_templates() override { return true; }
	bool supports_builtin_mode() const override { return true; }
	bool supports_documentation() const override { return true; }
	bool can_inherit_from_file() const override { return true; }
	bool can_make_function() const override { return true; }
	ScriptNameCasing preferred_file_name_casing() const override { return SCRIPT_NAME_CASING_SNAKE_CASE; }
	Error complete_code(const String &, const String &, Object *, List<CompletionOption> *, bool &r_force,
			String &) override {
		r_force = false;
		return OK;
	}

	// The record of one running call, kept in the interpreter's frame while call stacks are tracked.
	struct CallLevel {
		Variant *stack = nullptr;
		ZMScriptFunction *function = nullptr;
		ZMScriptInstance *instance = nullptr;
		int32_t *ip = nullptr;
		int32_t *line = nullptr;
		CallLevel *prev = nullptr;
	};
	bool enter_function(CallLevel *p_level, ZMScriptInstance *p_instance, ZMScriptFunction *p_function,
			Variant *p_stack, int32_t *p_ip, int32_t *p_line);
	void exit_function();
	CallLevel *_get_stack_level(uint32_t p_level);
	bool debug_break_parse(const String &p_file, int p_line, const String &p_error);
	// The constructing thread starts without a pending parse error.
	static void reset_thread_parse_error();

	// Debugger queries over this thread's call stack.
	String debug_get_error() const override;
	int32_t debug_get_stack_level_count() const override;
	int32_t debug_get_stack_level_line(int32_t p_level) const override;
	String debug_get_stack_level_function(int32_t p_level) const override;
	String debug_get_stack_level_source(int32_t p_level) const override;
	void debug_get_stack_level_locals(int32_t p_level, List<String> *p_locals, List<Variant> *p_values,
			int32_t p_max_subitems = -1, int32_t p_max_depth = -1) override;
	void debug_get_stack_level_members(int32_t p_level, List<String> *p_members, List<Variant> *p_values,
			int32_t p_max_subitems = -1, int32_t p_max_depth = -1) override;
	ScriptInstance *debug_get_stack_level_instance(int32_t p_level) override;
	void debug_get_globals(List<String> *p_globals, List<Variant> *p_values, int32_t p_max_subitems = -1,
			int32_t p_max_depth = -1) override;
	String debug_parse_stack_level_expression(int32_t p_level, const String &p_expression, int32_t p_max_subitems = -1,
			int32_t p_max_depth = -1) override;
	Vector<StackInfo> debug_get_current_stack_info() override;

	void reload_tool_script(const Ref<Script> &p_script, bool p_soft_reload) override;

	void _add_global(const StringName &p_name, const Variant &p_value);
	void add_global_constant(const StringName &p_name, const Variant &p_value) override { _add_global(p_name, p_value); }
	void add_named_global_constant(const StringName &p_name, const Variant &p_value) override;
	void remove_named_global_constant(const StringName &p_name) override;
	bool has_any_global_constant(const StringName &p_name) const;
	Variant get_any_global_constant(const StringName &p_name);

	const Variant *get_global_array() const { return global_array_data; }
	const HashMap<StringName, int> &get_global_map() const { return global_map; }
	const HashMap<StringName, Variant> &get_named_globals_map() const { return named_globals; }

	void add_orphan_subclass(const String &p_qualified_name, const ObjectID &p_id);
	Ref<ZMScript> get_orphan_subclass(const String &p_qualified_name);

	ZMScriptLanguage();
	~ZMScriptLanguage() override;
};

// A typed write to a member or static variable: the value is fitted to the declared type, then goes
// through the setter (called on `p_caller`) when `p_run_setter` and there is one, else into the
// slot at the member's index of `r_values`. False when refused or when the setter call fails.
template <typename Caller>
bool zmscript_write_member(Caller *p_caller, const ZMScript::MemberInfo &p_member, bool p_run_setter,
		const Variant &p_value, Vector<Variant> &r_values) {
	Variant converted = p_value;
	if (!p_member.data_type.fit_value(converted)) {
		return false;
	}
	if (p_run_setter && p_member.setter != StringName()) {
		const Variant *argument = &converted;
		CallableCallError error;
		p_caller->callp(p_member.setter, &argument, 1, error);
		return error.error == CallableCallError::CALL_OK;
	}
	if (p_member.index < 0 || p_member.index >= r_values.size()) {
		return false;
	}
	r_values.write[p_member.index] = converted;
	return true;
}
