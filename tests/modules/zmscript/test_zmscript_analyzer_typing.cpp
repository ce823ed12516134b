// Typing tables: the types, name sources, folded values and conversion flags analysis leaves on
// the tree, read from the typed tree dump ("~" marks a weak type, "[convert]" a run-time
// conversion, "= value" a folded constant).
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

class ZMScriptAnalyzerTyping : public ::testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;

	// Analyses the script, expects no error and every expected line (spaces around it trimmed) in
	// the typed dump.
	void expect_lines(const std::string &p_source, const std::vector<std::string> &p_lines) {
		ZMScriptAnalysisResult result = zmscript_analyze_source(p_source);
		ASSERT_EQ(result.parse_error, OK);
		EXPECT_EQ(result.errors, "");
		std::vector<std::string> dumped;
		std::istringstream lines(result.tree);
		std::string line;
		while (std::getline(lines, line)) {
			dumped.push_back(line.substr(line.find_first_not_of(' ')));
		}
		for (const std::string &expected : p_lines) {
			EXPECT_NE(std::find(dumped.begin(), dumped.end(), expected), dumped.end())
					<< "missing: " << expected << "\nin:\n"
					<< result.tree;
		}
	}
};

TEST_F(ZMScriptAnalyzerTyping, DeclarationsInferAndConvertConstants) {
	expect_lines("var untyped = 1\n"
				 "var hard := 1\n"
				 "var from_call := Vector2(1, 2)\n"
				 "var from_operator := hard * 2.0\n"
				 "var widened: float = 1\n"
				 "var narrowed: int = 2.5\n"
				 "const FOLDED := 1 + 2\n"
				 "var run_time: int = untyped\n",
			{
					"var untyped = 1  => ~int (int 1)",
					"var hard: = 1  => int (int 1)",
					"var from_call: = Vector2(1, 2)  => Vector2 (Vector2 (1.0, 2.0))",
					"var from_operator: = (hard@member_variable * 2.0)  => float",
					"var widened: float = 1  => float (float 1.0)",
					"var narrowed: int = 2.5  => int (int 2)",
					"const FOLDED: = (1 + 2)  => int (3)",
					"var run_time: int = untyped@member_variable  => int [convert]",
			});
}

TEST_F(ZMScriptAnalyzerTyping, ReturnsLoopsAndTypedLiterals) {
	expect_lines("var untyped = 1\n"
				 "func widen() -> float:\n"
				 "\tvar i := 1\n"
				 "\treturn i\n"
				 "func weak() -> int:\n"
				 "\treturn untyped\n"
				 "func array() -> Array[int]:\n"
				 "\treturn [1, 2]\n"
				 "func dictionary() -> Dictionary[String, int]:\n"
				 "\treturn {\"a\": 1}\n"
				 "func inferred():\n"
				 "\treturn 1\n"
				 "func nothing() -> void:\n"
				 "\treturn\n"
				 "func loops():\n"
				 "\tfor f: float in [1, 2]:\n"
				 "\t\tpass\n"
				 "\tfor k in range(3):\n"
				 "\t\tpass\n"
				 "\tfor key in {\"a\": 1}:\n"
				 "\t\tpass\n"
				 "\tfor p in PackedFloat32Array():\n"
				 "\t\tpass\n"
				 "\tfor v in Vector2i(1, 2):\n"
				 "\t\tpass\n"
				 "\tfor c in \"abc\":\n"
				 "\t\tpass\n"
				 "\tvar typed: Array[String] = []\n"
				 "\tfor s in typed:\n"
				 "\t\tpass\n",
			{
					"return i@local_variable  => int [convert]",
					"return untyped@member_variable  => ~int [convert]",
					"return [1, 2]  => Array[int]",
					"return {\"a\": 1}  => Dictionary[String, int]",
					"func inferred():  => ~int",
					"return  => null",
					"for f: float {float [convert]} in [1, 2]:",
					"for k {int} in range(3):",
					"for key {~Variant} in {\"a\": 1}:",
					"for p {float} in PackedFloat32Array():",
					"for v {int} in Vector2i(1, 2):",
					"for c {String} in \"abc\":",
					"for s {String} in typed@local_variable:",
			});
}

TEST_F(ZMScriptAnalyzerTyping, SpecialFunctionsCastsTestsAndSuper) {
	expect_lines("class Base:\n"
				 "\tfunc value() -> int:\n"
				 "\t\treturn 1\n"
				 "class Derived extends Base:\n"
				 "\tfunc value() -> int:\n"
				 "\t\treturn super() + 1\n"
				 "func _init():\n"
				 "\tpass\n"
				 "static func _static_init():\n"
				 "\tpass\n"
				 "func waits():\n"
				 "\tawait get_reference_count()\n"
				 "func checks():\n"
				 "\twaits()\n"
				 "\tvar cast := 1 as float\n"
				 "\tvar test := 1 is int\n"
				 "\tvar typed := [1] as Array[int]\n"
				 "\tvar axis := Vector2.AXIS_X\n",
			{
					"return (super.value() + 1)  => int",
					"func _init():  => /zmscript-analysis/test.zm",
					"static func _static_init():  => ~null",
					"waits()  => ~Variant coroutine",
					"var cast: = (1 as float)  => float (float 1.0)",
					"var test: = (1 is int)  => bool (bool true)",
					"var typed: = ([1] as Array[int])  => Array[int]",
					"var axis: = Vector2.AXIS_X  => Vector2.Axis (Vector2.Axis 0)",
			});
}

// One name could mean many things; the nearest declaration wins, and the source says which.
TEST_F(ZMScriptAnalyzerTyping, NamesResolveInScopeOrder) {
	expect_lines("const SHADOWED = 1\n"
				 "var member := 1\n"
				 "enum { ENUM_VALUE }\n"
				 "class Outer:\n"
				 "\tconst OUTER_CONSTANT = 2\n"
				 "\tclass Nested:\n"
				 "\t\tfunc names():\n"
				 "\t\t\tprint(OUTER_CONSTANT)\n"
				 "class Parent:\n"
				 "\tvar inherited := 1\n"
				 "class Child extends Parent:\n"
				 "\tfunc names():\n"
				 "\t\tprint(inherited)\n"
				 "func names(parameter):\n"
				 "\tvar local = 1\n"
				 "\tprint(local, parameter, member, SHADOWED, ENUM_VALUE)\n"
				 "\tvar SHADOWED = 2\n"
				 "\tprint(SHADOWED)\n"
				 "\tprint(RefCounted, get_reference_count)\n"
				 "\tprint(PI, TAU)\n"
				 "\tprint(sqrt, len)\n",
			{
					"print(OUTER_CONSTANT@member_constant)  => null",
					"print(inherited@member_variable)  => null",
					"print(local@local_variable, parameter@parameter, member@member_variable, SHADOWED@member_constant, "
					"ENUM_VALUE@member_constant)  => null",
					"print(SHADOWED@local_variable)  => null",
					"print(RefCounted@native_class, get_reference_count@inherited_variable)  => null",
					"print(PI, TAU)  => null",
					"print(sqrt, len)  => null",
			});
}

} // namespace
