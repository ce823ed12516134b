// Typed dictionaries: conversions and refusals of keys and values, set_typed, the type queries and assign.
#include "core/variant/dictionary.h"

#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class TypedDictionaryTest : public testing::Test {
protected:

	static Dictionary typed(Variant::Type p_key_type, Variant::Type p_value_type) {
		Dictionary dictionary;
		dictionary.set_typed(p_key_type, StringName(), Variant(), p_value_type, StringName(), Variant());
		return dictionary;
	}
};

using Texts = std::vector<std::string>;

constexpr const char *CHECK_FILE = "core/variant/container_type_validate";
constexpr const char *DICTIONARY_FILE = "core/variant/dictionary";

TEST_F(TypedDictionaryTest, KeysAreConvertedToTheKeyType) {
	Dictionary dictionary = typed(Variant::FLOAT, Variant::STRING);
	EXPECT_TRUE(dictionary.set(1, "one"));
	const Variant key = dictionary.keys()[0];
	EXPECT_EQ(key.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(key), 1.0);
	EXPECT_TRUE(dictionary.has(1));
	EXPECT_EQ(text_of(dictionary.get(1, Variant())), "one");

	const Array keys = dictionary.keys();
	EXPECT_EQ(keys.get_typed_builtin(), Variant::FLOAT);

	// The caller's argument stays as it was.
	const Variant argument = 2;
	dictionary.set(argument, "two");
	EXPECT_EQ(argument.get_type(), Variant::INT);
}

TEST_F(TypedDictionaryTest, ValuesAreConvertedToTheValueType) {
	Dictionary dictionary = typed(Variant::NIL, Variant::INT);
	EXPECT_TRUE(dictionary.set("k", 2.7));
	const Variant value = dictionary.get_valid("k");
	EXPECT_EQ(value.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(value), 2);
	EXPECT_EQ(text_of(dictionary.find_key(2.0)), "k");
	EXPECT_EQ(dictionary.values().get_typed_builtin(), Variant::INT);
}

TEST_F(TypedDictionaryTest, KeysAndValuesArraysAreTypedEvenWhenEmpty) {
	const Dictionary dictionary = typed(Variant::STRING, Variant::NIL);
	const Array keys = dictionary.keys();
	EXPECT_TRUE(keys.is_typed());
	EXPECT_EQ(keys.get_typed_builtin(), Variant::STRING);
	EXPECT_FALSE(dictionary.values().is_typed());
}

// Every operation that takes a key or a value checks it first. A refusal is reported twice: by the
// check, then by the operation itself (except the subscript and getptr, which only hand back
// nothing).
struct Refusal {
	const char *name;
	std::function<void(Dictionary &)> action;
	const char *word;
	bool value_side;
	const char *function;
	const char *error;
};

TEST_F(TypedDictionaryTest, RefusalsAreReportedByTheCheckThenByTheOperation) {
	const Variant bad_key = 1;
	const Variant bad_value = "text";
	const std::vector<Refusal> cases = {
		{ "get_valid", [&](Dictionary &d) { EXPECT_EQ(d.get_valid(bad_key).get_type(), Variant::NIL); }, "get_valid",
				false, "get_valid",
				"Condition \"!_p->typed_key.validate(key, \"get_valid\")\" is true. Returning: Variant()" },
		{ "get", [&](Dictionary &d) { EXPECT_EQ(int64_t(d.get(bad_key, 9)), 9); }, "get", false, "get",
				"Condition \"!_p->typed_key.validate(key, \"get\")\" is true. Returning: p_default" },
		{ "get_or_add key", [&](Dictionary &d) { EXPECT_EQ(int64_t(d.get_or_add(bad_key, 9)), 9); }, "get", false,
				"get_or_add", "Condition \"!_p->typed_key.validate(key, \"get\")\" is true. Returning: p_default" },
		{ "get_or_add value", [&](Dictionary &d) { EXPECT_EQ(text_of(d.get_or_add("new", bad_value)), "text"); },
				"add", true, "get_or_add",
				"Condition \"!_p->typed_value.validate(value, \"add\")\" is true. Returning: value" },
		{ "set key", [&](Dictionary &d) { EXPECT_FALSE(d.set(bad_key, 1)); }, "set", false, "set",
				"Condition \"!_p->typed_key.validate(key, \"set\")\" is true. Returning: false" },
		{ "set value", [&](Dictionary &d) { EXPECT_FALSE(d.set("k", bad_value)); }, "set", true, "set",
				"Condition \"!_p->typed_value.validate(value, \"set\")\" is true. Returning: false" },
		{ "has", [&](Dictionary &d) { EXPECT_FALSE(d.has(bad_key)); }, "use 'has'", false, "has",
				"Condition \"!_p->typed_key.validate(key, \"use 'has'\")\" is true. Returning: false" },
		{ "has_all", [&](Dictionary &d) { EXPECT_FALSE(d.has_all(Array({ "k", bad_key }))); }, "use 'has_all'", false,
				"has_all", "Condition \"!_p->typed_key.validate(key, \"use 'has_all'\")\" is true. Returning: false" },
		{ "find_key", [&](Dictionary &d) { EXPECT_EQ(d.find_key(bad_value).get_type(), Variant::NIL); }, "find_key",
				true, "find_key",
				"Condition \"!_p->typed_value.validate(value, \"find_key\")\" is true. Returning: Variant()" },
		{ "erase", [&](Dictionary &d) { EXPECT_FALSE(d.erase(bad_key)); }, "erase", false, "erase",
				"Condition \"!_p->typed_key.validate(key, \"erase\")\" is true. Returning: false" },
		{ "next", [&](Dictionary &d) { EXPECT_EQ(d.next(&bad_key), nullptr); }, "next", false, "next",
				"Condition \"!_p->typed_key.validate(key, \"next\")\" is true. Returning: nullptr" },
		{ "merge key",
				[&](Dictionary &d) {
					Dictionary other;
					other.set(bad_key, 1);
					d.merge(other);
				},
				"merge", false, "merge", "Condition \"!_p->typed_key.validate(key, \"merge\")\" is true." },
		{ "merge value",
				[&](Dictionary &d) {
					Dictionary other;
					other.set("m", bad_value);
					d.merge(other);
				},
				"merge", true, "merge", "Condition \"!_p->typed_value.validate(value, \"merge\")\" is true." },
		{ "getptr", [&](Dictionary &d) { EXPECT_EQ(d.getptr(bad_key), nullptr); }, "getptr", false, nullptr,
				nullptr },
		{ "const getptr", [&](Dictionary &d) { EXPECT_EQ(std::as_const(d).getptr(bad_key), nullptr); }, "getptr",
				false, nullptr, nullptr },
		{ "subscript", [&](Dictionary &d) { d[bad_key] = 5; }, "use `operator[]`", false, nullptr, nullptr },
		{ "const subscript", [&](Dictionary &d) { EXPECT_EQ(int64_t(std::as_const(d)[bad_key]), 0); },
				"use `operator[]`", false, nullptr, nullptr },
	};
	for (const Refusal &refusal : cases) {
		SCOPED_TRACE(refusal.name);
		Dictionary dictionary = typed(Variant::STRING, Variant::INT);
		dictionary.set("k", 1);
		ReportCapture capture;
		refusal.action(dictionary);
		ASSERT_EQ(capture.count(), refusal.function ? 2u : 1u);
		const ReportCapture::Report &check = capture.reports()[0];
		EXPECT_EQ(check.function, "_internal_validate");
		EXPECT_EQ(check.file, CHECK_FILE);
		EXPECT_EQ(check.error, "Method/function failed. Returning: false");
		const std::string expected_message = refusal.value_side
				? std::string("Attempted to ") + refusal.word +
						" a variable of type 'String' into a TypedDictionary.Value of type 'int'."
				: std::string("Attempted to ") + refusal.word +
						" a variable of type 'int' into a TypedDictionary.Key of type 'String'.";
		EXPECT_EQ(check.message, expected_message);
		if (refusal.function) {
			const ReportCapture::Report &own = capture.reports()[1];
			EXPECT_EQ(own.function, refusal.function);
			EXPECT_EQ(own.file, DICTIONARY_FILE);
			EXPECT_EQ(own.error, refusal.error);
			EXPECT_EQ(own.message, "");
		}
		EXPECT_EQ(key_texts(dictionary), (Texts{ "k" }));
		EXPECT_EQ(value_texts(dictionary), (Texts{ "1" }));
	}
}

TEST_F(TypedDictionaryTest, RefusedKeySlotHoldsTheValueDefault) {
	Dictionary dictionary = typed(Variant::STRING, Variant::INT);
	ReportCapture capture;
	Variant &slot = dictionary[1];
	EXPECT_EQ(slot.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(slot), 0);
	slot = 42;
	EXPECT_EQ(dictionary.size(), 0);
	// The next refusal resets the slot.
	EXPECT_EQ(int64_t(dictionary[2]), 0);
	EXPECT_EQ(capture.count(), 2u);
}

TEST_F(TypedDictionaryTest, EraseChecksTheKeyBeforeTheReadOnlyState) {
	Dictionary dictionary = typed(Variant::STRING, Variant::NIL);
	dictionary.make_read_only();
	{
		ReportCapture capture;
		EXPECT_FALSE(dictionary.erase(1));
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[1].error, "Condition \"!_p->typed_key.validate(key, \"erase\")\" is true. Returning: false");
	}
	ReportCapture capture;
	EXPECT_FALSE(dictionary.set(1, 1));
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.error, "Condition \"_p->read_only\" is true. Returning: false");
	EXPECT_EQ(report.message, "Dictionary is in read-only state.");
}

// set_typed refuses, in this order, and changes nothing.
struct SetTypedRefusal {
	const char *name;
	std::function<void(Dictionary &, Dictionary &)> prepare;
	std::function<void(Dictionary &)> set_typed;
	const char *error;
	const char *message;
};

TEST_F(TypedDictionaryTest, SetTypedRefusals) {
	const auto set_int_keys = [](Dictionary &d) {
		d.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	};
	Ref<RefCounted> script;
	script.instantiate();
	const std::vector<SetTypedRefusal> cases = {
		{ "read-only, checked first",
				[](Dictionary &d, Dictionary &) {
					d.set("k", 1);
					d.make_read_only();
				},
				set_int_keys, "Condition \"_p->read_only\" is true.", "Dictionary is in read-only state." },
		{ "not empty", [](Dictionary &d, Dictionary &) { d.set("k", 1); }, set_int_keys,
				"Condition \"_p->variant_map.size() > 0\" is true.", "Type can only be set when dictionary is empty." },
		{ "second handle", [](Dictionary &d, Dictionary &holder) { holder = d; }, set_int_keys,
				"Condition \"_p->refcount.get() > 1\" is true.",
				"Type can only be set when dictionary has no more than one user." },
		{ "typed already", [&](Dictionary &d, Dictionary &) { set_int_keys(d); }, set_int_keys,
				"Condition \"_p->typed_key.type != Variant::NIL || _p->typed_value.type != Variant::NIL\" is true.",
				"Type can only be set once." },
		{ "class name for a key that is no object", [](Dictionary &, Dictionary &) {},
				[](Dictionary &d) {
					d.set_typed(Variant::INT, StringName("Node"), Variant(), Variant::NIL, StringName(), Variant());
				},
				"Condition \"(p_key_class_name != StringName() && p_key_type != Variant::OBJECT) || "
				"(p_value_class_name != StringName() && p_value_type != Variant::OBJECT)\" is true.",
				"Class names can only be set for type OBJECT." },
		{ "class name for a value that is no object", [](Dictionary &, Dictionary &) {},
				[](Dictionary &d) {
					d.set_typed(Variant::OBJECT, StringName("Node"), Variant(), Variant::FLOAT, StringName("Node"),
							Variant());
				},
				"Condition \"(p_key_class_name != StringName() && p_key_type != Variant::OBJECT) || "
				"(p_value_class_name != StringName() && p_value_type != Variant::OBJECT)\" is true.",
				"Class names can only be set for type OBJECT." },
		{ "key script without a class name", [](Dictionary &, Dictionary &) {},
				[&](Dictionary &d) {
					d.set_typed(Variant::OBJECT, StringName(), script, Variant::NIL, StringName(), Variant());
				},
				"Condition \"key_script.is_valid() && p_key_class_name == StringName()\" is true.",
				"Script class can only be set together with base class name." },
		{ "value script without a class name", [](Dictionary &, Dictionary &) {},
				[&](Dictionary &d) {
					d.set_typed(Variant::NIL, StringName(), Variant(), Variant::OBJECT, StringName(), script);
				},
				"Condition \"value_script.is_valid() && p_value_class_name == StringName()\" is true.",
				"Script class can only be set together with base class name." },
	};
	for (const SetTypedRefusal &refusal : cases) {
		SCOPED_TRACE(refusal.name);
		Dictionary dictionary;
		Dictionary holder;
		refusal.prepare(dictionary, holder);
		const Variant::Type key_type_before = dictionary.get_typed_key_builtin();
		ReportCapture capture;
		refusal.set_typed(dictionary);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, "set_typed");
		EXPECT_EQ(report.file, DICTIONARY_FILE);
		EXPECT_EQ(report.error, refusal.error);
		EXPECT_EQ(report.message, refusal.message);
		EXPECT_EQ(dictionary.get_typed_key_builtin(), key_type_before);
		EXPECT_FALSE(dictionary.is_typed_value());
	}
}

TEST_F(TypedDictionaryTest, UntypedSetTypedOnlyNamesTheSides) {
	Dictionary dictionary = typed(Variant::NIL, Variant::NIL);
	EXPECT_FALSE(dictionary.is_typed());
	dictionary.set_typed(Variant::STRING, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	EXPECT_TRUE(dictionary.is_typed());
	EXPECT_TRUE(dictionary.is_typed_key());
	EXPECT_FALSE(dictionary.is_typed_value());

	// The context word set by the first call names the side in messages.
	Dictionary untyped_but_named = typed(Variant::NIL, Variant::NIL);
	untyped_but_named.set_typed(Variant::NIL, StringName(), Variant(), Variant::INT, StringName(), Variant());
	ReportCapture capture;
	untyped_but_named.set("k", "text");
	EXPECT_EQ(capture.reports()[0].message,
			"Attempted to set a variable of type 'String' into a TypedDictionary.Value of type 'int'.");
}

TEST_F(TypedDictionaryTest, TypeQueries) {
	Ref<RefCounted> script;
	script.instantiate();
	Dictionary dictionary;
	dictionary.set_typed(Variant::OBJECT, StringName("RefCounted"), script, Variant::INT, StringName(), Variant());
	EXPECT_EQ(dictionary.get_typed_key_builtin(), Variant::OBJECT);
	EXPECT_EQ(dictionary.get_typed_value_builtin(), Variant::INT);
	EXPECT_TRUE(dictionary.get_typed_key_class_name() == StringName("RefCounted"));
	EXPECT_TRUE(dictionary.get_typed_value_class_name() == StringName());
	EXPECT_EQ(static_cast<Object *>(dictionary.get_typed_key_script()), script.ptr());

	const Variant no_script = dictionary.get_typed_value_script();
	EXPECT_EQ(no_script.get_type(), Variant::OBJECT);
	EXPECT_EQ(static_cast<Object *>(no_script), nullptr);

	const ContainerElementType key_type = dictionary.key_element_type();
	EXPECT_EQ(key_type.builtin, Variant::OBJECT);
	EXPECT_TRUE(key_type.class_name == StringName("RefCounted"));
	EXPECT_TRUE(key_type.script == script);

	// The record form gives the same types.
	Dictionary from_records;
	from_records.set_typed(dictionary.key_element_type(), dictionary.value_element_type());
	EXPECT_TRUE(from_records.is_same_typed(dictionary));
}

TEST_F(TypedDictionaryTest, SameTypedComparesScriptsByIdentity) {
	Ref<RefCounted> first_script;
	first_script.instantiate();
	Ref<RefCounted> second_script;
	second_script.instantiate();
	Dictionary first;
	first.set_typed(Variant::OBJECT, StringName("RefCounted"), first_script, Variant::INT, StringName(), Variant());
	Dictionary second;
	second.set_typed(Variant::OBJECT, StringName("RefCounted"), second_script, Variant::INT, StringName(), Variant());
	EXPECT_FALSE(first.is_same_typed(second));
	EXPECT_FALSE(first.is_same_typed_key(second));
	EXPECT_TRUE(first.is_same_typed_value(second));
	EXPECT_TRUE(first.is_same_typed(first.duplicate()));
}

TEST_F(TypedDictionaryTest, CopiesKeepTheTypes) {
	Dictionary dictionary = typed(Variant::STRING, Variant::FLOAT);
	dictionary.set("k", 1);
	dictionary.make_read_only();
	for (const Dictionary &copy : { dictionary.duplicate(), dictionary.duplicate(true), dictionary.merged(Dictionary()) }) {
		EXPECT_TRUE(copy.is_same_typed(dictionary));
		EXPECT_FALSE(copy.is_read_only());
		EXPECT_EQ(copy.get_valid("k").get_type(), Variant::FLOAT);
	}
	// A copy keeps the context words too.
	Dictionary copy = dictionary.duplicate();
	ReportCapture capture;
	copy.set(1, 1.0);
	EXPECT_EQ(capture.reports()[0].message,
			"Attempted to set a variable of type 'int' into a TypedDictionary.Key of type 'String'.");
}

TEST_F(TypedDictionaryTest, AssignConvertsAndMergesCollidingKeys) {
	Dictionary source;
	source.set(1, "from int");
	source.set("skip", "never");
	source.erase("skip");
	source.set(1.0, "from float");
	Dictionary dictionary = typed(Variant::FLOAT, Variant::STRING);
	dictionary.assign(source);
	ASSERT_EQ(dictionary.size(), 1);
	EXPECT_EQ(dictionary.keys()[0].get_type(), Variant::FLOAT);
	EXPECT_EQ(text_of(dictionary.get(1.0, Variant())), "from float");
}

TEST_F(TypedDictionaryTest, TypedConstructorAssignsTheBase) {
	Dictionary base;
	base.set(2, "seven");
	base.set(1, "eight");
	const Dictionary dictionary(base, Variant::FLOAT, StringName(), Variant(), Variant::STRING, StringName(), Variant());
	EXPECT_EQ(dictionary.get_typed_key_builtin(), Variant::FLOAT);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "2.0", "1.0" }));
	EXPECT_EQ(value_texts(dictionary), (Texts{ "seven", "eight" }));
	EXPECT_TRUE(dictionary.has(2));
}

TEST_F(TypedDictionaryTest, AssignOfCompatibleDataCopiesIt) {
	Dictionary source = typed(Variant::STRING, Variant::INT);
	source.set("a", 1);
	source.set("b", 2);
	Dictionary dictionary = typed(Variant::STRING, Variant::INT);
	dictionary.set("old", 0);
	dictionary.assign(source);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "a", "b" }));
	source.set("c", 3);
	EXPECT_EQ(dictionary.size(), 2);

	// Read-only data is replaced too.
	dictionary.make_read_only();
	dictionary.assign(source);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "a", "b", "c" }));
	EXPECT_TRUE(dictionary.is_read_only());
}

TEST_F(TypedDictionaryTest, TypedSourceIsConvertedEntryByEntry) {
	Dictionary source = typed(Variant::FLOAT, Variant::BOOL);
	source.set(1.5, true);
	source.set(2.5, false);
	Dictionary dictionary = typed(Variant::INT, Variant::FLOAT);
	dictionary.assign(source);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "1", "2" }));
	EXPECT_EQ(value_texts(dictionary), (Texts{ "1.0", "0.0" }));
}

// assign refuses with one report under its own name and leaves the dictionary as it was.
struct AssignRefusalCase {
	const char *name;
	std::function<Dictionary()> target;
	std::function<Dictionary()> source;
	const char *error;
	const char *message;
};

TEST_F(TypedDictionaryTest, AssignRefusals) {
	const std::vector<AssignRefusalCase> cases = {
		{ "built-in types without a strict conversion", [] { return typed(Variant::STRING, Variant::INT); },
				[] {
					Dictionary d = typed(Variant::INT, Variant::INT);
					d.set(1, 1);
					return d;
				},
				"Method/function failed.",
				"Cannot assign contents of \"Dictionary[int, int]\" to \"Dictionary[String, int]." },
		{ "object keys into int keys", [] { return typed(Variant::INT, Variant::NIL); },
				[] { return typed(Variant::OBJECT, Variant::NIL); }, "Method/function failed.",
				"Cannot assign contents of \"Dictionary[Object, Nil]\" to \"Dictionary[int, Nil]\"." },
		{ "int values into object values", [] { return typed(Variant::NIL, Variant::OBJECT); },
				[] { return typed(Variant::NIL, Variant::INT); }, "Method/function failed.",
				"Cannot assign contents of \"Dictionary[Nil, int]\" to \"Dictionary[Nil, Object]\"." },
		{ "an untyped key that does not convert", [] { return typed(Variant::INT, Variant::NIL); },
				[] {
					Dictionary d;
					d.set(1, 1);
					d.set("text", 2);
					return d;
				},
				"Method/function failed.", "Unable to convert key from \"String\" to \"int\"." },
		{ "an untyped value that does not convert", [] { return typed(Variant::FLOAT, Variant::INT); },
				[] {
					Dictionary d;
					d.set(1, 1);
					d.set(2, "text");
					return d;
				},
				"Method/function failed.", "Unable to convert value at key \"2.0\" from \"String\" to \"int\"." },
		{ "a key that is no object into object keys", [] { return typed(Variant::OBJECT, Variant::NIL); },
				[] {
					Dictionary d;
					d.set(Variant(), 1);
					d.set(5, 2);
					return d;
				},
				"Method/function failed.", "Unable to convert key from \"int\" to \"Object\"." },
	};
	for (const AssignRefusalCase &refusal : cases) {
		SCOPED_TRACE(refusal.name);
		Dictionary dictionary = refusal.target();
		dictionary.set(Variant::make_default(dictionary.get_typed_key_builtin()),
				Variant::make_default(dictionary.get_typed_value_builtin()));
		ASSERT_EQ(dictionary.size(), 1);
		const Dictionary before = dictionary.duplicate();
		const Dictionary source = refusal.source();
		ReportCapture capture;
		dictionary.assign(source);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, "assign");
		EXPECT_EQ(report.file, DICTIONARY_FILE);
		EXPECT_EQ(report.error, refusal.error);
		EXPECT_EQ(report.message, refusal.message);
		EXPECT_TRUE(dictionary == before);
	}
}

TEST_F(TypedDictionaryTest, ObjectKeysAcceptNilAndObjects) {
	Ref<RefCounted> object;
	object.instantiate();
	Dictionary source;
	source.set(Variant(), 1);
	source.set(object, 2);
	Dictionary dictionary = typed(Variant::OBJECT, Variant::NIL);
	dictionary.assign(source);
	EXPECT_EQ(dictionary.size(), 2);
	EXPECT_TRUE(dictionary.has(object));
	dictionary.clear();
}

} // namespace
