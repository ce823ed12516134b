// Thread over POSIX threads: start, join, detach, identities and names.
#include "core/os/thread.h"

#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<Thread::ID> thread_id_counter{ 0 };
thread_local Thread::ID caller_id = Thread::UNASSIGNED_ID;

// Engine threads get the same stack everywhere, whatever the platform's default.
constexpr size_t THREAD_STACK_SIZE = 1024 * 1024;

// The priorities stand for the utility, user-initiated and user-interactive service classes. Linux
// weighs threads by their nice value instead, so each class is an offset from the process's main
// thread; a thread without the privilege to raise its priority keeps what it inherited.
constexpr int NICE_OFFSET_LOW = 10;
constexpr int NICE_OFFSET_NORMAL = 0;
constexpr int NICE_OFFSET_HIGH = -5;

struct ThreadStartRecord {
	Thread::Callback callback = nullptr;
	void *user_data = nullptr;
	Thread::ID id = Thread::UNASSIGNED_ID;
	Thread::Priority priority = Thread::PRIORITY_NORMAL;
};

void apply_priority(Thread::Priority p_priority) {
	int offset = 0;
	switch (p_priority) {
		case Thread::PRIORITY_LOW:
			offset = NICE_OFFSET_LOW;
			break;
		case Thread::PRIORITY_NORMAL:
			offset = NICE_OFFSET_NORMAL;
			break;
		case Thread::PRIORITY_HIGH:
			offset = NICE_OFFSET_HIGH;
			break;
		default:
			return;
	}
	errno = 0;
	const int process_nice = getpriority(PRIO_PROCESS, id_t(getpid()));
	if (errno != 0) {
		return;
	}
	int nice = process_nice + offset;
	nice = nice < -20 ? -20 : (nice > 19 ? 19 : nice);
	// On Linux a thread id names exactly one thread here.
	setpriority(PRIO_PROCESS, id_t(gettid()), nice);
}

} // namespace

void *Thread::thread_entry(void *p_start_record) {
	ThreadStartRecord *record = static_cast<ThreadStartRecord *>(p_start_record);
	caller_id = record->id;
	apply_priority(record->priority);
	ScriptRegistry::thread_enter();
	record->callback(record->user_data);
	ScriptRegistry::thread_exit();
	memdelete(record);
	return nullptr;
}

Thread::ID Thread::start(Callback p_callback, void *p_user_data, const Settings &p_settings) {
	ERR_FAIL_COND_V_MSG(id != UNASSIGNED_ID, UNASSIGNED_ID,
			"A Thread object has been re-started without wait_to_finish() having been called on it.");
	id = thread_id_counter.fetch_add(1) + 1;

	ThreadStartRecord *record = memnew<ThreadStartRecord>();
	record->callback = p_callback;
	record->user_data = p_user_data;
	record->id = id;
	record->priority = p_settings.priority;

	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setstacksize(&attributes, THREAD_STACK_SIZE);
	// A failed start is not reported: the identity is given out all the same, as callers expect.
	if (pthread_create(&handle, &attributes, &Thread::thread_entry, record) != 0) {
		memdelete(record);
	}
	pthread_attr_destroy(&attributes);
	return id;
}

void Thread::wait_to_finish() {
	ERR_FAIL_COND_MSG(id == UNASSIGNED_ID, "Attempt of waiting to finish on a thread that was never started.");
	ERR_FAIL_COND_MSG(id == get_caller_id(), "Threads can't wait to finish on themselves, another thread must wait.");
	const int join_result = pthread_join(handle, nullptr);
	ERR_FAIL_COND_MSG(join_result != 0, "Thread::wait_to_finish() failed to join thread.");
	id = UNASSIGNED_ID;
	handle = {};
}

Thread::~Thread() {
	if (id != UNASSIGNED_ID) {
		pthread_detach(handle);
	}
}

Thread::ID Thread::get_caller_id() {
	if (caller_id == UNASSIGNED_ID) [[unlikely]] {
		caller_id = thread_id_counter.fetch_add(1) + 1;
	}
	return caller_id;
}

void Thread::make_caller_main_thread() {
	caller_id = 1;
	// Id 1 stands for the main thread alone: the counter must not hand it out to a started thread.
	ID unused = 0;
	thread_id_counter.compare_exchange_strong(unused, 1);
}

Error Thread::set_name(const String &p_name) {
	// Linux refuses names longer than 15 bytes, so the name is cut there, never inside a UTF-8
	// sequence.
	constexpr int MAX_NAME_BYTES = 15;
	CharString name = p_name.utf8();
	int length = name.length();
	if (length > MAX_NAME_BYTES) {
		length = MAX_NAME_BYTES;
		while (length > 0 && (uint8_t(name.get(length)) & 0xC0) == 0x80) {
			length--;
		}
		name.set(length, '\0');
	}
	return pthread_setname_np(pthread_self(), name.get_data()) == 0 ? OK : ERR_INVALID_PARAMETER;
}

void Thread::release_main_thread_id() {
	caller_id = thread_id_counter.fetch_add(1) + 1;
}
