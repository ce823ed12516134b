// The code generator that writes the interpreter's bytecode and assembles the finished function.
#pragma once

#include "core/templates/hash_map.h"
#include "core/templates/list.h"

#include <initializer_list>
#include "modules/zmscript/zmscript_codegen.h"

struct ZMScriptConstantComparator {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs) { return p_lhs.hash_compare(p_rhs); }
};

class ZMScriptByteCodeGenerator : public ZMScriptCodeGenerator {
	struct SlotInfo {
		Variant::Type type = Variant::NIL;
		bool can_contain_object = true;
		Vector<int> code_positions;
	};

	// The destination of a call: a NIL target becomes a temporary of the result type for the length
	// of the instruction.
	struct CallTarget {
		Address target;
		bool cleanup = false;
		ZMScriptByteCodeGenerator *codegen = nullptr;

		CallTarget(ZMScriptByteCodeGenerator *p_codegen, const Address &p_target, Variant::Type p_result_type);
		~CallTarget() {
			if (cleanup) {
				codegen->pop_temporary();
			}
		}
		CallTarget(const CallTarget &) = delete;
		CallTarget &operator=(const CallTarget &) = delete;
	};

	bool ended = false;
	ZMScriptFunction *function = nullptr;
	Vector<int> code;

	List<HashMap<StringName, int>> identifier_stack;
	HashMap<StringName, int> identifiers;
	List<int> block_local_counts;
	HashMap<StringName, int> local_constant_indices;
	Vector<SlotInfo> locals;
	HashMap<int, bool> dirty_locals;
	Vector<SlotInfo> temporaries;
	List<int> used_temporaries;
	HashMap<int, bool> temporaries_to_clear;
	HashMap<int, List<int>> temporary_pool;

	List<ZMScriptFunction::StackDebugEntry> local_debug_records;
	List<HashMap<StringName, int>> debug_identifier_stack;
	HashMap<StringName, int> debug_block_identifiers;

	int max_locals = 0;
	int current_line = 0;
	int max_instruction_args = 0;

	HashMap<Variant, int, HashMapHasherDefault, ZMScriptConstantComparator> constant_indices;
	HashMap<StringName, int> name_indices;
	HashMap<Variant::ValidatedOperatorEvaluator, int> operator_func_map;
	HashMap<Variant::ValidatedSetter, int> setters_map;
	HashMap<Variant::ValidatedGetter, int> getters_map;
	HashMap<Variant::ValidatedKeyedSetter, int> keyed_setters_map;
	HashMap<Variant::ValidatedKeyedGetter, int> keyed_getters_map;
	HashMap<Variant::ValidatedIndexedSetter, int> indexed_setters_map;
	HashMap<Variant::ValidatedIndexedGetter, int> indexed_getters_map;
	HashMap<Variant::ValidatedBuiltInMethod, int> builtin_method_map;
	HashMap<Variant::ValidatedConstructorFunc, int> constructors_map;
	HashMap<Variant::ValidatedUtilityFunction, int> utilities_map;
	HashMap<ZMScriptUtilityFunctions::FunctionPtr, int> script_utilities_map;
	HashMap<MethodBind *, int> method_bind_map;
	HashMap<ZMScriptFunction *, int> lambdas_map;

	List<int> if_jmp_addrs;
	List<int> for_jmp_addrs;
	List<Address> for_counter_variables;
	List<Address> for_container_variables;
	List<Address> for_range_from_variables;
	List<Address> for_range_to_variables;
	List<Address> for_range_step_variables;
	List<int> while_jmp_addrs;
	List<int> continue_addrs;
	List<int> logic_op_jump_pos1;
	List<int> logic_op_jump_pos2;
	List<Address> ternary_result;
	List<int> ternary_jump_fail_pos;
	List<int> ternary_jump_skip_pos;
	List<List<int>> current_breaks_to_patch;

	// The first index that did not fit an operand (the compiler reports it).
	String error;

	// The language's tracking switches; off when no language exists.
	static bool tracks_local_variables();
	static bool tracks_call_stack();
	int checked_index(int p_index, const char *p_what);
	int get_constant_pos(const Variant &p_constant) { return checked_index(add_or_get_constant(p_constant), "constants"); }
	int get_name_map_pos(const StringName &p_name) { return checked_index(add_or_get_name(p_name), "names"); }
	template <typename T>
	int get_table_pos(HashMap<T, int> &p_map, T p_entry) {
		if (const int *found = p_map.getptr(p_entry)) {
			return *found;
		}
		const int index = p_map.size();
		p_map.insert(p_entry, index);
		return checked_index(index, "table entries");
	}

	Variant::Type pool_type_of(const ZMScriptDataType &p_type) const;
	int address_of(const Address &p_address);
	void append_opcode(int p_code) { code.push_back(p_code); }
	void append_opcode_and_argcount(int p_code, int p_argument_count);
	void append(int p_code) { code.push_back(p_code); }
	void append(const Address &p_address) { code.push_back(address_of(p_address)); }
	// The constant address word of a type's script (nil when it has none) and of an engine class's
	// global value.
	int script_constant_word(const ZMScriptDataType &p_type);
	int native_class_constant_word(const ZMScriptDataType &p_type);
	// Writes one fixed-length instruction: the opcode, address operands, then plain words.
	void emit(int p_opcode, std::initializer_list<Address> p_addresses, std::initializer_list<int> p_words = {});
	// Writes a variable-length instruction: N, the arguments, `p_addresses`, the encoded
	// `p_address_words`, then the plain words.
	void emit_variable(int p_opcode, const Vector<Address> &p_arguments, std::initializer_list<Address> p_addresses,
			std::initializer_list<int> p_address_words, std::initializer_list<int> p_words);
	// The typed-container instructions' operands: script constants and (builtin type, class name) words.
	void emit_typed_container(int p_opcode, std::initializer_list<Address> p_addresses, const ZMScriptDataType &p_type);
	void patch_jump(int p_address) { code.write[p_address] = code.size(); }
	int current_position() const { return code.size(); }

	void write_type_adjust_for_result(const Address &p_target, Variant::Type p_result_type);
	void write_end_logic(const Address &p_target, int p_fall_through, int p_short_circuit);
	void write_call_to_target(int p_opcode, const Address &p_target, Variant::Type p_result_type,
			const Vector<Address> &p_arguments, std::initializer_list<int> p_words);
	void write_call_common(int p_opcode, const Address &p_target, const Address &p_base,
			const StringName &p_function_name, const Vector<Address> &p_arguments);

public:
	// The first operand that exceeded the 24-bit index space; empty when everything fit.
	const String &get_error() const { return error; }
	// Whether a temporary was taken and not given back (a compiler fault the tests look for).
	bool has_temporaries_in_use() const { return !used_temporaries.is_empty(); }

	uint32_t add_parameter(const StringName &p_name, bool p_is_optional, const ZMScriptDataType &p_type) override;
	uint32_t add_local(const StringName &p_name, const ZMScriptDataType &p_type) override;
	uint32_t add_local_constant(const StringName &p_name, const Variant &p_value) override;
	uint32_t add_or_get_constant(const Variant &p_value) override;
	uint32_t add_or_get_name(const StringName &p_name) override;
	uint32_t add_temporary(const ZMScriptDataType &p_type = ZMScriptDataType()) override;
	void pop_temporary() override;
	void clear_temporaries() override;
	void clear_address(const Address &p_address) override;
	bool is_local_dirty(const Address &p_address) const override;

	void start_parameters() override;
	void end_parameters() override;

	void start_block() override;
	void end_block() override;

	void write_start(ZMScript *p_script, const StringName &p_function_name, bool p_static, const Variant &p_rpc_config,
			const ZMScriptDataType &p_return_type) override;
	ZMScriptFunction *write_end() override;
	void set_initial_line(int p_line) override;

	void write_type_adjust(const Address &p_target, Variant::Type p_new_type) override;
	void write_unary_operator(const Address &p_target, Variant::Operator p_operator,
			const Address &p_left_operand) override;
	void write_binary_operator(const Address &p_target, Variant::Operator p_operator, const Address &p_left_operand,
			const Address &p_right_operand) override;
	void write_type_test(const Address &p_target, const Address &p_source, const ZMScriptDataType &p_type) override;

	void write_and_left_operand(const Address &p_left_operand) override;
	void write_and_right_operand(const Address &p_right_operand) override;
	void write_end_and(const Address &p_target) override;
	void write_or_left_operand(const Address &p_left_operand) override;
	void write_or_right_operand(const Address &p_right_operand) override;
	void write_end_or(const Address &p_target) override;
	void write_start_ternary(const Address &p_target) override;
	void write_ternary_condition(const Address &p_condition) override;
	void write_ternary_true_expr(const Address &p_expr) override;
	void write_ternary_false_expr(const Address &p_expr) override;
	void write_end_ternary() override;

	void write_set(const Address &p_target, const Address &p_index, const Address &p_source) override;
	void write_get(const Address &p_target, const Address &p_index, const Address &p_source) override;
	void write_set_named(const Address &p_target, const StringName &p_name, const Address &p_source) override;
	void write_get_named(const Address &p_target, const StringName &p_name, const Address &p_source) override;
	void write_set_member(const Address &p_value, const StringName &p_name) override;
	void write_get_member(const Address &p_target, const StringName &p_name) override;
	void write_set_static_variable(const Address &p_value, const Address &p_class, int p_index) override;
	void write_get_static_variable(const Address &p_target, const Address &p_class, int p_index) override;
	void write_assign(const Address &p_target, const Address &p_source) override;
	void write_assign_with_conversion(const Address &p_target, const Address &p_source) override;
	void write_assign_null(const Address &p_target) override;
	void write_assign_true(const Address &p_target) override;
	void write_assign_false(const Address &p_target) override;
	void write_assign_default_parameter(const Address &p_dst, const Address &p_value, bool p_use_conversion) override;
	void write_store_global(const Address &p_dst, int p_global_index) override;
	void write_store_named_global(const Address &p_dst, const StringName &p_global) override;
	void write_cast(const Address &p_target, const Address &p_source, const ZMScriptDataType &p_type) override;

	void write_call(const Address &p_target, const Address &p_base, const StringName &p_function_name,
			const Vector<Address> &p_arguments) override;
	void write_super_call(const Address &p_target, const StringName &p_function_name,
			const Vector<Address> &p_arguments) override;
	void write_call_async(const Address &p_target, const Address &p_base, const StringName &p_function_name,
			const Vector<Address> &p_arguments) override;
	void write_call_utility(const Address &p_target, const StringName &p_function,
			const Vector<Address> &p_arguments) override;
	void write_call_script_utility(const Address &p_target, const StringName &p_function,
			const Vector<Address> &p_arguments) override;
	void write_call_builtin_type(const Address &p_target, const Address &p_base, Variant::Type p_type,
			const StringName &p_method, const Vector<Address> &p_arguments) override;
	void write_call_builtin_type_static(const Address &p_target, Variant::Type p_type, const StringName &p_method,
			const Vector<Address> &p_arguments) override;
	void write_call_native_static(const Address &p_target, const StringName &p_class, const StringName &p_method,
			const Vector<Address> &p_arguments) override;
	void write_call_native_static_validated(const Address &p_target, MethodBind *p_method,
			const Vector<Address> &p_arguments) override;
	void write_call_method_bind(const Address &p_target, const Address &p_base, MethodBind *p_method,
			const Vector<Address> &p_arguments) override;
	void write_call_method_bind_validated(const Address &p_target, const Address &p_base, MethodBind *p_method,
			const Vector<Address> &p_arguments) override;
	void write_call_self(const Address &p_target, const StringName &p_function_name,
			const Vector<Address> &p_arguments) override;
	void write_call_self_async(const Address &p_target, const StringName &p_function_name,
			const Vector<Address> &p_arguments) override;
	void write_call_script_function(const Address &p_target, const Address &p_base, const StringName &p_function_name,
			const Vector<Address> &p_arguments) override;
	void write_lambda(const Address &p_target, ZMScriptFunction *p_function, const Vector<Address> &p_captures,
			bool p_use_self) override;
	void write_construct(const Address &p_target, Variant::Type p_type, const Vector<Address> &p_arguments) override;
	void write_construct_array(const Address &p_target, const Vector<Address> &p_arguments) override;
	void write_construct_typed_array(const Address &p_target, const ZMScriptDataType &p_element_type,
			const Vector<Address> &p_arguments) override;
	void write_construct_dictionary(const Address &p_target, const Vector<Address> &p_arguments) override;
	void write_construct_typed_dictionary(const Address &p_target, const ZMScriptDataType &p_key_type,
			const ZMScriptDataType &p_value_type, const Vector<Address> &p_arguments) override;
	void write_await(const Address &p_target, const Address &p_operand) override;
	void write_if(const Address &p_condition) override;
	void write_else() override;
	void write_endif() override;
	void write_jump_if_shared(const Address &p_value) override;
	void write_end_jump_if_shared() override;
	void start_for(const ZMScriptDataType &p_iterator_type, const ZMScriptDataType &p_list_type,
			bool p_is_range) override;
	void write_for_assignment(const Address &p_list) override;
	void write_for_range_assignment(const Address &p_from, const Address &p_to, const Address &p_step) override;
	void write_for(const Address &p_variable, bool p_use_conversion, bool p_is_range) override;
	void write_endfor(bool p_is_range) override;
	void start_while_condition() override;
	void write_while(const Address &p_condition) override;
	void write_endwhile() override;
	void write_break() override;
	void write_continue() override;
	void write_breakpoint() override;
	void write_newline(int p_line) override;
	void write_return(const Address &p_return_value, bool p_use_conversion) override;
	void write_assert(const Address &p_test, const Address &p_message) override;

	~ZMScriptByteCodeGenerator() override;
};
