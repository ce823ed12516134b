// The script corpus end to end: each program runs as a game's main script in the real runtime, once
// from source and once as binary tokens behind a remap, and must print and report what its markers say.
#include "tests/e2e/e2e_fixture.h"
#include "tests/modules/zmscript/zmscript_corpus_program.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

namespace {

// One program in one form: its project, the command line and what the run left.
struct E2ECorpusCase {
	std::string name;
	ZMCorpusProgram program;
	std::unique_ptr<E2EProject> project;
	std::vector<std::string> arguments;
	E2ERun run;
};

std::string e2e_corpus_scene(const ZMCorpusProgram &p_program) {
	std::string scene = "[zm_scene load_steps=2 format=3]\n\n"
						"[ext_resource type=\"Script\" path=\"res://main.zm\" id=\"1\"]\n\n"
						"[node name=\"Main\" type=\"Node\"]\n"
						"script = ExtResource(\"1\")\n";
	for (const auto &[name, value] : p_program.scene_properties) {
		scene += name + " = " + value + "\n";
	}
	return scene;
}

// The game of one program: the scene's root node carries "res://main.zm", as source or as tokens.
std::unique_ptr<E2EProject> e2e_corpus_project(const ZMCorpusProgram &p_program, bool p_binary) {
	std::unique_ptr<E2EProject> project = std::make_unique<E2EProject>();
	if (p_binary) {
		const Vector<uint8_t> tokens = zmscript_write_binary(String::utf8(p_program.source.c_str()));
		project->add_file("res://main.zmc", std::string(reinterpret_cast<const char *>(tokens.ptr()), tokens.size()));
		project->add_file("res://main.zm.remap", "[remap]\npath=\"res://main.zmc\"\n");
	} else {
		project->add_file("res://main.zm", p_program.source);
	}
	project->add_file("res://main.tscn", e2e_corpus_scene(p_program));
	project->set_setting("application/run/main_scene", "res://main.tscn");
	for (const auto &[name, value] : p_program.project_settings) {
		project->set_setting(name, value);
	}
	return project;
}

// Programs that fail to compile run no frame; the others run one, and the scene tree's programs
// quit themselves within a few fixed frames.
std::vector<std::string> e2e_corpus_arguments(const ZMCorpusProgram &p_program) {
	if (!p_program.error_lines.empty()) {
		return { "--headless", "--no-header", "--quit" };
	}
	if (p_program.needs_scene_tree) {
		return { "--headless", "--no-header", "--fixed-fps", "60", "--quit-after", "10" };
	}
	return { "--headless", "--no-header", "--quit-after", "1" };
}

// What standard error must hold: a parse error with the line it names, other reports by their first
// line. A script that does not compile still loads, and the loader of the scene's script says so.
std::string e2e_corpus_expected_reports(const ZMCorpusProgram &p_program) {
	std::string text;
	size_t parse_error = 0;
	for (const std::string &report : p_program.reports) {
		text += report + "\n";
		if (report.rfind("SCRIPT ERROR: Parse Error: ", 0) == 0 && parse_error < p_program.error_lines.size()) {
			text += "          at: ZMScript::reload (res://main.zm:" +
					std::to_string(p_program.error_lines[parse_error++]) + ")\n";
		}
	}
	if (!p_program.error_lines.empty()) {
		text += "ERROR: Failed to load script \"res://main.zm\" with error \"Parse error\".\n";
	}
	return text;
}

// Standard error without the source places of engine reports (their C++ files and lines change with
// every edit of the engine); the places of script errors stay, as they name the script's line.
std::string e2e_corpus_reports_of(const std::string &p_err) {
	std::istringstream lines(p_err);
	std::string line;
	std::string text;
	bool after_script_error = false;
	while (std::getline(lines, line)) {
		const bool is_place = line.find_first_not_of(' ') != std::string::npos &&
				line.compare(line.find_first_not_of(' '), 4, "at: ") == 0;
		if (!is_place || after_script_error) {
			text += line + "\n";
		}
		after_script_error = line.rfind("SCRIPT ERROR: ", 0) == 0;
	}
	return text;
}

// Script errors come in the order analysis finds them: each run of "SCRIPT ERROR" reports with their
// places, ordered by the line of the place (the order within a line kept).
std::string e2e_corpus_errors_by_line(const std::string &p_reports) {
	std::istringstream lines(p_reports);
	std::vector<std::string> all;
	for (std::string line; std::getline(lines, line);) {
		all.push_back(line);
	}
	std::string text;
	for (size_t i = 0; i < all.size();) {
		std::vector<std::pair<int, std::string>> run;
		const std::string place_mark = "          at: ZMScript::reload (";
		while (i + 1 < all.size() && all[i].rfind("SCRIPT ERROR: ", 0) == 0 && all[i + 1].rfind(place_mark, 0) == 0) {
			const size_t colon = all[i + 1].rfind(':');
			run.emplace_back(std::atoi(all[i + 1].c_str() + colon + 1), all[i] + "\n" + all[i + 1] + "\n");
			i += 2;
		}
		if (run.empty()) {
			text += all[i++] + "\n";
			continue;
		}
		std::stable_sort(run.begin(), run.end(),
				[](const std::pair<int, std::string> &a, const std::pair<int, std::string> &b) { return a.first < b.first; });
		for (const auto &entry : run) {
			text += entry.second;
		}
	}
	return text;
}

// Runs the cases a few at a time: each run is a process of its own.
void e2e_corpus_run_all(std::vector<E2ECorpusCase> &r_cases) {
	std::atomic<size_t> next{ 0 };
	const auto worker = [&]() {
		for (size_t index = next++; index < r_cases.size(); index = next++) {
			E2ECorpusCase &c = r_cases[index];
			c.run = c.project->run(c.arguments, 240);
		}
	};
	std::vector<std::thread> workers;
	for (int i = 0; i < 4; i++) {
		workers.emplace_back(worker);
	}
	for (std::thread &thread : workers) {
		thread.join();
	}
}

// The deepest program nests 2048 script calls, and every call level of the sanitized runtime takes
// several times the stack of a release build: the runs get a main thread stack to match.
class E2ECorpusLargeStack {
	rlimit saved{};
	bool changed = false;

public:
	E2ECorpusLargeStack() {
		if (getrlimit(RLIMIT_STACK, &saved) != 0) {
			return;
		}
		rlimit larger = saved;
		const rlim_t wanted = rlim_t(512) * 1024 * 1024;
		if (larger.rlim_max != RLIM_INFINITY && larger.rlim_max < wanted) {
			return;
		}
		larger.rlim_cur = wanted;
		changed = setrlimit(RLIMIT_STACK, &larger) == 0;
	}
	~E2ECorpusLargeStack() {
		if (changed) {
			setrlimit(RLIMIT_STACK, &saved);
		}
	}
	E2ECorpusLargeStack(const E2ECorpusLargeStack &) = delete;
	E2ECorpusLargeStack &operator=(const E2ECorpusLargeStack &) = delete;
};

using E2EZMScriptCorpusTest = E2ETest;

TEST_F(E2EZMScriptCorpusTest, EveryProgramPrintsAndReportsItsExpectedLinesFromSourceAndTokens) {
	const std::vector<std::filesystem::path> files = zmcorpus_files();
	ASSERT_FALSE(files.empty());
	std::vector<E2ECorpusCase> cases;
	for (const std::filesystem::path &file : files) {
		for (const bool binary : { false, true }) {
			E2ECorpusCase c;
			c.name = file.filename().string() + (binary ? " as tokens" : " from source");
			c.program = zmcorpus_read(file);
			c.project = e2e_corpus_project(c.program, binary);
			c.arguments = e2e_corpus_arguments(c.program);
			ASSERT_TRUE(c.project->install_runtime()) << c.name;
			ASSERT_EQ(c.project->write_pack(), OK) << c.name;
			cases.push_back(std::move(c));
		}
	}
	{
		E2ECorpusLargeStack stack;
		e2e_corpus_run_all(cases);
	}
	for (const E2ECorpusCase &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_FALSE(c.run.timed_out) << describe_run(c.run);
		EXPECT_EQ(c.run.signal, 0) << describe_run(c.run);
		EXPECT_EQ(c.run.out, zmcorpus_join(c.program.output)) << describe_run(c.run);
		EXPECT_EQ(e2e_corpus_reports_of(c.run.err), e2e_corpus_expected_reports(c.program)) << describe_run(c.run);
	}
}

// The error scripts of the parser and analyzer tests, run by one driver that loads each in turn, as
// source or as binary tokens behind a remap: every expected error is reported at its line, and the
// script's load says it failed.
struct E2EErrorScripts {
	bool binary = false;
	std::string driver = "extends Object\n\nfunc _ready():\n";
	std::string output;
	std::string reports;

	void add(E2EProject &r_project, const std::filesystem::path &p_file, bool p_first_only) {
		const std::string path = "res://errors/" + p_file.filename().string();
		const std::string source = read_whole_file(p_file.string());
		if (binary) {
			const Vector<uint8_t> tokens = zmscript_write_binary(String::utf8(source.c_str()));
			r_project.add_file(path + "c", std::string(reinterpret_cast<const char *>(tokens.ptr()), tokens.size()));
			r_project.add_file(path + ".remap", "[remap]\npath=\"" + path + "c\"\n");
		} else {
			r_project.add_file(path, source);
		}
		driver += "\tload(\"" + path + "\")\n\tprint(\"" + path + "\")\n";
		output += path + "\n";
		std::vector<std::string> engine_reports;
		const std::vector<std::pair<int, std::string>> errors = zmcorpus_read_errors(p_file, p_first_only, engine_reports);
		// Reports of the engine's own come during analysis, before the script's errors are listed.
		for (const std::string &report : engine_reports) {
			reports += report + "\n";
		}
		for (const auto &[line, message] : errors) {
			reports += "SCRIPT ERROR: Parse Error: " + (binary ? zmscript_corpus_binary_message(message) : message) +
					"\n          at: ZMScript::reload (" + path + ":" + std::to_string(line) + ")\n";
		}
		reports += "ERROR: Failed to load script \"" + path + "\" with error \"Parse error\".\n";
	}
};

TEST_F(E2EZMScriptCorpusTest, EveryErrorScriptReportsItsErrorsWhenLoadedFromSourceAndTokens) {
	for (const bool binary : { false, true }) {
		SCOPED_TRACE(binary ? "as tokens" : "from source");
		E2EProject project;
		E2EErrorScripts scripts;
		scripts.binary = binary;
		for (const auto &[folder, first_only] :
				{ std::pair{ "syntax_errors", true }, std::pair{ "analyzer_errors", false } }) {
			const std::vector<std::filesystem::path> files = zmcorpus_error_files(folder);
			ASSERT_FALSE(files.empty()) << folder;
			for (const std::filesystem::path &file : files) {
				scripts.add(project, file, first_only);
			}
		}
		project.add_main_scene_with_script("Node", scripts.driver);
		ASSERT_TRUE(project.install_runtime());
		ASSERT_EQ(project.write_pack(), OK);
		const E2ERun run = project.run({ "--headless", "--no-header", "--quit-after", "1" }, 240);
		EXPECT_FALSE(run.timed_out) << describe_run(run);
		EXPECT_EQ(run.signal, 0) << describe_run(run);
		EXPECT_EQ(run.out, scripts.output) << describe_run(run);
		EXPECT_EQ(e2e_corpus_errors_by_line(e2e_corpus_reports_of(run.err)),
				e2e_corpus_errors_by_line(scripts.reports));
	}
}

} // namespace
