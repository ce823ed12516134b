// Variant text form: every type's text, quoting inside containers and the recursion guard.
#include "core/variant/variant.h"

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
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class VariantText : public testing::Test {};

struct TextCase {
	Variant value;
	const char *expected;
};

std::string text_form(const Variant &p_value) {
	return text_of(p_value.stringify());
}

TEST_F(VariantText, ScalarsAndStrings) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const TextCase cases[] = {
		{ Variant(), "<null>" },
		{ Variant(true), "true" },
		{ Variant(false), "false" },
		{ Variant(int64_t(-42)), "-42" },
		{ Variant(int64_t(INT64_MIN)), "-9223372036854775808" },
		{ Variant(1.0), "1.0" },
		{ Variant(0.1), "0.1" },
		{ Variant(-0.5), "-0.5" },
		{ Variant(-0.0), "0.0" },
		{ Variant(1e20), "100000000000000000000.0" },
		{ Variant(nan), "nan" },
		{ Variant(inf), "inf" },
		{ Variant(-inf), "-inf" },
		// Top-level strings print bare, with nothing escaped.
		{ Variant(String("a\"b")), "a\"b" },
		{ Variant(String("line\nnext")), "line\nnext" },
		{ Variant(StringName("name")), "name" },
		{ Variant(NodePath("a/b:c")), "a/b:c" },
		{ Variant(RID::from_uint64(5)), "RID(5)" },
	};
	for (const TextCase &test_case : cases) {
		EXPECT_EQ(text_form(test_case.value), test_case.expected)
				<< text_of(Variant::get_type_name(test_case.value.get_type()));
	}
}

TEST_F(VariantText, MathTypes) {
	const TextCase cases[] = {
		{ Variant(Vector2(1, 2.5)), "(1.0, 2.5)" },
		{ Variant(Vector2i(1, -2)), "(1, -2)" },
		{ Variant(Vector3(0.5, -1, 3)), "(0.5, -1.0, 3.0)" },
		{ Variant(Vector3i(1, 2, 3)), "(1, 2, 3)" },
		{ Variant(Vector4(1, 2, 3, 4.25)), "(1.0, 2.0, 3.0, 4.25)" },
		{ Variant(Vector4i(-1, 0, 1, 2)), "(-1, 0, 1, 2)" },
		{ Variant(Quaternion()), "(0, 0, 0, 1)" },
		{ Variant(Color(1, 0.5, 0, 1)), "(1.0, 0.5, 0.0, 1.0)" },
		{ Variant(Rect2(1, 2, 3, 4)), "[P: (1.0, 2.0), S: (3.0, 4.0)]" },
		{ Variant(Rect2i(1, 2, 3, 4)), "[P: (1, 2), S: (3, 4)]" },
		{ Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))), "[P: (1.0, 2.0, 3.0), S: (4.0, 5.0, 6.0)]" },
		{ Variant(Transform2D()), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]" },
		{ Variant(Plane(Vector3(0, 1, 0), 5)), "[N: (0.0, 1.0, 0.0), D: 5]" },
		{ Variant(Basis()), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0)]" },
		{ Variant(Transform3D(Basis(), Vector3(7, 8, 9))),
				"[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0), O: (7.0, 8.0, 9.0)]" },
		{ Variant(Projection()),
				"[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, 1.0, 0.0), W: (0.0, 0.0, 0.0, 1.0)]" },
	};
	for (const TextCase &test_case : cases) {
		EXPECT_EQ(text_form(test_case.value), test_case.expected)
				<< text_of(Variant::get_type_name(test_case.value.get_type()));
	}
}

TEST_F(VariantText, CallablesAndSignalsPrintTheirOwnForm) {
	const Callable callable;
	const Signal signal;
	EXPECT_EQ(text_form(Variant(callable)), text_of(String(callable)));
	EXPECT_EQ(text_form(Variant(signal)), text_of(String(signal)));
}

TEST_F(VariantText, ContainersQuoteStringLikeElements) {
	Array strings;
	strings.push_back(String("a\"b"));
	strings.push_back(StringName("x"));
	strings.push_back(NodePath("a/b"));
	strings.push_back(String("tab\there"));

	Dictionary dictionary;
	dictionary[String("k")] = int64_t(2);

	Dictionary ordered;
	ordered[int64_t(3)] = String("three");
	ordered[StringName("b")] = Variant();
	ordered[int64_t(1)] = 1.5;

	Array inner;
	inner.push_back(int64_t(2));
	inner.push_back(String("x"));
	Dictionary holding_array;
	holding_array[int64_t(1)] = Array();
	Array nested;
	nested.push_back(int64_t(1));
	nested.push_back(inner);
	nested.push_back(holding_array);

	const TextCase cases[] = {
		{ Variant(Array()), "[]" },
		{ Variant(Dictionary()), "{  }" },
		{ Variant(strings), "[\"a\\\"b\", &\"x\", ^\"a/b\", \"tab\\there\"]" },
		{ Variant(dictionary), "{ \"k\": 2 }" },
		// Insertion order, never sorted.
		{ Variant(ordered), "{ 3: \"three\", &\"b\": <null>, 1: 1.5 }" },
		{ Variant(nested), "[1, [2, \"x\"], { 1: [] }]" },
	};
	for (const TextCase &test_case : cases) {
		EXPECT_EQ(text_form(test_case.value), test_case.expected);
	}
}

TEST_F(VariantText, PackedArraysPrintTheirElementsAsValues) {
	const TextCase cases[] = {
		{ Variant(PackedByteArray{ 1, 2 }), "[1, 2]" },
		{ Variant(PackedInt32Array{ -1, 7 }), "[-1, 7]" },
		{ Variant(PackedInt64Array{ INT64_MAX }), "[9223372036854775807]" },
		{ Variant(PackedFloat32Array{ 1.5f, 2.0f }), "[1.5, 2.0]" },
		{ Variant(PackedFloat64Array{ 0.1, -0.0 }), "[0.1, 0.0]" },
		{ Variant(PackedStringArray{ String("a"), String("q\"") }), "[\"a\", \"q\\\"\"]" },
		{ Variant(PackedVector2Array{ Vector2(1, 2) }), "[(1.0, 2.0)]" },
		{ Variant(PackedVector3Array{ Vector3(1, 2, 3) }), "[(1.0, 2.0, 3.0)]" },
		{ Variant(PackedColorArray{ Color(0, 0, 0, 1) }), "[(0.0, 0.0, 0.0, 1.0)]" },
		{ Variant(PackedVector4Array{ Vector4(1, 2, 3, 4) }), "[(1.0, 2.0, 3.0, 4.0)]" },
		{ Variant(PackedByteArray()), "[]" },
		{ Variant(PackedStringArray()), "[]" },
	};
	for (const TextCase &test_case : cases) {
		EXPECT_EQ(text_form(test_case.value), test_case.expected)
				<< text_of(Variant::get_type_name(test_case.value.get_type()));
	}
}

TEST_F(VariantText, QuotedFormOnlyChangesStringLikeTypes) {
	EXPECT_EQ(text_of(Variant::stringify_quoted(Variant(String("a\\b")), 0)), "\"a\\\\b\"");
	EXPECT_EQ(text_of(Variant::stringify_quoted(Variant(StringName("n")), 0)), "&\"n\"");
	EXPECT_EQ(text_of(Variant::stringify_quoted(Variant(NodePath("/root")), 0)), "^\"/root\"");
	EXPECT_EQ(text_of(Variant::stringify_quoted(Variant(int64_t(5)), 0)), "5");
	EXPECT_EQ(text_of(Variant::stringify_quoted(Variant(), 0)), "<null>");
}

// Self-contained containers print 101 levels and then the placeholder, reporting once.
TEST_F(VariantText, SelfContainingArrayStopsAtTheRecursionLimit) {
	Array array;
	array.push_back(array);
	std::string text;
	{
		ReportCapture capture;
		text = text_form(Variant(array));
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "stringify");
		EXPECT_EQ(capture.only().file, "core/variant/variant");
		EXPECT_EQ(capture.only().error, "Condition \"recursion_count > 100\" is true. Returning: \"[...]\"");
		EXPECT_EQ(capture.only().message, "Maximum array recursion reached!");
	}
	EXPECT_EQ(text, std::string(101, '[') + "[...]" + std::string(101, ']'));
	array.clear();
}

TEST_F(VariantText, SelfContainingDictionaryStopsAtTheRecursionLimit) {
	Dictionary dictionary;
	dictionary[int64_t(1)] = dictionary;
	std::string text;
	{
		ReportCapture capture;
		text = text_form(Variant(dictionary));
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "stringify");
		EXPECT_EQ(capture.only().file, "core/variant/variant");
		EXPECT_EQ(capture.only().error, "Condition \"recursion_count > 100\" is true. Returning: \"{ ... }\"");
		EXPECT_EQ(capture.only().message, "Maximum dictionary recursion reached!");
	}
	std::string expected;
	for (int i = 0; i < 101; i++) {
		expected += "{ 1: ";
	}
	expected += "{ ... }";
	for (int i = 0; i < 101; i++) {
		expected += " }";
	}
	EXPECT_EQ(text, expected);
	dictionary.clear();
}

// Packed arrays add no level: a packed array at the innermost printed level still prints in full.
TEST_F(VariantText, PackedArraysDoNotCountAsALevel) {
	Variant value = PackedInt32Array{ 9 };
	for (int i = 0; i < 101; i++) {
		Array wrapper;
		wrapper.push_back(value);
		value = wrapper;
	}
	std::string text;
	{
		ReportCapture capture;
		text = text_form(value);
		EXPECT_EQ(capture.count(), 0u);
	}
	EXPECT_EQ(text, std::string(101, '[') + "[9]" + std::string(101, ']'));
}

class Named : public RefCounted {
	ZMCLASS(Named, RefCounted);

public:
	String _to_string() override { return "named"; }
};

TEST_F(VariantText, ObjectsPrintThroughTheirOwnTextOrAsFreed) {
	EXPECT_EQ(text_form(Variant(static_cast<Object *>(nullptr))), "<Object#null>");

	Object *object = memnew<Object>();
	const Variant value(object);
	EXPECT_EQ(text_form(value), text_of(object->to_string()));
	memdelete(object);
	EXPECT_EQ(text_form(value), "<Freed Object>");

	// A counted reference keeps its object, so it always prints the object's text.
	const Variant counted(memnew<Named>());
	EXPECT_EQ(text_form(counted), "named");

	Array holder;
	holder.push_back(counted);
	EXPECT_EQ(text_form(Variant(holder)), "[named]");
}

} // namespace
