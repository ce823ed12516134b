// AHashMap: an array-backed hash table whose elements lie contiguously in insertion order, for
// tables that are iterated more often than they change.
#pragma once

#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/key_value.h"

#include <cstdint>
#include <new>
#include <utility>

bool is_verbose_printing_enabled();

// Elements are moved with block reallocation when the table grows, so keys and values must be
// trivially relocatable (every engine value type is).
template <typename TKey, typename TValue, typename Hasher = HashMapHasherDefault,
		typename Comparator = HashMapComparatorDefault>
class AHashMap {
public:
	using Element = KeyValue<TKey, TValue>;

	struct Metadata {
		uint32_t hash;
		uint32_t element_idx;
	};

	static constexpr uint32_t INITIAL_CAPACITY_MASK = 15;
	static constexpr uint32_t EMPTY_HASH = 0;

private:
	Element *_elements = nullptr;
	Metadata *_metadata = nullptr;
	uint32_t _capacity_mask = INITIAL_CAPACITY_MASK;
	uint32_t _size = 0;

	static uint32_t _hash(const TKey &p_key) {
		const uint32_t hash = Hasher::hash(p_key);
		return hash == EMPTY_HASH ? EMPTY_HASH + 1 : hash;
	}

	// Elements the table takes before it grows: three quarters of the capacity.
	static uint32_t _element_capacity(uint32_t p_capacity_mask) {
		return (p_capacity_mask ^ ((p_capacity_mask + 1) >> 2)) + 1;
	}

	static uint32_t _probe_distance(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity_mask) {
		return (p_pos - (p_hash & p_capacity_mask)) & p_capacity_mask;
	}

	// The smallest power of two minus one not below p_capacity - 1 (3 at least).
	static uint32_t _mask_for_capacity(uint32_t p_capacity) {
		uint32_t mask = p_capacity < 5 ? 3 : p_capacity - 1;
		mask |= mask >> 1;
		mask |= mask >> 2;
		mask |= mask >> 4;
		mask |= mask >> 8;
		mask |= mask >> 16;
		return mask;
	}

	// The metadata slot of the key.
	bool _lookup_pos(const TKey &p_key, uint32_t p_hash, uint32_t &r_pos) const {
		if (_elements == nullptr || _size == 0) {
			return false;
		}
		uint32_t pos = p_hash & _capacity_mask;
		uint32_t distance = 0;
		while (true) {
			const Metadata &entry = _metadata[pos];
			if (entry.hash == EMPTY_HASH || distance > _probe_distance(pos, entry.hash, _capacity_mask)) {
				return false;
			}
			if (entry.hash == p_hash && Comparator::compare(_elements[entry.element_idx].key, p_key)) {
				r_pos = pos;
				return true;
			}
			pos = (pos + 1) & _capacity_mask;
			distance++;
		}
	}

	bool _lookup_idx(const TKey &p_key, uint32_t p_hash, uint32_t &r_element_idx) const {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, p_hash, pos)) {
			return false;
		}
		r_element_idx = _metadata[pos].element_idx;
		return true;
	}

	// Robin-Hood placement of one metadata entry.
	void _place(uint32_t p_hash, uint32_t p_element_idx) {
		uint32_t pos = p_hash & _capacity_mask;
		if (_metadata[pos].hash == EMPTY_HASH) {
			_metadata[pos] = Metadata{ p_hash, p_element_idx };
			return;
		}
		Metadata carried{ p_hash, p_element_idx };
		uint32_t distance = 1;
		pos = (pos + 1) & _capacity_mask;
		while (_metadata[pos].hash != EMPTY_HASH) {
			const uint32_t existing_distance = _probe_distance(pos, _metadata[pos].hash, _capacity_mask);
			if (existing_distance < distance) {
				std::swap(carried, _metadata[pos]);
				distance = existing_distance;
			}
			pos = (pos + 1) & _capacity_mask;
			distance++;
		}
		_metadata[pos] = carried;
	}

	void _grow() { _resize(_mask_for_capacity(_capacity_mask * 2)); }

	void _resize(uint32_t p_capacity_mask) {
		const uint32_t old_capacity = _capacity_mask + 1;
		Metadata *old_metadata = _metadata;
		_capacity_mask = p_capacity_mask;
		_metadata = static_cast<Metadata *>(Memory::alloc_static_zeroed(sizeof(Metadata) * (_capacity_mask + 1)));
		_elements = static_cast<Element *>(
				Memory::realloc_static(_elements, sizeof(Element) * _element_capacity(_capacity_mask)));
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_metadata[i].hash == EMPTY_HASH) {
				continue;
			}
			_place(old_metadata[i].hash, old_metadata[i].element_idx);
		}
		Memory::free_static(old_metadata);
	}

	uint32_t _insert_new(const TKey &p_key, const TValue &p_value, uint32_t p_hash) {
		if (_elements == nullptr) {
			_metadata = static_cast<Metadata *>(Memory::alloc_static_zeroed(sizeof(Metadata) * (_capacity_mask + 1)));
			_elements = static_cast<Element *>(Memory::alloc_static(sizeof(Element) * _element_capacity(_capacity_mask)));
		}
		if (_size > (_capacity_mask ^ ((_capacity_mask + 1) >> 2))) {
			_grow();
		}
		const uint32_t element_idx = _size;
		new (&_elements[element_idx]) Element(p_key, p_value);
		_place(p_hash, element_idx);
		_size++;
		return element_idx;
	}

public:
	AHashMap() = default;
	AHashMap(const AHashMap &) = delete;
	AHashMap &operator=(const AHashMap &) = delete;
	~AHashMap() { reset(); }

	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }
	uint32_t get_capacity() const { return _capacity_mask + 1; }

	Element *begin() { return _elements; }
	Element *end() { return _elements + _size; }
	const Element *begin() const { return _elements; }
	const Element *end() const { return _elements + _size; }

	bool has(const TKey &p_key) const {
		uint32_t element_idx = 0;
		return _lookup_idx(p_key, _hash(p_key), element_idx);
	}
	TValue *getptr(const TKey &p_key) {
		uint32_t element_idx = 0;
		return _lookup_idx(p_key, _hash(p_key), element_idx) ? &_elements[element_idx].value : nullptr;
	}
	const TValue *getptr(const TKey &p_key) const {
		uint32_t element_idx = 0;
		return _lookup_idx(p_key, _hash(p_key), element_idx) ? &_elements[element_idx].value : nullptr;
	}

	// The caller guarantees the key is absent. Gives the element's index in the element array.
	uint32_t insert_new(const TKey &p_key, const TValue &p_value) {
		return _insert_new(p_key, p_value, _hash(p_key));
	}

	TValue &operator[](const TKey &p_key) {
		const uint32_t hash = _hash(p_key);
		uint32_t element_idx = 0;
		if (!_lookup_idx(p_key, hash, element_idx)) {
			element_idx = _insert_new(p_key, TValue(), hash);
		}
		return _elements[element_idx].value;
	}

	// Removing moves the last element into the freed place, so iteration order is insertion order
	// only until the first removal.
	bool erase(const TKey &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, _hash(p_key), pos)) {
			return false;
		}
		const uint32_t element_idx = _metadata[pos].element_idx;
		// Backward-shift deletion keeps every probe sequence unbroken without tombstones.
		uint32_t next = (pos + 1) & _capacity_mask;
		while (_metadata[next].hash != EMPTY_HASH && _probe_distance(next, _metadata[next].hash, _capacity_mask) != 0) {
			_metadata[pos] = _metadata[next];
			pos = next;
			next = (next + 1) & _capacity_mask;
		}
		_metadata[pos] = Metadata{ EMPTY_HASH, 0 };
		_elements[element_idx].~Element();
		_size--;
		if (element_idx < _size) {
			uint32_t last_pos = _hash(_elements[_size].key) & _capacity_mask;
			while (_metadata[last_pos].element_idx != _size || _metadata[last_pos].hash == EMPTY_HASH) {
				last_pos = (last_pos + 1) & _capacity_mask;
			}
			_metadata[last_pos].element_idx = element_idx;
			new (&_elements[element_idx]) Element(std::move(_elements[_size]));
			_elements[_size].~Element();
		}
		return true;
	}

	// Releases every key and value but keeps both arrays and the capacity.
	void clear() {
		if (_elements == nullptr) {
			return;
		}
		for (uint32_t i = 0; i < _size; i++) {
			_elements[i].~Element();
		}
		for (uint32_t i = 0; i <= _capacity_mask; i++) {
			_metadata[i] = Metadata{ EMPTY_HASH, 0 };
		}
		_size = 0;
	}

	// Room for p_new_capacity elements without growing: a table that never stored anything takes the
	// smallest power of two not below it (4 at least), a filled one only ever grows.
	void reserve(uint32_t p_new_capacity) {
		const uint32_t new_mask = _mask_for_capacity(p_new_capacity);
		if (_elements == nullptr) {
			_capacity_mask = new_mask;
			return;
		}
		if (new_mask > _capacity_mask) {
			_resize(new_mask);
			return;
		}
		if (p_new_capacity < _size && is_verbose_printing_enabled()) {
			WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
		}
	}

	// Releases every key and value and both arrays; the capacity goes back to its initial size.
	void reset() {
		if (_elements != nullptr) {
			for (uint32_t i = 0; i < _size; i++) {
				_elements[i].~Element();
			}
			Memory::free_static(_elements);
			Memory::free_static(_metadata);
			_elements = nullptr;
			_metadata = nullptr;
		}
		_capacity_mask = INITIAL_CAPACITY_MASK;
		_size = 0;
	}
};
