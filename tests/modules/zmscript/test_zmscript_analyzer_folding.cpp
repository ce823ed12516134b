// Constant folding: operators, conditionals, casts, type tests, collections (read-only), math
// utility functions and the language's constant utility functions, with constant arguments.
#include "core/math/color.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

#include <gtest/gtest.h>

namespace {

using ZMScriptFoldingParser = ZMScriptParser;

// The folded value of the class constant `p_name`; nil when it is not a folded constant.
Variant zmscript_folded_constant(const ZMScriptAnalysisResult &p_result, const char *p_name) {
	const ZMScriptFoldingParser::ClassNode *head = p_result.parser->get_tree();
	if (head == nullptr || !head->has_member(p_name)) {
		return Variant();
	}
	const ZMScriptFoldingParser::ClassNode::Member &member = head->get_member(p_name);
	if (member.type != ZMScriptFoldingParser::ClassNode::Member::CONSTANT || member.constant->initializer == nullptr ||
			!member.constant->initializer->is_constant) {
		return Variant();
	}
	return member.constant->initializer->reduced_value;
}

struct ZMScriptFoldingCase {
	const char *expression;
	Variant expected;
};

TEST(ZMScriptAnalyzerFolding, ConstantExpressionsFoldToTheirValues) {
	ZMScriptAnalysisEnvironment environment;
	const ZMScriptFoldingCase cases[] = {
		{ "2 + 3 * 4", 14 },
		{ "-5", -5 },
		{ "10 / 4", 2 },
		{ "7 % 3", 1 },
		{ "2 ** 10", 1024 },
		{ "1 << 4", 16 },
		{ "not true", false },
		{ "1 if false else 2", 2 },
		{ "2.5 as int", 2 },
		{ "5 is int", true },
		{ "\"5\" is String", true },
		{ "null == null", true },
		{ "\"a\" + \"b\"", "ab" },
		{ "{\"a\": 7}[\"a\"]", 7 },
		{ "[4, 5][1]", 5 },
		{ "Vector2(3, 4).x", 3.0 },
		{ "sqrt(16.0)", 4.0 },
		{ "abs(-3)", 3 },
		{ "len(\"four\")", 4 },
		{ "char(65)", "A" },
		{ "ord(\"A\")", 65 },
		{ "PI * 2", 6.283185307179586 },
		{ "Vector2.AXIS_Y", 1 },
	};
	std::string source;
	for (size_t i = 0; i < std::size(cases); i++) {
		source += "const C" + std::to_string(i) + " = " + cases[i].expression + "\n";
	}
	ZMScriptAnalysisResult result = zmscript_analyze_source(source);
	ASSERT_EQ(result.errors, "");
	for (size_t i = 0; i < std::size(cases); i++) {
		const std::string name = "C" + std::to_string(i);
		const Variant folded = zmscript_folded_constant(result, name.c_str());
		EXPECT_EQ(folded.get_type(), cases[i].expected.get_type()) << cases[i].expression;
		EXPECT_TRUE(folded == cases[i].expected) << cases[i].expression << " gave " << zmscript_utf8(String(folded));
	}
}

TEST(ZMScriptAnalyzerFolding, ConstantCollectionsAreReadOnlyAndTyped) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptAnalysisResult result = zmscript_analyze_source("const JOINED = [1, 2] + [3]\n"
															 "const TABLE = {\"k\": [1]}\n"
															 "const TYPED: Array[int] = [1, 2]\n"
															 "const BUILT = Array([1, 2])\n"
															 "const COLOR = Color8(255, 0, 0)\n");
	ASSERT_EQ(result.errors, "");
	const Array joined = zmscript_folded_constant(result, "JOINED");
	EXPECT_EQ(joined.size(), 3);
	EXPECT_TRUE(joined.is_read_only());
	const Dictionary table = zmscript_folded_constant(result, "TABLE");
	EXPECT_TRUE(table.is_read_only());
	EXPECT_TRUE(Array(table["k"]).is_read_only()) << "nested literals are folded read-only too";
	const Array typed = zmscript_folded_constant(result, "TYPED");
	EXPECT_TRUE(typed.is_read_only());
	EXPECT_EQ(typed.get_typed_builtin(), Variant::INT);
	const Array built = zmscript_folded_constant(result, "BUILT");
	EXPECT_EQ(built.size(), 2);
	EXPECT_TRUE(built.is_read_only());
	EXPECT_TRUE(zmscript_folded_constant(result, "COLOR") == Variant(Color(1, 0, 0, 1)));
}

TEST(ZMScriptAnalyzerFolding, NonConstantPartsAndRandomFunctionsDoNotFold) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptAnalysisResult result = zmscript_analyze_source("var x = 1\n"
															 "const A = x + 1\n"
															 "const B = 1 if x else 2\n"
															 "const C = randi()\n"
															 "const D = range(3)\n");
	EXPECT_EQ(result.errors, "2:11 Assigned value for constant \"A\" isn't a constant expression.\n"
							 "3:11 Assigned value for constant \"B\" isn't a constant expression.\n"
							 "4:11 Assigned value for constant \"C\" isn't a constant expression.\n"
							 "5:11 Assigned value for constant \"D\" isn't a constant expression.\n");
}

} // namespace
