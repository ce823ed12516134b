// The process entry's view of the command line: the arguments the engine sees and the variant to run.
#pragma once

#include "core/templates/local_vector.h"

struct ProcessEntryArguments {
	// Pointers into the process's own argument vector, in their order; normally the executable path first.
	LocalVector<char *> kept;
	bool headless = false;
	bool embedded = false;
	// Above zero when "--os-debug" was given; the option and its value never reach the engine.
	int os_debug = 0;

	// What the OS constructor takes: the first kept argument, the count and the list of those after it.
	const char *execpath() const { return kept.is_empty() ? "" : kept[0]; }
	int argument_count() const { return kept.is_empty() ? 0 : int(kept.size()) - 1; }
	char **arguments() { return argument_count() > 0 ? kept.ptr() + 1 : nullptr; }
};

// Drops the options meant for the system's own frameworks and notes which variant the rest asks for.
ProcessEntryArguments filter_process_arguments(int p_argc, char **p_argv);
