// StringName: an interned name, compared by pointer, with its hash stored.
#pragma once

#include "core/os/error_macros.h"
#include "core/string/string.h"
#include "core/templates/hashfuncs.h"

#include <atomic>
#include <cstdint>

class StringName {
public:
	// One node per distinct live text, in bucket (hash & STRING_TABLE_MASK) of a process-wide table.
	struct _Data {
		std::atomic<uint32_t> refcount{ 0 };
		std::atomic<uint32_t> static_count{ 0 };
		String name;
		uint32_t hash = 0;
		_Data *prev = nullptr;
		_Data *next = nullptr;
	};

	static constexpr uint32_t STRING_TABLE_BITS = 16;
	static constexpr uint32_t STRING_TABLE_LEN = 1 << STRING_TABLE_BITS;
	static constexpr uint32_t STRING_TABLE_MASK = STRING_TABLE_LEN - 1;

private:
	_Data *_data = nullptr;

	static inline bool configured = false;
	static _Data *_table[STRING_TABLE_LEN];

	// Never revives a node whose count reached 0: that node is being removed by another thread.
	static bool _take_reference(_Data *p_data) {
		uint32_t count = p_data->refcount.load(std::memory_order_relaxed);
		while (count != 0) {
			if (p_data->refcount.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
						std::memory_order_relaxed)) {
				return true;
			}
		}
		return false;
	}

	// Finds the live node of the text or makes one; the caller has checked the text is not empty.
	template <typename TText>
	static _Data *_intern(const TText &p_name, uint32_t p_hash, bool p_static);

public:
	static void setup();
	static void cleanup();

	static uint32_t get_empty_hash() {
		static const uint32_t empty_hash = hash_djb2("");
		return empty_hash;
	}

	StringName() = default;
	StringName(const char *p_name, bool p_static = false);
	StringName(const String &p_name, bool p_static = false);
	StringName(const StringName &p_name) {
		ERR_FAIL_COND(!configured);
		if (p_name._data && _take_reference(p_name._data)) {
			_data = p_name._data;
		}
	}
	StringName &operator=(const StringName &p_name);
	// Names outliving cleanup point at nodes that no longer exist, so they must not touch them.
	~StringName() {
		if (configured && _data) {
			unref();
		}
	}

	void unref();

	uint32_t hash() const { return _data ? _data->hash : get_empty_hash(); }

	bool operator==(const StringName &p_name) const { return _data == p_name._data; }
	bool operator!=(const StringName &p_name) const { return _data != p_name._data; }
	bool operator==(const String &p_name) const;
	bool operator!=(const String &p_name) const { return !(*this == p_name); }
	bool operator==(const char *p_name) const;
	bool operator!=(const char *p_name) const { return !(*this == p_name); }

	operator String() const { return _data ? _data->name : String(); }

	// The interned node's address: identity and a stable order for values keyed by names.
	const void *data_unique_pointer() const { return _data; }
};

bool operator==(const String &p_name, const StringName &p_string_name);
bool operator!=(const String &p_name, const StringName &p_string_name);
bool operator==(const char *p_name, const StringName &p_string_name);
bool operator!=(const char *p_name, const StringName &p_string_name);
