// Test support for the value and container tests: conversions by name and texts of containers.
#pragma once

#include "core/templates/hash_map.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/test_support/text_of.h"

#include <initializer_list>
#include <string>
#include <vector>

// Conversions by name: several math types have single-argument constructors that make a cast ambiguous.
template <typename T>
T to(const Variant &p_value) {
	return p_value.operator T();
}

inline Array array_of(std::initializer_list<Variant> p_elements) {
	Array array;
	for (const Variant &element : p_elements) {
		array.push_back(element);
	}
	return array;
}

inline std::string describe(const Array &p_array) {
	return text_of(Variant(p_array));
}

inline std::vector<std::string> key_texts(const Dictionary &p_dictionary) {
	std::vector<std::string> texts;
	for (const KeyValue<Variant, Variant> &entry : p_dictionary) {
		texts.push_back(text_of(entry.key));
	}
	return texts;
}

inline std::vector<std::string> value_texts(const Dictionary &p_dictionary) {
	std::vector<std::string> texts;
	for (const KeyValue<Variant, Variant> &entry : p_dictionary) {
		texts.push_back(text_of(entry.value));
	}
	return texts;
}
