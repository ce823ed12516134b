// OS_MacOS_Headless: the OS variant for runs without a window system; it drives the frames itself.
#pragma once

#include "platform/macos/os_macos.h"

class OS_MacOS_Headless : public OS_MacOS {
public:
	OS_MacOS_Headless(const char *p_execpath, int p_argc, char **p_argv);
	~OS_MacOS_Headless() override = default;

	// Set-up, start, the frames until the engine or an interrupt asks to quit, clean-up.
	void run() override;
};
