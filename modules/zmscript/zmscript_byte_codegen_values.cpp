// The bytecode generator's value emitters: operators, type tests, access, assignments and casts.
#include "modules/zmscript/zmscript_byte_codegen.h"

#include "modules/zmscript/zmscript_opcodes.h"

#include "core/os/error_macros.h"

using namespace ZMScriptBytecode;

namespace {

bool zmscript_codegen_is_builtin(const ZMScriptCodeGenerator::Address &p_address) {
	return p_address.type.kind == ZMScriptDataType::KIND_BUILTIN;
}

bool zmscript_codegen_same_slot(const ZMScriptCodeGenerator::Address &p_a, const ZMScriptCodeGenerator::Address &p_b) {
	using Address = ZMScriptCodeGenerator::Address;
	const bool a_stack = p_a.mode == Address::LOCAL_VARIABLE || p_a.mode == Address::FUNCTION_PARAMETER;
	const bool b_stack = p_b.mode == Address::LOCAL_VARIABLE || p_b.mode == Address::FUNCTION_PARAMETER;
	if (a_stack && b_stack) {
		return p_a.address == p_b.address;
	}
	return p_a.mode == p_b.mode && p_a.address == p_b.address;
}

// Integer quotients and remainders stay generic so a run-time zero divisor goes through the
// interpreter's cache.
bool zmscript_codegen_keeps_integer_division_generic(Variant::Operator p_operator, Variant::Type p_left,
		Variant::Type p_right) {
	if (p_operator == Variant::OP_MODULE && p_left == Variant::INT) {
		return true;
	}
	if (p_operator == Variant::OP_DIVIDE && p_left == Variant::INT && p_right == Variant::INT) {
		return true;
	}
	const bool integer_vector = p_left == Variant::VECTOR2I || p_left == Variant::VECTOR3I || p_left == Variant::VECTOR4I;
	return (p_operator == Variant::OP_DIVIDE || p_operator == Variant::OP_MODULE) && integer_vector &&
			(p_right == Variant::INT || p_right == p_left);
}

} // namespace

void ZMScriptByteCodeGenerator::write_type_adjust(const Address &p_target, Variant::Type p_new_type) {
	if (p_new_type <= Variant::NIL || p_new_type >= Variant::VARIANT_MAX) {
		return;
	}
	append_opcode(OP_TYPE_ADJUST_BASE + p_new_type);
	append(p_target);
}

void ZMScriptByteCodeGenerator::write_type_adjust_for_result(const Address &p_target, Variant::Type p_result_type) {
	if (p_target.mode == Address::TEMPORARY && temporaries[p_target.address].type != p_result_type) {
		write_type_adjust(p_target, p_result_type);
	}
}

void ZMScriptByteCodeGenerator::write_unary_operator(const Address &p_target, Variant::Operator p_operator,
		const Address &p_left_operand) {
	if (zmscript_codegen_is_builtin(p_left_operand)) {
		const Variant::Type type = p_left_operand.type.builtin_type;
		const Variant::ValidatedOperatorEvaluator evaluator =
				Variant::get_validated_operator_evaluator(p_operator, type, Variant::NIL);
		if (evaluator) {
			write_type_adjust_for_result(p_target, Variant::get_operator_return_type(p_operator, type, Variant::NIL));
			emit(OP_OPERATOR_DIRECT, { p_left_operand, Address(), p_target }, { get_table_pos(operator_func_map, evaluator) });
			return;
		}
	}
	write_binary_operator(p_target, p_operator, p_left_operand, Address());
}

void ZMScriptByteCodeGenerator::write_binary_operator(const Address &p_target, Variant::Operator p_operator,
		const Address &p_left_operand, const Address &p_right_operand) {
	const bool typed = zmscript_codegen_is_builtin(p_left_operand) &&
			(p_right_operand.mode == Address::NIL || zmscript_codegen_is_builtin(p_right_operand));
	if (typed) {
		const Variant::Type left = p_left_operand.type.builtin_type;
		const Variant::Type right = p_right_operand.mode == Address::NIL ? Variant::NIL : p_right_operand.type.builtin_type;
		const Variant::ValidatedOperatorEvaluator evaluator = Variant::get_validated_operator_evaluator(p_operator, left, right);
		if (evaluator && !zmscript_codegen_keeps_integer_division_generic(p_operator, left, right)) {
			write_type_adjust_for_result(p_target, Variant::get_operator_return_type(p_operator, left, right));
			emit(OP_OPERATOR_DIRECT, { p_left_operand, p_right_operand, p_target },
					{ get_table_pos(operator_func_map, evaluator) });
			return;
		}
	}
	// The adaptive form resets its destination before reading the operands: never let them share a slot.
	if (zmscript_codegen_same_slot(p_target, p_left_operand) || zmscript_codegen_same_slot(p_target, p_right_operand)) {
		const Address result(Address::TEMPORARY, add_temporary());
		write_binary_operator(result, p_operator, p_left_operand, p_right_operand);
		write_assign(p_target, result);
		pop_temporary();
		return;
	}
	emit(OP_OPERATOR_ADAPTIVE, { p_left_operand, p_right_operand, p_target }, { p_operator, 0, 0, 0, 0 });
}

void ZMScriptByteCodeGenerator::write_type_test(const Address &p_target, const Address &p_source,
		const ZMScriptDataType &p_type) {
	switch (p_type.kind) {
		case ZMScriptDataType::KIND_SCRIPT:
		case ZMScriptDataType::KIND_ZMSCRIPT: {
			const int script = script_constant_word(p_type);
			emit(OP_IS_SCRIPT_CLASS, { p_target, p_source }, { script });
			return;
		}
		case ZMScriptDataType::KIND_NATIVE:
			emit(OP_IS_NATIVE_CLASS, { p_target, p_source }, { get_name_map_pos(p_type.native_class) });
			return;
		case ZMScriptDataType::KIND_BUILTIN:
			if (p_type.builtin_type == Variant::DICTIONARY && p_type.has_element_types()) {
				emit_typed_container(OP_IS_TYPED_DICTIONARY, { p_target, p_source }, p_type);
			} else if (p_type.builtin_type == Variant::ARRAY && p_type.has_element_types()) {
				emit_typed_container(OP_IS_TYPED_ARRAY, { p_target, p_source }, p_type);
			} else {
				emit(OP_IS_BUILTIN, { p_target, p_source }, { p_type.builtin_type });
			}
			return;
		case ZMScriptDataType::KIND_ANY:
			break;
	}
	ERR_PRINT("Compiler bug: unresolved type in type test.");
	write_assign_false(p_target);
}

void ZMScriptByteCodeGenerator::write_set(const Address &p_target, const Address &p_index, const Address &p_source) {
	if (zmscript_codegen_is_builtin(p_target)) {
		const Variant::Type type = p_target.type.builtin_type;
		const Variant::ValidatedIndexedSetter indexed = Variant::get_member_validated_indexed_setter(type);
		const Variant::Type element = Variant::get_indexed_element_type(type);
		if (p_index.type.is_builtin(Variant::INT) && indexed && zmscript_codegen_is_builtin(p_source) &&
				element != Variant::NIL && p_source.type.builtin_type == element) {
			emit(OP_SET_INDEX_DIRECT, { p_target, p_index, p_source }, { get_table_pos(indexed_setters_map, indexed) });
			return;
		}
		if (const Variant::ValidatedKeyedSetter keyed = Variant::get_member_validated_keyed_setter(type)) {
			emit(OP_SET_KEY_DIRECT, { p_target, p_index, p_source }, { get_table_pos(keyed_setters_map, keyed) });
			return;
		}
	}
	emit(OP_SET_KEY, { p_target, p_index, p_source });
}

void ZMScriptByteCodeGenerator::write_get(const Address &p_target, const Address &p_index, const Address &p_source) {
	if (zmscript_codegen_is_builtin(p_source)) {
		const Variant::Type type = p_source.type.builtin_type;
		const Variant::ValidatedIndexedGetter indexed = Variant::get_member_validated_indexed_getter(type);
		if (p_index.type.is_builtin(Variant::INT) && indexed) {
			emit(OP_GET_INDEX_DIRECT, { p_source, p_index, p_target }, { get_table_pos(indexed_getters_map, indexed) });
			return;
		}
		if (const Variant::ValidatedKeyedGetter keyed = Variant::get_member_validated_keyed_getter(type)) {
			emit(OP_GET_KEY_DIRECT, { p_source, p_index, p_target }, { get_table_pos(keyed_getters_map, keyed) });
			return;
		}
	}
	emit(OP_GET_KEY, { p_source, p_index, p_target });
}

void ZMScriptByteCodeGenerator::write_set_named(const Address &p_target, const StringName &p_name,
		const Address &p_source) {
	if (zmscript_codegen_is_builtin(p_target) && zmscript_codegen_is_builtin(p_source)) {
		const Variant::Type type = p_target.type.builtin_type;
		const Variant::ValidatedSetter setter = Variant::get_member_validated_setter(type, p_name);
		const Variant::Type member = Variant::get_member_type(type, p_name);
		if (setter && member != Variant::NIL && p_source.type.builtin_type == member) {
			emit(OP_SET_NAMED_DIRECT, { p_target, p_source }, { get_table_pos(setters_map, setter) });
			return;
		}
	}
	emit(OP_SET_NAMED, { p_target, p_source }, { get_name_map_pos(p_name) });
}

void ZMScriptByteCodeGenerator::write_get_named(const Address &p_target, const StringName &p_name,
		const Address &p_source) {
	if (zmscript_codegen_is_builtin(p_source)) {
		if (const Variant::ValidatedGetter getter = Variant::get_member_validated_getter(p_source.type.builtin_type, p_name)) {
			emit(OP_GET_NAMED_DIRECT, { p_source, p_target }, { get_table_pos(getters_map, getter) });
			return;
		}
	}
	emit(OP_GET_NAMED, { p_source, p_target }, { get_name_map_pos(p_name) });
}

void ZMScriptByteCodeGenerator::write_set_member(const Address &p_value, const StringName &p_name) {
	emit(OP_SET_SELF_PROPERTY, { p_value }, { get_name_map_pos(p_name) });
}

void ZMScriptByteCodeGenerator::write_get_member(const Address &p_target, const StringName &p_name) {
	emit(OP_GET_SELF_PROPERTY, { p_target }, { get_name_map_pos(p_name) });
}

void ZMScriptByteCodeGenerator::write_set_static_variable(const Address &p_value, const Address &p_class, int p_index) {
	emit(OP_SET_STATIC, { p_value, p_class }, { checked_index(p_index, "static variables") });
}

void ZMScriptByteCodeGenerator::write_get_static_variable(const Address &p_target, const Address &p_class, int p_index) {
	emit(OP_GET_STATIC, { p_target, p_class }, { checked_index(p_index, "static variables") });
}

void ZMScriptByteCodeGenerator::write_assign(const Address &p_target, const Address &p_source) {
	const ZMScriptDataType &type = p_target.type;
	if ((type.is_builtin(Variant::ARRAY) || type.is_builtin(Variant::DICTIONARY)) && type.has_element_types()) {
		emit_typed_container(type.builtin_type == Variant::ARRAY ? OP_COPY_TYPED_ARRAY : OP_COPY_TYPED_DICTIONARY,
				{ p_target, p_source }, type);
		return;
	}
	if (type.kind == ZMScriptDataType::KIND_BUILTIN && zmscript_codegen_is_builtin(p_source) &&
			p_source.type.builtin_type != type.builtin_type) {
		emit(OP_COPY_BUILTIN, { p_target, p_source }, { type.builtin_type });
		return;
	}
	emit(OP_COPY, { p_target, p_source });
}

void ZMScriptByteCodeGenerator::write_assign_with_conversion(const Address &p_target, const Address &p_source) {
	const ZMScriptDataType &type = p_target.type;
	switch (type.kind) {
		case ZMScriptDataType::KIND_SCRIPT:
		case ZMScriptDataType::KIND_ZMSCRIPT: {
			const int script = script_constant_word(type);
			emit(OP_COPY_SCRIPT, { p_target, p_source }, { script });
			return;
		}
		case ZMScriptDataType::KIND_NATIVE: {
			const int native = native_class_constant_word(type);
			emit(OP_COPY_NATIVE, { p_target, p_source }, { native });
			return;
		}
		case ZMScriptDataType::KIND_BUILTIN:
			if ((type.builtin_type == Variant::ARRAY || type.builtin_type == Variant::DICTIONARY) && type.has_element_types()) {
				write_assign(p_target, p_source);
				return;
			}
			emit(OP_COPY_BUILTIN, { p_target, p_source }, { type.builtin_type });
			return;
		case ZMScriptDataType::KIND_ANY:
			break;
	}
	ERR_PRINT("Compiler bug: unresolved assign.");
	emit(OP_COPY, { p_target, p_source });
}

void ZMScriptByteCodeGenerator::write_assign_null(const Address &p_target) {
	emit(OP_SET_NIL, { p_target });
}

void ZMScriptByteCodeGenerator::write_assign_true(const Address &p_target) {
	emit(OP_SET_TRUE, { p_target });
}

void ZMScriptByteCodeGenerator::write_assign_false(const Address &p_target) {
	emit(OP_SET_FALSE, { p_target });
}

void ZMScriptByteCodeGenerator::write_assign_default_parameter(const Address &p_dst, const Address &p_value,
		bool p_use_conversion) {
	if (p_use_conversion) {
		write_assign_with_conversion(p_dst, p_value);
	} else {
		write_assign(p_dst, p_value);
	}
	function->default_argument_entries.push_back(code.size());
}

void ZMScriptByteCodeGenerator::write_store_global(const Address &p_dst, int p_global_index) {
	emit(OP_LOAD_GLOBAL, { p_dst }, { checked_index(p_global_index, "globals") });
}

void ZMScriptByteCodeGenerator::write_store_named_global(const Address &p_dst, const StringName &p_global) {
	emit(OP_LOAD_NAMED_GLOBAL, { p_dst }, { get_name_map_pos(p_global) });
}

void ZMScriptByteCodeGenerator::write_cast(const Address &p_target, const Address &p_source,
		const ZMScriptDataType &p_type) {
	switch (p_type.kind) {
		case ZMScriptDataType::KIND_SCRIPT:
		case ZMScriptDataType::KIND_ZMSCRIPT: {
			const int script = script_constant_word(p_type);
			emit(OP_AS_SCRIPT, { p_source, p_target }, { script });
			return;
		}
		case ZMScriptDataType::KIND_NATIVE: {
			const int native = native_class_constant_word(p_type);
			emit(OP_AS_NATIVE, { p_source, p_target }, { native });
			return;
		}
		case ZMScriptDataType::KIND_BUILTIN:
			emit(OP_CONVERT_BUILTIN, { p_source, p_target }, { p_type.builtin_type });
			return;
		case ZMScriptDataType::KIND_ANY:
			return;
	}
}
