// Named members of the value types: the member table in its three forms, get_named/set_named on every
// kind of value, and the property lists built from the members.
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct MemberCase {
	Variant base;
	const char *member;
	Variant expected;
};

const Color sample_color(0.5f, 0.25f, 1.0f, 0.2f);
const Basis sample_basis(1, 2, 3, 4, 5, 6, 7, 8, 9);

// One row per member of the member table, each on a base whose components all differ, so a member
// that reads the wrong component shows.
std::vector<MemberCase> member_cases() {
	return {
		{ Vector2(1.5f, -2.5f), "x", 1.5 },
		{ Vector2(1.5f, -2.5f), "y", -2.5 },
		{ Vector2i(3, -4), "x", 3 },
		{ Vector2i(3, -4), "y", -4 },
		{ Vector3(1, 2, 3), "x", 1.0 },
		{ Vector3(1, 2, 3), "y", 2.0 },
		{ Vector3(1, 2, 3), "z", 3.0 },
		{ Vector3i(4, 5, -6), "x", 4 },
		{ Vector3i(4, 5, -6), "y", 5 },
		{ Vector3i(4, 5, -6), "z", -6 },
		{ Vector4(1, 2, 3, 4), "x", 1.0 },
		{ Vector4(1, 2, 3, 4), "y", 2.0 },
		{ Vector4(1, 2, 3, 4), "z", 3.0 },
		{ Vector4(1, 2, 3, 4), "w", 4.0 },
		{ Vector4i(-1, -2, -3, -4), "x", -1 },
		{ Vector4i(-1, -2, -3, -4), "y", -2 },
		{ Vector4i(-1, -2, -3, -4), "z", -3 },
		{ Vector4i(-1, -2, -3, -4), "w", -4 },
		{ Rect2(1, 2, 3, 4), "position", Vector2(1, 2) },
		{ Rect2(1, 2, 3, 4), "size", Vector2(3, 4) },
		{ Rect2(1, 2, 3, 4), "end", Vector2(4, 6) },
		{ Rect2i(1, 2, 3, 4), "position", Vector2i(1, 2) },
		{ Rect2i(1, 2, 3, 4), "size", Vector2i(3, 4) },
		{ Rect2i(1, 2, 3, 4), "end", Vector2i(4, 6) },
		{ AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), "position", Vector3(1, 2, 3) },
		{ AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), "size", Vector3(4, 5, 6) },
		{ AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), "end", Vector3(5, 7, 9) },
		{ Transform2D(1, 2, 3, 4, 5, 6), "x", Vector2(1, 2) },
		{ Transform2D(1, 2, 3, 4, 5, 6), "y", Vector2(3, 4) },
		{ Transform2D(1, 2, 3, 4, 5, 6), "origin", Vector2(5, 6) },
		{ Plane(Vector3(1, 2, 3), 4), "x", 1.0 },
		{ Plane(Vector3(1, 2, 3), 4), "y", 2.0 },
		{ Plane(Vector3(1, 2, 3), 4), "z", 3.0 },
		{ Plane(Vector3(1, 2, 3), 4), "d", 4.0 },
		{ Plane(Vector3(1, 2, 3), 4), "normal", Vector3(1, 2, 3) },
		{ Quaternion(1, 2, 3, 4), "x", 1.0 },
		{ Quaternion(1, 2, 3, 4), "y", 2.0 },
		{ Quaternion(1, 2, 3, 4), "z", 3.0 },
		{ Quaternion(1, 2, 3, 4), "w", 4.0 },
		// The members of a basis are its columns, not its rows.
		{ sample_basis, "x", Vector3(1, 4, 7) },
		{ sample_basis, "y", Vector3(2, 5, 8) },
		{ sample_basis, "z", Vector3(3, 6, 9) },
		{ Transform3D(sample_basis, Vector3(10, 11, 12)), "basis", sample_basis },
		{ Transform3D(sample_basis, Vector3(10, 11, 12)), "origin", Vector3(10, 11, 12) },
		{ Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16)), "x",
				Vector4(1, 2, 3, 4) },
		{ Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16)), "y",
				Vector4(5, 6, 7, 8) },
		{ Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16)), "z",
				Vector4(9, 10, 11, 12) },
		{ Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16)), "w",
				Vector4(13, 14, 15, 16) },
		{ sample_color, "r", 0.5 },
		{ sample_color, "g", 0.25 },
		{ sample_color, "b", 1.0 },
		{ sample_color, "a", double(0.2f) },
		// 127.5 rounds away from zero; 63.75 and 51.0 round to the nearest.
		{ sample_color, "r8", 128 },
		{ sample_color, "g8", 64 },
		{ sample_color, "b8", 255 },
		{ sample_color, "a8", 51 },
		{ sample_color, "h", double(sample_color.get_h()) },
		{ sample_color, "s", double(sample_color.get_s()) },
		{ sample_color, "v", double(sample_color.get_v()) },
		{ sample_color, "ok_hsl_h", double(sample_color.get_ok_hsl_h()) },
		{ sample_color, "ok_hsl_s", double(sample_color.get_ok_hsl_s()) },
		{ sample_color, "ok_hsl_l", double(sample_color.get_ok_hsl_l()) },
	};
}

std::string describe(const MemberCase &p_case) {
	return std::string(Variant::get_type_name(p_case.base.get_type()).utf8().get_data()) + "." + p_case.member;
}

TEST(VariantSetgetMembers, EveryMemberReadsItsPartInAllThreeForms) {
	for (const MemberCase &c : member_cases()) {
		SCOPED_TRACE(describe(c));
		const Variant::Type base_type = c.base.get_type();
		const StringName member(c.member);
		ASSERT_TRUE(Variant::has_member(base_type, member));
		EXPECT_EQ(Variant::get_member_type(base_type, member), c.expected.get_type());

		bool valid = false;
		const Variant checked = c.base.get_named(member, valid);
		EXPECT_TRUE(valid);
		EXPECT_EQ(checked.get_type(), c.expected.get_type());
		EXPECT_TRUE(checked == c.expected) << checked.stringify().utf8().get_data();

		// The validated getter writes the payload of a destination that already has the type.
		Variant validated;
		VariantInternal::initialize(&validated, c.expected.get_type());
		Variant::get_member_validated_getter(base_type, member)(&c.base, &validated);
		EXPECT_TRUE(validated == c.expected);

		// The pointer getter works on raw values: numbers as 64-bit integers and doubles.
		Variant raw;
		VariantInternal::initialize(&raw, c.expected.get_type());
		Variant::get_member_ptr_getter(base_type, member)(VariantInternal::get_opaque_pointer(&c.base),
				VariantInternal::get_opaque_pointer(&raw));
		EXPECT_TRUE(raw == c.expected);
	}
}

TEST(VariantSetgetMembers, TheTableHoldsExactlyTheListedMembers) {
	std::map<Variant::Type, int> listed;
	for (const MemberCase &c : member_cases()) {
		listed[c.base.get_type()]++;
	}
	EXPECT_EQ(member_cases().size(), 62u);
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		if (type == Variant::DICTIONARY || type == Variant::OBJECT) {
			continue;
		}
		List<PropertyInfo> properties;
		Variant::make_default(Variant::Type(type)).get_property_list(&properties);
		EXPECT_EQ(properties.size(), listed[Variant::Type(type)]) << Variant::get_type_name(Variant::Type(type)).utf8().get_data();
	}
}

// Writing the value just read through each form must give back the same value; a plain member's write
// must leave the other members alone.
TEST(VariantSetgetMembers, WritesThroughAllThreeFormsRoundTrip) {
	for (const MemberCase &c : member_cases()) {
		SCOPED_TRACE(describe(c));
		const Variant::Type base_type = c.base.get_type();
		const StringName member(c.member);

		Variant checked = c.base;
		bool valid = false;
		checked.set_named(member, c.expected, valid);
		EXPECT_TRUE(valid);
		EXPECT_TRUE(checked.get_named(member, valid) == c.expected);

		Variant validated = c.base;
		Variant::get_member_validated_setter(base_type, member)(&validated, &c.expected);
		EXPECT_TRUE(validated.get_named(member, valid) == c.expected);

		Variant raw = c.base;
		Variant::get_member_ptr_setter(base_type, member)(VariantInternal::get_opaque_pointer(&raw),
				VariantInternal::get_opaque_pointer(&c.expected));
		EXPECT_TRUE(raw.get_named(member, valid) == c.expected);
	}
}

struct MemberWriteCase {
	const char *description;
	Variant base;
	const char *member;
	Variant value;
	bool valid;
	Variant result;
};

TEST(VariantSetgetMembers, CheckedWritesAcceptNumbersAndExactTypesOnly) {
	const MemberWriteCase cases[] = {
		{ "int into float", Vector2(1, 1), "x", 3, true, Vector2(3, 1) },
		{ "String into float", Vector2(1, 1), "x", "3", false, Vector2(1, 1) },
		{ "float into int truncates", Vector2i(1, 1), "x", -2.7, true, Vector2i(-2, 1) },
		{ "int keeps its low 32 bits", Vector2i(1, 1), "y", int64_t(0x100000005), true, Vector2i(1, 5) },
		{ "bool into int", Vector2i(1, 1), "x", true, false, Vector2i(1, 1) },
		{ "Vector2i into Vector2 member", Rect2(0, 0, 1, 1), "position", Vector2i(2, 2), false, Rect2(0, 0, 1, 1) },
		{ "Vector3i into Vector3 member", Plane(0, 1, 0, 0), "normal", Vector3i(1, 0, 0), false, Plane(0, 1, 0, 0) },
		{ "end moves the size only", Rect2(1, 1, 2, 2), "end", Vector2(5, 5), true, Rect2(1, 1, 4, 4) },
		{ "integer end", Rect2i(1, 1, 2, 2), "end", Vector2i(0, 5), true, Rect2i(1, 1, -1, 4) },
		{ "box end", AABB(Vector3(1, 1, 1), Vector3(1, 1, 1)), "end", Vector3(3, 4, 5), true,
				AABB(Vector3(1, 1, 1), Vector3(2, 3, 4)) },
		{ "r8 saturates high", Color(0, 0, 0, 1), "r8", 300, true, Color(1, 0, 0, 1) },
		{ "r8 saturates low", Color(0.5f, 0, 0, 1), "r8", -5, true, Color(0, 0, 0, 1) },
		{ "a8 from a float", Color(0, 0, 0, 0), "a8", 51.9, true, Color(0, 0, 0, 0.2f) },
		{ "basis column", Basis(), "y", Vector3(7, 8, 9), true, Basis(1, 7, 0, 0, 8, 0, 0, 9, 1) },
		{ "unknown member", Vector2(1, 1), "size", Vector2(1, 1), false, Vector2(1, 1) },
	};
	for (const MemberWriteCase &c : cases) {
		SCOPED_TRACE(c.description);
		Variant value = c.base;
		bool valid = !c.valid;
		value.set_named(StringName(c.member), c.value, valid);
		EXPECT_EQ(valid, c.valid);
		EXPECT_TRUE(value == c.result) << value.stringify().utf8().get_data();
	}
}

TEST(VariantSetgetMembers, HueWriteKeepsSaturationValueAndAlpha) {
	const Color before(0.8f, 0.4f, 0.2f, 0.6f);
	Variant value = before;
	bool valid = false;
	value.set_named(StringName("h"), 0.5, valid);
	ASSERT_TRUE(valid);
	const Color after = value;
	EXPECT_NEAR(after.get_h(), 0.5f, 1e-5f);
	EXPECT_NEAR(after.get_s(), before.get_s(), 1e-5f);
	EXPECT_NEAR(after.get_v(), before.get_v(), 1e-5f);
	EXPECT_EQ(after.a, before.a);
}

TEST(VariantSetgetMembers, LookupsByTypeReportTypesOutOfRange) {
	ReportCapture capture;
	EXPECT_EQ(Variant::get_member_type(Variant::VECTOR2, StringName("size")), Variant::NIL);
	EXPECT_FALSE(Variant::has_member(Variant::STRING, StringName("x")));
	EXPECT_EQ(Variant::get_member_validated_getter(Variant::VECTOR2, StringName("z")), nullptr);
	EXPECT_EQ(capture.count(), 0u);

	EXPECT_EQ(Variant::get_member_type(Variant::VARIANT_MAX, StringName("x")), Variant::VARIANT_MAX);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).");
	EXPECT_EQ(capture.only().function, "get_member_type");
	capture.clear();
	EXPECT_EQ(Variant::get_member_ptr_setter(Variant::Type(-1), StringName("x")), nullptr);
	EXPECT_EQ(capture.count(), 1u);
}

TEST(VariantSetgetNamed, DictionaryKeysAreReadAndWrittenByName) {
	Dictionary dictionary;
	Variant value = dictionary;
	bool valid = true;
	EXPECT_TRUE(value.get_named(StringName("size"), valid) == Variant());
	EXPECT_FALSE(valid);

	value.set_named(StringName("size"), 7, valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(value.get_named(StringName("size"), valid) == Variant(7));
	EXPECT_TRUE(valid);
	// The key is stored as a StringName value.
	EXPECT_TRUE(dictionary.has(Variant(StringName("size"))));

	Dictionary read_only;
	read_only.make_read_only();
	Variant frozen = read_only;
	ReportCapture capture;
	frozen.set_named(StringName("size"), 7, valid);
	EXPECT_FALSE(valid);
}

TEST(VariantSetgetNamed, NamesOfBuiltinMethodsGiveCallables) {
	const Variant vector = Vector2(3, 4);
	bool valid = false;
	const Variant method = vector.get_named(StringName("normalized"), valid);
	EXPECT_TRUE(valid);
	ASSERT_EQ(method.get_type(), Variant::CALLABLE);
	Variant result;
	CallableCallError error;
	Callable(method).callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	ASSERT_EQ(result.get_type(), Variant::VECTOR2);
	EXPECT_TRUE(Vector2(result).is_equal_approx(Vector2(0.6f, 0.8f)));

	// A member wins over a method of the same type; a name that is neither gives nil.
	EXPECT_EQ(vector.get_named(StringName("x"), valid).get_type(), Variant::FLOAT);
	EXPECT_TRUE(vector.get_named(StringName("no_such_name"), valid) == Variant());
	EXPECT_FALSE(valid);
	const Variant text = "abc";
	EXPECT_EQ(text.get_named(StringName("length"), valid).get_type(), Variant::CALLABLE);
	EXPECT_TRUE(valid);
}

TEST(VariantSetgetNamed, TypesWithoutMembersRefuseWrites) {
	const Variant values[] = { Variant(), Variant(1), Variant("text"), Variant(Array()), Variant(PackedInt32Array()) };
	for (const Variant &original : values) {
		Variant value = original;
		bool valid = true;
		value.set_named(StringName("x"), 1, valid);
		EXPECT_FALSE(valid);
		EXPECT_TRUE(value == original);
	}
}

// An object's metadata is reachable as "metadata/" properties, which needs no class of its own.
TEST(VariantSetgetNamed, ObjectsAnswerThroughTheirProperties) {
	Object *object = memnew<Object>();
	Variant value = object;
	bool valid = false;
	value.set_named(StringName("metadata/speed"), 5, valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(object->get_meta(StringName("speed")) == Variant(5));
	EXPECT_TRUE(value.get_named(StringName("metadata/speed"), valid) == Variant(5));
	EXPECT_TRUE(valid);
	value.get_named(StringName("no_such_property"), valid);
	EXPECT_FALSE(valid);

	List<PropertyInfo> from_value;
	value.get_property_list(&from_value);
	List<PropertyInfo> from_object;
	object->get_property_list(&from_object);
	ASSERT_EQ(from_value.size(), from_object.size());
	EXPECT_GT(from_value.size(), 0);
	memdelete(object);

	value.set_named(StringName("metadata/speed"), 6, valid);
	EXPECT_FALSE(valid);
}

TEST(VariantSetgetNamed, FreedObjectsAnswerWithAText) {
	Object *object = memnew<Object>();
	const Variant value = object;
	memdelete(object);
	bool valid = true;
	const Variant result = value.get_named(StringName("anything"), valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(result == Variant("Instance base is null."));
}

TEST(VariantPropertyList, MembersInRegistrationOrder) {
	struct Case {
		Variant value;
		std::vector<std::string> names;
		Variant::Type type;
	};
	const Case cases[] = {
		{ Vector2(), { "x", "y" }, Variant::FLOAT },
		{ Rect2(), { "position", "size", "end" }, Variant::VECTOR2 },
		{ Projection(), { "x", "y", "z", "w" }, Variant::VECTOR4 },
		{ String("text"), {}, Variant::NIL },
	};
	for (const Case &c : cases) {
		List<PropertyInfo> list;
		c.value.get_property_list(&list);
		std::vector<std::string> names;
		for (const PropertyInfo &property : list) {
			names.push_back(property.name.utf8().get_data());
			EXPECT_EQ(property.type, c.type);
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
			EXPECT_EQ(property.hint, PROPERTY_HINT_NONE);
		}
		EXPECT_EQ(names, c.names);
	}

	List<PropertyInfo> colour;
	Variant(Color()).get_property_list(&colour);
	std::vector<std::string> colour_names;
	for (const PropertyInfo &property : colour) {
		colour_names.push_back(property.name.utf8().get_data());
	}
	const std::vector<std::string> expected = { "r", "g", "b", "a", "r8", "g8", "b8", "a8", "h", "s", "v", "ok_hsl_h",
		"ok_hsl_s", "ok_hsl_l" };
	EXPECT_EQ(colour_names, expected);
}

TEST(VariantPropertyList, DictionaryListsItsTextKeys) {
	Dictionary dictionary;
	dictionary[Variant("count")] = 10;
	dictionary[Variant(5)] = 1;
	dictionary[Variant(StringName("ratio"))] = 2.5;
	List<PropertyInfo> list;
	Variant(dictionary).get_property_list(&list);
	ASSERT_EQ(list.size(), 2);
	EXPECT_EQ(list.front()->get().name, String("count"));
	EXPECT_EQ(list.front()->get().type, Variant::INT);
	EXPECT_EQ(list.back()->get().name, String("ratio"));
	EXPECT_EQ(list.back()->get().type, Variant::FLOAT);
	EXPECT_EQ(list.back()->get().usage, uint32_t(PROPERTY_USAGE_DEFAULT));
}

TEST(VariantPropertyList, FreedObjectIsReported) {
	Object *object = memnew<Object>();
	const Variant value = object;
	memdelete(object);
	List<PropertyInfo> list;
	ReportCapture capture;
	value.get_property_list(&list);
	EXPECT_EQ(list.size(), 0);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Parameter \"obj\" is null.");
	EXPECT_EQ(capture.only().function, "get_property_list");
}

} // namespace
