// WorkerThreadPool: queues, wake-ups, helping waits, yields, group tasks and the staged shutdown.
#include "core/object/worker_thread_pool.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_templates.h"
#include "core/object/script_language.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

#include <algorithm>

namespace {

// Room kept beyond the initial workers for those added when dedicated tasks would occupy them all.
constexpr uint32_t MIN_RESERVED_WORKERS = 5;
constexpr uint32_t DEDICATED_WORKER_ROOM = 8;

constexpr uint32_t UNLOCKABLE_LOCK_SLOTS = 2;

// A lock that this thread may have released while it blocks on pool work.
struct UnlockableLockSlot {
	const void *lock = nullptr;
	bool binary = false;
	uint32_t count = 0;
};

thread_local UnlockableLockSlot unlockable_locks[UNLOCKABLE_LOCK_SLOTS];

// Tasks run with the thread's node-safety flag down and without a deferred-call queue override;
// both are put back afterwards, since a helping wait runs tasks inside another task.
class TaskThreadStateScope {
	bool node_safe;
	CallQueue *queue_override = nullptr;

public:
	TaskThreadStateScope() :
			node_safe(OS::is_current_thread_node_safe()) {
		OS::set_current_thread_node_safe(false);
		// Deferred calls made by tasks go to the main queue.
		CallQueue **queue_slot = MessageQueue::thread_queue_slot();
		if (*queue_slot != MessageQueue::get_main_singleton()) {
			queue_override = *queue_slot;
			*queue_slot = nullptr;
		}
		ScriptRegistry::thread_enter();
	}
	~TaskThreadStateScope() {
		OS::set_current_thread_node_safe(node_safe);
		if (queue_override) {
			*MessageQueue::thread_queue_slot() = queue_override;
		}
	}
	TaskThreadStateScope(const TaskThreadStateScope &) = delete;
	TaskThreadStateScope &operator=(const TaskThreadStateScope &) = delete;
};

} // namespace

// Records.

void WorkerThreadPool::ThreadRecordArray::reserve(uint32_t p_capacity) {
	ERR_FAIL_COND(count > 0);
	reset();
	records = static_cast<ThreadRecord *>(Memory::alloc_static(sizeof(ThreadRecord) * p_capacity));
	capacity = p_capacity;
}

WorkerThreadPool::ThreadRecord &WorkerThreadPool::ThreadRecordArray::add() {
	CRASH_COND(count >= capacity);
	ThreadRecord *record = new (&records[count]) ThreadRecord;
	count++;
	return *record;
}

void WorkerThreadPool::ThreadRecordArray::reset() {
	for (uint32_t i = 0; i < count; i++) {
		records[i].~ThreadRecord();
	}
	if (records) {
		Memory::free_static(records);
	}
	records = nullptr;
	count = 0;
	capacity = 0;
}

// Workers.

void WorkerThreadPool::_start_worker(uint32_t p_index) {
	ThreadRecord &record = threads.add();
	record.index = p_index;
	record.pool = this;
	Thread::Settings settings;
	settings.priority = Thread::PRIORITY_NORMAL;
	const Thread::ID id = record.thread.start(&WorkerThreadPool::_worker_main, &record, settings);
	RWLockWrite write(thread_ids_lock);
	thread_ids.insert(id, p_index);
}

void WorkerThreadPool::_worker_main(void *p_record) {
	ThreadRecord &record = *static_cast<ThreadRecord *>(p_record);
	WorkerThreadPool *pool = record.pool;
	Thread::set_name(vformat("WorkerThread %d", int64_t(record.index)));

	MutexLock lock(pool->task_mutex);
	while (true) {
		if (pool->_handle_stage(record, lock)) {
			return;
		}
		record.woken = false;
		SelfList<Task> *first = pool->task_queue.first();
		if (first == nullptr) {
			record.wake_condition.wait(lock);
			continue;
		}
		Task *task = first->self();
		pool->task_queue.remove(first);
		Task *previous_task = pool->_take_task(record, task);
		lock.temp_unlock();
		pool->_run_task(task, &record, previous_task);
		lock.temp_relock();
	}
}

bool WorkerThreadPool::_handle_stage(ThreadRecord &p_record, MutexLock<BinaryMutex> &p_lock) {
	switch (run_stage) {
		case RUN_STAGE_STOPPING:
			return true;
		case RUN_STAGE_LANGUAGES_LEAVING:
			if (!p_record.languages_exit_done) {
				p_lock.temp_unlock();
				ScriptRegistry::thread_exit();
				p_lock.temp_relock();
				p_record.languages_exit_done = true;
				stage_ack_count++;
				control_condition.notify_all();
			}
			return false;
		case RUN_STAGE_DRAINING:
			if (!p_record.languages_pre_exit_done && task_queue.first() == nullptr &&
					low_priority_queue.first() == nullptr) {
				p_record.languages_pre_exit_done = true;
				stage_ack_count++;
				control_condition.notify_all();
				// Workers that found work queued went back to sleep without acknowledging; now that
				// the queues have drained, nothing else would wake them.
				for (uint32_t i = 0; i < threads.size(); i++) {
					ThreadRecord &other = threads[i];
					if (!other.languages_pre_exit_done && !other.woken) {
						other.woken = true;
						other.wake_condition.notify_one();
					}
				}
			}
			return false;
		default:
			return false;
	}
}

int32_t WorkerThreadPool::_caller_thread_index() const {
	RWLockRead read(thread_ids_lock);
	const uint32_t *index = thread_ids.getptr(Thread::get_caller_id());
	return index ? int32_t(*index) : -1;
}

// Posting and waking.

void WorkerThreadPool::_post_tasks(Task **p_tasks, uint32_t p_count, bool p_high_priority, bool p_dedicated,
		MutexLock<BinaryMutex> &p_lock) {
	if (threads.size() == 0 && !p_dedicated) {
		// Without workers the poster runs the work itself, before the add returns.
		p_lock.temp_unlock();
		for (uint32_t i = 0; i < p_count; i++) {
			_run_task(p_tasks[i], nullptr, nullptr);
		}
		p_lock.temp_relock();
		return;
	}

	while (run_stage == RUN_STAGE_LANGUAGES_LEAVING) {
		control_condition.wait(p_lock);
	}

	const int32_t caller_index = _caller_thread_index();
	ThreadRecord *caller = caller_index >= 0 ? &threads[caller_index] : nullptr;

	uint32_t process_count = 0;
	uint32_t promote_count = 0;
	for (uint32_t i = 0; i < p_count; i++) {
		Task *task = p_tasks[i];
		task->low_priority = !p_high_priority;
		if (p_high_priority || low_priority_threads_used < max_low_priority_threads) {
			task_queue.add_last(&task->queue_link);
			if (!p_high_priority) {
				low_priority_threads_used++;
			}
			process_count++;
		} else {
			low_priority_queue.add_last(&task->queue_link);
			promote_count++;
		}
	}
	_wake_threads(caller, process_count, promote_count);
}

void WorkerThreadPool::_wake_threads(ThreadRecord *p_caller, uint32_t p_process_count, uint32_t p_promote_count) {
	const uint32_t thread_count = threads.size();
	if (thread_count == 0) {
		return;
	}
	auto wake = [p_caller](ThreadRecord &p_record) {
		if (&p_record != p_caller) {
			p_record.wake_condition.notify_one();
		}
		p_record.woken = true;
	};

	// Idle workers take new work first; a blocked low-priority task's thread takes a promotion.
	for (uint32_t visit = 0; visit < thread_count && (p_process_count > 0 || p_promote_count > 0); visit++) {
		ThreadRecord &record = threads[notify_index];
		notify_index = (notify_index + 1) % thread_count;
		if (record.woken) {
			continue;
		}
		if (record.current_task) {
			if (p_promote_count > 0 && record.awaited && record.current_task->low_priority) {
				wake(record);
				p_promote_count--;
			}
			continue;
		}
		if (p_process_count > 0) {
			wake(record);
			p_process_count--;
		}
	}
	// Then workers blocked in a helping wait, which run queued work while they wait.
	for (uint32_t visit = 0; visit < thread_count && p_process_count > 0; visit++) {
		ThreadRecord &record = threads[notify_index];
		notify_index = (notify_index + 1) % thread_count;
		if (!record.woken && record.awaited) {
			wake(record);
			p_process_count--;
		}
	}
}

bool WorkerThreadPool::_promote_low_priority_task() {
	SelfList<Task> *first = low_priority_queue.first();
	if (first == nullptr) {
		return false;
	}
	low_priority_queue.remove(first);
	task_queue.add_last(first);
	low_priority_threads_used++;
	return true;
}

// Running.

// Done under task_mutex in the same hold that takes the task from the queue: in between, the worker
// would look idle to _wake_threads, which would then spend a wake-up on it and leave an idle worker
// asleep.
WorkerThreadPool::Task *WorkerThreadPool::_take_task(ThreadRecord &p_record, Task *p_task) {
	p_task->running_thread_index = int32_t(p_record.index);
	Task *previous_task = p_record.current_task;
	p_record.current_task = p_task;
	p_record.runs_dedicated_task = p_task->dedicated;
	if (p_task->yield_release_pending) {
		p_record.yield_released = true;
	}
	return previous_task;
}

void WorkerThreadPool::_run_task(Task *p_task, ThreadRecord *p_record, Task *p_previous_task) {
	TaskThreadStateScope thread_state;
	const bool low_priority = p_task->low_priority;

	if (p_task->group) {
		_run_group_elements(p_task);
	} else if (p_task->native_function) {
		p_task->native_function(p_task->native_userdata);
	} else if (p_task->method_userdata) {
		p_task->method_userdata->run();
		memdelete(p_task->method_userdata);
		p_task->method_userdata = nullptr;
	} else {
		Variant result;
		Callable::CallError call_error;
		p_task->callable.callp(nullptr, 0, result, call_error);
	}

	MutexLock lock(task_mutex);
	if (p_task->group) {
		// A group's tasks are nobody's to wait for: the record goes back at once.
		task_allocator.free(p_task);
	} else {
		p_task->completed = true;
		p_task->running_thread_index = -1;
		if (p_task->user_waiters > 0) {
			p_task->completion_semaphore.post(p_task->user_waiters);
		}
		for (uint32_t i = 0; i < threads.size(); i++) {
			if (threads[i].awaited == p_task) {
				threads[i].wake_condition.notify_one();
				threads[i].woken = true;
			}
		}
	}

	// The poster of a pool without workers keeps no worker bookkeeping.
	if (p_record == nullptr) {
		return;
	}
	p_record->current_task = p_previous_task;
	if (low_priority) {
		low_priority_threads_used--;
		// A thread inside a helping wait would not come back to its queue soon: wake another.
		if (_promote_low_priority_task() && p_previous_task) {
			_wake_threads(p_record, 1, 0);
		}
	}
}

void WorkerThreadPool::_run_group_elements(Task *p_task) {
	Group *group = p_task->group;
	bool finishes_group = false;
	uint32_t index = group->next_index.fetch_add(1);
	while (index < group->element_count) {
		if (p_task->native_group_function) {
			p_task->native_group_function(p_task->native_userdata, index);
		} else if (p_task->method_userdata) {
			p_task->method_userdata->run_indexed(index);
		} else {
			const Variant argument = int64_t(index);
			const Variant *arguments[1] = { &argument };
			Variant result;
			Callable::CallError call_error;
			p_task->callable.callp(arguments, 1, result, call_error);
		}
		const uint32_t processed = group->processed_count.fetch_add(1) + 1;
		if (processed == group->element_count) {
			finishes_group = true;
		}
		index = group->next_index.fetch_add(1);
	}

	if (finishes_group) {
		// Every element's call has returned, so no task of the group still uses the method data.
		if (p_task->method_userdata) {
			memdelete(p_task->method_userdata);
		}
		group->completion_semaphore.post();
		group->completed.store(true, std::memory_order_release);
	}
	// The group's tasks and its one waiter each count themselves out; the last frees the record, so
	// nothing of it may be read once this thread has counted itself.
	const uint32_t task_count = group->task_count;
	if (group->finished_users.fetch_add(1) == task_count) {
		MutexLock lock(task_mutex);
		group_allocator.free(group);
	}
}

// Waiting.

void WorkerThreadPool::_wait_helping(ThreadRecord &p_record, Task *p_awaited) {
	while (true) {
		MutexLock lock(task_mutex);
		const bool was_woken = p_record.woken;
		p_record.woken = false;
		if (_handle_stage(p_record, lock)) {
			return;
		}

		bool done;
		if (p_awaited == yield_mark()) {
			done = p_record.yield_released;
			p_record.yield_released = false;
		} else {
			done = p_awaited->completed;
		}
		const bool holds_low_priority_slot = p_record.current_task && p_record.current_task->low_priority;

		if (done) {
			// A wake-up meant for queued work must not be swallowed by a wait that has ended.
			if (was_woken) {
				const bool work_queued = task_queue.first() != nullptr;
				const bool promotion_pending = holds_low_priority_slot && low_priority_queue.first() != nullptr;
				if (work_queued || promotion_pending) {
					p_record.woken = true;
					_wake_threads(&p_record, work_queued ? 1 : 0, promotion_pending ? 1 : 0);
				}
			}
			return;
		}

		// A blocked low-priority task lends its slot to a queued one.
		if (holds_low_priority_slot && low_priority_queue.first() && _promote_low_priority_task()) {
			_wake_threads(&p_record, 1, 0);
		}

		SelfList<Task> *first = task_queue.first();
		if (first) {
			Task *task = first->self();
			// A dedicated task never ends by itself, so a yielding thread, or one already holding a
			// dedicated task, would never come back to what it waits for.
			if ((p_awaited == yield_mark() || p_record.runs_dedicated_task) && task->dedicated) {
				_wake_threads(&p_record, 1, 0);
			} else {
				task_queue.remove(first);
				Task *previous_task = _take_task(p_record, task);
				lock.temp_unlock();
				_run_task(task, &p_record, previous_task);
				continue;
			}
		}

		p_record.awaited = p_awaited;
		const bool release_locks = this == singleton;
		if (release_locks) {
			_release_unlockable_locks();
		}
		p_record.wake_condition.wait(lock);
		p_record.awaited = nullptr;
		lock.temp_unlock();
		if (release_locks) {
			_reacquire_unlockable_locks();
		}
		lock.temp_relock();
	}
}

void WorkerThreadPool::_release_unlockable_locks() {
	for (const UnlockableLockSlot &slot : unlockable_locks) {
		if (slot.lock == nullptr) {
			continue;
		}
		if (slot.binary) {
			static_cast<const MutexLock<BinaryMutex> *>(slot.lock)->temp_unlock();
		} else {
			static_cast<const MutexLock<Mutex> *>(slot.lock)->temp_unlock();
		}
	}
}

void WorkerThreadPool::_reacquire_unlockable_locks() {
	for (const UnlockableLockSlot &slot : unlockable_locks) {
		if (slot.lock == nullptr) {
			continue;
		}
		if (slot.binary) {
			static_cast<const MutexLock<BinaryMutex> *>(slot.lock)->temp_relock();
		} else {
			static_cast<const MutexLock<Mutex> *>(slot.lock)->temp_relock();
		}
	}
}

uint32_t WorkerThreadPool::_thread_enter_unlock_allowance_zone(const void *p_lock, bool p_binary) {
	for (uint32_t i = 0; i < UNLOCKABLE_LOCK_SLOTS; i++) {
		UnlockableLockSlot &slot = unlockable_locks[i];
		if (slot.lock == p_lock) {
			slot.count++;
			return i;
		}
		if (slot.lock == nullptr) {
			slot.lock = p_lock;
			slot.binary = p_binary;
			slot.count = 1;
			return i;
		}
	}
	ERR_FAIL_V_MSG(4294967295U, "No more unlockable lock slots available. Engine bug.");
}

void WorkerThreadPool::thread_exit_unlock_allowance_zone(uint32_t p_zone_id) {
	// A refused zone's number is passed back too; it names no slot.
	if (p_zone_id >= UNLOCKABLE_LOCK_SLOTS) {
		return;
	}
	UnlockableLockSlot &slot = unlockable_locks[p_zone_id];
	if (slot.count > 0 && --slot.count == 0) {
		slot.lock = nullptr;
	}
}

// Single tasks.

WorkerThreadPool::TaskID WorkerThreadPool::_add_task(const Callable &p_callable, void (*p_function)(void *),
		void *p_userdata, BaseTemplateUserdata *p_method_userdata, bool p_high_priority,
		const String &p_description, bool p_dedicated) {
	MutexLock lock(task_mutex);
	Task *task = task_allocator.alloc();
	task->id = last_id++;
	task->callable = p_callable;
	task->native_function = p_function;
	task->native_userdata = p_userdata;
	task->method_userdata = p_method_userdata;
	task->description = p_description;
	task->dedicated = p_dedicated;
	tasks.insert(task->id, task);

	if (p_dedicated) {
		dedicated_task_count++;
		const int thread_count = int(threads.size());
		if (dedicated_task_count >= thread_count) {
			if (is_verbose_printing_enabled()) {
				print_line(vformat("A greater number of dedicated threads were requested (%d) than threads available "
								   "(%d). Please increase the number of available worker task threads. Recovering "
								   "this session by spawning more worker task threads.",
						dedicated_task_count + 1, thread_count));
			}
			CRASH_COND_MSG(thread_count + 1 > (int)threads.get_capacity(),
					"Reserve trick for worker thread pool failed. Crashing.");
			_start_worker(uint32_t(thread_count));
		}
	}

	const TaskID id = task->id;
	_post_tasks(&task, 1, p_high_priority, p_dedicated, lock);
	return id;
}

WorkerThreadPool::TaskID WorkerThreadPool::add_function_task(void (*p_function)(void *), void *p_userdata,
		bool p_high_priority, const String &p_description) {
	return _add_task(Callable(), p_function, p_userdata, nullptr, p_high_priority, p_description, false);
}

WorkerThreadPool::TaskID WorkerThreadPool::add_callable_task(const Callable &p_callable, bool p_high_priority,
		const String &p_description, bool p_dedicated) {
	return _add_task(p_callable, nullptr, nullptr, nullptr, p_high_priority, p_description, p_dedicated);
}

WorkerThreadPool::TaskID WorkerThreadPool::add_task(const Callable &p_action, bool p_high_priority,
		const String &p_description) {
	return _add_task(p_action, nullptr, nullptr, nullptr, p_high_priority, p_description, false);
}

bool WorkerThreadPool::is_task_completed(TaskID p_task_id) const {
	task_mutex.lock();
	Task *const *task = tasks.getptr(p_task_id);
	if (task == nullptr) {
		task_mutex.unlock();
		ERR_FAIL_V_MSG(false, "Invalid Task ID");
	}
	const bool completed = (*task)->completed;
	task_mutex.unlock();
	return completed;
}

Error WorkerThreadPool::wait_for_task_completion(TaskID p_task_id) {
	task_mutex.lock();
	Task **found = tasks.getptr(p_task_id);
	if (found == nullptr) {
		task_mutex.unlock();
		ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, "Invalid Task ID");
	}
	Task *task = *found;

	if (task->completed) {
		if (task->pool_waiters == 0 && task->user_waiters == 0) {
			tasks.erase(p_task_id);
			task_allocator.free(task);
		}
		task_mutex.unlock();
		return OK;
	}

	const int32_t thread_index = _caller_thread_index();
	if (thread_index >= 0) {
		ThreadRecord &record = threads[thread_index];
		// Waiting only for newer tasks keeps the waits of workers from ever forming a cycle.
		if (record.current_task && task->id <= record.current_task->id) {
			task_mutex.unlock();
			return ERR_BUSY;
		}
		task->pool_waiters++;
		task_mutex.unlock();
		_wait_helping(record, task);
		task_mutex.lock();
		task->pool_waiters--;
	} else {
		task->user_waiters++;
		task_mutex.unlock();
		task->completion_semaphore.wait();
		task_mutex.lock();
		task->user_waiters--;
	}

	if (task->pool_waiters == 0 && task->user_waiters == 0) {
		tasks.erase(p_task_id);
		task_allocator.free(task);
	}
	task_mutex.unlock();
	return OK;
}

void WorkerThreadPool::yield() {
	const int32_t th_index = _caller_thread_index();
	ERR_FAIL_COND_MSG(th_index == -1, "This function can only be called from a worker thread.");
	_wait_helping(threads[th_index], yield_mark());

	uint32_t stage;
	{
		MutexLock lock(task_mutex);
		stage = run_stage;
	}
	// A long-lived task that started before the languages existed enters them here.
	if (stage == RUN_STAGE_RUNNING || stage == RUN_STAGE_DRAINING) {
		ScriptRegistry::thread_enter();
	}
}

void WorkerThreadPool::notify_yield_over(TaskID p_task_id) {
	task_mutex.lock();
	Task **found = tasks.getptr(p_task_id);
	if (found == nullptr) {
		task_mutex.unlock();
		ERR_FAIL_MSG("Invalid Task ID.");
	}
	Task *task = *found;
	if (task->running_thread_index == -1) {
		// Not started yet: its first yield returns at once.
		if (!task->completed) {
			task->yield_release_pending = true;
		}
	} else {
		ThreadRecord &record = threads[task->running_thread_index];
		record.woken = true;
		record.yield_released = true;
		record.wake_condition.notify_one();
	}
	task_mutex.unlock();
}

WorkerThreadPool::TaskID WorkerThreadPool::get_caller_task_id() const {
	const int32_t thread_index = _caller_thread_index();
	if (thread_index == -1) {
		return INVALID_TASK_ID;
	}
	// Only this thread changes its own record's current task.
	const Task *task = threads[thread_index].current_task;
	return task ? task->id : TaskID(INVALID_TASK_ID);
}

// Group tasks.

WorkerThreadPool::GroupID WorkerThreadPool::_add_group_task(const Callable &p_callable,
		void (*p_function)(void *, uint32_t), void *p_userdata, BaseTemplateUserdata *p_method_userdata,
		int p_elements, int p_tasks, bool p_high_priority, const String &p_description) {
	if (p_elements < 0 && p_method_userdata) {
		memdelete(p_method_userdata);
	}
	ERR_FAIL_COND_V(p_elements < 0, INVALID_TASK_ID);

	MutexLock lock(task_mutex);
	if (p_tasks < 0) {
		p_tasks = std::max(1, int(threads.size()));
	}
	Group *group = group_allocator.alloc();
	group->id = last_id++;
	group->element_count = uint32_t(p_elements);

	Task **group_tasks = nullptr;
	if (p_elements == 0) {
		group->completed.store(true, std::memory_order_release);
		group->completion_semaphore.post();
		group->task_count = 0;
		if (p_method_userdata) {
			memdelete(p_method_userdata);
		}
	} else {
		// With no task at all the group could never complete: it gets one.
		group->task_count = uint32_t(std::max(1, p_tasks));
		group_tasks = static_cast<Task **>(Memory::alloc_static(sizeof(Task *) * group->task_count));
		for (uint32_t i = 0; i < group->task_count; i++) {
			Task *task = task_allocator.alloc();
			task->native_group_function = p_function;
			task->native_userdata = p_userdata;
			task->description = p_description;
			task->callable = p_callable;
			task->method_userdata = p_method_userdata;
			task->group = group;
			group_tasks[i] = task;
		}
	}

	const GroupID id = group->id;
	groups.insert(id, group);
	if (group_tasks) {
		_post_tasks(group_tasks, group->task_count, p_high_priority, false, lock);
		Memory::free_static(group_tasks);
	}
	return id;
}

WorkerThreadPool::GroupID WorkerThreadPool::add_function_group_task(void (*p_function)(void *, uint32_t),
		void *p_userdata, int p_elements, int p_tasks, bool p_high_priority, const String &p_description) {
	return _add_group_task(Callable(), p_function, p_userdata, nullptr, p_elements, p_tasks, p_high_priority,
			p_description);
}

WorkerThreadPool::GroupID WorkerThreadPool::add_group_task(const Callable &p_action, int p_elements, int p_tasks,
		bool p_high_priority, const String &p_description) {
	return _add_group_task(p_action, nullptr, nullptr, nullptr, p_elements, p_tasks, p_high_priority,
			p_description);
}

bool WorkerThreadPool::is_group_task_completed(GroupID p_group) const {
	task_mutex.lock();
	Group *const *group = groups.getptr(p_group);
	if (group == nullptr) {
		task_mutex.unlock();
		ERR_FAIL_V_MSG(false, "Invalid Group ID");
	}
	const bool completed = (*group)->completed.load(std::memory_order_acquire);
	task_mutex.unlock();
	return completed;
}

uint32_t WorkerThreadPool::get_group_processed_element_count(GroupID p_group) const {
	task_mutex.lock();
	Group *const *group = groups.getptr(p_group);
	if (group == nullptr) {
		task_mutex.unlock();
		ERR_FAIL_V_MSG(0, "Invalid Group ID");
	}
	const uint32_t processed = (*group)->processed_count.load();
	task_mutex.unlock();
	return processed;
}

void WorkerThreadPool::wait_for_group_task_completion(GroupID p_group) {
	task_mutex.lock();
	Group **found = groups.getptr(p_group);
	if (found == nullptr) {
		task_mutex.unlock();
		ERR_FAIL_MSG("Invalid Group ID.");
	}
	Group *group = *found;
	task_mutex.unlock();

	// Even a worker only blocks here: the group's tasks are already queued for the others.
	const bool release_locks = this == singleton;
	if (release_locks) {
		_release_unlockable_locks();
	}
	group->completion_semaphore.wait();
	if (release_locks) {
		_reacquire_unlockable_locks();
	}

	const uint32_t task_count = group->task_count;
	if (group->finished_users.fetch_add(1) == task_count) {
		MutexLock lock(task_mutex);
		group_allocator.free(group);
	}
	MutexLock lock(task_mutex);
	groups.erase(p_group);
}

WorkerThreadPool::GroupID WorkerThreadPool::get_caller_group_id() const {
	const int32_t thread_index = _caller_thread_index();
	if (thread_index == -1) {
		return -1;
	}
	const Task *task = threads[thread_index].current_task;
	if (task == nullptr || task->group == nullptr) {
		return -1;
	}
	return task->group->id;
}

// Lifecycle.

WorkerThreadPool::WorkerThreadPool(bool p_singleton) {
	if (p_singleton) {
		singleton = this;
	}
}

WorkerThreadPool::~WorkerThreadPool() {
	shutdown();
	if (singleton == this) {
		singleton = nullptr;
	}
}

void WorkerThreadPool::init(int p_thread_count, float p_low_priority_task_ratio) {
	ERR_FAIL_COND(threads.size() > 0);

	MutexLock lock(task_mutex);
	run_stage = RUN_STAGE_RUNNING;
	// A pool started again after a shutdown counts only its new workers and their work.
	notify_index = 0;
	low_priority_threads_used = 0;
	dedicated_task_count = 0;
	if (p_thread_count < 0) {
		const OS *os = OS::get_singleton();
		ERR_FAIL_NULL(os);
		p_thread_count = os->get_default_thread_pool_size();
	}

	const float low_priority_share = float(p_thread_count) * p_low_priority_task_ratio;
	max_low_priority_threads = low_priority_share < 1.0f ? 1 : int32_t(std::min(float(p_thread_count - 1), low_priority_share));

	if (is_verbose_printing_enabled()) {
		print_line(vformat("WorkerThreadPool: %d threads, %d max low-priority.", int64_t(p_thread_count),
				int64_t(max_low_priority_threads)));
	}

	threads.reserve(std::max(MIN_RESERVED_WORKERS, uint32_t(p_thread_count)) + DEDICATED_WORKER_ROOM);
	// The workers wait for task_mutex before they look at anything, so they start on a complete table.
	for (uint32_t i = 0; i < uint32_t(p_thread_count); i++) {
		_start_worker(i);
	}
}

void WorkerThreadPool::shut_down_languages() {
	if (threads.size() == 0) {
		return;
	}
	MutexLock lock(task_mutex);
	const RunStage stages[] = { RUN_STAGE_DRAINING, RUN_STAGE_LANGUAGES_LEAVING };
	for (RunStage stage : stages) {
		run_stage = stage;
		stage_ack_count = 0;
		for (uint32_t i = 0; i < threads.size(); i++) {
			threads[i].woken = true;
			threads[i].wake_condition.notify_one();
		}
		control_condition.notify_all();
		while (stage_ack_count < threads.size()) {
			control_condition.wait(lock);
		}
	}
}

void WorkerThreadPool::shutdown() {
	if (threads.size() == 0) {
		return;
	}
	{
		MutexLock lock(task_mutex);
		for (SelfList<Task> *link = low_priority_queue.first(); link; link = link->next()) {
			print_error("Task waiting was never re-claimed: " + link->self()->description);
		}
		run_stage = RUN_STAGE_STOPPING;
		stage_ack_count = 0;
		for (uint32_t i = 0; i < threads.size(); i++) {
			threads[i].woken = true;
			threads[i].wake_condition.notify_one();
		}
		control_condition.notify_all();
	}

	for (uint32_t i = 0; i < threads.size(); i++) {
		threads[i].thread.wait_to_finish();
	}

	{
		MutexLock lock(task_mutex);
		// Tasks left in the queues never run. Those of groups are nobody else's to free: each counts
		// itself out of its group as if it had run, so that a group already waited for goes too.
		SelfList<Task>::List *const queues[] = { &task_queue, &low_priority_queue };
		for (SelfList<Task>::List *queue : queues) {
			while (SelfList<Task> *link = queue->first()) {
				Task *task = link->self();
				queue->remove(link);
				Group *group = task->group;
				if (group == nullptr) {
					continue;
				}
				const uint32_t task_count = group->task_count;
				if (group->finished_users.fetch_add(1) == task_count) {
					if (!group->completed.load() && task->method_userdata) {
						memdelete(task->method_userdata);
					}
					group_allocator.free(group);
				}
				task_allocator.free(task);
			}
		}
		for (KeyValue<TaskID, Task *> &entry : tasks) {
			Task *task = entry.value;
			if (task->method_userdata) {
				memdelete(task->method_userdata);
			}
			task_allocator.free(task);
		}
		tasks.clear();
	}
	{
		RWLockWrite write(thread_ids_lock);
		thread_ids.clear();
	}
	threads.reset();
}

int WorkerThreadPool::get_thread_count() const {
	MutexLock lock(task_mutex);
	return int(threads.size());
}

int WorkerThreadPool::get_max_low_priority_threads() const {
	MutexLock lock(task_mutex);
	return max_low_priority_threads;
}

void WorkerThreadPool::_bind_methods() {
	ClassDB::bind_method(D_METHOD("add_task", "action", "high_priority", "description"), &WorkerThreadPool::add_task,
			DEFVAL(false), DEFVAL(String()));
	ClassDB::bind_method(D_METHOD("is_task_completed", "task_id"), &WorkerThreadPool::is_task_completed);
	ClassDB::bind_method(D_METHOD("wait_for_task_completion", "task_id"), &WorkerThreadPool::wait_for_task_completion);
	ClassDB::bind_method(D_METHOD("get_caller_task_id"), &WorkerThreadPool::get_caller_task_id);

	ClassDB::bind_method(D_METHOD("add_group_task", "action", "elements", "tasks_needed", "high_priority", "description"),
			&WorkerThreadPool::add_group_task, DEFVAL(-1), DEFVAL(false), DEFVAL(String()));
	ClassDB::bind_method(D_METHOD("is_group_task_completed", "group_id"), &WorkerThreadPool::is_group_task_completed);
	ClassDB::bind_method(D_METHOD("get_group_processed_element_count", "group_id"),
			&WorkerThreadPool::get_group_processed_element_count);
	ClassDB::bind_method(D_METHOD("wait_for_group_task_completion", "group_id"),
			&WorkerThreadPool::wait_for_group_task_completion);
	ClassDB::bind_method(D_METHOD("get_caller_group_id"), &WorkerThreadPool::get_caller_group_id);
}
