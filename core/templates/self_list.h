// SelfList: an intrusive doubly linked list whose node lives inside the listed record, so a record
// leaves its list in constant time.
#pragma once

#include "core/os/error_macros.h"

template <typename T>
class SelfList {
public:
	class List {
		SelfList<T> *_first = nullptr;
		SelfList<T> *_last = nullptr;

	public:
		void add_last(SelfList<T> *p_elem) {
			ERR_FAIL_COND(p_elem->_root);
			p_elem->_root = this;
			p_elem->_next = nullptr;
			p_elem->_prev = _last;
			if (_last) {
				_last->_next = p_elem;
			} else {
				_first = p_elem;
			}
			_last = p_elem;
		}

		void remove(SelfList<T> *p_elem) {
			ERR_FAIL_COND(p_elem->_root != this);
			if (p_elem->_next) {
				p_elem->_next->_prev = p_elem->_prev;
			}
			if (p_elem->_prev) {
				p_elem->_prev->_next = p_elem->_next;
			}
			if (_first == p_elem) {
				_first = p_elem->_next;
			}
			if (_last == p_elem) {
				_last = p_elem->_prev;
			}
			p_elem->_root = nullptr;
			p_elem->_next = nullptr;
			p_elem->_prev = nullptr;
		}

		SelfList<T> *first() { return _first; }
		const SelfList<T> *first() const { return _first; }
	};

private:
	List *_root = nullptr;
	T *_self;
	SelfList<T> *_next = nullptr;
	SelfList<T> *_prev = nullptr;

public:
	explicit SelfList(T *p_self) :
			_self(p_self) {}
	SelfList(const SelfList &) = delete;
	SelfList &operator=(const SelfList &) = delete;
	~SelfList() {
		if (_root) {
			_root->remove(this);
		}
	}

	bool in_list() const { return _root != nullptr; }
	T *self() const { return _self; }
	SelfList<T> *next() { return _next; }
	const SelfList<T> *next() const { return _next; }
	SelfList<T> *prev() { return _prev; }
	const SelfList<T> *prev() const { return _prev; }
};
