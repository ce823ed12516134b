// ResourceUID: id texts in base 34, new ids, the id and reverse tables and the reading of the cache file.
#include "core/io/resource_uid.h"

#include "core/config/project_settings.h"
#include "core/crypto/crypto_core.h"
#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/math/random_pcg.h"
#include "core/os/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant_format.h"

#include <memory>
#include <mutex>

namespace {

// Value 0 to 24 are the letters a to y, 25 to 33 the digits 0 to 8.
char32_t uid_digit_symbol(int64_t p_value) {
	return p_value < 25 ? char32_t('a' + p_value) : char32_t('0' + (p_value - 25));
}

struct UidRegistryState {
	std::recursive_mutex lock;
	HashMap<int64_t, String> unique_ids;
	HashMap<String, int64_t> reverse_cache;
	bool use_reverse_cache = false;
	bool cache_entries_loaded = false;
	std::unique_ptr<CryptoCore::RandomSource> crypto;
};

UidRegistryState &uid_state() {
	static UidRegistryState state;
	return state;
}

// The string hash the path-derived ids are seeded from: djb2 over code points, 64 bits.
uint64_t uid_string_hash64(const String &p_text) {
	uint64_t hash = 5381;
	for (int i = 0; i < p_text.length(); i++) {
		hash = hash * 33 + uint64_t(p_text[i]);
	}
	return hash;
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
	return get_singleton()->get_id_path(text_to_id(p_uid));
}

String ResourceUID::path_to_uid(const String &p_path) {
	const ID id = ResourceLoader::get_resource_uid(p_path);
	return id == INVALID_ID ? p_path : id_to_text(id);
}

String ResourceUID::ensure_path(const String &p_uid_or_path) {
	if (!p_uid_or_path.begins_with("uid://")) {
		return p_uid_or_path;
	}
	const ID id = text_to_id(p_uid_or_path);
	return id == INVALID_ID ? String() : get_singleton()->get_id_path(id);
}

String ResourceUID::get_cache_file() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const String data_path = settings ? settings->get_project_data_path() : String("res://.zemlo");
	return data_path.path_join("uid_cache.bin");
}

ResourceUID::ID ResourceUID::create_id() {
	UidRegistryState &state = uid_state();
	std::lock_guard guard(state.lock);
	if (!state.crypto) {
		state.crypto = std::make_unique<CryptoCore::RandomSource>();
		state.crypto->init();
	}
	while (true) {
		uint64_t value = 0;
		const Error err = state.crypto->get_random_bytes(reinterpret_cast<uint8_t *>(&value), sizeof(value));
		ERR_FAIL_COND_V(err != OK, INVALID_ID);
		const ID id = ID(value & 0x7FFFFFFFFFFFFFFF);
		if (!state.unique_ids.has(id)) {
			return id;
		}
	}
}

ResourceUID::ID ResourceUID::create_id_for_path(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const String project_name =
			settings ? String(settings->get_setting_with_override("application/config/name")) : String();
	const uint64_t seed = uid_string_hash64(project_name) * uid_string_hash64(p_path.to_lower()) *
			uid_string_hash64(FileAccess::get_md5(p_path));
	RandomPCG generator(seed, 0x14057b7ef767814fULL);
	UidRegistryState &state = uid_state();
	while (true) {
		const uint64_t low = generator.rand();
		const uint64_t high = generator.rand() & 0x7FFFFFFF;
		const ID id = ID((high << 32) | low);
		std::lock_guard guard(state.lock);
		if (!state.unique_ids.has(id)) {
			return id;
		}
	}
}

bool ResourceUID::has_id(ID p_id) const {
	std::lock_guard guard(uid_state().lock);
	return uid_state().unique_ids.has(p_id);
}

void ResourceUID::add_id(ID p_id, const String &p_path) {
	UidRegistryState &state = uid_state();
	std::lock_guard guard(state.lock);
	ERR_FAIL_COND(state.unique_ids.has(p_id));
	state.unique_ids[p_id] = p_path;
	if (state.use_reverse_cache) {
		state.reverse_cache[p_path] = p_id;
	}
	state.cache_entries_loaded = true;
}

void ResourceUID::set_id(ID p_id, const String &p_path) {
	UidRegistryState &state = uid_state();
	std::lock_guard guard(state.lock);
	ERR_FAIL_COND(!state.unique_ids.has(p_id));
	if (state.unique_ids[p_id] == p_path) {
		return;
	}
	state.unique_ids[p_id] = p_path;
	if (state.use_reverse_cache) {
		state.reverse_cache[p_path] = p_id;
	}
}

String ResourceUID::get_id_path(ID p_id) const {
	ERR_FAIL_COND_V_MSG(p_id == INVALID_ID, String(), "Invalid UID.");
	UidRegistryState &state = uid_state();
	std::lock_guard guard(state.lock);
	const String *path = state.unique_ids.getptr(p_id);
	if (path != nullptr) {
		return *path;
	}
	if (state.cache_entries_loaded) {
		ERR_PRINT(vformat("Unrecognized UID: \"%s\".", id_to_text(p_id)));
	}
	return String();
}

void ResourceUID::remove_id(ID p_id) {
	UidRegistryState &state = uid_state();
	std::lock_guard guard(state.lock);
	ERR_FAIL_COND(!state.unique_ids.has(p_id));
	if (state.use_reverse_cache) {
		state.reverse_cache.erase(state.unique_ids[p_id]);
	}
	state.unique_ids.erase(p_id);
}

ResourceUID::ID ResourceUID::get_path_id(const String &p_path) const {
	UidRegistryState &state = uid_state();
	std::lock_guard guard(state.lock);
	const int64_t *id = state.reverse_cache.getptr(p_path);
	return id ? *id : INVALID_ID;
}

void ResourceUID::set_reverse_lookup(bool p_enabled) {
	std::lock_guard guard(uid_state().lock);
	uid_state().use_reverse_cache = p_enabled;
}

Error ResourceUID::load_from_cache(bool p_reset) {
	return load_from_file(get_cache_file(), p_reset);
}

Error ResourceUID::load_from_file(const String &p_file, bool p_reset) {
	Ref<FileAccess> file = FileAccess::open(p_file, FileAccess::READ);
	if (file.is_null()) {
		return ERR_CANT_OPEN;
	}
	UidRegistryState &state = uid_state();
	std::lock_guard guard(state.lock);
	if (p_reset) {
		state.reverse_cache.clear();
		state.unique_ids.clear();
	}
	const uint64_t file_length = file->get_length();
	const uint32_t entry_count = file->get_32();
	// Entries are read one by one: a count the file cannot hold ends at its end, not in a huge allocation.
	for (uint32_t i = 0; i < entry_count; i++) {
		ERR_FAIL_COND_V_MSG(file_length - file->get_position() < 12, ERR_FILE_CORRUPT,
				"UID cache entry past the end of the file.");
		const ID id = ID(file->get_64());
		const uint32_t length = file->get_32();
		ERR_FAIL_COND_V_MSG(uint64_t(length) > file_length - file->get_position(), ERR_FILE_CORRUPT,
				"UID cache path past the end of the file.");
		Vector<uint8_t> bytes;
		bytes.resize(length);
		const uint64_t read = file->get_buffer(bytes.ptrw(), length);
		ERR_FAIL_COND_V(read != length, ERR_FILE_CORRUPT);
		const String path = String::utf8(reinterpret_cast<const char *>(bytes.ptr()), int(length));
		state.unique_ids[id] = path;
		if (state.use_reverse_cache) {
			state.reverse_cache[path] = id;
		}
	}
	state.cache_entries_loaded = true;
	return OK;
}

void ResourceUID::clear() {
	std::lock_guard guard(uid_state().lock);
	uid_state().unique_ids.clear();
	uid_state().reverse_cache.clear();
	uid_state().use_reverse_cache = false;
	uid_state().cache_entries_loaded = false;
}
