// The analysis-error scripts: every "# expect error: <message>" line names one error that analysis
// must record at that line (a marker alone on a line belongs to the code line above it), with
// nothing else. Analysis runs in steps (signatures before bodies), so errors are compared by line,
// keeping their recorded order within a line.
#include "drivers/unix/file_access_unix.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_corpus_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct ZMScriptAnalyzerCorpusFile {
	std::string name;
	std::string path;
	std::string source;
	std::string expected;
};

std::vector<ZMScriptAnalyzerCorpusFile> zmscript_load_analyzer_corpus() {
	std::vector<ZMScriptAnalyzerCorpusFile> files;
	const std::filesystem::path folder = ZEMLO_TESTS_DIR "/modules/zmscript/scripts/analyzer_errors";
	for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(folder)) {
		if (entry.path().extension() != ".zm") {
			continue;
		}
		ZMScriptAnalyzerCorpusFile file;
		file.name = entry.path().filename().string();
		file.path = entry.path().string();
		std::ifstream in(entry.path(), std::ios::binary);
		std::stringstream contents;
		contents << in.rdbuf();
		file.source = contents.str();
		std::vector<std::string> engine_reports;
		for (const auto &[line, message] : zmcorpus_read_errors(entry.path(), false, engine_reports)) {
			file.expected += std::to_string(line) + " " + message + "\n";
		}
		files.push_back(file);
	}
	std::sort(files.begin(), files.end(),
			[](const ZMScriptAnalyzerCorpusFile &a, const ZMScriptAnalyzerCorpusFile &b) { return a.name < b.name; });
	return files;
}

// "line message" lines ordered by line, the order within a line kept.
std::string zmscript_errors_by_line(const std::string &p_errors, bool p_has_columns) {
	std::istringstream lines(p_errors);
	std::string line;
	std::vector<std::pair<int, std::string>> entries;
	while (std::getline(lines, line)) {
		const size_t number_end = line.find_first_not_of("0123456789");
		const size_t space = line.find(' ');
		entries.push_back({ std::stoi(line.substr(0, number_end)), line.substr(p_has_columns ? space : number_end) });
	}
	std::stable_sort(entries.begin(), entries.end(),
			[](const std::pair<int, std::string> &a, const std::pair<int, std::string> &b) { return a.first < b.first; });
	std::string result;
	for (const std::pair<int, std::string> &entry : entries) {
		result += std::to_string(entry.first) + entry.second + "\n";
	}
	return result;
}

TEST(ZMScriptAnalyzerErrorCorpus, EveryErrorAtItsLineInOrder) {
	const std::vector<ZMScriptAnalyzerCorpusFile> files = zmscript_load_analyzer_corpus();
	ASSERT_GE(files.size(), 5u);
	ZMScriptAnalysisEnvironment environment;
	// Class names fold to the scripts the cache reads from the corpus files themselves.
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	for (const ZMScriptAnalyzerCorpusFile &file : files) {
		SCOPED_TRACE(file.name);
		ZMScriptAnalysisResult result = zmscript_analyze_source(file.source, file.path);
		ASSERT_EQ(result.parse_error, OK) << result.errors;
		EXPECT_EQ(result.analyze_error, ERR_PARSE_ERROR);
		EXPECT_EQ(zmscript_errors_by_line(result.errors, true), zmscript_errors_by_line(file.expected, false));
	}
}

} // namespace

namespace {

// An index access in a match pattern names nothing: the error has no node of its own and takes the
// position the parser ended at.
TEST(ZMScriptAnalyzerErrorCorpus, PatternIndexAccessIsRefused) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptAnalysisResult result = zmscript_analyze_source("func f(list):\n\tmatch 1:\n\t\tlist[0]:\n\t\t\tpass\n");
	EXPECT_NE(result.errors.find(" Expression in match pattern must be a constant expression, an identifier, or an "
								 "attribute access (\"A.B\").\n"),
			std::string::npos)
			<< result.errors;
	EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1);
}

} // namespace
