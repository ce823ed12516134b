// Test support for the hash map tests: the keys of a map in its iteration order.
#pragma once

#include <vector>

template <typename Map>
std::vector<int> keys_in_order(const Map &p_map) {
	std::vector<int> keys;
	for (const auto &element : p_map) {
		keys.push_back(element.key);
	}
	return keys;
}
