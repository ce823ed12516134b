// The typed JSON encoding: every type keeps its type through from_native, text and to_native.
#include "core/io/json.h"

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
#include "core/object/class_db.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/core/io/marshalls_test_support.h"
#include "tests/test_support/engine_thread.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string encoded_text(const Variant &p_value, bool p_full_objects = false) {
	return text_of(JSON::stringify(JSON::from_native(p_value, p_full_objects), "", false));
}

TEST(JsonNative, WritesTheDocumentedForms) {
	Dictionary typed;
	typed.set_typed(Variant::STRING, StringName(), Variant(), Variant::INT, StringName(), Variant());
	typed["a"] = int64_t(1);
	const struct {
		Variant value;
		const char *text;
	} cases[] = {
		{ int64_t(1), "\"i:1\"" },
		{ 1.0, "\"f:1.0\"" },
		{ 0.5, "\"f:0.5\"" },
		{ NAN, "\"f:nan\"" },
		{ -INFINITY, "\"f:-inf\"" },
		{ 1.0 / 3.0, "\"f:0.33333333333333\"" },
		{ String(""), "\"s:\"" },
		{ StringName("a"), "\"sn:a\"" },
		{ NodePath("a/b"), "\"np:a/b\"" },
		{ true, "true" },
		{ Variant(), "null" },
		{ Array(), "[]" },
		{ Dictionary(), "{\"type\":\"Dictionary\",\"args\":[]}" },
		{ typed, "{\"type\":\"Dictionary\",\"key_type\":\"String\",\"value_type\":\"int\",\"args\":[\"s:a\",\"i:1\"]}" },
		{ Basis(1, 2, 3, 4, 5, 6, 7, 8, 9),
				"{\"type\":\"Basis\",\"args\":[1.0,4.0,7.0,2.0,5.0,8.0,3.0,6.0,9.0]}" },
		{ Vector2i(1, -2), "{\"type\":\"Vector2i\",\"args\":[1,-2]}" },
		{ ::RID::from_uint64(4), "{\"type\":\"RID\"}" },
		{ PackedStringArray({ "x" }), "{\"type\":\"PackedStringArray\",\"args\":[\"x\"]}" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(encoded_text(c.value), c.text);
	}
}

TEST(JsonNative, EveryTypeSurvivesTheText) {
	Dictionary dictionary;
	dictionary[int64_t(1)] = StringName("one");
	dictionary[Vector2(1, 2)] = Array{ 0.5, NodePath("x") };
	Array typed;
	typed.set_typed(Variant::VECTOR3, StringName(), Variant());
	typed.push_back(Vector3(1, 2, 3));
	const Variant values[] = {
		Variant(), true, int64_t(-9007199254740993), 0.25, String("text"), Vector2(1.5f, 2), Vector2i(3, 4),
		Rect2(1, 2, 3, 4), Rect2i(5, 6, 7, 8), Vector3(1, 2, 3), Vector3i(4, 5, 6), Transform2D(1, 2, 3, 4, 5, 6),
		Vector4(1, 2, 3, 4), Vector4i(5, 6, 7, 8), Plane(1, 2, 3, 4), Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
		::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), Basis(1, 2, 3, 4, 5, 6, 7, 8, 9),
		Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)), Projection(), Color(0.5f, 0.25f, 1, 1),
		StringName("sn"), NodePath("/a:b"), dictionary, typed, Array{ Array{ int64_t(1) } },
		PackedByteArray({ 1, 255 }), PackedInt32Array({ -5 }), PackedInt64Array({ int64_t(1) << 40 }),
		PackedFloat32Array({ 0.5f }), PackedFloat64Array({ 0.125 }), PackedStringArray({ "a", "" }),
		PackedVector2Array({ Vector2(1, 2) }), PackedVector3Array({ Vector3(1, 2, 3) }),
		PackedColorArray({ Color(1, 0, 0, 1) }), PackedVector4Array({ Vector4(1, 2, 3, 4) }),
	};
	for (const Variant &value : values) {
		const String text = JSON::stringify(JSON::from_native(value), "", false, true);
		const Variant back = JSON::to_native(JSON::parse_string(text));
		EXPECT_EQ(back.get_type(), value.get_type()) << text_of(text);
		EXPECT_TRUE(back.hash_compare(value)) << text_of(text) << " gave " << text_of(back);
	}
	EXPECT_TRUE(JSON::to_native(JSON::from_native(Callable())).hash_compare(Callable()));
	EXPECT_TRUE(JSON::to_native(JSON::from_native(Signal())).hash_compare(Signal()));
}

TEST(JsonNative, ObjectsNeedTheFlags) {
	register_marshall_probes();
	Ref<MarshallProbe> probe;
	probe.instantiate();
	probe->set_value(7);
	ReportCapture capture;
	EXPECT_EQ(JSON::from_native(Variant(probe.ptr())).get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Condition \"!p_full_objects\" is true. Returning: Variant()");
	const Variant encoded = JSON::from_native(Variant(probe.ptr()), true);
	capture.clear();
	EXPECT_EQ(JSON::to_native(encoded).get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Condition \"!p_allow_objects\" is true. Returning: Variant()");
	const Ref<MarshallProbe> copy = JSON::to_native(encoded, true);
	ASSERT_TRUE(copy.is_valid());
	EXPECT_EQ(copy->get_value(), 7);

	MarshallPlainProbe *plain = memnew<MarshallPlainProbe>();
	const Variant freed(plain);
	memdelete(plain);
	capture.clear();
	EXPECT_EQ(JSON::from_native(freed, true).get_type(), Variant::NIL);
	EXPECT_EQ(capture.count(), 0u);
}

TEST(JsonNative, RefusesMalformedTrees) {
	const struct {
		const char *json;
		const char *report;
		const char *message;
	} cases[] = {
		{ "{\"type\":\"Vector2\",\"args\":[1,2,3]}", "Condition \"args.size() != (2)\" is true. Returning: Variant()", "" },
		{ "5", "Method/function failed. Returning: Variant()", "Variant type \"float\" is not JSON-compliant." },
		{ "\"hello\"", "Method/function failed. Returning: Variant()", "Invalid string, the type prefix is not recognized." },
		{ "{\"type\":\"int\",\"args\":[1]}", "Method/function failed. Returning: Variant()",
				"Unexpected \"type\": Variant type \"int\" must be represented as a string." },
		{ "{\"type\":\"bool\"}", "Method/function failed. Returning: Variant()",
				"Unexpected \"type\": Variant type \"bool\" is JSON-compliant." },
		{ "{\"args\":[]}", "Condition \"!dict.has(\"type\")\" is true. Returning: Variant()", "" },
		{ "{\"type\":\"PackedVector3Array\",\"args\":[1,2]}", "Condition \"args.size() % (3) != 0\" is true. Returning: Variant()", "" },
		{ "{\"type\":\"NoSuchThing\"}", "Condition \"!ClassDB::class_exists(StringName(p_type_name))\" is true. Returning: Variant()",
				"Invalid type \"NoSuchThing\"." },
		{ "{\"type\":\"Array\",\"elem_type\":\"Nope\",\"args\":[]}", "Method/function failed. Returning: false",
				"Invalid type \"Nope\"." },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		EXPECT_EQ(JSON::to_native(JSON::parse_string(c.json)).get_type(), Variant::NIL) << c.json;
		ASSERT_GE(capture.count(), 1u) << c.json;
		EXPECT_EQ(capture.reports().front().error, c.report) << c.json;
		EXPECT_EQ(capture.reports().front().message, c.message) << c.json;
	}
	EXPECT_TRUE(JSON::to_native(JSON::parse_string("{\"type\":\"Vector2i\",\"args\":[1.9,-1.9]}"))
						.hash_compare(Vector2i(1, -1)));
}

TEST(JsonNative, DepthLimitInBothDirections) {
	run_on_engine_thread([] {
		Array outer;
		for (int i = 0; i < 1025; i++) {
			outer = Array{ outer };
		}
		ReportCapture capture;
		const Variant encoded = JSON::from_native(outer);
		EXPECT_EQ(capture.only().message, "Variant is too deep. Bailing.");
		capture.clear();
		Array deep_json;
		for (int i = 0; i < 1026; i++) {
			deep_json = Array{ deep_json };
		}
		JSON::to_native(deep_json);
		EXPECT_EQ(capture.only().message, "Variant is too deep. Bailing.");
	});
}

} // namespace
