// Test tooling for compiled functions: the bytecode verifier and the instruction lister.
#pragma once

#include <string>
#include <vector>

class ZMScript;
class ZMScriptFunction;

// Checks a finished function's code and tables: known opcodes with their lengths, addresses inside
// their areas, jump targets on instruction starts, OP_END last, the frame and instruction-argument
// sizes, zeroed operator caches and adaptive destinations apart from their operands. Returns one
// line per fault; empty when the function is sound. `p_member_count` bounds member addresses
// (negative: members are not checked).
std::vector<std::string> zmscript_verify_function(const ZMScriptFunction &p_function, int p_member_count = -1);

// One line per instruction: position, opcode name, operands (addresses as stack[i], const[i], member[i]).
std::string zmscript_list_instructions(const ZMScriptFunction &p_function);
// The opcode names of the instructions in order, for comparisons with an expected sequence.
std::vector<std::string> zmscript_opcode_sequence(const ZMScriptFunction &p_function);

// Runs the verifier on every compiled function of a script, of its inner classes and of the lambdas
// they make; each fault line is prefixed with the function's name and followed by its listing.
std::vector<std::string> zmscript_verify_script(ZMScript *p_script);
