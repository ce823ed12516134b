// ResourceLoader load tasks: the task table, runs on the caller's thread or the pool, waiting, and threaded requests.
#include "core/io/resource_load_task.h"

#include "core/config/engine.h"
#include "core/object/callable_mp.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/os/semaphore.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

namespace resource_loader_internal {

thread_local int32_t load_nesting = 0;
thread_local ResourceLoader::LoadTask *current_task = nullptr;
thread_local int32_t load_mutex_depth = 0;

LoaderState &loader_state() {
	static LoaderState state;
	return state;
}

void load_lock() {
	if (load_mutex_depth++ == 0) {
		loader_state().load_mutex.lock();
	}
}

void load_unlock() {
	if (--load_mutex_depth == 0) {
		loader_state().load_mutex.unlock();
	}
}

int32_t load_release_all() {
	const int32_t depth = load_mutex_depth;
	if (depth > 0) {
		load_mutex_depth = 0;
		loader_state().load_mutex.unlock();
	}
	return depth;
}

void load_reacquire(int32_t p_depth) {
	if (p_depth > 0) {
		loader_state().load_mutex.lock();
		load_mutex_depth = p_depth;
	}
}

bool cache_mode_ignores_cache(ResourceFormatLoader::CacheMode p_mode) {
	return p_mode == ResourceFormatLoader::CACHE_MODE_IGNORE || p_mode == ResourceFormatLoader::CACHE_MODE_IGNORE_DEEP;
}

} // namespace resource_loader_internal

using namespace resource_loader_internal;

namespace {

int32_t load_task_caller_index() {
	const WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	return pool ? pool->caller_thread_index() : -1;
}

WorkerThreadPool::TaskID load_task_caller_task_id() {
	const WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	return pool ? pool->get_caller_task_id() : -1;
}

void load_task_sleep_1ms() {
	const OS *os = OS::get_singleton();
	if (os != nullptr) {
		os->delay_usec(1000);
	}
}

void load_task_flush_thread_queue() {
	CallQueue *queue = MessageQueue::get_singleton();
	if (queue != nullptr && (queue != MessageQueue::get_main_singleton() || Thread::is_main_thread())) {
		queue->flush();
	}
}

void load_task_wake_yielded() {
	WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	for (WorkerThreadPool::TaskID id : loader_state().yielded_waiters) {
		pool->notify_yield_over(id);
	}
}

void load_task_finish_waiters(ResourceLoader::LoadTask &p_task) {
	if (p_task.wait_condition != nullptr && p_task.has(ResourceLoader::LoadTask::FLAG_MUST_WAIT)) {
		p_task.wait_condition->notify_all();
	}
	p_task.set(ResourceLoader::LoadTask::FLAG_MUST_WAIT, false);
}

// Queued on the main thread by a loading thread: the connection it deferred, then its release.
void load_task_make_connection(int64_t p_source_id, const Callable &p_callable, int64_t p_flags) {
	Resource *source = Object::cast_to<Resource>(ObjectDB::get_instance(ObjectID(uint64_t(p_source_id))));
	if (source != nullptr) {
		source->connect_changed(p_callable, uint32_t(p_flags));
	}
}

void load_task_post_semaphore(int64_t p_semaphore) {
	reinterpret_cast<Semaphore *>(uintptr_t(p_semaphore))->post();
}

ResourceLoader::LoadTask *load_task_find(const String &p_path) {
	ResourceLoader::LoadTask **task = loader_state().thread_load_tasks.getptr(p_path);
	return task ? *task : nullptr;
}

void load_task_pool_entry(void *p_task) {
	ResourceLoader::_run_load_task_entry(static_cast<ResourceLoader::LoadTask *>(p_task));
}

// Enters a finished resource into the cache, or takes the one another run entered meanwhile.
void load_task_enter_into_cache(ResourceLoader::LoadTask &p_task, bool p_finished_before) {
	Ref<Resource> resource = p_task.resource;
	if (cache_mode_ignores_cache(p_task.cache_mode)) {
		resource->set_path_cache(p_task.local_path);
		return;
	}
	ResourcePathCache::mutex.lock();
	Ref<Resource> cached = ResourcePathCache::lookup(p_task.local_path);
	if (cached.is_null() && !p_finished_before) {
		resource->set_path(p_task.local_path);
		ResourcePathCache::mutex.unlock();
		return;
	}
	while (cached.is_null()) {
		ResourcePathCache::mutex.unlock();
		load_task_sleep_1ms();
		ResourcePathCache::mutex.lock();
		cached = ResourcePathCache::lookup(p_task.local_path);
	}
	ResourcePathCache::mutex.unlock();
	if (cached == resource) {
		return;
	}
	if (p_task.cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE ||
			p_task.cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE_DEEP) {
		cached->copy_from(resource);
	}
	load_lock();
	p_task.resource = cached;
	load_unlock();
}

// A waiting pool thread: whether the chain of waiting threads that starts at the runner closes a
// cycle; r_chain receives the indices met.
bool load_task_find_cycle(const ResourceLoader::LoadTask &p_task, int32_t p_caller, Vector<int32_t> &r_chain,
		bool &r_has_target) {
	LoaderState &state = loader_state();
	r_has_target = false;
	int32_t index = p_task.runner_index;
	if (p_caller == -1 || !state.waiting_paths.has(index)) {
		return false;
	}
	while (true) {
		const String *path = state.waiting_paths.getptr(index);
		if (path == nullptr) {
			return false;
		}
		ResourceLoader::LoadTask *target = load_task_find(*path);
		if (target == nullptr) {
			target = load_task_find(ResourceLoader::_path_remap(*path));
		}
		if (target == nullptr) {
			r_has_target = false;
			return false;
		}
		r_has_target = true;
		r_chain.push_back(index);
		if (target->runner_index == p_caller || r_chain.find(target->runner_index) != -1) {
			return true;
		}
		if (r_chain.size() > state.thread_load_tasks.size()) {
			ERR_PRINT(vformat("chain.size() > thread_load_tasks.size() for '%s' on thread %d", p_task.local_path,
					p_caller));
			return true;
		}
		index = target->runner_index;
	}
}

} // namespace

// ---- Starting ----

Ref<ResourceLoader::LoadToken> ResourceLoader::_load_start(const String &p_path, const String &p_type_hint,
		LoadThreadMode p_thread_mode, CacheMode p_cache_mode, bool p_for_user) {
	const String local_path = _to_local_path(p_path);
	ERR_FAIL_COND_V(local_path.is_empty(), Ref<LoadToken>());
	LoaderState &state = loader_state();
	load_lock();

	const auto attach_user_request = [&](const Ref<LoadToken> &p_token) {
		p_token->request_path = p_path;
		p_token->reference();
		p_token->user_requests = 1;
		state.user_tokens[p_path] = p_token.ptr();
	};

	if (p_for_user) {
		LoadToken **existing = state.user_tokens.getptr(p_path);
		if (existing != nullptr) {
			if (is_verbose_printing_enabled()) {
				print_line("load_threaded_request(): Another threaded load for resource path '" + p_path +
						"' has been initiated. Not an error.");
			}
			(*existing)->user_requests++;
			Ref<LoadToken> token(*existing);
			load_unlock();
			return token;
		}
	}

	if (!cache_mode_ignores_cache(p_cache_mode)) {
		LoadTask *running = load_task_find(local_path);
		if (running != nullptr) {
			Ref<LoadToken> token(running->load_token);
			if (token.is_valid()) {
				if (p_for_user) {
					attach_user_request(token);
				}
				load_unlock();
				return token;
			}
			running->load_token->clear();
		}
	}

	Ref<LoadToken> token;
	token.instantiate();
	token->local_path = local_path;
	if (p_for_user) {
		attach_user_request(token);
	}

	LoadTask *task = new LoadTask();
	task->load_token = token.ptr();
	task->local_path = local_path;
	task->type_hint = p_type_hint;
	task->cache_mode = p_cache_mode;
	task->set(LoadTask::FLAG_USE_SUB_THREADS, p_thread_mode == LOAD_MODE_SUB_TASKS);

	if (p_cache_mode == ResourceFormatLoader::CACHE_MODE_REUSE) {
		Ref<Resource> cached = ResourcePathCache::lookup(local_path);
		if (cached.is_valid()) {
			task->resource = cached;
			task->status = THREAD_LOAD_LOADED;
			task->progress = 1.0f;
			task->set(LoadTask::FLAG_MUST_WAIT, false);
			state.thread_load_tasks[local_path] = task;
			load_unlock();
			return token;
		}
	}

	if (current_task != nullptr) {
		task->parent = current_task;
		current_task->sub_tasks[local_path] = true;
	}
	if (cache_mode_ignores_cache(p_cache_mode) && state.thread_load_tasks.has(local_path)) {
		token->own_task = task;
	} else {
		state.thread_load_tasks[local_path] = task;
	}
	token->reference();

	if (p_thread_mode != LOAD_MODE_CURRENT_THREAD && WorkerThreadPool::get_singleton() != nullptr) {
		task->task_id = WorkerThreadPool::get_singleton()->add_function_task(&load_task_pool_entry, task);
		load_unlock();
		return token;
	}
	const WorkerThreadPool::TaskID caller_task = load_task_caller_task_id();
	if (caller_task != -1) {
		task->task_id = caller_task;
	} else {
		task->thread_id = Thread::get_caller_id();
	}
	load_unlock();
	_run_load_task_entry(task);
	return token;
}

// ---- Running ----

void ResourceLoader::_run_load_task_entry(LoadTask *p_task) {
	LoaderState &state = loader_state();
	LoadTask &task = *p_task;
	const int32_t caller = load_task_caller_index();
	load_lock();
	if (state.shutting_down) {
		task.status = THREAD_LOAD_FAILED;
		load_unlock();
		return;
	}
	LoadTask *previous_task = current_task;
	bool restore_waiting = false;
	String saved_waiting_path;
	bool had_waiting_path = false;
	if (task.has(LoadTask::FLAG_STARTED) && task.runner_index != caller) {
		if (!_wait_for_other_runner(task, caller, previous_task, had_waiting_path, saved_waiting_path)) {
			return;
		}
		restore_waiting = true;
	} else {
		task.set(LoadTask::FLAG_STARTED);
		task.runner_index = caller;
		load_unlock();
		current_task = p_task;
	}

	CallQueue *own_queue = nullptr;
	if (load_nesting == 0 && !Thread::is_main_thread()) {
		CallQueue **slot = MessageQueue::thread_queue_slot();
		if (*slot == nullptr || *slot == MessageQueue::get_main_singleton()) {
			own_queue = new CallQueue(nullptr, 8192, String());
			MessageQueue::set_thread_queue(own_queue);
		}
		OS::set_current_thread_node_safe(true);
	}

	bool translation_remapped = false;
	const String remapped_path = _path_remap(task.local_path, &translation_remapped);
	Error error = OK;
	Ref<Resource> resource = _load(remapped_path, remapped_path != task.local_path ? task.local_path : String(),
			task.type_hint, task.cache_mode, &error, task.has(LoadTask::FLAG_USE_SUB_THREADS), &task.progress);

	if (own_queue != nullptr) {
		own_queue->flush();
	}

	load_lock();
	// An earlier run's result stays alive until this run has found it in the cache: dropping it here
	// could empty the cache entry this run waits for.
	const Ref<Resource> previous_result = task.resource;
	const bool finished_before = previous_result.is_valid();
	if (finished_before) {
		task.set(LoadTask::FLAG_FINISHED_ONCE);
	}
	task.resource = resource;
	task.progress = 1.0f;
	task.error = error;
	if (resource.is_valid()) {
		const int32_t depth = load_release_all();
		load_task_enter_into_cache(task, task.has(LoadTask::FLAG_FINISHED_ONCE));
		if (translation_remapped) {
			task.resource->mark_translation_remapped(true);
		}
		load_reacquire(depth);
	} else if (!cache_mode_ignores_cache(task.cache_mode)) {
		Ref<Resource> cached = ResourcePathCache::lookup(task.local_path);
		if (cached.is_valid()) {
			task.resource = cached;
		}
	}

	if (state.shutting_down) {
		task.status = THREAD_LOAD_FAILED;
		load_unlock();
		current_task = previous_task;
	} else {
		task.status = task.error == OK ? THREAD_LOAD_LOADED : THREAD_LOAD_FAILED;
		load_task_finish_waiters(task);
		if (restore_waiting && had_waiting_path) {
			state.waiting_paths[caller] = saved_waiting_path;
		}
		load_task_wake_yielded();
		load_unlock();
		current_task = previous_task;
	}

	if (own_queue != nullptr && load_nesting == 0) {
		MessageQueue::set_thread_queue(nullptr);
		delete own_queue;
	}
	if (is_verbose_printing_enabled()) {
		print_line(vformat("Completed load for: '%s' remapped '%s' at thread %d", task.local_path, remapped_path,
				int64_t(caller)));
	}
	_release_run_reference(task.load_token);
}

// When every holder let go during the run, the run's reference is the last one: the token is freed
// here rather than leaked (its release does not wait for the pool task running this).
void ResourceLoader::_release_run_reference(LoadToken *p_token) {
	if (p_token->unreference()) {
		memdelete(p_token);
	}
}

// Waits for a task another thread runs; true when this thread took the task over (it then holds no
// lock and runs it), false when the run ended here.
bool ResourceLoader::_wait_for_other_runner(LoadTask &p_task, int32_t p_caller, LoadTask *p_previous_task,
		bool &r_had_waiting_path, String &r_saved_waiting_path) {
	LoaderState &state = loader_state();
	const String *saved = state.waiting_paths.getptr(p_caller);
	r_had_waiting_path = saved != nullptr;
	if (saved != nullptr) {
		r_saved_waiting_path = *saved;
	}
	state.waiting_paths[p_caller] = p_task.local_path;
	load_unlock();
	current_task = &p_task;

	bool took_over = false;
	while (true) {
		Vector<int32_t> chain;
		load_lock();
		bool has_target = false;
		const bool cycle = load_task_find_cycle(p_task, p_caller, chain, has_target);
		const bool in_progress = p_task.status == THREAD_LOAD_IN_PROGRESS;
		if (cycle && in_progress) {
			int32_t smallest = p_caller;
			for (int32_t index : chain) {
				smallest = std::min(smallest, index);
			}
			if (smallest == p_caller) {
				if (is_verbose_printing_enabled()) {
					print_line(vformat("CYCLE: Stealing on thread %d for resource '%s' originally on thread %d",
							int64_t(p_caller), p_task.local_path, int64_t(p_task.runner_index)));
				}
				p_task.runner_index = p_caller;
				state.waiting_paths.erase(p_caller);
				took_over = true;
				load_unlock();
				break;
			}
		}
		if (!in_progress || state.shutting_down || (cycle && !in_progress)) {
			load_unlock();
			break;
		}
		if (has_target && p_caller != -1) {
			const WorkerThreadPool::TaskID own_id = load_task_caller_task_id();
			state.yielded_waiters.push_back(own_id);
			load_unlock();
			const int32_t nesting = load_nesting;
			load_nesting = 0;
			WorkerThreadPool::get_singleton()->yield();
			load_nesting = nesting;
			load_lock();
			const int64_t position = state.yielded_waiters.find(own_id);
			if (position != -1) {
				state.yielded_waiters.remove_at(position);
			}
			load_unlock();
		} else {
			load_unlock();
			load_task_sleep_1ms();
		}
	}
	if (took_over) {
		return true;
	}
	load_lock();
	if (state.shutting_down) {
		p_task.status = THREAD_LOAD_FAILED;
	}
	if (r_had_waiting_path) {
		state.waiting_paths[p_caller] = r_saved_waiting_path;
	} else {
		state.waiting_paths.erase(p_caller);
	}
	load_unlock();
	current_task = p_previous_task;
	_release_run_reference(p_task.load_token);
	return false;
}

// ---- Completing ----

Ref<Resource> ResourceLoader::_load_complete(LoadToken &p_token, Error *r_error) {
	LoadLockGuard guard;
	return _load_complete_inner(p_token, r_error);
}

Ref<Resource> ResourceLoader::_load_complete_inner(LoadToken &p_token, Error *r_error) {
	LoaderState &state = loader_state();
	if (r_error) {
		*r_error = OK;
	}
	LoadTask *task = p_token.own_task;
	if (task == nullptr) {
		task = load_task_find(p_token.local_path);
		if (task == nullptr) {
			if (r_error) {
				*r_error = ERR_BUG;
			}
			ERR_FAIL_V_MSG(Ref<Resource>(), "Bug in ResourceLoader logic, please report.");
		}
	}
	if (task->status == THREAD_LOAD_IN_PROGRESS) {
		const WorkerThreadPool::TaskID caller_task = load_task_caller_task_id();
		if ((task->task_id != 0 && task->task_id == caller_task) ||
				(task->thread_id != 0 && task->thread_id == Thread::get_caller_id())) {
			if (r_error) {
				*r_error = ERR_BUSY;
			}
			return Ref<Resource>();
		}
		if (task->task_id != 0) {
			task->load_token->reference();
			const int32_t depth = load_release_all();
			_run_load_task_entry(task);
			load_reacquire(depth);
			task->set(LoadTask::FLAG_JOINED);
			for (KeyValue<String, LoadTask *> &entry : state.thread_load_tasks) {
				if (entry.value->task_id == task->task_id) {
					entry.value->set(LoadTask::FLAG_JOINED);
				}
			}
		} else if (task->has(LoadTask::FLAG_MUST_WAIT)) {
			// A token's own record is waited for like any other (its run may be a pool task).
			if (task->wait_condition == nullptr) {
				task->wait_condition = new std::condition_variable_any();
			}
			task->waiter_count++;
			const int32_t depth = load_release_all();
			{
				std::unique_lock lock(state.load_mutex);
				task->wait_condition->wait(lock, [task] { return !task->has(LoadTask::FLAG_MUST_WAIT); });
				lock.release();
			}
			load_mutex_depth = depth;
			task->waiter_count--;
			if (task->waiter_count == 0) {
				delete task->wait_condition;
				task->wait_condition = nullptr;
			}
		}
		if (state.shutting_down) {
			task->resource.unref();
			task->error = FAILED;
		}
	}
	Ref<Resource> resource = task->resource;
	if (r_error) {
		*r_error = task->error;
	}
	if (resource.is_valid()) {
		_pass_changed_connections(*task);
	}
	return resource;
}

void ResourceLoader::_pass_changed_connections(LoadTask &p_task) {
	if (p_task.parent != nullptr) {
		if (!p_task.has(LoadTask::FLAG_CONNECTIONS_PASSED)) {
			for (const LoadTask::ChangedConnection &connection : p_task.changed_connections) {
				p_task.parent->changed_connections.push_back(connection);
			}
			p_task.set(LoadTask::FLAG_CONNECTIONS_PASSED);
		}
		return;
	}
	if (p_task.changed_connections.is_empty()) {
		return;
	}
	const Vector<LoadTask::ChangedConnection> connections = p_task.changed_connections;
	const int32_t depth = load_release_all();
	if (Thread::is_main_thread() || MessageQueue::get_main_singleton() == nullptr) {
		for (const LoadTask::ChangedConnection &connection : connections) {
			if (connection.callable.is_valid()) {
				connection.source->connect_changed(connection.callable, connection.flags);
			}
		}
	} else {
		for (const LoadTask::ChangedConnection &connection : connections) {
			if (!connection.callable.is_valid()) {
				continue;
			}
			const Variant arguments[3] = { int64_t(uint64_t(connection.source->get_instance_id())), connection.callable,
				int64_t(connection.flags) };
			const Variant *pointers[3] = { &arguments[0], &arguments[1], &arguments[2] };
			MessageQueue::get_main_singleton()->push_callablep(callable_mp_static(&load_task_make_connection), pointers, 3);
		}
		Semaphore done;
		const Variant semaphore = int64_t(uintptr_t(&done));
		const Variant *semaphore_pointer = &semaphore;
		MessageQueue::get_main_singleton()->push_callablep(callable_mp_static(&load_task_post_semaphore),
				&semaphore_pointer, 1);
		done.wait();
	}
	load_reacquire(depth);
}

// ---- Threaded requests ----

Error ResourceLoader::load_threaded_request(const String &p_path, const String &p_type_hint, bool p_use_sub_threads,
		CacheMode p_cache_mode) {
	const Ref<LoadToken> token = _load_start(p_path, p_type_hint,
			p_use_sub_threads ? LOAD_MODE_SUB_TASKS : LOAD_MODE_ONE_TASK, p_cache_mode, true);
	return token.is_valid() ? OK : FAILED;
}

float ResourceLoader::_task_progress(const String &p_path) {
	LoadTask *task = load_task_find(p_path);
	if (task == nullptr) {
		return 1.0f;
	}
	if (task->has(LoadTask::FLAG_MEASURING)) {
		return task->best_progress;
	}
	task->set(LoadTask::FLAG_MEASURING);
	float current = task->progress;
	if (!task->sub_tasks.is_empty()) {
		float sum = 0.0f;
		for (const KeyValue<String, bool> &sub : task->sub_tasks) {
			sum += _task_progress(sub.key);
		}
		current = (sum / float(task->sub_tasks.size())) * 0.5f + task->progress * 0.5f;
	}
	task->best_progress = std::max(task->best_progress, current);
	task->set(LoadTask::FLAG_MEASURING, false);
	return task->best_progress;
}

ResourceLoader::ThreadLoadStatus ResourceLoader::load_threaded_get_status(const String &p_path, float *r_progress) {
	LoaderState &state = loader_state();
	load_lock();
	LoadToken **token = state.user_tokens.getptr(p_path);
	if (token == nullptr) {
		if (is_verbose_printing_enabled()) {
			print_line("load_threaded_get_status(): No threaded load for resource path '" + p_path +
					"' has been initiated or its result has already been collected.");
		}
		load_unlock();
		return THREAD_LOAD_INVALID_RESOURCE;
	}
	const String local_path = _to_local_path(p_path);
	LoadTask *task = (*token)->own_task ? (*token)->own_task : load_task_find(local_path);
	if (task == nullptr) {
		load_unlock();
		ERR_FAIL_V_MSG(THREAD_LOAD_INVALID_RESOURCE, "Bug in ResourceLoader logic, please report.");
	}
	const ThreadLoadStatus status = task->status;
	if (r_progress) {
		*r_progress = _task_progress(local_path);
	}
	if (Thread::is_main_thread() && status == THREAD_LOAD_IN_PROGRESS && Engine::get_singleton() != nullptr) {
		task->last_poll_frame = Engine::get_singleton()->get_process_frames();
	}
	load_unlock();
	return status;
}

Ref<Resource> ResourceLoader::load_threaded_get(const String &p_path, Error *r_error) {
	LoaderState &state = loader_state();
	if (r_error) {
		*r_error = OK;
	}
	LoadLockGuard guard;
	LoadToken **found = state.user_tokens.getptr(p_path);
	if (found == nullptr) {
		if (is_verbose_printing_enabled()) {
			print_line("load_threaded_get(): No threaded load for resource path '" + p_path +
					"' has been initiated or its result has already been collected.");
		}
		if (r_error) {
			*r_error = ERR_INVALID_PARAMETER;
		}
		return Ref<Resource>();
	}
	Ref<LoadToken> token(*found);
	if (Thread::is_main_thread() && !token->local_path.is_empty()) {
		LoadTask *task = token->own_task ? token->own_task : load_task_find(token->local_path);
		if (task == nullptr) {
			print_error("Bug in ResourceLoader logic, please report.");
			if (r_error) {
				*r_error = ERR_BUG;
			}
			return Ref<Resource>();
		}
		while (task->status == THREAD_LOAD_IN_PROGRESS) {
			const int32_t depth = load_release_all();
			load_task_sleep_1ms();
			load_task_flush_thread_queue();
			load_reacquire(depth);
		}
	}
	Ref<Resource> resource = _load_complete_inner(*token.ptr(), r_error);
	token->user_requests--;
	if (token->user_requests == 0) {
		token->request_path = String();
		state.user_tokens.erase(p_path);
		token->unreference();
	}
	return resource;
}

// ---- Tokens ----

void ResourceLoader::LoadToken::clear() {
	LoaderState &state = loader_state();
	load_lock();
	if (local_path.is_empty()) {
		load_unlock();
		return;
	}
	if (own_task != nullptr) {
		delete own_task;
		own_task = nullptr;
		local_path = String();
		load_unlock();
		return;
	}
	WorkerThreadPool::TaskID task_id = 0;
	bool joined = false;
	LoadTask *task = load_task_find(local_path);
	if (task != nullptr) {
		task_id = task->task_id;
		joined = task->has(LoadTask::FLAG_JOINED);
		state.thread_load_tasks.erase(local_path);
		delete task;
	}
	local_path = String();
	bool shared = false;
	for (const KeyValue<String, LoadTask *> &entry : state.thread_load_tasks) {
		shared = shared || (task_id != 0 && entry.value->task_id == task_id);
	}
	// A joined pool task may still be queued to run the record: it is waited for too, so that it never
	// meets a freed record.
	(void)joined;
	if (task_id != 0 && !shared && WorkerThreadPool::get_singleton() != nullptr && task_id != load_task_caller_task_id()) {
		const int32_t depth = load_release_all();
		const int32_t nesting = load_nesting;
		load_nesting = 0;
		WorkerThreadPool::get_singleton()->wait_for_task_completion(task_id);
		load_nesting = nesting;
		load_reacquire(depth);
	}
	load_unlock();
}

ResourceLoader::LoadToken::~LoadToken() {
	clear();
}

// ---- Shutdown ----

void ResourceLoader::shutdown_load_tasks() {
	LoaderState &state = loader_state();
	load_lock();
	state.shutting_down = true;
	while (true) {
		load_task_wake_yielded();
		if (state.thread_load_tasks.is_empty()) {
			break;
		}
		bool any_in_progress = false;
		for (KeyValue<String, LoadTask *> &entry : state.thread_load_tasks) {
			if (entry.value->status == THREAD_LOAD_IN_PROGRESS) {
				any_in_progress = true;
				load_task_finish_waiters(*entry.value);
			}
		}
		if (!any_in_progress) {
			break;
		}
		const int32_t depth = load_release_all();
		load_task_flush_thread_queue();
		load_task_sleep_1ms();
		load_reacquire(depth);
	}
	// A run that lost its task to another thread may still be going: its pool task ends before the
	// records it uses are freed.
	Vector<WorkerThreadPool::TaskID> pool_tasks;
	for (const KeyValue<String, LoadTask *> &entry : state.thread_load_tasks) {
		const WorkerThreadPool::TaskID id = entry.value->task_id;
		if (id != 0 && id != load_task_caller_task_id() && pool_tasks.find(id) == -1 &&
				WorkerThreadPool::get_singleton() != nullptr) {
			pool_tasks.push_back(id);
		}
	}
	if (!pool_tasks.is_empty()) {
		const int32_t depth = load_release_all();
		for (WorkerThreadPool::TaskID id : pool_tasks) {
			WorkerThreadPool::get_singleton()->wait_for_task_completion(id);
		}
		load_reacquire(depth);
	}
	while (!state.user_tokens.is_empty()) {
		LoadToken *token = state.user_tokens.begin()->value;
		state.user_tokens.erase(state.user_tokens.begin()->key);
		token->request_path = String();
		token->user_requests = 0;
		// The request's reference may be the last one once the run has let go.
		if (token->unreference()) {
			memdelete(token);
		}
	}
	for (KeyValue<String, LoadTask *> &entry : state.thread_load_tasks) {
		entry.value->load_token->local_path = String();
		delete entry.value;
	}
	state.thread_load_tasks.clear();
	state.waiting_paths.clear();
	state.shutting_down = false;
	load_unlock();
}

bool ResourceLoader::is_shutting_down_tasks() {
	LoadLockGuard guard;
	return loader_state().shutting_down;
}

// ---- "changed" off the main thread ----

bool ResourceLoader::is_loading_thread() {
	return load_nesting > 0 && !Thread::is_main_thread();
}

void ResourceLoader::defer_changed_connect(Resource *p_source, const Callable &p_callable, uint32_t p_flags) {
	LoadLockGuard guard;
	ERR_FAIL_NULL(current_task);
	for (const LoadTask::ChangedConnection &connection : current_task->changed_connections) {
		if (connection.source == p_source && connection.callable == p_callable) {
			return;
		}
	}
	current_task->changed_connections.push_back({ p_source, p_callable, p_flags });
	current_task->kept_sources.push_back(Ref<Resource>(p_source));
}

void ResourceLoader::defer_changed_disconnect(Resource *p_source, const Callable &p_callable) {
	LoadLockGuard guard;
	ERR_FAIL_NULL(current_task);
	Vector<LoadTask::ChangedConnection> &connections = current_task->changed_connections;
	for (int i = 0; i < connections.size(); i++) {
		if (connections[i].source != p_source || connections[i].callable != p_callable) {
			continue;
		}
		for (int j = 0; j < current_task->kept_sources.size(); j++) {
			if (current_task->kept_sources[j] == p_source) {
				current_task->kept_sources.remove_at(j);
				break;
			}
		}
		connections.write[i] = connections[connections.size() - 1];
		connections.resize(connections.size() - 1);
		return;
	}
}

void ResourceLoader::defer_changed_emit(Resource *p_source) {
	Vector<Callable> callables;
	{
		LoadLockGuard guard;
		ERR_FAIL_NULL(current_task);
		for (const LoadTask::ChangedConnection &connection : current_task->changed_connections) {
			if (connection.source == p_source) {
				callables.push_back(connection.callable);
			}
		}
	}
	for (const Callable &callable : callables) {
		Variant result;
		Callable::CallError error;
		callable.callp(nullptr, 0, result, error);
	}
}
