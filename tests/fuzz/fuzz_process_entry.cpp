// Fuzz target for the command line as the process entry hands it on: the entry's filter, the
// test-runner check and the option scan over the filtered list, with the platform's OS object, must
// take any argument list to a result, never to a crash or a leak.
// Built on demand (tools/fuzz process_entry): the input is the argument list, split at 0 bytes.
#include "tests/fuzz/fuzz_support.h"

#include "core/config/engine.h"
#include "core/os/memory.h"
#include "main/main.h"
#include "main/main_command_line.h"
#include "main/main_state.h"
#include "platform/macos/os_macos_headless.h"
#include "platform/macos/process_entry_macos.h"

#include <string>
#include <vector>

namespace {

// Arguments beyond this add nothing the scan has not seen.
constexpr size_t FUZZ_PROCESS_ENTRY_MAX_ARGUMENTS = 64;

std::vector<std::string> fuzz_process_entry_arguments(const uint8_t *p_data, size_t p_size) {
	std::vector<std::string> arguments = { "/nonexistent/zemlo" };
	std::string current;
	for (size_t i = 0; i < p_size && arguments.size() < FUZZ_PROCESS_ENTRY_MAX_ARGUMENTS; i++) {
		if (p_data[i] == 0) {
			arguments.push_back(current);
			current.clear();
			continue;
		}
		current += char(p_data[i]);
	}
	if (!current.empty() && arguments.size() < FUZZ_PROCESS_ENTRY_MAX_ARGUMENTS) {
		arguments.push_back(current);
	}
	return arguments;
}

// The OS and the engine the scan writes its results into, made once; the usage text and refusals it
// prints stay off the fuzzer's output.
bool fuzz_process_entry_set_up() {
	fuzz_set_up_core();
	CoreGlobals::print_to_stdout = false;
	static char execpath[] = "/nonexistent/zemlo";
	memnew<OS_MacOS_Headless>(execpath, 0, nullptr)->initialize();
	memnew<Engine>();
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = fuzz_process_entry_set_up();
	(void)ready;
	if (p_size > 4096) {
		return 0;
	}
	std::vector<std::string> arguments = fuzz_process_entry_arguments(p_data, p_size);
	std::vector<char *> argv;
	for (std::string &argument : arguments) {
		argv.push_back(argument.data());
	}
	argv.push_back(nullptr);

	ProcessEntryArguments filtered = filter_process_arguments(int(arguments.size()), argv.data());
	bool tests_requested = false;
	Main::test_entrypoint(int(arguments.size()), argv.data(), tests_requested);

	MainState::reset();
	MainCommandLine command_line;
	command_line.args =
			main_build_argument_list(filtered.argument_count(), filtered.arguments(), List<String>());
	main_scan_command_line(command_line);
	return 0;
}
