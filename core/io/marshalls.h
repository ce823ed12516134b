// The binary Variant encoding: one compact little-endian form of any value, and the object-ID stand-in.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/error_list.h"
#include "core/variant/variant.h"

#include <cstdint>

// The object of a value that arrived as a bare instance ID; the number is never looked up.
class EncodedObjectAsID : public RefCounted {
	ZMCLASS(EncodedObjectAsID, RefCounted);

	ObjectID id;

	void _set_object_id_bind(uint64_t p_id) { id = ObjectID(p_id); }
	uint64_t _get_object_id_bind() const { return uint64_t(id); }

protected:
	static void _bind_methods();

public:
	void set_object_id(ObjectID p_id) { id = p_id; }
	ObjectID get_object_id() const { return id; }
};

// Measures (null r_buffer) or writes the encoding of p_variant. A caller measures first, then
// writes into a buffer of exactly r_len bytes with the same value and flags.
Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects = false,
		int p_depth = 0);
// Reads one value from the first p_len bytes; r_len receives the bytes it occupies, which for a
// trailing byte array may count padding beyond p_len.
Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len = nullptr,
		bool p_allow_objects = false, int p_depth = 0);
