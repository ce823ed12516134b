// Typing tables: the types, name sources, folded values and conversion flags analysis leaves on
// the tree, read from the typed tree dump.
#include "tests/modules/zmscript/zmscript_analysis_environment.h"

#include <gtest/gtest.h>

namespace {

struct ZMScriptTypingCase {
	const char *source;
	const char *expected_line;
};

class ZMScriptAnalyzerTyping : public ::testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;
};

TEST_F(ZMScriptAnalyzerTyping, Smoke) {
	ZMScriptAnalysisResult result = zmscript_analyze_source("var a := 1\nvar b = 2.5\nconst C = 1 + 2\nfunc f() -> int:\n\treturn 1.0\n");
	EXPECT_EQ(result.errors, "");
	EXPECT_EQ(result.tree, "");
}

} // namespace
