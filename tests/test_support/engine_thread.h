// Test support: running a check on an engine thread, whose stack is the engine's fixed size.
#pragma once

#include "core/os/thread.h"

#include <functional>

// Runs p_action on a new engine thread and waits for it; deep recursion must fit that stack.
inline void run_on_engine_thread(const std::function<void()> &p_action) {
	Thread thread;
	thread.start([](void *p_user_data) { (*static_cast<const std::function<void()> *>(p_user_data))(); },
			const_cast<std::function<void()> *>(&p_action));
	thread.wait_to_finish();
}
