// StringName: the process-wide table of interned names.
#include "core/string/string_name.h"

#include "core/core_globals.h"
#include "core/string/print_string.h"
#include "core/templates/paged_allocator.h"
#include "core/variant/variant_format.h"

#include <mutex>

StringName::_Data *StringName::_table[StringName::STRING_TABLE_LEN] = {};

namespace {

// Guards the bucket table, the node links and the node pool; reference counts are atomic and
// change outside it.
std::mutex table_mutex;

constexpr uint32_t NODE_PAGE_SIZE = 4096;

// Built on first use, from setup, so that it outlives every object that was constructed before
// the table was set up.
PagedAllocator<StringName::_Data> &node_pool() {
	static PagedAllocator<StringName::_Data> pool(NODE_PAGE_SIZE);
	return pool;
}

} // namespace

void StringName::setup() {
	ERR_FAIL_COND(configured);
	node_pool();
	for (uint32_t i = 0; i < STRING_TABLE_LEN; i++) {
		_table[i] = nullptr;
	}
	configured = true;
}

void StringName::cleanup() {
	std::lock_guard<std::mutex> lock(table_mutex);
	uint32_t lost_strings = 0;
	for (uint32_t i = 0; i < STRING_TABLE_LEN; i++) {
		while (_table[i]) {
			_Data *node = _table[i];
			const uint32_t static_count = node->static_count.load();
			const uint32_t total_count = node->refcount.load();
			// Names held only by static variables are expected at exit; anything else was forgotten.
			if (static_count != total_count) {
				lost_strings++;
				if (is_verbose_printing_enabled()) {
					print_line(vformat("Orphan StringName: %s (static: %d, total: %d)", node->name, static_count,
							total_count));
				}
			}
			_table[i] = node->next;
			node_pool().free(node);
		}
	}
	if (lost_strings && is_verbose_printing_enabled()) {
		print_line(vformat("StringName: %d unclaimed string names at exit.", lost_strings));
	}
	configured = false;
}

template <typename TText>
StringName::_Data *StringName::_intern(const TText &p_name, uint32_t p_hash, bool p_static) {
	const uint32_t idx = p_hash & STRING_TABLE_MASK;
	std::lock_guard<std::mutex> lock(table_mutex);
	_Data *node = _table[idx];
	while (node) {
		if (node->hash == p_hash && node->name == p_name) {
			break;
		}
		node = node->next;
	}
	// A refused reference means the node is dying; a fresh node goes in front of it.
	if (node && _take_reference(node)) {
		if (p_static) {
			node->static_count.fetch_add(1);
		}
		return node;
	}

	node = node_pool().alloc();
	// From a String this shares the caller's buffer rather than copying the text.
	node->name = p_name;
	node->refcount.store(1);
	node->static_count.store(p_static ? 1 : 0);
	node->hash = p_hash;
	node->next = _table[idx];
	if (_table[idx]) {
		_table[idx]->prev = node;
	}
	_table[idx] = node;
	return node;
}

StringName::StringName(const char *p_name, bool p_static) {
	ERR_FAIL_COND(!configured);
	if (p_name == nullptr || p_name[0] == '\0') {
		return;
	}
	_data = _intern(p_name, hash_djb2(p_name), p_static);
}

StringName::StringName(const String &p_name, bool p_static) {
	ERR_FAIL_COND(!configured);
	if (p_name.is_empty()) {
		return;
	}
	_data = _intern(p_name, p_name.hash(), p_static);
}

StringName &StringName::operator=(const StringName &p_name) {
	if (this == &p_name) {
		return *this;
	}
	unref();
	_data = nullptr;
	if (configured && p_name._data && _take_reference(p_name._data)) {
		_data = p_name._data;
	}
	return *this;
}

void StringName::unref() {
	ERR_FAIL_COND(!configured);
	if (_data && _data->refcount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		std::lock_guard<std::mutex> lock(table_mutex);
		if (CoreGlobals::leak_reporting_enabled && _data->static_count.load() > 0) {
			ERR_PRINT(String("BUG: Unreferenced static string to 0: ") + _data->name);
		}
		if (_data->prev) {
			_data->prev->next = _data->next;
		} else {
			_table[_data->hash & STRING_TABLE_MASK] = _data->next;
		}
		if (_data->next) {
			_data->next->prev = _data->prev;
		}
		node_pool().free(_data);
	}
	_data = nullptr;
}

bool StringName::operator==(const String &p_name) const {
	if (_data) {
		return _data->name == p_name;
	}
	return p_name.is_empty();
}

bool StringName::operator==(const char *p_name) const {
	if (_data) {
		return p_name != nullptr && _data->name == p_name;
	}
	return p_name == nullptr || p_name[0] == '\0';
}

bool operator==(const String &p_name, const StringName &p_string_name) {
	return p_string_name == p_name;
}

bool operator!=(const String &p_name, const StringName &p_string_name) {
	return !(p_string_name == p_name);
}

bool operator==(const char *p_name, const StringName &p_string_name) {
	return p_string_name == p_name;
}

bool operator!=(const char *p_name, const StringName &p_string_name) {
	return !(p_string_name == p_name);
}
