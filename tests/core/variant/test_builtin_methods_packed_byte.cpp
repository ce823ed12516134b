// The byte-array methods: numbers at byte offsets (against python3's struct), half floats, whole
// values in the binary encoding, reinterpretation, byte swaps, hexadecimal (against xxd) and text
// decoding (against python3's codecs).
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/string/string_name.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/command_output.h"
#include "tests/test_support/hex_of.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

PackedByteArray byte_array_of_hex(const std::string &p_hex) {
	PackedByteArray bytes;
	for (size_t i = 0; i + 1 < p_hex.size(); i += 2) {
		bytes.push_back(uint8_t(std::stoul(p_hex.substr(i, 2), nullptr, 16)));
	}
	return bytes;
}

Variant byte_call_on(Variant &r_base, const char *p_method, const std::vector<Variant> &p_arguments = {}) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Variant result;
	CallableCallError error;
	r_base.callp(StringName(p_method), pointers.data(), int(pointers.size()), result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
	return result;
}

std::string encoded_hex(const char *p_method, int p_width, const Variant &p_value) {
	Variant bytes = PackedByteArray();
	byte_call_on(bytes, "resize", { p_width });
	byte_call_on(bytes, p_method, { 0, p_value });
	return hex_of(PackedByteArray(bytes));
}

TEST(BuiltinMethodsPackedByte, DecodersReadLittleEndianAtAnyOffset) {
	const Variant bytes = byte_array_of_hex("3412ffffffffffffffffff");
	expect_method_cases({
			{ bytes, "decode_u16", { 0 }, 4660 },
			{ bytes, "decode_u16", { 2 }, 65535 },
			{ bytes, "decode_s16", { 2 }, -1 },
			{ bytes, "decode_u32", { 2 }, int64_t(4294967295) },
			{ bytes, "decode_s32", { 3 }, -1 },
			{ bytes, "decode_u64", { 3 }, -1 },
			{ bytes, "decode_s64", { 2 }, -1 },
			{ bytes, "decode_u8", { 1 }, 0x12 },
			{ bytes, "decode_s8", { 2 }, -1 },
			{ byte_array_of_hex("0000803f"), "decode_float", { 0 }, 1.0 },
			{ byte_array_of_hex("000000000000f03f"), "decode_double", { 0 }, 1.0 },
	});
}

TEST(BuiltinMethodsPackedByte, OutOfRangeOffsetsReportTheirWidth) {
	const Variant three = byte_array_of_hex("010203");
	ReportCapture capture;
	expect_method_cases({ { three, "decode_u16", { 1 }, 0x0302 } });
	const struct {
		Variant base;
		const char *method;
		int64_t offset;
		const char *text;
	} cases[] = {
		{ three, "decode_u16", 2, "Condition \"p_offset < 0 || p_offset > (int64_t(size) - 2)\" is true. Returning: 0" },
		{ three, "decode_u32", 0, "Condition \"p_offset < 0 || p_offset > (int64_t(size) - 4)\" is true. Returning: 0" },
		{ three, "decode_u8", 3, "Condition \"p_offset < 0 || p_offset > int64_t(size) - 1\" is true. Returning: 0" },
		{ three, "decode_u8", -1, "Condition \"p_offset < 0 || p_offset > int64_t(size) - 1\" is true. Returning: 0" },
		{ PackedByteArray(), "decode_double", 0, "Condition \"p_offset < 0 || p_offset > (int64_t(size) - 8)\" is true. Returning: 0" },
		{ three, "decode_half", INT64_MAX, "Condition \"p_offset < 0 || p_offset > (int64_t(size) - 2)\" is true. Returning: 0" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.method);
		capture.clear();
		const Variant result = call_builtin(c.base, c.method, { c.offset });
		EXPECT_EQ(double(result), 0.0);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, c.text);
		EXPECT_EQ(capture.only().function, std::string("func_PackedByteArray_") + c.method);
		EXPECT_EQ(capture.only().file, "core/variant/variant_call");
	}
	Variant target = three;
	Variant shared = PackedByteArray(three);
	capture.clear();
	byte_call_on(target, "encode_u32", { 0, 7 });
	byte_call_on(target, "encode_u8", { INT64_MIN, 7 });
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"p_offset < 0 || p_offset > int64_t(size) - 4\" is true.");
	EXPECT_TRUE(target == shared);
}

TEST(BuiltinMethodsPackedByte, EncodersWriteTheLowBytes) {
	EXPECT_EQ(encoded_hex("encode_u8", 1, 256), "00");
	EXPECT_EQ(encoded_hex("encode_s8", 1, -1), "ff");
	EXPECT_EQ(encoded_hex("encode_u16", 2, 70000), "7011");
	EXPECT_EQ(encoded_hex("encode_u32", 4, -1), "ffffffff");
	EXPECT_EQ(encoded_hex("encode_float", 4, 1e300), "0000807f");
	// Writes reach this array only.
	Variant bytes = byte_array_of_hex("00000000");
	Variant copy = byte_call_on(bytes, "duplicate");
	byte_call_on(bytes, "encode_s16", { 1, -2 });
	EXPECT_EQ(hex_of(PackedByteArray(bytes)), "00feff00");
	EXPECT_EQ(hex_of(PackedByteArray(copy)), "00000000");
}

TEST(BuiltinMethodsPackedByte, HalfFloatsConvertAsDocumented) {
	const struct {
		const char *hex;
		double value;
	} decoded[] = { { "003c", 1.0 }, { "0100", 5.960464477539063e-08 }, { "007c", INFINITY }, { "00fc", -INFINITY },
		{ "ff7b", 65504.0 } };
	for (const auto &c : decoded) {
		expect_same_value(call_builtin(byte_array_of_hex(c.hex), "decode_half", { 0 }), c.value);
	}
	const double negative_zero = call_builtin(byte_array_of_hex("0080"), "decode_half", { 0 });
	EXPECT_TRUE(negative_zero == 0.0 && std::signbit(negative_zero));
	EXPECT_TRUE(std::isnan(double(call_builtin(byte_array_of_hex("007e"), "decode_half", { 0 }))));

	const struct {
		double value;
		const char *hex;
	} encoded[] = { { 1.0, "003c" }, { 65504.0, "ff7b" }, { 65535.0, "ff7b" }, { 65536.0, "007c" }, { 1e10, "007c" },
		{ -INFINITY, "00fc" }, { std::numeric_limits<double>::quiet_NaN(), "ff7f" }, { -0.0, "0000" },
		{ std::ldexp(1.0, -15), "0000" }, { -1e-05, "0000" }, { std::ldexp(1.0, -14), "0004" }, { 0.1, "662e" },
		{ 1.000732421875, "003c" } };
	for (const auto &c : encoded) {
		SCOPED_TRACE(c.value);
		EXPECT_EQ(encoded_hex("encode_half", 2, c.value), c.hex);
	}
}

std::string python_literal(const Variant &p_value) {
	if (p_value.get_type() == Variant::INT) {
		return std::to_string(int64_t(p_value));
	}
	char text[64];
	snprintf(text, sizeof(text), "%.17g", double(p_value));
	return text;
}

TEST(BuiltinMethodsPackedByte, NumbersMatchPythonStruct) {
	if (!tool_available("python3")) {
		GTEST_SKIP() << "python3 is not installed";
	}
	const struct {
		const char *method;
		const char *format;
		int width;
		std::vector<Variant> values;
	} cases[] = {
		{ "encode_u8", "B", 1, { 0, 200, 255 } },
		{ "encode_s8", "b", 1, { -128, -1, 127 } },
		{ "encode_u16", "H", 2, { 0, 4660, 65535 } },
		{ "encode_s16", "h", 2, { -32768, -2, 32767 } },
		{ "encode_u32", "I", 4, { 0, int64_t(4000000000), int64_t(4294967295) } },
		{ "encode_s32", "i", 4, { int64_t(-2147483648), -5, 2147483647 } },
		{ "encode_u64", "q", 8, { int64_t(0), INT64_MIN, int64_t(123456789012345) } },
		{ "encode_s64", "q", 8, { INT64_MAX, int64_t(-1), int64_t(-987654321) } },
		{ "encode_float", "f", 4, { 0.1, -2.5, 3.4e38, 1e-40 } },
		{ "encode_double", "d", 8, { 0.1, -1e308, 5e-324 } },
	};
	std::ostringstream script;
	script << "import struct\n";
	std::vector<std::string> ours;
	for (const auto &c : cases) {
		for (const Variant &value : c.values) {
			script << "print(struct.pack('<" << c.format << "', " << python_literal(value) << ").hex())\n";
			ours.push_back(encoded_hex(c.method, c.width, value));
		}
	}
	const std::string path = testing::TempDir() + "zemlo_struct_check.py";
	FILE *file = fopen(path.c_str(), "w");
	ASSERT_NE(file, nullptr);
	fputs(script.str().c_str(), file);
	fclose(file);
	std::istringstream lines(command_output("python3 " + path));
	for (const std::string &expected : ours) {
		std::string line;
		ASSERT_TRUE(bool(std::getline(lines, line)));
		EXPECT_EQ(expected, line);
	}
	remove(path.c_str());

	// Every half pattern but the NaNs decodes to the value python3 gives it.
	const std::string halves =
			command_output("python3 -c \"import struct,math\n"
						   "for h in range(65536):\n"
						   "  v = struct.unpack('<e', struct.pack('<H', h))[0]\n"
						   "  print('nan' if math.isnan(v) else struct.pack('<d', v).hex())\"");
	std::istringstream half_lines(halves);
	PackedByteArray pattern;
	pattern.resize(2);
	for (int h = 0; h < 65536; h++) {
		std::string line;
		ASSERT_TRUE(bool(std::getline(half_lines, line)));
		pattern.set(0, uint8_t(h & 0xff));
		pattern.set(1, uint8_t(h >> 8));
		const double value = call_builtin(pattern, "decode_half", { 0 });
		if (line == "nan") {
			EXPECT_TRUE(std::isnan(value)) << h;
			continue;
		}
		PackedByteArray wide;
		wide.resize(8);
		memcpy(wide.ptrw(), &value, 8);
		ASSERT_EQ(hex_of(wide), line) << h;
	}
}

TEST(BuiltinMethodsPackedByte, WholeValuesRoundTripAtOffsets) {
	Variant bytes = PackedByteArray();
	byte_call_on(bytes, "resize", { 14 });
	EXPECT_EQ(int64_t(byte_call_on(bytes, "encode_var", { 2, String("abc") })), 12);
	EXPECT_EQ(hex_of(PackedByteArray(bytes)), "000004000000030000006162630" "0");
	expect_method_cases({
			{ bytes, "decode_var", { 2 }, String("abc") },
			{ bytes, "decode_var_size", { 2 }, 12 },
			{ bytes, "has_encoded_var", { 2 }, true },
	});
	// Too little room: nothing written, the array never grows.
	EXPECT_EQ(int64_t(byte_call_on(bytes, "encode_var", { 3, String("abc") })), -1);
	EXPECT_EQ(int64_t(byte_call_on(bytes, "size")), 14);
	EXPECT_EQ(int64_t(byte_call_on(bytes, "encode_var", { 0, Vector2i(1, -1) })), 12);
	EXPECT_EQ(hex_of(PackedByteArray(bytes)).substr(0, 24), "0600000001000000ffffffff");

	ReportCapture capture;
	const struct {
		const char *method;
		int64_t offset;
		const char *text;
	} negative[] = { { "has_encoded_var", -1, "Condition \"p_offset < 0\" is true. Returning: false" },
		{ "decode_var", -1, "Condition \"p_offset < 0\" is true. Returning: Variant()" },
		{ "decode_var_size", INT64_MIN, "Condition \"p_offset < 0\" is true. Returning: 0" } };
	for (const auto &c : negative) {
		capture.clear();
		call_builtin(bytes, c.method, { c.offset });
		EXPECT_EQ(capture.only().error, c.text);
	}
	capture.clear();
	EXPECT_EQ(int64_t(byte_call_on(bytes, "encode_var", { -4, 1 })), -1);
	EXPECT_EQ(capture.only().error, "Condition \"p_offset < 0\" is true. Returning: -1");
	// Offsets at or past the end leave the decoder too few bytes.
	for (int64_t offset : { int64_t(14), int64_t(12), INT64_MAX }) {
		capture.clear();
		expect_same_value(call_builtin(bytes, "decode_var", { offset }), Variant());
		EXPECT_EQ(capture.only().error, "Condition \"len < 4\" is true. Returning: ERR_INVALID_DATA");
	}
}

TEST(BuiltinMethodsPackedByte, ReinterpretationAndByteSwaps) {
	const Variant bytes = byte_array_of_hex("0000803f000000c0");
	expect_method_cases({
			{ bytes, "to_float32_array", {}, PackedFloat32Array({ 1.0f, -2.0f }) },
			{ bytes, "to_vector2_array", {}, PackedVector2Array({ Vector2(1, -2) }) },
			{ bytes, "to_int64_array", {}, PackedInt64Array({ int64_t(0xc00000003f800000) }) },
			{ PackedByteArray(), "to_color_array", {}, PackedColorArray() },
	});
	ReportCapture capture;
	expect_same_value(call_builtin(bytes, "to_vector3_array"), PackedVector3Array());
	EXPECT_EQ(capture.only().error, "Condition \"size % sizeof(Vector3)\" is true. Returning: dest");
	EXPECT_EQ(capture.only().message, "PackedByteArray size must be a multiple of 12 (size of Vector3) to convert to PackedVector3Array.");
	capture.clear();
	call_builtin(byte_array_of_hex("01"), "to_int32_array");
	EXPECT_EQ(capture.only().message, "PackedByteArray size must be a multiple of 4 (size of 32-bit integer) to convert to PackedInt32Array.");

	Variant swapped = byte_array_of_hex("0102030405060708090a");
	byte_call_on(swapped, "bswap16", { 1, 2 });
	EXPECT_EQ(hex_of(PackedByteArray(swapped)), "010302050406070809" "0a");
	byte_call_on(swapped, "bswap32");
	EXPECT_EQ(hex_of(PackedByteArray(swapped)), "050203010807060409" "0a");
	capture.clear();
	byte_call_on(swapped, "bswap64", { 3 });
	EXPECT_EQ(capture.only().error, "Condition \"p_offset < 0 || p_offset > int64_t(sz) - 8\" is true.");
	capture.clear();
	byte_call_on(swapped, "bswap16", { 0, 6 });
	EXPECT_EQ(capture.only().error, "Condition \"p_count > floor((sz - p_offset) / 2)\" is true.");
	capture.clear();
	Variant empty = PackedByteArray();
	byte_call_on(empty, "bswap64", { -5 });
	EXPECT_EQ(capture.count(), 0u);
}

TEST(BuiltinMethodsPackedByte, HexMatchesXxd) {
	PackedByteArray all;
	for (int i = 0; i < 256; i++) {
		all.push_back(uint8_t(i));
	}
	const std::string ours = String(call_builtin(all, "hex_encode")).utf8().get_data();
	EXPECT_EQ(ours, hex_of(all));
	EXPECT_EQ(String(call_builtin(PackedByteArray(), "hex_encode")), String());
	if (!tool_available("xxd")) {
		GTEST_SKIP() << "xxd is not installed";
	}
	const std::string xxd = command_output(
			"python3 -c \"import sys; sys.stdout.buffer.write(bytes(range(256)))\" | xxd -p | tr -d '\\n'");
	EXPECT_EQ(ours, xxd);
}

TEST(BuiltinMethodsPackedByte, TextDecodersMatchPythonCodecs) {
	expect_method_cases({
			{ byte_array_of_hex("41e90042"), "get_string_from_ascii", {}, String::utf8("Aé") },
			{ byte_array_of_hex("efbbbf41c3a9"), "get_string_from_utf8", {}, String::utf8("Aé") },
			{ byte_array_of_hex("4100e900"), "get_string_from_utf16", {}, String::utf8("Aé") },
			{ byte_array_of_hex("feff004100e9"), "get_string_from_utf16", {}, String::utf8("Aé") },
			{ byte_array_of_hex("41000000e9000000"), "get_string_from_utf32", {}, String::utf8("Aé") },
			{ byte_array_of_hex("41000000e90000"), "get_string_from_wchar", {}, String::utf8("A") },
			{ PackedByteArray(), "get_string_from_utf8", {}, String() },
	});
	if (!tool_available("python3")) {
		GTEST_SKIP() << "python3 is not installed";
	}
	const char *text = "Grüße, 日本 😀";
	const struct {
		const char *method;
		const char *codec;
	} codecs[] = { { "get_string_from_utf8", "utf-8" }, { "get_string_from_utf16", "utf-16-le" },
		{ "get_string_from_utf32", "utf-32-le" } };
	for (const auto &c : codecs) {
		SCOPED_TRACE(c.codec);
		const std::string hex = command_output(std::string("python3 -c \"print('") + text + "'.encode('" + c.codec + "').hex(), end='')\"");
		expect_same_value(call_builtin(byte_array_of_hex(hex), c.method), String::utf8(text));
	}
}


// Every mode the compressor writes decodes back through `decompress`; the gzip form is what python3's
// gzip module reads; `decompress_dynamic` accepts exactly the maximum size.
TEST(BuiltinMethodsPackedByte, CompressionRoundTripsInEveryMode) {
	PackedByteArray text;
	for (int i = 0; i < 3000; i++) {
		text.push_back(uint8_t("compressible text "[i % 18]));
	}
	for (const int64_t mode : { 0, 1, 2, 3 }) {
		SCOPED_TRACE(mode);
		const PackedByteArray packed = call_builtin(text, "compress", { mode });
		ASSERT_FALSE(packed.is_empty());
		EXPECT_LT(packed.size(), text.size());
		EXPECT_EQ(PackedByteArray(call_builtin(packed, "decompress", { text.size(), mode })), text);
	}
	// The mode defaults to FastLZ.
	EXPECT_EQ(PackedByteArray(call_builtin(text, "compress")), PackedByteArray(call_builtin(text, "compress", { 0 })));

	const PackedByteArray gzipped = call_builtin(text, "compress", { 3 });
	if (tool_available("python3")) {
		const std::string decoded = command_output("printf '" + hex_of(gzipped) +
				"' | python3 -c 'import sys,gzip; sys.stdout.write(gzip.decompress(bytes.fromhex(sys.stdin.read())).decode())'");
		EXPECT_EQ(decoded, std::string(reinterpret_cast<const char *>(text.ptr()), size_t(text.size())));
	}
	EXPECT_EQ(PackedByteArray(call_builtin(gzipped, "decompress_dynamic", { text.size(), 3 })), text);
	EXPECT_EQ(PackedByteArray(call_builtin(gzipped, "decompress_dynamic", { -1, 3 })), text);
}

TEST(BuiltinMethodsPackedByte, CompressionRefusalsGiveEmptyArrays) {
	const PackedByteArray data = byte_array_of_hex("00010203040506070809");
	const PackedByteArray deflated = call_builtin(data, "compress", { 1 });
	ReportCapture capture;
	const struct {
		PackedByteArray base;
		const char *method;
		std::vector<Variant> arguments;
		const char *function;
		const char *message;
	} cases[] = {
		{ data, "decompress", { 0, 1 }, "func_PackedByteArray_decompress", "Decompression buffer size must be greater than zero." },
		{ PackedByteArray(), "decompress", { -5, 1 }, "func_PackedByteArray_decompress", "Decompression buffer size must be greater than zero." },
		{ PackedByteArray(), "decompress", { 10, 1 }, "func_PackedByteArray_decompress", "Compressed buffer size must be greater than zero." },
		{ deflated, "decompress_dynamic", { 9, 1 }, "func_PackedByteArray_decompress_dynamic", "Decompression failed." },
		{ deflated, "decompress_dynamic", { -1, 2 }, "func_PackedByteArray_decompress_dynamic", "Decompression failed." },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.message);
		capture.clear();
		EXPECT_EQ(PackedByteArray(call_builtin(c.base, c.method, c.arguments)), PackedByteArray());
		ASSERT_GE(capture.count(), 1u);
		const ReportCapture::Report &last = capture.reports()[capture.count() - 1];
		EXPECT_EQ(last.function, c.function);
		EXPECT_EQ(last.file, "core/variant/variant_call");
		EXPECT_EQ(last.error, "Method/function failed. Returning: decompressed");
		EXPECT_EQ(last.message, c.message);
	}
	capture.clear();
	// Nothing to compress is no error; Brotli is only decoded; corrupt data gives nothing.
	EXPECT_EQ(PackedByteArray(call_builtin(PackedByteArray(), "compress", { 1 })), PackedByteArray());
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(PackedByteArray(call_builtin(data, "compress", { 4 })), PackedByteArray());
	EXPECT_EQ(PackedByteArray(call_builtin(data, "decompress", { 100, 1 })), PackedByteArray());
}

// An OS that answers every conversion with the encoding name and the bytes in hexadecimal, and counts calls.
class ByteMultibyteTestOS : public TestOS {
public:
	mutable int conversions = 0;
	String multibyte_to_string(const String &p_encoding, const PackedByteArray &p_array) const override {
		conversions++;
		return p_encoding + ":" + hex_of(p_array).c_str();
	}
};

TEST(BuiltinMethodsPackedByte, MultibyteTextIsTheOperatingSystemsConversion) {
	ByteMultibyteTestOS *os = memnew<ByteMultibyteTestOS>();
	const Variant bytes = byte_array_of_hex("63e9");
	expect_method_cases({
			{ bytes, "get_string_from_multibyte_char", { String("ISO-8859-1") }, String("ISO-8859-1:63e9") },
			// Left out, the encoding is the empty name: the locale's own.
			{ bytes, "get_string_from_multibyte_char", {}, String(":63e9") },
	});
	EXPECT_EQ(os->conversions, 2);
	// An empty array never reaches the conversion.
	expect_method_cases({ { PackedByteArray(), "get_string_from_multibyte_char", { String("UTF-8") }, String() } });
	EXPECT_EQ(os->conversions, 2);
	EXPECT_EQ(hex_of(PackedByteArray(bytes)), "63e9");
	memdelete(os);
	// Without an OS there is nothing to convert with.
	expect_method_cases({ { bytes, "get_string_from_multibyte_char", { String("UTF-8") }, String() } });
}

} // namespace
