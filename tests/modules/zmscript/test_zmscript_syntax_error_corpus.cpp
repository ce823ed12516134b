// The syntax-error scripts: each marks its offending line with "# expect error: <message>".
#include "modules/zmscript/zmscript_parser.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

#include "tests/modules/zmscript/zmscript_corpus_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const char *const zmscript_expect_error_marker = "# expect error: ";

struct ZMScriptCorpusScript {
	std::string name;
	std::string source;
	int expected_line = 0;
	std::string expected_message;
};

std::vector<ZMScriptCorpusScript> zmscript_load_error_corpus() {
	std::vector<ZMScriptCorpusScript> scripts;
	const std::filesystem::path folder = ZEMLO_TESTS_DIR "/modules/zmscript/scripts/syntax_errors";
	for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(folder)) {
		if (entry.path().extension() != ".zm") {
			continue;
		}
		ZMScriptCorpusScript script;
		script.name = entry.path().filename().string();
		std::ifstream file(entry.path(), std::ios::binary);
		std::stringstream contents;
		contents << file.rdbuf();
		script.source = contents.str();
		std::istringstream lines(script.source);
		std::string line;
		for (int number = 1; std::getline(lines, line); number++) {
			const size_t marker = line.find(zmscript_expect_error_marker);
			if (marker != std::string::npos && script.expected_line == 0) {
				script.expected_line = number;
				script.expected_message = line.substr(marker + strlen(zmscript_expect_error_marker));
			}
		}
		scripts.push_back(script);
	}
	std::sort(scripts.begin(), scripts.end(),
			[](const ZMScriptCorpusScript &a, const ZMScriptCorpusScript &b) { return a.name < b.name; });
	return scripts;
}

void zmscript_expect_first_error(const ZMScriptParser &p_parser, const ZMScriptCorpusScript &p_script,
		const std::string &p_message, const char *p_form) {
	ASSERT_FALSE(p_parser.get_errors().is_empty()) << p_script.name << " (" << p_form << ")";
	const ZMScriptParser::ParserError &first = p_parser.get_errors().front()->get();
	EXPECT_EQ(first.start_line, p_script.expected_line) << p_script.name << " (" << p_form << ")";
	EXPECT_EQ(zmscript_utf8(first.message), p_message) << p_script.name << " (" << p_form << ")";
}

} // namespace

TEST(ZMScriptSyntaxErrorCorpusTest, FirstErrorIsOnTheMarkedLine) {
	const std::vector<ZMScriptCorpusScript> scripts = zmscript_load_error_corpus();
	ASSERT_GE(scripts.size(), 30u);
	for (const ZMScriptCorpusScript &script : scripts) {
		ASSERT_NE(script.expected_line, 0) << script.name << " has no expected error";
		const String source = String::utf8(script.source.c_str());
		ZMScriptParser text_parser;
		text_parser.parse_source_text(source, "res://" + String::utf8(script.name.c_str()), false);
		zmscript_expect_first_error(text_parser, script, script.expected_message, "source");

		ZMScriptParser binary_parser;
		binary_parser.parse_token_buffer(zmscript_write_binary(source), "res://corpus.zmc");
		zmscript_expect_first_error(binary_parser, script, zmscript_corpus_binary_message(script.expected_message), "binary");
	}
}
