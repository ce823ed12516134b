// Test support: the real POSIX layer for one test, with standard streams that can be swapped for a while.
#pragma once

#include "core/os/time.h"
#include "drivers/unix/os_linux.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// An OS_Linux set up as start-up does, and a Time for the helpers that read the clock.
class LinuxOSFixture : public testing::Test {
protected:
	OS_Linux *os = nullptr;
	Time *time = nullptr;

	void SetUp() override {
		os = memnew<OS_Linux>();
		os->initialize();
		if (Time::get_singleton() == nullptr) {
			time = memnew<Time>();
		}
	}

	void TearDown() override {
		if (time) {
			memdelete(time);
		}
		os->finalize();
		memdelete(os);
	}
};

// Points one standard descriptor somewhere else until the object goes.
class StreamSwap {
	int target;
	int saved;

public:
	StreamSwap(int p_target, int p_replacement) :
			target(p_target), saved(dup(p_target)) {
		fflush(stdout);
		fflush(stderr);
		dup2(p_replacement, p_target);
	}
	~StreamSwap() {
		fflush(stdout);
		fflush(stderr);
		dup2(saved, target);
		close(saved);
	}
	StreamSwap(const StreamSwap &) = delete;
	StreamSwap &operator=(const StreamSwap &) = delete;
};

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
	std::string name;
	std::string previous;
	bool had_previous;

public:
	ScopedEnvironment(const char *p_name, const char *p_value) :
			name(p_name), had_previous(getenv(p_name) != nullptr) {
		if (had_previous) {
			previous = getenv(p_name);
		}
		if (p_value) {
			setenv(p_name, p_value, 1);
		} else {
			unsetenv(p_name);
		}
	}
	~ScopedEnvironment() {
		if (had_previous) {
			setenv(name.c_str(), previous.c_str(), 1);
		} else {
			unsetenv(name.c_str());
		}
	}
	ScopedEnvironment(const ScopedEnvironment &) = delete;
	ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
};
