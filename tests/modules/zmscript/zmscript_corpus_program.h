// Test support: a program of the script corpus with what it must print and report, read from its markers.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ZMCorpusProgram {
	std::string source;
	std::vector<std::string> output;
	// Engine reports as printed: "SCRIPT ERROR: Parse Error: M" or another report's first line.
	std::vector<std::string> reports;
	// The source line of each expected parse error, in order.
	std::vector<int> error_lines;
	// Values the main scene gives the root node, as text of the scene format ("name", "value").
	std::vector<std::pair<std::string, std::string>> scene_properties;
	// Settings of the game's project ("name", "true" or "false"); only whole games have them.
	std::vector<std::pair<std::string, bool>> project_settings;
	bool needs_scene_tree = false;
};

// Reads a corpus file: "# expect: ", "# expect error: " and "# expect stderr: " anywhere on a line,
// "# needs: Node", "# scene property: name = value" and "# project setting: name = true|false" at a
// line's start.
ZMCorpusProgram zmcorpus_read(const std::filesystem::path &p_path);

// The ".zm" files of the corpus folder in name order.
std::vector<std::filesystem::path> zmcorpus_files();

// An error script's expected errors as (line, message), ordered by line. A marker alone on its line
// names another error of the code line above it. With `p_first_only`, only the first marker counts:
// a syntax error ends the parse. Other engine reports ("# expect stderr: ") go to `r_reports`.
std::vector<std::pair<int, std::string>> zmcorpus_read_errors(const std::filesystem::path &p_path, bool p_first_only,
		std::vector<std::string> &r_reports);

// The ".zm" files of a folder under the script tests' "scripts" folder, in name order.
std::vector<std::filesystem::path> zmcorpus_error_files(const std::string &p_folder);

// An error message as read from binary tokens, which carry no source text: a quoted identifier reads as "".
std::string zmscript_corpus_binary_message(std::string p_message);

// Lines joined with a newline after each, for comparisons.
std::string zmcorpus_join(const std::vector<std::string> &p_lines);
