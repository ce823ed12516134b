// Dictionary: a handle to a shared, insertion-ordered map of Variant keys to Variant values.
#pragma once

#include "core/templates/key_value.h"
#include "core/variant/variant.h"

#include <cstdint>

class Array;
class StringName;
struct ContainerElementType;
struct DictionaryPrivate;

template <typename TKey, typename TValue>
struct HashMapElement;
template <typename T>
class LocalVector;

class Dictionary {
	DictionaryPrivate *_p = nullptr;

	void _ref(const Dictionary &p_from);
	void _unref();

public:
	// Walks the entries in insertion order; an entry erased while it is the current one must not
	// be stepped from.
	class ConstIterator {
		const HashMapElement<Variant, Variant> *_element = nullptr;

	public:
		ConstIterator() = default;
		explicit ConstIterator(const HashMapElement<Variant, Variant> *p_element) :
				_element(p_element) {}

		const KeyValue<Variant, Variant> &operator*() const;
		const KeyValue<Variant, Variant> *operator->() const { return &**this; }
		ConstIterator &operator++();
		bool operator==(const ConstIterator &p_other) const { return _element == p_other._element; }
		bool operator!=(const ConstIterator &p_other) const { return _element != p_other._element; }
	};

	ConstIterator begin() const;
	ConstIterator end() const { return ConstIterator(); }

	// Entries.
	Variant &operator[](const Variant &p_key);
	const Variant &operator[](const Variant &p_key) const;
	const Variant *getptr(const Variant &p_key) const;
	Variant *getptr(const Variant &p_key);
	Variant get_valid(const Variant &p_key) const;
	Variant get(const Variant &p_key, const Variant &p_default) const;
	Variant get_or_add(const Variant &p_key, const Variant &p_default);
	bool set(const Variant &p_key, const Variant &p_value);
	bool has(const Variant &p_key) const;
	bool has_all(const Array &p_keys) const;
	Variant find_key(const Variant &p_value) const;
	bool erase(const Variant &p_key);
	const Variant *next(const Variant *p_key = nullptr) const;

	// The whole dictionary.
	int size() const;
	bool is_empty() const;
	void clear();
	void reserve(int p_new_capacity);
	Array keys() const;
	Array values() const;
	// Appends copies of the keys in entry order.
	void get_key_list(LocalVector<Variant> &r_keys) const;
	void sort();
	void merge(const Dictionary &p_dictionary, bool p_overwrite = false);
	Dictionary merged(const Dictionary &p_dictionary, bool p_overwrite = false) const;

	void make_read_only();
	bool is_read_only() const;

	// Whether both handles share one data.
	bool is_same_instance(const Dictionary &p_other) const { return _p == p_other._p; }

	// Typed dictionaries.
	void set_typed(const ContainerElementType &p_key_type, const ContainerElementType &p_value_type);
	void set_typed(Variant::Type p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
			Variant::Type p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);
	bool is_typed() const;
	bool is_typed_key() const;
	bool is_typed_value() const;
	bool is_same_typed(const Dictionary &p_other) const;
	bool is_same_typed_key(const Dictionary &p_other) const;
	bool is_same_typed_value(const Dictionary &p_other) const;
	ContainerElementType key_element_type() const;
	ContainerElementType value_element_type() const;
	Variant::Type get_typed_key_builtin() const;
	Variant::Type get_typed_value_builtin() const;
	StringName get_typed_key_class_name() const;
	StringName get_typed_value_class_name() const;
	Variant get_typed_key_script() const;
	Variant get_typed_value_script() const;
	void assign(const Dictionary &p_dictionary);

	// Equality, hashing and copies.
	bool operator==(const Dictionary &p_dictionary) const;
	bool operator!=(const Dictionary &p_dictionary) const;
	bool recursive_equal(const Dictionary &p_dictionary, int p_recursion_count) const;
	uint32_t hash() const;
	uint32_t recursive_hash(int p_recursion_count) const;
	Dictionary duplicate(bool p_deep = false) const;
	Dictionary duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const;
	Dictionary recursive_duplicate(bool p_deep, DeepDuplicateMode p_deep_subresources_mode,
			int p_recursion_count) const;

	Dictionary &operator=(const Dictionary &p_dictionary);

	Dictionary();
	Dictionary(const Dictionary &p_from);
	// New data typed as given, filled from `p_base` by `assign`.
	Dictionary(const Dictionary &p_base, Variant::Type p_key_type, const StringName &p_key_class_name,
			const Variant &p_key_script, Variant::Type p_value_type, const StringName &p_value_class_name,
			const Variant &p_value_script);
	~Dictionary();
};
