// Test support for analysis: the script cache, the language with its globals and the language's
// utility functions for one test, and a parse followed by analysis.
#pragma once

#include "modules/zmscript/zmscript_parser.h"

#include <memory>
#include <string>

class ZMScriptCache;
class ZMScriptLanguage;

class ZMScriptAnalysisEnvironment {
	ZMScriptCache *cache = nullptr;
	ZMScriptLanguage *language = nullptr;

public:
	ZMScriptAnalysisEnvironment();
	~ZMScriptAnalysisEnvironment();
	ZMScriptAnalysisEnvironment(const ZMScriptAnalysisEnvironment &) = delete;
	ZMScriptAnalysisEnvironment &operator=(const ZMScriptAnalysisEnvironment &) = delete;
};

struct ZMScriptAnalysisResult {
	std::unique_ptr<ZMScriptParser> parser;
	Error parse_error = OK;
	Error analyze_error = OK;
	std::string errors;
	std::string tree;
};

// Parses `p_source` as the script at `p_path` and analyses it; the errors are "line:column message"
// lines and the tree is the typed dump.
ZMScriptAnalysisResult zmscript_analyze_source(const std::string &p_source,
		const std::string &p_path = "/zmscript-analysis/test.zm");
