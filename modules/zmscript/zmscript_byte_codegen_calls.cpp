// The bytecode generator's call, construction and lambda emitters.
#include "modules/zmscript/zmscript_byte_codegen.h"

#include "modules/zmscript/zmscript_opcodes.h"
#include "modules/zmscript/zmscript_utility_functions.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/string/string.h"

using namespace ZMScriptBytecode;

namespace {

// Whether every argument is typed exactly as the callee declares (never as "any").
template <typename TypeOf>
bool zmscript_codegen_arguments_match(const Vector<ZMScriptCodeGenerator::Address> &p_arguments, TypeOf p_type_of) {
	for (int i = 0; i < p_arguments.size(); i++) {
		const Variant::Type expected = p_type_of(i);
		if (expected == Variant::NIL || !p_arguments[i].type.is_builtin(expected)) {
			return false;
		}
	}
	return true;
}

} // namespace

ZMScriptCodeGenerator::Address ZMScriptByteCodeGenerator::make_call_target(const Address &p_target,
		Variant::Type p_result_type, bool &r_cleanup) {
	r_cleanup = false;
	if (p_target.mode != Address::NIL) {
		return p_target;
	}
	const ZMScriptDataType type = p_result_type != Variant::NIL ? ZMScriptDataType::make_builtin(p_result_type) : ZMScriptDataType();
	r_cleanup = true;
	return Address(Address::TEMPORARY, add_temporary(type), type);
}

void ZMScriptByteCodeGenerator::write_call_common(int p_opcode, const Address &p_target, const Address &p_base,
		const StringName &p_function_name, const Vector<Address> &p_arguments) {
	bool cleanup = false;
	const Address dst = make_call_target(p_target, Variant::NIL, cleanup);
	CallTarget target(dst, cleanup, this);
	append_opcode_and_argcount(p_opcode, p_arguments.size() + 2);
	append_arguments(p_arguments);
	append(p_base);
	append(target.target);
	append(p_arguments.size());
	append(get_name_map_pos(p_function_name));
}

void ZMScriptByteCodeGenerator::write_call(const Address &p_target, const Address &p_base,
		const StringName &p_function_name, const Vector<Address> &p_arguments) {
	write_call_common(p_target.mode == Address::NIL ? OP_CALL : OP_CALL_RESULT, p_target, p_base, p_function_name,
			p_arguments);
}

void ZMScriptByteCodeGenerator::write_call_script_function(const Address &p_target, const Address &p_base,
		const StringName &p_function_name, const Vector<Address> &p_arguments) {
	write_call(p_target, p_base, p_function_name, p_arguments);
}

void ZMScriptByteCodeGenerator::write_call_self(const Address &p_target, const StringName &p_function_name,
		const Vector<Address> &p_arguments) {
	write_call(p_target, Address(Address::SELF), p_function_name, p_arguments);
}

void ZMScriptByteCodeGenerator::write_call_async(const Address &p_target, const Address &p_base,
		const StringName &p_function_name, const Vector<Address> &p_arguments) {
	write_call_common(OP_CALL_RESULT_ALT, p_target, p_base, p_function_name, p_arguments);
}

void ZMScriptByteCodeGenerator::write_call_self_async(const Address &p_target, const StringName &p_function_name,
		const Vector<Address> &p_arguments) {
	write_call_async(p_target, Address(Address::SELF), p_function_name, p_arguments);
}

void ZMScriptByteCodeGenerator::write_super_call(const Address &p_target, const StringName &p_function_name,
		const Vector<Address> &p_arguments) {
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_CALL_SELF_BASE, p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(p_arguments.size());
	append(get_name_map_pos(p_function_name));
}

void ZMScriptByteCodeGenerator::write_call_utility(const Address &p_target, const StringName &p_function,
		const Vector<Address> &p_arguments) {
	const bool validated = Variant::has_utility_function(p_function) && !Variant::is_utility_function_vararg(p_function) &&
			p_arguments.size() == Variant::get_utility_function_argument_count(p_function) &&
			zmscript_codegen_arguments_match(p_arguments,
					[&](int i) { return Variant::get_utility_function_argument_type(p_function, i); });
	if (validated) {
		const Variant::Type result = Variant::has_utility_function_return_value(p_function)
				? Variant::get_utility_function_return_type(p_function)
				: Variant::NIL;
		bool cleanup = false;
		CallTarget target(make_call_target(p_target, result, cleanup), cleanup, this);
		write_type_adjust_for_result(target.target, result);
		append_opcode_and_argcount(OP_CALL_GLOBAL_DIRECT, p_arguments.size() + 1);
		append_arguments(p_arguments);
		append(target.target);
		append(p_arguments.size());
		append(get_table_pos(utilities_map, Variant::get_validated_utility_function(p_function)));
		return;
	}
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_CALL_GLOBAL, p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(p_arguments.size());
	append(get_name_map_pos(p_function));
}

void ZMScriptByteCodeGenerator::write_call_script_utility(const Address &p_target, const StringName &p_function,
		const Vector<Address> &p_arguments) {
	const ZMScriptUtilityFunctions::FunctionPtr utility = ZMScriptUtilityFunctions::get_function(p_function);
	if (!utility) {
		if (error.is_empty()) {
			error = String("The utility function \"") + String(p_function) + "\" does not exist.";
		}
		write_call_utility(p_target, p_function, p_arguments);
		return;
	}
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_CALL_SCRIPT_GLOBAL, p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(p_arguments.size());
	append(get_table_pos(script_utilities_map, utility));
}

void ZMScriptByteCodeGenerator::write_call_builtin_type(const Address &p_target, const Address &p_base,
		Variant::Type p_type, const StringName &p_method, const Vector<Address> &p_arguments) {
	const bool is_static = p_base.mode == Address::NIL;
	const bool validated = Variant::has_builtin_method(p_type, p_method) && !Variant::is_builtin_method_vararg(p_type, p_method) &&
			p_arguments.size() == Variant::get_builtin_method_argument_count(p_type, p_method) &&
			zmscript_codegen_arguments_match(p_arguments,
					[&](int i) { return Variant::get_builtin_method_argument_type(p_type, p_method, i); });
	if (!validated) {
		if (!is_static) {
			write_call(p_target, p_base, p_method, p_arguments);
			return;
		}
		bool cleanup = false;
		CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
		append_opcode_and_argcount(OP_CALL_VALUE_STATIC, p_arguments.size() + 1);
		append_arguments(p_arguments);
		append(target.target);
		append(p_type);
		append(get_name_map_pos(p_method));
		append(p_arguments.size());
		return;
	}
	const Variant::Type result = Variant::get_builtin_method_return_type(p_type, p_method);
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, result, cleanup), cleanup, this);
	write_type_adjust_for_result(target.target, result);
	append_opcode_and_argcount(OP_CALL_VALUE_METHOD_DIRECT, p_arguments.size() + 2);
	append_arguments(p_arguments);
	append(p_base);
	append(target.target);
	append(p_arguments.size());
	append(get_table_pos(builtin_method_map, Variant::get_validated_builtin_method(p_type, p_method)));
}

void ZMScriptByteCodeGenerator::write_call_builtin_type_static(const Address &p_target, Variant::Type p_type,
		const StringName &p_method, const Vector<Address> &p_arguments) {
	write_call_builtin_type(p_target, Address(), p_type, p_method, p_arguments);
}

void ZMScriptByteCodeGenerator::write_call_native_static(const Address &p_target, const StringName &p_class,
		const StringName &p_method, const Vector<Address> &p_arguments) {
	MethodBind *method = ClassDB::get_method(p_class, p_method);
	if (!method) {
		if (error.is_empty()) {
			error = String("The static method \"") + String(p_class) + "." + String(p_method) + "\" does not exist.";
		}
		return;
	}
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_CALL_CLASS_STATIC, p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(get_table_pos(method_bind_map, method));
	append(p_arguments.size());
}

void ZMScriptByteCodeGenerator::write_call_native_static_validated(const Address &p_target, MethodBind *p_method,
		const Vector<Address> &p_arguments) {
	const Variant::Type result = p_method->has_return() ? p_method->get_return_info().type : Variant::NIL;
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, result, cleanup), cleanup, this);
	if (p_method->has_return()) {
		write_type_adjust_for_result(target.target, result);
	}
	append_opcode_and_argcount(p_method->has_return() ? OP_CALL_CLASS_STATIC_DIRECT_RESULT : OP_CALL_CLASS_STATIC_DIRECT,
			p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(p_arguments.size());
	append(get_table_pos(method_bind_map, p_method));
}

void ZMScriptByteCodeGenerator::write_call_method_bind(const Address &p_target, const Address &p_base,
		MethodBind *p_method, const Vector<Address> &p_arguments) {
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(p_target.mode == Address::NIL ? OP_CALL_NATIVE : OP_CALL_NATIVE_RESULT,
			p_arguments.size() + 2);
	append_arguments(p_arguments);
	append(p_base);
	append(target.target);
	append(p_arguments.size());
	append(get_table_pos(method_bind_map, p_method));
}

void ZMScriptByteCodeGenerator::write_call_method_bind_validated(const Address &p_target, const Address &p_base,
		MethodBind *p_method, const Vector<Address> &p_arguments) {
	const Variant::Type result = p_method->has_return() ? p_method->get_return_info().type : Variant::NIL;
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, result, cleanup), cleanup, this);
	if (p_method->has_return()) {
		write_type_adjust_for_result(target.target, result);
	}
	append_opcode_and_argcount(p_method->has_return() ? OP_CALL_NATIVE_DIRECT_RESULT : OP_CALL_NATIVE_DIRECT,
			p_arguments.size() + 2);
	append_arguments(p_arguments);
	append(p_base);
	append(target.target);
	append(p_arguments.size());
	append(get_table_pos(method_bind_map, p_method));
}

void ZMScriptByteCodeGenerator::write_lambda(const Address &p_target, ZMScriptFunction *p_function,
		const Vector<Address> &p_captures, bool p_use_self) {
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(p_use_self ? OP_MAKE_SELF_LAMBDA : OP_MAKE_LAMBDA, p_captures.size() + 1);
	append_arguments(p_captures);
	append(target.target);
	append(p_captures.size());
	append(get_table_pos(lambdas_map, p_function));
}

void ZMScriptByteCodeGenerator::write_construct(const Address &p_target, Variant::Type p_type,
		const Vector<Address> &p_arguments) {
	bool all_typed = true;
	for (const Address &argument : p_arguments) {
		all_typed = all_typed && argument.type.kind == ZMScriptDataType::KIND_BUILTIN;
	}
	int chosen = -1;
	for (int c = 0; all_typed && chosen < 0 && c < Variant::get_constructor_count(p_type); c++) {
		if (Variant::get_constructor_argument_count(p_type, c) != p_arguments.size()) {
			continue;
		}
		bool fits = true;
		for (int i = 0; fits && i < p_arguments.size(); i++) {
			fits = p_arguments[i].type.builtin_type == Variant::get_constructor_argument_type(p_type, c, i);
		}
		if (fits) {
			chosen = c;
		}
	}
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	const Variant::ValidatedConstructorFunc constructor = chosen >= 0 ? Variant::get_validated_constructor(p_type, chosen) : nullptr;
	append_opcode_and_argcount(constructor ? OP_CONSTRUCT_DIRECT : OP_CONSTRUCT, p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(p_arguments.size());
	append(constructor ? get_table_pos(constructors_map, constructor) : int(p_type));
}

void ZMScriptByteCodeGenerator::write_construct_array(const Address &p_target, const Vector<Address> &p_arguments) {
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_MAKE_ARRAY, p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(p_arguments.size());
}

void ZMScriptByteCodeGenerator::write_construct_typed_array(const Address &p_target,
		const ZMScriptDataType &p_element_type, const Vector<Address> &p_arguments) {
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_MAKE_TYPED_ARRAY, p_arguments.size() + 2);
	append_arguments(p_arguments);
	append(target.target);
	append_script_constant(p_element_type);
	append(p_arguments.size());
	append_element_type(p_element_type);
}

void ZMScriptByteCodeGenerator::write_construct_dictionary(const Address &p_target,
		const Vector<Address> &p_arguments) {
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_MAKE_DICTIONARY, p_arguments.size() + 1);
	append_arguments(p_arguments);
	append(target.target);
	append(p_arguments.size() / 2);
}

void ZMScriptByteCodeGenerator::write_construct_typed_dictionary(const Address &p_target,
		const ZMScriptDataType &p_key_type, const ZMScriptDataType &p_value_type, const Vector<Address> &p_arguments) {
	bool cleanup = false;
	CallTarget target(make_call_target(p_target, Variant::NIL, cleanup), cleanup, this);
	append_opcode_and_argcount(OP_MAKE_TYPED_DICTIONARY, p_arguments.size() + 3);
	append_arguments(p_arguments);
	append(target.target);
	append_script_constant(p_key_type);
	append_script_constant(p_value_type);
	append(p_arguments.size() / 2);
	append_dictionary_types(p_key_type, p_value_type);
}
