// The compiled form of one ZMScript function and the runtime description of a declared type.
#pragma once

#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/self_list.h"
#include "core/templates/vector.h"
#include "core/variant/signal.h"
#include "core/variant/variant.h"
#include "modules/zmscript/zmscript_utility_functions.h"

#include <cstdint>

class MethodBind;
class Script;
class ZMScript;
class ZMScriptInstance;

// A declared type as the runtime checks it: argument binding, typed stores, typed containers.
struct ZMScriptDataType {
	enum Kind : int32_t {
		KIND_ANY,
		KIND_BUILTIN,
		KIND_NATIVE,
		KIND_SCRIPT,
		KIND_ZMSCRIPT,
	};

	// Entry 0: element type of a typed Array, or key type of a typed Dictionary; entry 1: value type.
	Vector<ZMScriptDataType> element_types;
	Kind kind = KIND_ANY;
	Variant::Type builtin_type = Variant::NIL;
	StringName native_class;
	Script *script_class = nullptr;
	Ref<Script> script_class_ref;

	ZMScriptDataType();
	ZMScriptDataType(const ZMScriptDataType &p_other);
	ZMScriptDataType &operator=(const ZMScriptDataType &p_other);
	~ZMScriptDataType();

	static ZMScriptDataType make_builtin(Variant::Type p_type);
	static ZMScriptDataType make_native(const StringName &p_class);
	static ZMScriptDataType make_script(Script *p_script);

	bool is_builtin(Variant::Type p_type) const { return kind == KIND_BUILTIN && builtin_type == p_type; }
	bool has_element_types() const { return !element_types.is_empty(); }
	// Entry `p_index` of element_types, or an untyped description when there is none.
	ZMScriptDataType get_element_type(int p_index) const;

	bool is_type(const Variant &p_value, bool p_allow_implicit_conversion = false) const;
	// Makes a value assigned to a typed variable fit: unchanged when it passes, else constructed
	// from it; false when no fitting value can be made.
	bool fit_value(Variant &r_value) const;
	// Whether a value of this type may hold an object reference (decides which temporaries need
	// clearing after a statement).
	static bool can_contain_object(const ZMScriptDataType &p_type);

	bool operator==(const ZMScriptDataType &p_other) const;
	bool operator!=(const ZMScriptDataType &p_other) const { return !(*this == p_other); }
};

Variant _get_default_variant_for_data_type(const ZMScriptDataType &p_type);

class ZMScriptFunction {
public:
	struct StackDebugEntry {
		int32_t line = 0;
		int32_t slot = 0;
		bool added = false;
		StringName identifier;
	};

	// A local alive at some line, as the debugger's locals query lists it.
	struct StackMember {
		StringName identifier;
		int32_t slot = 0;
	};

	// The saved frame of a call suspended by an await, and what its resumption needs.
	struct CallState {
		Signal completed;
		ZMScriptInstance *instance = nullptr;
		Vector<uint8_t> stack;
		int32_t stack_size = 0;
		int32_t ip = 0;
		int32_t line = 0;
		int32_t defarg = 0;
		Variant result;
	};

	struct TypedTemporary {
		int32_t slot = 0;
		Variant::Type type = Variant::NIL;
	};

	StringName name;
	StringName source;
	bool is_static = false;
	Vector<ZMScriptDataType> argument_types;
	ZMScriptDataType return_type;
	MethodInfo method_info;
	Variant config_value;
	ZMScript *script = nullptr;
	int32_t initial_line = 0;
	int32_t argument_count = 0;
	int32_t rest_argument_slot = -1;
	int32_t stack_size = 0;
	int32_t instruction_args_size = 0;
	SelfList<ZMScriptFunction> function_list_link;
	Variant nil_value;
	Vector<TypedTemporary> typed_temporaries;
	List<StackDebugEntry> stack_debug;

	Vector<int32_t> code;
	Vector<int32_t> default_argument_entries;
	Vector<Variant> constants;
	HashMap<StringName, Variant> named_values;
	Vector<StringName> global_names;
	Vector<Variant::ValidatedOperatorEvaluator> operator_table;
	Vector<Variant::ValidatedSetter> setter_table;
	Vector<Variant::ValidatedGetter> getter_table;
	Vector<Variant::ValidatedKeyedSetter> keyed_setter_table;
	Vector<Variant::ValidatedKeyedGetter> keyed_getter_table;
	Vector<Variant::ValidatedIndexedSetter> indexed_setter_table;
	Vector<Variant::ValidatedIndexedGetter> indexed_getter_table;
	Vector<Variant::ValidatedBuiltInMethod> value_method_table;
	Vector<Variant::ValidatedConstructorFunc> constructor_table;
	Vector<Variant::ValidatedUtilityFunction> global_function_table;
	Vector<ZMScriptUtilityFunctions::FunctionPtr> script_function_table;
	Vector<MethodBind *> native_method_table;
	Vector<ZMScriptFunction *> lambdas;

	// Counts and first-element pointers of the vectors above, set once by the compiler; the
	// interpreter reads the pointers only (and default_argument_count).
	int32_t code_count = 0;
	int32_t default_argument_count = 0;
	int32_t constant_count = 0;
	int32_t global_name_count = 0;
	int32_t operator_count = 0;
	int32_t setter_count = 0;
	int32_t getter_count = 0;
	int32_t keyed_setter_count = 0;
	int32_t keyed_getter_count = 0;
	int32_t indexed_setter_count = 0;
	int32_t indexed_getter_count = 0;
	int32_t value_method_count = 0;
	int32_t constructor_count = 0;
	int32_t global_function_count = 0;
	int32_t script_function_count = 0;
	int32_t native_method_count = 0;
	int32_t lambda_count = 0;

	int32_t *code_ptr = nullptr;
	const int32_t *default_argument_ptr = nullptr;
	Variant *constant_ptr = nullptr;
	const StringName *global_name_ptr = nullptr;
	const Variant::ValidatedOperatorEvaluator *operator_ptr = nullptr;
	const Variant::ValidatedSetter *setter_ptr = nullptr;
	const Variant::ValidatedGetter *getter_ptr = nullptr;
	const Variant::ValidatedKeyedSetter *keyed_setter_ptr = nullptr;
	const Variant::ValidatedKeyedGetter *keyed_getter_ptr = nullptr;
	const Variant::ValidatedIndexedSetter *indexed_setter_ptr = nullptr;
	const Variant::ValidatedIndexedGetter *indexed_getter_ptr = nullptr;
	const Variant::ValidatedBuiltInMethod *value_method_ptr = nullptr;
	const Variant::ValidatedConstructorFunc *constructor_ptr = nullptr;
	const Variant::ValidatedUtilityFunction *global_function_ptr = nullptr;
	const ZMScriptUtilityFunctions::FunctionPtr *script_function_ptr = nullptr;
	MethodBind *const *native_method_ptr = nullptr;
	ZMScriptFunction *const *lambda_ptr = nullptr;

	ZMScriptFunction();
	~ZMScriptFunction();
	ZMScriptFunction(const ZMScriptFunction &) = delete;
	ZMScriptFunction &operator=(const ZMScriptFunction &) = delete;

	// Points the counts and raw pointers at the vectors; the vectors must not change afterwards.
	void finalize_tables();

	// Runs the function (fresh when `p_state` is null, else resuming that saved call).
	Variant call(ZMScriptInstance *p_instance, const Variant **p_args, int p_argcount,
			CallableCallError &r_error, CallState *p_state = nullptr);

	void debug_get_stack_member_state(int p_line, List<StackMember> *r_stackvars) const;

	const StringName &get_name() const { return name; }
	ZMScript *get_script() const { return script; }
	bool is_variadic() const { return rest_argument_slot >= 0; }
	int get_argument_count() const { return argument_count; }
	int get_initial_line() const { return initial_line; }
	const ZMScriptDataType &get_return_type() const { return return_type; }
	const Vector<ZMScriptDataType> &get_argument_types() const { return argument_types; }
};

// A call suspended by `await`: its saved frame, resumed when the awaited signal fires.
class ZMScriptFunctionState : public RefCounted {
	ZMCLASS(ZMScriptFunctionState, RefCounted);

	friend class ZMScriptFunction;
	friend class ZMScriptInstance;
	friend class ZMScript;

public:
	ZMScriptFunction *function = nullptr;
	ZMScriptFunction::CallState state;
	SelfList<ZMScriptFunctionState> scripts_list;
	SelfList<ZMScriptFunctionState> instances_list;

protected:
	static void _bind_methods();

public:
	Variant _signal_callback(const Variant **p_args, int p_argcount, CallableCallError &r_error);
	Variant resume(const Variant &p_arg = Variant());
	bool is_valid(bool p_extended_check = false) const;
	void _clear_stack();
	void _clear_connections();
	// Cancels every state of a script's or an instance's list; the caller holds the language mutex.
	static void cancel_all(SelfList<ZMScriptFunctionState>::List &p_list);

	ZMScriptFunctionState();
	~ZMScriptFunctionState() override;
};
