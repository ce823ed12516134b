// The text value writer: exact texts, key order, recursion limits, and round trips through the reader.
#include "core/variant/value_text_writer.h"

#include "core/io/resource.h"
#include "core/io/resource_uid.h"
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
#include "core/variant/variant_parser.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string written(const Variant &p_value, bool p_compat = true) {
	String text = "old text";
	EXPECT_EQ(ValueTextWriter::write_to_string(p_value, text, nullptr, nullptr, p_compat), OK);
	return text_of(text);
}

Variant read_back(const String &p_text) {
	VariantParser::StreamString stream;
	stream.text = p_text;
	String error_text;
	int line = 0;
	Variant value;
	EXPECT_EQ(VariantParser::parse_single_value(&stream, value, error_text, line), OK)
			<< text_of(p_text) << ": " << text_of(error_text);
	return value;
}

TEST(ValueTextWriter, WritesTheDocumentedTexts) {
	Dictionary typed_dictionary;
	typed_dictionary.set_typed(Variant::STRING, StringName(), Variant(), Variant::INT, StringName(), Variant());
	Dictionary value_typed;
	value_typed.set_typed(Variant::NIL, StringName(), Variant(), Variant::INT, StringName(), Variant());
	Array typed_array;
	typed_array.set_typed(Variant::INT, StringName(), Variant());

	const struct {
		Variant value;
		const char *text;
	} cases[] = {
		{ 0.0, "0.0" },
		{ -0.0, "0.0" },
		{ 1.0, "1.0" },
		{ 0.5, "0.5" },
		{ 1e14, "100000000000000.0" },
		{ 1e15, "1e+15" },
		{ 0.00001, "1e-05" },
		{ NAN, "nan" },
		{ INFINITY, "inf" },
		{ -INFINITY, "inf_neg" },
		{ double(0.1f), "0.1" },
		{ Vector2(1, -0.0f), "Vector2(1, 0)" },
		{ PackedFloat64Array({ 3.0 }), "PackedFloat64Array(3)" },
		{ PackedFloat32Array(), "PackedFloat32Array()" },
		{ Dictionary(), "{}" },
		{ typed_dictionary, "Dictionary[String, int]({})" },
		{ value_typed, "Dictionary[Variant, int]({})" },
		{ Array(), "[]" },
		{ typed_array, "Array[int]([])" },
		{ String("a\nb\"c\\"), "\"a\nb\\\"c\\\\\"" },
		{ StringName("a\nb"), "&\"a\\nb\"" },
		{ PackedStringArray({ "a\n" }), "PackedStringArray(\"a\\n\")" },
		{ ::RID(), "RID()" },
		{ ::RID::from_uint64(7), "RID(7)" },
		{ PackedByteArray({ 0, 255 }), "PackedByteArray(0, 255)" },
		{ PackedByteArray(), "PackedByteArray()" },
		{ Callable(), "Callable()" },
		{ Signal(), "Signal()" },
		{ Variant(static_cast<Object *>(nullptr)), "null" },
		{ Array{ int64_t(1), Array{ "x" } }, "[1, [\"x\"]]" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(written(c.value), c.text);
	}
	EXPECT_EQ(written(-INFINITY, false), "-inf");
	EXPECT_EQ(written(PackedByteArray({ 0, 255 }), false), "PackedByteArray(\"AP8=\")");
	EXPECT_EQ(written(PackedByteArray(), false), "PackedByteArray()");
}

TEST(ValueTextWriter, SortsKeysByTypeThenValue) {
	Dictionary mixed;
	mixed["b"] = 4;
	mixed[StringName("a")] = 3;
	mixed[1.5] = 2;
	mixed[int64_t(2)] = 1;
	EXPECT_EQ(written(mixed), "{\n2: 1,\n1.5: 2,\n&\"a\": 3,\n\"b\": 4\n}");

	Dictionary outer;
	outer["k"] = mixed;
	EXPECT_EQ(written(outer), "{\n\"k\": {\n2: 1,\n1.5: 2,\n&\"a\": 3,\n\"b\": 4\n}\n}");
}

TEST(ValueTextWriter, StopsExpandingPast100Levels) {
	ReportCapture capture;
	Array self;
	self.push_back(self);
	const std::string text = written(self);
	EXPECT_EQ(text, std::string(101, '[') + "[]" + std::string(101, ']'));
	EXPECT_EQ(capture.only().error, "Max recursion reached");
	self.clear();
}

TEST(ValueTextWriter, ResourcesBecomeReferencesOrObjects) {
	ClassDB::register_class<Resource>();
	Ref<Resource> resource;
	resource.instantiate();
	resource->set_path("res://a\"b.tres");
	EXPECT_EQ(written(Variant(resource.ptr())), "Resource(\"res://a\\\"b.tres\")");

	resource->set_path("res://scene.tscn::1");
	resource->set_name("R");
	const std::string object_text = written(Variant(resource.ptr()));
	EXPECT_EQ(object_text.rfind("Object(Resource,", 0), 0u) << object_text;
	EXPECT_NE(object_text.find("\"resource_name\":\"R\""), std::string::npos) << object_text;
	EXPECT_EQ(object_text.back(), '\n');

	const auto encoder = [](void *, const Ref<Resource> &) -> String { return "SubResource(\"1\")"; };
	String text;
	ValueTextWriter::write_to_string(Variant(resource.ptr()), text, encoder, nullptr, true);
	EXPECT_EQ(text_of(text), "SubResource(\"1\")");

	EXPECT_EQ(text_of(ValueTextWriter::resource_reference_text("res://x.tres")), "Resource(\"res://x.tres\")");
}

TEST(ValueTextWriter, EveryTypeReadsBack) {
	Dictionary dictionary;
	dictionary["a"] = Vector3(1, 2, 3);
	dictionary[int64_t(5)] = Array{ 0.25, StringName("n") };
	Array typed;
	typed.set_typed(Variant::FLOAT, StringName(), Variant());
	typed.push_back(1.5);
	Projection projection;
	projection.columns[1].z = 0.1f;

	const Variant values[] = {
		Variant(),
		false,
		int64_t(-1234567890123),
		0.1,
		1.0 / 3.0,
		1e300,
		-INFINITY,
		String("quote \" back \\ tab\t line\n é"),
		Vector2(0.1f, -3),
		Vector2i(7, -8),
		Rect2(1, 2, 3, 4),
		Rect2i(1, 2, 3, 4),
		Vector3(1e-7f, 2, 3e20f),
		Vector3i(1, 2, 3),
		Transform2D(1, 2, 3, 4, 5, 6),
		Vector4(1, 2, 3, 4),
		Vector4i(-1, -2, -3, -4),
		Plane(1, 2, 3, 4),
		Quaternion(0.1f, 0.2f, 0.3f, 0.4f),
		::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)),
		Basis(1, 2, 3, 4, 5, 6, 7, 8, 9),
		Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(1, 2, 3)),
		projection,
		Color(0.1f, 0.2f, 0.3f, 0.4f),
		StringName("na\"me\n"),
		NodePath("/root/a:b"),
		::RID::from_uint64(99),
		dictionary,
		typed,
		PackedByteArray({ 1, 2, 250 }),
		PackedInt32Array({ -1, 2 }),
		PackedInt64Array({ int64_t(1) << 40 }),
		PackedFloat32Array({ 0.1f, -2.5f }),
		PackedFloat64Array({ 0.1, 1e-300 }),
		PackedStringArray({ "a\tb", "" }),
		PackedVector2Array({ Vector2(1, 2) }),
		PackedVector3Array({ Vector3(1, 2, 3) }),
		PackedColorArray({ Color(1, 0.5f, 0, 1) }),
		PackedVector4Array({ Vector4(1, 2, 3, 4) }),
	};
	for (const Variant &value : values) {
		const String text = value.get_construct_string();
		const Variant back = read_back(text);
		EXPECT_EQ(back.get_type(), value.get_type()) << text_of(text);
		EXPECT_TRUE(back.hash_compare(value)) << text_of(text) << " read back as " << text_of(back);
	}
}

TEST(ValueTextWriter, StatedLossesOfTheRoundTrip) {
	// The sign of a zero is dropped, a 64-bit float holding a 32-bit value comes back as the
	// decimal the 32-bit digits name, and callables and signals come back empty.
	EXPECT_FALSE(std::signbit(double(read_back(Variant(-0.0).get_construct_string()))));
	EXPECT_EQ(double(read_back(Variant(double(0.1f)).get_construct_string())), 0.1);
	Object holder;
	EXPECT_TRUE(Callable(read_back(Variant(Callable(&holder, "free")).get_construct_string())).is_null());
	EXPECT_TRUE(Signal(read_back(Variant(Signal(&holder, "changed")).get_construct_string())).is_null());
}

} // namespace
