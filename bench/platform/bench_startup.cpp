// Start-up cost of the runtime: `zemlo --headless --quit` on a one-node game, from process start to
// exit, against a minimal program that opens a window on SDL2's dummy video driver.
#include "core/config/project_settings.h"
#include "core/io/pack_key.h"
#include "core/io/pck_packer.h"
#include "drivers/unix/os_linux.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a program with its output discarded; false when it could not run or did not exit with 0.
bool bench_startup_run(const std::string &p_program, const std::vector<std::string> &p_arguments,
		const std::string &p_working_dir) {
	std::vector<std::string> texts = { p_program };
	texts.insert(texts.end(), p_arguments.begin(), p_arguments.end());
	std::vector<char *> argv;
	for (std::string &text : texts) {
		argv.push_back(text.data());
	}
	argv.push_back(nullptr);
	const pid_t pid = fork();
	if (pid == 0) {
		const int null_fd = open("/dev/null", O_WRONLY);
		dup2(null_fd, STDOUT_FILENO);
		dup2(null_fd, STDERR_FILENO);
		if (chdir(p_working_dir.c_str()) != 0) {
			_exit(126);
		}
		execv(argv[0], argv.data());
		_exit(127);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PackedByteArray bench_startup_bytes(const std::string &p_text) {
	PackedByteArray bytes;
	bytes.resize(int64_t(p_text.size()));
	memcpy(bytes.ptrw(), p_text.data(), p_text.size());
	return bytes;
}

// A game of one node beside a copy of the runtime, made once with the engine's own writers.
const std::string &bench_startup_game_dir() {
	static const std::string dir = [] {
		char name[] = "/tmp/zemlo-bench-startup-XXXXXX";
		const std::string game = mkdtemp(name) ? name : "";
		OS_Linux *os = memnew<OS_Linux>();
		os->initialize();
		{
			ProjectSettings settings;
			settings.set_setting("application/config/name", "One Node");
			settings.set_setting("application/run/main_scene", "res://main.tscn");
			settings.save_custom(String::utf8((game + "/project.binary").c_str()));
		}
		Ref<PCKPacker> packer;
		packer.instantiate();
		packer->pck_start(String::utf8((game + "/zemlo.pck").c_str()), 32, String(pack_key_hex()));
		packer->add_file(String("res://project.binary"), String::utf8((game + "/project.binary").c_str()));
		packer->add_file_from_buffer("res://main.tscn",
				bench_startup_bytes("[zm_scene format=3]\n\n[node name=\"Main\" type=\"Node\"]\n"));
		packer->flush();
		packer.unref();
		os->finalize();
		memdelete(os);
		std::filesystem::remove(game + "/project.binary");
		std::filesystem::copy_file(ZEMLO_RUNTIME, game + "/zemlo");
		return game;
	}();
	return dir;
}

template <typename Run>
void bench_startup_time_each(benchmark::State &p_state, Run p_run) {
	for (auto _ : p_state) {
		const auto start = std::chrono::steady_clock::now();
		const bool ok = p_run();
		const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
		if (!ok) {
			p_state.SkipWithError("the program did not exit with 0");
			break;
		}
		p_state.SetIterationTime(elapsed.count());
	}
}

void BM_RuntimeHeadlessQuitOneNodeGame(benchmark::State &p_state) {
	const std::string &game = bench_startup_game_dir();
	bench_startup_time_each(p_state, [&game] { return bench_startup_run(game + "/zemlo", { "--headless", "--quit" }, game); });
}

void BM_SdlDummyVideoWindowProgram(benchmark::State &p_state) {
	bench_startup_time_each(p_state, [] { return bench_startup_run(ZEMLO_SDL_WINDOW_PROBE, {}, "/tmp"); });
}

} // namespace

// Start-up is dominated by the system's process and loader work: the median of many runs is the figure.
BENCHMARK(BM_RuntimeHeadlessQuitOneNodeGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(25)->ReportAggregatesOnly(true);
BENCHMARK(BM_SdlDummyVideoWindowProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(25)->ReportAggregatesOnly(true);
