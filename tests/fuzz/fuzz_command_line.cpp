// Fuzz target for the command line as the process entry and the first set-up step scan it: any
// argument list must end in the usage text, a refusal or a stop at the missing project, never a crash.
// Built on demand (tools/fuzz command_line): the input is the argument list, split at 0 bytes.
#include "tests/fuzz/fuzz_support.h"

#include "core/os/memory.h"
#include "main/main.h"
#include "platform/macos/os_macos_headless.h"
#include "platform/macos/process_entry_macos.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Arguments beyond this add nothing the scan has not seen.
constexpr size_t FUZZ_COMMAND_LINE_MAX_ARGUMENTS = 64;

std::vector<std::string> fuzz_command_line_arguments(const uint8_t *p_data, size_t p_size) {
	std::vector<std::string> arguments = { "/nonexistent/zemlo" };
	std::string current;
	for (size_t i = 0; i < p_size && arguments.size() < FUZZ_COMMAND_LINE_MAX_ARGUMENTS; i++) {
		if (p_data[i] == 0) {
			arguments.push_back(current);
			current.clear();
			continue;
		}
		current += char(p_data[i]);
	}
	if (!current.empty() && arguments.size() < FUZZ_COMMAND_LINE_MAX_ARGUMENTS) {
		arguments.push_back(current);
	}
	return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 4096) {
		return 0;
	}
	// An empty directory: no project is ever found, so a run ends once the options are scanned.
	static const bool in_empty_directory = [] {
		char directory[] = "/tmp/zemlo-fuzz-command-line-XXXXXX";
		return mkdtemp(directory) != nullptr && chdir(directory) == 0;
	}();
	if (!in_empty_directory) {
		return 0;
	}
	std::vector<std::string> arguments = fuzz_command_line_arguments(p_data, p_size);
	std::vector<char *> argv;
	for (std::string &argument : arguments) {
		argv.push_back(argument.data());
	}
	argv.push_back(nullptr);
	const int argc = int(arguments.size());

	ProcessEntryArguments filtered = filter_process_arguments(argc, argv.data());
	bool tests_requested = false;
	Main::test_entrypoint(argc, argv.data(), tests_requested);
	if (filtered.embedded || tests_requested) {
		return 0;
	}
	OS_MacOS_Headless *os =
			memnew<OS_MacOS_Headless>(filtered.execpath(), filtered.argument_count(), filtered.arguments());
	if (Main::setup(filtered.execpath(), filtered.argument_count(), filtered.arguments(), false) == OK) {
		Main::cleanup(false);
	}
	memdelete(os);
	return 0;
}
