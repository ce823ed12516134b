// OptimizedTranslation: lookups through the hash, bucket and string tables, which may come from damaged files.
#include "core/string/optimized_translation.h"

#include "core/codec/smaz.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"

#include <algorithm>

namespace optimized_translation {

// No Smaz code expands to more than this many bytes per input byte; caps what a damaged size can make us allocate.
constexpr uint64_t SMAZ_MAX_EXPANSION = 16;

} // namespace optimized_translation

uint32_t OptimizedTranslation::string_hash(uint32_t p_start, const char *p_bytes) {
	uint32_t hash = p_start == 0 ? 16777619u : p_start;
	for (const uint8_t *byte = reinterpret_cast<const uint8_t *>(p_bytes); *byte != 0; byte++) {
		hash = (hash * 16777619u) ^ *byte;
	}
	return hash;
}

bool OptimizedTranslation::_bucket_at(int32_t p_slot_value, uint32_t &r_count, uint32_t &r_seed) const {
	const uint64_t size = uint64_t(bucket_table.size());
	if (p_slot_value < 0 || uint64_t(p_slot_value) + 2 > size) {
		return false;
	}
	r_count = uint32_t(bucket_table[p_slot_value]);
	r_seed = uint32_t(bucket_table[p_slot_value + 1]);
	return uint64_t(p_slot_value) + 2 + uint64_t(r_count) * 4 <= size;
}

OptimizedTranslation::Element OptimizedTranslation::_element_at(int32_t p_slot_value, uint32_t p_index) const {
	const int64_t first = int64_t(p_slot_value) + 2 + int64_t(p_index) * 4;
	const int32_t *words = bucket_table.ptr() + first;
	return Element{ uint32_t(words[0]), uint32_t(words[1]), uint32_t(words[2]), uint32_t(words[3]) };
}

bool OptimizedTranslation::_decode(const Element &p_element, String &r_text) const {
	if (uint64_t(p_element.offset) + p_element.stored_size > uint64_t(strings.size())) {
		return false;
	}
	const char *stored = reinterpret_cast<const char *>(strings.ptr()) + p_element.offset;
	if (p_element.stored_size == p_element.expanded_size) {
		r_text = String::utf8(stored, int(p_element.stored_size));
		return true;
	}
	const uint64_t room = std::min(uint64_t(p_element.expanded_size),
			uint64_t(p_element.stored_size) * optimized_translation::SMAZ_MAX_EXPANSION);
	Vector<char> expanded;
	expanded.resize(int(room) + 1);
	const int written = SmazDecoder::decompress(stored, int(p_element.stored_size), expanded.ptrw(), int(room));
	if (written > int(room)) {
		return false;
	}
	r_text = String::utf8(expanded.ptr(), written);
	return true;
}

StringName OptimizedTranslation::get_message(const StringName &p_source, const StringName &) const {
	const int slot_count = hash_table.size();
	if (slot_count == 0) {
		return StringName();
	}
	const CharString bytes = String(p_source).utf8();
	const uint32_t hash = string_hash(0, bytes.get_data());
	const int32_t slot_value = hash_table[int(hash % uint32_t(slot_count))];
	uint32_t count = 0;
	uint32_t seed = 0;
	if (slot_value == -1 || !_bucket_at(slot_value, count, seed)) {
		return StringName();
	}
	const uint32_t second_hash = string_hash(seed, bytes.get_data());
	for (uint32_t k = 0; k < count; k++) {
		const Element element = _element_at(slot_value, k);
		if (element.hash != second_hash) {
			continue;
		}
		String text;
		return _decode(element, text) ? StringName(text) : StringName();
	}
	return StringName();
}

StringName OptimizedTranslation::get_plural_message(const StringName &p_source, const StringName &, int32_t,
		const StringName &p_context) const {
	return get_message(p_source, p_context);
}

Vector<String> OptimizedTranslation::get_translated_message_list() const {
	Vector<String> result;
	for (const int32_t slot_value : hash_table) {
		uint32_t count = 0;
		uint32_t seed = 0;
		if (slot_value == -1 || !_bucket_at(slot_value, count, seed)) {
			continue;
		}
		for (uint32_t k = 0; k < count; k++) {
			String text;
			if (_decode(_element_at(slot_value, k), text)) {
				result.push_back(text);
			}
		}
	}
	return result;
}

PackedStringArray OptimizedTranslation::_get_message_list() const {
	WARN_PRINT_ONCE("OptimizedTranslation does not store the message texts to be translated.");
	return PackedStringArray();
}

void OptimizedTranslation::get_message_list(List<StringName> *) const {
	WARN_PRINT_ONCE("OptimizedTranslation does not store the message texts to be translated.");
}

int32_t OptimizedTranslation::get_message_count() const {
	WARN_PRINT_ONCE("OptimizedTranslation does not store the message texts to be translated.");
	return 0;
}

bool OptimizedTranslation::generate(const Ref<Translation> &) {
	return false;
}

bool OptimizedTranslation::_set(const StringName &p_name, const Variant &p_value) {
	if (p_name == StringName("hash_table")) {
		hash_table = p_value;
	} else if (p_name == StringName("bucket_table")) {
		bucket_table = p_value;
	} else if (p_name == StringName("strings")) {
		strings = p_value;
	} else if (p_name == StringName("load_from")) {
		generate(Ref<Translation>(p_value));
	} else {
		return false;
	}
	return true;
}

bool OptimizedTranslation::_get(const StringName &p_name, Variant &r_ret) const {
	if (p_name == StringName("hash_table")) {
		r_ret = hash_table;
	} else if (p_name == StringName("bucket_table")) {
		r_ret = bucket_table;
	} else if (p_name == StringName("strings")) {
		r_ret = strings;
	} else {
		return false;
	}
	return true;
}

void OptimizedTranslation::_get_property_list(List<PropertyInfo> *p_list) const {
	p_list->push_back(PropertyInfo(Variant::PACKED_INT32_ARRAY, "hash_table", PROPERTY_HINT_NONE, "",
			PROPERTY_USAGE_STORAGE));
	p_list->push_back(PropertyInfo(Variant::PACKED_INT32_ARRAY, "bucket_table", PROPERTY_HINT_NONE, "",
			PROPERTY_USAGE_STORAGE));
	p_list->push_back(PropertyInfo(Variant::PACKED_BYTE_ARRAY, "strings", PROPERTY_HINT_NONE, "",
			PROPERTY_USAGE_STORAGE));
	p_list->push_back(PropertyInfo(Variant::OBJECT, "load_from", PROPERTY_HINT_RESOURCE_TYPE, "Translation",
			PROPERTY_USAGE_EDITOR));
}

void OptimizedTranslation::_bind_methods() {
	ClassDB::bind_method(D_METHOD("generate", "from"), &OptimizedTranslation::generate);
	ClassDB::bind_compatibility_method(D_METHOD("generate", "from"), &OptimizedTranslation::_generate_compat);
}
