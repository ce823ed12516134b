// The compiler: class preparation, compiled functions checked by the verifier, their opcode
// sequences, their results when run, and compile errors at their lines.
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_compiler.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_opcodes.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_bytecode_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ZMCompiledScript {
	ZMScriptAnalysisResult analysis;
	Ref<ZMScript> script;
	Error error = OK;
	std::string message;
	int line = 0;
};

void zmcompiler_verify_all(ZMScript *p_script, const std::string &p_source) {
	for (const std::string &fault : zmscript_verify_script(p_script)) {
		ADD_FAILURE() << fault << "\nin:\n" << p_source;
	}
}

// Parses, analyses and compiles; every compiled function goes through the verifier.
ZMCompiledScript zmcompiler_compile(const std::string &p_source) {
	ZMCompiledScript result;
	result.analysis = zmscript_analyze_source(p_source);
	EXPECT_EQ(result.analysis.analyze_error, OK) << result.analysis.errors << "\n" << p_source;
	result.script.instantiate();
	if (result.analysis.analyze_error != OK) {
		result.error = result.analysis.analyze_error;
		return result;
	}
	ZMScriptCompiler compiler;
	result.error = compiler.compile(result.analysis.parser.get(), result.script.ptr(), false);
	result.message = compiler.get_error_message().utf8().get_data();
	result.line = compiler.get_error_line();
	if (result.error == OK) {
		zmcompiler_verify_all(result.script.ptr(), p_source);
	}
	return result;
}

Variant zmcompiler_call(ZMScript *p_script, const char *p_function, const std::vector<Variant> &p_args = {}) {
	ZMScriptFunction *const *function = p_script->methods.getptr(StringName(p_function));
	EXPECT_NE(function, nullptr) << p_function;
	if (!function) {
		return Variant();
	}
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_args) {
		pointers.push_back(&argument);
	}
	CallableCallError error;
	const Variant result = (*function)->call(nullptr, pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_function;
	return result;
}

} // namespace

struct ZMCompilerRunCase {
	const char *name;
	const char *body; // A static function `f` (and helpers) after "extends RefCounted".
	std::vector<Variant> args;
	Variant expected;
};

static Array zmcompiler_array(std::initializer_list<Variant> p_values) {
	Array array;
	for (const Variant &value : p_values) {
		array.push_back(value);
	}
	return array;
}

TEST(ZMScriptCompilerRun, StaticFunctionsGiveTheirResults) {
	ZMScriptAnalysisEnvironment environment;
	const ZMCompilerRunCase cases[] = {
		{ "int arithmetic", "static func f(a: int, b: int) -> int:\n\treturn a * b + a / b - a % b\n", { 7, 2 }, 14 + 3 - 1 },
		{ "untyped arithmetic", "static func f(a, b):\n\treturn a - b * 2\n", { 1.5, 2 }, -2.5 },
		{ "elif chain", "static func f(x: int) -> String:\n\tif x < 0:\n\t\treturn \"neg\"\n\telif x == 0:\n\t\treturn \"zero\"\n\telse:\n\t\treturn \"pos\"\n", { 0 }, "zero" },
		{ "while with break and continue", "static func f(n: int) -> int:\n\tvar i := 0\n\tvar s := 0\n\twhile true:\n\t\ti += 1\n\t\tif i > n:\n\t\t\tbreak\n\t\tif i % 2 == 0:\n\t\t\tcontinue\n\t\ts += i\n\treturn s\n", { 6 }, 9 },
		{ "for over range with step", "static func f() -> int:\n\tvar s := 0\n\tfor i in range(10, 0, -3):\n\t\ts = s * 100 + i\n\treturn s\n", {}, 10070401 },
		{ "for over an array", "static func f(a: Array) -> String:\n\tvar s := \"\"\n\tfor x in a:\n\t\ts += str(x)\n\treturn s\n", { zmcompiler_array({ 1, "b", 2.5 }) }, "1b2.5" },
		{ "and or short circuit", "static func f(a, b):\n\treturn (a and b) or not a\n", { true, false }, false },
		{ "ternary", "static func f(x: int) -> int:\n\treturn 1 if x > 3 else 2\n", { 5 }, 1 },
		{ "local constant", "static func f() -> int:\n\tconst K = 6\n\treturn K * 7\n", {}, 42 },
		{ "array and dictionary literals", "static func f(k: String):\n\tvar d := {\"a\": [1, 2], \"b\": [3]}\n\treturn d[k].size() + d[k][0]\n", { "a" }, 3 },
		{ "nested write-back", "static func f() -> float:\n\tvar d := {\"k\": [Vector2(1, 2)]}\n\td[\"k\"][0].y = 5.0\n\treturn d[\"k\"][0].y\n", {}, 5.0 },
		{ "value type component", "static func f() -> Vector2:\n\tvar v := Vector2(1, 2)\n\tv.x += 3\n\treturn v\n", {}, Vector2(4, 2) },
		{ "compound on subscript", "static func f() -> Array:\n\tvar a := [1, 2]\n\ta[1] *= 5\n\treturn a\n", {}, zmcompiler_array({ 1, 10 }) },
		{ "locals of disjoint blocks start empty", "static func f() -> Array:\n\tvar out := []\n\tfor i in 2:\n\t\tif i == 0:\n\t\t\tvar a = 5\n\t\t\tout.append(a)\n\t\telse:\n\t\t\tvar b\n\t\t\tout.append(b)\n\treturn out\n", {}, zmcompiler_array({ 5, Variant() }) },
		{ "default arguments all left out", "static func f(a := 1, b := a + 1, c := b * 10) -> Array:\n\treturn [a, b, c]\n", {}, zmcompiler_array({ 1, 2, 20 }) },
		{ "default arguments one left out", "static func f(a := 1, b := a + 1, c := b * 10) -> Array:\n\treturn [a, b, c]\n", { 5, 7 }, zmcompiler_array({ 5, 7, 70 }) },
		{ "default arguments two left out", "static func f(a := 1, b := a + 1, c := b * 10) -> Array:\n\treturn [a, b, c]\n", { 5 }, zmcompiler_array({ 5, 6, 60 }) },
		{ "typed array", "static func f() -> int:\n\tvar a: Array[int] = [1, 2, 3]\n\treturn a.size()\n", {}, 3 },
		{ "string method", "static func f(s: String) -> String:\n\treturn s.to_upper()\n", { "ab" }, "AB" },
		{ "is and as on builtins", "static func f(x) -> bool:\n\treturn x is int\n", { 2.0 }, false },
	};
	for (const ZMCompilerRunCase &test : cases) {
		SCOPED_TRACE(test.name);
		const std::string source = std::string("extends RefCounted\n") + test.body;
		ZMCompiledScript compiled = zmcompiler_compile(source);
		ASSERT_EQ(compiled.error, OK) << compiled.message << " at " << compiled.line;
		EXPECT_EQ(zmcompiler_call(compiled.script.ptr(), "f", test.args), test.expected)
				<< zmscript_list_instructions(*compiled.script->methods["f"]);
	}
}

TEST(ZMScriptCompilerRun, MatchPatterns) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends RefCounted\n"
							   "const LIMIT = 10\n"
							   "static func f(v):\n"
							   "\tmatch v:\n"
							   "\t\t2:\n"
							   "\t\t\treturn \"two\"\n"
							   "\t\tLIMIT:\n"
							   "\t\t\treturn \"limit\"\n"
							   "\t\t\"a\", \"b\":\n"
							   "\t\t\treturn \"letter\"\n"
							   "\t\t[1, var second, ..]:\n"
							   "\t\t\treturn \"list \" + str(second)\n"
							   "\t\t[]:\n"
							   "\t\t\treturn \"empty\"\n"
							   "\t\t{\"k\": var k}:\n"
							   "\t\t\treturn \"dict \" + str(k)\n"
							   "\t\tvar n when n is float and n > 100.0:\n"
							   "\t\t\treturn \"big\"\n"
							   "\t\t_:\n"
							   "\t\t\treturn \"other\"\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message << " at " << compiled.line;
	Dictionary with_k;
	with_k["k"] = 7;
	Dictionary two_keys;
	two_keys["k"] = 7;
	two_keys["j"] = 8;
	const std::vector<std::pair<Variant, const char *>> cases = {
		{ 2, "two" },
		{ 2.0, "other" }, // A float never matches an int pattern.
		{ 10, "limit" },
		{ "b", "letter" },
		{ zmcompiler_array({ 1, 9 }), "list 9" },
		{ zmcompiler_array({ 1, 9, 3, 4 }), "list 9" },
		{ zmcompiler_array({ 2, 9 }), "other" },
		{ zmcompiler_array({ 1 }), "other" },
		{ Array(), "empty" },
		{ with_k, "dict 7" },
		{ two_keys, "other" },
		{ 150.0, "big" },
		{ 50.0, "other" },
	};
	for (const auto &test : cases) {
		SCOPED_TRACE(test.first.stringify().utf8().get_data());
		EXPECT_EQ(zmcompiler_call(compiled.script.ptr(), "f", { test.first }), Variant(test.second));
	}
}

struct ZMCompilerSequenceCase {
	const char *function;
	std::vector<std::string> opcodes;
};

TEST(ZMScriptCompilerCode, PicksTheCheapestInstruction) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends RefCounted\n"
							   "var x := 1\n"
							   "var y: int:\n\tget:\n\t\treturn 3\n"
							   "func typed_add(p: int, q: int) -> int:\n\treturn p + q\n"
							   "func typed_div(p: int, q: int) -> int:\n\treturn p / q\n"
							   "func typed_mod(p: int, q: int) -> int:\n\treturn p % q\n"
							   "func untyped_add(p, q):\n\treturn p + q\n"
							   "func folded() -> int:\n\treturn 2 * 3 + 1\n"
							   "func self_member() -> int:\n\treturn self.x\n"
							   "func member_through_getter():\n\treturn y\n"
							   "func name_index(o: RefCounted):\n\treturn o[&\"name\"]\n"
							   "func logic_and(p, q):\n\treturn p and q\n"
							   "func logic_or(p, q):\n\treturn p or q\n"
							   "func untyped_cast(p):\n\treturn p as Variant\n"
							   "func engine_method(o: RefCounted):\n\treturn o.get_reference_count()\n"
							   "func value_method(s: String):\n\treturn s.length()\n"
							   "func utility(v: float):\n\treturn absf(v)\n"
							   "func statement_call(s: String):\n\ts.length()\n"
							   "func disjoint():\n\tif x:\n\t\tvar a1 = x\n\telse:\n\t\tvar b1 = x\n"
							   "func repeated():\n\treturn [\"zz\", \"zz\", \"zz\"]\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message << " at " << compiled.line;
	const ZMCompilerSequenceCase cases[] = {
		{ "typed_add", { "OP_OPERATOR_DIRECT", "OP_RETURN", "OP_END" } },
		{ "typed_div", { "OP_OPERATOR_ADAPTIVE", "OP_RETURN", "OP_END" } },
		{ "typed_mod", { "OP_OPERATOR_ADAPTIVE", "OP_RETURN", "OP_END" } },
		{ "untyped_add", { "OP_OPERATOR_ADAPTIVE", "OP_RETURN", "OP_SET_NIL", "OP_END" } },
		{ "folded", { "OP_RETURN", "OP_END" } },
		{ "self_member", { "OP_RETURN", "OP_END" } },
		{ "member_through_getter", { "OP_CALL_RESULT", "OP_RETURN", "OP_END" } },
		{ "name_index", { "OP_GET_NAMED", "OP_RETURN", "OP_SET_NIL", "OP_END" } },
		{ "logic_and", { "OP_JUMP_IF_NOT", "OP_JUMP_IF_NOT", "OP_SET_TRUE", "OP_JUMP", "OP_SET_FALSE", "OP_RETURN", "OP_SET_NIL", "OP_END" } },
		{ "logic_or", { "OP_JUMP_IF", "OP_JUMP_IF", "OP_SET_FALSE", "OP_JUMP", "OP_SET_TRUE", "OP_RETURN", "OP_SET_NIL", "OP_END" } },
		{ "untyped_cast", { "OP_RETURN", "OP_END" } },
		{ "engine_method", { "OP_CALL_NATIVE_DIRECT_RESULT", "OP_RETURN", "OP_END" } },
		{ "value_method", { "OP_CALL_VALUE_METHOD_DIRECT", "OP_RETURN", "OP_END" } },
		{ "utility", { "OP_CALL_GLOBAL_DIRECT", "OP_RETURN", "OP_END" } },
		{ "statement_call", { "OP_CALL_VALUE_METHOD_DIRECT", "OP_END" } },
		{ "repeated", { "OP_MAKE_ARRAY", "OP_RETURN", "OP_SET_NIL", "OP_END" } },
	};
	for (const ZMCompilerSequenceCase &test : cases) {
		ZMScriptFunction *function = compiled.script->methods[test.function];
		ASSERT_NE(function, nullptr) << test.function;
		EXPECT_EQ(zmscript_opcode_sequence(*function), test.opcodes)
				<< test.function << "\n" << zmscript_list_instructions(*function);
	}

	const ZMScriptFunction &typed_div = *compiled.script->methods["typed_div"];
	// The adaptive operator's four cache words start zeroed.
	ASSERT_GE(typed_div.code.size(), 9);
	for (int i = 5; i < 9; i++) {
		EXPECT_EQ(typed_div.code[i], 0) << i;
	}
	// The typed result temporary of `p + q` is listed for initialisation at entry.
	ASSERT_EQ(compiled.script->methods["typed_add"]->typed_temporaries.size(), 1);
	EXPECT_EQ(compiled.script->methods["typed_add"]->typed_temporaries[0].type, Variant::INT);
	// `self.x` is a member address and no instruction.
	EXPECT_EQ(compiled.script->methods["self_member"]->code[1], make_address(ADDRESS_AREA_MEMBER, 0));
	EXPECT_EQ(compiled.script->methods["repeated"]->constants.size(), 1);
	// Locals of disjoint blocks share one slot: both branches write the same destination.
	const ZMScriptFunction &disjoint = *compiled.script->methods["disjoint"];
	std::vector<std::string> copy_destinations;
	std::istringstream listing(zmscript_list_instructions(disjoint));
	for (std::string line; std::getline(listing, line);) {
		std::istringstream words(line);
		std::string position, opcode, destination;
		words >> position >> opcode >> destination;
		if (opcode == "OP_COPY") {
			copy_destinations.push_back(destination);
		}
	}
	ASSERT_EQ(copy_destinations.size(), 2u) << zmscript_list_instructions(disjoint);
	EXPECT_EQ(copy_destinations[0], copy_destinations[1]);
}

TEST(ZMScriptCompilerClasses, PreparesTablesAndSpecialFunctions) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends RefCounted\n"
							   "signal hit(amount: int)\n"
							   "const SPEED = 4\n"
							   "enum Mode { A, B = 5 }\n"
							   "enum { LOOSE = 9 }\n"
							   "static var counter: int\n"
							   "static var names: Array[String]\n"
							   "static var start := 7\n"
							   "var a := 1\n"
							   "var b: float = 2.5\n"
							   "var arr: Array[int]\n"
							   "var p: int:\n"
							   "\tset(value):\n"
							   "\t\tp = value * 2\n"
							   "\tget:\n"
							   "\t\treturn p\n"
							   "var mode: Mode\n"
							   "class Base:\n"
							   "\textends RefCounted\n"
							   "\tvar first := 1\n"
							   "\tfunc hello():\n"
							   "\t\treturn first\n"
							   "class Derived extends Base:\n"
							   "\tvar second := 2\n"
							   "static func _static_init():\n"
							   "\tstart += 1\n"
							   "func _init():\n"
							   "\tpass\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message << " at " << compiled.line;
	ZMScript *script = compiled.script.ptr();
	EXPECT_TRUE(script->valid);
	ASSERT_TRUE(script->native.is_valid());
	EXPECT_EQ(script->native->get_name(), StringName("RefCounted"));

	const std::vector<std::pair<const char *, int>> members = { { "a", 0 }, { "b", 1 }, { "arr", 2 }, { "p", 3 },
		{ "mode", 4 } };
	EXPECT_EQ(script->member_indices.size(), members.size());
	for (const auto &member : members) {
		const ZMScript::MemberInfo *info = script->member_indices.getptr(StringName(member.first));
		ASSERT_NE(info, nullptr) << member.first;
		EXPECT_EQ(info->index, member.second) << member.first;
		EXPECT_TRUE(script->own_members.has(StringName(member.first))) << member.first;
	}
	EXPECT_EQ(script->member_indices["p"].setter, StringName("@p_setter"));
	EXPECT_EQ(script->member_indices["p"].getter, StringName("@p_getter"));
	EXPECT_TRUE(script->member_indices["arr"].data_type.is_builtin(Variant::ARRAY));
	EXPECT_TRUE(script->member_indices["arr"].data_type.get_element_type(0).is_builtin(Variant::INT));
	const PropertyInfo &mode = script->member_indices["mode"].property_info;
	EXPECT_EQ(mode.hint, PROPERTY_HINT_ENUM);
	EXPECT_EQ(mode.hint_string, String("A:0,B:5"));
	EXPECT_NE(mode.usage & PROPERTY_USAGE_SCRIPT_VARIABLE, 0u);

	ASSERT_EQ(script->static_member_indices.size(), 3);
	EXPECT_EQ(script->static_member_indices["counter"].index, 0);
	EXPECT_EQ(script->static_member_indices["names"].index, 1);
	EXPECT_EQ(script->static_member_indices["start"].index, 2);
	ASSERT_EQ(script->static_values.size(), 3);
	EXPECT_EQ(script->static_values[0], Variant(0));
	ASSERT_EQ(script->static_values[1].get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(script->static_values[1]).get_typed_builtin(), Variant::STRING);
	EXPECT_EQ(script->static_values[2], Variant(0)); // Inferred int: its initialiser runs later.

	EXPECT_EQ(script->constants["SPEED"], Variant(4));
	EXPECT_EQ(Dictionary(script->constants["Mode"])["B"], Variant(5));
	EXPECT_EQ(script->constants["LOOSE"], Variant(9));
	ASSERT_TRUE(script->signals.has("hit"));
	EXPECT_EQ(script->signals["hit"].arguments.size(), 1);

	for (const char *name : { "@p_setter", "@p_getter", "_static_init", "_init" }) {
		ASSERT_TRUE(script->methods.has(StringName(name))) << name;
		EXPECT_EQ(script->methods[StringName(name)]->name, StringName(name));
	}
	EXPECT_EQ(script->init_function, script->methods["_init"]);
	ASSERT_NE(script->implicit_initializer, nullptr);
	EXPECT_EQ(script->implicit_initializer->name, StringName("@implicit_new"));
	EXPECT_EQ(script->implicit_ready_function, nullptr);
	ASSERT_NE(script->static_initializer_function, nullptr);
	EXPECT_EQ(script->static_initializer_function->name, StringName("@static_initializer"));
	// A class with static data is kept by the cache so that its static values survive.
	EXPECT_EQ(script->get_reference_count(), 2);
	const std::vector<std::string> static_init = zmscript_opcode_sequence(*script->static_initializer_function);
	EXPECT_EQ(std::count(static_init.begin(), static_init.end(), "OP_SET_STATIC"), 4)
			<< zmscript_list_instructions(*script->static_initializer_function);
	EXPECT_EQ(static_init[static_init.size() - 2], "OP_CALL") << zmscript_list_instructions(*script->static_initializer_function);

	// Inner classes are scripts of their own, entered as constants; inherited members come first.
	ASSERT_TRUE(script->inner_classes.has("Base") && script->inner_classes.has("Derived"));
	ZMScript *base = script->inner_classes["Base"].ptr();
	ZMScript *derived = script->inner_classes["Derived"].ptr();
	EXPECT_EQ(Object::cast_to<ZMScript>(script->constants["Derived"].get_validated_object()), derived);
	EXPECT_EQ(derived->outer, script);
	EXPECT_EQ(derived->base.ptr(), base);
	EXPECT_TRUE(derived->valid);
	EXPECT_EQ(derived->member_indices["first"].index, 0);
	EXPECT_EQ(derived->member_indices["second"].index, 1);
	EXPECT_FALSE(derived->own_members.has("first"));
	EXPECT_TRUE(base->methods.has("hello"));
	EXPECT_FALSE(derived->methods.has("hello"));
	EXPECT_NE(derived->implicit_initializer, nullptr);
}

TEST(ZMScriptCompilerFunctions, LambdasAccessorsAndSignatures) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends RefCounted\n"
							   "var p: int:\n"
							   "\tset(value):\n"
							   "\t\tp = value * 2\n"
							   "\tget:\n"
							   "\t\treturn p\n"
							   "func make(k: int):\n"
							   "\tvar l = func(x): return x + k\n"
							   "\treturn l\n"
							   "func writes_through_setter():\n"
							   "\tp = 3\n"
							   "func rest(a, b := 2, ...more):\n"
							   "\treturn more\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message << " at " << compiled.line;
	ZMScript *script = compiled.script.ptr();

	ZMScriptFunction *make = script->methods["make"];
	ASSERT_EQ(make->lambdas.size(), 1);
	ZMScriptFunction *lambda = make->lambdas[0];
	EXPECT_EQ(lambda->name, StringName("<anonymous lambda>"));
	EXPECT_FALSE(script->methods.has("<anonymous lambda>"));
	ASSERT_TRUE(script->lambda_captures.has(lambda));
	EXPECT_EQ(script->lambda_captures[lambda].capture_count, 1);
	EXPECT_FALSE(script->lambda_captures[lambda].uses_self);
	// Captures come first, then the lambda's own parameters.
	EXPECT_EQ(lambda->get_argument_count(), 2);

	// Inside its own accessors the variable is the member itself; elsewhere the accessor runs.
	for (const char *accessor : { "@p_setter", "@p_getter" }) {
		const std::vector<std::string> opcodes = zmscript_opcode_sequence(*script->methods[accessor]);
		EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), "OP_CALL_SELF"), 0) << accessor;
		EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), "OP_CALL"), 0)
				<< accessor << "\n" << zmscript_list_instructions(*script->methods[accessor]);
	}
	const std::string through_setter = zmscript_list_instructions(*script->methods["writes_through_setter"]);
	EXPECT_EQ(zmscript_opcode_sequence(*script->methods["writes_through_setter"]).front(), "OP_CALL") << through_setter;

	const ZMScriptFunction *rest = script->methods["rest"];
	EXPECT_TRUE(rest->is_variadic());
	EXPECT_EQ(rest->get_argument_count(), 2);
	EXPECT_NE(rest->method_info.flags & METHOD_FLAG_VARARG, 0u);
	EXPECT_EQ(rest->method_info.arguments.size(), 2u);
	EXPECT_EQ(rest->method_info.default_arguments.size(), 1u);
	EXPECT_EQ(zmcompiler_call(script, "rest", { 1, 2, 3, 4 }), Variant(zmcompiler_array({ 3, 4 })));
}

// The analyzer refuses these trees first; the compiler's own checks are shown on analysed trees
// changed afterwards.
TEST(ZMScriptCompilerErrors, ReportedAtTheirLines) {
	ZMScriptAnalysisEnvironment environment;
	const char *source = "extends RefCounted\n"
						 "var a := 1\n"
						 "\n"
						 "class Inner:\n"
						 "\tvar b := 2\n";
	struct ErrorCase {
		const char *name;
		void (*tamper)(ZMScriptParser::ClassNode *p_root);
		const char *message;
		int line;
	};
	const ErrorCase cases[] = {
		{ "inner class named after an engine class",
				[](ZMScriptParser::ClassNode *p_root) {
					p_root->members[p_root->members_indices["Inner"]].class_node->identifier->name = "RefCounted";
				},
				"The class \"RefCounted\" shadows a native class", 4 },
		{ "base without engine class",
				[](ZMScriptParser::ClassNode *p_root) { p_root->base_type = ZMScriptParser::DataType(); },
				"Parser bug (please report): Empty native type in base class \"/zmscript-analysis/test.zm\"", 1 },
	};
	for (const ErrorCase &test : cases) {
		SCOPED_TRACE(test.name);
		ZMScriptAnalysisResult analysis = zmscript_analyze_source(source);
		ASSERT_EQ(analysis.analyze_error, OK) << analysis.errors;
		test.tamper(analysis.parser->get_tree());
		Ref<ZMScript> script;
		script.instantiate();
		script->set_path_cache("/zmscript-analysis/test.zm");
		ZMScriptCompiler compiler;
		EXPECT_NE(compiler.compile(analysis.parser.get(), script.ptr(), false), OK);
		EXPECT_EQ(compiler.get_error_message(), String(test.message));
		EXPECT_EQ(compiler.get_error_line(), test.line);
		EXPECT_FALSE(script->valid);
	}
}

// A function failing after one of its lambdas was compiled leaves nothing behind (the sanitizer
// build checks for leaks) and stores nothing on the script.
TEST(ZMScriptCompilerErrors, FailingFunctionDropsItsLambdas) {
	ZMScriptAnalysisEnvironment environment;
	const char *source = "extends RefCounted\n"
						 "func f():\n"
						 "\tvar l = func(): return 1\n"
						 "\tprint(l)\n";
	ZMScriptAnalysisResult analysis = zmscript_analyze_source(source);
	ASSERT_EQ(analysis.analyze_error, OK) << analysis.errors;
	ZMScriptParser::ClassNode *root = analysis.parser->get_tree();
	ZMScriptParser::Node *statement = root->members[root->members_indices["f"]].function->body->statements[1];
	Ref<ZMScript> script;
	script.instantiate();
	{
		ZMScriptCompiler first;
		ASSERT_EQ(first.compile(analysis.parser.get(), script.ptr(), false), OK);
		ASSERT_TRUE(script->valid);
		ASSERT_EQ(script->lambda_captures.size(), 1);
	}
	// Compiled again from the damaged tree, the script loses its old code and is no longer valid.
	const ZMScriptParser::Node::Type original = statement->type;
	statement->type = ZMScriptParser::Node::PATTERN;
	ZMScriptCompiler compiler;
	EXPECT_EQ(compiler.compile(analysis.parser.get(), script.ptr(), false), ERR_COMPILATION_FAILED);
	statement->type = original;
	EXPECT_EQ(compiler.get_error_message(),
			String("Compiler bug (please report): Unexpected node in parse tree while parsing expression."));
	EXPECT_EQ(compiler.get_error_line(), 4);
	EXPECT_FALSE(script->methods.has("f"));
	EXPECT_TRUE(script->lambda_captures.is_empty());
	EXPECT_FALSE(script->valid);
}

// What a lambda callable holds, redirected by a reload of its script.
TEST(ZMScriptCompilerReload, HeldLambdaPointersFollowTheNewCode) {
	ZMScriptAnalysisEnvironment environment;
	const std::string old_source = "extends RefCounted\n"
								   "func kept():\n\treturn func(x): return x + 1\n"
								   "func gains_capture(k):\n\treturn func(x): return x\n"
								   "func loses_lambda():\n\treturn func(x): return x\n"
								   "func wider():\n\treturn func(a, b = 1): return a + b\n"
								   "func narrower():\n\treturn func(a, b = 1): return a + b\n"
								   "class Inner:\n\tfunc f():\n\t\treturn func(): return 5\n";
	const std::string new_source = "extends RefCounted\n"
								   "func kept():\n\treturn func(x): return x + 100\n"
								   "func gains_capture(k):\n\treturn func(x): return x + k\n"
								   "func loses_lambda():\n\treturn 0\n"
								   "func wider():\n\treturn func(a, b = 1, c = 2): return a + b + c\n"
								   "func narrower():\n\treturn func(a, b): return a + b\n"
								   "class Inner:\n\tfunc f():\n\t\treturn func(): return 6\n";
	ZMCompiledScript compiled = zmcompiler_compile(old_source);
	ASSERT_EQ(compiled.error, OK) << compiled.message;
	ZMScript *script = compiled.script.ptr();
	ZMScript *inner = script->inner_classes["Inner"].ptr();

	const char *names[] = { "kept", "gains_capture", "loses_lambda", "wider", "narrower" };
	ZMScript::UpdatableFuncPtr held[6];
	for (int i = 0; i < 5; i++) {
		ASSERT_EQ(script->methods[names[i]]->lambdas.size(), 1) << names[i];
		held[i].function = script->methods[names[i]]->lambdas[0];
		script->add_updatable_pointer(&held[i]);
	}
	held[5].function = inner->methods["f"]->lambdas[0];
	inner->add_updatable_pointer(&held[5]);

	ZMScriptAnalysisResult analysis = zmscript_analyze_source(new_source);
	ASSERT_EQ(analysis.analyze_error, OK) << analysis.errors;
	ZMScriptCompiler compiler;
	ASSERT_EQ(compiler.compile(analysis.parser.get(), script, true), OK) << compiler.get_error_message().utf8().get_data();
	zmcompiler_verify_all(script, new_source);
	ASSERT_EQ(script->inner_classes["Inner"].ptr(), inner); // Kept by the keep-state reload.

	ASSERT_NE(held[0].function, nullptr);
	EXPECT_EQ(held[0].function, script->methods["kept"]->lambdas[0]);
	const Variant one = 1;
	const Variant *arguments[] = { &one };
	CallableCallError error;
	EXPECT_EQ(held[0].function->call(nullptr, arguments, 1, error), Variant(101));
	EXPECT_EQ(held[1].function, nullptr); // Gained a capture.
	EXPECT_EQ(held[2].function, nullptr); // Gone.
	EXPECT_EQ(held[3].function, script->methods["wider"]->lambdas[0]); // Old calls stay valid.
	EXPECT_EQ(held[4].function, nullptr); // A call with one argument would fail.
	ASSERT_NE(held[5].function, nullptr);
	EXPECT_EQ(held[5].function->call(nullptr, nullptr, 0, error), Variant(6));

	for (ZMScript::UpdatableFuncPtr &pointer : held) {
		ZMScript::remove_updatable_pointer(&pointer);
	}
	EXPECT_TRUE(script->updatable_pointers.is_empty());
	EXPECT_TRUE(inner->updatable_pointers.is_empty());
}

// The export, ready-time, group and remote-call data the annotations publish on the tree, set
// here directly on an analysed tree.
TEST(ZMScriptCompilerClasses, UsesAnnotationData) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends RefCounted\n"
							   "var speed: int = 3\n"
							   "var later: Array[int] = [1, 2]\n"
							   "var loose\n"
							   "func ping():\n"
							   "\tpass\n";
	ZMScriptAnalysisResult analysis = zmscript_analyze_source(source);
	ASSERT_EQ(analysis.analyze_error, OK) << analysis.errors;
	ZMScriptParser::ClassNode *root = analysis.parser->get_tree();
	ZMScriptParser::VariableNode *speed = root->members[root->members_indices["speed"]].variable;
	speed->exported = true;
	speed->export_info = PropertyInfo(Variant::INT, "speed", PROPERTY_HINT_RANGE, "0,10", PROPERTY_USAGE_DEFAULT);
	ZMScriptParser::VariableNode *loose = root->members[root->members_indices["loose"]].variable;
	loose->exported = true;
	loose->export_info = PropertyInfo(Variant::STRING, "loose", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT);
	root->members[root->members_indices["later"]].variable->onready = true;
	root->onready_used = true;
	Dictionary rpc;
	rpc["call_local"] = true;
	root->members[root->members_indices["ping"]].function->rpc_config = rpc;
	// A group between `speed` and `later`.
	ZMScriptParser::AnnotationNode group;
	group.name = "@export_group";
	group.export_info = PropertyInfo(Variant::NIL, "Stats", PROPERTY_HINT_NONE, "stats_", PROPERTY_USAGE_GROUP);
	ZMScriptParser::ClassNode::Member group_member;
	group_member.type = ZMScriptParser::ClassNode::Member::GROUP;
	group_member.annotation = &group;
	root->members.insert(root->members_indices["later"], group_member);

	Ref<ZMScript> script;
	script.instantiate();
	ZMScriptCompiler compiler;
	const Error error = compiler.compile(analysis.parser.get(), script.ptr(), false);
	root->members.remove_at(root->members_indices["later"]);
	ASSERT_EQ(error, OK) << compiler.get_error_message().utf8().get_data();
	zmcompiler_verify_all(script.ptr(), source);

	EXPECT_EQ(script->member_indices["speed"].index, 0);
	EXPECT_EQ(script->member_indices["@group_1_Stats"].index, 1);
	EXPECT_EQ(script->member_indices["later"].index, 2);
	EXPECT_EQ(script->member_indices["loose"].index, 3);
	const PropertyInfo &group_info = script->member_indices["@group_1_Stats"].property_info;
	EXPECT_EQ(group_info.name, String("Stats"));
	EXPECT_EQ(group_info.hint_string, String("stats_"));
	EXPECT_EQ(group_info.usage, uint32_t(PROPERTY_USAGE_GROUP));
	const PropertyInfo &speed_info = script->member_indices["speed"].property_info;
	EXPECT_EQ(speed_info.type, Variant::INT);
	EXPECT_EQ(speed_info.hint, PROPERTY_HINT_RANGE);
	EXPECT_EQ(speed_info.hint_string, String("0,10"));
	// An untyped exported variable takes its type from the export.
	EXPECT_EQ(script->member_indices["loose"].property_info.type, Variant::STRING);
	EXPECT_EQ(script->rpc_config["ping"], Variant(rpc));
	EXPECT_EQ(script->get_reference_count(), 1); // No static data: nothing else keeps it.

	// The ready-time typed array is built empty at creation and assigned when ready.
	ASSERT_NE(script->implicit_ready_function, nullptr);
	EXPECT_EQ(script->implicit_ready_function->name, StringName("@implicit_ready"));
	const std::vector<std::string> at_new = zmscript_opcode_sequence(*script->implicit_initializer);
	const std::vector<std::string> at_ready = zmscript_opcode_sequence(*script->implicit_ready_function);
	EXPECT_EQ(std::count(at_new.begin(), at_new.end(), "OP_MAKE_TYPED_ARRAY"), 1)
			<< zmscript_list_instructions(*script->implicit_initializer);
	const std::string ready_listing = zmscript_list_instructions(*script->implicit_ready_function);
	EXPECT_NE(ready_listing.find("member[2]"), std::string::npos) << ready_listing;
	EXPECT_EQ(ready_listing.find("member[0]"), std::string::npos) << ready_listing;
	EXPECT_EQ(std::count(at_ready.begin(), at_ready.end(), "OP_END"), 1);
}

TEST(ZMScriptCompilerCode, AssignmentTargets) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends Resource\n"
							   "static var counter := 1\n"
							   "var guarded: int:\n\tset(value):\n\t\tguarded = value\n"
							   "var pos := Vector2()\n"
							   "func set_static():\n\tcounter = 5\n"
							   "func bump_static():\n\tcounter += 1\n"
							   "func through_setter():\n\tguarded = 2\n"
							   "func through_self_setter():\n\tself.guarded = 2\n"
							   "func engine_property():\n\tresource_name = \"x\"\n"
							   "func member_component():\n\tpos.x = 1.0\n"
							   "func nested(d: Dictionary):\n\td[\"k\"][0].x = 1.0\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message << " at " << compiled.line;
	const ZMCompilerSequenceCase cases[] = {
		{ "set_static", { "OP_SET_STATIC", "OP_END" } },
		{ "bump_static", { "OP_GET_STATIC", "OP_OPERATOR_DIRECT", "OP_SET_STATIC", "OP_END" } },
		{ "through_setter", { "OP_CALL", "OP_SET_NIL", "OP_END" } },
		{ "through_self_setter", { "OP_SET_NAMED", "OP_END" } },
		{ "engine_property", { "OP_SET_SELF_PROPERTY", "OP_END" } },
		{ "member_component", { "OP_SET_NAMED_DIRECT", "OP_END" } },
		// Each level is read out, changed and stored back into the level above; a shared value
		// (changed in place) skips the remaining stores.
		{ "nested", { "OP_GET_KEY_DIRECT", "OP_GET_KEY", "OP_SET_NAMED", "OP_JUMP_IF_SHARED", "OP_GET_KEY_DIRECT",
							"OP_SET_KEY", "OP_JUMP_IF_SHARED", "OP_SET_KEY_DIRECT", "OP_SET_NIL", "OP_SET_NIL", "OP_END" } },
	};
	for (const ZMCompilerSequenceCase &test : cases) {
		ZMScriptFunction *function = compiled.script->methods[test.function];
		ASSERT_NE(function, nullptr) << test.function;
		EXPECT_EQ(zmscript_opcode_sequence(*function), test.opcodes)
				<< test.function << "\n" << zmscript_list_instructions(*function);
	}
}

TEST(ZMScriptCompilerLimits, TensOfThousandsOfLocalsAndConstants) {
	ZMScriptAnalysisEnvironment environment;
	constexpr int count = 20000;
	std::string source = "extends RefCounted\nstatic func f() -> int:\n";
	for (int i = 0; i < count; i++) {
		source += "\tvar v" + std::to_string(i) + " := " + std::to_string(i * 3) + "\n";
	}
	source += "\treturn v" + std::to_string(count - 1) + " + v1\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message;
	const ZMScriptFunction *function = compiled.script->methods["f"];
	EXPECT_EQ(function->constants.size(), count);
	EXPECT_GE(function->stack_size, count + 3);
	EXPECT_EQ(zmcompiler_call(compiled.script.ptr(), "f"), Variant((count - 1) * 3 + 3));
}

// A whole small class: its member loop compiles to an integer loop adding into the member slot.
TEST(ZMScriptCompilerCode, ReadyFunctionOfASmallClass) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends RefCounted\n"
							   "var count := 0\n"
							   "func _ready():\n"
							   "\tprint(\"ready\")\n"
							   "\tfor i in 3:\n"
							   "\t\tcount += i\n"
							   "\tprint(count)\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message;
	const ZMScriptFunction &ready = *compiled.script->methods["_ready"];
	const std::vector<std::string> expected = { "OP_CALL_GLOBAL", "OP_SET_NIL", "OP_COPY", "OP_ITERATE_BEGIN_INT",
		"OP_JUMP", "OP_ITERATE_INT", "OP_OPERATOR_DIRECT", "OP_COPY", "OP_JUMP", "OP_CALL_GLOBAL", "OP_SET_NIL", "OP_END" };
	EXPECT_EQ(zmscript_opcode_sequence(ready), expected) << zmscript_list_instructions(ready);
	EXPECT_NE(zmscript_list_instructions(ready).find("OP_OPERATOR_DIRECT member[0]"), std::string::npos)
			<< zmscript_list_instructions(ready);
	// `count` starts as an int in the implicit initialiser.
	ASSERT_NE(compiled.script->implicit_initializer, nullptr);
	const std::vector<std::string> at_new = zmscript_opcode_sequence(*compiled.script->implicit_initializer);
	EXPECT_EQ(at_new.back(), "OP_END");
	EXPECT_GE(at_new.size(), 2u);
}

namespace {

// Scripts with real export, group and onready annotations (not trees edited after analysis)
// analyse and compile, their exported members in place.
TEST(ZMScriptCompilerClasses, AnnotatedScriptsCompile) {
	ZMScriptAnalysisEnvironment environment;
	const char *const sources[] = {
		"extends RefCounted\n@export var speed := 1\n",
		"extends RefCounted\n@export_group(\"Stats\")\n@export var speed := 1\nvar other := 2\n",
		"@export_group(\"Stats\", \"stats_\")\n@export var speed := 1\n@export_subgroup(\"Inner\")\n@export var other := 2\n",
	};
	for (const char *source : sources) {
		ZMCompiledScript compiled = zmcompiler_compile(source);
		ASSERT_EQ(compiled.error, OK) << source << ": " << compiled.message << "\n" << compiled.analysis.errors;
		EXPECT_TRUE(compiled.script->member_indices.has(StringName("speed"))) << source;
	}
}

} // namespace
