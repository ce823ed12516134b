// ResourceUID: id texts in base 34 and the table of registered ids, guarded by one lock.
#include "core/io/resource_uid.h"

#include "core/os/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant_format.h"

#include <mutex>

namespace {

// Value 0 to 24 are the letters a to y, 25 to 33 the digits 0 to 8.
char32_t uid_digit_symbol(int64_t p_value) {
	return p_value < 25 ? char32_t('a' + p_value) : char32_t('0' + (p_value - 25));
}

struct UidTable {
	std::recursive_mutex lock;
	HashMap<int64_t, String> paths;
};

UidTable &uid_table() {
	static UidTable table;
	return table;
}

} // namespace

String ResourceUID::id_to_text(ID p_id) {
	if (p_id < 0) {
		return "uid://<invalid>";
	}
	char32_t digits[16];
	int count = 0;
	uint64_t value = uint64_t(p_id);
	while (true) {
		digits[count++] = uid_digit_symbol(int64_t(value % 34));
		if (value <= 33) {
			break;
		}
		value /= 34;
	}
	String text = "uid://";
	while (count > 0) {
		text += digits[--count];
	}
	return text;
}

ResourceUID::ID ResourceUID::text_to_id(const String &p_text) {
	if (!p_text.begins_with("uid://") || p_text == "uid://<invalid>") {
		return INVALID_ID;
	}
	uint64_t value = 0;
	for (int i = 6; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		value *= 34;
		if (c >= 'a' && c <= 'z') {
			value += c - 'a';
		} else if (c >= '0' && c <= '9') {
			value += c - '0' + 25;
		} else {
			return INVALID_ID;
		}
	}
	return ID(value & 0x7FFFFFFFFFFFFFFF);
}

ResourceUID *ResourceUID::get_singleton() {
	static ResourceUID singleton;
	return &singleton;
}

String ResourceUID::uid_to_path(const String &p_uid) {
	const ID id = text_to_id(p_uid);
	ERR_FAIL_COND_V_MSG(id == INVALID_ID, String(), "Invalid UID.");
	ERR_FAIL_COND_V_MSG(!get_singleton()->has_id(id), String(), vformat("Unrecognized UID: \"%s\".", p_uid));
	return get_singleton()->get_id_path(id);
}

bool ResourceUID::has_id(ID p_id) const {
	std::lock_guard guard(uid_table().lock);
	return uid_table().paths.has(p_id);
}

void ResourceUID::add_id(ID p_id, const String &p_path) {
	std::lock_guard guard(uid_table().lock);
	uid_table().paths[p_id] = p_path;
}

void ResourceUID::set_id(ID p_id, const String &p_path) {
	add_id(p_id, p_path);
}

String ResourceUID::get_id_path(ID p_id) const {
	std::lock_guard guard(uid_table().lock);
	const String *path = uid_table().paths.getptr(p_id);
	return path ? *path : String();
}

void ResourceUID::remove_id(ID p_id) {
	std::lock_guard guard(uid_table().lock);
	uid_table().paths.erase(p_id);
}
