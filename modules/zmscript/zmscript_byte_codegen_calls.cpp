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

ZMScriptByteCodeGenerator::CallTarget::CallTarget(ZMScriptByteCodeGenerator *p_codegen, const Address &p_target,
		Variant::Type p_result_type) :
		target(p_target), codegen(p_codegen) {
	if (p_target.mode != Address::NIL) {
		return;
	}
	const ZMScriptDataType type = p_result_type != Variant::NIL ? ZMScriptDataType::make_builtin(p_result_type) : ZMScriptDataType();
	target = Address(Address::TEMPORARY, p_codegen->add_temporary(type), type);
	cleanup = true;
}

void ZMScriptByteCodeGenerator::write_call_common(int p_opcode, const Address &p_target, const Address &p_base,
		const StringName &p_function_name, const Vector<Address> &p_arguments) {
	CallTarget target(this, p_target, Variant::NIL);
	emit_variable(p_opcode, p_arguments, { p_base, target.target }, {},
			{ int(p_arguments.size()), get_name_map_pos(p_function_name) });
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

// A call whose destination is its only address besides the arguments.
void ZMScriptByteCodeGenerator::write_call_to_target(int p_opcode, const Address &p_target, Variant::Type p_result_type,
		const Vector<Address> &p_arguments, std::initializer_list<int> p_words) {
	CallTarget target(this, p_target, p_result_type);
	write_type_adjust_for_result(target.target, p_result_type);
	emit_variable(p_opcode, p_arguments, { target.target }, {}, p_words);
}

void ZMScriptByteCodeGenerator::write_super_call(const Address &p_target, const StringName &p_function_name,
		const Vector<Address> &p_arguments) {
	write_call_to_target(OP_CALL_SELF_BASE, p_target, Variant::NIL, p_arguments,
			{ int(p_arguments.size()), get_name_map_pos(p_function_name) });
}

void ZMScriptByteCodeGenerator::write_call_utility(const Address &p_target, const StringName &p_function,
		const Vector<Address> &p_arguments) {
	const bool validated = Variant::has_utility_function(p_function) && !Variant::is_utility_function_vararg(p_function) &&
			p_arguments.size() == Variant::get_utility_function_argument_count(p_function) &&
			zmscript_codegen_arguments_match(p_arguments,
					[&](int i) { return Variant::get_utility_function_argument_type(p_function, i); });
	if (!validated) {
		write_call_to_target(OP_CALL_GLOBAL, p_target, Variant::NIL, p_arguments,
				{ int(p_arguments.size()), get_name_map_pos(p_function) });
		return;
	}
	const Variant::Type result = Variant::has_utility_function_return_value(p_function)
			? Variant::get_utility_function_return_type(p_function)
			: Variant::NIL;
	write_call_to_target(OP_CALL_GLOBAL_DIRECT, p_target, result, p_arguments,
			{ int(p_arguments.size()), get_table_pos(utilities_map, Variant::get_validated_utility_function(p_function)) });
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
	write_call_to_target(OP_CALL_SCRIPT_GLOBAL, p_target, Variant::NIL, p_arguments,
			{ int(p_arguments.size()), get_table_pos(script_utilities_map, utility) });
}

void ZMScriptByteCodeGenerator::write_call_builtin_type(const Address &p_target, const Address &p_base,
		Variant::Type p_type, const StringName &p_method, const Vector<Address> &p_arguments) {
	const bool is_static = p_base.mode == Address::NIL;
	const bool validated = Variant::has_builtin_method(p_type, p_method) && !Variant::is_builtin_method_vararg(p_type, p_method) &&
			p_arguments.size() == Variant::get_builtin_method_argument_count(p_type, p_method) &&
			zmscript_codegen_arguments_match(p_arguments,
					[&](int i) { return Variant::get_builtin_method_argument_type(p_type, p_method, i); });
	if (!validated && !is_static) {
		write_call(p_target, p_base, p_method, p_arguments);
		return;
	}
	if (!validated) {
		write_call_to_target(OP_CALL_VALUE_STATIC, p_target, Variant::NIL, p_arguments,
				{ p_type, get_name_map_pos(p_method), int(p_arguments.size()) });
		return;
	}
	const Variant::Type result = Variant::get_builtin_method_return_type(p_type, p_method);
	CallTarget target(this, p_target, result);
	write_type_adjust_for_result(target.target, result);
	emit_variable(OP_CALL_VALUE_METHOD_DIRECT, p_arguments, { p_base, target.target }, {},
			{ int(p_arguments.size()), get_table_pos(builtin_method_map, Variant::get_validated_builtin_method(p_type, p_method)) });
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
	write_call_to_target(OP_CALL_CLASS_STATIC, p_target, Variant::NIL, p_arguments,
			{ get_table_pos(method_bind_map, method), int(p_arguments.size()) });
}

void ZMScriptByteCodeGenerator::write_call_native_static_validated(const Address &p_target, MethodBind *p_method,
		const Vector<Address> &p_arguments) {
	const bool returns = p_method->has_return();
	write_call_to_target(returns ? OP_CALL_CLASS_STATIC_DIRECT_RESULT : OP_CALL_CLASS_STATIC_DIRECT, p_target,
			returns ? p_method->get_return_info().type : Variant::NIL, p_arguments,
			{ int(p_arguments.size()), get_table_pos(method_bind_map, p_method) });
}

void ZMScriptByteCodeGenerator::write_call_method_bind(const Address &p_target, const Address &p_base,
		MethodBind *p_method, const Vector<Address> &p_arguments) {
	CallTarget target(this, p_target, Variant::NIL);
	emit_variable(p_target.mode == Address::NIL ? OP_CALL_NATIVE : OP_CALL_NATIVE_RESULT, p_arguments,
			{ p_base, target.target }, {}, { int(p_arguments.size()), get_table_pos(method_bind_map, p_method) });
}

void ZMScriptByteCodeGenerator::write_call_method_bind_validated(const Address &p_target, const Address &p_base,
		MethodBind *p_method, const Vector<Address> &p_arguments) {
	const bool returns = p_method->has_return();
	const Variant::Type result = returns ? p_method->get_return_info().type : Variant::NIL;
	CallTarget target(this, p_target, result);
	write_type_adjust_for_result(target.target, result);
	emit_variable(returns ? OP_CALL_NATIVE_DIRECT_RESULT : OP_CALL_NATIVE_DIRECT, p_arguments, { p_base, target.target },
			{}, { int(p_arguments.size()), get_table_pos(method_bind_map, p_method) });
}

void ZMScriptByteCodeGenerator::write_lambda(const Address &p_target, ZMScriptFunction *p_function,
		const Vector<Address> &p_captures, bool p_use_self) {
	write_call_to_target(p_use_self ? OP_MAKE_SELF_LAMBDA : OP_MAKE_LAMBDA, p_target, Variant::NIL, p_captures,
			{ int(p_captures.size()), get_table_pos(lambdas_map, p_function) });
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
	if (chosen < 0) {
		write_call_to_target(OP_CONSTRUCT, p_target, Variant::NIL, p_arguments, { int(p_arguments.size()), p_type });
		return;
	}
	write_call_to_target(OP_CONSTRUCT_DIRECT, p_target, Variant::NIL, p_arguments,
			{ int(p_arguments.size()), get_table_pos(constructors_map, Variant::get_validated_constructor(p_type, chosen)) });
}

void ZMScriptByteCodeGenerator::write_construct_array(const Address &p_target, const Vector<Address> &p_arguments) {
	write_call_to_target(OP_MAKE_ARRAY, p_target, Variant::NIL, p_arguments, { int(p_arguments.size()) });
}

void ZMScriptByteCodeGenerator::write_construct_typed_array(const Address &p_target,
		const ZMScriptDataType &p_element_type, const Vector<Address> &p_arguments) {
	CallTarget target(this, p_target, Variant::NIL);
	emit_variable(OP_MAKE_TYPED_ARRAY, p_arguments, { target.target }, { script_constant_word(p_element_type) },
			{ int(p_arguments.size()), p_element_type.builtin_type, get_name_map_pos(p_element_type.native_class) });
}

void ZMScriptByteCodeGenerator::write_construct_dictionary(const Address &p_target,
		const Vector<Address> &p_arguments) {
	write_call_to_target(OP_MAKE_DICTIONARY, p_target, Variant::NIL, p_arguments, { int(p_arguments.size() / 2) });
}

void ZMScriptByteCodeGenerator::write_construct_typed_dictionary(const Address &p_target,
		const ZMScriptDataType &p_key_type, const ZMScriptDataType &p_value_type, const Vector<Address> &p_arguments) {
	CallTarget target(this, p_target, Variant::NIL);
	emit_variable(OP_MAKE_TYPED_DICTIONARY, p_arguments, { target.target },
			{ script_constant_word(p_key_type), script_constant_word(p_value_type) },
			{ int(p_arguments.size() / 2), p_key_type.builtin_type, get_name_map_pos(p_key_type.native_class),
					p_value_type.builtin_type, get_name_map_pos(p_value_type.native_class) });
}
