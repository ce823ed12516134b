// The compiler: class preparation, compiled functions checked by the verifier, their opcode
// sequences, their results when run, and compile errors at their lines.
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_compiler.h"
#include "modules/zmscript/zmscript_function.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_bytecode_tools.h"

#include <gtest/gtest.h>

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
	for (size_t i = 0; i < functions.size(); i++) {
		for (ZMScriptFunction *lambda : functions[i]->lambdas) {
			functions.push_back(lambda);
		}
	}
	for (ZMScriptFunction *function : functions) {
		for (const std::string &fault : zmscript_verify_function(*function, p_script->member_indices.size())) {
			ADD_FAILURE() << String(function->name).utf8().get_data() << ": " << fault << "\n"
						  << zmscript_list_instructions(*function) << "\nin:\n"
						  << p_source;
		}
	}
	for (const KeyValue<StringName, Ref<ZMScript>> &inner : p_script->inner_classes) {
		zmcompiler_verify_all(inner.value.ptr(), p_source);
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

TEST(ZMScriptCompilerSmoke, BriefExample) {
	ZMScriptAnalysisEnvironment environment;
	const std::string source = "extends RefCounted\n"
							   "var count := 0\n"
							   "func _ready():\n"
							   "\tprint(\"ready\")\n"
							   "\tfor i in 3:\n"
							   "\t\tcount += i\n"
							   "\tprint(count)\n"
							   "static func sum(n: int) -> int:\n"
							   "\tvar total := 0\n"
							   "\tfor i in n:\n"
							   "\t\ttotal += i\n"
							   "\treturn total\n";
	ZMCompiledScript compiled = zmcompiler_compile(source);
	ASSERT_EQ(compiled.error, OK) << compiled.message << " at " << compiled.line;
	ZMScriptFunction *ready = compiled.script->methods["_ready"];
	std::cout << zmscript_list_instructions(*ready) << std::endl;
	std::cout << zmscript_list_instructions(*compiled.script->methods["sum"]) << std::endl;
	EXPECT_EQ(zmcompiler_call(compiled.script.ptr(), "sum", { 5 }), Variant(10));
}
