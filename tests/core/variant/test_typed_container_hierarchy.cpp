// Typed containers of objects across a class hierarchy: Array elements, Dictionary keys and values.
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HierarchyShape : public Object {
	ZMCLASS(HierarchyShape, Object);
};

class HierarchySquare : public HierarchyShape {
	ZMCLASS(HierarchySquare, HierarchyShape);
};

class HierarchyOther : public Object {
	ZMCLASS(HierarchyOther, Object);
};

// Where the objects sit in the container under test.
enum class Holder {
	ARRAY,
	DICTIONARY_KEYS,
	DICTIONARY_VALUES,
};

// An element type: untyped, or objects of a class (empty for any object).
struct ElementType {
	bool typed = false;
	const char *class_name = "";
};

constexpr ElementType UNTYPED{ false, "" };

ElementType objects_of(const char *p_class_name) {
	return ElementType{ true, p_class_name };
}

// A container of the holder's kind typed on the holder's side, holding the given objects there.
Variant make_container(Holder p_holder, const ElementType &p_type, const std::vector<Variant> &p_objects) {
	const Variant::Type type = p_type.typed ? Variant::OBJECT : Variant::NIL;
	const StringName class_name = p_type.typed ? StringName(p_type.class_name) : StringName();
	if (p_holder == Holder::ARRAY) {
		Array array;
		array.set_typed(type, class_name, Variant());
		for (const Variant &object : p_objects) {
			array.push_back(object);
		}
		return array;
	}
	Dictionary dictionary;
	const bool keys = p_holder == Holder::DICTIONARY_KEYS;
	dictionary.set_typed(keys ? type : Variant::NIL, keys ? class_name : StringName(), Variant(),
			keys ? Variant::NIL : type, keys ? StringName() : class_name, Variant());
	for (size_t i = 0; i < p_objects.size(); i++) {
		if (keys) {
			dictionary.set(p_objects[i], int64_t(i));
		} else {
			dictionary.set(int64_t(i), p_objects[i]);
		}
	}
	return dictionary;
}

void assign_container(Variant &r_target, const Variant &p_source) {
	if (r_target.get_type() == Variant::ARRAY) {
		Array target = r_target;
		target.assign(p_source);
		return;
	}
	Dictionary target = r_target;
	target.assign(p_source);
}

// The objects on the holder's side, in order.
std::vector<Object *> held_objects(Holder p_holder, const Variant &p_container) {
	std::vector<Object *> objects;
	if (p_holder == Holder::ARRAY) {
		const Array array = p_container;
		for (int i = 0; i < array.size(); i++) {
			objects.push_back(array[i]);
		}
		return objects;
	}
	const Dictionary dictionary = p_container;
	const Array side = p_holder == Holder::DICTIONARY_KEYS ? dictionary.keys() : dictionary.values();
	for (int i = 0; i < side.size(); i++) {
		objects.push_back(side[i]);
	}
	return objects;
}

// What a holder's reports say: the context word of its type record and the container's refusals.
struct HolderTexts {
	const char *context;
	// Formatted with the refused element's index (its key for values).
	const char *element_refusal;
	const char *whole_refusal;
};

const HolderTexts &texts_of(Holder p_holder) {
	static const HolderTexts texts[] = {
		{ "TypedArray", "Unable to convert array index %d from \"Object\" to \"Object\".",
				"Cannot assign contents of \"Array[Object]\" to \"Array[Object]\"." },
		{ "TypedDictionary.Key", "Unable to convert key from \"Object\" to \"Object\".",
				"Cannot assign contents of \"Dictionary[Object, Nil]\" to \"Dictionary[Object, Nil]\"." },
		{ "TypedDictionary.Value", "Unable to convert value at key \"%d\" from \"Object\" to \"Object\".",
				"Cannot assign contents of \"Dictionary[Nil, Object]\" to \"Dictionary[Nil, Object]\"." },
	};
	return texts[int(p_holder)];
}

std::string element_refusal(Holder p_holder, int p_index) {
	std::string text = texts_of(p_holder).element_refusal;
	const size_t mark = text.find("%d");
	if (mark != std::string::npos) {
		text.replace(mark, 2, std::to_string(p_index));
	}
	return text;
}

class TypedContainerHierarchyTest : public testing::TestWithParam<Holder> {
protected:
	static void SetUpTestSuite() {
		ClassDB::register_class<RefCounted>();
		ClassDB::register_class<HierarchyShape>();
		ClassDB::register_class<HierarchySquare>();
		ClassDB::register_class<HierarchyOther>();
	}

	Holder holder() const { return GetParam(); }
};

// Each assignment either takes the source's objects or reports and leaves the target as it was.
struct AssignCase {
	const char *name;
	ElementType target;
	ElementType source;
	// Indices into the test's objects.
	std::vector<int> source_objects;
	bool accepted;
};

TEST_P(TypedContainerHierarchyTest, AssignAcrossTheHierarchy) {
	Ref<RefCounted> first_counted;
	first_counted.instantiate();
	Ref<RefCounted> second_counted;
	second_counted.instantiate();
	HierarchyShape *shape = memnew<HierarchyShape>();
	HierarchySquare *square = memnew<HierarchySquare>();
	const std::vector<Variant> objects = { first_counted, second_counted, shape, square };

	const AssignCase cases[] = {
		{ "base to derived, empty source", objects_of("Object"), objects_of("RefCounted"), {}, true },
		{ "base to derived", objects_of("RefCounted"), objects_of("Object"), { 0, 1 }, true },
		{ "untyped to a class", objects_of("HierarchyShape"), UNTYPED, { 2, 3 }, true },
		{ "derived to base", objects_of("Object"), objects_of("RefCounted"), { 0, 1 }, true },
		{ "derived to base, engine classes", objects_of("HierarchyShape"), objects_of("HierarchySquare"), { 3 }, true },
		{ "derived to any object", objects_of(""), objects_of("HierarchySquare"), { 3 }, true },
	};
	for (const AssignCase &assignment : cases) {
		SCOPED_TRACE(assignment.name);
		std::vector<Variant> held;
		for (int index : assignment.source_objects) {
			held.push_back(objects[index]);
		}
		Variant target = make_container(holder(), assignment.target, {});
		ReportCapture capture;
		assign_container(target, make_container(holder(), assignment.source, held));
		EXPECT_EQ(capture.count(), 0u);
		std::vector<Object *> expected;
		for (const Variant &object : held) {
			expected.push_back(object);
		}
		EXPECT_EQ(held_objects(holder(), target), expected);
	}
	memdelete(shape);
	memdelete(square);
}

TEST_P(TypedContainerHierarchyTest, NarrowingRefusesAnObjectOfTheBaseClass) {
	Ref<RefCounted> counted;
	counted.instantiate();
	HierarchyShape *shape = memnew<HierarchyShape>();
	{
		Variant target = make_container(holder(), objects_of("RefCounted"), { counted });
		ReportCapture capture;
		assign_container(target, make_container(holder(), objects_of("Object"), { counted, shape }));
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].message,
				std::string("Attempted to assign an object of type 'HierarchyShape' into a ") + texts_of(holder()).context +
						", which does not inherit from 'RefCounted'.");
		EXPECT_EQ(capture.reports()[1].message, element_refusal(holder(), 1));
		EXPECT_EQ(held_objects(holder(), target), std::vector<Object *>{ counted.ptr() });
	}
	memdelete(shape);
}

TEST_P(TypedContainerHierarchyTest, UnrelatedClassesAreRefusedAsWholes) {
	HierarchySquare *square = memnew<HierarchySquare>();
	HierarchyOther *other = memnew<HierarchyOther>();
	const struct {
		const char *target;
		const char *source;
		Object *held;
	} cases[] = {
		{ "HierarchyOther", "HierarchySquare", square },
		{ "HierarchySquare", "HierarchyOther", other },
		{ "RefCounted", "HierarchyShape", square },
	};
	for (const auto &assignment : cases) {
		SCOPED_TRACE(std::string(assignment.source) + " into " + assignment.target);
		Variant target = make_container(holder(), objects_of(assignment.target), {});
		ReportCapture capture;
		assign_container(target, make_container(holder(), objects_of(assignment.source), { assignment.held }));
		EXPECT_EQ(capture.only().message, std::string(texts_of(holder()).whole_refusal));
		EXPECT_TRUE(held_objects(holder(), target).empty());
	}
	memdelete(square);
	memdelete(other);
}

TEST_P(TypedContainerHierarchyTest, FreedObjectIsRefused) {
	HierarchyShape *shape = memnew<HierarchyShape>();
	const Variant freed = shape;
	memdelete(shape);
	for (const char *class_name : { "HierarchyShape", "" }) {
		SCOPED_TRACE(class_name);
		Variant target = make_container(holder(), objects_of(class_name), {});
		ReportCapture capture;
		assign_container(target, make_container(holder(), UNTYPED, { freed }));
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].message,
				std::string("Attempted to assign a freed object into a ") + texts_of(holder()).context + ".");
		EXPECT_EQ(capture.reports()[1].message, element_refusal(holder(), 0));
		EXPECT_TRUE(held_objects(holder(), target).empty());
	}
}

INSTANTIATE_TEST_SUITE_P(Holders, TypedContainerHierarchyTest,
		testing::Values(Holder::ARRAY, Holder::DICTIONARY_KEYS, Holder::DICTIONARY_VALUES),
		[](const testing::TestParamInfo<Holder> &p_info) {
			switch (p_info.param) {
				case Holder::ARRAY:
					return "Array";
				case Holder::DICTIONARY_KEYS:
					return "DictionaryKeys";
				case Holder::DICTIONARY_VALUES:
					return "DictionaryValues";
			}
			return "";
		});

// The record's own answer, which the containers' whole-buffer decisions rest on.
TEST(ContainerTypeValidateHierarchy, CanReferenceFollowsTheClassDatabase) {
	ClassDB::register_class<HierarchyShape>();
	ClassDB::register_class<HierarchySquare>();
	ClassDB::register_class<HierarchyOther>();
	const auto record = [](const char *p_class_name) {
		ContainerTypeValidate result;
		result.type = Variant::OBJECT;
		result.class_name = StringName(p_class_name);
		return result;
	};
	EXPECT_TRUE(record("HierarchyShape").can_reference(record("HierarchySquare")));
	EXPECT_FALSE(record("HierarchySquare").can_reference(record("HierarchyShape")));
	EXPECT_TRUE(record("Object").can_reference(record("HierarchySquare")));
	EXPECT_FALSE(record("HierarchyOther").can_reference(record("HierarchyShape")));
	EXPECT_FALSE(record("HierarchyShape").can_reference(record("")));
}

} // namespace
