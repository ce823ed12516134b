// Test support: reads the markers of the script corpus's programs.
#include "tests/modules/zmscript/zmscript_corpus_program.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string zmcorpus_trimmed(const std::string &p_text) {
	const size_t begin = p_text.find_first_not_of(" \t");
	if (begin == std::string::npos) {
		return std::string();
	}
	const size_t end = p_text.find_last_not_of(" \t\r");
	return p_text.substr(begin, end - begin + 1);
}

} // namespace

ZMCorpusProgram zmcorpus_read(const std::filesystem::path &p_path) {
	ZMCorpusProgram program;
	std::ifstream file(p_path, std::ios::binary);
	program.source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	std::istringstream lines(program.source);
	std::string line;
	int number = 0;
	const std::string output_mark = "# expect: ";
	const std::string error_mark = "# expect error: ";
	const std::string stderr_mark = "# expect stderr: ";
	const std::string property_mark = "# scene property: ";
	const std::string setting_mark = "# project setting: ";
	while (std::getline(lines, line)) {
		number++;
		if (line.rfind("# needs: Node", 0) == 0) {
			program.needs_scene_tree = true;
		}
		if (line.rfind(property_mark, 0) == 0) {
			const std::string assignment = line.substr(property_mark.size());
			const size_t equals = assignment.find('=');
			if (equals != std::string::npos) {
				program.scene_properties.emplace_back(zmcorpus_trimmed(assignment.substr(0, equals)),
						zmcorpus_trimmed(assignment.substr(equals + 1)));
			}
			continue;
		}
		if (line.rfind(setting_mark, 0) == 0) {
			const std::string assignment = line.substr(setting_mark.size());
			const size_t equals = assignment.find('=');
			if (equals != std::string::npos) {
				program.project_settings.emplace_back(zmcorpus_trimmed(assignment.substr(0, equals)),
						zmcorpus_trimmed(assignment.substr(equals + 1)) == "true");
			}
			continue;
		}
		size_t at = line.find(output_mark);
		if (at != std::string::npos) {
			program.output.push_back(line.substr(at + output_mark.size()));
			continue;
		}
		at = line.find(error_mark);
		if (at != std::string::npos) {
			program.reports.push_back("SCRIPT ERROR: Parse Error: " + line.substr(at + error_mark.size()));
			program.error_lines.push_back(number);
			continue;
		}
		at = line.find(stderr_mark);
		if (at != std::string::npos) {
			program.reports.push_back(line.substr(at + stderr_mark.size()));
		}
	}
	return program;
}

std::vector<std::pair<int, std::string>> zmcorpus_read_errors(const std::filesystem::path &p_path, bool p_first_only,
		std::vector<std::string> &r_reports) {
	std::ifstream file(p_path, std::ios::binary);
	const std::string error_mark = "# expect error: ";
	const std::string stderr_mark = "# expect stderr: ";
	std::vector<std::pair<int, std::string>> errors;
	std::string line;
	int code_line = 0;
	for (int number = 1; std::getline(file, line); number++) {
		const size_t marker = line.find(error_mark);
		const size_t first = line.find_first_not_of(" \t");
		const bool marker_only = marker != std::string::npos && first == marker;
		if (!marker_only && first != std::string::npos && line[first] != '#') {
			code_line = number;
		}
		const size_t report = line.find(stderr_mark);
		if (report != std::string::npos) {
			r_reports.push_back(zmcorpus_trimmed(line.substr(report + stderr_mark.size())));
		}
		if (marker == std::string::npos || (p_first_only && !errors.empty())) {
			continue;
		}
		errors.emplace_back(marker_only && !p_first_only ? code_line : number, zmcorpus_trimmed(line.substr(marker + error_mark.size())));
	}
	std::stable_sort(errors.begin(), errors.end(),
			[](const std::pair<int, std::string> &a, const std::pair<int, std::string> &b) { return a.first < b.first; });
	return errors;
}

static std::vector<std::filesystem::path> zmcorpus_zm_files_in(const std::filesystem::path &p_folder) {
	std::vector<std::filesystem::path> files;
	std::error_code failed;
	for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(p_folder, failed)) {
		if (entry.path().extension() == ".zm") {
			files.push_back(entry.path());
		}
	}
	std::sort(files.begin(), files.end());
	return files;
}

std::vector<std::filesystem::path> zmcorpus_error_files(const std::string &p_folder) {
	return zmcorpus_zm_files_in(std::filesystem::path(ZEMLO_TESTS_DIR "/modules/zmscript/scripts") / p_folder);
}

std::vector<std::filesystem::path> zmcorpus_files() {
	return zmcorpus_zm_files_in(ZEMLO_TESTS_DIR "/modules/zmscript/corpus");
}

std::string zmscript_corpus_binary_message(std::string p_message) {
	const std::string quote = "identifier \"";
	const size_t at = p_message.find(quote);
	if (at != std::string::npos) {
		const size_t open = at + quote.size();
		p_message.erase(open, p_message.find('"', open) - open);
	}
	return p_message;
}

std::string zmcorpus_join(const std::vector<std::string> &p_lines) {
	std::string text;
	for (const std::string &line : p_lines) {
		text += line + "\n";
	}
	return text;
}
