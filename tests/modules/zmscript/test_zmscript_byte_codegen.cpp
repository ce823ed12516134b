// Tests of the byte code generator: instruction choice, slots, pools, tables, jumps and the verifier.
#include "modules/zmscript/zmscript_opcodes.h"
#include "tests/modules/zmscript/zmscript_vm_test_support.h"
#include "tests/test_support/report_capture.h"

#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/class_db.h"

#include <functional>

namespace {

using namespace ZMScriptBytecode;
using Names = std::vector<std::string>;

// Starts a static function with two parameters of the given types and a result temporary of `p_result`;
// `p_body` writes the code with (generator, a, b, result).
ZMScriptFunctionPtr zm_codegen_build(const ZMScriptDataType &p_a, const ZMScriptDataType &p_b,
		const ZMScriptDataType &p_result,
		const std::function<void(ZMScriptByteCodeGenerator &, const ZMAddress &, const ZMAddress &, const ZMAddress &)> &p_body) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "shape", true, Variant(), ZMScriptDataType());
	const ZMAddress a = zm_param(gen, "a", p_a);
	const ZMAddress b = zm_param(gen, "b", p_b);
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress result = zm_temp(gen, p_result);
	p_body(gen, a, b, result);
	gen.pop_temporary();
	return zm_finish(gen);
}

TEST(ZMScriptByteCodegenTest, InstructionChoiceFollowsTheStaticTypes) {
	const ZMScriptDataType any;
	const ZMScriptDataType int_type = zm_type(Variant::INT);
	const ZMScriptDataType float_type = zm_type(Variant::FLOAT);
	const ZMScriptDataType string_type = zm_type(Variant::STRING);
	const ZMScriptDataType vector2i_type = zm_type(Variant::VECTOR2I);
	auto binary = [](Variant::Operator p_operator) {
		return [p_operator](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b,
					   const ZMAddress &p_result) { p_gen.write_binary_operator(p_result, p_operator, p_a, p_b); };
	};
	struct Case {
		const char *name;
		ZMScriptDataType a, b, result;
		std::function<void(ZMScriptByteCodeGenerator &, const ZMAddress &, const ZMAddress &, const ZMAddress &)> body;
		Names expected;
	};
	const Case cases[] = {
		{ "int + int", int_type, int_type, int_type, binary(Variant::OP_ADD), { "OP_OPERATOR_DIRECT", "OP_END" } },
		{ "int / int", int_type, int_type, int_type, binary(Variant::OP_DIVIDE), { "OP_OPERATOR_ADAPTIVE", "OP_END" } },
		{ "int / float", int_type, float_type, float_type, binary(Variant::OP_DIVIDE), { "OP_OPERATOR_DIRECT", "OP_END" } },
		{ "int % float", int_type, float_type, any, binary(Variant::OP_MODULE), { "OP_OPERATOR_ADAPTIVE", "OP_END" } },
		{ "Vector2i / int", vector2i_type, int_type, any, binary(Variant::OP_DIVIDE), { "OP_OPERATOR_ADAPTIVE", "OP_END" } },
		{ "Vector2i / float", vector2i_type, float_type, any, binary(Variant::OP_DIVIDE),
				{ "OP_TYPE_ADJUST_VECTOR2", "OP_OPERATOR_DIRECT", "OP_END" } },
		{ "untyped +", any, int_type, any, binary(Variant::OP_ADD), { "OP_OPERATOR_ADAPTIVE", "OP_END" } },
		{ "int + float into an int temporary", int_type, float_type, int_type, binary(Variant::OP_ADD),
				{ "OP_TYPE_ADJUST_FLOAT", "OP_OPERATOR_DIRECT", "OP_END" } },
		{ "untyped + into its own operand", any, any, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &) {
					p_gen.write_binary_operator(p_a, Variant::OP_ADD, p_a, p_b);
				},
				{ "OP_OPERATOR_ADAPTIVE", "OP_COPY", "OP_END" } },
		{ "cast to an untyped type", any, any, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &, const ZMAddress &p_result) {
					p_gen.write_cast(p_result, p_a, ZMScriptDataType());
				},
				{ "OP_END" } },
		{ "call as a statement", any, any, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &) {
					Vector<ZMAddress> arguments;
					arguments.push_back(p_b);
					p_gen.write_call(ZMAddress(), p_a, "run", arguments);
				},
				{ "OP_CALL", "OP_END" } },
		{ "built-in method on a typed String", string_type, any, int_type,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &, const ZMAddress &p_result) {
					p_gen.write_call_builtin_type(p_result, p_a, Variant::STRING, "length", Vector<ZMAddress>());
				},
				{ "OP_CALL_VALUE_METHOD_DIRECT", "OP_END" } },
		{ "utility with exact types", int_type, any, int_type,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &, const ZMAddress &p_result) {
					Vector<ZMAddress> arguments;
					arguments.push_back(p_a);
					p_gen.write_call_utility(p_result, "absi", arguments);
				},
				{ "OP_CALL_GLOBAL_DIRECT", "OP_END" } },
		{ "utility with an untyped argument", any, any, int_type,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &, const ZMAddress &p_result) {
					Vector<ZMAddress> arguments;
					arguments.push_back(p_a);
					p_gen.write_call_utility(p_result, "absi", arguments);
				},
				{ "OP_CALL_GLOBAL", "OP_END" } },
		{ "Vector2(float, float)", float_type, float_type, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &p_result) {
					Vector<ZMAddress> arguments;
					arguments.push_back(p_a);
					arguments.push_back(p_b);
					p_gen.write_construct(p_result, Variant::VECTOR2, arguments);
				},
				{ "OP_CONSTRUCT_DIRECT", "OP_END" } },
		{ "Vector2(int, float)", int_type, float_type, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &p_result) {
					Vector<ZMAddress> arguments;
					arguments.push_back(p_a);
					arguments.push_back(p_b);
					p_gen.write_construct(p_result, Variant::VECTOR2, arguments);
				},
				{ "OP_CONSTRUCT", "OP_END" } },
		{ "PackedInt64Array[int] = int", zm_type(Variant::PACKED_INT64_ARRAY), int_type, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &) {
					p_gen.write_set(p_a, p_b, p_b);
				},
				{ "OP_SET_INDEX_DIRECT", "OP_END" } },
		{ "untyped[key] = value", any, any, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &) {
					p_gen.write_set(p_a, p_b, p_b);
				},
				{ "OP_SET_KEY", "OP_END" } },
		{ "Vector2.x", zm_type(Variant::VECTOR2), any, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &, const ZMAddress &p_result) {
					p_gen.write_get_named(p_result, "x", p_a);
				},
				{ "OP_GET_NAMED_DIRECT", "OP_END" } },
		{ "-int", int_type, any, int_type,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &, const ZMAddress &p_result) {
					p_gen.write_unary_operator(p_result, Variant::OP_NEGATE, p_a);
				},
				{ "OP_OPERATOR_DIRECT", "OP_END" } },
		{ "int assigned to a float local", int_type, float_type, any,
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &) {
					p_gen.write_assign(p_b, p_a);
				},
				{ "OP_COPY_BUILTIN", "OP_END" } },
	};
	for (const Case &test : cases) {
		ZMScriptFunctionPtr function = zm_codegen_build(test.a, test.b, test.result, test.body);
		EXPECT_EQ(zmscript_opcode_sequence(*function), test.expected) << test.name << "\n"
																	   << zmscript_list_instructions(*function);
	}
}

TEST(ZMScriptByteCodegenTest, AdaptiveOperatorWordsAndTheAndShape) {
	ZMScriptFunctionPtr division = zm_codegen_build(zm_type(Variant::INT), zm_type(Variant::INT), ZMScriptDataType(),
			[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &p_result) {
				p_gen.write_binary_operator(p_result, Variant::OP_DIVIDE, p_a, p_b);
			});
	// a, b, dst, operator, then four zeroed cache words.
	EXPECT_EQ(std::vector<int32_t>(division->code.ptr(), division->code.ptr() + 9),
			(std::vector<int32_t>{ OP_OPERATOR_ADAPTIVE, 3, 4, 5, Variant::OP_DIVIDE, 0, 0, 0, 0 }));

	ZMScriptFunctionPtr conjunction = zm_codegen_build(ZMScriptDataType(), ZMScriptDataType(), zm_type(Variant::BOOL),
			[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &p_result) {
				p_gen.write_and_left_operand(p_a);
				p_gen.write_and_right_operand(p_b);
				p_gen.write_end_and(p_result);
			});
	// JUMP_IF_NOT a F; JUMP_IF_NOT b F; SET_TRUE t; JUMP E; F: SET_FALSE t; E: END.
	EXPECT_EQ(std::vector<int32_t>(conjunction->code.ptr(), conjunction->code.ptr() + conjunction->code.size()),
			(std::vector<int32_t>{ OP_JUMP_IF_NOT, 3, 10, OP_JUMP_IF_NOT, 4, 10, OP_SET_TRUE, 5, OP_JUMP, 12, OP_SET_FALSE, 5,
					OP_END }));
	ASSERT_EQ(conjunction->typed_temporaries.size(), 1);
	EXPECT_EQ(conjunction->typed_temporaries[0].slot, 5);
	EXPECT_EQ(conjunction->typed_temporaries[0].type, Variant::BOOL);
}

TEST(ZMScriptByteCodegenTest, ParametersLocalsAndTemporaries) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "slots", true, Variant(), ZMScriptDataType());
	EXPECT_EQ(zm_param(gen, "a").address, 3);
	const ZMAddress b = zm_param(gen, "b", ZMScriptDataType(), true);
	const ZMAddress c = zm_param(gen, "c", ZMScriptDataType(), true);
	EXPECT_EQ(b.address, 4);
	EXPECT_EQ(c.address, 5);
	gen.start_parameters();
	gen.write_assign_default_parameter(b, zm_const(gen, 1), false);
	gen.write_assign_default_parameter(c, zm_const(gen, 1.0), false);
	gen.end_parameters();

	// Locals of blocks that follow each other share a slot, which is dirty until cleared.
	gen.start_block();
	const ZMAddress first = zm_local(gen, "first", zm_type(Variant::INT));
	gen.end_block();
	gen.start_block();
	const ZMAddress second = zm_local(gen, "second", zm_type(Variant::INT));
	EXPECT_EQ(first.address, second.address);
	EXPECT_TRUE(gen.is_local_dirty(second));
	gen.clear_address(second);
	EXPECT_FALSE(gen.is_local_dirty(second));
	gen.end_block();

	// Pools hand temporaries out first in, first out; untyped and shared types share the nil pool.
	const uint32_t int_one = gen.add_temporary(zm_type(Variant::INT));
	const uint32_t int_two = gen.add_temporary(zm_type(Variant::INT));
	gen.pop_temporary();
	gen.pop_temporary();
	EXPECT_EQ(gen.add_temporary(zm_type(Variant::INT)), int_two);
	const uint32_t array_temporary = gen.add_temporary(zm_type(Variant::ARRAY));
	gen.pop_temporary();
	EXPECT_EQ(gen.add_temporary(ZMScriptDataType()), array_temporary);
	gen.pop_temporary();
	gen.pop_temporary();
	EXPECT_NE(int_one, int_two);

	// The same constant many times is stored once; 1 and 1.0 are two constants.
	for (int i = 0; i < 5; i++) {
		gen.write_assign(b, zm_const(gen, "many"));
	}
	ZMScriptFunctionPtr function = zm_finish(gen);
	EXPECT_EQ(function->constants.size(), 3);
	EXPECT_EQ(function->argument_count, 3);
	EXPECT_EQ(function->default_argument_count, 2);
	ASSERT_EQ(function->default_argument_entries.size(), 3);
	// Entry 0: after c's default; entry 2: right after the jump instruction.
	EXPECT_EQ(function->default_argument_entries[2], 1);
	EXPECT_EQ(function->default_argument_entries[1], 4);
	EXPECT_EQ(function->default_argument_entries[0], 7);
	// Three parameters plus one block local at most, and three temporaries (two int, one nil-pool).
	EXPECT_EQ(function->stack_size, 4 + 3 + 3);
	int typed_int_temporaries = 0;
	for (const ZMScriptFunction::TypedTemporary &temporary : function->typed_temporaries) {
		typed_int_temporaries += temporary.type == Variant::INT;
	}
	EXPECT_EQ(typed_int_temporaries, 2);
}

TEST(ZMScriptByteCodegenTest, LoopPairsFollowTheContainerType) {
	struct Case {
		const char *name;
		ZMScriptDataType container;
		bool range;
		int begin;
	};
	const Case cases[] = {
		{ "Array[int]", zm_array_of(Variant::INT), false, OP_ITERATE_BEGIN_ARRAY },
		{ "engine class", ZMScriptDataType::make_native("Object"), false, OP_ITERATE_BEGIN_OBJECT },
		{ "untyped", ZMScriptDataType(), false, OP_ITERATE_BEGIN },
		{ "PackedColorArray", zm_type(Variant::PACKED_COLOR_ARRAY), false, OP_ITERATE_BEGIN_PACKED_COLOR_ARRAY },
		{ "bool", zm_type(Variant::BOOL), false, OP_ITERATE_BEGIN },
		{ "range", ZMScriptDataType(), true, OP_ITERATE_BEGIN_RANGE },
	};
	for (const Case &test : cases) {
		ZMScriptByteCodeGenerator gen;
		gen.write_start(nullptr, "loop", true, Variant(), ZMScriptDataType());
		const ZMAddress container = zm_param(gen, "container");
		gen.start_parameters();
		gen.end_parameters();
		gen.start_block();
		gen.start_for(ZMScriptDataType(), test.container, test.range);
		if (test.range) {
			gen.write_for_range_assignment(zm_const(gen, 0), container, zm_const(gen, 1));
		} else {
			gen.write_for_assignment(container);
		}
		const ZMAddress item = zm_local(gen, "item");
		gen.write_for(item, false, test.range);
		gen.write_continue();
		gen.write_break();
		gen.write_endfor(test.range);
		gen.end_block();
		ZMScriptFunctionPtr function = zm_finish(gen);
		const std::string listing = zmscript_list_instructions(*function);
		// Find the begin instruction and check its pair, the jump over the advance and the loop's exits.
		const int32_t *code = function->code.ptr();
		int begin = -1;
		for (int i = 0; i < function->code.size(); i++) {
			if (code[i] == test.begin) {
				begin = i;
				break;
			}
		}
		ASSERT_GE(begin, 0) << test.name << "\n" << listing;
		const int begin_length = test.range ? 7 : 5;
		const int jump = begin + begin_length;
		ASSERT_EQ(code[jump], OP_JUMP) << test.name;
		EXPECT_EQ(code[jump + 1], jump + 1 + (test.range ? 7 : 6)) << test.name;
		const int advance = jump + 2;
		EXPECT_EQ(code[advance], test.begin + OP_ITERATE_NEXT_DISTANCE) << test.name;
		const int after_advance = advance + (test.range ? 6 : 5);
		// Body: continue jumps to the advance, break to the end; then the jump back to the advance.
		EXPECT_EQ(code[after_advance], OP_JUMP);
		EXPECT_EQ(code[after_advance + 1], advance) << test.name;
		EXPECT_EQ(code[after_advance + 2], OP_JUMP);
		const int end = after_advance + 6;
		EXPECT_EQ(code[after_advance + 3], end) << test.name;
		EXPECT_EQ(code[after_advance + 5], advance) << test.name;
		EXPECT_EQ(code[begin + begin_length - 1], end) << test.name;
		EXPECT_EQ(code[advance + (test.range ? 5 : 4)], end) << test.name;
		EXPECT_EQ(code[end], OP_END) << test.name;
	}
}

TEST(ZMScriptByteCodegenTest, ReportsAndLimits) {
	ReportCapture reports;
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "limits", true, Variant(), ZMScriptDataType());
	gen.start_parameters();
	gen.end_parameters();
	gen.pop_temporary();
	ASSERT_EQ(reports.count(), 1);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"used_temporaries.is_empty()\" is true.");
	const ZMAddress target = zm_local(gen, "target");
	gen.write_type_test(target, target, ZMScriptDataType());
	ASSERT_EQ(reports.count(), 2);
	EXPECT_EQ(reports.reports()[1].error, "Compiler bug: unresolved type in type test.");
	EXPECT_TRUE(gen.get_error().is_empty());
	gen.write_store_global(target, ADDRESS_INDEX_LIMIT + 1);
	EXPECT_FALSE(gen.get_error().is_empty());
	ZMScriptFunctionPtr function(gen.write_end());
	// The index that did not fit was not written wrapped into another area.
	EXPECT_TRUE(zmscript_verify_function(*function).empty());
}

TEST(ZMScriptByteCodegenTest, TensOfThousandsOfLocalsAndConstants) {
	constexpr int count = 40000;
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "wide", true, Variant(), ZMScriptDataType());
	gen.start_parameters();
	gen.end_parameters();
	ZMAddress last;
	for (int i = 0; i < count; i++) {
		last = zm_local(gen, "local");
		gen.write_assign(last, zm_const(gen, i));
	}
	gen.write_return(last, false);
	ZMScriptFunctionPtr function = zm_finish(gen);
	EXPECT_TRUE(gen.get_error().is_empty());
	EXPECT_EQ(function->constants.size(), count);
	EXPECT_EQ(function->stack_size, count + 3);
	EXPECT_EQ(zm_run(*function, {}), Variant(count - 1));
}

TEST(ZMScriptByteCodegenTest, EmptyFunctionAndAbandonedGenerator) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "empty", true, Variant(), ZMScriptDataType());
	ZMScriptFunctionPtr function = zm_finish(gen);
	EXPECT_EQ(function->code.size(), 1);
	EXPECT_EQ(function->code[0], OP_END);
	EXPECT_EQ(function->stack_size, 3);
	EXPECT_EQ(function->constant_ptr, nullptr);
	EXPECT_EQ(function->global_name_ptr, nullptr);
	// A generator dropped before write_end frees its function (the leak check would catch it).
	ZMScriptByteCodeGenerator abandoned;
	abandoned.write_start(nullptr, "abandoned", true, Variant(), ZMScriptDataType());
	abandoned.write_assign(zm_local(abandoned, "x"), zm_const(abandoned, "text"));
}

TEST(ZMScriptByteCodegenTest, VerifierFindsBrokenCode) {
	struct Case {
		const char *name;
		std::function<void(ZMScriptFunction &)> damage;
		const char *fault;
	};
	const Case cases[] = {
		{ "unknown opcode", [](ZMScriptFunction &p_function) { p_function.code.write[0] = 999; }, "unknown opcode" },
		{ "jump into an instruction", [](ZMScriptFunction &p_function) { p_function.code.write[9] = 11; },
				"not an instruction start" },
		{ "stack address outside the frame",
				[](ZMScriptFunction &p_function) { p_function.code.write[1] = p_function.stack_size; }, "outside its area" },
		{ "constant outside the table",
				[](ZMScriptFunction &p_function) { p_function.code.write[1] = make_address(ADDRESS_AREA_CONSTANT, 7); },
				"outside its area" },
		{ "unknown area", [](ZMScriptFunction &p_function) { p_function.code.write[1] = make_address(5, 0); }, "no area" },
		{ "missing end", [](ZMScriptFunction &p_function) { p_function.code.write[p_function.code.size() - 1] = OP_BREAKPOINT; },
				"not OP_END" },
	};
	for (const Case &test : cases) {
		ZMScriptFunctionPtr function = zm_codegen_build(ZMScriptDataType(), ZMScriptDataType(), zm_type(Variant::BOOL),
				[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &p_result) {
					p_gen.write_and_left_operand(p_a);
					p_gen.write_and_right_operand(p_b);
					p_gen.write_end_and(p_result);
				});
		test.damage(*function);
		const std::vector<std::string> faults = zmscript_verify_function(*function);
		ASSERT_FALSE(faults.empty()) << test.name;
		EXPECT_NE(faults[0].find(test.fault), std::string::npos) << test.name << ": " << faults[0];
	}

	ZMScriptFunctionPtr adaptive = zm_codegen_build(ZMScriptDataType(), ZMScriptDataType(), ZMScriptDataType(),
			[](ZMScriptByteCodeGenerator &p_gen, const ZMAddress &p_a, const ZMAddress &p_b, const ZMAddress &p_result) {
				p_gen.write_binary_operator(p_result, Variant::OP_ADD, p_a, p_b);
			});
	adaptive->code.write[3] = adaptive->code[1];
	adaptive->code.write[5] = 514;
	const std::vector<std::string> faults = zmscript_verify_function(*adaptive);
	ASSERT_EQ(faults.size(), 2u);
	EXPECT_NE(faults[0].find("operator cache word not zero"), std::string::npos);
	EXPECT_NE(faults[1].find("shares a slot"), std::string::npos);
}

} // namespace
