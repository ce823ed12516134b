// Indexed and keyed access to values: bounds, negative indexes, accepted values, the validated and
// pointer forms, and the generic Variant::set/get.
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReadCase {
	const char *description;
	Variant base;
	int64_t index;
	bool oob;
	Variant expected;
};

TEST(VariantIndexed, ReadsByTypeWithBoundsAndNegativeIndexes) {
	PackedByteArray bytes;
	bytes.push_back(200);
	PackedFloat32Array floats;
	floats.push_back(0.5f);
	PackedStringArray texts;
	texts.push_back("a");
	texts.push_back("b");
	Dictionary dictionary;
	dictionary[Variant(7)] = "seven";

	const ReadCase cases[] = {
		{ "last character", String("abc"), -1, false, String("c") },
		{ "first character", String("abc"), 0, false, String("a") },
		{ "past the text", String("abc"), 3, true, Variant() },
		{ "before the text", String("abc"), -4, true, Variant() },
		{ "vector component", Vector3(1, 2, 3), 2, false, 3.0 },
		{ "negative index on a vector", Vector3(1, 2, 3), -1, true, Variant() },
		{ "integer component", Vector4i(1, 2, 3, 4), 3, false, 4 },
		{ "quaternion w", Quaternion(1, 2, 3, 4), 3, false, 4.0 },
		{ "colour alpha", Color(0, 0, 0, 0.5f), 3, false, 0.5 },
		{ "transform column", Transform2D(1, 2, 3, 4, 5, 6), 2, false, Vector2(5, 6) },
		{ "basis column", Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), 0, false, Vector3(1, 4, 7) },
		{ "projection column", Projection(), 3, false, Vector4(0, 0, 0, 1) },
		{ "projection past the end", Projection(), 4, true, Variant() },
		{ "unsigned byte", bytes, 0, false, 200 },
		{ "widened float", floats, -1, false, 0.5 },
		{ "string element from the end", texts, -2, false, String("a") },
		{ "array element", Array({ 1, "two" }), -1, false, String("two") },
		{ "array past the end", Array({ 1 }), 1, true, Variant() },
		{ "dictionary key", dictionary, 7, false, String("seven") },
		{ "absent dictionary key", dictionary, 8, true, Variant() },
	};
	for (const ReadCase &c : cases) {
		SCOPED_TRACE(c.description);
		bool valid = c.oob;
		bool oob = !c.oob;
		const Variant result = c.base.get_indexed(c.index, valid, oob);
		EXPECT_EQ(oob, c.oob);
		EXPECT_EQ(valid, !c.oob);
		EXPECT_EQ(result.get_type(), c.expected.get_type());
		EXPECT_TRUE(result == c.expected) << result.stringify().utf8().get_data();
	}
}

TEST(VariantIndexed, TypesWithoutElementsAreNotIndexable) {
	const Variant values[] = { Variant(), Variant(true), Variant(1), Variant(Rect2()), Variant(AABB()),
		Variant(Plane()), Variant(Transform3D()), Variant(StringName("name")) };
	for (const Variant &value : values) {
		bool valid = true;
		bool oob = true;
		EXPECT_TRUE(value.get_indexed(0, valid, oob) == Variant());
		EXPECT_FALSE(valid);
		EXPECT_FALSE(oob);
		EXPECT_EQ(Variant::get_member_validated_indexed_getter(value.get_type()), nullptr);
		EXPECT_EQ(Variant::get_indexed_element_type(value.get_type()), Variant::NIL);
	}
}

struct IndexedWriteCase {
	const char *description;
	Variant base;
	int64_t index;
	Variant value;
	bool valid;
	bool oob;
	Variant result;
};

TEST(VariantIndexed, WritesCheckTypeAndBoundsInTheTypesOrder) {
	PackedInt32Array ints;
	ints.push_back(1);
	PackedInt32Array ints_after = ints;
	ints_after.set(0, -7);
	PackedByteArray bytes;
	bytes.push_back(0);
	PackedByteArray bytes_300 = bytes;
	bytes_300.set(0, 44);
	PackedByteArray bytes_2 = bytes;
	bytes_2.set(0, 2);
	PackedStringArray texts;
	texts.push_back("a");
	Array read_only = { 1 };
	read_only.make_read_only();

	const IndexedWriteCase cases[] = {
		{ "character replaced by the first of the value", String("abc"), 1, String("xyz"), true, false, String("axc") },
		{ "empty value removes the character", String("abc"), 1, String(), true, false, String("ac") },
		{ "character from the end", String("abc"), -1, String("z"), true, false, String("abz") },
		{ "string refuses a number before the index", String("abc"), 9, 1, false, false, String("abc") },
		{ "vector takes an int", Vector2(1, 1), 1, 5, true, false, Vector2(1, 5) },
		{ "vector index checked before the value", Vector2(1, 1), 2, "x", false, true, Vector2(1, 1) },
		{ "vector refuses a string in range", Vector2(1, 1), 0, "x", false, false, Vector2(1, 1) },
		{ "integer vector truncates a float", Vector3i(1, 1, 1), 2, -3.9, true, false, Vector3i(1, 1, -3) },
		{ "transform refuses a Vector3", Transform2D(), 0, Vector3(1, 2, 3), false, false, Transform2D() },
		{ "transform column", Transform2D(), 2, Vector2(7, 8), true, false, Transform2D(1, 0, 0, 1, 7, 8) },
		{ "basis column", Basis(), 1, Vector3(4, 5, 6), true, false, Basis(1, 4, 0, 0, 5, 0, 0, 6, 1) },
		{ "colour channel", Color(), 0, 0.25, true, false, Color(0.25f, 0, 0, 1) },
		{ "byte keeps its low 8 bits", bytes, 0, 300, true, false, bytes_300 },
		{ "byte from a truncated float", bytes, 0, 2.9, true, false, bytes_2 },
		{ "int32 from the end", ints, -1, -7, true, false, ints_after },
		{ "int32 index checked first", ints, 5, "x", false, true, ints },
		{ "strings refuse before the index", texts, 5, 1, false, false, texts },
		{ "read-only array", read_only, 0, 2, false, true, read_only },
		{ "array from the end", Array({ 1, 2 }), -2, "one", true, false, Array({ "one", 2 }) },
		{ "array past the end", Array({ 1 }), 1, 2, false, true, Array({ 1 }) },
		{ "not indexable", Rect2(), 0, 1.0, false, false, Rect2() },
	};
	for (const IndexedWriteCase &c : cases) {
		SCOPED_TRACE(c.description);
		Variant value = c.base;
		bool valid = !c.valid;
		bool oob = !c.oob;
		value.set_indexed(c.index, c.value, valid, oob);
		EXPECT_EQ(valid, c.valid);
		EXPECT_EQ(oob, c.oob);
		EXPECT_TRUE(value == c.result) << value.stringify().utf8().get_data();
	}
}

TEST(VariantIndexed, DictionaryIndexesAreIntKeys) {
	Dictionary dictionary;
	Variant value = dictionary;
	bool valid = false;
	bool oob = true;
	value.set_indexed(5, "five", valid, oob);
	EXPECT_TRUE(valid);
	EXPECT_FALSE(oob);
	EXPECT_TRUE(dictionary.has(Variant(5)));
	EXPECT_TRUE(dictionary[Variant(5)] == Variant("five"));

	dictionary.make_read_only();
	ReportCapture capture;
	value.set_indexed(6, "six", valid, oob);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(oob);
	EXPECT_FALSE(dictionary.has(Variant(6)));
}

TEST(VariantIndexed, PackedWritesCopySharedBuffersAndReachVariantCopies) {
	PackedInt32Array array;
	array.push_back(1);
	Variant value = array;
	const PackedInt32Array taken_out = value;
	const Variant copy = value;
	bool valid = false;
	bool oob = false;
	value.set_indexed(0, 9, valid, oob);
	ASSERT_TRUE(valid);
	EXPECT_EQ(taken_out[0], 1);
	EXPECT_EQ(array[0], 1);
	EXPECT_TRUE(copy.get_indexed(0, valid, oob) == Variant(9));
}

TEST(VariantIndexed, ValidatedAndPointerFormsAgreeWithTheCheckedForm) {
	struct Case {
		Variant base;
		int64_t index;
		Variant element;
	};
	PackedVector2Array points;
	points.push_back(Vector2(1, 2));
	points.push_back(Vector2(3, 4));
	PackedInt64Array longs;
	longs.push_back(int64_t(1) << 40);
	const Case cases[] = {
		{ String("abc"), -2, String("q") },
		{ Vector2(1, 2), 1, 8.0 },
		{ Vector4i(1, 2, 3, 4), 0, -5 },
		{ Basis(), 2, Vector3(1, 2, 3) },
		{ Color(), 2, 0.75 },
		{ points, -1, Vector2(9, 9) },
		{ longs, 0, int64_t(1) << 41 },
		{ Array({ 1, 2 }), 1, "any" },
	};
	for (const Case &c : cases) {
		const Variant::Type type = c.base.get_type();
		SCOPED_TRACE(Variant::get_type_name(type).utf8().get_data());
		EXPECT_EQ(Variant::get_indexed_element_type(type),
				type == Variant::ARRAY ? Variant::NIL : c.element.get_type());

		bool valid = false;
		bool oob = false;
		Variant checked = c.base.duplicate();
		checked.set_indexed(c.index, c.element, valid, oob);
		ASSERT_TRUE(valid);

		Variant validated = c.base.duplicate();
		Variant::get_member_validated_indexed_setter(type)(&validated, c.index, &c.element, &oob);
		EXPECT_FALSE(oob);
		EXPECT_TRUE(validated == checked);

		Variant raw = c.base.duplicate();
		Variant::get_member_ptr_indexed_setter(type)(VariantInternal::get_opaque_pointer(&raw), c.index,
				type == Variant::ARRAY ? static_cast<const void *>(&c.element)
									   : VariantInternal::get_opaque_pointer(&c.element));
		EXPECT_TRUE(raw == checked);

		Variant read;
		VariantInternal::initialize(&read, c.element.get_type());
		Variant::get_member_validated_indexed_getter(type)(&checked, c.index, &read, &oob);
		EXPECT_FALSE(oob);
		EXPECT_TRUE(read == c.element);

		Variant read_raw;
		VariantInternal::initialize(&read_raw, c.element.get_type());
		Variant::get_member_ptr_indexed_getter(type)(VariantInternal::get_opaque_pointer(&checked), c.index,
				type == Variant::ARRAY ? static_cast<void *>(&read_raw) : VariantInternal::get_opaque_pointer(&read_raw));
		EXPECT_TRUE(read_raw == c.element);
	}
}

TEST(VariantIndexed, LookupsReportTypesOutOfRange) {
	ReportCapture capture;
	EXPECT_EQ(Variant::get_indexed_element_type(Variant::VARIANT_MAX), Variant::VARIANT_MAX);
	EXPECT_EQ(capture.only().error, "Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).");
	capture.clear();
	EXPECT_EQ(Variant::get_member_ptr_keyed_getter(Variant::VARIANT_MAX), nullptr);
	EXPECT_EQ(capture.only().error, "Index p_type = 39 is out of bounds (VARIANT_MAX = 39).");
	capture.clear();
	EXPECT_EQ(Variant::get_member_validated_keyed_setter(Variant::ARRAY), nullptr);
	EXPECT_NE(Variant::get_member_validated_keyed_setter(Variant::DICTIONARY), nullptr);
	EXPECT_EQ(capture.count(), 0u);
}

TEST(VariantKeyed, DictionaryKeys) {
	Dictionary dictionary;
	Variant value = dictionary;
	bool valid = false;
	value.set_keyed(Vector2(1, 2), "point", valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(value.get_keyed(Vector2(1, 2), valid) == Variant("point"));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(value.get_keyed("absent", valid) == Variant());
	EXPECT_FALSE(valid);
	EXPECT_TRUE(value.has_key(Vector2(1, 2), valid));
	EXPECT_TRUE(valid);
	EXPECT_FALSE(value.has_key(3, valid));
	EXPECT_TRUE(valid);

	const Variant key = 3;
	const Variant entry = 4;
	Variant::get_member_ptr_keyed_setter(Variant::DICTIONARY)(VariantInternal::get_opaque_pointer(&value), &key, &entry);
	EXPECT_TRUE(Variant::get_member_ptr_keyed_checker(Variant::DICTIONARY)(VariantInternal::get_opaque_pointer(&value), &key));
	Variant read;
	Variant::get_member_ptr_keyed_getter(Variant::DICTIONARY)(VariantInternal::get_opaque_pointer(&value), &key, &read);
	EXPECT_TRUE(read == entry);

	Variant not_keyed = Array();
	not_keyed.set_keyed(1, 2, valid);
	EXPECT_FALSE(valid);
	EXPECT_FALSE(not_keyed.has_key(1, valid));
	EXPECT_FALSE(valid);
}

TEST(VariantKeyed, ObjectKeysAreItsPropertyNames) {
	Object *object = memnew<Object>();
	Variant value = object;
	bool valid = false;
	value.set_keyed("metadata/size", 3, valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(value.get_keyed(StringName("metadata/size"), valid) == Variant(3));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(value.has_key("metadata/size", valid));
	EXPECT_TRUE(valid);
	EXPECT_FALSE(value.has_key(1, valid));
	EXPECT_TRUE(valid);

	// Generic access on an object is keyed, also for names.
	VariantAccessError error = ACCESS_OK;
	EXPECT_TRUE(value.get("metadata/size", &valid, &error) == Variant(3));
	value.get("absent", &valid, &error);
	EXPECT_FALSE(valid);
	EXPECT_EQ(error, ACCESS_KEYED_FAILED);

	const Variant key = "metadata/size";
	Variant read;
	Variant::get_member_ptr_keyed_getter(Variant::OBJECT)(VariantInternal::get_opaque_pointer(&value), &key, &read);
	EXPECT_TRUE(read == Variant(3));
	EXPECT_TRUE(Variant::get_member_ptr_keyed_checker(Variant::OBJECT)(VariantInternal::get_opaque_pointer(&value), &key));
	memdelete(object);

	value.set_keyed("metadata/size", 4, valid);
	EXPECT_FALSE(valid);
	read = 1;
	Variant::get_member_validated_keyed_getter(Variant::OBJECT)(&value, &key, &read, &valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(read == Variant());
	EXPECT_FALSE(value.has_key(key, valid));
	EXPECT_FALSE(valid);

	Object *none = nullptr;
	ReportCapture capture;
	EXPECT_FALSE(Variant::get_member_ptr_keyed_checker(Variant::OBJECT)(&none, &key));
	EXPECT_EQ(capture.only().error, "Parameter \"obj\" is null.");
	EXPECT_EQ(capture.only().function, "ptr_has");
}

struct AccessCase {
	const char *description;
	Variant base;
	Variant key;
	bool valid;
	VariantAccessError error;
	Variant expected;
};

TEST(VariantGenericAccess, ChoosesKeyedNamedOrIndexedAccess) {
	Dictionary dictionary;
	dictionary[Variant("x")] = 1;
	const AccessCase cases[] = {
		{ "name as a String", Vector2(3, 4), "x", true, ACCESS_OK, 3.0 },
		{ "name as a StringName", Vector2(3, 4), StringName("y"), true, ACCESS_OK, 4.0 },
		{ "unknown name", Vector2(3, 4), "z", false, ACCESS_NAMED_FAILED, Variant() },
		{ "float index truncated", Vector2(3, 4), 1.9, true, ACCESS_OK, 4.0 },
		{ "index out of bounds", Vector2(3, 4), 2, false, ACCESS_INDEX_OUT_OF_BOUNDS, Variant() },
		{ "index on a type without elements", Rect2(), 0, false, ACCESS_OK, Variant() },
		{ "key of another type", Array({ 1 }), true, false, ACCESS_OK, Variant() },
		{ "dictionary is keyed even by a name", dictionary, "x", true, ACCESS_OK, 1 },
		{ "absent dictionary key", dictionary, 0, false, ACCESS_KEYED_FAILED, Variant() },
	};
	for (const AccessCase &c : cases) {
		SCOPED_TRACE(c.description);
		bool valid = !c.valid;
		VariantAccessError error = ACCESS_KEYED_FAILED;
		const Variant result = c.base.get(c.key, &valid, &error);
		EXPECT_EQ(valid, c.valid);
		EXPECT_EQ(error, c.error);
		EXPECT_TRUE(result == c.expected);
		// Both flags are optional.
		EXPECT_TRUE(c.base.get(c.key) == c.expected);
	}
}

TEST(VariantGenericAccess, SetReportsLikeGet) {
	Variant vector = Vector2(3, 4);
	bool valid = false;
	VariantAccessError error = ACCESS_KEYED_FAILED;
	vector.set("x", 7, &valid, &error);
	EXPECT_TRUE(valid);
	EXPECT_EQ(error, ACCESS_OK);
	vector.set(-1, 7, &valid, &error);
	EXPECT_FALSE(valid);
	EXPECT_EQ(error, ACCESS_INDEX_OUT_OF_BOUNDS);
	vector.set(0, "text", &valid, &error);
	EXPECT_FALSE(valid);
	EXPECT_EQ(error, ACCESS_OK);
	EXPECT_TRUE(vector == Variant(Vector2(7, 4)));

	Variant array = Array({ 1 });
	array.set(true, 2, &valid, &error);
	EXPECT_FALSE(valid);
	EXPECT_EQ(error, ACCESS_OK);

	Dictionary frozen;
	frozen.make_read_only();
	Variant dictionary = frozen;
	ReportCapture capture;
	dictionary.set("k", 1, &valid, &error);
	EXPECT_FALSE(valid);
	EXPECT_EQ(error, ACCESS_KEYED_FAILED);
	dictionary.set("k", 1);
}

} // namespace
