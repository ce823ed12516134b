// HashMap: an insertion-ordered hash table, Robin-Hood open addressing over prime capacities.
#pragma once

#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/key_value.h"
#include "core/templates/typed_allocator.h"

#include <cstdint>
#include <cstring>
#include <utility>

bool is_verbose_printing_enabled();

inline constexpr uint32_t HASH_TABLE_SIZE_MAX = 29;

// Primes roughly doubling, each far from a power of two so that patterned hashes still spread.
inline constexpr uint32_t hash_table_size_primes[HASH_TABLE_SIZE_MAX] = {
	5,
	13,
	23,
	47,
	97,
	193,
	389,
	769,
	1543,
	3079,
	6151,
	12289,
	24593,
	49157,
	98317,
	196613,
	393241,
	786433,
	1572869,
	3145739,
	6291469,
	12582917,
	25165843,
	50331653,
	100663319,
	201326611,
	402653189,
	805306457,
	1610612741,
};

// floor(2^64 / p) + 1 for each prime p; with it a modulo is two multiplications.
inline constexpr uint64_t hash_table_size_primes_inv[HASH_TABLE_SIZE_MAX] = {
#define HASH_TABLE_INVERSE(m_index) UINT64_MAX / hash_table_size_primes[m_index] + 1
	HASH_TABLE_INVERSE(0),
	HASH_TABLE_INVERSE(1),
	HASH_TABLE_INVERSE(2),
	HASH_TABLE_INVERSE(3),
	HASH_TABLE_INVERSE(4),
	HASH_TABLE_INVERSE(5),
	HASH_TABLE_INVERSE(6),
	HASH_TABLE_INVERSE(7),
	HASH_TABLE_INVERSE(8),
	HASH_TABLE_INVERSE(9),
	HASH_TABLE_INVERSE(10),
	HASH_TABLE_INVERSE(11),
	HASH_TABLE_INVERSE(12),
	HASH_TABLE_INVERSE(13),
	HASH_TABLE_INVERSE(14),
	HASH_TABLE_INVERSE(15),
	HASH_TABLE_INVERSE(16),
	HASH_TABLE_INVERSE(17),
	HASH_TABLE_INVERSE(18),
	HASH_TABLE_INVERSE(19),
	HASH_TABLE_INVERSE(20),
	HASH_TABLE_INVERSE(21),
	HASH_TABLE_INVERSE(22),
	HASH_TABLE_INVERSE(23),
	HASH_TABLE_INVERSE(24),
	HASH_TABLE_INVERSE(25),
	HASH_TABLE_INVERSE(26),
	HASH_TABLE_INVERSE(27),
	HASH_TABLE_INVERSE(28),
#undef HASH_TABLE_INVERSE
};

// p_value mod p_prime without a division (Lemire's fast modulo), valid for every 32-bit value.
inline uint32_t hash_table_fastmod(uint32_t p_value, uint64_t p_inverse, uint32_t p_prime) {
	const uint64_t low_bits = p_inverse * p_value;
	return static_cast<uint32_t>((static_cast<unsigned __int128>(low_bits) * p_prime) >> 64);
}

template <typename TKey, typename TValue>
struct HashMapElement {
	HashMapElement *next = nullptr;
	HashMapElement *prev = nullptr;
	KeyValue<TKey, TValue> data;

	HashMapElement(const TKey &p_key, const TValue &p_value) :
			data(p_key, p_value) {}
};

template <typename TKey, typename TValue, typename Hasher = HashMapHasherDefault,
		typename Comparator = HashMapComparatorDefault,
		typename Allocator = DefaultTypedAllocator<HashMapElement<TKey, TValue>>>
class HashMap {
public:
	using Element = HashMapElement<TKey, TValue>;

	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;
	static constexpr float MAX_OCCUPANCY = 0.75f;
	// A slot whose hash is this value is free; hashers' zeros are moved to 1.
	static constexpr uint32_t EMPTY_HASH = 0;

private:
	Element **_elements = nullptr;
	uint32_t *_hashes = nullptr;
	Element *_head_element = nullptr;
	Element *_tail_element = nullptr;
	uint32_t _capacity_idx = MIN_CAPACITY_INDEX;
	uint32_t _size = 0;
	[[no_unique_address]] Allocator _element_allocator;

	static uint32_t _hash(const TKey &p_key) {
		const uint32_t hash = Hasher::hash(p_key);
		return hash == EMPTY_HASH ? EMPTY_HASH + 1 : hash;
	}

	static uint32_t _home_position(uint32_t p_hash, uint32_t p_capacity_idx) {
		return hash_table_fastmod(p_hash, hash_table_size_primes_inv[p_capacity_idx],
				hash_table_size_primes[p_capacity_idx]);
	}

	static uint32_t _probe_length(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity_idx) {
		const uint32_t home = _home_position(p_hash, p_capacity_idx);
		return p_pos >= home ? p_pos - home : p_pos + hash_table_size_primes[p_capacity_idx] - home;
	}

	static uint32_t _next_position(uint32_t p_pos, uint32_t p_capacity) {
		return p_pos + 1 == p_capacity ? 0 : p_pos + 1;
	}

	bool _lookup_pos(const TKey &p_key, uint32_t &r_pos) const {
		return _lookup_pos_with_hash(p_key, _hash(p_key), r_pos);
	}

	bool _lookup_pos_with_hash(const TKey &p_key, uint32_t p_hash, uint32_t &r_pos) const {
		if (_elements == nullptr || _size == 0) {
			return false;
		}
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		uint32_t pos = _home_position(p_hash, _capacity_idx);
		uint32_t distance = 0;
		while (true) {
			const uint32_t slot_hash = _hashes[pos];
			if (slot_hash == EMPTY_HASH || distance > _probe_length(pos, slot_hash, _capacity_idx)) {
				return false;
			}
			if (slot_hash == p_hash && Comparator::compare(_elements[pos]->data.key, p_key)) {
				r_pos = pos;
				return true;
			}
			pos = _next_position(pos, capacity);
			distance++;
		}
	}

	// Robin-Hood placement: a carried entry that has travelled further than a slot's occupant
	// takes the slot, and the occupant travels on.
	void _insert_with_hash(uint32_t p_hash, Element *p_element) {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		uint32_t hash = p_hash;
		Element *element = p_element;
		uint32_t distance = 0;
		uint32_t pos = _home_position(hash, _capacity_idx);
		while (_hashes[pos] != EMPTY_HASH) {
			const uint32_t existing_distance = _probe_length(pos, _hashes[pos], _capacity_idx);
			if (existing_distance < distance) {
				std::swap(hash, _hashes[pos]);
				std::swap(element, _elements[pos]);
				distance = existing_distance;
			}
			pos = _next_position(pos, capacity);
			distance++;
		}
		_hashes[pos] = hash;
		_elements[pos] = element;
		_size++;
	}

	void _allocate_slots(uint32_t p_capacity_idx) {
		const uint32_t capacity = hash_table_size_primes[p_capacity_idx];
		_hashes = static_cast<uint32_t *>(Memory::alloc_static_zeroed(sizeof(uint32_t) * capacity));
		_elements = static_cast<Element **>(Memory::alloc_static(sizeof(Element *) * capacity));
	}

	void _resize_and_rehash(uint32_t p_new_capacity_idx) {
		const uint32_t old_capacity = hash_table_size_primes[_capacity_idx];
		_capacity_idx = p_new_capacity_idx < MIN_CAPACITY_INDEX ? MIN_CAPACITY_INDEX : p_new_capacity_idx;
		uint32_t *old_hashes = _hashes;
		Element **old_elements = _elements;
		_allocate_slots(_capacity_idx);
		_size = 0;
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_hashes[i] == EMPTY_HASH) {
				continue;
			}
			_insert_with_hash(old_hashes[i], old_elements[i]);
		}
		Memory::free_static(old_elements);
		Memory::free_static(old_hashes);
	}

	// The caller has made sure the key is absent.
	Element *_insert(const TKey &p_key, const TValue &p_value, uint32_t p_hash, bool p_front_insert) {
		if (_elements == nullptr) {
			_allocate_slots(_capacity_idx);
		}
		if (float(_size + 1) > float(hash_table_size_primes[_capacity_idx]) * MAX_OCCUPANCY) {
			ERR_FAIL_COND_V_MSG(_capacity_idx + 1 == HASH_TABLE_SIZE_MAX, nullptr,
					"Hash table maximum capacity reached, aborting insertion.");
			_resize_and_rehash(_capacity_idx + 1);
		}
		Element *element = _element_allocator.new_allocation(p_key, p_value);
		if (_tail_element == nullptr) {
			_head_element = element;
			_tail_element = element;
		} else if (p_front_insert) {
			_head_element->prev = element;
			element->next = _head_element;
			_head_element = element;
		} else {
			_tail_element->next = element;
			element->prev = _tail_element;
			_tail_element = element;
		}
		_insert_with_hash(p_hash, element);
		return element;
	}

	void _copy_from(const HashMap &p_other) {
		_capacity_idx = p_other._capacity_idx;
		for (const Element *element = p_other._head_element; element; element = element->next) {
			_insert(element->data.key, element->data.value, _hash(element->data.key), false);
		}
	}

	// Frees every element, keeping the slot arrays.
	void _delete_elements() {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		for (uint32_t i = 0; i < capacity; i++) {
			if (_hashes[i] == EMPTY_HASH) {
				continue;
			}
			_hashes[i] = EMPTY_HASH;
			_element_allocator.delete_allocation(_elements[i]);
		}
		_head_element = nullptr;
		_tail_element = nullptr;
		_size = 0;
	}

public:
	template <typename TElement, typename TKeyValue>
	class IteratorBase {
		TElement *_element = nullptr;

	public:
		IteratorBase() = default;
		explicit IteratorBase(TElement *p_element) :
				_element(p_element) {}

		TKeyValue &operator*() const { return _element->data; }
		TKeyValue *operator->() const { return &_element->data; }
		IteratorBase &operator++() {
			_element = _element->next;
			return *this;
		}
		bool operator==(const IteratorBase &p_other) const { return _element == p_other._element; }
		explicit operator bool() const { return _element != nullptr; }
	};
	using Iterator = IteratorBase<Element, KeyValue<TKey, TValue>>;
	using ConstIterator = IteratorBase<const Element, const KeyValue<TKey, TValue>>;

	HashMap() = default;
	HashMap(const HashMap &p_other) { _copy_from(p_other); }
	HashMap(HashMap &&p_other) noexcept :
			_elements(p_other._elements),
			_hashes(p_other._hashes),
			_head_element(p_other._head_element),
			_tail_element(p_other._tail_element),
			_capacity_idx(p_other._capacity_idx),
			_size(p_other._size) {
		p_other._elements = nullptr;
		p_other._hashes = nullptr;
		p_other._head_element = nullptr;
		p_other._tail_element = nullptr;
		p_other._capacity_idx = MIN_CAPACITY_INDEX;
		p_other._size = 0;
	}
	~HashMap() { reset(); }

	HashMap &operator=(const HashMap &p_other) {
		if (this == &p_other) {
			return *this;
		}
		reset();
		_copy_from(p_other);
		return *this;
	}
	HashMap &operator=(HashMap &&p_other) noexcept {
		if (this == &p_other) {
			return *this;
		}
		reset();
		std::swap(_elements, p_other._elements);
		std::swap(_hashes, p_other._hashes);
		std::swap(_head_element, p_other._head_element);
		std::swap(_tail_element, p_other._tail_element);
		std::swap(_capacity_idx, p_other._capacity_idx);
		std::swap(_size, p_other._size);
		return *this;
	}

	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }
	uint32_t get_capacity() const { return hash_table_size_primes[_capacity_idx]; }

	Iterator begin() { return Iterator(_head_element); }
	Iterator end() { return Iterator(); }
	ConstIterator begin() const { return ConstIterator(_head_element); }
	ConstIterator end() const { return ConstIterator(); }

	// For owners that reorder the iteration order in place (sorting entries): the slots index
	// elements, not positions, so any relinking of the same elements keeps lookups valid.
	Element *get_head_element() const { return _head_element; }
	void set_element_order(Element *p_head, Element *p_tail) {
		_head_element = p_head;
		_tail_element = p_tail;
	}

	Iterator find(const TKey &p_key) {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? Iterator(_elements[pos]) : end();
	}
	ConstIterator find(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? ConstIterator(_elements[pos]) : end();
	}
	bool has(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}
	TValue *getptr(const TKey &p_key) {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? &_elements[pos]->data.value : nullptr;
	}
	const TValue *getptr(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? &_elements[pos]->data.value : nullptr;
	}

	// Replaces the value of a present key in place, keeping its position in the order. Gives end()
	// when the table is full.
	Iterator insert(const TKey &p_key, const TValue &p_value, bool p_front_insert = false) {
		const uint32_t hash = _hash(p_key);
		uint32_t pos = 0;
		if (_lookup_pos_with_hash(p_key, hash, pos)) {
			_elements[pos]->data.value = p_value;
			return Iterator(_elements[pos]);
		}
		return Iterator(_insert(p_key, p_value, hash, p_front_insert));
	}

	TValue &operator[](const TKey &p_key) {
		const uint32_t hash = _hash(p_key);
		uint32_t pos = 0;
		if (_lookup_pos_with_hash(p_key, hash, pos)) {
			return _elements[pos]->data.value;
		}
		Element *element = _insert(p_key, TValue(), hash, false);
		// The table refused the key; there is no value to give.
		CRASH_COND(element == nullptr);
		return element->data.value;
	}

	const TValue &operator[](const TKey &p_key) const {
		uint32_t pos = 0;
		const bool exists = _lookup_pos(p_key, pos);
		CRASH_COND(!exists);
		return _elements[pos]->data.value;
	}

	// Backward-shift deletion: followers that are away from home move one slot back, so no
	// tombstones are needed and probe lengths stay short.
	bool erase(const TKey &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return false;
		}
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		uint32_t next_pos = _next_position(pos, capacity);
		while (_hashes[next_pos] != EMPTY_HASH && _probe_length(next_pos, _hashes[next_pos], _capacity_idx) != 0) {
			std::swap(_hashes[next_pos], _hashes[pos]);
			std::swap(_elements[next_pos], _elements[pos]);
			pos = next_pos;
			next_pos = _next_position(pos, capacity);
		}
		_hashes[pos] = EMPTY_HASH;

		Element *element = _elements[pos];
		if (element == _head_element) {
			_head_element = element->next;
		}
		if (element == _tail_element) {
			_tail_element = element->prev;
		}
		if (element->prev) {
			element->prev->next = element->next;
		}
		if (element->next) {
			element->next->prev = element->prev;
		}
		_element_allocator.delete_allocation(element);
		_size--;
		return true;
	}

	// Removes every element; the capacity and the slot arrays stay.
	void clear() {
		if (_elements == nullptr || _size == 0) {
			return;
		}
		_delete_elements();
	}

	// Frees every element and both slot arrays, back to the initial capacity.
	void reset() {
		if (_elements != nullptr) {
			_delete_elements();
			Memory::free_static(_elements);
			Memory::free_static(_hashes);
			_elements = nullptr;
			_hashes = nullptr;
		}
		_capacity_idx = MIN_CAPACITY_INDEX;
	}

	// Moves to the smallest capacity not below p_new_capacity; never shrinks.
	void reserve(uint32_t p_new_capacity) {
		uint32_t new_idx = _capacity_idx;
		while (hash_table_size_primes[new_idx] < p_new_capacity) {
			ERR_FAIL_COND(new_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX);
			new_idx++;
		}
		if (new_idx == _capacity_idx) {
			if (p_new_capacity < _size && is_verbose_printing_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}
		if (_elements == nullptr) {
			_capacity_idx = new_idx;
			return;
		}
		_resize_and_rehash(new_idx);
	}
};
