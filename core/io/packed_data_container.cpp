// PackedDataContainer: packing depth first with shared strings, and bounds-checked reads of the nodes.
#include "core/io/packed_data_container.h"

#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t PACKED_DICTIONARY_TAG = 0xFFFFFFFF;
constexpr uint32_t PACKED_ARRAY_TAG = 0xFFFFFFFE;

struct HashedKey {
	uint32_t hash;
	Variant key;
};

void write_word(LocalVector<uint8_t> &r_buffer, uint64_t p_ofs, uint32_t p_word) {
	memcpy(r_buffer.ptr() + p_ofs, &p_word, 4);
}

// Grows the buffer; packed data addresses nodes with 32-bit offsets.
bool grow_buffer(LocalVector<uint8_t> &r_buffer, uint64_t p_bytes) {
	const uint64_t size = uint64_t(r_buffer.size()) + p_bytes;
	if (size > uint64_t(INT32_MAX)) {
		return false;
	}
	r_buffer.resize(uint32_t(size));
	return true;
}

} // namespace

bool PackedDataContainer::_read_word(uint64_t p_ofs, uint32_t &r_word) const {
	if (p_ofs + 4 > uint64_t(data.size())) {
		return false;
	}
	memcpy(&r_word, data.ptr() + p_ofs, 4);
	return true;
}

void PackedDataContainer::_set_data(const PackedByteArray &p_data) {
	data = p_data;
	data_length = int(data.size());
}

Error PackedDataContainer::_pack_value(const Variant &p_value, LocalVector<uint8_t> &r_buffer,
		HashMap<String, uint32_t> &r_shared, int p_depth, uint32_t &r_ofs) {
	// A container that holds itself also ends here.
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ERR_INVALID_DATA, "Packed data is nested too deeply.");
	const uint32_t ofs = r_buffer.size();
	switch (p_value.get_type()) {
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_value;
			const uint32_t count = uint32_t(dictionary.size());
			ERR_FAIL_COND_V(!grow_buffer(r_buffer, 8 + 12 * uint64_t(count)), ERR_OUT_OF_MEMORY);
			write_word(r_buffer, ofs, PACKED_DICTIONARY_TAG);
			write_word(r_buffer, ofs + 4, count);
			LocalVector<HashedKey> keys;
			for (const KeyValue<Variant, Variant> &entry : dictionary) {
				keys.push_back({ entry.key.hash(), entry.key });
			}
			std::stable_sort(keys.ptr(), keys.ptr() + keys.size(),
					[](const HashedKey &p_a, const HashedKey &p_b) { return p_a.hash < p_b.hash; });
			for (uint32_t i = 0; i < keys.size(); i++) {
				write_word(r_buffer, ofs + 8 + 12 * uint64_t(i), keys[i].hash);
				uint32_t child = 0;
				Error err = _pack_value(keys[i].key, r_buffer, r_shared, p_depth + 1, child);
				if (err != OK) {
					return err;
				}
				write_word(r_buffer, ofs + 12 + 12 * uint64_t(i), child);
				err = _pack_value(dictionary[keys[i].key], r_buffer, r_shared, p_depth + 1, child);
				if (err != OK) {
					return err;
				}
				write_word(r_buffer, ofs + 16 + 12 * uint64_t(i), child);
			}
			r_ofs = ofs;
			return OK;
		}
		case Variant::ARRAY: {
			const Array array = p_value;
			const uint32_t count = uint32_t(array.size());
			ERR_FAIL_COND_V(!grow_buffer(r_buffer, 8 + 4 * uint64_t(count)), ERR_OUT_OF_MEMORY);
			write_word(r_buffer, ofs, PACKED_ARRAY_TAG);
			write_word(r_buffer, ofs + 4, count);
			for (uint32_t i = 0; i < count; i++) {
				uint32_t child = 0;
				const Error err = _pack_value(array[int(i)], r_buffer, r_shared, p_depth + 1, child);
				if (err != OK) {
					return err;
				}
				write_word(r_buffer, ofs + 8 + 4 * uint64_t(i), child);
			}
			r_ofs = ofs;
			return OK;
		}
		case Variant::STRING: {
			const String text = p_value;
			if (const uint32_t *shared = r_shared.getptr(text)) {
				r_ofs = *shared;
				return OK;
			}
			r_shared[text] = ofs;
			break;
		}
		default:
			break;
	}

	// References to live things mean nothing once packed: they become null leaves.
	const Variant::Type type = p_value.get_type();
	const bool as_nil = type == Variant::RID || type == Variant::OBJECT || type == Variant::CALLABLE ||
			type == Variant::SIGNAL;
	const Variant leaf = as_nil ? Variant() : p_value;
	int len = 0;
	Error err = encode_variant(leaf, nullptr, len, false);
	if (err != OK) {
		return err;
	}
	ERR_FAIL_COND_V(!grow_buffer(r_buffer, uint64_t(len)), ERR_OUT_OF_MEMORY);
	err = encode_variant(leaf, r_buffer.ptr() + ofs, len, false);
	if (err != OK) {
		return err;
	}
	r_ofs = ofs;
	return OK;
}

Error PackedDataContainer::pack(const Variant &p_data) {
	ERR_FAIL_COND_V_MSG(p_data.get_type() != Variant::ARRAY && p_data.get_type() != Variant::DICTIONARY,
			ERR_INVALID_DATA, "PackedDataContainer can pack only Array and Dictionary type.");
	LocalVector<uint8_t> buffer;
	HashMap<String, uint32_t> shared_strings;
	uint32_t root = 0;
	const Error err = _pack_value(p_data, buffer, shared_strings, 0, root);
	if (err != OK) {
		return err;
	}
	data_length = int(buffer.size());
	data.resize(data_length);
	memcpy(data.ptrw(), buffer.ptr(), buffer.size());
	return OK;
}

Variant PackedDataContainer::_get_at_ofs(uint32_t p_ofs, bool &r_err) const {
	// Damaged data reads as a missing entry.
	r_err = r_err || p_ofs + 4 > (uint32_t)data.size();
	ERR_FAIL_COND_V(p_ofs + 4 > (uint32_t)data.size(), Variant());
	uint32_t type = 0;
	if (!_read_word(p_ofs, type)) {
		r_err = true;
		return Variant();
	}
	if (type == PACKED_ARRAY_TAG || type == PACKED_DICTIONARY_TAG) {
		Ref<PackedDataContainerRef> ref;
		ref.instantiate();
		ref->from = Ref<PackedDataContainer>(const_cast<PackedDataContainer *>(this));
		ref->offset = p_ofs;
		return ref;
	}
	Variant value;
	const int available = int(data.size() - int64_t(p_ofs));
	const Error err = decode_variant(value, data.ptr() + p_ofs, available, nullptr, false);
	r_err = r_err || err != OK;
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

Variant PackedDataContainer::_key_at_ofs(uint32_t p_ofs, const Variant &p_key, bool &r_err) const {
	// Damaged data reads as a missing entry.
	r_err = r_err || p_ofs + 4 > (uint32_t)data.size();
	ERR_FAIL_COND_V(p_ofs + 4 > (uint32_t)data.size(), Variant());
	uint32_t type = 0;
	if (!_read_word(p_ofs, type)) {
		r_err = true;
		return Variant();
	}
	uint32_t count = 0;
	if (type == PACKED_ARRAY_TAG) {
		if (p_key.get_type() != Variant::INT && p_key.get_type() != Variant::FLOAT) {
			r_err = true;
			return Variant();
		}
		const int32_t index = p_key;
		uint32_t element = 0;
		if (!_read_word(uint64_t(p_ofs) + 4, count) || index < 0 || uint32_t(index) >= count ||
				!_read_word(uint64_t(p_ofs) + 8 + 4 * uint64_t(index), element)) {
			r_err = true;
			return Variant();
		}
		return _get_at_ofs(element, r_err);
	}
	if (type != PACKED_DICTIONARY_TAG || !_read_word(uint64_t(p_ofs) + 4, count)) {
		r_err = true;
		return Variant();
	}
	const uint32_t hash = p_key.hash();
	bool hash_seen = false;
	for (uint32_t i = 0; i < count; i++) {
		const uint64_t entry = uint64_t(p_ofs) + 8 + 12 * uint64_t(i);
		uint32_t entry_hash = 0;
		uint32_t key_ofs = 0;
		uint32_t value_ofs = 0;
		if (!_read_word(entry, entry_hash) || !_read_word(entry + 4, key_ofs) || !_read_word(entry + 8, value_ofs)) {
			break;
		}
		if (entry_hash != hash) {
			if (hash_seen) {
				break;
			}
			continue;
		}
		hash_seen = true;
		bool key_err = false;
		const Variant stored = _get_at_ofs(key_ofs, key_err);
		if (key_err) {
			r_err = true;
			return Variant();
		}
		if (stored.hash_compare(p_key)) {
			return _get_at_ofs(value_ofs, r_err);
		}
	}
	r_err = true;
	return Variant();
}

int PackedDataContainer::_size(uint32_t p_ofs) const {
	ERR_FAIL_COND_V(p_ofs + 4 > (uint32_t)data.size(), 0);
	uint32_t type = 0;
	if (!_read_word(p_ofs, type)) {
		return 0;
	}
	if (type != PACKED_ARRAY_TAG && type != PACKED_DICTIONARY_TAG) {
		return -1;
	}
	uint32_t count = 0;
	// A count past the buffer, or larger than its table could be, belongs to damaged data.
	const uint64_t entry_size = type == PACKED_ARRAY_TAG ? 4 : 12;
	if (!_read_word(uint64_t(p_ofs) + 4, count) || uint64_t(p_ofs) + 8 + entry_size * count > uint64_t(data.size())) {
		return 0;
	}
	return int(count);
}

Variant PackedDataContainer::_iter_init_ofs(const Array &p_iter, uint32_t p_ofs) {
	const int size = _size(p_ofs);
	if (size == 0 || p_iter.size() != 1) {
		return false;
	}
	Array iter = p_iter;
	iter[0] = 0;
	return true;
}

Variant PackedDataContainer::_iter_next_ofs(const Array &p_iter, uint32_t p_ofs) {
	if (p_iter.size() != 1) {
		return false;
	}
	const int size = _size(p_ofs);
	const int32_t pos = p_iter[0];
	if (pos < 0 || pos >= size) {
		return false;
	}
	Array iter = p_iter;
	iter[0] = pos + 1;
	return pos + 1 != size;
}

Variant PackedDataContainer::_iter_get_ofs(const Variant &p_iter, uint32_t p_ofs) {
	const int size = _size(p_ofs);
	const int32_t pos = p_iter;
	if (pos < 0 || pos >= size) {
		return Variant();
	}
	uint32_t type = 0;
	_read_word(p_ofs, type);
	bool err = false;
	if (type == PACKED_ARRAY_TAG) {
		uint32_t element = 0;
		_read_word(uint64_t(p_ofs) + 8 + 4 * uint64_t(pos), element);
		return _get_at_ofs(element, err);
	}
	if (type == PACKED_DICTIONARY_TAG) {
		uint32_t key_ofs = 0;
		_read_word(uint64_t(p_ofs) + 8 + 12 * uint64_t(pos) + 4, key_ofs);
		return _get_at_ofs(key_ofs, err);
	}
	ERR_FAIL_V(Variant());
}

Variant PackedDataContainer::get_keyed(const Variant &p_key, bool &r_valid) const {
	bool err = false;
	const Variant value = _key_at_ofs(0, p_key, err);
	if (!err) {
		r_valid = true;
		return value;
	}
	return Resource::get_keyed(p_key, r_valid);
}

Variant PackedDataContainerRef::get_keyed(const Variant &p_key, bool &r_valid) const {
	bool err = false;
	const Variant value = from->_key_at_ofs(offset, p_key, err);
	r_valid = !err;
	return value;
}

void PackedDataContainer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("_set_data", "data"), &PackedDataContainer::_set_data);
	ClassDB::bind_method(D_METHOD("_get_data"), &PackedDataContainer::_get_data);
	ClassDB::bind_method(D_METHOD("_iter_init"), &PackedDataContainer::_iter_init);
	ClassDB::bind_method(D_METHOD("_iter_get"), &PackedDataContainer::_iter_get);
	ClassDB::bind_method(D_METHOD("_iter_next"), &PackedDataContainer::_iter_next);
	ClassDB::bind_method(D_METHOD("pack", "value"), &PackedDataContainer::pack);
	ClassDB::bind_method(D_METHOD("size"), &PackedDataContainer::size);
	ADD_PROPERTY(PropertyInfo(Variant::PACKED_BYTE_ARRAY, "__data__", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL),
			"_set_data", "_get_data");
}

void PackedDataContainerRef::_bind_methods() {
	ClassDB::bind_method(D_METHOD("size"), &PackedDataContainerRef::size);
	ClassDB::bind_method(D_METHOD("_iter_init"), &PackedDataContainerRef::_iter_init);
	ClassDB::bind_method(D_METHOD("_iter_get"), &PackedDataContainerRef::_iter_get);
	ClassDB::bind_method(D_METHOD("_iter_next"), &PackedDataContainerRef::_iter_next);
}
