// The binary Variant encoding: byte layouts, round trips, objects, depth and damaged input.
#include "core/io/marshalls.h"

#include "core/io/missing_resource.h"
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object_db.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/core/io/marshalls_test_support.h"
#include "tests/test_support/engine_thread.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace {

std::vector<uint8_t> hex_bytes(const std::string &p_hex) {
	std::istringstream stream(p_hex);
	std::vector<uint8_t> bytes;
	unsigned value = 0;
	while (stream >> std::hex >> value) {
		bytes.push_back(uint8_t(value));
	}
	return bytes;
}

Error decode_bytes(const std::vector<uint8_t> &p_bytes, Variant &r_value, int *r_len = nullptr,
		bool p_allow_objects = false) {
	return decode_variant(r_value, p_bytes.data(), int(p_bytes.size()), r_len, p_allow_objects);
}

Array nested_arrays(int p_levels) {
	Array innermost;
	Array outer = innermost;
	for (int i = 1; i < p_levels; i++) {
		Array wrapper;
		wrapper.push_back(outer);
		outer = wrapper;
	}
	return outer;
}

class MarshallsTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		register_marshall_probes();
		ClassDB::register_class<EncodedObjectAsID>();
		ClassDB::register_class<MissingResource>();
	}
};

TEST_F(MarshallsTest, WritesTheDocumentedBytes) {
	PackedByteArray five_bytes;
	for (int i = 0; i < 5; i++) {
		five_bytes.push_back(uint8_t(i + 1));
	}
	Array typed_ints;
	typed_ints.set_typed(Variant::INT, StringName(), Variant());
	PackedStringArray abc;
	abc.push_back("abc");
	PackedStringArray empty_string;
	empty_string.push_back("");

	const struct {
		const char *name;
		Variant value;
		const char *bytes;
	} cases[] = {
		{ "int 1", int64_t(1), "02 00 00 00 01 00 00 00" },
		{ "int 2^31", int64_t(1) << 31, "02 00 01 00 00 00 00 80 00 00 00 00" },
		{ "int -2^31", -(int64_t(1) << 31), "02 00 00 00 00 00 00 80" },
		{ "float 0.5", 0.5, "03 00 00 00 00 00 00 3F" },
		{ "float 0.1", 0.1, "03 00 01 00 9A 99 99 99 99 99 B9 3F" },
		{ "float inf", INFINITY, "03 00 00 00 00 00 80 7F" },
		{ "string abc", "abc", "04 00 00 00 03 00 00 00 61 62 63 00" },
		{ "empty string", "", "04 00 00 00 00 00 00 00" },
		{ "four letters", "abcd", "04 00 00 00 04 00 00 00 61 62 63 64" },
		{ "strings [abc]", abc, "22 00 00 00 01 00 00 00 04 00 00 00 61 62 63 00" },
		{ "strings [\"\"]", empty_string, "22 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00" },
		{ "five bytes", five_bytes, "1D 00 00 00 05 00 00 00 01 02 03 04 05 00 00 00" },
		{ "typed int array", typed_ints, "1C 00 01 00 02 00 00 00 00 00 00 00" },
		{ "null object", Variant(static_cast<Object *>(nullptr)), "00 00 00 00" },
		{ "callable", Callable(), "19 00 00 00" },
		{ "vector2i", Vector2i(1, -1), "06 00 00 00 01 00 00 00 FF FF FF FF" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(encoded_bytes(c.value), hex_bytes(c.bytes)) << c.name;
		EXPECT_EQ(encoded_bytes(c.value, true), hex_bytes(c.bytes)) << c.name << " (full objects)";
	}
}

TEST_F(MarshallsTest, EveryTypeRoundTrips) {
	Dictionary dictionary;
	dictionary["key"] = Vector2(1, 2);
	dictionary[int64_t(3)] = Array{ "x", 1.5 };
	Dictionary typed_dictionary;
	typed_dictionary.set_typed(Variant::STRING, StringName(), Variant(), Variant::INT, StringName(), Variant());
	typed_dictionary["a"] = int64_t(1);
	Array typed_array;
	typed_array.set_typed(Variant::STRING_NAME, StringName(), Variant());
	typed_array.push_back(StringName("n"));
	PackedInt32Array int32s;
	int32s.push_back(-7);
	PackedInt64Array int64s;
	int64s.push_back(int64_t(1) << 40);
	PackedFloat32Array float32s;
	float32s.push_back(0.25f);
	PackedFloat64Array float64s;
	float64s.push_back(0.1);
	PackedStringArray strings;
	strings.push_back("é");
	strings.push_back("");
	PackedVector2Array vector2s;
	vector2s.push_back(Vector2(1, 2));
	PackedVector3Array vector3s;
	vector3s.push_back(Vector3(1, 2, 3));
	PackedColorArray colors;
	colors.push_back(Color(0.1f, 0.2f, 0.3f, 0.4f));
	PackedVector4Array vector4s;
	vector4s.push_back(Vector4(1, 2, 3, 4));
	Projection projection;
	projection.columns[2].w = 5;

	const Variant values[] = {
		Variant(),
		true,
		int64_t(-5),
		int64_t(1) << 40,
		1.0 / 3.0,
		String("ünïcode ✓"),
		Vector2(1.5f, -2),
		Vector2i(3, 4),
		Rect2(1, 2, 3, 4),
		Rect2i(1, 2, 3, 4),
		Vector3(1, 2, 3),
		Vector3i(1, 2, 3),
		Transform2D(1, 2, 3, 4, 5, 6),
		Vector4(1, 2, 3, 4),
		Vector4i(1, 2, 3, 4),
		Plane(1, 2, 3, 4),
		Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
		::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)),
		Basis(1, 2, 3, 4, 5, 6, 7, 8, 9),
		Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)),
		projection,
		Color(0.5f, 0.25f, 1, 0.75f),
		StringName("name"),
		NodePath("/root/a:b:c"),
		::RID::from_uint64(123456789012345),
		Signal(ObjectID(uint64_t(77)), StringName("pressed")),
		dictionary,
		typed_dictionary,
		Array{ int64_t(1), "two", Array{ 3.0 } },
		typed_array,
		PackedByteArray(),
		int32s,
		int64s,
		float32s,
		float64s,
		strings,
		vector2s,
		vector3s,
		colors,
		vector4s,
	};
	for (const Variant &value : values) {
		const std::vector<uint8_t> bytes = encoded_bytes(value);
		ASSERT_EQ(bytes.size() % 4, 0u) << text_of(value);
		Variant decoded;
		int used = 0;
		ASSERT_EQ(decode_bytes(bytes, decoded, &used), OK) << text_of(value);
		EXPECT_EQ(used, int(bytes.size())) << text_of(value);
		EXPECT_EQ(decoded.get_type(), value.get_type()) << text_of(value);
		EXPECT_TRUE(decoded.hash_compare(value)) << text_of(value) << " became " << text_of(decoded);
	}
}

TEST_F(MarshallsTest, TypedContainersKeepTheirTypes) {
	Array typed_ints;
	typed_ints.set_typed(Variant::INT, StringName(), Variant());
	typed_ints.push_back(int64_t(4));
	Variant decoded;
	ASSERT_EQ(decode_bytes(encoded_bytes(typed_ints), decoded), OK);
	EXPECT_EQ(Array(decoded).get_typed_builtin(), Variant::INT);

	Array typed_objects;
	typed_objects.set_typed(Variant::OBJECT, StringName("MarshallProbe"), Variant());
	const std::vector<uint8_t> bytes = encoded_bytes(typed_objects);
	EXPECT_EQ(bytes[2], 2) << "a class kind";
	ASSERT_EQ(decode_bytes(bytes, decoded), OK);
	EXPECT_EQ(text_of(Array(decoded).get_typed_class_name()), "EncodedObjectAsID");
	ASSERT_EQ(decode_bytes(encoded_bytes(typed_objects, true), decoded, nullptr, true), OK);
	EXPECT_EQ(text_of(Array(decoded).get_typed_class_name()), "MarshallProbe");

	Dictionary typed_values;
	typed_values.set_typed(Variant::NIL, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	const std::vector<uint8_t> dictionary_bytes = encoded_bytes(typed_values);
	EXPECT_EQ(dictionary_bytes[2], 1 << 2) << "value kind in bits 18-19";
	ASSERT_EQ(decode_bytes(dictionary_bytes, decoded), OK);
	EXPECT_EQ(Dictionary(decoded).get_typed_value_builtin(), Variant::FLOAT);
	EXPECT_EQ(Dictionary(decoded).get_typed_key_builtin(), Variant::NIL);
}

TEST_F(MarshallsTest, ObjectsTravelByIdOrInFull) {
	Ref<MarshallProbe> probe;
	probe.instantiate();
	probe->set_value(42);
	probe->set_note("not stored");

	const std::vector<uint8_t> by_id = encoded_bytes(Variant(probe.ptr()));
	ASSERT_EQ(by_id.size(), 12u);
	EXPECT_EQ(std::vector<uint8_t>(by_id.begin(), by_id.begin() + 4), hex_bytes("18 00 01 00"));
	for (bool allow : { false, true }) {
		Variant decoded;
		ASSERT_EQ(decode_bytes(by_id, decoded, nullptr, allow), OK);
		const Ref<EncodedObjectAsID> encoded = decoded;
		ASSERT_TRUE(encoded.is_valid());
		EXPECT_EQ(encoded->get_object_id(), probe->get_instance_id());
	}

	const std::vector<uint8_t> zero_id = hex_bytes("18 00 01 00 00 00 00 00 00 00 00 00");
	Variant decoded;
	ASSERT_EQ(decode_bytes(zero_id, decoded), OK);
	EXPECT_EQ(decoded.get_type(), Variant::OBJECT);
	EXPECT_TRUE(decoded.is_null());

	const std::vector<uint8_t> full = encoded_bytes(Variant(probe.ptr()), true);
	{
		ReportCapture capture;
		decoded = int64_t(9);
		EXPECT_EQ(decode_bytes(full, decoded), ERR_UNAUTHORIZED);
		EXPECT_EQ(capture.only().error, "Condition \"!p_allow_objects\" is true. Returning: ERR_UNAUTHORIZED");
		EXPECT_EQ(int64_t(decoded), 9) << "a failed decode keeps the old value";
	}
	ASSERT_EQ(decode_bytes(full, decoded, nullptr, true), OK);
	const Ref<MarshallProbe> copy = decoded;
	ASSERT_TRUE(copy.is_valid());
	EXPECT_NE(copy.ptr(), probe.ptr());
	EXPECT_EQ(copy->get_value(), 42);
	EXPECT_EQ(text_of(copy->get_note()), "") << "only stored properties travel";
}

TEST_F(MarshallsTest, FreedObjectsEncodeAsNil) {
	MarshallPlainProbe *plain = memnew<MarshallPlainProbe>();
	const Variant value(plain);
	memdelete(plain);
	EXPECT_EQ(encoded_bytes(value), hex_bytes("00 00 00 00"));
	EXPECT_EQ(encoded_bytes(value, true), hex_bytes("00 00 00 00"));
}

TEST_F(MarshallsTest, UnknownClassesAreRefused) {
	ReportCapture capture;
	const std::vector<uint8_t> unknown = hex_bytes("18 00 00 00 04 00 00 00 4E 6F 70 65 00 00 00 00");
	Variant decoded;
	EXPECT_EQ(decode_bytes(unknown, decoded, nullptr, true), ERR_INVALID_DATA);
	ASSERT_GE(capture.count(), 1u);
	EXPECT_EQ(capture.reports().back().error,
			"Condition \"!ClassDB::can_instantiate(str)\" is true. Returning: ERR_INVALID_DATA");
}

TEST_F(MarshallsTest, AFailedDecodeFreesThePlainObjectsItMade) {
	ReportCapture capture;
	// An array of two plain objects in full, the second one cut short.
	Array pair;
	MarshallPlainProbe *first = memnew<MarshallPlainProbe>();
	MarshallPlainProbe *second = memnew<MarshallPlainProbe>();
	pair.push_back(Variant(first));
	pair.push_back(Variant(second));
	std::vector<uint8_t> bytes = encoded_bytes(pair, true);
	memdelete(first);
	memdelete(second);
	ASSERT_EQ(MarshallPlainProbe::live, 0);
	bytes.resize(bytes.size() - 2);

	Variant decoded;
	EXPECT_NE(decode_bytes(bytes, decoded, nullptr, true), OK);
	EXPECT_EQ(MarshallPlainProbe::live, 0);
}

TEST_F(MarshallsTest, DepthLimitHoldsOnAnEngineThread) {
	run_on_engine_thread([] {
		const Array deepest_allowed = nested_arrays(1025);
		Error err = OK;
		const std::vector<uint8_t> bytes = encoded_bytes(deepest_allowed, false, &err);
		ASSERT_EQ(err, OK);
		Variant decoded;
		EXPECT_EQ(decode_bytes(bytes, decoded), OK);

		ReportCapture capture;
		encoded_bytes(nested_arrays(1026), false, &err);
		EXPECT_EQ(err, ERR_OUT_OF_MEMORY);

		// The same nesting written by hand: 1026 headers with a count of one, the last empty.
		std::vector<uint8_t> too_deep;
		for (int i = 0; i < 1026; i++) {
			const std::vector<uint8_t> level = hex_bytes(i < 1025 ? "1C 00 00 00 01 00 00 00" : "1C 00 00 00 00 00 00 00");
			too_deep.insert(too_deep.end(), level.begin(), level.end());
		}
		EXPECT_EQ(decode_bytes(too_deep, decoded), ERR_OUT_OF_MEMORY);

		Array self;
		self.push_back(self);
		encoded_bytes(self, false, &err);
		EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
		self.clear();
	});
}

TEST_F(MarshallsTest, DamagedInputGivesTheDocumentedErrors) {
	const struct {
		const char *name;
		const char *bytes;
		Error error;
		const char *first_report;
	} cases[] = {
		{ "three bytes", "01 00 00", ERR_INVALID_DATA, "Condition \"len < 4\" is true. Returning: ERR_INVALID_DATA" },
		{ "type 39", "27 00 00 00", ERR_INVALID_DATA,
				"Condition \"(header & 0xFF) >= Variant::VARIANT_MAX\" is true. Returning: ERR_INVALID_DATA" },
		{ "long int cut", "02 00 01 00 01 00 00 00", ERR_INVALID_DATA,
				"Condition \"len < 8\" is true. Returning: ERR_INVALID_DATA" },
		{ "vector2 cut", "05 00 00 00 00 00 80 3F", ERR_INVALID_DATA,
				"Condition \"(size_t)len < sizeof(float) * 2\" is true. Returning: ERR_INVALID_DATA" },
		{ "string length -1", "04 00 00 00 FF FF FF FF", ERR_FILE_EOF,
				"Condition \"((int32_t)(pad)) < 0 || ((int32_t)(strlen)) < 0 || ((int32_t)(strlen)) > 2147483647 - "
				"((int32_t)(pad))\" is true. Returning: ERR_FILE_EOF" },
		{ "string past the end", "04 00 00 00 05 00 00 00 61 62 63 64", ERR_FILE_EOF,
				"Condition \"strlen < 0 || strlen + pad > len\" is true. Returning: ERR_FILE_EOF" },
		{ "bad utf-8", "04 00 00 00 02 00 00 00 C3 28 00 00", ERR_INVALID_DATA, nullptr },
		{ "node path without bit 31", "16 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00", ERR_INVALID_DATA,
				"Method/function failed. Returning: ERR_INVALID_DATA" },
		{ "byte array too long", "1D 00 00 00 09 00 00 00 01 02 03 04", ERR_INVALID_DATA,
				"Condition \"count < 0 || count > len\" is true. Returning: ERR_INVALID_DATA" },
		{ "int32 array overflow", "1E 00 00 00 00 00 00 40", ERR_INVALID_DATA,
				"Condition \"((int32_t)(count)) < 0 || ((int32_t)(4)) <= 0 || ((int32_t)(count)) > 2147483647 / "
				"((int32_t)(4))\" is true. Returning: ERR_INVALID_DATA" },
		{ "vector3 array short", "24 00 00 00 02 00 00 00 00 00 00 00", ERR_INVALID_DATA,
				"Condition \"count < 0 || count * sizeof(float) * 3 > (size_t)len\" is true. Returning: ERR_INVALID_DATA" },
		{ "typed array type 39", "1C 00 01 00 27 00 00 00 00 00 00 00", ERR_INVALID_DATA, nullptr },
		{ "huge array count", "1C 00 00 00 FF FF FF 7F 00 00 00 00", ERR_INVALID_DATA, nullptr },
		{ "huge string array", "22 00 00 00 FF FF FF 7F", ERR_INVALID_DATA, nullptr },
		{ "bad element", "1C 00 00 00 01 00 00 00 27 00 00 00", ERR_INVALID_DATA, nullptr },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		Variant decoded = "untouched";
		EXPECT_EQ(decode_bytes(hex_bytes(c.bytes), decoded), c.error) << c.name;
		EXPECT_EQ(text_of(decoded), "untouched") << c.name;
		ASSERT_GE(capture.count(), 1u) << c.name;
		if (c.first_report) {
			EXPECT_EQ(capture.reports().front().error, c.first_report) << c.name;
		}
	}
}

TEST_F(MarshallsTest, LenientReadsThePartAllows) {
	const struct {
		const char *name;
		const char *bytes;
		Variant expected;
		int used;
	} cases[] = {
		{ "bool with bits 8-15", "01 7F 00 00 02 00 00 00", true, 8 },
		{ "vector2 in f64", "05 00 01 00 00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 04 C0", Vector2(1.5f, -2.5f), 20 },
		{ "color ignores bit 16", "14 00 01 00 00 00 80 3F 00 00 00 00 00 00 00 00 00 00 80 3F",
				Color(1, 0, 0, 1), 20 },
		{ "trailing byte array without padding", "1D 00 00 00 05 00 00 00 01 02 03 04 05",
				Variant(), 16 },
		{ "callable payload ignored", "19 00 00 00 AA BB CC DD", Callable(), 4 },
		{ "dictionary count bit 31", "1B 00 00 00 01 00 00 80 02 00 00 00 01 00 00 00 02 00 00 00 02 00 00 00",
				Variant(), 24 },
	};
	for (const auto &c : cases) {
		Variant decoded;
		int used = 0;
		ASSERT_EQ(decode_bytes(hex_bytes(c.bytes), decoded, &used), OK) << c.name;
		EXPECT_EQ(used, c.used) << c.name;
		if (c.expected.get_type() != Variant::NIL) {
			EXPECT_TRUE(decoded.hash_compare(c.expected)) << c.name << ": " << text_of(decoded);
		}
	}

	Variant decoded;
	ASSERT_EQ(decode_bytes(hex_bytes("1B 00 00 00 02 00 00 00 02 00 00 00 01 00 00 00 02 00 00 00 05 00 00 00 "
										   "02 00 00 00 01 00 00 00 02 00 00 00 06 00 00 00"),
					  decoded),
			OK);
	const Dictionary twice = decoded;
	EXPECT_EQ(twice.size(), 1);
	EXPECT_EQ(int64_t(twice[int64_t(1)]), 6) << "the second value of a repeated key wins";

	ASSERT_EQ(decode_bytes(hex_bytes("16 00 00 00 01 00 00 80 00 00 00 00 02 00 00 00 01 00 00 00 61 00 00 00 "
										   "01 00 00 00 62 00 00 00"),
					  decoded),
			OK);
	EXPECT_EQ(text_of(decoded), "a:b") << "flags bit 1 adds one subname";
}

} // namespace
