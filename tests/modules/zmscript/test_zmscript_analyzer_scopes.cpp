// Names that live outside the script (autoload singletons) and names a lambda takes from the
// function around it.
#include "core/config/project_settings.h"
#include "drivers/unix/file_access_unix.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using ZMScriptScopesParser = ZMScriptParser;

class ZMScriptAnalyzerAutoloads : public ::testing::Test {
protected:
	// The settings come first: the language reads its own settings when it starts.
	ProjectSettings settings;
	ZMScriptAnalysisEnvironment environment;
	TempDir project;

	ZMScriptAnalyzerAutoloads() {
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
		project.write("game_state.zm", "const LIVES := 3\nfunc score() -> int:\n\treturn 10\n");
		project.write("hud.tscn", "[gd_scene format=3]\n");
		settings.add_autoload({ StringName("GameState"), project.str("game_state.zm"), true });
		settings.add_autoload({ StringName("Hud"), project.str("hud.tscn"), true });
		settings.add_autoload({ StringName("Hidden"), project.str("game_state.zm"), false });
	}
};

TEST_F(ZMScriptAnalyzerAutoloads, SingletonNamesAreTypedFromTheirScript) {
	ZMScriptAnalysisResult result = zmscript_analyze_source("var score := GameState.score()\n"
															 "var lives := GameState.LIVES\n"
															 "var hud = Hud\n",
			project.path("main.zm"));
	EXPECT_EQ(result.errors, "");
	EXPECT_NE(result.tree.find("var score: = GameState.score()  => int"), std::string::npos) << result.tree;
	EXPECT_NE(result.tree.find("var lives: = GameState.LIVES  => int (int 3)"), std::string::npos) << result.tree;
	// A scene autoload without a running scene tree is known only as a Node.
	EXPECT_NE(result.tree.find("var hud = Hud  => ~Node"), std::string::npos) << result.tree;
}

TEST_F(ZMScriptAnalyzerAutoloads, AutoloadsInClassNamesAndBases) {
	EXPECT_EQ(zmscript_analyze_source("extends GameState\nvar copy := LIVES\n", project.path("a.zm")).errors, "");
	EXPECT_EQ(zmscript_analyze_source("extends Hud\n", project.path("b.zm")).errors,
			"1:9 Singleton Hud is not a ZMScript.\n");
	EXPECT_EQ(zmscript_analyze_source("class GameState:\n\tpass\n", project.path("c.zm")).errors,
			"1:7 Class \"GameState\" hides an autoload singleton.\n");
	EXPECT_EQ(zmscript_analyze_source("var x = Hidden\n", project.path("d.zm")).errors,
			"1:9 Identifier \"Hidden\" not declared in the current scope.\n")
			<< "an autoload that is not a singleton is not a global name";
}

// The lambda stored in the initializer of the local `p_variable` of the class function `p_function`.
const ZMScriptScopesParser::LambdaNode *zmscript_local_lambda(const ZMScriptParser &p_parser, const char *p_function,
		int p_statement) {
	const ZMScriptScopesParser::FunctionNode *function = p_parser.get_tree()->get_member(p_function).function;
	const ZMScriptScopesParser::Node *statement = function->body->statements[p_statement];
	const ZMScriptScopesParser::VariableNode *variable = static_cast<const ZMScriptScopesParser::VariableNode *>(statement);
	return static_cast<const ZMScriptScopesParser::LambdaNode *>(variable->initializer);
}

TEST(ZMScriptAnalyzerLambdas, CapturesBecomeLeadingParametersAndSelfIsNoted) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptAnalysisResult result = zmscript_analyze_source("var member = 1\n"
															 "func make():\n"
															 "\tvar a = 1\n"
															 "\tvar b = 2\n"
															 "\tvar adds = func(x): return a + b + x + a\n"
															 "\tvar reads = func(): return member\n"
															 "\tvar nested = func(): return func(): return b\n");
	ASSERT_EQ(result.errors, "");
	const ZMScriptScopesParser::LambdaNode *adds = zmscript_local_lambda(*result.parser, "make", 2);
	ASSERT_EQ(adds->function->parameters.size(), 3);
	EXPECT_EQ(zmscript_utf8(adds->function->parameters[0]->identifier->name), "a");
	EXPECT_EQ(zmscript_utf8(adds->function->parameters[1]->identifier->name), "b");
	EXPECT_EQ(adds->function->parameters_indices[StringName("x")], 2);
	EXPECT_EQ(adds->captures.size(), 2) << "a second use of a captures nothing more";
	EXPECT_FALSE(adds->use_self);
	const ZMScriptScopesParser::LambdaNode *reads = zmscript_local_lambda(*result.parser, "make", 3);
	EXPECT_TRUE(reads->use_self);
	EXPECT_TRUE(reads->captures.is_empty());
	const ZMScriptScopesParser::LambdaNode *nested = zmscript_local_lambda(*result.parser, "make", 4);
	EXPECT_EQ(nested->captures.size(), 1) << "the outer lambda captures what the inner one uses";
}

TEST(ZMScriptAnalyzerLambdas, StaticContextReachesThroughLambdas) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptAnalysisResult result = zmscript_analyze_source("var member = 1\n"
															 "static var copy = member\n"
															 "static func outer():\n"
															 "\tvar l = func(): return member\n");
	EXPECT_EQ(result.errors, "2:19 Cannot access non-static variable \"member\" from a static variable initializer.\n"
							 "4:25 Cannot access non-static variable \"member\" from the static function \"outer()\".\n");
}

} // namespace

// The core's global constants fold to their values with their enumeration's type; a core enum
// names its members.
TEST(ZMScriptAnalyzerCoreConstants, ConstantsAndEnumsFold) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptAnalysisResult result = zmscript_analyze_source("var ok := OK\nvar side := SIDE_BOTTOM\nvar failed := Error.FAILED\n",
			"res://constants.zm");
	EXPECT_EQ(result.errors, "");
	EXPECT_NE(result.tree.find("var ok: = OK  => Error (Error 0)"), std::string::npos) << result.tree;
	EXPECT_NE(result.tree.find("var side: = SIDE_BOTTOM  => Side (Side 3)"), std::string::npos) << result.tree;
	EXPECT_NE(result.tree.find("var failed: = Error.FAILED  => Error (Error 1)"), std::string::npos) << result.tree;
	EXPECT_EQ(zmscript_analyze_source("var x = NOT_A_CONSTANT\n", "res://missing.zm").errors,
			"1:9 Identifier \"NOT_A_CONSTANT\" not declared in the current scope.\n");
}
