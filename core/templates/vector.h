// A value-type array over one copy-on-write buffer; the base of every packed array.
#pragma once

#include "core/templates/cowdata.h"

template <typename T>
class Vector;

// Element writes go through this proxy so that a shared buffer is copied first.
template <typename T>
class VectorWriteProxy {
public:
	T &operator[](typename CowData<T>::Size p_index) {
		CRASH_BAD_INDEX(p_index, ((Vector<T> *)(this))->_cowdata.size());
		return reinterpret_cast<Vector<T> *>(this)->ptrw()[p_index];
	}
};

template <typename T>
class Vector {
	friend class VectorWriteProxy<T>;

public:
	using Size = typename CowData<T>::Size;

	VectorWriteProxy<T> write;

private:
	CowData<T> _cowdata;

public:
	Vector() = default;
	Vector(std::initializer_list<T> p_init) : _cowdata(p_init) {}
	Vector(const Vector &p_from) : _cowdata(p_from._cowdata) {}
	Vector(Vector &&p_from) noexcept : _cowdata(static_cast<CowData<T> &&>(p_from._cowdata)) {}

	Vector &operator=(const Vector &p_from) {
		_cowdata = p_from._cowdata;
		return *this;
	}
	Vector &operator=(Vector &&p_from) noexcept {
		_cowdata = static_cast<CowData<T> &&>(p_from._cowdata);
		return *this;
	}

	Size size() const { return _cowdata.size(); }
	bool is_empty() const { return _cowdata.is_empty(); }
	uint64_t capacity() const { return _cowdata.capacity(); }
	const T *ptr() const { return _cowdata.ptr(); }
	T *ptrw() { return _cowdata.ptrw(); }

	const T &get(Size p_index) const { return _cowdata.get(p_index); }
	const T &operator[](Size p_index) const { return _cowdata.get(p_index); }
	void set(Size p_index, const T &p_value) { _cowdata.set(p_index, p_value); }

	Error resize(Size p_size) { return _cowdata.resize(p_size); }
	Error reserve(Size p_size) {
		ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		return _cowdata.reserve(p_size);
	}
	Error insert(Size p_pos, const T &p_value) { return _cowdata.insert(p_pos, p_value); }
	void remove_at(Size p_index) { _cowdata.remove_at(p_index); }
	Error push_back(const T &p_value) { return _cowdata.push_back(p_value); }
	void clear() { _cowdata.resize(0); }

	Size find(const T &p_value, Size p_from = 0) const { return _cowdata.find(p_value, p_from); }
	bool has(const T &p_value) const { return find(p_value) != -1; }

	void erase(const T &p_value) {
		const Size index = find(p_value);
		if (index >= 0) {
			remove_at(index);
		}
	}

	void append_array(const Vector &p_other) {
		const Size old_size = size();
		const Size count = p_other.size();
		if (count == 0) {
			return;
		}
		resize(old_size + count);
		T *elements = ptrw();
		for (Size i = 0; i < count; i++) {
			elements[old_size + i] = p_other[i];
		}
	}

	// Copies of the elements in [p_begin, p_end); each bound is clamped to [-size, size] and a
	// negative one counts from the end.
	Vector slice(Size p_begin, Size p_end) const {
		Vector result;
		const Size count = size();
		const auto resolve = [count](Size p_bound) {
			const Size clamped = p_bound < -count ? -count : (p_bound > count ? count : p_bound);
			return clamped < 0 ? clamped + count : clamped;
		};
		const Size begin = resolve(p_begin);
		const Size end = resolve(p_end);
		ERR_FAIL_COND_V(begin > end, result);
		if (begin == end) {
			return result;
		}
		result.resize(end - begin);
		T *elements = result.ptrw();
		for (Size i = begin; i < end; i++) {
			elements[i - begin] = ptr()[i];
		}
		return result;
	}

	bool operator==(const Vector &p_other) const {
		const Size count = size();
		if (count != p_other.size()) {
			return false;
		}
		for (Size i = 0; i < count; i++) {
			if (!(ptr()[i] == p_other.ptr()[i])) {
				return false;
			}
		}
		return true;
	}
	bool operator!=(const Vector &p_other) const { return !(*this == p_other); }

	const T *begin() const { return ptr(); }
	const T *end() const { return ptr() + size(); }
};
