// CommandQueueMT: calls recorded on any thread and run, in order, by the thread that flushes.
#pragma once

#include "core/os/error_macros.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

class CommandQueueMT {
public:
	// A command is run from a bitwise copy in a fixed area of this size (see flush).
	static constexpr uint32_t MAX_COMMAND_SIZE = 1024;

	struct CommandBase {
		virtual void execute() = 0;
		virtual ~CommandBase() = default;
		bool is_sync = false;
	};

	template <typename M>
	struct MethodTraits;
	template <typename T, typename R, typename... P>
	struct MethodTraits<R (T::*)(P...)> {
		using Stored = std::tuple<std::decay_t<P>...>;
	};
	template <typename T, typename R, typename... P>
	struct MethodTraits<R (T::*)(P...) const> {
		using Stored = std::tuple<std::decay_t<P>...>;
	};

	template <typename T, typename M, bool SYNC>
	struct Command : public CommandBase {
		T *target_object;
		M method_pointer;
		typename MethodTraits<M>::Stored stored_arguments;

		template <typename... Args>
		Command(T *p_target, M p_method, Args &&...p_args) :
				target_object(p_target), method_pointer(p_method), stored_arguments(std::forward<Args>(p_args)...) {
			is_sync = SYNC;
		}

		void execute() override {
			std::apply([this](auto &...p_stored) { (target_object->*method_pointer)(p_stored...); }, stored_arguments);
		}
	};

	template <typename T, typename M, typename R>
	struct CommandRet : public CommandBase {
		T *target_object;
		M method_pointer;
		R *result_out;
		typename MethodTraits<M>::Stored stored_arguments;

		template <typename... Args>
		CommandRet(T *p_target, M p_method, R *p_result, Args &&...p_args) :
				target_object(p_target),
				method_pointer(p_method),
				result_out(p_result),
				stored_arguments(std::forward<Args>(p_args)...) {
			is_sync = true;
		}

		void execute() override {
			R result = std::apply(
					[this](auto &...p_stored) { return (target_object->*method_pointer)(p_stored...); }, stored_arguments);
			*result_out = std::move(result);
		}
	};

private:
	std::mutex queue_mutex;
	// The queued entries back to back; grown like a LocalVector, but new bytes are never cleared
	// since every push writes all of its entry.
	uint8_t *command_buffer = nullptr;
	uint32_t command_buffer_size = 0;
	uint32_t command_buffer_capacity = 0;
	std::condition_variable done_condition;
	uint32_t sync_done = 0;
	uint32_t sync_issued = 0;
	uint32_t sync_waiters = 0;
	int64_t pump_task = -1;
	uint64_t flush_position = 0;
	std::atomic<bool> has_pending{ false };

	static thread_local bool thread_is_flushing;

	template <typename C>
	static constexpr void _check_command_type() {
		static_assert(sizeof(C) <= MAX_COMMAND_SIZE, "A command may not exceed 1024 bytes.");
		static_assert(alignof(C) <= 8 && sizeof(C) % 8 == 0, "Commands are laid out on 8-byte boundaries.");
	}

	void _reserve_buffer(uint64_t p_bytes);
	// Under queue_mutex: room for one entry, its size written; returns where the command goes.
	void *_reserve_entry(uint64_t p_command_size);
	// Under queue_mutex, after the command was constructed.
	void _announce_push();
	// Under queue_mutex (held by p_lock): waits for the synchronous command just queued.
	void _wait_for_sync(std::unique_lock<std::mutex> &p_lock);

	template <typename C, typename... Args>
	void _push_command(std::unique_lock<std::mutex> &, Args &&...p_args) {
		_check_command_type<C>();
		void *memory = _reserve_entry(sizeof(C));
		new (memory) C(std::forward<Args>(p_args)...);
		_announce_push();
	}

public:
	CommandQueueMT();
	~CommandQueueMT();
	CommandQueueMT(const CommandQueueMT &) = delete;
	CommandQueueMT &operator=(const CommandQueueMT &) = delete;

	template <typename T, typename M, typename... Args>
	void push(T *p_target, M p_method, Args &&...p_args) {
		std::unique_lock<std::mutex> lock(queue_mutex);
		_push_command<Command<T, M, false>>(lock, p_target, p_method, std::forward<Args>(p_args)...);
	}

	template <typename T, typename M, typename... Args>
	void push_and_wait(T *p_target, M p_method, Args &&...p_args) {
		std::unique_lock<std::mutex> lock(queue_mutex);
		_push_command<Command<T, M, true>>(lock, p_target, p_method, std::forward<Args>(p_args)...);
		_wait_for_sync(lock);
	}

	template <typename T, typename M, typename R, typename... Args>
	void push_for_result(T *p_target, M p_method, R *r_result, Args &&...p_args) {
		std::unique_lock<std::mutex> lock(queue_mutex);
		_push_command<CommandRet<T, M, R>>(lock, p_target, p_method, r_result, std::forward<Args>(p_args)...);
		_wait_for_sync(lock);
	}

	void sync_marker() {}
	void wait_until_flushed() { push_and_wait(this, &CommandQueueMT::sync_marker); }

	void flush();
	void flush_if_queued() {
		if (has_pending.load()) {
			flush();
		}
	}
	void set_pump_task(int64_t p_task_id);
};
