// Iteration over values: what a for loop sees for every iterable type, and the object protocol.
#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/object/object.h"
#include "core/object/script_instance.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Walk {
	bool valid = true;
	std::vector<Variant> elements;
};

// Walks a value the way a script's for loop does.
Walk walk(const Variant &p_value) {
	Walk result;
	Variant iterator;
	bool more = p_value.iter_init(iterator, result.valid);
	while (more && result.valid && result.elements.size() < 100) {
		result.elements.push_back(p_value.iter_get(iterator, result.valid));
		if (!result.valid) {
			break;
		}
		more = p_value.iter_next(iterator, result.valid);
	}
	return result;
}

std::string describe(const std::vector<Variant> &p_elements) {
	std::string text;
	for (const Variant &element : p_elements) {
		text += std::string(Variant::get_type_name(element.get_type()).utf8().get_data()) + ":" +
				element.stringify().utf8().get_data() + " ";
	}
	return text;
}

struct IterCase {
	const char *description;
	Variant value;
	std::vector<Variant> expected;
};

TEST(VariantIter, EveryIterableTypeYieldsItsElements) {
	Dictionary dictionary;
	dictionary[Variant("b")] = 1;
	dictionary[Variant(2)] = 2;
	dictionary[Variant("a")] = 3;
	PackedByteArray bytes;
	bytes.push_back(255);
	bytes.push_back(0);
	PackedInt32Array ints;
	ints.push_back(-1);
	PackedInt64Array longs;
	longs.push_back(int64_t(1) << 40);
	PackedFloat32Array floats;
	floats.push_back(0.25f);
	PackedFloat64Array doubles;
	doubles.push_back(0.1);
	PackedStringArray texts;
	texts.push_back("x");
	PackedVector2Array points2;
	points2.push_back(Vector2(1, 2));
	PackedVector3Array points3;
	points3.push_back(Vector3(1, 2, 3));
	PackedColorArray colours;
	colours.push_back(Color(1, 0, 0));
	PackedVector4Array points4;
	points4.push_back(Vector4(1, 2, 3, 4));

	const IterCase cases[] = {
		{ "int counts from zero", 3, { 0, 1, 2 } },
		{ "zero int", 0, {} },
		{ "negative int", -2, {} },
		{ "float counts whole steps", 2.5, { 0.0, 1.0, 2.0 } },
		{ "Vector2 range", Vector2(1, 4), { 1.0, 2.0, 3.0 } },
		{ "empty Vector2i range", Vector2i(3, 3), {} },
		{ "Vector2i range", Vector2i(-1, 2), { -1, 0, 1 } },
		{ "Vector3i counting down", Vector3i(10, 0, -3), { 10, 7, 4, 1 } },
		{ "Vector3i zero step never starts", Vector3i(0, 10, 0), {} },
		{ "Vector3i step away from the end", Vector3i(0, 10, -1), {} },
		{ "Vector3 fractional step", Vector3(0, 1, 0.25f), { 0.0, 0.25, 0.5, 0.75 } },
		{ "String characters", String("ab"), { String("a"), String("b") } },
		{ "empty String", String(), {} },
		{ "Dictionary keys in insertion order", dictionary, { String("b"), 2, String("a") } },
		{ "empty Dictionary", Dictionary(), {} },
		{ "Array elements", Array({ 1, "two", Vector2(3, 3) }), { 1, String("two"), Vector2(3, 3) } },
		{ "empty Array", Array(), {} },
		{ "bytes unsigned", bytes, { 255, 0 } },
		{ "int32", ints, { -1 } },
		{ "int64", longs, { int64_t(1) << 40 } },
		{ "float32 widened", floats, { 0.25 } },
		{ "float64", doubles, { 0.1 } },
		{ "strings", texts, { String("x") } },
		{ "Vector2 elements", points2, { Vector2(1, 2) } },
		{ "Vector3 elements", points3, { Vector3(1, 2, 3) } },
		{ "colours", colours, { Color(1, 0, 0) } },
		{ "Vector4 elements", points4, { Vector4(1, 2, 3, 4) } },
		{ "empty packed array", PackedInt32Array(), {} },
	};
	for (const IterCase &c : cases) {
		SCOPED_TRACE(c.description);
		const Walk result = walk(c.value);
		EXPECT_TRUE(result.valid);
		ASSERT_EQ(result.elements.size(), c.expected.size()) << describe(result.elements);
		for (size_t i = 0; i < c.expected.size(); i++) {
			EXPECT_EQ(result.elements[i].get_type(), c.expected[i].get_type()) << describe(result.elements);
			EXPECT_TRUE(result.elements[i] == c.expected[i]) << describe(result.elements);
		}
	}
}

TEST(VariantIter, OtherTypesCannotBeIterated) {
	const Variant values[] = { Variant(), Variant(true), Variant(Rect2()), Variant(StringName("name")),
		Variant(Transform2D()), Variant(Callable()), Variant(static_cast<Object *>(nullptr)) };
	for (const Variant &value : values) {
		SCOPED_TRACE(Variant::get_type_name(value.get_type()).utf8().get_data());
		Variant iterator = 5;
		bool valid = true;
		EXPECT_FALSE(value.iter_init(iterator, valid));
		EXPECT_FALSE(valid);
		valid = true;
		EXPECT_FALSE(value.iter_next(iterator, valid));
		EXPECT_FALSE(valid);
		valid = true;
		EXPECT_TRUE(value.iter_get(iterator, valid) == Variant());
		EXPECT_FALSE(valid);
	}
}

// A script that counts its iterator up to a limit, starting at 5; the iterator travels inside the
// one-element Array the protocol passes.
class IterationCountingScript : public ScriptInstance {
	bool resize_argument;

public:
	explicit IterationCountingScript(bool p_resize_argument) : resize_argument(p_resize_argument) {}

	bool has_method(const StringName &p_method) const override {
		return p_method == "_iter_init" || p_method == "_iter_next" || p_method == "_iter_get";
	}

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override {
		if (!has_method(p_method) || p_argcount != 1) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		r_error.error = CallableCallError::CALL_OK;
		if (p_method == "_iter_get") {
			return int64_t(*p_args[0]) * 10;
		}
		Array reference = *p_args[0];
		if (resize_argument) {
			reference.push_back(0);
			return true;
		}
		if (p_method == "_iter_init") {
			reference[0] = 5;
			return true;
		}
		const int64_t next = int64_t(reference[0]) + 1;
		reference[0] = next;
		return next < 8;
	}
};

class VariantIterObject : public testing::Test {
protected:
	Object *make_object(ScriptInstance *p_script) {
		Object *object = memnew<Object>();
		if (p_script != nullptr) {
			object->set_script_instance(p_script);
		}
		objects.push_back(object);
		return object;
	}

	void TearDown() override {
		for (Object *object : objects) {
			memdelete(object);
		}
	}

	std::vector<Object *> objects;
};

TEST_F(VariantIterObject, ObjectsIterateThroughTheirScriptMethods) {
	const Variant value = make_object(memnew<IterationCountingScript>(false));
	Variant iterator;
	bool valid = false;
	ASSERT_TRUE(value.iter_init(iterator, valid));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(iterator == Variant(5));

	const Walk result = walk(value);
	EXPECT_TRUE(result.valid);
	ASSERT_EQ(result.elements.size(), 3u);
	EXPECT_TRUE(result.elements[0] == Variant(50));
	EXPECT_TRUE(result.elements[2] == Variant(70));
}

TEST_F(VariantIterObject, MissingMethodsOrAResizedArgumentInvalidate) {
	const Variant plain = make_object(nullptr);
	Variant iterator = 1;
	bool valid = true;
	EXPECT_FALSE(plain.iter_init(iterator, valid));
	EXPECT_FALSE(valid);
	valid = true;
	EXPECT_TRUE(plain.iter_get(iterator, valid) == Variant());
	EXPECT_FALSE(valid);

	const Variant resizing = make_object(memnew<IterationCountingScript>(true));
	iterator = 1;
	valid = true;
	EXPECT_FALSE(resizing.iter_init(iterator, valid));
	EXPECT_FALSE(valid);
	EXPECT_TRUE(iterator == Variant(1));
}

TEST_F(VariantIterObject, FreedObjectsCannotBeIterated) {
	Object *object = memnew<Object>();
	object->set_script_instance(memnew<IterationCountingScript>(false));
	const Variant value = object;
	memdelete(object);
	Variant iterator;
	bool valid = true;
	EXPECT_FALSE(value.iter_init(iterator, valid));
	EXPECT_FALSE(valid);
}

TEST(VariantIter, ElementsOutsideAShrunkArrayAreNil) {
	Array array = { 1, 2 };
	const Variant value = array;
	Variant iterator;
	bool valid = false;
	ASSERT_TRUE(value.iter_init(iterator, valid));
	ASSERT_TRUE(value.iter_next(iterator, valid));
	array.clear();
	EXPECT_TRUE(value.iter_get(iterator, valid) == Variant());
}

} // namespace
