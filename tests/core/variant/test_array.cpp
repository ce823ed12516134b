// Array: shared handles, element access, typing, the read-only state, changes, search, copies and comparison.
#include "core/variant/array.h"

#include "core/math/vector2.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/callable.h"
#include "core/variant/container_type_validate.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The text form of an Array, for comparisons with readable failure output.
Array typed_array(Variant::Type p_type, std::initializer_list<Variant> p_values = {}) {
	Array array;
	array.set_typed(p_type, StringName(), Variant());
	for (const Variant &value : p_values) {
		array.push_back(value);
	}
	return array;
}

class ArrayTest : public ::testing::Test {
protected:
	ReportCapture capture;

	void expect_report(const char *p_function, const std::string &p_error, const std::string &p_message = "") {
		ASSERT_EQ(capture.count(), 1u);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, p_function);
		EXPECT_EQ(report.file, "core/variant/array");
		EXPECT_EQ(report.error, p_error);
		EXPECT_EQ(report.message, p_message);
		capture.clear();
	}
};

TEST_F(ArrayTest, CopiesOfAHandleShareTheData) {
	Array first = { 1, 2 };
	Array second = first;
	Array third;
	third = second;
	second.push_back(3);
	third[0] = 10;
	EXPECT_EQ(describe(first), "[10, 2, 3]");
	EXPECT_TRUE(first.is_same_instance(third));

	// Handles passed by value still share: the callee's change is the caller's.
	const auto append_in_callee = [](Array p_array) { p_array.push_back(4); };
	append_in_callee(first);
	EXPECT_EQ(first.size(), 4);

	// Self-assignment keeps the data.
	const Array &same = first;
	first = same;
	EXPECT_EQ(first.size(), 4);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, DuplicatesAreIndependent) {
	Array nested = { 1 };
	Array source = { nested, "text" };

	Array shallow = source.duplicate(false);
	Array deep = source.duplicate(true);
	EXPECT_FALSE(shallow.is_same_instance(source));
	EXPECT_EQ(shallow, source);
	EXPECT_EQ(deep, source);

	source.push_back(3);
	shallow.push_back(4);
	EXPECT_EQ(describe(source), "[[1], \"text\", 3]");
	EXPECT_EQ(describe(shallow), "[[1], \"text\", 4]");

	// A shallow copy shares the nested containers, a deep one does not.
	nested.push_back(2);
	EXPECT_EQ(describe(Array(shallow[0])), "[1, 2]");
	EXPECT_EQ(describe(Array(deep[0])), "[1]");
	EXPECT_EQ(describe(Array(source.duplicate_deep(DEEP_DUPLICATE_ALL)[0])), "[1, 2]");
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, DuplicateOfTypedOrReadOnlyArray) {
	Array typed = typed_array(Variant::INT, { 1, 2 });
	typed.make_read_only();
	for (const bool deep : { false, true }) {
		Array copy = typed.duplicate(deep);
		EXPECT_FALSE(copy.is_read_only());
		EXPECT_TRUE(copy.is_same_typed(typed));
		copy.push_back(3.5);
		EXPECT_EQ(describe(copy), "[1, 2, 3]");
	}
	EXPECT_EQ(typed.size(), 2);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, ConstructorsAndElementAccess) {
	const Array empty;
	EXPECT_TRUE(empty.is_empty());
	EXPECT_EQ(empty.size(), 0);
	EXPECT_TRUE(empty.element_span().empty());

	const Array list = { 1, "two", 3.5 };
	EXPECT_EQ(list.size(), 3);
	EXPECT_EQ(list.element_span().size(), 3u);
	EXPECT_EQ(list.get(1).get_type(), Variant::STRING);
	EXPECT_EQ(list[2].get_type(), Variant::FLOAT);

	std::vector<std::string> visited;
	for (const Variant &element : list) {
		visited.push_back(text_of(element));
	}
	EXPECT_EQ(visited, (std::vector<std::string>{ "1", "two", "3.5" }));

	const Array read_only_empty((Array::ReadOnlyEmpty()));
	EXPECT_TRUE(read_only_empty.is_read_only());
	EXPECT_TRUE(read_only_empty.is_empty());
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, TypedConstructorAssignsTheBase) {
	const Array base = { 1, 2.5, true };
	Array floats(base, Variant::FLOAT, StringName(), Variant());
	EXPECT_EQ(floats.get_typed_builtin(), Variant::FLOAT);
	EXPECT_EQ(describe(floats), "[1.0, 2.5, 1.0]");
	EXPECT_FALSE(floats.is_same_instance(base));
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, FrontBackAndEmptyReports) {
	Array array = { 1, 2, 3 };
	EXPECT_EQ(int64_t(array.front()), 1);
	EXPECT_EQ(int64_t(array.back()), 3);

	Array empty;
	const std::string condition = "Condition \"_p->array.is_empty()\" is true. Returning: Variant()";
	EXPECT_EQ(empty.front().get_type(), Variant::NIL);
	expect_report("front", condition, "Can't take value from empty array.");
	EXPECT_EQ(empty.back().get_type(), Variant::NIL);
	expect_report("back", condition, "Can't take value from empty array.");
	EXPECT_EQ(empty.pick_random().get_type(), Variant::NIL);
	expect_report("pick_random", condition, "Can't take value from empty array.");
}

TEST_F(ArrayTest, InsertRemoveAndPopWithNegativeAndBadPositions) {
	Array array = { "a", "b", "c" };
	EXPECT_EQ(array.insert(-1, "x"), OK);
	EXPECT_EQ(describe(array), "[\"a\", \"b\", \"x\", \"c\"]");
	EXPECT_EQ(array.insert(4, "end"), OK);
	EXPECT_EQ(describe(array), "[\"a\", \"b\", \"x\", \"c\", \"end\"]");
	EXPECT_EQ(capture.count(), 0u);

	Array three = { "a", "b", "c" };
	struct BadInsert {
		int position;
		const char *error;
		const char *message;
	};
	const BadInsert bad_inserts[] = {
		{ 4, "Index p_pos = 4 is out of bounds (_p->array.size() + 1 = 4).",
				"The calculated index 4 is out of bounds (the array has 3 elements). Leaving the array untouched." },
		{ -4, "Index p_pos = -1 is out of bounds (_p->array.size() + 1 = 4).",
				"The calculated index -1 is out of bounds (the array has 3 elements). Leaving the array untouched." },
	};
	for (const BadInsert &bad : bad_inserts) {
		EXPECT_EQ(three.insert(bad.position, "x"), ERR_INVALID_PARAMETER);
		expect_report("insert", bad.error, bad.message);
	}

	three.remove_at(-1);
	EXPECT_EQ(describe(three), "[\"a\", \"b\"]");
	three.remove_at(2);
	expect_report("remove_at", "Index p_pos = 2 is out of bounds (_p->array.size() = 2).",
			"The calculated index 2 is out of bounds (the array has 2 elements). Leaving the array untouched.");
	EXPECT_EQ(three.size(), 2);

	Array popped = { 1, 2, 3 };
	EXPECT_EQ(popped.pop_at(5).get_type(), Variant::NIL);
	expect_report("pop_at", "Index p_pos = 5 is out of bounds (_p->array.size() = 3).",
			"The calculated index 5 is out of bounds (the array has 3 elements). Leaving the array untouched and "
			"returning `null`.");
	EXPECT_EQ(int64_t(popped.pop_at(-2)), 2);
	EXPECT_EQ(int64_t(popped.pop_front()), 1);
	EXPECT_EQ(int64_t(popped.pop_back()), 3);
	EXPECT_TRUE(popped.is_empty());

	// Popping an empty Array is silent.
	EXPECT_EQ(popped.pop_back().get_type(), Variant::NIL);
	EXPECT_EQ(popped.pop_front().get_type(), Variant::NIL);
	EXPECT_EQ(popped.pop_at(0).get_type(), Variant::NIL);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, OtherChanges) {
	Array array = { 1, 2 };
	array.push_front(0);
	array.set(2, "two");
	EXPECT_EQ(describe(array), "[0, 1, \"two\"]");
	array.append_array(array);
	EXPECT_EQ(describe(array), "[0, 1, \"two\", 0, 1, \"two\"]");
	array.fill(7);
	EXPECT_EQ(describe(array), "[7, 7, 7, 7, 7, 7]");
	EXPECT_EQ(array.resize(2), OK);
	EXPECT_EQ(array.reserve(100), OK);
	EXPECT_EQ(array.resize(3), OK);
	EXPECT_EQ(describe(array), "[7, 7, <null>]");
	array.clear();
	EXPECT_TRUE(array.is_empty());
	EXPECT_EQ(capture.count(), 0u);

	EXPECT_EQ(array.resize(-1), ERR_INVALID_PARAMETER);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().function, "resize");
	EXPECT_EQ(capture.only().file, "./core/templates/cowdata");
	capture.clear();

	EXPECT_EQ(array.reserve(-1), ERR_INVALID_PARAMETER);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().function, "reserve");
	EXPECT_EQ(capture.only().file, "./core/templates/vector");
	EXPECT_EQ(capture.only().error, "Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER");
	capture.clear();
}

TEST_F(ArrayTest, EraseUsesStrictEquality) {
	Array array = { StringName("name"), 1.0, 1, "name" };
	array.erase("name");
	EXPECT_EQ(array.size(), 3);
	EXPECT_EQ(array[0].get_type(), Variant::STRING_NAME);
	array.erase(1);
	EXPECT_EQ(array.size(), 2);
	EXPECT_EQ(array[1].get_type(), Variant::FLOAT);
	array.erase(99);
	EXPECT_EQ(array.size(), 2);

	// A NaN finds a NaN: erase compares semantically.
	Array with_nan = { NAN };
	with_nan.erase(NAN);
	EXPECT_TRUE(with_nan.is_empty());

	Array floats = typed_array(Variant::FLOAT);
	floats.push_back(1);
	EXPECT_EQ(floats[0].get_type(), Variant::FLOAT);
	floats.erase(1);
	EXPECT_TRUE(floats.is_empty());
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, ReadOnlyRefusesEveryChange) {
	struct Case {
		const char *function;
		std::function<void(Array &)> change;
		const char *error;
	};
	const char *refused = "Condition \"_p->read_only\" is true.";
	const char *locked = "Condition \"_p->read_only\" is true. Returning: ERR_LOCKED";
	const char *nil = "Condition \"_p->read_only\" is true. Returning: Variant()";
	const Case cases[] = {
		{ "clear", [](Array &a) { a.clear(); }, refused },
		{ "push_back", [](Array &a) { a.push_back(9); }, refused },
		{ "push_front", [](Array &a) { a.push_front(9); }, refused },
		{ "append_array", [](Array &a) { a.append_array(Array{ 9 }); }, refused },
		{ "insert", [](Array &a) { EXPECT_EQ(a.insert(0, 9), ERR_LOCKED); }, locked },
		{ "set", [](Array &a) { a.set(0, 9); }, refused },
		{ "fill", [](Array &a) { a.fill(9); }, refused },
		{ "erase", [](Array &a) { a.erase(3); }, refused },
		{ "remove_at", [](Array &a) { a.remove_at(0); }, refused },
		{ "resize", [](Array &a) { EXPECT_EQ(a.resize(10), ERR_LOCKED); }, locked },
		{ "reserve", [](Array &a) { EXPECT_EQ(a.reserve(10), ERR_LOCKED); }, locked },
		{ "pop_back", [](Array &a) { EXPECT_EQ(a.pop_back().get_type(), Variant::NIL); }, nil },
		{ "pop_front", [](Array &a) { EXPECT_EQ(a.pop_front().get_type(), Variant::NIL); }, nil },
		{ "pop_at", [](Array &a) { EXPECT_EQ(a.pop_at(0).get_type(), Variant::NIL); }, nil },
		{ "sort", [](Array &a) { a.sort(); }, refused },
		{ "sort_custom", [](Array &a) { a.sort_custom(Callable()); }, refused },
		{ "shuffle", [](Array &a) { a.shuffle(); }, refused },
		{ "reverse", [](Array &a) { a.reverse(); }, refused },
		{ "set_typed", [](Array &a) { a.set_typed(Variant::INT, StringName(), Variant()); }, refused },
	};

	Array array = { 3, 1, 2 };
	Array other_handle = array;
	array.make_read_only();
	array.make_read_only();
	EXPECT_TRUE(other_handle.is_read_only());
	for (const Case &c : cases) {
		SCOPED_TRACE(c.function);
		c.change(other_handle);
		expect_report(c.function, c.error, "Array is in read-only state.");
		EXPECT_EQ(describe(array), "[3, 1, 2]");
	}
	EXPECT_FALSE(array.is_typed());
}

TEST_F(ArrayTest, ReadOnlyWritesLandInTheSlot) {
	Array array = { 1, 2 };
	array.make_read_only();
	array[0] = 100;
	for (Variant &element : array) {
		element = 200;
	}
	EXPECT_EQ(describe(array), "[1, 2]");
	// Reads still see the element, not what was written into the slot.
	EXPECT_EQ(int64_t(array[1]), 2);

	// assign does not consult the read-only state.
	array.assign(Array{ "new" });
	EXPECT_EQ(describe(array), "[\"new\"]");

	// Searching and building new Arrays stay allowed.
	EXPECT_EQ(array.find("new"), 0);
	EXPECT_EQ(array.duplicate().size(), 1);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, ElementTypeQueries) {
	Array untyped;
	EXPECT_FALSE(untyped.is_typed());
	EXPECT_EQ(untyped.get_typed_builtin(), Variant::NIL);
	EXPECT_EQ(untyped.get_typed_script().get_type(), Variant::NIL);

	Array objects;
	objects.set_typed(Variant::OBJECT, StringName("Object"), Variant());
	EXPECT_TRUE(objects.is_typed());
	EXPECT_EQ(objects.get_typed_builtin(), Variant::OBJECT);
	EXPECT_EQ(objects.get_typed_class_name(), StringName("Object"));
	const ContainerElementType element_type = objects.get_element_type();
	EXPECT_EQ(element_type.builtin, Variant::OBJECT);
	EXPECT_EQ(element_type.class_name, StringName("Object"));
	EXPECT_TRUE(element_type.script.is_null());

	Array same;
	same.set_typed(element_type);
	EXPECT_TRUE(same.is_same_typed(objects));
	EXPECT_FALSE(same.is_same_typed(untyped));
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, SetTypedRefusals) {
	struct Case {
		const char *name;
		std::function<void(Array &)> prepare;
		Variant::Type type;
		const char *class_name;
		const char *error;
		const char *message;
	};
	static Array second_handle;
	const Case cases[] = {
		{ "non-empty", [](Array &a) { a.push_back(1); }, Variant::INT, "",
				"Condition \"_p->array.size() > 0\" is true.", "Type can only be set when array is empty." },
		{ "second user", [](Array &a) { second_handle = a; }, Variant::INT, "",
				"Condition \"_p->refcount.get() > 1\" is true.",
				"Type can only be set when array has no more than one user." },
		{ "already typed", [](Array &a) { a.set_typed(Variant::FLOAT, StringName(), Variant()); }, Variant::INT, "",
				"Condition \"_p->typed.type != Variant::NIL\" is true.", "Type can only be set once." },
		{ "class name without OBJECT", [](Array &) {}, Variant::INT, "Object",
				"Condition \"p_class_name != StringName() && p_type != Variant::OBJECT\" is true.",
				"Class names can only be set for type OBJECT" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Array array;
		c.prepare(array);
		const Variant::Type before = array.get_typed_builtin();
		array.set_typed(c.type, StringName(c.class_name), Variant());
		expect_report("set_typed", c.error, c.message);
		EXPECT_EQ(array.get_typed_builtin(), before);
		second_handle = Array();
	}
}

TEST_F(ArrayTest, TypedArrayConvertsOnTheWayIn) {
	Array floats = typed_array(Variant::FLOAT);
	floats.push_back(1);
	floats.push_front(true);
	EXPECT_EQ(floats.insert(1, 2), OK);
	floats.set(0, 5);
	EXPECT_EQ(describe(floats), "[5.0, 2.0, 1.0]");
	for (const Variant &element : floats) {
		EXPECT_EQ(element.get_type(), Variant::FLOAT);
	}
	// The search value is converted too.
	EXPECT_EQ(floats.find(1), 2);
	EXPECT_EQ(floats.count(2), 1);
	EXPECT_TRUE(floats.has(5));
	EXPECT_EQ(capture.count(), 0u);
}

// A refused value is reported twice: by the type record, then by the container's failed check.
TEST_F(ArrayTest, TypedRefusalsAreReportedTwice) {
	struct Case {
		const char *function;
		const char *word;
		std::function<void(Array &)> action;
		const char *check;
	};
	const Case cases[] = {
		{ "push_back", "push_back", [](Array &a) { a.push_back("x"); }, "!_p->typed.validate(value, \"push_back\")" },
		{ "push_front", "push_front", [](Array &a) { a.push_front("x"); }, "!_p->typed.validate(value, \"push_front\")" },
		{ "fill", "fill", [](Array &a) { a.fill("x"); }, "!_p->typed.validate(value, \"fill\")" },
		{ "erase", "erase", [](Array &a) { a.erase("x"); }, "!_p->typed.validate(value, \"erase\")" },
		{ "set", "set", [](Array &a) { a.set(0, "x"); }, "!_p->typed.validate(value, \"set\")" },
		{ "insert", "insert", [](Array &a) { EXPECT_EQ(a.insert(0, "x"), ERR_INVALID_PARAMETER); },
				"!_p->typed.validate(value, \"insert\")\" is true. Returning: ERR_INVALID_PARAMETER" },
		{ "append_array", "append_array", [](Array &a) { a.append_array(Array{ 2, "x" }); },
				"!_p->typed.validate(write[i], \"append_array\")" },
		{ "find", "find", [](Array &a) { EXPECT_EQ(a.find("x"), -1); },
				"!_p->typed.validate(value, \"find\")\" is true. Returning: -1" },
		{ "rfind", "rfind", [](Array &a) { EXPECT_EQ(a.rfind("x"), -1); },
				"!_p->typed.validate(value, \"rfind\")\" is true. Returning: -1" },
		{ "count", "count", [](Array &a) { EXPECT_EQ(a.count("x"), 0); },
				"!_p->typed.validate(value, \"count\")\" is true. Returning: 0" },
		{ "has", "use 'has'", [](Array &a) { EXPECT_FALSE(a.has("x")); },
				"!_p->typed.validate(value, \"use 'has'\")\" is true. Returning: false" },
		{ "bsearch", "binary search", [](Array &a) { EXPECT_EQ(a.bsearch("x"), -1); },
				"!_p->typed.validate(value, \"binary search\")\" is true. Returning: -1" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.function);
		Array ints = typed_array(Variant::INT, { 1 });
		c.action(ints);
		ASSERT_EQ(capture.count(), 2u);
		const ReportCapture::Report &record = capture.reports()[0];
		EXPECT_EQ(record.function, "_internal_validate");
		EXPECT_EQ(record.message, std::string("Attempted to ") + c.word +
						" a variable of type 'String' into a TypedArray of type 'int'.");
		const ReportCapture::Report &container = capture.reports()[1];
		EXPECT_EQ(container.function, c.function);
		EXPECT_EQ(container.file, "core/variant/array");
		std::string check = std::string("Condition \"") + c.check;
		if (check.find("\" is true.") == std::string::npos) {
			check += "\" is true.";
		}
		EXPECT_EQ(container.error, check);
		EXPECT_EQ(container.message, "");
		capture.clear();
		EXPECT_EQ(describe(ints), "[1]");
	}

	// An empty typed Array still validates for count.
	Array empty_ints = typed_array(Variant::INT);
	EXPECT_EQ(empty_ints.count("x"), 0);
	EXPECT_EQ(capture.count(), 2u);
	capture.clear();
	// ...but find and rfind give -1 before validating.
	EXPECT_EQ(empty_ints.find("x"), -1);
	EXPECT_EQ(empty_ints.rfind("x"), -1);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, ResizeFillsTypedDefaults) {
	Array vectors = typed_array(Variant::VECTOR2);
	EXPECT_EQ(vectors.resize(2), OK);
	for (const Variant &element : vectors) {
		EXPECT_EQ(element.get_type(), Variant::VECTOR2);
		EXPECT_EQ(Vector2(element), Vector2());
	}

	Array nested = typed_array(Variant::ARRAY);
	nested.resize(2);
	ASSERT_EQ(nested[0].get_type(), Variant::ARRAY);
	// Each new element is its own empty Array.
	EXPECT_FALSE(Array(nested[0]).is_same_instance(Array(nested[1])));

	Array objects;
	objects.set_typed(Variant::OBJECT, StringName(), Variant());
	objects.resize(2);
	Array untyped;
	untyped.resize(2);
	for (const Array &array : { objects, untyped }) {
		EXPECT_EQ(array[0].get_type(), Variant::NIL);
		EXPECT_EQ(array[1].get_type(), Variant::NIL);
	}
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, AppendArrayToTypedArray) {
	Array ints = typed_array(Variant::INT);
	ints.append_array(Array{ 1, "text" });
	EXPECT_TRUE(ints.is_empty());
	EXPECT_EQ(capture.count(), 2u);
	capture.clear();

	ints.append_array(Array{ 1, 2.0 });
	EXPECT_EQ(describe(ints), "[1, 2]");
	EXPECT_EQ(ints[1].get_type(), Variant::INT);

	// Same element type: appended as is.
	ints.append_array(typed_array(Variant::INT, { 3 }));
	EXPECT_EQ(describe(ints), "[1, 2, 3]");
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, AssignConvertsOrRefuses) {
	Array ints = typed_array(Variant::INT, { 7 });
	ints.assign(Array{ 1, "text" });
	expect_report("assign", "Method/function failed.", "Unable to convert array index 1 from \"String\" to \"int\".");
	EXPECT_EQ(describe(ints), "[7]");

	ints.assign(Array{ 1, 2.5 });
	EXPECT_EQ(describe(ints), "[1, 2]");
	EXPECT_EQ(ints[1].get_type(), Variant::INT);

	// Between typed Arrays the element types decide as wholes.
	Array strings = typed_array(Variant::STRING, { "a" });
	ints.assign(strings);
	expect_report("assign", "Method/function failed.", "Cannot assign contents of \"Array[String]\" to \"Array[int]\".");
	EXPECT_EQ(describe(ints), "[1, 2]");

	Array floats = typed_array(Variant::FLOAT, { 1.5 });
	ints.assign(floats);
	EXPECT_EQ(describe(ints), "[1]");

	// An empty source is refused by the element types too.
	ints.assign(typed_array(Variant::STRING));
	expect_report("assign", "Method/function failed.", "Cannot assign contents of \"Array[String]\" to \"Array[int]\".");

	// An untyped target shares the source's elements.
	Array untyped;
	untyped.assign(strings);
	EXPECT_EQ(describe(untyped), "[\"a\"]");
	EXPECT_FALSE(untyped.is_typed());
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, AssignObjects) {
	Object *object = memnew<Object>();
	Array objects;
	objects.set_typed(Variant::OBJECT, StringName("Object"), Variant());
	objects.assign(Array{ Variant(), object });
	EXPECT_EQ(objects.size(), 2);

	objects.assign(Array{ 1 });
	expect_report("assign", "Method/function failed.", "Unable to convert array index 0 from \"int\" to \"Object\".");
	EXPECT_EQ(objects.size(), 2);

	Array ints = typed_array(Variant::INT);
	ints.assign(objects);
	expect_report("assign", "Method/function failed.", "Cannot assign contents of \"Array[Object]\" to \"Array[int]\".");
	objects.assign(ints);
	expect_report("assign", "Method/function failed.", "Cannot assign contents of \"Array[int]\" to \"Array[Object]\".");

	objects.clear();
	memdelete(object);
}

TEST_F(ArrayTest, Searching) {
	const Array array = { 1, StringName("name"), 1.0, 1, "name" };
	EXPECT_EQ(array.find(1), 0);
	EXPECT_EQ(array.find(1, 1), 3);
	EXPECT_EQ(array.find(1.0), 2);
	EXPECT_EQ(array.find(1, -1), -1);
	EXPECT_EQ(array.find(99), -1);
	// A String finds a StringName with its text, and the other way round.
	EXPECT_EQ(array.find("name"), 1);
	EXPECT_EQ(array.rfind(StringName("name")), 4);
	EXPECT_EQ(array.count(1), 2);
	EXPECT_EQ(array.count("name"), 2);
	EXPECT_TRUE(array.has(1.0));
	EXPECT_FALSE(array.has(2));

	const Array five = { 0, 1, 2, 3, 4 };
	struct RfindCase {
		int from;
		Variant value;
		int expected;
	};
	const RfindCase rfind_cases[] = {
		{ -1, 4, 4 },
		{ -2, 4, -1 },
		{ -100, 4, 4 },
		{ 10, 4, 4 },
		{ 2, 1, 1 },
		{ 0, 0, 0 },
	};
	for (const RfindCase &c : rfind_cases) {
		EXPECT_EQ(five.rfind(c.value, c.from), c.expected) << "from " << c.from;
	}
	EXPECT_EQ(Array().count(1), 0);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, EqualityIsStrictAndBounded) {
	EXPECT_EQ((Array{ 1, "a" }), (Array{ 1, "a" }));
	EXPECT_NE((Array{ 1 }), (Array{ 1.0 }));
	EXPECT_NE((Array{ 1 }), (Array{ 1, 2 }));

	// Two NaNs are not equal between distinct Arrays, but an Array is always equal to itself.
	const Array nan_a = { NAN };
	const Array nan_b = { NAN };
	EXPECT_NE(nan_a, nan_b);
	EXPECT_EQ(nan_a, nan_a);

	// Nested containers compare by content.
	EXPECT_EQ((Array{ Variant(Array{ 1, 2 }) }), (Array{ Variant(Array{ 1, 2 }) }));
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, Ordering) {
	const Array a12 = { 1, 2 };
	const Array a13 = { 1, 3 };
	const Array a120 = { 1, 2, 0 };
	EXPECT_TRUE(a12 < a13);
	EXPECT_TRUE(a12 < a120);
	EXPECT_FALSE(a13 < a12);
	EXPECT_TRUE(Array() < a12);
	EXPECT_FALSE(Array() < Array());
	EXPECT_TRUE(a12 <= a12);
	EXPECT_TRUE(a13 > a12);
	EXPECT_TRUE(a13 >= a13);
	EXPECT_FALSE(a12 >= a13);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayTest, Hashing) {
	EXPECT_EQ(hash_murmur3_one_32(Variant::ARRAY), 0x4516F40Eu);
	EXPECT_EQ(Array().hash(), hash_fmix32(0x4516F40E));
	EXPECT_EQ(typed_array(Variant::INT).hash(), hash_fmix32(0x4516F40E));

	const Array one = { 1, "a" };
	uint32_t expected = 0x4516F40E;
	for (const Variant &element : one) {
		expected = hash_murmur3_one_32(element.recursive_hash(1), expected);
	}
	EXPECT_EQ(one.hash(), hash_fmix32(expected));
	EXPECT_EQ(one.hash(), (Array{ 1, "a" }).hash());
	EXPECT_NE(one.hash(), (Array{ "a", 1 }).hash());
	EXPECT_EQ(capture.count(), 0u);
}

// An Array that holds itself: every walk ends at the depth limit with one report.
TEST_F(ArrayTest, RecursionLimit) {
	Array a;
	a.push_back(a);
	Array b;
	b.push_back(b);

	a.hash();
	expect_report("recursive_hash", "Max recursion reached");

	EXPECT_TRUE(a == b);
	expect_report("recursive_equal", "Max recursion reached");

	// The same data compares equal at once.
	EXPECT_TRUE(a == a);
	EXPECT_EQ(capture.count(), 0u);

	Array copy = a.duplicate(true);
	expect_report("recursive_duplicate", "Max recursion reached");
	EXPECT_FALSE(Array(copy[0]).is_same_instance(a));

	// Break the cycles, or the data would never be freed.
	a.clear();
	b.clear();
}

using ArrayDeathTest = ArrayTest;

TEST_F(ArrayDeathTest, BadIndexIsFatal) {
	Array array = { 1 };
	const Array &constant = array;
	capture.take_stderr();
	CoreGlobals::set_up = false;
	EXPECT_DEATH(array[1] = 5, "FATAL: Index p_index = 1 is out of bounds \\(\\(\\(Vector<T> \\*\\)\\(this\\)\\)->_cowdata.size\\(\\) = 1\\)");
	EXPECT_DEATH(array.set(-1, 5), "FATAL: Index p_index = -1 is out of bounds");
	EXPECT_DEATH(constant.get(2), "FATAL: Index p_index = 2 is out of bounds \\(size\\(\\) = 1\\)");
	array.make_read_only();
	EXPECT_DEATH(array[3], "FATAL: Index p_index = 3 is out of bounds \\(size\\(\\) = 1\\)");
}

} // namespace
