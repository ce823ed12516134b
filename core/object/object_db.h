// ObjectDB: the process-wide registry that names every live object by an ObjectID.
#pragma once

#include "core/object/object_id.h"
#include "core/os/error_macros.h"

#include <atomic>
#include <cstdint>

class Object;

// Holders that must not keep a raw pointer keep the id instead: a freed object's id resolves to
// null even after its slot is reused, because each registration draws a fresh validator.
class ObjectDB {
	// One entry per slot. While a slot is free its validator is 0; the free_slot fields of the
	// entries from slot_count upward form the stack of free slots, whatever slots those entries are.
	struct ObjectSlot {
		uint64_t validator : 39;
		uint64_t free_slot : 24;
		uint64_t ref_counted : 1;
		Object *object;
	};

	static constexpr uint32_t SLOT_BITS = 24;
	static constexpr uint64_t SLOT_MASK = (uint64_t(1) << SLOT_BITS) - 1;
	static constexpr uint32_t VALIDATOR_BITS = 39;
	static constexpr uint64_t VALIDATOR_MASK = (uint64_t(1) << VALIDATOR_BITS) - 1;
	static constexpr uint64_t SLOTS_LIMIT = uint64_t(1) << SLOT_BITS;

	static inline std::atomic_flag spin_lock = ATOMIC_FLAG_INIT;
	// Atomic only so that the two unlocked reads below are well defined; every write holds the lock.
	static inline std::atomic<uint32_t> slot_count{ 0 };
	static inline std::atomic<uint32_t> slot_max{ 0 };
	static inline ObjectSlot *object_slots = nullptr;
	static inline uint64_t last_validator = 0;

	// Held for a few instructions at a time, never while calling into an object.
	static void _lock() {
		while (spin_lock.test_and_set(std::memory_order_acquire)) {
			while (spin_lock.test(std::memory_order_relaxed)) {
			}
		}
	}
	static void _unlock() { spin_lock.clear(std::memory_order_release); }

	friend class Object;

	static ObjectID add_instance(Object *p_object);
	static void remove_instance(ObjectID p_id);

public:
	// Safe from any thread; the pointer stays valid only while the caller knows the object lives.
	static Object *get_instance(ObjectID p_instance_id) {
		const uint64_t id = p_instance_id;
		if (id == 0) {
			return nullptr;
		}
		const uint64_t slot = id & SLOT_MASK;
		ERR_FAIL_COND_V(slot >= slot_max, nullptr);
		_lock();
		Object *object = ((id >> SLOT_BITS) & VALIDATOR_MASK) == object_slots[slot].validator
				? object_slots[slot].object
				: nullptr;
		_unlock();
		return object;
	}

	template <typename T>
	static T *get_instance(ObjectID p_instance_id);

	// Read without the lock: a monitor's snapshot.
	static uint32_t get_object_count() { return slot_count.load(std::memory_order_relaxed); }

	// At shutdown, once everything that should be freed has been: reports leaks and frees the table,
	// leaving the registry as empty as it started.
	static void cleanup();
};

template <typename T>
T *ObjectDB::get_instance(ObjectID p_instance_id) {
	return T::template cast_to<T>(get_instance(p_instance_id));
}
