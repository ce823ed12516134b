// Thread: the engine's handle on one platform thread, and the small numeric thread identities.
#pragma once

#include "core/os/error_list.h"

#include <pthread.h>

#include <cstdint>

class String;

class Thread {
public:
	using ID = uint64_t;
	using Callback = void (*)(void *p_user_data);

	static constexpr ID UNASSIGNED_ID = 0;

	// Any other value leaves the platform's default class.
	enum Priority : int32_t {
		PRIORITY_LOW,
		PRIORITY_NORMAL,
		PRIORITY_HIGH,
	};

	struct Settings {
		Priority priority;

		// Spelled out so that a default Settings can be a default argument inside this class.
		Settings() :
				priority(PRIORITY_NORMAL) {}
	};

private:
	ID id = UNASSIGNED_ID;
	pthread_t handle = {};

	static void *thread_entry(void *p_start_record);

public:
	Thread() = default;
	Thread(const Thread &) = delete;
	Thread &operator=(const Thread &) = delete;
	// A thread that was started and never joined is detached and runs to the end of its callback.
	~Thread();

	ID start(Callback p_callback, void *p_user_data, const Settings &p_settings = Settings());
	void wait_to_finish();

	ID get_id() const { return id; }
	bool is_started() const { return id != UNASSIGNED_ID; }

	// Assigned on first use; start-up asks on the main thread first, so the main thread is 1.
	static ID get_caller_id();
	static bool is_main_thread() { return get_caller_id() == 1; }
	// Start-up makes the calling thread the main thread (id 1) for its set-up steps, and gives the
	// id back between them: the thread then takes the counter's next id.
	static void claim_main_thread_id();
	static void release_main_thread_id();
	// The platform can only name the calling thread.
	static Error set_name(const String &p_name);
};

using ThreadSettings = Thread::Settings;
