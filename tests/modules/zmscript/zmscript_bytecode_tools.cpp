// The bytecode verifier and instruction lister of the script tests.
#include "tests/modules/zmscript/zmscript_bytecode_tools.h"

#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_opcodes.h"

#include <cstring>
#include <set>

using namespace ZMScriptBytecode;

namespace {

struct BytecodeOpcodeInfo {
	const char *name;
	// One letter per operand word: a address, o operator, 0 cache word, t Variant type, n name index,
	// j jump target, l line, g global index, s static index, c count, and one letter per function
	// table (O S G K k X x M R U u B L). A leading '*' marks a variable-length instruction: the
	// letters then describe the words after its N addresses.
	const char *operands;
};

const BytecodeOpcodeInfo bytecode_opcode_infos[OP_MAX] = {
#include "tests/modules/zmscript/zmscript_bytecode_opcode_table.inc"
};

struct BytecodeInstruction {
	int position = 0;
	int opcode = 0;
	int length = 0;
	int address_count = 0;
	const char *trailing = "";
	bool variable = false;
};

// Splits the code into instructions; false with a fault line when it cannot be read to the end.
bool bytecode_decode(const ZMScriptFunction &p_function, std::vector<BytecodeInstruction> &r_instructions,
		std::vector<std::string> &r_faults) {
	const int size = p_function.code.size();
	const int32_t *code = p_function.code.ptr();
	int ip = 0;
	while (ip < size) {
		BytecodeInstruction instruction;
		instruction.position = ip;
		instruction.opcode = code[ip];
		if (instruction.opcode < 0 || instruction.opcode >= OP_MAX) {
			r_faults.push_back("unknown opcode " + std::to_string(instruction.opcode) + " at " + std::to_string(ip));
			return false;
		}
		const char *operands = bytecode_opcode_infos[instruction.opcode].operands;
		if (operands[0] == '*') {
			if (ip + 1 >= size || code[ip + 1] < 0) {
				r_faults.push_back("bad argument count at " + std::to_string(ip));
				return false;
			}
			instruction.variable = true;
			instruction.address_count = code[ip + 1];
			instruction.trailing = operands + 1;
			instruction.length = 2 + instruction.address_count + int(strlen(instruction.trailing));
		} else {
			instruction.trailing = operands;
			instruction.length = 1 + int(strlen(operands));
		}
		if (ip + instruction.length > size) {
			r_faults.push_back(std::string(bytecode_opcode_infos[instruction.opcode].name) + " at " + std::to_string(ip) +
					" runs past the end");
			return false;
		}
		r_instructions.push_back(instruction);
		ip += instruction.length;
	}
	return true;
}

// The function table a letter names and its size; -1 for letters that are not table indices.
int bytecode_table_size(const ZMScriptFunction &p_function, char p_kind) {
	switch (p_kind) {
		case 'n':
			return p_function.global_names.size();
		case 'O':
			return p_function.operator_table.size();
		case 'S':
			return p_function.setter_table.size();
		case 'G':
			return p_function.getter_table.size();
		case 'K':
			return p_function.keyed_setter_table.size();
		case 'k':
			return p_function.keyed_getter_table.size();
		case 'X':
			return p_function.indexed_setter_table.size();
		case 'x':
			return p_function.indexed_getter_table.size();
		case 'M':
			return p_function.value_method_table.size();
		case 'R':
			return p_function.constructor_table.size();
		case 'U':
			return p_function.global_function_table.size();
		case 'u':
			return p_function.script_function_table.size();
		case 'B':
			return p_function.native_method_table.size();
		case 'L':
			return p_function.lambdas.size();
		default:
			return -1;
	}
}

std::string bytecode_address_text(int32_t p_word) {
	const int area = address_area(p_word);
	const int index = address_index(p_word);
	switch (area) {
		case ADDRESS_AREA_STACK:
			return "stack[" + std::to_string(index) + "]";
		case ADDRESS_AREA_CONSTANT:
			return "const[" + std::to_string(index) + "]";
		case ADDRESS_AREA_MEMBER:
			return "member[" + std::to_string(index) + "]";
		default:
			return "bad-address(" + std::to_string(p_word) + ")";
	}
}

void bytecode_check_address(const ZMScriptFunction &p_function, int p_member_count, int32_t p_word, int p_position,
		std::vector<std::string> &r_faults) {
	const int area = address_area(p_word);
	const int index = address_index(p_word);
	int limit = -1;
	if (area == ADDRESS_AREA_STACK) {
		limit = p_function.stack_size;
	} else if (area == ADDRESS_AREA_CONSTANT) {
		limit = p_function.constants.size();
	} else if (area == ADDRESS_AREA_MEMBER) {
		limit = p_member_count < 0 ? index + 1 : p_member_count;
	} else {
		r_faults.push_back("address word " + std::to_string(p_word) + " with no area at " + std::to_string(p_position));
		return;
	}
	if (index >= limit) {
		r_faults.push_back(bytecode_address_text(p_word) + " outside its area at " + std::to_string(p_position));
	}
}

} // namespace

std::vector<std::string> zmscript_verify_function(const ZMScriptFunction &p_function, int p_member_count) {
	std::vector<std::string> faults;
	std::vector<BytecodeInstruction> instructions;
	if (p_function.code.is_empty()) {
		faults.push_back("no code");
		return faults;
	}
	if (!bytecode_decode(p_function, instructions, faults)) {
		return faults;
	}
	if (instructions.back().opcode != OP_END) {
		faults.push_back("the last instruction is not OP_END");
	}
	std::set<int> starts;
	for (const BytecodeInstruction &instruction : instructions) {
		starts.insert(instruction.position);
	}
	const int32_t *code = p_function.code.ptr();
	int largest_argument_count = 0;
	for (const BytecodeInstruction &instruction : instructions) {
		const int position = instruction.position;
		const std::string where = std::string(bytecode_opcode_infos[instruction.opcode].name) + " at " + std::to_string(position);
		int word = position + 1;
		if (instruction.variable) {
			largest_argument_count = std::max(largest_argument_count, instruction.address_count);
			word++;
			for (int i = 0; i < instruction.address_count; i++, word++) {
				bytecode_check_address(p_function, p_member_count, code[word], word, faults);
			}
		}
		for (const char *kind = instruction.trailing; *kind; kind++, word++) {
			const int32_t value = code[word];
			const int table_size = bytecode_table_size(p_function, *kind);
			if (*kind == 'a') {
				bytecode_check_address(p_function, p_member_count, value, word, faults);
			} else if (*kind == 'j' && !starts.count(value)) {
				faults.push_back(where + ": jump target " + std::to_string(value) + " is not an instruction start");
			} else if (*kind == 't' && (value < 0 || value > Variant::VARIANT_MAX)) {
				faults.push_back(where + ": bad type " + std::to_string(value));
			} else if (*kind == 'o' && (value < 0 || value >= Variant::OP_MAX)) {
				faults.push_back(where + ": bad operator " + std::to_string(value));
			} else if (*kind == '0' && value != 0) {
				faults.push_back(where + ": operator cache word not zero");
			} else if (table_size >= 0 && (value < 0 || value >= table_size)) {
				faults.push_back(where + ": index " + std::to_string(value) + " outside its table of " +
						std::to_string(table_size));
			}
		}
		if (instruction.opcode == OP_OPERATOR_ADAPTIVE &&
				(code[position + 3] == code[position + 1] || code[position + 3] == code[position + 2])) {
			faults.push_back(where + ": destination shares a slot with an operand");
		}
		if (instruction.opcode == OP_AWAIT && code[position + 2] != OP_AWAIT_RESUME) {
			faults.push_back(where + ": not followed by OP_AWAIT_RESUME");
		}
	}
	for (int entry : p_function.default_argument_entries) {
		if (!starts.count(entry)) {
			faults.push_back("default argument entry " + std::to_string(entry) + " is not an instruction start");
		}
	}
	if (p_function.instruction_args_size != largest_argument_count) {
		faults.push_back("instruction_args_size " + std::to_string(p_function.instruction_args_size) + " but the largest N is " +
				std::to_string(largest_argument_count));
	}
	if (p_function.stack_size < STACK_SLOT_FIXED_COUNT + p_function.argument_count) {
		faults.push_back("stack_size " + std::to_string(p_function.stack_size) + " leaves no room for the arguments");
	}
	for (const ZMScriptFunction::TypedTemporary &temporary : p_function.typed_temporaries) {
		if (temporary.slot < STACK_SLOT_FIXED_COUNT + p_function.argument_count || temporary.slot >= p_function.stack_size) {
			faults.push_back("typed temporary slot " + std::to_string(temporary.slot) + " outside the temporaries");
		}
	}
	if (p_function.code_ptr != p_function.code.ptr() || p_function.code_count != p_function.code.size() ||
			p_function.constant_count != p_function.constants.size()) {
		faults.push_back("counts or pointers do not match the tables");
	}
	return faults;
}

std::string zmscript_list_instructions(const ZMScriptFunction &p_function) {
	std::vector<BytecodeInstruction> instructions;
	std::vector<std::string> faults;
	bytecode_decode(p_function, instructions, faults);
	const int32_t *code = p_function.code.ptr();
	std::string text;
	for (const BytecodeInstruction &instruction : instructions) {
		text += std::to_string(instruction.position) + " " + bytecode_opcode_infos[instruction.opcode].name;
		int word = instruction.position + 1;
		if (instruction.variable) {
			text += " [" + std::to_string(instruction.address_count) + "]";
			word++;
			for (int i = 0; i < instruction.address_count; i++, word++) {
				text += " " + bytecode_address_text(code[word]);
			}
		}
		for (const char *kind = instruction.trailing; *kind; kind++, word++) {
			text += " " + (*kind == 'a' ? bytecode_address_text(code[word]) : std::to_string(code[word]));
		}
		text += "\n";
	}
	for (const std::string &fault : faults) {
		text += "! " + fault + "\n";
	}
	return text;
}

std::vector<std::string> zmscript_opcode_sequence(const ZMScriptFunction &p_function) {
	std::vector<BytecodeInstruction> instructions;
	std::vector<std::string> faults;
	bytecode_decode(p_function, instructions, faults);
	std::vector<std::string> names;
	for (const BytecodeInstruction &instruction : instructions) {
		names.push_back(bytecode_opcode_infos[instruction.opcode].name);
	}
	return names;
}

std::vector<std::string> zmscript_verify_script(ZMScript *p_script) {
	std::vector<std::string> faults;
	std::vector<ZMScriptFunction *> functions;
	for (const KeyValue<StringName, ZMScriptFunction *> &E : p_script->methods) {
		functions.push_back(E.value);
	}
	for (ZMScriptFunction *special : { p_script->implicit_initializer, p_script->implicit_ready_function,
				 p_script->static_initializer_function }) {
		if (special) {
			functions.push_back(special);
		}
	}
	// The list grows while it is walked: lambdas inside lambdas are reached too.
	for (size_t i = 0; i < functions.size(); i++) {
		for (ZMScriptFunction *lambda : functions[i]->lambdas) {
			functions.push_back(lambda);
		}
	}
	for (ZMScriptFunction *function : functions) {
		for (const std::string &fault : zmscript_verify_function(*function, p_script->member_indices.size())) {
			faults.push_back(std::string(String(function->name).utf8().get_data()) + ": " + fault + "\n" +
					zmscript_list_instructions(*function));
		}
	}
	for (const KeyValue<StringName, Ref<ZMScript>> &inner : p_script->inner_classes) {
		if (inner.value.is_valid()) {
			const std::vector<std::string> inner_faults = zmscript_verify_script(inner.value.ptr());
			faults.insert(faults.end(), inner_faults.begin(), inner_faults.end());
		}
	}
	return faults;
}
