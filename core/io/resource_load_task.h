// The load task records and the loader's shared tables; private to the resource loader's sources.
#pragma once

#include "core/io/resource_loader.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/thread.h"
#include "core/templates/hash_map.h"
#include "core/templates/local_vector.h"

#include <condition_variable>
#include <algorithm>
#include <mutex>

struct ResourceLoader::LoadTask {
	enum Flag : uint8_t {
		FLAG_JOINED = 1 << 0,
		FLAG_MUST_WAIT = 1 << 1,
		FLAG_MEASURING = 1 << 2,
		FLAG_USE_SUB_THREADS = 1 << 3,
		FLAG_STARTED = 1 << 4,
		FLAG_FINISHED_ONCE = 1 << 5,
		FLAG_CONNECTIONS_PASSED = 1 << 6,
	};

	struct ChangedConnection {
		Resource *source = nullptr;
		Callable callable;
		uint32_t flags = 0;
	};

	WorkerThreadPool::TaskID task_id = 0;
	Thread::ID thread_id = 0;
	int32_t runner_index = -1;
	std::condition_variable_any *wait_condition = nullptr;
	uint32_t waiter_count = 0;
	LoadToken *load_token = nullptr;
	String local_path;
	String type_hint;
	float progress = 0.0f;
	float best_progress = 0.0f;
	uint64_t last_poll_frame = UINT64_MAX;
	ThreadLoadStatus status = THREAD_LOAD_IN_PROGRESS;
	CacheMode cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;
	Error error = OK;
	Ref<Resource> resource;
	Vector<Ref<Resource>> kept_sources;
	LoadTask *parent = nullptr;
	HashMap<String, bool> sub_tasks;
	uint8_t flags = FLAG_MUST_WAIT;
	Vector<ChangedConnection> changed_connections;

	bool has(Flag p_flag) const { return (flags & p_flag) != 0; }
	void set(Flag p_flag, bool p_on = true) { flags = p_on ? uint8_t(flags | p_flag) : uint8_t(flags & ~p_flag); }
	~LoadTask() { delete wait_condition; }
};

// The loader's process-wide state and its per-thread re-entrant lock.
namespace resource_loader_internal {

struct LoaderState {
	std::mutex load_mutex;
	HashMap<String, ResourceLoader::LoadTask *> thread_load_tasks;
	HashMap<String, ResourceLoader::LoadToken *> user_tokens;
	HashMap<int32_t, String> waiting_paths;
	Vector<WorkerThreadPool::TaskID> yielded_waiters;
	bool shutting_down = false;
};

LoaderState &loader_state();

extern thread_local int32_t load_nesting;
extern thread_local ResourceLoader::LoadTask *current_task;

// load_mutex taken per thread as if re-entrant: only the outermost take locks.
void load_lock();
void load_unlock();
// Releases every level this thread holds; `reacquire` takes them back.
int32_t load_release_all();
void load_reacquire(int32_t p_depth);

struct LoadLockGuard {
	LoadLockGuard() { load_lock(); }
	~LoadLockGuard() { load_unlock(); }
	LoadLockGuard(const LoadLockGuard &) = delete;
	LoadLockGuard &operator=(const LoadLockGuard &) = delete;
};

bool cache_mode_ignores_cache(ResourceFormatLoader::CacheMode p_mode);

} // namespace resource_loader_internal
