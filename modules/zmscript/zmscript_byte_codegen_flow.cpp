// The bytecode generator's control flow: and/or, conditionals, if, loops, await, return, debug marks.
#include "modules/zmscript/zmscript_byte_codegen.h"

#include "modules/zmscript/zmscript_opcodes.h"

#include "core/os/error_macros.h"

using namespace ZMScriptBytecode;

namespace {

int zmscript_codegen_take_last(List<int> &p_list) {
	const int value = p_list.back()->get();
	p_list.pop_back();
	return value;
}

ZMScriptCodeGenerator::Address zmscript_codegen_last(const List<ZMScriptCodeGenerator::Address> &p_list) {
	return p_list.back()->get();
}

// The begin opcode of the loop pair that fits a container's static type.
int zmscript_codegen_loop_begin_opcode(const ZMScriptDataType &p_type) {
	if (p_type.kind == ZMScriptDataType::KIND_NATIVE || p_type.kind == ZMScriptDataType::KIND_SCRIPT ||
			p_type.kind == ZMScriptDataType::KIND_ZMSCRIPT) {
		return OP_ITERATE_BEGIN_OBJECT;
	}
	if (p_type.kind != ZMScriptDataType::KIND_BUILTIN) {
		return OP_ITERATE_BEGIN;
	}
	switch (p_type.builtin_type) {
		case Variant::INT:
			return OP_ITERATE_BEGIN_INT;
		case Variant::FLOAT:
			return OP_ITERATE_BEGIN_FLOAT;
		case Variant::VECTOR2:
			return OP_ITERATE_BEGIN_VECTOR2;
		case Variant::VECTOR2I:
			return OP_ITERATE_BEGIN_VECTOR2I;
		case Variant::VECTOR3:
			return OP_ITERATE_BEGIN_VECTOR3;
		case Variant::VECTOR3I:
			return OP_ITERATE_BEGIN_VECTOR3I;
		case Variant::STRING:
			return OP_ITERATE_BEGIN_STRING;
		case Variant::DICTIONARY:
			return OP_ITERATE_BEGIN_DICTIONARY;
		case Variant::ARRAY:
			return OP_ITERATE_BEGIN_ARRAY;
		default:
			break;
	}
	if (p_type.builtin_type >= Variant::PACKED_BYTE_ARRAY && p_type.builtin_type <= Variant::PACKED_VECTOR4_ARRAY) {
		return OP_ITERATE_BEGIN_PACKED_BYTE_ARRAY + (p_type.builtin_type - Variant::PACKED_BYTE_ARRAY);
	}
	return OP_ITERATE_BEGIN;
}

} // namespace

void ZMScriptByteCodeGenerator::write_and_left_operand(const Address &p_left_operand) {
	emit(OP_JUMP_IF_NOT, { p_left_operand });
	logic_op_jump_pos1.push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_and_right_operand(const Address &p_right_operand) {
	emit(OP_JUMP_IF_NOT, { p_right_operand });
	logic_op_jump_pos2.push_back(current_position());
	append(0);
}

// The common end of and/or: the short-circuit value, a jump over the other one, the other value.
void ZMScriptByteCodeGenerator::write_end_logic(const Address &p_target, int p_fall_through, int p_short_circuit) {
	emit(p_fall_through, { p_target });
	emit(OP_JUMP, {}, { current_position() + 4 });
	patch_jump(zmscript_codegen_take_last(logic_op_jump_pos1));
	patch_jump(zmscript_codegen_take_last(logic_op_jump_pos2));
	emit(p_short_circuit, { p_target });
}

void ZMScriptByteCodeGenerator::write_end_and(const Address &p_target) {
	write_end_logic(p_target, OP_SET_TRUE, OP_SET_FALSE);
}

void ZMScriptByteCodeGenerator::write_or_left_operand(const Address &p_left_operand) {
	emit(OP_JUMP_IF, { p_left_operand });
	logic_op_jump_pos1.push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_or_right_operand(const Address &p_right_operand) {
	emit(OP_JUMP_IF, { p_right_operand });
	logic_op_jump_pos2.push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_end_or(const Address &p_target) {
	write_end_logic(p_target, OP_SET_FALSE, OP_SET_TRUE);
}

void ZMScriptByteCodeGenerator::write_start_ternary(const Address &p_target) {
	ternary_result.push_back(p_target);
}

void ZMScriptByteCodeGenerator::write_ternary_condition(const Address &p_condition) {
	append_opcode(OP_JUMP_IF_NOT);
	append(p_condition);
	ternary_jump_fail_pos.push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_ternary_true_expr(const Address &p_expr) {
	append_opcode(OP_COPY);
	append(zmscript_codegen_last(ternary_result));
	append(p_expr);
	append_opcode(OP_JUMP);
	ternary_jump_skip_pos.push_back(current_position());
	append(0);
	patch_jump(zmscript_codegen_take_last(ternary_jump_fail_pos));
}

void ZMScriptByteCodeGenerator::write_ternary_false_expr(const Address &p_expr) {
	append_opcode(OP_COPY);
	append(zmscript_codegen_last(ternary_result));
	append(p_expr);
}

void ZMScriptByteCodeGenerator::write_end_ternary() {
	patch_jump(zmscript_codegen_take_last(ternary_jump_skip_pos));
	ternary_result.pop_back();
}

void ZMScriptByteCodeGenerator::write_await(const Address &p_target, const Address &p_operand) {
	append_opcode(OP_AWAIT);
	append(p_operand);
	append_opcode(OP_AWAIT_RESUME);
	append(p_target);
}

void ZMScriptByteCodeGenerator::write_if(const Address &p_condition) {
	append_opcode(OP_JUMP_IF_NOT);
	append(p_condition);
	if_jmp_addrs.push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_else() {
	append_opcode(OP_JUMP);
	const int else_jump = current_position();
	append(0);
	patch_jump(zmscript_codegen_take_last(if_jmp_addrs));
	if_jmp_addrs.push_back(else_jump);
}

void ZMScriptByteCodeGenerator::write_endif() {
	patch_jump(zmscript_codegen_take_last(if_jmp_addrs));
}

void ZMScriptByteCodeGenerator::write_jump_if_shared(const Address &p_value) {
	append_opcode(OP_JUMP_IF_SHARED);
	append(p_value);
	if_jmp_addrs.push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_end_jump_if_shared() {
	patch_jump(zmscript_codegen_take_last(if_jmp_addrs));
}

void ZMScriptByteCodeGenerator::start_for(const ZMScriptDataType &p_iterator_type, const ZMScriptDataType &p_list_type,
		bool p_is_range) {
	for_counter_variables.push_back(
			Address(Address::LOCAL_VARIABLE, add_local("@counter_pos", p_iterator_type), p_iterator_type));
	if (p_is_range) {
		const ZMScriptDataType int_type = ZMScriptDataType::make_builtin(Variant::INT);
		for_range_from_variables.push_back(Address(Address::LOCAL_VARIABLE, add_local("@range_from", int_type), int_type));
		for_range_to_variables.push_back(Address(Address::LOCAL_VARIABLE, add_local("@range_to", int_type), int_type));
		for_range_step_variables.push_back(Address(Address::LOCAL_VARIABLE, add_local("@range_step", int_type), int_type));
		return;
	}
	for_container_variables.push_back(
			Address(Address::LOCAL_VARIABLE, add_local("@container_pos", p_list_type), p_list_type));
}

void ZMScriptByteCodeGenerator::write_for_assignment(const Address &p_list) {
	append_opcode(OP_COPY);
	append(zmscript_codegen_last(for_container_variables));
	append(p_list);
}

void ZMScriptByteCodeGenerator::write_for_range_assignment(const Address &p_from, const Address &p_to,
		const Address &p_step) {
	const Address locals[3] = { zmscript_codegen_last(for_range_from_variables),
		zmscript_codegen_last(for_range_to_variables), zmscript_codegen_last(for_range_step_variables) };
	const Address values[3] = { p_from, p_to, p_step };
	for (int i = 0; i < 3; i++) {
		if (locals[i].type == values[i].type) {
			write_assign(locals[i], values[i]);
		} else {
			write_assign_with_conversion(locals[i], values[i]);
		}
	}
}

void ZMScriptByteCodeGenerator::write_for(const Address &p_variable, bool p_use_conversion, bool p_is_range) {
	const Address counter = zmscript_codegen_last(for_counter_variables);
	current_breaks_to_patch.push_back(List<int>());

	const int begin_opcode = p_is_range ? OP_ITERATE_BEGIN_RANGE
										: zmscript_codegen_loop_begin_opcode(zmscript_codegen_last(for_container_variables).type);
	Address iterator = p_variable;
	if (p_use_conversion) {
		iterator = Address(Address::LOCAL_VARIABLE, add_local("@iterator_temp", ZMScriptDataType()));
	}

	append_opcode(begin_opcode);
	append(counter);
	if (p_is_range) {
		append(zmscript_codegen_last(for_range_from_variables));
		append(zmscript_codegen_last(for_range_to_variables));
		append(zmscript_codegen_last(for_range_step_variables));
	} else {
		append(zmscript_codegen_last(for_container_variables));
	}
	append(iterator);
	for_jmp_addrs.push_back(current_position());
	append(0);

	append_opcode(OP_JUMP);
	append(current_position() + (p_is_range ? 7 : 6));

	continue_addrs.push_back(current_position());
	append_opcode(begin_opcode + OP_ITERATE_NEXT_DISTANCE);
	append(counter);
	if (!p_is_range) {
		append(zmscript_codegen_last(for_container_variables));
	} else {
		append(zmscript_codegen_last(for_range_to_variables));
		append(zmscript_codegen_last(for_range_step_variables));
	}
	append(iterator);
	for_jmp_addrs.push_back(current_position());
	append(0);

	if (p_use_conversion) {
		write_assign_with_conversion(p_variable, iterator);
		if (ZMScriptDataType::can_contain_object(p_variable.type)) {
			clear_address(iterator);
		}
	}
}

void ZMScriptByteCodeGenerator::write_endfor(bool p_is_range) {
	append_opcode(OP_JUMP);
	append(zmscript_codegen_take_last(continue_addrs));
	patch_jump(zmscript_codegen_take_last(for_jmp_addrs));
	patch_jump(zmscript_codegen_take_last(for_jmp_addrs));
	for (int position : current_breaks_to_patch.back()->get()) {
		patch_jump(position);
	}
	current_breaks_to_patch.pop_back();
	for_counter_variables.pop_back();
	if (p_is_range) {
		for_range_from_variables.pop_back();
		for_range_to_variables.pop_back();
		for_range_step_variables.pop_back();
	} else {
		for_container_variables.pop_back();
	}
}

void ZMScriptByteCodeGenerator::start_while_condition() {
	current_breaks_to_patch.push_back(List<int>());
	continue_addrs.push_back(current_position());
}

void ZMScriptByteCodeGenerator::write_while(const Address &p_condition) {
	append_opcode(OP_JUMP_IF_NOT);
	append(p_condition);
	while_jmp_addrs.push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_endwhile() {
	append_opcode(OP_JUMP);
	append(zmscript_codegen_take_last(continue_addrs));
	patch_jump(zmscript_codegen_take_last(while_jmp_addrs));
	for (int position : current_breaks_to_patch.back()->get()) {
		patch_jump(position);
	}
	current_breaks_to_patch.pop_back();
}

void ZMScriptByteCodeGenerator::write_break() {
	ERR_FAIL_COND(current_breaks_to_patch.is_empty());
	append_opcode(OP_JUMP);
	current_breaks_to_patch.back()->get().push_back(current_position());
	append(0);
}

void ZMScriptByteCodeGenerator::write_continue() {
	ERR_FAIL_COND(continue_addrs.is_empty());
	append_opcode(OP_JUMP);
	append(continue_addrs.back()->get());
}

void ZMScriptByteCodeGenerator::write_breakpoint() {
	append_opcode(OP_BREAKPOINT);
}

void ZMScriptByteCodeGenerator::write_newline(int p_line) {
	if (!tracks_call_stack()) {
		return;
	}
	append_opcode(OP_LINE);
	append(p_line);
	current_line = p_line;
}

void ZMScriptByteCodeGenerator::write_return(const Address &p_return_value, bool p_use_conversion) {
	const ZMScriptDataType &type = function->return_type;
	if (!p_use_conversion || type.kind == ZMScriptDataType::KIND_ANY) {
		if (p_use_conversion) {
			ERR_PRINT("Compiler bug: Unresolved return.");
		}
		emit(OP_RETURN, { p_return_value });
		return;
	}
	if (type.kind == ZMScriptDataType::KIND_NATIVE) {
		const int native = native_class_constant_word(type);
		emit(OP_RETURN_TYPED_NATIVE, { p_return_value }, { native });
		return;
	}
	if (type.kind != ZMScriptDataType::KIND_BUILTIN) {
		const int script = script_constant_word(type);
		emit(OP_RETURN_TYPED_SCRIPT, { p_return_value }, { script });
		return;
	}
	if ((type.builtin_type == Variant::ARRAY || type.builtin_type == Variant::DICTIONARY) && type.has_element_types()) {
		emit_typed_container(type.builtin_type == Variant::ARRAY ? OP_RETURN_TYPED_ARRAY : OP_RETURN_TYPED_DICTIONARY,
				{ p_return_value }, type);
		return;
	}
	emit(OP_RETURN_TYPED_BUILTIN, { p_return_value }, { type.builtin_type });
}

void ZMScriptByteCodeGenerator::write_assert(const Address &p_test, const Address &p_message) {
	append_opcode(OP_ASSERT);
	append(p_test);
	append(p_message);
}
