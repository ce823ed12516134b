// VariantKeyOrder: the order of dictionary keys in written text, and a dictionary's entries in it.
#pragma once

#include "core/templates/key_value.h"
#include "core/templates/local_vector.h"
#include "core/templates/sort_array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

// Strings and string names by code point, then type numbers, then each type's own order.
struct VariantKeyOrder {
	bool operator()(const Variant &p_a, const Variant &p_b) const { return Variant::string_like_key_less(p_a, p_b); }
	bool operator()(const KeyValue<Variant, Variant> *p_a, const KeyValue<Variant, Variant> *p_b) const {
		return Variant::string_like_key_less(p_a->key, p_b->key);
	}
};

// The dictionary's entries in insertion order, then sorted by key when asked. The entries are
// pointers into the dictionary, so writers neither copy keys nor look values up again; the
// dictionary must not change while they are used.
inline void dictionary_entries_in_order(const Dictionary &p_dictionary, bool p_sort,
		LocalVector<const KeyValue<Variant, Variant> *> &r_entries) {
	r_entries.reserve(uint32_t(p_dictionary.size()));
	for (const KeyValue<Variant, Variant> &entry : p_dictionary) {
		r_entries.push_back(&entry);
	}
	if (p_sort) {
		SortArray<const KeyValue<Variant, Variant> *, VariantKeyOrder> sorter;
		sorter.sort(r_entries.ptr(), int64_t(r_entries.size()));
	}
}
