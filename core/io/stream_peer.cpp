// StreamPeer: typed access in the stream's byte order, and the script-facing raw transfers.
#include "core/io/stream_peer.h"

#include "core/io/half_float.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"

#include <cstring>

Error StreamPeer::_put_data(const Vector<uint8_t> &p_data) {
	if (p_data.is_empty()) {
		return OK;
	}
	return put_data(p_data.ptr(), int(p_data.size()));
}

Array StreamPeer::_put_partial_data(const Vector<uint8_t> &p_data) {
	Array result;
	if (p_data.is_empty()) {
		result.push_back(OK);
		result.push_back(0);
		return result;
	}
	int sent = 0;
	const Error err = put_partial_data(p_data.ptr(), int(p_data.size()), sent);
	result.push_back(err);
	result.push_back(err == OK ? sent : 0);
	return result;
}

Array StreamPeer::_get_data(int p_bytes) {
	Array result;
	Vector<uint8_t> data;
	data.resize(p_bytes);
	if (data.size() != p_bytes) {
		result.push_back(ERR_OUT_OF_MEMORY);
		result.push_back(Vector<uint8_t>());
		return result;
	}
	memset(data.ptrw(), 0, size_t(p_bytes));
	const Error err = get_data(data.ptrw(), p_bytes);
	result.push_back(err);
	result.push_back(data);
	return result;
}

Array StreamPeer::_get_partial_data(int p_bytes) {
	Array result;
	Vector<uint8_t> data;
	data.resize(p_bytes);
	if (data.size() != p_bytes) {
		result.push_back(ERR_OUT_OF_MEMORY);
		result.push_back(Vector<uint8_t>());
		return result;
	}
	memset(data.ptrw(), 0, size_t(p_bytes));
	int received = 0;
	const Error err = get_partial_data(data.ptrw(), p_bytes, received);
	if (err != OK) {
		result.push_back(err);
		result.push_back(Vector<uint8_t>());
		return result;
	}
	if (received != data.size()) {
		data.resize(received);
	}
	result.push_back(OK);
	result.push_back(data);
	return result;
}

void StreamPeer::_put_unit(uint64_t p_value, int p_size) {
	uint8_t bytes[8];
	for (int i = 0; i < p_size; i++) {
		const int shift = 8 * (big_endian ? p_size - 1 - i : i);
		bytes[i] = uint8_t(p_value >> shift);
	}
	put_data(bytes, p_size);
}

uint64_t StreamPeer::_get_unit(int p_size) {
	// A short read leaves zeros: the value of what arrived, as the typed reads promise.
	uint8_t bytes[8] = {};
	get_data(bytes, p_size);
	uint64_t value = 0;
	for (int i = 0; i < p_size; i++) {
		const int shift = 8 * (big_endian ? p_size - 1 - i : i);
		value |= uint64_t(bytes[i]) << shift;
	}
	return value;
}

void StreamPeer::put_8(int8_t p_value) {
	_put_unit(uint8_t(p_value), 1);
}

void StreamPeer::put_u8(uint8_t p_value) {
	_put_unit(p_value, 1);
}

void StreamPeer::put_16(int16_t p_value) {
	_put_unit(uint16_t(p_value), 2);
}

void StreamPeer::put_u16(uint16_t p_value) {
	_put_unit(p_value, 2);
}

void StreamPeer::put_32(int32_t p_value) {
	_put_unit(uint32_t(p_value), 4);
}

void StreamPeer::put_u32(uint32_t p_value) {
	_put_unit(p_value, 4);
}

void StreamPeer::put_64(int64_t p_value) {
	_put_unit(uint64_t(p_value), 8);
}

void StreamPeer::put_u64(uint64_t p_value) {
	_put_unit(p_value, 8);
}

void StreamPeer::put_half(float p_value) {
	_put_unit(float_to_half(p_value), 2);
}

void StreamPeer::put_float(float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	_put_unit(bits, 4);
}

void StreamPeer::put_double(double p_value) {
	uint64_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	_put_unit(bits, 8);
}

void StreamPeer::put_string(const String &p_string) {
	const CharString text = p_string.ascii();
	put_u32(uint32_t(text.length()));
	put_data(reinterpret_cast<const uint8_t *>(text.get_data()), text.length());
}

void StreamPeer::put_utf8_string(const String &p_string) {
	const CharString text = p_string.utf8();
	put_u32(uint32_t(text.length()));
	put_data(reinterpret_cast<const uint8_t *>(text.get_data()), text.length());
}

void StreamPeer::put_var(const Variant &p_variant, bool p_full_objects) {
	int length = 0;
	encode_variant(p_variant, nullptr, length, p_full_objects, 0);
	put_u32(uint32_t(length));
	Vector<uint8_t> bytes;
	bytes.resize(length);
	if (bytes.size() != length) {
		return;
	}
	encode_variant(p_variant, bytes.ptrw(), length, p_full_objects, 0);
	put_data(bytes.ptr(), length);
}

int8_t StreamPeer::get_8() {
	return int8_t(_get_unit(1));
}

uint8_t StreamPeer::get_u8() {
	return uint8_t(_get_unit(1));
}

int16_t StreamPeer::get_16() {
	return int16_t(_get_unit(2));
}

uint16_t StreamPeer::get_u16() {
	return uint16_t(_get_unit(2));
}

int32_t StreamPeer::get_32() {
	return int32_t(_get_unit(4));
}

uint32_t StreamPeer::get_u32() {
	return uint32_t(_get_unit(4));
}

int64_t StreamPeer::get_64() {
	return int64_t(_get_unit(8));
}

uint64_t StreamPeer::get_u64() {
	return _get_unit(8);
}

float StreamPeer::get_half() {
	return half_to_float(uint16_t(_get_unit(2)));
}

float StreamPeer::get_float() {
	const uint32_t bits = uint32_t(_get_unit(4));
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

double StreamPeer::get_double() {
	const uint64_t bits = _get_unit(8);
	double value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

String StreamPeer::get_string(int p_bytes) {
	if (p_bytes < 0) {
		p_bytes = get_32();
	}
	ERR_FAIL_COND_V(p_bytes < 0, String());

	CharString buffer;
	Error err = buffer.resize(int64_t(p_bytes) + 1);
	ERR_FAIL_COND_V(err != OK, String());

	err = get_data(reinterpret_cast<uint8_t *>(buffer.ptrw()), p_bytes);
	ERR_FAIL_COND_V(err != OK, String());

	buffer.ptrw()[p_bytes] = 0;
	return String::latin1(buffer.ptr());
}

String StreamPeer::get_utf8_string(int p_bytes) {
	if (p_bytes < 0) {
		p_bytes = get_32();
	}
	ERR_FAIL_COND_V(p_bytes < 0, String());

	Vector<uint8_t> buffer;
	Error err = buffer.resize(p_bytes);
	ERR_FAIL_COND_V(err != OK, String());

	err = get_data(buffer.ptrw(), p_bytes);
	ERR_FAIL_COND_V(err != OK, String());

	String text;
	text.append_utf8(reinterpret_cast<const char *>(buffer.ptr()), p_bytes);
	return text;
}

Variant StreamPeer::get_var(bool p_allow_objects) {
	const int length = get_32();
	Vector<uint8_t> buffer;
	Error err = length < 0 ? ERR_INVALID_PARAMETER : buffer.resize(length);
	ERR_FAIL_COND_V(err != OK, Variant());

	err = get_data(buffer.ptrw(), length);
	ERR_FAIL_COND_V(err != OK, Variant());

	Variant value;
	err = decode_variant(value, buffer.ptr(), length, nullptr, p_allow_objects, 0);
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

void StreamPeer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("put_data", "data"), &StreamPeer::_put_data);
	ClassDB::bind_method(D_METHOD("put_partial_data", "data"), &StreamPeer::_put_partial_data);
	ClassDB::bind_method(D_METHOD("get_data", "bytes"), &StreamPeer::_get_data);
	ClassDB::bind_method(D_METHOD("get_partial_data", "bytes"), &StreamPeer::_get_partial_data);
	ClassDB::bind_method(D_METHOD("get_available_bytes"), &StreamPeer::get_available_bytes);

	ClassDB::bind_method(D_METHOD("set_big_endian", "enable"), &StreamPeer::set_big_endian);
	ClassDB::bind_method(D_METHOD("is_big_endian_enabled"), &StreamPeer::is_big_endian_enabled);

	ClassDB::bind_method(D_METHOD("put_8", "value"), &StreamPeer::put_8);
	ClassDB::bind_method(D_METHOD("put_u8", "value"), &StreamPeer::put_u8);
	ClassDB::bind_method(D_METHOD("put_16", "value"), &StreamPeer::put_16);
	ClassDB::bind_method(D_METHOD("put_u16", "value"), &StreamPeer::put_u16);
	ClassDB::bind_method(D_METHOD("put_32", "value"), &StreamPeer::put_32);
	ClassDB::bind_method(D_METHOD("put_u32", "value"), &StreamPeer::put_u32);
	ClassDB::bind_method(D_METHOD("put_64", "value"), &StreamPeer::put_64);
	ClassDB::bind_method(D_METHOD("put_u64", "value"), &StreamPeer::put_u64);
	ClassDB::bind_method(D_METHOD("put_half", "value"), &StreamPeer::put_half);
	ClassDB::bind_method(D_METHOD("put_float", "value"), &StreamPeer::put_float);
	ClassDB::bind_method(D_METHOD("put_double", "value"), &StreamPeer::put_double);
	ClassDB::bind_method(D_METHOD("put_string", "value"), &StreamPeer::put_string);
	ClassDB::bind_method(D_METHOD("put_utf8_string", "value"), &StreamPeer::put_utf8_string);
	ClassDB::bind_method(D_METHOD("put_var", "value", "full_objects"), &StreamPeer::put_var, DEFVAL(false));

	ClassDB::bind_method(D_METHOD("get_8"), &StreamPeer::get_8);
	ClassDB::bind_method(D_METHOD("get_u8"), &StreamPeer::get_u8);
	ClassDB::bind_method(D_METHOD("get_16"), &StreamPeer::get_16);
	ClassDB::bind_method(D_METHOD("get_u16"), &StreamPeer::get_u16);
	ClassDB::bind_method(D_METHOD("get_32"), &StreamPeer::get_32);
	ClassDB::bind_method(D_METHOD("get_u32"), &StreamPeer::get_u32);
	ClassDB::bind_method(D_METHOD("get_64"), &StreamPeer::get_64);
	ClassDB::bind_method(D_METHOD("get_u64"), &StreamPeer::get_u64);
	ClassDB::bind_method(D_METHOD("get_half"), &StreamPeer::get_half);
	ClassDB::bind_method(D_METHOD("get_float"), &StreamPeer::get_float);
	ClassDB::bind_method(D_METHOD("get_double"), &StreamPeer::get_double);
	ClassDB::bind_method(D_METHOD("get_string", "bytes"), &StreamPeer::get_string, DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("get_utf8_string", "bytes"), &StreamPeer::get_utf8_string, DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("get_var", "allow_objects"), &StreamPeer::get_var, DEFVAL(false));

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "big_endian"), "set_big_endian", "is_big_endian_enabled");
}
