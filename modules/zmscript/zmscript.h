// The script resource of one ZMScript class, the native-class wrapper and the language singleton.
#pragma once

#include "core/object/script_language.h"
#include "core/os/mutex.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "modules/zmscript/zmscript_function.h"

class ZMScriptFunction;

// Stands for an engine class when a script uses the class as a value.
class ZMScriptNativeClass : public RefCounted {
	ZMCLASS(ZMScriptNativeClass, RefCounted);

	StringName name;

protected:
	static void _bind_methods() {}

public:
	const StringName &get_name() const { return name; }

	explicit ZMScriptNativeClass(const StringName &p_name = StringName()) : name(p_name) {}
};

// One compiled class: the root class of a file or one of its inner classes. The compiler fills the
// tables; until then a script is the shallow skeleton other scripts refer to.
class ZMScript : public Script {
	ZMCLASS(ZMScript, Script);

	friend class ZMScriptCache;
	friend class ZMScriptLanguage;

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

protected:
	static void _bind_methods() {}

public:
	bool is_valid() const override { return valid; }
	StringName get_instance_base_type() const override;
	Ref<Script> get_base_script() const override;
	StringName get_global_name() const override { return global_name; }
	bool inherits_script(const Ref<Script> &p_script) const override;
	bool is_tool() const { return tool; }
	bool is_abstract() const { return abstract; }
	bool has_method(const StringName &p_method) const { return methods.has(p_method); }

	void set_path(const String &p_path, bool p_take_over = false) override;
	void set_path_cache(const String &p_path);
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
	// Gives every typed static variable its type's empty value.
	void init_static_defaults();

	ZMScript();
	~ZMScript() override;
};

// The language singleton: the indexed globals compiled code reads, the named globals, and the
// inner classes orphaned by reloads.
class ZMScriptLanguage : public Object {
	ZMCLASS(ZMScriptLanguage, Object);

	static ZMScriptLanguage *singleton;

	bool finishing = false;
	Variant *global_array_data = nullptr;
	Vector<Variant> global_array;
	HashMap<StringName, int> global_map;
	HashMap<StringName, Variant> named_globals;
	HashMap<String, ObjectID> orphan_subclasses;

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

	static ZMScriptLanguage *get_singleton() { return singleton; }

	String get_name() const { return "ZMScript"; }
	String get_type() const { return "ZMScript"; }
	String get_extension() const { return "zm"; }

	void init();
	void finish();

	void _add_global(const StringName &p_name, const Variant &p_value);
	void add_global_constant(const StringName &p_name, const Variant &p_value) { _add_global(p_name, p_value); }
	void add_named_global_constant(const StringName &p_name, const Variant &p_value);
	void remove_named_global_constant(const StringName &p_name);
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
