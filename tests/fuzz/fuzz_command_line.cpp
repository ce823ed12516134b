// Fuzz target for the command line of the first set-up step: any argument list must end in its
// options' effects, a printed refusal, a help request or a report, never a crash or a hang.
// Input: the arguments, each ended by a 0 byte. Built on demand: tools/fuzz command_line.
#include "tests/fuzz/fuzz_support.h"

#include "core/config/engine.h"
#include "drivers/unix/os_linux.h"
#include "main/main.h"
#include "main/main_command_line.h"
#include "main/main_state.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = (fuzz_set_up_core(), CoreGlobals::print_to_stdout = false, true);
	(void)ready;
	static OS_Linux *os = memnew<OS_Linux>();
	static Engine *engine = memnew<Engine>();
	(void)os;
	(void)engine;
	if (p_size > (1 << 12)) {
		return 0;
	}
	std::vector<std::string> storage;
	size_t start = 0;
	for (size_t i = 0; i <= p_size && storage.size() < 256; i++) {
		if (i == p_size || p_data[i] == 0) {
			storage.emplace_back(reinterpret_cast<const char *>(p_data) + start, i - start);
			start = i + 1;
		}
	}
	std::vector<char *> argv;
	for (std::string &argument : storage) {
		argv.push_back(argument.data());
	}
	bool tests_requested = false;
	Main::test_entrypoint(int(argv.size()), argv.data(), tests_requested);

	MainState::reset();
	MainCommandLine command_line;
	command_line.args = main_build_argument_list(int(argv.size()), argv.data(), List<String>());
	main_scan_command_line(command_line);
	return 0;
}
