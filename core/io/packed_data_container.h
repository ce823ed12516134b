// PackedDataContainer: an Array or Dictionary tree packed into one flat buffer and read in place.
#pragma once

#include "core/io/resource.h"
#include "core/templates/hash_map.h"
#include "core/templates/local_vector.h"
#include "core/variant/packed_arrays.h"

class PackedDataContainer : public Resource {
	ZMCLASS(PackedDataContainer, Resource);

	friend class PackedDataContainerRef;

	PackedByteArray data;
	int data_length = 0;

	// Offsets of node words are read only through this, which refuses reads past the buffer.
	bool _read_word(uint64_t p_ofs, uint32_t &r_word) const;
	Error _pack_value(const Variant &p_value, LocalVector<uint8_t> &r_buffer, HashMap<String, uint32_t> &r_shared,
			int p_depth, uint32_t &r_ofs);
	Variant _get_at_ofs(uint32_t p_ofs, bool &r_err) const;
	Variant _key_at_ofs(uint32_t p_ofs, const Variant &p_key, bool &r_err) const;
	int _size(uint32_t p_ofs) const;
	Variant _iter_init_ofs(const Array &p_iter, uint32_t p_ofs);
	Variant _iter_next_ofs(const Array &p_iter, uint32_t p_ofs);
	Variant _iter_get_ofs(const Variant &p_iter, uint32_t p_ofs);

	Variant _iter_init(const Array &p_iter) { return _iter_init_ofs(p_iter, 0); }
	Variant _iter_next(const Array &p_iter) { return _iter_next_ofs(p_iter, 0); }
	Variant _iter_get(const Variant &p_iter) { return _iter_get_ofs(p_iter, 0); }

protected:
	static void _bind_methods();

public:
	void _set_data(const PackedByteArray &p_data);
	PackedByteArray _get_data() const { return data; }

	Variant get_keyed(const Variant &p_key, bool &r_valid) const override;
	Error pack(const Variant &p_data);
	int size() const { return _size(0); }
};

// A nested container of a PackedDataContainer: its node's offset, and the container kept alive.
class PackedDataContainerRef : public RefCounted {
	ZMCLASS(PackedDataContainerRef, RefCounted);

	friend class PackedDataContainer;

	Ref<PackedDataContainer> from;
	uint32_t offset = 0;

	Variant _iter_init(const Array &p_iter) { return from->_iter_init_ofs(p_iter, offset); }
	Variant _iter_next(const Array &p_iter) { return from->_iter_next_ofs(p_iter, offset); }
	Variant _iter_get(const Variant &p_iter) { return from->_iter_get_ofs(p_iter, offset); }

protected:
	static void _bind_methods();

public:
	Variant get_keyed(const Variant &p_key, bool &r_valid) const override;
	int size() const { return from->_size(offset); }
};
