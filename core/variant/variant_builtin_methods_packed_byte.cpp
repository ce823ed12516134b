// The methods only PackedByteArray has: text decoding, hexadecimal, fixed-width numbers at byte
// offsets, whole values in the binary encoding, reinterpretation as other packed arrays and byte swaps.
#include "core/io/compression.h"
#include "core/io/marshalls.h"
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/string/string.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant_builtin_methods.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Where the bodies' reports say they come from, whatever our source layout.
constexpr const char *BYTE_METHOD_REPORT_FILE = "core/variant/variant_call";

void report_byte_method(const char *p_function, int p_line, const char *p_condition, const String &p_message = String()) {
	report_error(p_function, BYTE_METHOD_REPORT_FILE, p_line, p_condition, p_message);
}

using ByteConst = BuiltinMethodKind<Variant::PACKED_BYTE_ARRAY, true>;
using ByteWrite = BuiltinMethodKind<Variant::PACKED_BYTE_ARRAY, false>;

// ---- Text ----

// Stops at the first zero byte; every other byte is the code point of the same value.
String byte_string_from_ascii(const PackedByteArray &p_self) {
	String text;
	const int64_t size = p_self.size();
	if (size == 0) {
		return text;
	}
	const uint8_t *bytes = p_self.ptr();
	const int64_t length = std::find(bytes, bytes + size, uint8_t(0)) - bytes;
	text.append_latin1(reinterpret_cast<const char *>(bytes), int(std::min<int64_t>(length, INT_MAX)));
	return text;
}

String byte_string_from_utf8(const PackedByteArray &p_self) {
	String text;
	if (!p_self.is_empty()) {
		text.append_utf8(reinterpret_cast<const char *>(p_self.ptr()), int(std::min<int64_t>(p_self.size(), INT_MAX)));
	}
	return text;
}

String byte_string_from_utf16(const PackedByteArray &p_self) {
	String text;
	const int64_t units = p_self.size() / 2;
	if (units > 0) {
		// A copy gives the units their alignment.
		Vector<char16_t> copy;
		ERR_FAIL_COND_V(copy.resize(units) != OK, text);
		memcpy(copy.ptrw(), p_self.ptr(), size_t(units) * 2);
		text.append_utf16(copy.ptr(), int(std::min<int64_t>(units, INT_MAX)));
	}
	return text;
}

String byte_string_from_utf32(const PackedByteArray &p_self) {
	String text;
	const int64_t units = p_self.size() / 4;
	if (units > 0) {
		Vector<char32_t> copy;
		ERR_FAIL_COND_V(copy.resize(units) != OK, text);
		memcpy(copy.ptrw(), p_self.ptr(), size_t(units) * 4);
		text.append_utf32(copy.ptr(), int(std::min<int64_t>(units, INT_MAX)));
	}
	return text;
}

struct ByteGetStringFromAscii : ByteConst {
	static constexpr const char *name = "get_string_from_ascii";
	static String op(const PackedByteArray &p_self) { return byte_string_from_ascii(p_self); }
};

struct ByteGetStringFromUtf8 : ByteConst {
	static constexpr const char *name = "get_string_from_utf8";
	static String op(const PackedByteArray &p_self) { return byte_string_from_utf8(p_self); }
};

struct ByteGetStringFromUtf16 : ByteConst {
	static constexpr const char *name = "get_string_from_utf16";
	static String op(const PackedByteArray &p_self) { return byte_string_from_utf16(p_self); }
};

struct ByteGetStringFromUtf32 : ByteConst {
	static constexpr const char *name = "get_string_from_utf32";
	static String op(const PackedByteArray &p_self) { return byte_string_from_utf32(p_self); }
};

// Wide characters are 32 bits on this platform.
struct ByteGetStringFromWchar : ByteConst {
	static constexpr const char *name = "get_string_from_wchar";
	static String op(const PackedByteArray &p_self) { return byte_string_from_utf32(p_self); }
};

// The encodings are the platform's to know: without an OS there is no conversion.
struct ByteGetStringFromMultibyteChar : ByteConst {
	static constexpr const char *name = "get_string_from_multibyte_char";
	static String op(const PackedByteArray &p_self, const String &p_encoding) {
		const OS *os = OS::get_singleton();
		if (p_self.is_empty() || !os) {
			return String();
		}
		return os->multibyte_to_string(p_encoding, p_self);
	}
};

struct ByteHexEncode : ByteConst {
	static constexpr const char *name = "hex_encode";
	static String op(const PackedByteArray &p_self) {
		static constexpr char digits[] = "0123456789abcdef";
		const int64_t size = p_self.size();
		if (size == 0) {
			return String();
		}
		// Two characters a byte must stay within a String's 32-bit length.
		ERR_FAIL_COND_V_MSG(size >= (int64_t(1) << 30), String(), "The array is too large to encode as hexadecimal text.");
		Vector<char> text;
		ERR_FAIL_COND_V(text.resize(size * 2) != OK, String());
		char *out = text.ptrw();
		const uint8_t *bytes = p_self.ptr();
		for (int64_t i = 0; i < size; i++) {
			out[i * 2] = digits[bytes[i] >> 4];
			out[i * 2 + 1] = digits[bytes[i] & 0xf];
		}
		String result;
		result.append_latin1(text.ptr(), int(size * 2));
		return result;
	}
};

// ---- Compression ----
// The mode is passed on unchecked: `Compression` refuses what it cannot do. Results are new arrays;
// the array called on is only read.

constexpr const char *BYTE_DECOMPRESS_CONDITION = "Method/function failed. Returning: decompressed";

Compression::Mode byte_compression_mode(int64_t p_mode) {
	return Compression::Mode(int32_t(p_mode));
}

struct ByteCompress : ByteConst {
	static constexpr const char *name = "compress";
	static PackedByteArray op(const PackedByteArray &p_self, int64_t p_mode) {
		PackedByteArray compressed;
		if (p_self.is_empty()) {
			return compressed;
		}
		const Compression::Mode mode = byte_compression_mode(p_mode);
		compressed.resize(Compression::get_max_compressed_buffer_size(p_self.size(), mode));
		if (compressed.is_empty()) {
			return compressed;
		}
		const int64_t size = Compression::compress(compressed.ptrw(), p_self.ptr(), p_self.size(), mode);
		compressed.resize(std::max<int64_t>(size, 0));
		return compressed;
	}
};

struct ByteDecompress : ByteConst {
	static constexpr const char *name = "decompress";
	static PackedByteArray op(const PackedByteArray &p_self, int64_t p_buffer_size, int64_t p_mode) {
		PackedByteArray decompressed;
		if (p_buffer_size <= 0) {
			report_byte_method("func_PackedByteArray_decompress", __LINE__, BYTE_DECOMPRESS_CONDITION,
					"Decompression buffer size must be greater than zero.");
			return decompressed;
		}
		if (p_self.is_empty()) {
			report_byte_method("func_PackedByteArray_decompress", __LINE__, BYTE_DECOMPRESS_CONDITION,
					"Compressed buffer size must be greater than zero.");
			return decompressed;
		}
		if (decompressed.resize(p_buffer_size) != OK) {
			return PackedByteArray();
		}
		const int64_t size = Compression::decompress(decompressed.ptrw(), p_buffer_size, p_self.ptr(), p_self.size(),
				byte_compression_mode(p_mode));
		decompressed.resize(std::max<int64_t>(size, 0));
		return decompressed;
	}
};

struct ByteDecompressDynamic : ByteConst {
	static constexpr const char *name = "decompress_dynamic";
	static PackedByteArray op(const PackedByteArray &p_self, int64_t p_max_size, int64_t p_mode) {
		PackedByteArray decompressed;
		const int result = Compression::decompress_dynamic(&decompressed, p_max_size, p_self.ptr(), p_self.size(),
				byte_compression_mode(p_mode));
		if (result != 0) {
			decompressed.clear();
			report_byte_method("func_PackedByteArray_decompress_dynamic", __LINE__, BYTE_DECOMPRESS_CONDITION,
					"Decompression failed.");
		}
		return decompressed;
	}
};

// ---- Fixed-width numbers ----

// No rounding: every half pattern has an exact single-precision value.
float byte_half_to_float(uint16_t p_half) {
	const uint32_t sign = uint32_t(p_half >> 15) << 31;
	const uint32_t exponent = (p_half >> 10) & 0x1f;
	uint32_t mantissa = p_half & 0x3ff;
	uint32_t bits;
	if (exponent == 31) {
		bits = sign | 0x7f800000u | (mantissa << 13);
	} else if (exponent != 0) {
		bits = sign | ((uint32_t(p_half & 0x7fff) << 13) + 0x38000000u);
	} else if (mantissa == 0) {
		bits = sign;
	} else {
		uint32_t shifts = 0;
		while ((mantissa & 0x400) == 0) {
			mantissa <<= 1;
			shifts++;
		}
		bits = sign | ((113 - shifts) << 23) | ((mantissa & 0x3ff) << 13);
	}
	float value;
	memcpy(&value, &bits, 4);
	return value;
}

// Truncates the mantissa; values below the smallest normal half become +0.
uint16_t byte_float_to_half(float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, 4);
	const uint32_t sign = bits >> 31;
	const uint32_t exponent = bits & 0x7f800000u;
	const uint32_t mantissa = bits & 0x7fffffu;
	if (exponent >= 0x47800000u) {
		const uint32_t nan_bits = (exponent == 0x7f800000u && mantissa != 0) ? 0x3ffu : 0u;
		return uint16_t((sign << 15) | 0x7c00u | nan_bits);
	}
	if (exponent <= 0x38000000u) {
		return 0;
	}
	return uint16_t((sign << 15) | ((exponent - 0x38000000u) >> 13) | (mantissa >> 13));
}

// The reports of one width: the decoder's text and the encoder's.
template <int WIDTH>
struct ByteWidthTexts;

template <>
struct ByteWidthTexts<1> {
	static constexpr const char *decode = "Condition \"p_offset < 0 || p_offset > int64_t(size) - 1\" is true. Returning: 0";
	static constexpr const char *encode = "Condition \"p_offset < 0 || p_offset > int64_t(size) - 1\" is true.";
};

template <>
struct ByteWidthTexts<2> {
	static constexpr const char *decode = "Condition \"p_offset < 0 || p_offset > (int64_t(size) - 2)\" is true. Returning: 0";
	static constexpr const char *encode = "Condition \"p_offset < 0 || p_offset > int64_t(size) - 2\" is true.";
};

template <>
struct ByteWidthTexts<4> {
	static constexpr const char *decode = "Condition \"p_offset < 0 || p_offset > (int64_t(size) - 4)\" is true. Returning: 0";
	static constexpr const char *encode = "Condition \"p_offset < 0 || p_offset > int64_t(size) - 4\" is true.";
};

template <>
struct ByteWidthTexts<8> {
	static constexpr const char *decode = "Condition \"p_offset < 0 || p_offset > (int64_t(size) - 8)\" is true. Returning: 0";
	static constexpr const char *encode = "Condition \"p_offset < 0 || p_offset > int64_t(size) - 8\" is true.";
};

template <typename Stored>
bool byte_offset_fits(const PackedByteArray &p_self, int64_t p_offset) {
	return p_offset >= 0 && p_offset <= int64_t(p_self.size()) - int64_t(sizeof(Stored));
}

// Reads `Stored` at the offset and widens it to `Result` (a script int or float).
template <typename Stored, typename Result>
Result byte_decode(const PackedByteArray &p_self, int64_t p_offset, const char *p_function) {
	if (!byte_offset_fits<Stored>(p_self, p_offset)) {
		report_byte_method(p_function, __LINE__, ByteWidthTexts<int(sizeof(Stored))>::decode);
		return Result(0);
	}
	Stored value;
	memcpy(&value, p_self.ptr() + p_offset, sizeof(Stored));
	return Result(value);
}

template <typename Stored>
void byte_encode(PackedByteArray &p_self, int64_t p_offset, Stored p_value, const char *p_function) {
	if (!byte_offset_fits<Stored>(p_self, p_offset)) {
		report_byte_method(p_function, __LINE__, ByteWidthTexts<int(sizeof(Stored))>::encode);
		return;
	}
	memcpy(p_self.ptrw() + p_offset, &p_value, sizeof(Stored));
}

#define BYTE_DECODER(m_struct, m_name, m_stored, m_result)                                               \
	struct m_struct : ByteConst {                                                                        \
		static constexpr const char *name = m_name;                                                      \
		static m_result op(const PackedByteArray &p_self, int64_t p_offset) {                            \
			return byte_decode<m_stored, m_result>(p_self, p_offset, "func_PackedByteArray_" m_name);   \
		}                                                                                                \
	};

#define BYTE_ENCODER(m_struct, m_name, m_stored, m_value)                                                \
	struct m_struct : ByteWrite {                                                                        \
		static constexpr const char *name = m_name;                                                      \
		static void op(PackedByteArray &p_self, int64_t p_offset, m_value p_value) {                     \
			byte_encode<m_stored>(p_self, p_offset, m_stored(p_value), "func_PackedByteArray_" m_name); \
		}                                                                                                \
	};

BYTE_DECODER(ByteDecodeU8, "decode_u8", uint8_t, int64_t)
BYTE_DECODER(ByteDecodeS8, "decode_s8", int8_t, int64_t)
BYTE_DECODER(ByteDecodeU16, "decode_u16", uint16_t, int64_t)
BYTE_DECODER(ByteDecodeS16, "decode_s16", int16_t, int64_t)
BYTE_DECODER(ByteDecodeU32, "decode_u32", uint32_t, int64_t)
BYTE_DECODER(ByteDecodeS32, "decode_s32", int32_t, int64_t)
BYTE_DECODER(ByteDecodeU64, "decode_u64", int64_t, int64_t)
BYTE_DECODER(ByteDecodeS64, "decode_s64", int64_t, int64_t)
BYTE_DECODER(ByteDecodeFloat, "decode_float", float, double)
BYTE_DECODER(ByteDecodeDouble, "decode_double", double, double)

struct ByteDecodeHalf : ByteConst {
	static constexpr const char *name = "decode_half";
	static double op(const PackedByteArray &p_self, int64_t p_offset) {
		if (!byte_offset_fits<uint16_t>(p_self, p_offset)) {
			report_byte_method("func_PackedByteArray_decode_half", __LINE__, ByteWidthTexts<2>::decode);
			return 0.0;
		}
		uint16_t half;
		memcpy(&half, p_self.ptr() + p_offset, 2);
		return double(byte_half_to_float(half));
	}
};

BYTE_ENCODER(ByteEncodeU8, "encode_u8", uint8_t, int64_t)
BYTE_ENCODER(ByteEncodeS8, "encode_s8", int8_t, int64_t)
BYTE_ENCODER(ByteEncodeU16, "encode_u16", uint16_t, int64_t)
BYTE_ENCODER(ByteEncodeS16, "encode_s16", int16_t, int64_t)
BYTE_ENCODER(ByteEncodeU32, "encode_u32", uint32_t, int64_t)
BYTE_ENCODER(ByteEncodeS32, "encode_s32", int32_t, int64_t)
BYTE_ENCODER(ByteEncodeU64, "encode_u64", int64_t, int64_t)
BYTE_ENCODER(ByteEncodeS64, "encode_s64", int64_t, int64_t)
BYTE_ENCODER(ByteEncodeFloat, "encode_float", float, double)
BYTE_ENCODER(ByteEncodeDouble, "encode_double", double, double)

struct ByteEncodeHalf : ByteWrite {
	static constexpr const char *name = "encode_half";
	static void op(PackedByteArray &p_self, int64_t p_offset, double p_value) {
		byte_encode<uint16_t>(p_self, p_offset, byte_float_to_half(float(p_value)), "func_PackedByteArray_encode_half");
	}
};

#undef BYTE_DECODER
#undef BYTE_ENCODER

// ---- Whole values ----

// The bytes from the offset on, never past the end; a remaining count the decoder refuses as too short.
struct ByteVarSource {
	const uint8_t *bytes = nullptr;
	int length = 0;

	ByteVarSource(const PackedByteArray &p_self, int64_t p_offset) {
		const int64_t size = p_self.size();
		if (p_offset < size) {
			bytes = p_self.ptr() + p_offset;
			length = int(std::min<int64_t>(size - p_offset, INT_MAX));
		}
	}

	Error decode(Variant &r_value, int *r_length, bool p_allow_objects) const {
		return decode_variant(r_value, bytes, length, r_length, p_allow_objects, 0);
	}
};

struct ByteHasEncodedVar : ByteConst {
	static constexpr const char *name = "has_encoded_var";
	static bool op(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects) {
		if (p_offset < 0) {
			report_byte_method("func_PackedByteArray_has_encoded_var", __LINE__,
					"Condition \"p_offset < 0\" is true. Returning: false");
			return false;
		}
		Variant value;
		return ByteVarSource(p_self, p_offset).decode(value, nullptr, p_allow_objects) == OK;
	}
};

struct ByteDecodeVar : ByteConst {
	static constexpr const char *name = "decode_var";
	static Variant op(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects) {
		if (p_offset < 0) {
			report_byte_method("func_PackedByteArray_decode_var", __LINE__,
					"Condition \"p_offset < 0\" is true. Returning: Variant()");
			return Variant();
		}
		Variant value;
		if (ByteVarSource(p_self, p_offset).decode(value, nullptr, p_allow_objects) != OK) {
			return Variant();
		}
		return value;
	}
};

struct ByteDecodeVarSize : ByteConst {
	static constexpr const char *name = "decode_var_size";
	static int64_t op(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects) {
		if (p_offset < 0) {
			report_byte_method("func_PackedByteArray_decode_var_size", __LINE__,
					"Condition \"p_offset < 0\" is true. Returning: 0");
			return 0;
		}
		Variant value;
		int length = 0;
		if (ByteVarSource(p_self, p_offset).decode(value, &length, p_allow_objects) != OK) {
			return 0;
		}
		return length;
	}
};

struct ByteEncodeVar : ByteWrite {
	static constexpr const char *name = "encode_var";
	static int64_t op(PackedByteArray &p_self, int64_t p_offset, const Variant &p_value, bool p_allow_objects) {
		if (p_offset < 0) {
			report_byte_method("func_PackedByteArray_encode_var", __LINE__,
					"Condition \"p_offset < 0\" is true. Returning: -1");
			return -1;
		}
		uint8_t *bytes = p_self.is_empty() ? nullptr : p_self.ptrw();
		int length = 0;
		if (encode_variant(p_value, nullptr, length, p_allow_objects, 0) != OK) {
			return -1;
		}
		if (p_offset > int64_t(p_self.size()) - length) {
			return -1;
		}
		int written = length;
		if (encode_variant(p_value, bytes + p_offset, written, p_allow_objects, 0) != OK) {
			return -1;
		}
		return length;
	}
};

// ---- Reinterpretation and byte swaps ----

// `p_message_of` builds the report's message only when the size check fails.
template <typename T, typename MessageOf>
Vector<T> byte_reinterpret(const PackedByteArray &p_self, const char *p_function, const char *p_condition,
		MessageOf p_message_of) {
	Vector<T> result;
	const int64_t size = p_self.size();
	if (size == 0) {
		return result;
	}
	if (size % int64_t(sizeof(T)) != 0) {
		report_byte_method(p_function, __LINE__, p_condition, p_message_of());
		return result;
	}
	result.resize(size / int64_t(sizeof(T)));
	if (result.is_empty()) {
		report_byte_method(p_function, __LINE__, "Condition \"dest.is_empty()\" is true. Returning: dest");
		return result;
	}
	memcpy(static_cast<void *>(result.ptrw()), p_self.ptr(), size_t(size));
	return result;
}

String byte_multiple_message(int p_width, const char *p_tail) {
	return String("PackedByteArray size must be a multiple of ") + int_to_string(p_width) + String(p_tail);
}

#define BYTE_REINTERPRET(m_struct, m_name, m_type, m_condition, m_message)                          \
	struct m_struct : ByteConst {                                                                   \
		static constexpr const char *name = m_name;                                                 \
		static Vector<m_type> op(const PackedByteArray &p_self) {                                   \
			return byte_reinterpret<m_type>(p_self, "func_PackedByteArray_" m_name,                \
					"Condition \"size % sizeof(" m_condition ")\" is true. Returning: dest",        \
					[] { return m_message; });                                                      \
		}                                                                                           \
	};

BYTE_REINTERPRET(ByteToInt32Array, "to_int32_array", int32_t, "int32_t",
		String("PackedByteArray size must be a multiple of 4 (size of 32-bit integer) to convert to PackedInt32Array."))
BYTE_REINTERPRET(ByteToInt64Array, "to_int64_array", int64_t, "int64_t",
		String("PackedByteArray size must be a multiple of 8 (size of 64-bit integer) to convert to PackedInt64Array."))
BYTE_REINTERPRET(ByteToFloat32Array, "to_float32_array", float, "float",
		String("PackedByteArray size must be a multiple of 4 (size of 32-bit float) to convert to PackedFloat32Array."))
BYTE_REINTERPRET(ByteToFloat64Array, "to_float64_array", double, "double",
		String("PackedByteArray size must be a multiple of 8 (size of 64-bit double) to convert to PackedFloat64Array."))
BYTE_REINTERPRET(ByteToVector2Array, "to_vector2_array", Vector2, "Vector2",
		byte_multiple_message(8, " (size of Vector2) to convert to PackedVector2Array."))
BYTE_REINTERPRET(ByteToVector3Array, "to_vector3_array", Vector3, "Vector3",
		byte_multiple_message(12, " (size of Vector3) to convert to PackedVector3Array."))
BYTE_REINTERPRET(ByteToVector4Array, "to_vector4_array", Vector4, "Vector4",
		byte_multiple_message(16, " (size of Vector4) to convert to PackedVector4Array."))
BYTE_REINTERPRET(ByteToColorArray, "to_color_array", Color, "Color",
		byte_multiple_message(16, " (size of Color variant) to convert to PackedColorArray."))

#undef BYTE_REINTERPRET

template <int WIDTH>
struct ByteSwapTexts;

template <>
struct ByteSwapTexts<2> {
	static constexpr const char *function = "func_PackedByteArray_bswap16";
	static constexpr const char *offset = "Condition \"p_offset < 0 || p_offset > int64_t(sz) - 2\" is true.";
	static constexpr const char *count = "Condition \"p_count > floor((sz - p_offset) / 2)\" is true.";
};

template <>
struct ByteSwapTexts<4> {
	static constexpr const char *function = "func_PackedByteArray_bswap32";
	static constexpr const char *offset = "Condition \"p_offset < 0 || p_offset > int64_t(sz) - 4\" is true.";
	static constexpr const char *count = "Condition \"p_count > floor((sz - p_offset) / 4)\" is true.";
};

template <>
struct ByteSwapTexts<8> {
	static constexpr const char *function = "func_PackedByteArray_bswap64";
	static constexpr const char *offset = "Condition \"p_offset < 0 || p_offset > int64_t(sz) - 8\" is true.";
	static constexpr const char *count = "Condition \"p_count > floor((sz - p_offset) / 8)\" is true.";
};

// Every check comes before the buffer is unshared, so a refused or empty call never copies it.
template <int WIDTH>
void byte_swap_units(PackedByteArray &p_self, int64_t p_offset, int64_t p_count) {
	const int64_t size = p_self.size();
	if (size == 0 || p_count == 0) {
		return;
	}
	if (p_offset < 0 || p_offset > size - WIDTH) {
		report_byte_method(ByteSwapTexts<WIDTH>::function, __LINE__, ByteSwapTexts<WIDTH>::offset);
		return;
	}
	const int64_t available = (size - p_offset) / WIDTH;
	const int64_t count = p_count < 0 ? available : p_count;
	if (count > available) {
		report_byte_method(ByteSwapTexts<WIDTH>::function, __LINE__, ByteSwapTexts<WIDTH>::count);
		return;
	}
	uint8_t *unit = p_self.ptrw() + p_offset;
	for (int64_t i = 0; i < count; i++, unit += WIDTH) {
		std::reverse(unit, unit + WIDTH);
	}
}

struct ByteBswap16 : ByteWrite {
	static constexpr const char *name = "bswap16";
	static void op(PackedByteArray &p_self, int64_t p_offset, int64_t p_count) { byte_swap_units<2>(p_self, p_offset, p_count); }
};

struct ByteBswap32 : ByteWrite {
	static constexpr const char *name = "bswap32";
	static void op(PackedByteArray &p_self, int64_t p_offset, int64_t p_count) { byte_swap_units<4>(p_self, p_offset, p_count); }
};

struct ByteBswap64 : ByteWrite {
	static constexpr const char *name = "bswap64";
	static void op(PackedByteArray &p_self, int64_t p_offset, int64_t p_count) { byte_swap_units<8>(p_self, p_offset, p_count); }
};

template <typename... Methods>
void register_byte_methods() {
	(register_builtin_method<Methods>(Vector<String>(), Vector<Variant>()), ...);
}

template <typename M, typename... Defaults>
void register_byte_method_with(const Defaults &...p_defaults) {
	register_builtin_method<M>(Vector<String>(), variant_vector_of(p_defaults...));
}

} // namespace

void register_builtin_methods_packed_byte() {
	register_byte_methods<ByteGetStringFromAscii, ByteGetStringFromUtf8, ByteGetStringFromUtf16, ByteGetStringFromUtf32,
			ByteGetStringFromWchar>();
	register_byte_method_with<ByteGetStringFromMultibyteChar>(String());
	register_byte_methods<ByteHexEncode>();
	register_byte_method_with<ByteCompress>(int64_t(0));
	register_byte_method_with<ByteDecompress>(int64_t(0));
	register_byte_method_with<ByteDecompressDynamic>(int64_t(0));
	register_byte_methods<ByteDecodeU8, ByteDecodeS8, ByteDecodeU16, ByteDecodeS16, ByteDecodeU32, ByteDecodeS32,
			ByteDecodeU64, ByteDecodeS64, ByteDecodeHalf, ByteDecodeFloat, ByteDecodeDouble>();
	register_byte_method_with<ByteHasEncodedVar>(false);
	register_byte_method_with<ByteDecodeVar>(false);
	register_byte_method_with<ByteDecodeVarSize>(false);
	register_byte_methods<ByteToInt32Array, ByteToInt64Array, ByteToFloat32Array, ByteToFloat64Array, ByteToVector2Array,
			ByteToVector3Array, ByteToVector4Array, ByteToColorArray>();
	register_byte_method_with<ByteBswap16>(int64_t(0), int64_t(-1));
	register_byte_method_with<ByteBswap32>(int64_t(0), int64_t(-1));
	register_byte_method_with<ByteBswap64>(int64_t(0), int64_t(-1));
	register_byte_methods<ByteEncodeU8, ByteEncodeS8, ByteEncodeU16, ByteEncodeS16, ByteEncodeU32, ByteEncodeS32,
			ByteEncodeU64, ByteEncodeS64, ByteEncodeHalf, ByteEncodeFloat, ByteEncodeDouble>();
	register_byte_method_with<ByteEncodeVar>(false);
}
