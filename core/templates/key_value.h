// The key and value pair stored by the hash tables.
#pragma once

template <typename TKey, typename TValue>
struct KeyValue {
	// The key decides the element's slot, so it never changes while stored.
	const TKey key;
	TValue value;

	KeyValue(const TKey &p_key, const TValue &p_value) :
			key(p_key), value(p_value) {}
};
