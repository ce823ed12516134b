// Tests of the bytecode interpreter: functions assembled by the byte code generator, then run.
#include "modules/zmscript/zmscript_opcodes.h"
#include "modules/zmscript/zmscript_vm.h"
#include "tests/modules/zmscript/zmscript_vm_test_support.h"

#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <pthread.h>

namespace {

using namespace ZMScriptBytecode;

// An engine class whose methods the compiled code calls, and which calls compiled code back.
class ZMVMProbe : public Object {
	ZMCLASS(ZMVMProbe, Object);

public:
	static inline ZMScriptFunction *reentry = nullptr;
	int calls = 0;

	int64_t twice(int64_t p_value) { return p_value * 2; }
	// The loop protocol: counts 10, 11, 12 and hands out each count doubled.
	bool iter_init(Array p_state) {
		p_state[0] = 10;
		return true;
	}
	bool iter_next(Array p_state) {
		p_state[0] = int64_t(p_state[0]) + 1;
		return int64_t(p_state[0]) < 13;
	}
	int64_t iter_get(int64_t p_counter) { return p_counter * 2; }
	Variant reenter() {
		calls++;
		CallableCallError error;
		const Variant self = Variant(this);
		const Variant *argument = &self;
		return reentry->call(nullptr, &argument, 1, error);
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("twice", "value"), &ZMVMProbe::twice);
		ClassDB::bind_method(D_METHOD("reenter"), &ZMVMProbe::reenter);
		ClassDB::bind_method(D_METHOD("_iter_init", "state"), &ZMVMProbe::iter_init);
		ClassDB::bind_method(D_METHOD("_iter_next", "state"), &ZMVMProbe::iter_next);
		ClassDB::bind_method(D_METHOD("_iter_get", "counter"), &ZMVMProbe::iter_get);
	}
};

class ZMScriptVMTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		if (!ClassDB::class_exists("ZMVMProbe")) {
			ClassDB::register_class<ZMVMProbe>();
		}
	}
};

// f(a: int, b: int) -> int: return a + b
ZMScriptFunctionPtr zm_vm_typed_add() {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "add", true, Variant(), zm_type(Variant::INT));
	const ZMAddress a = zm_param(gen, "a", zm_type(Variant::INT));
	const ZMAddress b = zm_param(gen, "b", zm_type(Variant::INT));
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress sum = zm_temp(gen, zm_type(Variant::INT));
	gen.write_binary_operator(sum, Variant::OP_ADD, a, b);
	gen.write_return(sum, true);
	gen.pop_temporary();
	return zm_finish(gen);
}

// f(a, b): return a <op> b, untyped.
ZMScriptFunctionPtr zm_vm_untyped_operator(Variant::Operator p_operator) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "op", true, Variant(), ZMScriptDataType());
	const ZMAddress a = zm_param(gen, "a");
	const ZMAddress b = zm_param(gen, "b");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress result = zm_temp(gen);
	gen.write_binary_operator(result, p_operator, a, b);
	gen.write_return(result, false);
	gen.pop_temporary();
	return zm_finish(gen);
}

TEST_F(ZMScriptVMTest, TypedAdditionUsesTheDirectOperator) {
	ZMScriptFunctionPtr add = zm_vm_typed_add();
	EXPECT_EQ(zmscript_opcode_sequence(*add),
			(std::vector<std::string>{ "OP_OPERATOR_DIRECT", "OP_RETURN_TYPED_BUILTIN", "OP_END" }));
	EXPECT_EQ(zm_run(*add, { 2, 40 }), Variant(42));
	EXPECT_EQ(zm_run(*add, { int64_t(INT64_MAX), 1 }), Variant(int64_t(INT64_MIN)));
	// A float argument converts to the declared int before the typed operator reads it.
	EXPECT_EQ(zm_run(*add, { 2.75, 1 }), Variant(3));
}

TEST_F(ZMScriptVMTest, AdaptiveOperatorCachesItsFirstSignature) {
	ZMScriptFunctionPtr add = zm_vm_untyped_operator(Variant::OP_ADD);
	const int32_t *instruction = add->code.ptr();
	ASSERT_EQ(instruction[0], OP_OPERATOR_ADAPTIVE);
	EXPECT_EQ(instruction[ADAPTIVE_SIGNATURE_WORD], 0);

	EXPECT_EQ(zm_run(*add, { 1, 2 }), Variant(3));
	EXPECT_EQ(instruction[ADAPTIVE_SIGNATURE_WORD], 514);
	EXPECT_EQ(instruction[ADAPTIVE_RESULT_TYPE_WORD], Variant::INT);
	EXPECT_EQ(zm_run(*add, { 40, 2 }), Variant(42));

	// Other operand types take the generic path and leave the cache as it was.
	EXPECT_EQ(zm_run(*add, { 1.5, 2 }), Variant(3.5));
	EXPECT_EQ(zm_run(*add, { "ab", "cd" }), Variant("abcd"));
	EXPECT_EQ(instruction[ADAPTIVE_SIGNATURE_WORD], 514);
	EXPECT_EQ(zm_run(*add, { 5, 6 }), Variant(11));
}

TEST_F(ZMScriptVMTest, AdaptiveOperatorFirstRunWithoutEvaluatorEndsTheCall) {
	ZMScriptFunctionPtr add = zm_vm_untyped_operator(Variant::OP_ADD);
	CallableCallError error;
	// Two nils have no evaluator: the call ends with nil and nothing is cached.
	EXPECT_EQ(zm_run(*add, { Variant(), Variant() }, &error), Variant());
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(add->code[ADAPTIVE_SIGNATURE_WORD], 0);
	EXPECT_EQ(zm_run(*add, { 1, Array() }), Variant());
	EXPECT_EQ(zm_run(*add, { 1, 1 }), Variant(2));
}

TEST_F(ZMScriptVMTest, IntegerDivisionByZeroGivesZero) {
	for (Variant::Operator op : { Variant::OP_DIVIDE, Variant::OP_MODULE }) {
		ZMScriptFunctionPtr function = zm_vm_untyped_operator(op);
		EXPECT_EQ(zm_run(*function, { 7, 0 }), Variant(0)) << op;
		EXPECT_EQ(zm_run(*function, { 7, 2 }), Variant(op == Variant::OP_DIVIDE ? 3 : 1)) << op;
		EXPECT_EQ(zm_run(*function, { 7, 0 }), Variant(0)) << op;
	}
}

// f(a: int, b = 10, c = 20): return a + b + c (b and c untyped)
ZMScriptFunctionPtr zm_vm_defaults() {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "defaults", true, Variant(), ZMScriptDataType());
	const ZMAddress a = zm_param(gen, "a", zm_type(Variant::INT));
	const ZMAddress b = zm_param(gen, "b", ZMScriptDataType(), true);
	const ZMAddress c = zm_param(gen, "c", ZMScriptDataType(), true);
	gen.start_parameters();
	gen.write_assign_default_parameter(b, zm_const(gen, 10), false);
	gen.write_assign_default_parameter(c, zm_const(gen, 20), false);
	gen.end_parameters();
	const ZMAddress partial = zm_temp(gen);
	gen.write_binary_operator(partial, Variant::OP_ADD, a, b);
	const ZMAddress sum = zm_temp(gen);
	gen.write_binary_operator(sum, Variant::OP_ADD, partial, c);
	gen.write_return(sum, false);
	gen.pop_temporary();
	gen.pop_temporary();
	return zm_finish(gen);
}

TEST_F(ZMScriptVMTest, ArgumentBindingAndDefaults) {
	ZMScriptFunctionPtr function = zm_vm_defaults();
	ASSERT_EQ(function->default_argument_count, 2);
	struct Case {
		std::vector<Variant> args;
		Variant result;
		CallableCallError::Error error;
		int32_t argument;
		int32_t expected;
	};
	const Case cases[] = {
		{ { 1, 2, 3 }, 6, CallableCallError::CALL_OK, 0, 0 },
		{ { 1, 2 }, 23, CallableCallError::CALL_OK, 0, 0 },
		{ { 1 }, 31, CallableCallError::CALL_OK, 0, 0 },
		{ {}, Variant(), CallableCallError::CALL_TOO_FEW_ARGS, 0, 1 },
		{ { 1, 2, 3, 4 }, Variant(), CallableCallError::CALL_TOO_MANY_ARGS, 0, 3 },
		{ { Array(), 2 }, Variant(), CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::INT },
	};
	for (const Case &test : cases) {
		CallableCallError error;
		EXPECT_EQ(zm_run(*function, test.args, &error), test.result) << test.args.size();
		EXPECT_EQ(error.error, test.error) << test.args.size();
		if (test.error != CallableCallError::CALL_OK) {
			EXPECT_EQ(error.argument, test.argument);
			EXPECT_EQ(error.expected, test.expected);
		}
	}
	// A refused call of a typed function answers the default of its return type.
	ZMScriptFunctionPtr add = zm_vm_typed_add();
	CallableCallError error;
	EXPECT_EQ(zm_run(*add, { "x", 1 }, &error), Variant(0));
	EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(zm_run(*add, { 1 }, &error), Variant(0));
	EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 2);
}

TEST_F(ZMScriptVMTest, RestArgumentsArriveAsAnArray) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "rest", true, Variant(), ZMScriptDataType());
	zm_param(gen, "first");
	const ZMAddress rest = zm_local(gen, "rest");
	gen.start_parameters();
	gen.end_parameters();
	gen.write_return(rest, false);
	ZMScriptFunctionPtr function = zm_finish(gen);
	function->rest_argument_slot = rest.address;

	EXPECT_EQ(zm_run(*function, { 1 }), Variant(Array()));
	EXPECT_EQ(zm_run(*function, { 1, "a", 3 }), Variant(Array({ "a", 3 })));
	CallableCallError error;
	EXPECT_EQ(zm_run(*function, {}, &error), Variant());
	EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
}

// f(container): result = []; for item in container: result.append(item); return result
ZMScriptFunctionPtr zm_vm_collect_loop(const ZMScriptDataType &p_container_type) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "collect", true, Variant(), ZMScriptDataType());
	const ZMAddress container = zm_param(gen, "container");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress result = zm_local(gen, "result", zm_type(Variant::ARRAY));
	gen.write_construct_array(result, Vector<ZMAddress>());
	gen.start_block();
	gen.start_for(ZMScriptDataType(), p_container_type, false);
	gen.write_for_assignment(container);
	const ZMAddress item = zm_local(gen, "item");
	gen.write_for(item, false, false);
	Vector<ZMAddress> arguments;
	arguments.push_back(item);
	gen.write_call_builtin_type(ZMAddress(), result, Variant::ARRAY, "append", arguments);
	gen.write_endfor(false);
	gen.end_block();
	gen.write_return(result, false);
	return zm_finish(gen);
}

TEST_F(ZMScriptVMTest, ForLoopsOverEveryKindOfContainer) {
	Dictionary dictionary;
	dictionary["b"] = 1;
	dictionary["a"] = 2;
	PackedByteArray bytes;
	bytes.push_back(255);
	bytes.push_back(1);
	PackedInt32Array ints;
	ints.push_back(-1);
	PackedFloat32Array floats;
	floats.push_back(0.1f);
	struct Case {
		const char *name;
		Variant container;
		Array expected;
	};
	const Case cases[] = {
		{ "int", 3, Array({ 0, 1, 2 }) },
		{ "negative int", -5, Array() },
		{ "float", 2.5, Array({ 0.0, 1.0, 2.0 }) },
		{ "Vector2", Vector2(0.5, 2.0), Array({ 0.5, 1.5 }) },
		{ "Vector2i", Vector2i(2, 5), Array({ 2, 3, 4 }) },
		{ "Vector2i reversed", Vector2i(5, 2), Array() },
		{ "Vector3i down", Vector3i(10, 0, -3), Array({ 10, 7, 4, 1 }) },
		{ "Vector3i wrong step", Vector3i(0, 10, -1), Array() },
		{ "Vector3i empty", Vector3i(3, 3, 1), Array() },
		{ "String", String::utf8("añb"), Array({ "a", String::utf8("ñ"), "b" }) },
		{ "Dictionary", dictionary, Array({ "b", "a" }) },
		{ "Array", Array({ 1, "x" }), Array({ 1, "x" }) },
		{ "PackedByteArray", bytes, Array({ 255, 1 }) },
		{ "PackedInt32Array", ints, Array({ -1 }) },
		{ "PackedFloat32Array", floats, Array({ double(0.1f) }) },
	};
	for (const Case &test : cases) {
		ZMScriptFunctionPtr typed = zm_vm_collect_loop(zm_type(test.container.get_type()));
		EXPECT_EQ(zm_run(*typed, { test.container }), Variant(test.expected)) << "typed " << test.name;
		ZMScriptFunctionPtr untyped = zm_vm_collect_loop(ZMScriptDataType());
		EXPECT_EQ(zm_run(*untyped, { test.container }), Variant(test.expected)) << "generic " << test.name;
	}
	ZMScriptFunctionPtr untyped = zm_vm_collect_loop(ZMScriptDataType());
	EXPECT_EQ(zm_run(*untyped, { true }), Variant(Array()));
	// A freed object ends the object loop instead of calling through it.
	Object *object = memnew<Object>();
	const Variant freed(object);
	memdelete(object);
	ZMScriptFunctionPtr objects = zm_vm_collect_loop(ZMScriptDataType::make_native("Object"));
	EXPECT_EQ(zm_run(*objects, { freed }), Variant(Array()));
	// An object that speaks the loop protocol, through the object pair and through the generic pair.
	ZMVMProbe *probe = memnew<ZMVMProbe>();
	EXPECT_EQ(zm_run(*objects, { Variant(probe) }), Variant(Array({ 20, 22, 24 })));
	EXPECT_EQ(zm_run(*untyped, { Variant(probe) }), Variant(Array({ 20, 22, 24 })));
	memdelete(probe);
}

void *zm_vm_concurrent_adder(void *p_function) {
	ZMScriptFunction *function = static_cast<ZMScriptFunction *>(p_function);
	bool all_right = true;
	for (int i = 0; i < 200; i++) {
		all_right = all_right && zm_run(*function, { i, 1 }) == Variant(i + 1);
	}
	return all_right ? p_function : nullptr;
}

TEST_F(ZMScriptVMTest, ThreadsFillingOneOperatorCacheAgree) {
	ZMScriptFunctionPtr add = zm_vm_untyped_operator(Variant::OP_ADD);
	pthread_t threads[4];
	for (pthread_t &thread : threads) {
		ASSERT_EQ(pthread_create(&thread, nullptr, zm_vm_concurrent_adder, add.get()), 0);
	}
	for (pthread_t &thread : threads) {
		void *outcome = nullptr;
		pthread_join(thread, &outcome);
		EXPECT_EQ(outcome, add.get());
	}
	EXPECT_EQ(add->code[ADAPTIVE_SIGNATURE_WORD], 514);
}

TEST_F(ZMScriptVMTest, RangeLoopLeavesTheCounterPastTheEnd) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "range", true, Variant(), ZMScriptDataType());
	const ZMAddress from = zm_param(gen, "from", zm_type(Variant::INT));
	const ZMAddress to = zm_param(gen, "to", zm_type(Variant::INT));
	const ZMAddress step = zm_param(gen, "step", zm_type(Variant::INT));
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress result = zm_local(gen, "result", zm_type(Variant::ARRAY));
	gen.write_construct_array(result, Vector<ZMAddress>());
	gen.start_block();
	gen.start_for(zm_type(Variant::INT), ZMScriptDataType(), true);
	gen.write_for_range_assignment(from, to, step);
	const ZMAddress item = zm_local(gen, "item", zm_type(Variant::INT));
	gen.write_for(item, false, true);
	Vector<ZMAddress> arguments;
	arguments.push_back(item);
	gen.write_call_builtin_type(ZMAddress(), result, Variant::ARRAY, "append", arguments);
	gen.write_endfor(true);
	gen.end_block();
	gen.write_return(result, false);
	ZMScriptFunctionPtr function = zm_finish(gen);

	EXPECT_EQ(zm_run(*function, { 0, 10, 4 }), Variant(Array({ 0, 4, 8 })));
	EXPECT_EQ(zm_run(*function, { 3, 0, -1 }), Variant(Array({ 3, 2, 1 })));
	EXPECT_EQ(zm_run(*function, { 0, 10, 0 }), Variant(Array()));
	EXPECT_EQ(zm_run(*function, { 5, 5, 1 }), Variant(Array()));
}

// f(n): i = 0; total = 0; while i < n: i += 1; if i == 3: continue; if i > 5: break; total += i; return total
TEST_F(ZMScriptVMTest, WhileLoopWithBreakAndContinue) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "sum", true, Variant(), ZMScriptDataType());
	const ZMAddress n = zm_param(gen, "n");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress i = zm_local(gen, "i");
	const ZMAddress total = zm_local(gen, "total");
	gen.write_assign(i, zm_const(gen, 0));
	gen.write_assign(total, zm_const(gen, 0));
	gen.start_while_condition();
	const ZMAddress condition = zm_temp(gen);
	gen.write_binary_operator(condition, Variant::OP_LESS, i, n);
	gen.write_while(condition);
	gen.write_binary_operator(i, Variant::OP_ADD, i, zm_const(gen, 1));
	gen.write_binary_operator(condition, Variant::OP_EQUAL, i, zm_const(gen, 3));
	gen.write_if(condition);
	gen.write_continue();
	gen.write_endif();
	gen.write_binary_operator(condition, Variant::OP_GREATER, i, zm_const(gen, 5));
	gen.write_if(condition);
	gen.write_break();
	gen.write_endif();
	gen.write_binary_operator(total, Variant::OP_ADD, total, i);
	gen.write_endwhile();
	gen.pop_temporary();
	gen.write_return(total, false);
	ZMScriptFunctionPtr function = zm_finish(gen);

	EXPECT_EQ(zm_run(*function, { 10 }), Variant(1 + 2 + 4 + 5));
	EXPECT_EQ(zm_run(*function, { 2 }), Variant(3));
	EXPECT_EQ(zm_run(*function, { 0 }), Variant(0));
}

// f(a, b): return a and b  (or: return a or b)
ZMScriptFunctionPtr zm_vm_logic(bool p_and) {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "logic", true, Variant(), ZMScriptDataType());
	const ZMAddress a = zm_param(gen, "a");
	const ZMAddress b = zm_param(gen, "b");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress result = zm_temp(gen, zm_type(Variant::BOOL));
	if (p_and) {
		gen.write_and_left_operand(a);
		gen.write_and_right_operand(b);
		gen.write_end_and(result);
	} else {
		gen.write_or_left_operand(a);
		gen.write_or_right_operand(b);
		gen.write_end_or(result);
	}
	gen.write_return(result, false);
	gen.pop_temporary();
	return zm_finish(gen);
}

TEST_F(ZMScriptVMTest, AndOrAndTheConditionalExpression) {
	ZMScriptFunctionPtr and_function = zm_vm_logic(true);
	ZMScriptFunctionPtr or_function = zm_vm_logic(false);
	const Variant values[] = { Variant(), 0, 1, "", "x", Array() };
	for (const Variant &a : values) {
		for (const Variant &b : values) {
			const bool truthy_a = Variant::is_truthy(a);
			const bool truthy_b = Variant::is_truthy(b);
			EXPECT_EQ(zm_run(*and_function, { a, b }), Variant(truthy_a && truthy_b));
			EXPECT_EQ(zm_run(*or_function, { a, b }), Variant(truthy_a || truthy_b));
		}
	}

	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "pick", true, Variant(), ZMScriptDataType());
	const ZMAddress condition = zm_param(gen, "condition");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress result = zm_temp(gen);
	gen.write_start_ternary(result);
	gen.write_ternary_condition(condition);
	gen.write_ternary_true_expr(zm_const(gen, "yes"));
	gen.write_ternary_false_expr(zm_const(gen, "no"));
	gen.write_end_ternary();
	gen.write_return(result, false);
	gen.pop_temporary();
	ZMScriptFunctionPtr pick = zm_finish(gen);
	EXPECT_EQ(zm_run(*pick, { 1 }), Variant("yes"));
	EXPECT_EQ(zm_run(*pick, { 0.0 }), Variant("no"));
}

TEST_F(ZMScriptVMTest, ContainerLiteralsAndElementAccess) {
	// f(key): d = {key: 1, "k": 2, key: 3}; a = [d, 5]; a[1] = d[key]; return [a[1], d.size(), a]
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "containers", true, Variant(), ZMScriptDataType());
	const ZMAddress key = zm_param(gen, "key");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress d = zm_local(gen, "d", zm_type(Variant::DICTIONARY));
	Vector<ZMAddress> pairs;
	pairs.push_back(key);
	pairs.push_back(zm_const(gen, 1));
	pairs.push_back(zm_const(gen, "k"));
	pairs.push_back(zm_const(gen, 2));
	pairs.push_back(key);
	pairs.push_back(zm_const(gen, 3));
	gen.write_construct_dictionary(d, pairs);
	const ZMAddress a = zm_local(gen, "a", zm_type(Variant::ARRAY));
	Vector<ZMAddress> elements;
	elements.push_back(d);
	elements.push_back(zm_const(gen, 5));
	gen.write_construct_array(a, elements);
	const ZMAddress value = zm_temp(gen);
	gen.write_get(value, key, d);
	gen.write_set(a, zm_const(gen, 1), value);
	const ZMAddress first = zm_temp(gen);
	gen.write_get(first, zm_const(gen, 1), a);
	const ZMAddress size = zm_temp(gen, zm_type(Variant::INT));
	gen.write_call_builtin_type(size, d, Variant::DICTIONARY, "size", Vector<ZMAddress>());
	Vector<ZMAddress> results;
	results.push_back(first);
	results.push_back(size);
	results.push_back(a);
	const ZMAddress result = zm_temp(gen);
	gen.write_construct_array(result, results);
	gen.write_return(result, false);
	for (int i = 0; i < 4; i++) {
		gen.pop_temporary();
	}
	ZMScriptFunctionPtr function = zm_finish(gen);

	const Array result_array = zm_run(*function, { "z" });
	ASSERT_EQ(result_array.size(), 3);
	EXPECT_EQ(result_array[0], Variant(3));
	EXPECT_EQ(result_array[1], Variant(2));
	const Array stored = result_array[2];
	EXPECT_EQ(stored[1], Variant(3));
	const Dictionary dictionary = stored[0];
	EXPECT_EQ(dictionary.keys(), Array({ "z", "k" }));
}

TEST_F(ZMScriptVMTest, TypeTestsAndTypedReturns) {
	struct Case {
		const char *name;
		ZMScriptDataType type;
		Variant value;
		bool is;
	};
	const Case cases[] = {
		{ "int is int", zm_type(Variant::INT), 3, true },
		{ "float is not int", zm_type(Variant::INT), 3.0, false },
		{ "typed array", zm_array_of(Variant::INT), Array(Array(), Variant::INT, StringName(), Variant()), true },
		{ "untyped array", zm_array_of(Variant::INT), Array(), false },
		{ "nil is not an Object", ZMScriptDataType::make_native("Object"), Variant(), false },
		{ "probe is an Object", ZMScriptDataType::make_native("Object"), Variant(), true },
	};
	ZMVMProbe *probe = memnew<ZMVMProbe>();
	for (Case test : cases) {
		if (test.is && test.type.kind == ZMScriptDataType::KIND_NATIVE) {
			test.value = Variant(probe);
		}
		ZMScriptByteCodeGenerator gen;
		gen.write_start(nullptr, "is", true, Variant(), ZMScriptDataType());
		const ZMAddress value = zm_param(gen, "value");
		gen.start_parameters();
		gen.end_parameters();
		const ZMAddress result = zm_temp(gen, zm_type(Variant::BOOL));
		gen.write_type_test(result, value, test.type);
		gen.write_return(result, false);
		gen.pop_temporary();
		ZMScriptFunctionPtr function = zm_finish(gen);
		EXPECT_EQ(zm_run(*function, { test.value }), Variant(test.is)) << test.name;
	}
	// `is` on a freed object ends the call.
	{
		ZMScriptByteCodeGenerator gen;
		gen.write_start(nullptr, "is_freed", true, Variant(), ZMScriptDataType());
		const ZMAddress value = zm_param(gen, "value");
		gen.start_parameters();
		gen.end_parameters();
		const ZMAddress result = zm_temp(gen, zm_type(Variant::BOOL));
		gen.write_type_test(result, value, ZMScriptDataType::make_native("Object"));
		gen.write_return(zm_const(gen, "reached"), false);
		gen.pop_temporary();
		ZMScriptFunctionPtr function = zm_finish(gen);
		const Variant held(probe);
		EXPECT_EQ(zm_run(*function, { held }), Variant("reached"));
		memdelete(probe);
		EXPECT_EQ(zm_run(*function, { held }), Variant());
	}

	struct ReturnCase {
		const char *name;
		ZMScriptDataType type;
		Variant value;
		Variant result;
	};
	const Array typed_ints(Array(), Variant::INT, StringName(), Variant());
	const ReturnCase returns[] = {
		{ "int to float", zm_type(Variant::FLOAT), 3, 3.0 },
		{ "String to int", zm_type(Variant::INT), "7", 0 },
		{ "nil to int", zm_type(Variant::INT), Variant(), 0 },
		{ "StringName to String", zm_type(Variant::STRING), StringName("n"), "n" },
		{ "untyped array to Array[int]", zm_array_of(Variant::INT), Array(), Variant() },
		{ "Array[int] to Array[int]", zm_array_of(Variant::INT), typed_ints, typed_ints },
		{ "int to Object", ZMScriptDataType::make_native("Object"), 1, Variant() },
		{ "nil to Object", ZMScriptDataType::make_native("Object"), Variant(), Variant() },
	};
	for (const ReturnCase &test : returns) {
		ZMScriptByteCodeGenerator gen;
		gen.write_start(nullptr, "ret", true, Variant(), test.type);
		const ZMAddress value = zm_param(gen, "value");
		gen.start_parameters();
		gen.end_parameters();
		gen.write_return(value, true);
		ZMScriptFunctionPtr function = zm_finish(gen);
		const Variant result = zm_run(*function, { test.value });
		EXPECT_EQ(result.get_type(), test.result.get_type()) << test.name;
		EXPECT_EQ(result, test.result) << test.name;
	}
}

TEST_F(ZMScriptVMTest, CallsToEngineMethodsAndUtilityFunctions) {
	ZMVMProbe *probe = memnew<ZMVMProbe>();
	MethodBind *twice = ClassDB::get_method("ZMVMProbe", "twice");
	ASSERT_NE(twice, nullptr);
	// f(probe: ZMVMProbe, n: int): return [probe.twice(n) validated, probe.twice(n) generic, absi(-n), probe.call("twice", n)]
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "calls", true, Variant(), ZMScriptDataType());
	const ZMAddress object = zm_param(gen, "probe", ZMScriptDataType::make_native("ZMVMProbe"));
	const ZMAddress n = zm_param(gen, "n", zm_type(Variant::INT));
	gen.start_parameters();
	gen.end_parameters();
	Vector<ZMAddress> arguments;
	arguments.push_back(n);
	const ZMAddress validated = zm_temp(gen, zm_type(Variant::INT));
	gen.write_call_method_bind_validated(validated, object, twice, arguments);
	const ZMAddress generic = zm_temp(gen);
	gen.write_call_method_bind(generic, object, twice, arguments);
	const ZMAddress negative = zm_temp(gen, zm_type(Variant::INT));
	gen.write_unary_operator(negative, Variant::OP_NEGATE, n);
	Vector<ZMAddress> utility_arguments;
	utility_arguments.push_back(negative);
	const ZMAddress absolute = zm_temp(gen, zm_type(Variant::INT));
	gen.write_call_utility(absolute, "absi", utility_arguments);
	const ZMAddress by_name = zm_temp(gen);
	gen.write_call(by_name, object, "twice", arguments);
	gen.write_call(ZMAddress(), object, "no_such_method", arguments);
	Vector<ZMAddress> results;
	results.push_back(validated);
	results.push_back(generic);
	results.push_back(absolute);
	results.push_back(by_name);
	const ZMAddress result = zm_temp(gen);
	gen.write_construct_array(result, results);
	gen.write_return(result, false);
	for (int i = 0; i < 6; i++) {
		gen.pop_temporary();
	}
	ZMScriptFunctionPtr function = zm_finish(gen);
	const std::vector<std::string> sequence = zmscript_opcode_sequence(*function);
	EXPECT_EQ(sequence[0], "OP_CALL_NATIVE_DIRECT_RESULT");
	EXPECT_EQ(sequence[1], "OP_CALL_NATIVE_RESULT");
	EXPECT_EQ(sequence[2], "OP_OPERATOR_DIRECT");
	EXPECT_EQ(sequence[3], "OP_CALL_GLOBAL_DIRECT");

	EXPECT_EQ(zm_run(*function, { Variant(probe), 21 }), Variant(Array({ 42, 42, 21, 42 })));
	memdelete(probe);
}

// f(probe): return probe.reenter(), so every level of script recursion passes through engine code.
ZMScriptFunctionPtr zm_vm_reentering() {
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "reenter", true, Variant(), zm_type(Variant::INT));
	const ZMAddress probe = zm_param(gen, "probe");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress result = zm_temp(gen);
	gen.write_call(result, probe, "reenter", Vector<ZMAddress>());
	gen.write_return(result, false);
	gen.pop_temporary();
	return zm_finish(gen);
}

struct ZMVMRecursionRun {
	int calls = 0;
	int depth_after = -1;
};

void *zm_vm_recursion_thread(void *p_run) {
	ZMVMRecursionRun *run = static_cast<ZMVMRecursionRun *>(p_run);
	ZMVMProbe *probe = memnew<ZMVMProbe>();
	zm_run(*ZMVMProbe::reentry, { Variant(probe) });
	run->calls = probe->calls;
	run->depth_after = ZMScriptVM::get_call_depth();
	memdelete(probe);
	return nullptr;
}

ZMVMRecursionRun zm_vm_recurse_on_stack(size_t p_stack_bytes) {
	ZMVMRecursionRun run;
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setstacksize(&attributes, p_stack_bytes);
	pthread_t thread;
	EXPECT_EQ(pthread_create(&thread, &attributes, zm_vm_recursion_thread, &run), 0);
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attributes);
	return run;
}

TEST_F(ZMScriptVMTest, RunawayRecursionStopsAtTheDepthLimitOrTheStackMargin) {
	ZMScriptFunctionPtr function = zm_vm_reentering();
	ZMVMProbe::reentry = function.get();
	// With stack to spare the 2049th nested call is refused: the engine method ran 2048 times.
	const ZMVMRecursionRun deep = zm_vm_recurse_on_stack(size_t(512) << 20);
	EXPECT_EQ(deep.calls, ZMScriptVM::MAX_CALL_DEPTH);
	EXPECT_EQ(deep.depth_after, 0);
	// On a small stack the margin stops the recursion first, without overflowing.
	const ZMVMRecursionRun shallow = zm_vm_recurse_on_stack(size_t(1) << 20);
	EXPECT_GT(shallow.calls, 0);
	EXPECT_LT(shallow.calls, ZMScriptVM::MAX_CALL_DEPTH);
	EXPECT_EQ(shallow.depth_after, 0);
	ZMVMProbe::reentry = nullptr;
}

TEST_F(ZMScriptVMTest, TypeAdjustKeepsOrResetsTheSlot) {
	struct Case {
		Variant::Type type;
		Variant before;
		Variant after;
	};
	PackedInt32Array filled;
	filled.push_back(4);
	const Case cases[] = {
		{ Variant::STRING, "keep", "keep" },
		{ Variant::STRING, 5, "" },
		{ Variant::INT, 7, 7 },
		{ Variant::ARRAY, Array({ 1 }), Array({ 1 }) },
		{ Variant::PACKED_INT32_ARRAY, filled, PackedInt32Array() },
		{ Variant::DICTIONARY, 1.5, Dictionary() },
	};
	for (const Case &test : cases) {
		ZMScriptByteCodeGenerator gen;
		gen.write_start(nullptr, "adjust", true, Variant(), ZMScriptDataType());
		const ZMAddress value = zm_param(gen, "value");
		gen.start_parameters();
		gen.end_parameters();
		gen.write_type_adjust(value, test.type);
		gen.write_return(value, false);
		ZMScriptFunctionPtr function = zm_finish(gen);
		EXPECT_EQ(function->code[0], OP_TYPE_ADJUST_BASE + test.type);
		const Variant result = zm_run(*function, { test.before });
		EXPECT_EQ(result.get_type(), test.type) << Variant::get_type_name(test.type).utf8().get_data();
		EXPECT_EQ(result, test.after) << Variant::get_type_name(test.type).utf8().get_data();
	}
}

TEST_F(ZMScriptVMTest, AwaitOnAPlainValueContinuesAndFailingInstructionsEndTheCall) {
	// f(value): x = await value; return [x]
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "await_value", true, Variant(), ZMScriptDataType());
	const ZMAddress value = zm_param(gen, "value");
	gen.start_parameters();
	gen.end_parameters();
	const ZMAddress awaited = zm_local(gen, "x");
	gen.write_await(awaited, value);
	Vector<ZMAddress> elements;
	elements.push_back(awaited);
	const ZMAddress result = zm_temp(gen);
	gen.write_construct_array(result, elements);
	gen.write_return(result, false);
	gen.pop_temporary();
	ZMScriptFunctionPtr function = zm_finish(gen);
	EXPECT_EQ(zm_run(*function, { 5 }), Variant(Array({ 5 })));

	Object *object = memnew<Object>();
	const Variant freed(object);
	memdelete(object);
	EXPECT_EQ(zm_run(*function, { freed }), Variant());

	// A member address in a call without an instance, and an unknown named global, end the call.
	ZMScriptByteCodeGenerator member_gen;
	member_gen.write_start(nullptr, "member", true, Variant(), ZMScriptDataType());
	member_gen.start_parameters();
	member_gen.end_parameters();
	member_gen.write_return(ZMAddress(ZMAddress::MEMBER, 0), false);
	ZMScriptFunctionPtr member = zm_finish(member_gen);
	EXPECT_EQ(zm_run(*member, {}), Variant());
}
} // namespace
