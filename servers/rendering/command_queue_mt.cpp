// CommandQueueMT: the byte buffer of queued commands, the flush and the synchronous waits.
#include "servers/rendering/command_queue_mt.h"

#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"

#include <cstring>

thread_local bool CommandQueueMT::thread_is_flushing = false;

namespace {
constexpr uint32_t COMMAND_QUEUE_INITIAL_BYTES = 65536;
constexpr uint64_t COMMAND_QUEUE_SIZE_FIELD = sizeof(uint64_t);
} // namespace

CommandQueueMT::CommandQueueMT() {
	_reserve_buffer(COMMAND_QUEUE_INITIAL_BYTES);
}

// Commands still queued are neither run nor destroyed: the owner empties the queue first.
CommandQueueMT::~CommandQueueMT() {
	Memory::free_static(command_buffer);
}

void CommandQueueMT::_reserve_buffer(uint64_t p_bytes) {
	if (p_bytes <= command_buffer_capacity) {
		return;
	}
	// The buffer counts bytes in 32 bits; dropping a command would strand its waiters.
	CRASH_COND_MSG(p_bytes > UINT32_MAX, "Command queue is full.");
	const uint64_t grown = uint64_t(command_buffer_capacity) + ((command_buffer_capacity + 1) >> 1);
	const uint64_t capacity = grown > p_bytes ? (grown > UINT32_MAX ? UINT32_MAX : grown) : p_bytes;
	command_buffer = static_cast<uint8_t *>(Memory::realloc_static(command_buffer, capacity));
	CRASH_COND_MSG(command_buffer == nullptr, "Out of memory");
	command_buffer_capacity = uint32_t(capacity);
}

void *CommandQueueMT::_reserve_entry(uint64_t p_command_size) {
	const uint64_t start = command_buffer_size;
	const uint64_t end = start + COMMAND_QUEUE_SIZE_FIELD + p_command_size;
	_reserve_buffer(end);
	command_buffer_size = uint32_t(end);
	uint8_t *entry = command_buffer + start;
	std::memcpy(entry, &p_command_size, sizeof(p_command_size));
	return entry + COMMAND_QUEUE_SIZE_FIELD;
}

void CommandQueueMT::_announce_push() {
	has_pending.exchange(true);
	if (pump_task != -1) {
		WorkerThreadPool::get_singleton()->notify_yield_over(pump_task);
	}
}

void CommandQueueMT::_wait_for_sync(std::unique_lock<std::mutex> &p_lock) {
	sync_issued++;
	sync_waiters++;
	const uint32_t ticket = sync_issued;
	do {
		done_condition.wait(p_lock);
	} while (sync_done < ticket);
	sync_waiters--;
	if (sync_waiters == 0 && sync_done == sync_issued) {
		sync_done = 0;
		sync_issued = 0;
	}
}

void CommandQueueMT::flush() {
	if (thread_is_flushing) {
		return; // the flush further down this thread's stack runs what was queued meanwhile
	}
	thread_is_flushing = true;
	std::unique_lock<std::mutex> lock(queue_mutex);

	if (flush_position != 0) {
		// Another thread is flushing: wait for it rather than run commands beside it.
		lock.unlock();
		wait_until_flushed();
		thread_is_flushing = false;
		return;
	}

	// Pushes may reallocate the buffer while a command runs, so each one runs from a copy here.
	alignas(8) uint8_t command_area[MAX_COMMAND_SIZE];
	while (flush_position < command_buffer_size) {
		uint64_t command_size = 0;
		std::memcpy(&command_size, command_buffer + flush_position, sizeof(command_size));
		flush_position += COMMAND_QUEUE_SIZE_FIELD;
		std::memcpy(static_cast<void *>(command_area), command_buffer + flush_position, command_size);
		CommandBase *command = std::launder(reinterpret_cast<CommandBase *>(command_area));

		lock.unlock();
		command->execute();
		lock.lock();

		if (command->is_sync) {
			sync_done++;
			lock.unlock();
			done_condition.notify_all();
			lock.lock();
		}
		command->~CommandBase();
		flush_position += command_size;
	}

	command_buffer_size = 0;
	has_pending.exchange(false);
	flush_position = 0;
	if (sync_waiters == 0 && sync_done == sync_issued) {
		sync_done = 0;
		sync_issued = 0;
	}
	thread_is_flushing = false;
}

void CommandQueueMT::set_pump_task(int64_t p_task_id) {
	std::lock_guard<std::mutex> lock(queue_mutex);
	pump_task = p_task_id;
}
