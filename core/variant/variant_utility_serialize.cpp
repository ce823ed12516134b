// Utility functions that serialise values: text and binary forms, and the hash of a value.
#include "core/variant/variant_utility.h"

#include "core/io/marshalls.h"
#include "core/variant/value_text_writer.h"
#include "core/variant/variant_parser.h"

namespace {

String utility_var_to_str(const Variant &p_variable) {
	String text;
	ValueTextWriter::write_to_string(p_variable, text);
	return text;
}

// Only a value read to its end counts: a form cut short by bad text gives null.
Variant utility_str_to_var(const String &p_string) {
	VariantParser::StreamString stream;
	stream.text = p_string;
	String error_text;
	int line = 0;
	Variant value;
	if (VariantParser::parse_single_value(&stream, value, error_text, line) != OK) {
		return Variant();
	}
	return value;
}

PackedByteArray encode_to_bytes(const Variant &p_variable, bool p_full_objects) {
	int len = 0;
	if (encode_variant(p_variable, nullptr, len, p_full_objects) != OK) {
		return PackedByteArray();
	}
	PackedByteArray bytes;
	bytes.resize(len);
	if (encode_variant(p_variable, bytes.ptrw(), len, p_full_objects) != OK) {
		return PackedByteArray();
	}
	return bytes;
}

Variant decode_from_bytes(const PackedByteArray &p_bytes, bool p_allow_objects) {
	Variant value;
	if (decode_variant(value, p_bytes.ptr(), int(p_bytes.size()), nullptr, p_allow_objects) != OK) {
		return Variant();
	}
	return value;
}

PackedByteArray utility_var_to_bytes(const Variant &p_variable) {
	return encode_to_bytes(p_variable, false);
}

Variant utility_bytes_to_var(const PackedByteArray &p_bytes) {
	return decode_from_bytes(p_bytes, false);
}

PackedByteArray utility_var_to_bytes_with_objects(const Variant &p_variable) {
	return encode_to_bytes(p_variable, true);
}

Variant utility_bytes_to_var_with_objects(const PackedByteArray &p_bytes) {
	return decode_from_bytes(p_bytes, true);
}

// Zero-extended, so scripts never see a negative hash.
int64_t utility_hash(const Variant &p_variable) {
	return int64_t(p_variable.hash());
}

} // namespace

void register_utility_functions_serialize() {
	register_typed_utility<utility_var_to_str>("var_to_str", { "variable" }, Variant::CATEGORY_GENERAL);
	register_typed_utility<utility_str_to_var>("str_to_var", { "string" }, Variant::CATEGORY_GENERAL);
	register_typed_utility<utility_var_to_bytes>("var_to_bytes", { "variable" }, Variant::CATEGORY_GENERAL);
	register_typed_utility<utility_bytes_to_var>("bytes_to_var", { "bytes" }, Variant::CATEGORY_GENERAL);
	register_typed_utility<utility_var_to_bytes_with_objects>("var_to_bytes_with_objects", { "variable" },
			Variant::CATEGORY_GENERAL);
	register_typed_utility<utility_bytes_to_var_with_objects>("bytes_to_var_with_objects", { "bytes" },
			Variant::CATEGORY_GENERAL);
	register_typed_utility<utility_hash>("hash", { "variable" }, Variant::CATEGORY_GENERAL);
}
