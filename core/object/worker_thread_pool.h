// WorkerThreadPool: the worker threads shared by the whole engine, running tasks and group tasks.
#pragma once

#include "core/object/object.h"
#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/os/rw_lock.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/templates/paged_allocator.h"
#include "core/templates/self_list.h"
#include "core/variant/callable.h"

#include <atomic>
#include <cstdint>
#include <utility>

// The element allocator of the pool's tables, so that their entries come from pages too.
template <typename T, uint32_t PAGE_SIZE>
class PagedTypedAllocator {
	PagedAllocator<T> allocator{ PAGE_SIZE };

public:
	template <typename... Args>
	T *new_allocation(Args &&...p_args) {
		return allocator.alloc(std::forward<Args>(p_args)...);
	}
	void delete_allocation(T *p_allocation) { allocator.free(p_allocation); }
};

class WorkerThreadPool : public Object {
	ZMCLASS(WorkerThreadPool, Object);

public:
	enum {
		INVALID_TASK_ID = -1,
	};

	using TaskID = int64_t;
	using GroupID = int64_t;

private:
	// The method forms of tasks: an object, a member function and one extra argument.
	struct BaseTemplateUserdata {
		virtual void run() {}
		virtual void run_indexed(uint32_t) {}
		virtual ~BaseTemplateUserdata() {}
	};

	template <typename C, typename M, typename U>
	struct TaskUserData : public BaseTemplateUserdata {
		C *instance;
		M method;
		U userdata;
		TaskUserData(C *p_instance, M p_method, U p_userdata) :
				instance(p_instance), method(p_method), userdata(p_userdata) {}
		void run() override { (instance->*method)(userdata); }
	};

	template <typename C, typename M, typename U>
	struct GroupUserData : public BaseTemplateUserdata {
		C *instance;
		M method;
		U userdata;
		GroupUserData(C *p_instance, M p_method, U p_userdata) :
				instance(p_instance), method(p_method), userdata(p_userdata) {}
		void run_indexed(uint32_t p_index) override { (instance->*method)(p_index, userdata); }
	};

	struct Group {
		GroupID id = -1;
		std::atomic<uint32_t> next_index{ 0 };
		std::atomic<uint32_t> processed_count{ 0 };
		uint32_t element_count = 0;
		Semaphore completion_semaphore;
		// Written by the task that processed the last element, read under task_mutex.
		std::atomic<bool> completed{ false };
		std::atomic<uint32_t> finished_users{ 0 };
		uint32_t task_count = 0;
	};

	struct Task {
		TaskID id = -1;
		Callable callable;
		void (*native_function)(void *) = nullptr;
		void (*native_group_function)(void *, uint32_t) = nullptr;
		void *native_userdata = nullptr;
		String description;
		Semaphore completion_semaphore;
		bool completed = false;
		bool yield_release_pending = false;
		bool dedicated = false;
		Group *group = nullptr;
		SelfList<Task> queue_link;
		uint32_t pool_waiters = 0;
		uint32_t user_waiters = 0;
		bool low_priority = false;
		BaseTemplateUserdata *method_userdata = nullptr;
		int32_t running_thread_index = -1;

		Task() :
				queue_link(this) {}
	};

	struct ThreadRecord {
		uint32_t index = 0;
		Thread thread;
		bool woken = false;
		bool yield_released = false;
		bool languages_pre_exit_done = false;
		bool languages_exit_done = false;
		bool runs_dedicated_task = false;
		Task *current_task = nullptr;
		// The task this thread is blocked on in a helping wait, or YIELD_MARK while it yields.
		Task *awaited = nullptr;
		ConditionVariable wake_condition;
		WorkerThreadPool *pool = nullptr;
	};

	// The worker records. Room is reserved once, before any worker starts, so records never move
	// while threads hold pointers to them.
	class ThreadRecordArray {
		ThreadRecord *records = nullptr;
		uint32_t count = 0;
		uint32_t capacity = 0;

	public:
		ThreadRecordArray() = default;
		ThreadRecordArray(const ThreadRecordArray &) = delete;
		ThreadRecordArray &operator=(const ThreadRecordArray &) = delete;
		~ThreadRecordArray() { reset(); }

		// Only while empty.
		void reserve(uint32_t p_capacity);
		ThreadRecord &add();
		void reset();
		uint32_t size() const { return count; }
		uint32_t get_capacity() const { return capacity; }
		ThreadRecord &operator[](uint32_t p_index) { return records[p_index]; }
		const ThreadRecord &operator[](uint32_t p_index) const { return records[p_index]; }
	};

	enum RunStage : uint32_t {
		RUN_STAGE_RUNNING,
		RUN_STAGE_DRAINING,
		RUN_STAGE_LANGUAGES_LEAVING,
		RUN_STAGE_STOPPING,
	};

	static inline WorkerThreadPool *singleton = nullptr;

	// Stands in `awaited` while a thread yields; never the address of a task.
	static Task *yield_mark() { return reinterpret_cast<Task *>(uintptr_t(1)); }

	PagedAllocator<Task> task_allocator{ 1024 };
	PagedAllocator<Group> group_allocator{ 256 };
	SelfList<Task>::List low_priority_queue;
	SelfList<Task>::List task_queue;
	BinaryMutex task_mutex;
	ThreadRecordArray threads;
	uint32_t run_stage = RUN_STAGE_RUNNING;
	uint32_t stage_ack_count = 0;
	ConditionVariable control_condition;
	// Read without task_mutex by the workers, so guarded by a lock of its own: a worker added for a
	// dedicated task is entered while the others look themselves up.
	HashMap<Thread::ID, uint32_t> thread_ids;
	RWLock thread_ids_lock;
	HashMap<TaskID, Task *, HashMapHasherDefault, HashMapComparatorDefault,
			PagedTypedAllocator<HashMapElement<TaskID, Task *>, 1024>>
			tasks;
	HashMap<GroupID, Group *, HashMapHasherDefault, HashMapComparatorDefault,
			PagedTypedAllocator<HashMapElement<GroupID, Group *>, 256>>
			groups;
	int32_t max_low_priority_threads = 0;
	int32_t low_priority_threads_used = 0;
	uint32_t notify_index = 0;
	int64_t last_id = 1;
	int32_t dedicated_task_count = 0;

	static void _worker_main(void *p_record);
	void _start_worker(uint32_t p_index);
	bool _handle_stage(ThreadRecord &p_record, MutexLock<BinaryMutex> &p_lock);
	void _post_tasks(Task **p_tasks, uint32_t p_count, bool p_high_priority, bool p_dedicated,
			MutexLock<BinaryMutex> &p_lock);
	void _wake_threads(ThreadRecord *p_caller, uint32_t p_process_count, uint32_t p_promote_count);
	bool _promote_low_priority_task();
	Task *_take_task(ThreadRecord &p_record, Task *p_task);
	// The record is null when the poster runs the task itself, for want of workers.
	void _run_task(Task *p_task, ThreadRecord *p_record, Task *p_previous_task);
	void _run_group_elements(Task *p_task);
	void _wait_helping(ThreadRecord &p_record, Task *p_awaited);
	int32_t _caller_thread_index() const;

	static void _release_unlockable_locks();
	static void _reacquire_unlockable_locks();

	TaskID _add_task(const Callable &p_callable, void (*p_function)(void *), void *p_userdata,
			BaseTemplateUserdata *p_method_userdata, bool p_high_priority, const String &p_description,
			bool p_dedicated);
	GroupID _add_group_task(const Callable &p_callable, void (*p_function)(void *, uint32_t), void *p_userdata,
			BaseTemplateUserdata *p_method_userdata, int p_elements, int p_tasks, bool p_high_priority,
			const String &p_description);

	static uint32_t _thread_enter_unlock_allowance_zone(const void *p_lock, bool p_binary);

protected:
	static void _bind_methods();

public:
	static WorkerThreadPool *get_singleton() { return singleton; }

	explicit WorkerThreadPool(bool p_singleton = true);
	~WorkerThreadPool() override;

	// A negative thread count takes the OS default; the low-priority limit is a share of the workers.
	void init(int p_thread_count = -1, float p_low_priority_task_ratio = 0.3f);
	// Lets every worker leave the script languages, once both queues have drained.
	void shut_down_languages();
	void shutdown();

	int get_thread_count() const;
	int get_max_low_priority_threads() const;

	template <typename C, typename M, typename U>
	TaskID add_method_task(C *p_instance, M p_method, U p_userdata, bool p_high_priority = false,
			const String &p_description = String()) {
		using Userdata = TaskUserData<C, M, U>;
		Userdata *userdata = memnew<Userdata>(p_instance, p_method, p_userdata);
		return _add_task(Callable(), nullptr, nullptr, userdata, p_high_priority, p_description, false);
	}
	TaskID add_function_task(void (*p_function)(void *), void *p_userdata, bool p_high_priority = false,
			const String &p_description = String());
	// Dedicated tasks keep a thread for their whole life; the pool grows so they never starve it.
	TaskID add_callable_task(const Callable &p_callable, bool p_high_priority = false,
			const String &p_description = String(), bool p_dedicated = false);
	TaskID add_task(const Callable &p_action, bool p_high_priority = false, const String &p_description = String());

	bool is_task_completed(TaskID p_task_id) const;
	Error wait_for_task_completion(TaskID p_task_id);

	// For a task on a worker: runs other tasks until notify_yield_over releases it.
	void yield();
	void notify_yield_over(TaskID p_task_id);

	template <typename C, typename M, typename U>
	GroupID add_method_group_task(C *p_instance, M p_method, U p_userdata, int p_elements, int p_tasks = -1,
			bool p_high_priority = false, const String &p_description = String()) {
		using Userdata = GroupUserData<C, M, U>;
		Userdata *userdata = memnew<Userdata>(p_instance, p_method, p_userdata);
		return _add_group_task(Callable(), nullptr, nullptr, userdata, p_elements, p_tasks, p_high_priority,
				p_description);
	}
	GroupID add_function_group_task(void (*p_function)(void *, uint32_t), void *p_userdata, int p_elements,
			int p_tasks = -1, bool p_high_priority = false, const String &p_description = String());
	GroupID add_group_task(const Callable &p_action, int p_elements, int p_tasks = -1, bool p_high_priority = false,
			const String &p_description = String());

	bool is_group_task_completed(GroupID p_group) const;
	uint32_t get_group_processed_element_count(GroupID p_group) const;
	void wait_for_group_task_completion(GroupID p_group);

	TaskID get_caller_task_id() const;
	// The calling thread's index among the pool's threads; -1 for any other thread.
	int32_t caller_thread_index() const { return _caller_thread_index(); }
	GroupID get_caller_group_id() const;

	// Code that waits for pool work while holding a lock the work may need declares the lock here:
	// the singleton pool releases it while this thread blocks. Two locks per thread at most.
	template <typename MutexType>
	static uint32_t thread_enter_unlock_allowance_zone(const MutexLock<MutexType> &p_lock) {
		return _thread_enter_unlock_allowance_zone(&p_lock, std::is_same_v<MutexType, BinaryMutex>);
	}
	static void thread_exit_unlock_allowance_zone(uint32_t p_zone_id);
};
