// A doubly linked list whose elements keep their address while others come and go.
#pragma once

#include "core/os/error_macros.h"
#include "core/os/memory.h"

#include <cstdint>
#include <utility>

template <typename T>
class List {
	struct ListData;

public:
	class Element {
		friend class List<T>;

		T value;
		Element *next_ptr = nullptr;
		Element *prev_ptr = nullptr;
		ListData *data = nullptr;

	public:
		Element() = default;

		Element *next() { return next_ptr; }
		const Element *next() const { return next_ptr; }
		Element *prev() { return prev_ptr; }
		const Element *prev() const { return prev_ptr; }
		T &get() { return value; }
		const T &get() const { return value; }
		T &operator*() { return value; }
		const T &operator*() const { return value; }
		T *operator->() { return &value; }
		const T *operator->() const { return &value; }
		void erase() { data->erase(this); }
	};

private:
	// The header lives apart from the list object and exists only once something was inserted,
	// so an empty list costs one pointer.
	struct ListData {
		Element *first = nullptr;
		Element *last = nullptr;
		int size_cache = 0;

		bool erase(Element *p_element) {
			ERR_FAIL_NULL_V(p_element, false);
			ERR_FAIL_COND_V(p_element->data != this, false);
			if (first == p_element) {
				first = p_element->next_ptr;
			}
			if (last == p_element) {
				last = p_element->prev_ptr;
			}
			if (p_element->prev_ptr) {
				p_element->prev_ptr->next_ptr = p_element->next_ptr;
			}
			if (p_element->next_ptr) {
				p_element->next_ptr->prev_ptr = p_element->prev_ptr;
			}
			memdelete(p_element);
			size_cache--;
			return true;
		}
	};

	ListData *_data = nullptr;

	ListData *_ensure_data() {
		if (!_data) {
			_data = memnew<ListData>();
		}
		return _data;
	}

public:
	template <typename E, typename V>
	class IteratorBase {
		E *element;

	public:
		explicit IteratorBase(E *p_element) : element(p_element) {}
		V &operator*() const { return element->get(); }
		V *operator->() const { return &element->get(); }
		IteratorBase &operator++() {
			element = element->next();
			return *this;
		}
		bool operator==(const IteratorBase &p_other) const { return element == p_other.element; }
		bool operator!=(const IteratorBase &p_other) const { return element != p_other.element; }
	};
	using Iterator = IteratorBase<Element, T>;
	using ConstIterator = IteratorBase<const Element, const T>;

	List() = default;
	List(const List &p_other) {
		for (const T &value : p_other) {
			push_back(value);
		}
	}
	List(List &&p_other) noexcept : _data(p_other._data) { p_other._data = nullptr; }
	List &operator=(const List &p_other) {
		if (this == &p_other) {
			return *this;
		}
		clear();
		for (const T &value : p_other) {
			push_back(value);
		}
		return *this;
	}
	List &operator=(List &&p_other) noexcept {
		if (this != &p_other) {
			clear();
			_data = p_other._data;
			p_other._data = nullptr;
		}
		return *this;
	}
	~List() { clear(); }

	Element *front() { return _data ? _data->first : nullptr; }
	const Element *front() const { return _data ? _data->first : nullptr; }
	Element *back() { return _data ? _data->last : nullptr; }
	const Element *back() const { return _data ? _data->last : nullptr; }

	Iterator begin() { return Iterator(front()); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator begin() const { return ConstIterator(front()); }
	ConstIterator end() const { return ConstIterator(nullptr); }

	int size() const { return _data ? _data->size_cache : 0; }
	bool is_empty() const { return size() == 0; }

	Element *push_back(const T &p_value) {
		ListData *data = _ensure_data();
		Element *element = memnew<Element>();
		element->value = p_value;
		element->prev_ptr = data->last;
		element->data = data;
		if (data->last) {
			data->last->next_ptr = element;
		} else {
			data->first = element;
		}
		data->last = element;
		data->size_cache++;
		return element;
	}

	Element *push_front(const T &p_value) {
		ListData *data = _ensure_data();
		Element *element = memnew<Element>();
		element->value = p_value;
		element->next_ptr = data->first;
		element->data = data;
		if (data->first) {
			data->first->prev_ptr = element;
		} else {
			data->last = element;
		}
		data->first = element;
		data->size_cache++;
		return element;
	}

	void pop_front() {
		if (front()) {
			erase(front());
		}
	}
	void pop_back() {
		if (back()) {
			erase(back());
		}
	}

	// Inserts before p_element, or at the end when it is null.
	Element *insert_before(Element *p_element, const T &p_value) {
		if (!p_element) {
			return push_back(p_value);
		}
		ERR_FAIL_COND_V(p_element->data != _data, nullptr);
		Element *element = memnew<Element>();
		element->value = p_value;
		element->data = _data;
		element->next_ptr = p_element;
		element->prev_ptr = p_element->prev_ptr;
		if (p_element->prev_ptr) {
			p_element->prev_ptr->next_ptr = element;
		} else {
			_data->first = element;
		}
		p_element->prev_ptr = element;
		_data->size_cache++;
		return element;
	}

	bool erase(Element *p_element) {
		if (!_data || !p_element) {
			return false;
		}
		bool erased = _data->erase(p_element);
		if (_data->size_cache == 0) {
			memdelete(_data);
			_data = nullptr;
		}
		return erased;
	}

	// Removes the first element equal to p_value.
	bool erase(const T &p_value) {
		return erase(find(p_value));
	}

	template <typename V>
	Element *find(const V &p_value) {
		for (Element *element = front(); element; element = element->next()) {
			if (element->value == p_value) {
				return element;
			}
		}
		return nullptr;
	}

	void clear() {
		while (front()) {
			erase(front());
		}
	}

	// Stable insertion sort: the lists this serves are short, and equal entries keep their order.
	template <typename Less>
	void sort_custom(Less p_less) {
		if (size() < 2) {
			return;
		}
		Element *sorted_end = _data->first;
		while (sorted_end->next_ptr) {
			Element *moving = sorted_end->next_ptr;
			if (!p_less(moving->value, sorted_end->value)) {
				sorted_end = moving;
				continue;
			}
			// Unlink, then walk back to the first element not greater than it.
			sorted_end->next_ptr = moving->next_ptr;
			if (moving->next_ptr) {
				moving->next_ptr->prev_ptr = sorted_end;
			} else {
				_data->last = sorted_end;
			}
			Element *before = sorted_end->prev_ptr;
			while (before && p_less(moving->value, before->value)) {
				before = before->prev_ptr;
			}
			Element *after = before ? before->next_ptr : _data->first;
			moving->prev_ptr = before;
			moving->next_ptr = after;
			after->prev_ptr = moving;
			if (before) {
				before->next_ptr = moving;
			} else {
				_data->first = moving;
			}
		}
	}

	void sort() {
		sort_custom([](const T &p_a, const T &p_b) { return p_a < p_b; });
	}
};
