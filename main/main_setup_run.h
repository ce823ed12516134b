// What the first set-up step keeps while it runs, and its failure exit (main/ only).
#pragma once

#include "core/os/error_list.h"
#include "main/main_command_line.h"

// Values local to the first set-up step that its failure exit releases.
struct MainSetupRun {
	String execpath;
	MainCommandLine command_line;
	// Whether the modules have been raised to the core level, so the failure exit lowers them.
	bool modules_core_initialized = false;
};

MainSetupRun &main_setup_run();

// Takes down what the first set-up step built and returns p_error. Also how a process that ran the
// step alone, without the later steps, undoes it.
Error main_setup_failure_exit(Error p_error);
