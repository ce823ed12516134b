// Test support for analysis: the environment and a parse followed by analysis.
#include "tests/modules/zmscript/zmscript_analysis_environment.h"

#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_utility_functions.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

ZMScriptAnalysisEnvironment::ZMScriptAnalysisEnvironment() {
	// The engine classes the analysed scripts extend and call.
	if (!ClassDB::class_exists("RefCounted") || !ClassDB::is_class_exposed("RefCounted")) {
		ClassDB::register_class<RefCounted>();
	}
	if (!ClassDB::class_exists("Resource") || !ClassDB::is_class_exposed("Resource")) {
		ClassDB::register_class<Resource>();
	}
	cache = memnew<ZMScriptCache>();
	language = memnew<ZMScriptLanguage>();
	language->init();
	ZMScriptUtilityFunctions::register_functions();
}

ZMScriptAnalysisEnvironment::~ZMScriptAnalysisEnvironment() {
	ZMScriptUtilityFunctions::unregister_functions();
	// As at engine shutdown: scripts that refer to themselves (a class naming itself in its own
	// code) are freed only once the language breaks the cycles.
	language->finish();
	memdelete(cache);
	memdelete(language);
}

ZMScriptAnalysisResult zmscript_analyze_source(const std::string &p_source, const std::string &p_path) {
	ZMScriptAnalysisResult result;
	result.parser = std::make_unique<ZMScriptParser>();
	result.parse_error = result.parser->parse_source_text(String::utf8(p_source.c_str()), String::utf8(p_path.c_str()),
			false);
	if (result.parse_error == OK) {
		ZMScriptAnalyzer analyzer(result.parser.get());
		result.analyze_error = analyzer.analyze();
		result.tree = zmscript_dump_typed_tree(*result.parser);
	}
	result.errors = zmscript_dump_errors(*result.parser);
	return result;
}
