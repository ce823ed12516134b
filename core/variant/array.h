// Array: a handle to a shared, reference-counted, optionally typed list of Variants.
#pragma once

#include "core/os/error_list.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <initializer_list>
#include <span>

class Callable;
class StringName;
struct ArrayPrivate;
struct ContainerElementType;

class Array {
	ArrayPrivate *_p = nullptr;

	void _ref(const Array &p_from);
	void _unref();

public:
	// Over a read-only Array every dereference copies the element into the read-only slot, so a
	// write through the iterator never reaches the Array.
	class Iterator {
		Variant *element_ptr = nullptr;
		Variant *read_only = nullptr;

	public:
		Iterator() = default;
		Iterator(Variant *p_element, Variant *p_read_only) : element_ptr(p_element), read_only(p_read_only) {}

		Variant &operator*() const {
			if (read_only) {
				*read_only = *element_ptr;
				return *read_only;
			}
			return *element_ptr;
		}
		Variant *operator->() const { return &operator*(); }
		Iterator &operator++() {
			element_ptr++;
			return *this;
		}
		Iterator &operator--() {
			element_ptr--;
			return *this;
		}
		bool operator==(const Iterator &p_other) const { return element_ptr == p_other.element_ptr; }
		bool operator!=(const Iterator &p_other) const { return element_ptr != p_other.element_ptr; }
	};

	class ConstIterator {
		const Variant *element_ptr = nullptr;

	public:
		ConstIterator() = default;
		explicit ConstIterator(const Variant *p_element) : element_ptr(p_element) {}

		const Variant &operator*() const { return *element_ptr; }
		const Variant *operator->() const { return element_ptr; }
		ConstIterator &operator++() {
			element_ptr++;
			return *this;
		}
		ConstIterator &operator--() {
			element_ptr--;
			return *this;
		}
		bool operator==(const ConstIterator &p_other) const { return element_ptr == p_other.element_ptr; }
		bool operator!=(const ConstIterator &p_other) const { return element_ptr != p_other.element_ptr; }
	};

	// Selects the constructor of an empty Array that is read-only from birth (shared constants).
	struct ReadOnlyEmpty {};

	Array();
	Array(const Array &p_from);
	Array(std::initializer_list<Variant> p_init);
	Array(const Array &p_base, Variant::Type p_type, const StringName &p_class_name, const Variant &p_script);
	explicit Array(ReadOnlyEmpty);
	~Array();
	Array &operator=(const Array &p_from);

	bool is_same_instance(const Array &p_other) const;
	std::span<const Variant> element_span() const;

	// Element access. Indices out of range are fatal.
	int size() const;
	bool is_empty() const;
	Variant &operator[](int p_index);
	const Variant &operator[](int p_index) const;
	const Variant &get(int p_index) const;
	void set(int p_index, const Variant &p_value);

	Iterator begin();
	Iterator end();
	ConstIterator begin() const;
	ConstIterator end() const;

	Variant front() const;
	Variant back() const;
	Variant pick_random() const;

	// Element type.
	void set_typed(const ContainerElementType &p_element_type);
	void set_typed(Variant::Type p_type, const StringName &p_class_name, const Variant &p_script);
	ContainerElementType get_element_type() const;
	bool is_typed() const;
	bool is_same_typed(const Array &p_other) const;
	Variant::Type get_typed_builtin() const;
	StringName get_typed_class_name() const;
	Variant get_typed_script() const;

	// Read-only state; there is no way back.
	void make_read_only();
	bool is_read_only() const;

	// Changes.
	void clear();
	void push_back(const Variant &p_value);
	void push_front(const Variant &p_value);
	void append_array(const Array &p_array);
	Error insert(int p_pos, const Variant &p_value);
	void fill(const Variant &p_value);
	void erase(const Variant &p_value);
	void remove_at(int p_pos);
	Error resize(int p_new_size);
	Error reserve(int p_new_size);
	Variant pop_back();
	Variant pop_front();
	Variant pop_at(int p_pos);
	void assign(const Array &p_array);

	// Ordering, searching by order, cutting and transforming.
	void sort();
	void sort_custom(const Callable &p_callable);
	int bsearch(const Variant &p_value, bool p_before = true) const;
	int bsearch_custom(const Variant &p_value, const Callable &p_callable, bool p_before = true) const;
	Variant min() const;
	Variant max() const;
	void shuffle();
	void reverse();
	Array slice(int p_begin, int p_end = INT32_MAX, int p_step = 1, bool p_deep = false) const;
	Array filter(const Callable &p_callable) const;
	Array map(const Callable &p_callable) const;
	Variant reduce(const Callable &p_callable, const Variant &p_accum) const;
	bool any(const Callable &p_callable) const;
	bool all(const Callable &p_callable) const;

	// Searching.
	int find(const Variant &p_value, int p_from = 0) const;
	int rfind(const Variant &p_value, int p_from = -1) const;
	int count(const Variant &p_value) const;
	bool has(const Variant &p_value) const;
	int find_custom(const Callable &p_callable, int p_from = 0) const;
	int rfind_custom(const Callable &p_callable, int p_from = -1) const;

	// Copies. The mode says which resources held in the elements are duplicated as well.
	Array duplicate(bool p_deep = false) const;
	Array duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const;
	Array recursive_duplicate(bool p_deep, DeepDuplicateMode p_deep_subresources_mode, int p_recursion_count) const;

	// Comparison and hashing; nested containers are walked at most 100 levels deep.
	bool operator==(const Array &p_array) const;
	bool operator!=(const Array &p_array) const;
	bool recursive_equal(const Array &p_array, int p_recursion_count) const;
	bool operator<(const Array &p_array) const;
	bool operator<=(const Array &p_array) const;
	bool operator>(const Array &p_array) const;
	bool operator>=(const Array &p_array) const;
	uint32_t hash() const;
	uint32_t recursive_hash(int p_recursion_count) const;
};
