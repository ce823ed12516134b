// CallQueue, the queue of deferred calls, notifications and property writes; MessageQueue, the main one.
#pragma once

#include "core/os/error_list.h"
#include "core/os/mutex.h"
#include "core/os/spin_lock.h"
#include "core/string/string.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"

#include <cstdint>

class Callable;
class Object;
class StringName;
class Variant;
class ObjectID;

// Messages are packed back to back into fixed pages, so a push is a copy into the current page and
// a flush recycles the pages instead of freeing them.
class CallQueue {
public:
	static constexpr uint32_t PAGE_SIZE_BYTES = 4096;

	struct Page {
		alignas(16) uint8_t data[PAGE_SIZE_BYTES];
	};

	// Pages for any number of queues: its own lock lets queues that share it grow concurrently.
	class Allocator {
		SpinLock lock;
		PagedAllocator<Page> pool;

	public:
		explicit Allocator(uint32_t p_pages_per_allocation) :
				pool(p_pages_per_allocation) {}
		// Zeroed.
		Page *alloc();
		void free(Page *p_page);
	};

private:
	enum MessageType : uint16_t {
		TYPE_CALL,
		TYPE_NOTIFICATION,
		TYPE_SET,
		FLAG_NULL_IS_OK = 1 << 13,
		FLAG_SHOW_ERROR = 1 << 14,
		TYPE_MASK = FLAG_NULL_IS_OK - 1,
	};

	// The header of each message; a call's or a set's arguments follow it in the page.
	struct Message {
		Callable *callable_storage() { return reinterpret_cast<Callable *>(callable_bytes); }
		Variant *arguments() { return reinterpret_cast<Variant *>(this + 1); }

		alignas(8) uint8_t callable_bytes[16];
		uint16_t type_and_flags;
		// The argument count, or the notification number.
		int16_t args_or_notification;
	};

	Mutex mutex;
	Allocator *allocator = nullptr;
	bool owns_allocator = false;
	LocalVector<Page *> pages;
	LocalVector<uint32_t> page_fill;
	uint32_t max_pages = 0;
	uint32_t pages_in_use = 0;
	bool flushing = false;
	String error_text;

	// The queue a thread installed as its own is used by that thread without locking.
	bool _needs_lock() const;
	void _lock() {
		if (_needs_lock()) {
			mutex.lock();
		}
	}
	void _unlock() {
		if (_needs_lock()) {
			mutex.unlock();
		}
	}

	// Under the lock: a page with p_room free bytes at its end, or null when the queue is full.
	Message *_reserve_message(uint32_t p_room);
	uint32_t _message_size(Message *p_message) const;
	void _destroy_message(Message *p_message);
	void _call_function(const Callable &p_callable, const Variant *p_args, int p_argcount, bool p_show_error);
	void _drop_messages();

public:
	// Without an allocator the queue makes its own.
	CallQueue(Allocator *p_allocator = nullptr, uint32_t p_max_pages = 8192, const String &p_error_text = String());
	CallQueue(const CallQueue &) = delete;
	CallQueue &operator=(const CallQueue &) = delete;
	virtual ~CallQueue();

	Error push_callablep(const Callable &p_callable, const Variant **p_args, int p_argcount, bool p_show_error = false);
	Error push_callp(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount,
			bool p_show_error = false);
	Error push_callp_by_id(ObjectID p_id, const StringName &p_method, const Variant **p_args, int p_argcount,
			bool p_show_error = false);
	Error push_notification(Object *p_object, int p_notification);
	Error push_notification(ObjectID p_id, int p_notification);
	Error push_set(Object *p_object, const StringName &p_property, const Variant &p_value);
	Error push_set(ObjectID p_id, const StringName &p_property, const Variant &p_value);

	// Runs every message in push order, including those pushed while it runs.
	Error flush();
	void clear();
	void statistics();

	bool has_messages() const;
	// The high-water mark: pages stay with the queue once allocated.
	uint32_t get_allocated_bytes() const { return pages.size() * PAGE_SIZE_BYTES; }
};

class MessageQueue : public CallQueue {
	friend class CallQueue;

	static inline CallQueue *main_singleton = nullptr;
	static thread_local CallQueue *thread_singleton;

public:
	// Where a deferred operation of the calling thread goes: its own queue, else the main one.
	static CallQueue *get_singleton();
	static CallQueue *get_main_singleton() { return main_singleton; }
	static void set_thread_queue(CallQueue *p_queue);
	static CallQueue **thread_queue_slot();

	MessageQueue();
	~MessageQueue() override;
};
