// The shared, reference-counted, copy-on-write element buffer behind String and Vector.
#pragma once

#include "core/os/error_list.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

bool is_verbose_printing_enabled();

// Elements are moved with block memory moves, so T must be trivially relocatable (every engine
// value type is: none of them points into itself).
template <typename T>
class CowData {
public:
	using Size = int64_t;

private:
	struct Header {
		std::atomic<uint64_t> refcount;
		uint64_t capacity;
		Size size;
	};
	// Elements start at the first 16-byte boundary after the header.
	static constexpr std::size_t DATA_OFFSET = (sizeof(Header) + 15) & ~std::size_t(15);
	static constexpr bool TRIVIAL = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

	T *_ptr = nullptr;

	Header *_header() const {
		return reinterpret_cast<Header *>(reinterpret_cast<uint8_t *>(_ptr) - DATA_OFFSET);
	}
	static T *_data_of(void *p_block) {
		return reinterpret_cast<T *>(static_cast<uint8_t *>(p_block) + DATA_OFFSET);
	}
	uint64_t _capacity() const { return _ptr ? _header()->capacity : 0; }
	void _set_size(Size p_size) { _header()->size = p_size; }

	static uint64_t _grow_capacity(uint64_t p_capacity, uint64_t p_needed) {
		uint64_t capacity = p_capacity + ((p_capacity + 1) >> 1);
		if (capacity < p_needed) {
			capacity = p_needed;
		}
		return capacity < 3 ? 2 : capacity;
	}
	static uint64_t _shrink_capacity(uint64_t p_capacity, uint64_t p_size) {
		if (p_size >= (p_capacity >> 2)) {
			return p_capacity;
		}
		const uint64_t capacity = p_size + ((p_size + 1) >> 1);
		return capacity < 2 ? 2 : capacity;
	}

	static void _destroy(T *p_elements, Size p_from, Size p_to) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (Size i = p_from; i < p_to; i++) {
				p_elements[i].~T();
			}
		}
	}
	static void _default_construct(T *p_elements, Size p_from, Size p_to) {
		if constexpr (!std::is_trivially_constructible_v<T>) {
			for (Size i = p_from; i < p_to; i++) {
				new (&p_elements[i]) T();
			}
		}
	}
	static void _copy_construct(T *p_to, const T *p_from, Size p_count) {
		if constexpr (TRIVIAL) {
			if (p_count > 0) {
				std::memcpy(static_cast<void *>(p_to), p_from, p_count * sizeof(T));
			}
		} else {
			for (Size i = 0; i < p_count; i++) {
				new (&p_to[i]) T(p_from[i]);
			}
		}
	}

	// A capacity whose byte size would wrap 64 bits is refused like a failed allocation.
	static bool _fits(uint64_t p_capacity) {
		return p_capacity <= (UINT64_MAX - DATA_OFFSET) / sizeof(T);
	}

	// Installs a new unshared block of the given capacity, size 0.
	Error _alloc_exact(uint64_t p_capacity) {
		void *mem_new = nullptr;
		if (_fits(p_capacity)) {
			mem_new = Memory::alloc_static(DATA_OFFSET + p_capacity * sizeof(T));
		}
		ERR_FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);
		Header *header = static_cast<Header *>(mem_new);
		new (&header->refcount) std::atomic<uint64_t>(1);
		header->capacity = p_capacity;
		header->size = 0;
		_ptr = _data_of(mem_new);
		return OK;
	}

	// Resizes this holder's unshared block in place.
	Error _realloc_exact(uint64_t p_capacity) {
		void *mem_new = nullptr;
		if (_fits(p_capacity)) {
			mem_new = Memory::realloc_static(_header(), DATA_OFFSET + p_capacity * sizeof(T));
		}
		ERR_FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);
		static_cast<Header *>(mem_new)->capacity = p_capacity;
		_ptr = _data_of(mem_new);
		return OK;
	}

	// Copies `p_leading` leading and `p_trailing` trailing elements of the shared buffer into a new
	// block, leaving a gap between them for the caller, then drops this holder's reference.
	Error _copy_with_gap(uint64_t p_capacity, Size p_leading, Size p_gap, Size p_trailing) {
		T *old = _ptr;
		const Size old_size = size();
		if (Error err = _alloc_exact(p_capacity); err != OK) {
			_ptr = old;
			return err;
		}
		_copy_construct(_ptr, old, p_leading);
		_copy_construct(_ptr + p_leading + p_gap, old + old_size - p_trailing, p_trailing);
		_set_size(p_leading + p_gap + p_trailing);
		_release_buffer(old);
		return OK;
	}

	static void _release_buffer(T *p_ptr) {
		Header *header = reinterpret_cast<Header *>(reinterpret_cast<uint8_t *>(p_ptr) - DATA_OFFSET);
		if (header->refcount.fetch_sub(1, std::memory_order_acq_rel) != 1) {
			return;
		}
		_destroy(p_ptr, 0, header->size);
		header->refcount.~atomic();
		Memory::free_static(header);
	}

	void _unref() {
		if (_ptr) {
			_release_buffer(_ptr);
			_ptr = nullptr;
		}
	}

	void _ref(const CowData &p_from) {
		if (_ptr == p_from._ptr) {
			return;
		}
		_unref();
		if (p_from._ptr == nullptr) {
			return;
		}
		// A count of 0 means the last holder is destroying the buffer on another thread.
		std::atomic<uint64_t> &count = p_from._header()->refcount;
		uint64_t current = count.load(std::memory_order_acquire);
		while (current != 0) {
			if (count.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel)) {
				_ptr = p_from._ptr;
				return;
			}
		}
	}

	// Shrinks an unshared block after its size dropped to `p_size` (≥ 1).
	void _apply_shrink(Size p_size) {
		const uint64_t capacity = _shrink_capacity(_capacity(), p_size);
		if (capacity < _capacity()) {
			const Error err = _realloc_exact(capacity);
			CRASH_COND(err);
		}
	}

	// Makes room for one more element at `p_pos`, moving the tail up, and returns the gap.
	Error _open_gap(Size p_pos) {
		const Size old_size = size();
		if (_ptr == nullptr) {
			return _alloc_exact(2);
		}
		if (_header()->refcount.load(std::memory_order_acquire) != 1) {
			const uint64_t capacity = _capacity() < uint64_t(old_size + 1)
					? _grow_capacity(_capacity(), old_size + 1)
					: _capacity();
			return _copy_with_gap(capacity, p_pos, 1, old_size - p_pos);
		}
		if (_capacity() < uint64_t(old_size + 1)) {
			if (Error err = _realloc_exact(_grow_capacity(_capacity(), old_size + 1)); err != OK) {
				return err;
			}
		}
		std::memmove(static_cast<void *>(_ptr + p_pos + 1), _ptr + p_pos, (old_size - p_pos) * sizeof(T));
		_set_size(old_size + 1);
		return OK;
	}

public:
	CowData() = default;
	CowData(const CowData &p_from) { _ref(p_from); }
	CowData(CowData &&p_from) noexcept : _ptr(p_from._ptr) { p_from._ptr = nullptr; }
	CowData(std::initializer_list<T> p_init) {
		if (p_init.size() == 0) {
			return;
		}
		CRASH_COND(_alloc_exact(p_init.size()));
		_copy_construct(_ptr, p_init.begin(), p_init.size());
		_set_size(p_init.size());
	}
	~CowData() { _unref(); }

	CowData &operator=(const CowData &p_from) {
		_ref(p_from);
		return *this;
	}
	CowData &operator=(CowData &&p_from) noexcept {
		if (this != &p_from) {
			_unref();
			_ptr = p_from._ptr;
			p_from._ptr = nullptr;
		}
		return *this;
	}

	Size size() const { return _ptr ? _header()->size : 0; }
	bool is_empty() const { return size() == 0; }
	uint64_t capacity() const { return _capacity(); }
	const T *ptr() const { return _ptr; }
	uint64_t refcount() const { return _ptr ? _header()->refcount.load(std::memory_order_acquire) : 0; }

	Error _copy_on_write() {
		if (_ptr == nullptr || _header()->refcount.load(std::memory_order_acquire) == 1) {
			return OK;
		}
		return _copy_with_gap(_capacity(), size(), 0, 0);
	}

	T *ptrw() {
		CRASH_COND(_copy_on_write());
		return _ptr;
	}

	const T &get(Size p_index) const {
		CRASH_BAD_INDEX(p_index, size());
		return _ptr[p_index];
	}

	void set(Size p_index, const T &p_value) {
		ERR_FAIL_INDEX(p_index, size());
		CRASH_COND(_copy_on_write());
		_ptr[p_index] = p_value;
	}

	Error resize(Size p_size) {
		ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		const Size old_size = size();
		if (p_size == old_size) {
			return OK;
		}
		if (p_size == 0) {
			_unref();
			return OK;
		}
		if (p_size > old_size) {
			return _grow_to(p_size);
		}
		if (_header()->refcount.load(std::memory_order_acquire) != 1) {
			return _copy_with_gap(_shrink_capacity(_capacity(), p_size), p_size, 0, 0);
		}
		_destroy(_ptr, p_size, old_size);
		_apply_shrink(p_size);
		_set_size(p_size);
		return OK;
	}

	Error reserve(Size p_size) {
		ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		if (p_size < size()) {
			if (is_verbose_printing_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return OK;
		}
		if (uint64_t(p_size) <= _capacity()) {
			return OK;
		}
		if (_ptr == nullptr) {
			return _alloc_exact(p_size < 2 ? 2 : p_size);
		}
		const uint64_t capacity = _grow_capacity(_capacity(), p_size);
		if (_header()->refcount.load(std::memory_order_acquire) != 1) {
			return _copy_with_gap(capacity, size(), 0, 0);
		}
		return _realloc_exact(capacity);
	}

	Error insert(Size p_pos, const T &p_value) {
		const Size new_size = size() + 1;
		ERR_FAIL_INDEX_V(p_pos, new_size, ERR_INVALID_PARAMETER);
		// The value may live in this buffer, which the gap can move or replace.
		T value(p_value);
		if (Error err = _open_gap(p_pos); err != OK) {
			return err;
		}
		if (size() < new_size) {
			_set_size(new_size);
		}
		new (&_ptr[p_pos]) T(static_cast<T &&>(value));
		return OK;
	}

	void remove_at(Size p_index) {
		const Size prev_size = size();
		ERR_FAIL_INDEX(p_index, prev_size);
		if (prev_size == 1) {
			_unref();
			return;
		}
		if (_header()->refcount.load(std::memory_order_acquire) != 1) {
			_copy_with_gap(_shrink_capacity(_capacity(), prev_size - 1), p_index, 0, prev_size - p_index - 1);
			return;
		}
		_destroy(_ptr, p_index, p_index + 1);
		std::memmove(static_cast<void *>(_ptr + p_index), _ptr + p_index + 1, (prev_size - p_index - 1) * sizeof(T));
		_apply_shrink(prev_size - 1);
		_set_size(prev_size - 1);
	}

	Error push_back(const T &p_value) { return insert(size(), p_value); }

	Size find(const T &p_value, Size p_from = 0) const {
		const Size count = size();
		for (Size i = p_from < 0 ? 0 : p_from; i < count; i++) {
			if (_ptr[i] == p_value) {
				return i;
			}
		}
		return -1;
	}

private:
	Error _grow_to(Size p_size) {
		const Size old_size = size();
		if (_ptr == nullptr) {
			if (Error err = _alloc_exact(p_size < 2 ? 2 : p_size); err != OK) {
				return err;
			}
		} else if (_header()->refcount.load(std::memory_order_acquire) != 1) {
			const uint64_t capacity = _capacity() < uint64_t(p_size) ? _grow_capacity(_capacity(), p_size) : _capacity();
			if (Error err = _copy_with_gap(capacity, old_size, p_size - old_size, 0); err != OK) {
				return err;
			}
		} else if (_capacity() < uint64_t(p_size)) {
			if (Error err = _realloc_exact(_grow_capacity(_capacity(), p_size)); err != OK) {
				return err;
			}
		}
		_default_construct(_ptr, old_size, p_size);
		_set_size(p_size);
		return OK;
	}
};
