// RID_Alloc, RID_Owner and RID_PtrOwner: records addressed by RID, kept in chunks that never move.
#pragma once

#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/string/print_string.h"
#include "core/string/string.h"
#include "core/templates/list.h"
#include "core/templates/rid.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cxxabi.h>
#include <cstdlib>
#include <new>
#include <typeinfo>
#include <utility>

// The printable name of a record type, for the owner's reports.
template <typename T>
String rid_owner_type_name() {
	int status = 0;
	char *demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
	if (status != 0 || demangled == nullptr) {
		return String(typeid(T).name());
	}
	String name(demangled);
	std::free(demangled);
	return name;
}

// A slot's validator, with the high bit set while the slot is reserved but not yet initialised.
// Validators are drawn from the process-wide RID counter, so they are distinct from every other
// owner's and from `rid_allocate_id`'s values.
inline uint32_t rid_alloc_next_validator() {
	for (;;) {
		const uint32_t validator = uint32_t(rid_allocate_id() % 0x7FFFFFFF);
		if (validator != 0) {
			return validator;
		}
	}
}

template <typename T, bool THREAD_SAFE = false>
class RID_Alloc {
	static constexpr uint32_t UNINITIALIZED_BIT = 0x80000000;
	static constexpr uint32_t FREE_VALIDATOR = 0xFFFFFFFF;

	struct Slot {
		alignas(T) unsigned char data[sizeof(T)];
		// Read without the lock by get_or_null, so atomic.
		std::atomic<uint32_t> validator{ FREE_VALIDATOR };

		T *record() { return std::launder(reinterpret_cast<T *>(data)); }
	};

	// Chunk pointers sit in a table sized for the maximum at construction: lock-free readers never
	// see it move.
	std::atomic<Slot *> *chunks = nullptr;
	uint32_t *free_list = nullptr;
	uint32_t free_count = 0;
	std::atomic<uint32_t> slots_allocated{ 0 };
	uint32_t live_count = 0;
	uint32_t elements_in_chunk = 0; // a power of two, so lookups shift and mask
	uint32_t chunk_shift = 0;
	uint32_t max_chunks = 0;
	uint32_t max_elements = 0;
	const char *description = nullptr;
	mutable BinaryMutex mutex;

	void _lock() const {
		if constexpr (THREAD_SAFE) {
			mutex.lock();
		}
	}
	void _unlock() const {
		if constexpr (THREAD_SAFE) {
			mutex.unlock();
		}
	}

	Slot *_slot(uint32_t p_index) const {
		Slot *chunk = chunks[p_index >> chunk_shift].load(std::memory_order_acquire);
		return &chunk[p_index & (elements_in_chunk - 1)];
	}

	static uint32_t _index_of(const RID &p_rid) { return uint32_t(p_rid.get_id() & 0xFFFFFFFF); }
	static uint32_t _validator_of(const RID &p_rid) { return uint32_t(p_rid.get_id() >> 32); }

	// Under the lock.
	RID _allocate_locked() {
		if (free_count == 0) {
			const uint32_t count = slots_allocated.load(std::memory_order_relaxed);
			if (count >= max_elements) {
				if (description == nullptr) {
					ERR_FAIL_V_MSG(RID(), "Element limit reached.");
				}
				ERR_FAIL_V_MSG(RID(), String("Element limit for RID of type '") + description + "' reached.");
			}
			const uint32_t chunk_index = count / elements_in_chunk;
			Slot *chunk = static_cast<Slot *>(Memory::alloc_static(sizeof(Slot) * elements_in_chunk));
			for (uint32_t i = 0; i < elements_in_chunk; i++) {
				new (&chunk[i]) Slot();
			}
			free_list = static_cast<uint32_t *>(
					Memory::realloc_static(free_list, sizeof(uint32_t) * (count + elements_in_chunk)));
			for (uint32_t i = 0; i < elements_in_chunk; i++) {
				free_list[i] = count + elements_in_chunk - 1 - i;
			}
			free_count = elements_in_chunk;
			chunks[chunk_index].store(chunk, std::memory_order_release);
			slots_allocated.store(count + elements_in_chunk, std::memory_order_release);
		}
		const uint32_t index = free_list[--free_count];
		const uint32_t validator = rid_alloc_next_validator();
		_slot(index)->validator.store(validator | UNINITIALIZED_BIT, std::memory_order_release);
		live_count++;
		return RID::from_uint64((uint64_t(validator) << 32) | index);
	}

	// The slot of a reserved, uninitialised RID, or null after a report.
	Slot *_reserved_slot(const RID &p_rid) const {
		const uint32_t index = _index_of(p_rid);
		Slot *mem = index < slots_allocated.load(std::memory_order_acquire) ? _slot(index) : nullptr;
		ERR_FAIL_NULL_V(mem, nullptr);
		Slot *slot = mem;
		const uint32_t validator = slot->validator.load(std::memory_order_acquire);
		if (validator != FREE_VALIDATOR && !(validator & UNINITIALIZED_BIT)) {
			ERR_FAIL_V_MSG(nullptr, "Initializing already initialized RID");
		}
		ERR_FAIL_COND_V_MSG((validator & ~UNINITIALIZED_BIT) != _validator_of(p_rid) || validator == FREE_VALIDATOR,
				nullptr, "Attempting to initialize the wrong RID");
		return slot;
	}

public:
	explicit RID_Alloc(uint32_t p_target_chunk_byte_size = 65536, uint32_t p_maximum_number_of_elements = 262144) {
		elements_in_chunk = std::bit_floor(
				uint32_t(sizeof(Slot) > p_target_chunk_byte_size ? 1 : p_target_chunk_byte_size / sizeof(Slot)));
		chunk_shift = uint32_t(std::countr_zero(elements_in_chunk));
		max_elements = p_maximum_number_of_elements;
		max_chunks = (max_elements + elements_in_chunk - 1) / elements_in_chunk;
		max_elements = max_chunks * elements_in_chunk;
		chunks = static_cast<std::atomic<Slot *> *>(Memory::alloc_static(sizeof(std::atomic<Slot *>) * max_chunks));
		for (uint32_t i = 0; i < max_chunks; i++) {
			new (&chunks[i]) std::atomic<Slot *>(nullptr);
		}
	}

	RID_Alloc(const RID_Alloc &) = delete;
	RID_Alloc &operator=(const RID_Alloc &) = delete;

	// Records still alive are reported and destroyed: their owner forgot to free them.
	~RID_Alloc() {
		if (live_count > 0) {
			const String type_name = description ? String(description) : rid_owner_type_name<T>();
			print_error(String("ERROR: ") + String::num_int64(live_count) + " RID allocations of type '" + type_name +
					"' were leaked at exit.");
		}
		const uint32_t count = slots_allocated.load(std::memory_order_relaxed);
		for (uint32_t index = 0; index < count; index++) {
			Slot *slot = _slot(index);
			const uint32_t validator = slot->validator.load(std::memory_order_relaxed);
			if (validator != FREE_VALIDATOR && !(validator & UNINITIALIZED_BIT)) {
				slot->record()->~T();
			}
		}
		for (uint32_t i = 0; i < max_chunks; i++) {
			Slot *chunk = chunks[i].load(std::memory_order_relaxed);
			if (chunk == nullptr) {
				continue;
			}
			for (uint32_t j = 0; j < elements_in_chunk; j++) {
				chunk[j].~Slot();
			}
			Memory::free_static(chunk);
		}
		Memory::free_static(chunks);
		if (free_list) {
			Memory::free_static(free_list);
		}
	}

	// Reserves an RID; the record comes with initialize_rid.
	RID allocate_rid() {
		_lock();
		const RID rid = _allocate_locked();
		_unlock();
		return rid;
	}

	template <typename... Args>
	void initialize_rid(const RID &p_rid, Args &&...p_args) {
		_lock();
		Slot *slot = _reserved_slot(p_rid);
		if (slot) {
			new (slot->data) T(std::forward<Args>(p_args)...);
			slot->validator.store(_validator_of(p_rid), std::memory_order_release);
		}
		_unlock();
	}

	template <typename... Args>
	RID make_rid(Args &&...p_args) {
		_lock();
		const RID rid = _allocate_locked();
		if (rid.is_valid()) {
			Slot *slot = _slot(_index_of(rid));
			new (slot->data) T(std::forward<Args>(p_args)...);
			slot->validator.store(_validator_of(rid), std::memory_order_release);
		}
		_unlock();
		return rid;
	}

	// Takes no lock: a live record's slot never moves.
	T *get_or_null(const RID &p_rid) const {
		if (p_rid.is_null()) {
			return nullptr;
		}
		const uint32_t index = _index_of(p_rid);
		if (index >= slots_allocated.load(std::memory_order_acquire)) {
			return nullptr;
		}
		Slot *slot = _slot(index);
		const uint32_t validator = slot->validator.load(std::memory_order_acquire);
		if (validator == _validator_of(p_rid)) {
			return slot->record();
		}
		if (validator != FREE_VALIDATOR && validator == (_validator_of(p_rid) | UNINITIALIZED_BIT)) {
			ERR_FAIL_V_MSG(nullptr, "Attempting to use an uninitialized RID");
		}
		return nullptr;
	}

	// True for a reserved RID too.
	bool owns(const RID &p_rid) const {
		if (p_rid.is_null()) {
			return false;
		}
		_lock();
		bool owned = false;
		const uint32_t index = _index_of(p_rid);
		if (index < slots_allocated.load(std::memory_order_acquire)) {
			const uint32_t validator = _slot(index)->validator.load(std::memory_order_acquire);
			owned = validator != FREE_VALIDATOR && (validator & ~UNINITIALIZED_BIT) == _validator_of(p_rid);
		}
		_unlock();
		return owned;
	}

	void free(const RID &p_rid) {
		_lock();
		const uint32_t index = _index_of(p_rid);
		if (index >= slots_allocated.load(std::memory_order_acquire)) {
			_unlock();
			ERR_FAIL();
		}
		Slot *slot = _slot(index);
		const uint32_t validator = slot->validator.load(std::memory_order_acquire);
		if (validator != _validator_of(p_rid) || p_rid.is_null()) {
			_unlock();
			ERR_FAIL_MSG("Attempted to free an uninitialized or invalid RID");
		}
		slot->record()->~T();
		slot->validator.store(FREE_VALIDATOR, std::memory_order_release);
		free_list[free_count++] = index;
		live_count--;
		_unlock();
	}

	uint32_t get_rid_count() const {
		_lock();
		const uint32_t count = live_count;
		_unlock();
		return count;
	}

	// The initialised RIDs, in slot order.
	void get_owned_list(List<RID> *r_owned) const {
		_lock();
		const uint32_t count = slots_allocated.load(std::memory_order_acquire);
		for (uint32_t index = 0; index < count; index++) {
			const uint32_t validator = _slot(index)->validator.load(std::memory_order_acquire);
			if (validator != FREE_VALIDATOR && !(validator & UNINITIALIZED_BIT)) {
				r_owned->push_back(RID::from_uint64((uint64_t(validator) << 32) | index));
			}
		}
		_unlock();
	}

	// The name used in reports; the string must outlive the owner.
	void set_description(const char *p_description) { description = p_description; }
};

// Owner of records stored by value.
template <typename T, bool THREAD_SAFE = false>
class RID_Owner {
	RID_Alloc<T, THREAD_SAFE> alloc;

public:
	explicit RID_Owner(uint32_t p_target_chunk_byte_size = 65536, uint32_t p_maximum_number_of_elements = 262144) :
			alloc(p_target_chunk_byte_size, p_maximum_number_of_elements) {}

	RID allocate_rid() { return alloc.allocate_rid(); }
	template <typename... Args>
	void initialize_rid(const RID &p_rid, Args &&...p_args) {
		alloc.initialize_rid(p_rid, std::forward<Args>(p_args)...);
	}
	template <typename... Args>
	RID make_rid(Args &&...p_args) {
		return alloc.make_rid(std::forward<Args>(p_args)...);
	}
	T *get_or_null(const RID &p_rid) const { return alloc.get_or_null(p_rid); }
	bool owns(const RID &p_rid) const { return alloc.owns(p_rid); }
	void free(const RID &p_rid) { alloc.free(p_rid); }
	uint32_t get_rid_count() const { return alloc.get_rid_count(); }
	void get_owned_list(List<RID> *r_owned) const { alloc.get_owned_list(r_owned); }
	void set_description(const char *p_description) { alloc.set_description(p_description); }
};

// Owner of pointers to records that live elsewhere.
template <typename T, bool THREAD_SAFE = false>
class RID_PtrOwner {
	RID_Alloc<T *, THREAD_SAFE> alloc;

public:
	explicit RID_PtrOwner(uint32_t p_target_chunk_byte_size = 65536, uint32_t p_maximum_number_of_elements = 262144) :
			alloc(p_target_chunk_byte_size, p_maximum_number_of_elements) {}

	RID allocate_rid() { return alloc.allocate_rid(); }
	void initialize_rid(const RID &p_rid, T *p_pointer) { alloc.initialize_rid(p_rid, p_pointer); }
	RID make_rid(T *p_pointer) { return alloc.make_rid(p_pointer); }
	T *get_or_null(const RID &p_rid) const {
		T **pointer = alloc.get_or_null(p_rid);
		return pointer ? *pointer : nullptr;
	}
	// Points an RID at another record.
	void replace(const RID &p_rid, T *p_new_pointer) {
		T **pointer = alloc.get_or_null(p_rid);
		ERR_FAIL_NULL(pointer);
		*pointer = p_new_pointer;
	}
	bool owns(const RID &p_rid) const { return alloc.owns(p_rid); }
	void free(const RID &p_rid) { alloc.free(p_rid); }
	uint32_t get_rid_count() const { return alloc.get_rid_count(); }
	void get_owned_list(List<RID> *r_owned) const { alloc.get_owned_list(r_owned); }
	void set_description(const char *p_description) { alloc.set_description(p_description); }
};
