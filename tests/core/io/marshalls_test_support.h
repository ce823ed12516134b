// Test support for the binary Variant encoding: whole encodings as byte vectors and a probe class.
#pragma once

#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Measures, then writes into a buffer of exactly the measured size.
inline std::vector<uint8_t> encoded_bytes(const Variant &p_value, bool p_full_objects = false, Error *r_error = nullptr) {
	int len = 0;
	Error err = encode_variant(p_value, nullptr, len, p_full_objects);
	std::vector<uint8_t> bytes;
	if (err == OK) {
		bytes.resize(size_t(len));
		int written = 0;
		err = encode_variant(p_value, bytes.data(), written, p_full_objects);
		EXPECT_EQ(written, len);
	}
	if (r_error) {
		*r_error = err;
	}
	return bytes;
}

// A reference-counted class with one stored property and one that is not stored.
class MarshallProbe : public RefCounted {
	ZMCLASS(MarshallProbe, RefCounted);

public:
	int64_t value = 0;
	String note;

	void set_value(int64_t p_value) { value = p_value; }
	int64_t get_value() const { return value; }
	void set_note(const String &p_note) { note = p_note; }
	String get_note() const { return note; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("set_value", "value"), &MarshallProbe::set_value);
		ClassDB::bind_method(D_METHOD("get_value"), &MarshallProbe::get_value);
		ClassDB::bind_method(D_METHOD("set_note", "note"), &MarshallProbe::set_note);
		ClassDB::bind_method(D_METHOD("get_note"), &MarshallProbe::get_note);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
		ADD_PROPERTY(PropertyInfo(Variant::STRING, "note", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR), "set_note",
				"get_note");
	}
};

// A plain (not reference-counted) object that counts its live instances.
class MarshallPlainProbe : public Object {
	ZMCLASS(MarshallPlainProbe, Object);

public:
	static inline int live = 0;
	MarshallPlainProbe() { live++; }
	~MarshallPlainProbe() override { live--; }

protected:
	static void _bind_methods() {}
};

inline void register_marshall_probes() {
	ClassDB::register_class<MarshallProbe>();
	ClassDB::register_class<MarshallPlainProbe>();
}
