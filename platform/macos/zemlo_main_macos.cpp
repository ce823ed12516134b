// The process entry: filters the command line, refuses what this runtime cannot do, runs one OS variant.
#include "core/os/memory.h"
#include "main/main.h"
#include "platform/macos/os_macos_headless.h"
#include "platform/macos/os_macos_nsapp.h"
#include "platform/macos/process_entry_macos.h"

#include <cstdlib>

int main(int argc, char **argv) {
	// Read by the Vulkan-over-Metal layer of the platform this runtime is built for.
	setenv("MVK_CONFIG_FULL_IMAGE_VIEW_SWIZZLE", "1", 1);
	setenv("MVK_CONFIG_SWAPCHAIN_MIN_MAG_FILTER_USE_NEAREST", "0", 1);

	ProcessEntryArguments arguments = filter_process_arguments(argc, argv);
	if (arguments.embedded) {
		WARN_PRINT("Embedded mode is not supported in release builds.");
		return 1;
	}

	OS_MacOS *os = nullptr;
	if (arguments.headless) {
		os = memnew<OS_MacOS_Headless>(arguments.execpath(), arguments.argument_count(), arguments.arguments());
	} else {
		os = memnew<OS_MacOS_NSApp>(arguments.execpath(), arguments.argument_count(), arguments.arguments());
	}
	if (arguments.os_debug > 0) {
		WARN_PRINT("--os-debug is not supported in release builds.");
	}

	bool tests_requested = false;
	const int test_result = Main::test_entrypoint(argc, argv, tests_requested);
	if (tests_requested) {
		memdelete(os);
		return test_result;
	}

	os->run();
	const int exit_code = os->get_exit_code();
	memdelete(os);
	return exit_code;
}
