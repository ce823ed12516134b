// The process entry's argument filter: system-only options are dropped, the variant is chosen.
#include "platform/macos/process_entry_macos.h"

#include "platform/macos/os_macos.h"

#include <cstdlib>
#include <cstring>

ProcessEntryArguments filter_process_arguments(int p_argc, char **p_argv) {
	ProcessEntryArguments result;
	if (p_argc <= 0 || p_argv == nullptr) {
		return result;
	}
	result.kept.reserve(uint32_t(p_argc));
	for (int i = 0; i < p_argc; i++) {
		const char *argument = p_argv[i];
		const bool has_next = i + 1 < p_argc;
		if (strcmp(argument, "-NSDocumentRevisionsDebugMode") == 0) {
			continue;
		}
		if (strcmp(argument, "--os-debug") == 0) {
			const bool value_given = has_next && strncmp(p_argv[i + 1], "--", 2) != 0;
			result.os_debug = value_given ? atoi(p_argv[i + 1]) : 5000;
			// The next argument goes with the option, whatever it is.
			i++;
			continue;
		}
		result.kept.push_back(p_argv[i]);
		if (strcmp(argument, "--embedded") == 0) {
			result.embedded = true;
		}
		if (OS_MacOS::selects_headless(argument)) {
			result.headless = true;
		}
		if (strcmp(argument, "--display-driver") == 0 && has_next && strcmp(p_argv[i + 1], "headless") == 0) {
			result.headless = true;
		}
	}
	return result;
}
