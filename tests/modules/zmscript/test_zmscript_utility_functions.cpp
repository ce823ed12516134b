// The language's own utility functions: the registry against its table, every body's results and
// messages, the instance dictionaries and the call-stack functions.
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_instance.h"
#include "modules/zmscript/zmscript_utility_callable.h"
#include "modules/zmscript/zmscript_utility_functions.h"
#include "tests/modules/zmscript/zmscript_runtime_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// One body call: the result, the call error and what the body left of both.
struct ZMUtilityCallResult {
	Variant value;
	CallableCallError error;
};

ZMUtilityCallResult zmutility_call(const char *p_name, const std::vector<Variant> &p_args) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_args) {
		pointers.push_back(&argument);
	}
	ZMUtilityCallResult result;
	ZMScriptUtilityFunctions::get_function(StringName(p_name))(&result.value, pointers.data(), int(pointers.size()),
			result.error);
	return result;
}

std::string zmutility_text(const Variant &p_value) {
	return String(p_value).utf8().get_data();
}

Array zmutility_ints(const std::vector<int64_t> &p_values) {
	Array array;
	for (int64_t value : p_values) {
		array.push_back(value);
	}
	return array;
}

void zmutility_expect_failure(const ZMUtilityCallResult &p_result, const char *p_message,
		CallableCallError::Error p_kind, int p_argument, int p_expected) {
	EXPECT_EQ(p_result.value, Variant(String(p_message)));
	EXPECT_EQ(p_result.error.error, p_kind);
	EXPECT_EQ(p_result.error.argument, p_argument);
	EXPECT_EQ(p_result.error.expected, p_expected);
}

// A script of some other language: dict_to_inst must refuse it.
class ZMUtilityForeignScript : public Script {
	ZMCLASS(ZMUtilityForeignScript, Script);
};

class ZMScriptUtilityFunctionsTest : public testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;

	static Ref<ZMScript> compiled(const std::string &p_source, const char *p_path = nullptr) {
		Ref<ZMScript> script;
		script.instantiate();
		if (p_path) {
			script->set_path(p_path);
		}
		script->set_source_code(String::utf8(p_source.c_str()));
		EXPECT_EQ(script->reload(), OK) << p_source;
		return script;
	}

	static Variant make(const Ref<ZMScript> &p_script) {
		CallableCallError error;
		return p_script->_new(nullptr, 0, error);
	}
};

// Transcribed from the language's table: name, arguments as "name:type:usage[:class]", return as
// "type:usage:hint:hint string:class", flags, defaults, constant.
struct ZMUtilityRegistryRow {
	const char *name;
	std::vector<std::string> arguments;
	std::string return_value;
	uint32_t flags;
	int default_count;
	bool constant;
};

std::string zmutility_describe(const PropertyInfo &p_property, bool p_with_name) {
	std::string text = (p_with_name ? std::string(p_property.name.utf8().get_data()) + ":" : std::string()) +
			std::to_string(int(p_property.type)) + ":" + std::to_string(p_property.usage);
	if (!p_with_name) {
		text += ":" + std::to_string(int(p_property.hint)) + ":" + p_property.hint_string.utf8().get_data();
	}
	if (p_property.class_name != StringName()) {
		text += std::string(":") + String(p_property.class_name).utf8().get_data();
	}
	return text;
}

TEST_F(ZMScriptUtilityFunctionsTest, RegistryMatchesTheLanguageTableInOrder) {
	const std::vector<ZMUtilityRegistryRow> table = {
		{ "convert", { "what:0:131072", "type:2:65536:Variant.Type" }, "0:131072:0:", 1, 0, true },
		{ "type_exists", { "type:21:6" }, "1:6:0:", 1, 0, true },
		{ "char", { "code:2:6" }, "4:6:0:", 1, 0, true },
		{ "ord", { "char:4:6" }, "2:6:0:", 1, 0, true },
		{ "range", {}, "28:6:0:", 17, 0, false },
		{ "load", { "path:4:6" }, "24:6:17:Resource:Resource", 1, 0, false },
		{ "inst_to_dict", { "instance:24:6" }, "27:6:0:", 1, 0, false },
		{ "dict_to_inst", { "dictionary:27:6" }, "24:6:0:", 1, 0, false },
		{ "Color8", { "r8:2:6", "g8:2:6", "b8:2:6", "a8:2:6" }, "20:6:0:", 1, 1, true },
		{ "print_debug", {}, "0:6:0:", 17, 0, false },
		{ "print_stack", {}, "0:6:0:", 1, 0, false },
		{ "get_stack", {}, "28:6:0:", 1, 0, false },
		{ "len", { "var:0:131072" }, "2:6:0:", 1, 0, true },
		{ "is_instance_of", { "value:0:131072", "type:0:131072" }, "1:6:0:", 1, 0, true },
	};
	List<StringName> names;
	ZMScriptUtilityFunctions::get_function_list(&names);
	ASSERT_EQ(names.size(), int(table.size()));
	int index = 0;
	for (const StringName &name : names) {
		const ZMUtilityRegistryRow &row = table[index++];
		SCOPED_TRACE(row.name);
		EXPECT_EQ(name, StringName(row.name));
		const MethodInfo info = ZMScriptUtilityFunctions::get_function_info(name);
		EXPECT_TRUE(info.name.is_empty());
		std::vector<std::string> arguments;
		for (const PropertyInfo &argument : info.arguments) {
			arguments.push_back(zmutility_describe(argument, true));
		}
		EXPECT_EQ(arguments, row.arguments);
		EXPECT_EQ(zmutility_describe(info.return_val, false), row.return_value);
		EXPECT_EQ(info.flags, row.flags);
		ASSERT_EQ(info.default_arguments.size(), row.default_count);
		if (row.default_count == 1) {
			EXPECT_EQ(info.default_arguments[0], Variant(255));
		}
		EXPECT_EQ(ZMScriptUtilityFunctions::is_function_constant(name), row.constant);
		EXPECT_EQ(ZMScriptUtilityFunctions::get_function_argument_count(name), int(row.arguments.size()));
		EXPECT_TRUE(ZMScriptUtilityFunctions::function_exists(name));
		EXPECT_NE(ZMScriptUtilityFunctions::get_function(name), nullptr);
	}
	EXPECT_FALSE(ZMScriptUtilityFunctions::function_exists(StringName("_char")));
}

TEST_F(ZMScriptUtilityFunctionsTest, LookupsOfUnknownNamesReportAndAnswerNeutrally) {
	const StringName unknown("no_such_function");
	ReportCapture capture;
	EXPECT_FALSE(ZMScriptUtilityFunctions::function_exists(unknown));
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(ZMScriptUtilityFunctions::get_function(unknown), nullptr);
	EXPECT_EQ(ZMScriptUtilityFunctions::get_function_argument_count(unknown), 0);
	EXPECT_FALSE(ZMScriptUtilityFunctions::is_function_constant(unknown));
	const MethodInfo info = ZMScriptUtilityFunctions::get_function_info(unknown);
	EXPECT_TRUE(info.arguments.is_empty());
	EXPECT_EQ(info.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	ASSERT_EQ(capture.count(), 4u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.error, "Parameter \"info\" is null.");
	}
	EXPECT_EQ(capture.reports()[0].function, "get_function");
	EXPECT_EQ(capture.reports()[3].function, "get_function_info");
}

TEST_F(ZMScriptUtilityFunctionsTest, SecondRegistrationIsRefusedAndTheFirstEntriesStay) {
	ReportCapture capture;
	ZMScriptUtilityFunctions::register_functions();
	ASSERT_EQ(capture.count(), 14u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"utility_function_table.has(p_name)\" is true.");
	List<StringName> names;
	ZMScriptUtilityFunctions::get_function_list(&names);
	EXPECT_EQ(names.size(), 14);
}

TEST_F(ZMScriptUtilityFunctionsTest, RangeByArgumentCount) {
	struct Case {
		std::vector<Variant> args;
		std::vector<int64_t> expected;
	};
	const std::vector<Case> cases = {
		{ { 5 }, { 0, 1, 2, 3, 4 } },
		{ { 0 }, {} },
		{ { -3 }, {} },
		{ { 2.9 }, { 0, 1 } },
		{ { 2, 5 }, { 2, 3, 4 } },
		{ { 5, 2 }, {} },
		{ { INT64_MIN, INT64_MIN + 2 }, { INT64_MIN, INT64_MIN + 1 } },
		{ { 0, 10, 3 }, { 0, 3, 6, 9 } },
		{ { 10, 0, -3 }, { 10, 7, 4, 1 } },
		{ { 3, 3, 1 }, {} },
		{ { 3, 3, -1 }, {} },
		{ { 0, 5, -1 }, {} },
		{ { 5, 0, 1 }, {} },
		{ { INT64_MAX - 1, INT64_MAX, INT64_MAX }, { INT64_MAX - 1 } },
		{ { INT64_MIN + 1, INT64_MIN, INT64_MIN }, { INT64_MIN + 1 } },
		{ { INT64_MAX - 10, INT64_MAX, 4 }, { INT64_MAX - 10, INT64_MAX - 6, INT64_MAX - 2 } },
	};
	for (const Case &c : cases) {
		const ZMUtilityCallResult result = zmutility_call("range", c.args);
		SCOPED_TRACE(String(result.value).utf8().get_data());
		EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(Array(result.value), zmutility_ints(c.expected));
	}
}

TEST_F(ZMScriptUtilityFunctionsTest, RangeFailuresAndCountsItIgnores) {
	zmutility_expect_failure(zmutility_call("range", { 0, 10, 0 }), "Step argument is zero!",
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 2, Variant::INT);
	const std::vector<std::vector<Variant>> too_big = {
		{ int64_t(2147483648) }, { -1, 2147483647 }, { INT64_MIN, INT64_MAX }, { INT64_MIN, INT64_MAX, 1 },
		{ INT64_MAX, INT64_MIN, -1 }, { 0, int64_t(4294967296) * 3, 2 }
	};
	for (const std::vector<Variant> &args : too_big) {
		const ZMUtilityCallResult result = zmutility_call("range", args);
		EXPECT_EQ(result.value, Variant(String("Range too big.")));
		EXPECT_EQ(result.error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
		EXPECT_EQ(result.error.argument, 0);
	}
	for (const std::vector<Variant> &args : std::vector<std::vector<Variant>>{ {}, { 1, 2, 3, 4 } }) {
		ZMUtilityCallResult result;
		result.value = "untouched";
		std::vector<const Variant *> pointers;
		for (const Variant &argument : args) {
			pointers.push_back(&argument);
		}
		ZMScriptUtilityFunctions::range(&result.value, pointers.data(), int(pointers.size()), result.error);
		EXPECT_EQ(result.value, Variant("untouched"));
		EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
	}
}

TEST_F(ZMScriptUtilityFunctionsTest, CharAndOrdLimits) {
	EXPECT_EQ(zmutility_call("char", { 65 }).value, Variant("A"));
	EXPECT_EQ(String(zmutility_call("char", { 0x10FFFF }).value).length(), 1);
	for (int64_t bad : { int64_t(-1), int64_t(4294967296), INT64_MIN }) {
		zmutility_expect_failure(zmutility_call("char", { bad }), "Expected an integer between 0 and 2^32 - 1.",
				CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::INT);
	}
	ReportCapture capture;
	for (int64_t replaced : { int64_t(0), int64_t(0xD800), int64_t(0x110000), int64_t(4294967295) }) {
		const ZMUtilityCallResult result = zmutility_call("char", { replaced });
		EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
		const String text = result.value;
		ASSERT_EQ(text.length(), 1) << replaced;
		EXPECT_EQ(uint32_t(text[0]), 0xFFFDu) << replaced;
	}
	EXPECT_EQ(zmutility_call("ord", { "A" }).value, Variant(65));
	EXPECT_EQ(zmutility_call("ord", { 7 }).value, Variant(55));
	EXPECT_EQ(zmutility_call("ord", { String::utf8("\xF0\x9F\x98\x80") }).value, Variant(0x1F600));
	for (const Variant &bad : { Variant(""), Variant("ab"), Variant(10) }) {
		zmutility_expect_failure(zmutility_call("ord", { bad }), "Expected a string of length 1 (a character).",
				CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::STRING);
	}
}

TEST_F(ZMScriptUtilityFunctionsTest, LenOfEveryType) {
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		const Variant value = Variant::make_default(Variant::Type(type));
		const ZMUtilityCallResult result = zmutility_call("len", { value });
		const bool has_length = type == Variant::STRING || type == Variant::STRING_NAME ||
				type == Variant::DICTIONARY || type == Variant::ARRAY || type >= Variant::PACKED_BYTE_ARRAY;
		SCOPED_TRACE(Variant::get_type_name(Variant::Type(type)).utf8().get_data());
		if (has_length) {
			EXPECT_EQ(result.value, Variant(0));
			EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
			continue;
		}
		zmutility_expect_failure(result,
				("Value of type '" + std::string(Variant::get_type_name(Variant::Type(type)).utf8().get_data()) +
						"' can't provide a length.")
						.c_str(),
				CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::NIL);
	}
	Dictionary two;
	two[1] = 2;
	two[3] = 4;
	PackedFloat64Array floats;
	floats.push_back(1.0);
	EXPECT_EQ(zmutility_call("len", { String::utf8("h\xC3\xA9llo\xF0\x9F\x98\x80") }).value, Variant(6));
	EXPECT_EQ(zmutility_call("len", { StringName("name") }).value, Variant(4));
	EXPECT_EQ(zmutility_call("len", { two }).value, Variant(2));
	EXPECT_EQ(zmutility_call("len", { zmutility_ints({ 1, 2, 3 }) }).value, Variant(3));
	EXPECT_EQ(zmutility_call("len", { floats }).value, Variant(1));
	// Each packed type at a size of its own, so that one type read as another shows.
	for (int type = Variant::PACKED_BYTE_ARRAY; type < Variant::VARIANT_MAX; type++) {
		Variant packed = Variant::make_default(Variant::Type(type));
		const Variant size = type;
		const Variant *size_pointer = &size;
		Variant ignored;
		CallableCallError error;
		packed.callp(StringName("resize"), &size_pointer, 1, ignored, error);
		ASSERT_EQ(error.error, CallableCallError::CALL_OK) << type;
		EXPECT_EQ(zmutility_call("len", { packed }).value, Variant(type)) << type;
	}
}

TEST_F(ZMScriptUtilityFunctionsTest, ConvertColor8AndTypeExists) {
	EXPECT_EQ(zmutility_call("convert", { 3.7, int(Variant::INT) }).value, Variant(3));
	EXPECT_EQ(zmutility_call("convert", { 5, int(Variant::FLOAT) }).value, Variant(5.0));
	const ZMUtilityCallResult refused = zmutility_call("convert", { zmutility_ints({ 1 }), int(Variant::TRANSFORM2D) });
	EXPECT_EQ(refused.error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	{
		ReportCapture capture;
		ZMUtilityCallResult out_of_range;
		out_of_range.value = "untouched";
		const Variant args[2] = { 1, 39 };
		const Variant *pointers[2] = { &args[0], &args[1] };
		ZMScriptUtilityFunctions::convert(&out_of_range.value, pointers, 2, out_of_range.error);
		EXPECT_EQ(out_of_range.value, Variant("untouched"));
		EXPECT_EQ(out_of_range.error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(capture.count(), 1u);
	}
	EXPECT_EQ(zmutility_call("Color8", { 255, 0, 0 }).value, Variant(Color(1, 0, 0, 1)));
	EXPECT_EQ(zmutility_call("Color8", { 255, 0, 0, 0 }).value, Variant(Color(1, 0, 0, 0)));
	EXPECT_EQ(zmutility_call("Color8", { 510, -255, 0 }).value, Variant(Color(2, -1, 0, 1)));
	EXPECT_EQ(zmutility_call("type_exists", { StringName("RefCounted") }).value, Variant(true));
	EXPECT_EQ(zmutility_call("type_exists", { "ZMScript" }).value, Variant(ClassDB::class_exists("ZMScript")));
	EXPECT_EQ(zmutility_call("type_exists", { "NoSuchClass" }).value, Variant(false));
}

TEST_F(ZMScriptUtilityFunctionsTest, LoadGivesTheCachedResourceOrAnObjectHoldingNull) {
	const Ref<ZMScript> script = compiled("extends RefCounted\n", "res://zm_utility_load_fixture.zm");
	const ZMUtilityCallResult loaded = zmutility_call("load", { "res://zm_utility_load_fixture.zm" });
	EXPECT_EQ(loaded.error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(loaded.value.get_validated_object(), script.ptr());
	ReportCapture capture;
	const ZMUtilityCallResult missing = zmutility_call("load", { "res://zm_utility_no_such_file.zm" });
	EXPECT_EQ(missing.error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(missing.value.get_type(), Variant::OBJECT);
	EXPECT_EQ(missing.value.get_validated_object(), nullptr);
}

TEST_F(ZMScriptUtilityFunctionsTest, IsInstanceOfTypesClassesScriptsAndFreedObjects) {
	const Ref<ZMScript> script =
			compiled("extends RefCounted\nclass Animal:\n\tpass\nclass Dog extends Animal:\n\tpass\n");
	const Ref<ZMScript> animal = script->inner_classes[StringName("Animal")];
	const Ref<ZMScript> dog = script->inner_classes[StringName("Dog")];
	const Variant a_dog = make(dog);
	Ref<ZMScriptNativeClass> ref_counted_class(memnew<ZMScriptNativeClass>(StringName("RefCounted")));
	Ref<ZMScriptNativeClass> resource_class(memnew<ZMScriptNativeClass>(StringName("Resource")));
	struct Case {
		Variant value;
		Variant type;
		bool expected;
	};
	const std::vector<Case> cases = {
		{ 5, int(Variant::INT), true },
		{ 5, int(Variant::FLOAT), false },
		{ 5, 99, false },
		{ Variant(), int(Variant::NIL), true },
		{ a_dog, int(Variant::OBJECT), true },
		{ a_dog, Variant(ref_counted_class.ptr()), true },
		{ a_dog, Variant(resource_class.ptr()), false },
		{ a_dog, Variant(dog.ptr()), true },
		{ a_dog, Variant(animal.ptr()), true },
		{ make(animal), Variant(dog.ptr()), false },
		{ Variant(), Variant(animal.ptr()), false },
		{ 5, Variant(animal.ptr()), false },
	};
	for (const Case &c : cases) {
		const ZMUtilityCallResult result = zmutility_call("is_instance_of", { c.value, c.type });
		EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(result.value, Variant(c.expected)) << String(c.value).utf8().get_data() << " "
													 << String(c.type).utf8().get_data();
	}
	const char *invalid_type =
			"Invalid type argument for is_instance_of(), should be a TYPE_* constant, a class or a script.";
	zmutility_expect_failure(zmutility_call("is_instance_of", { 5, "int" }), invalid_type,
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 1, 0);
	zmutility_expect_failure(zmutility_call("is_instance_of", { a_dog, a_dog }), invalid_type,
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 1, 0);
	Object *gone = memnew<Object>();
	const Variant freed(gone);
	memdelete(gone);
	zmutility_expect_failure(zmutility_call("is_instance_of", { 5, freed }),
			"Type argument is a previously freed instance.", CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 1, 0);
	zmutility_expect_failure(zmutility_call("is_instance_of", { freed, Variant(animal.ptr()) }),
			"Value argument is a previously freed instance.", CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, 0);
}

const char *const zmutility_dictionary_source = R"(extends RefCounted
var score = 3
var label = "start"
var constructed = false
func _init():
	constructed = true
class Outer:
	var depth = 1
	class Deep:
		var depth = 2
		var tag = "deep"
)";

TEST_F(ZMScriptUtilityFunctionsTest, InstanceDictionariesRoundTripWithInnerClasses) {
	const Ref<ZMScript> script = compiled(zmutility_dictionary_source, "res://zm_utility_dictionary_fixture.zm");
	const Ref<ZMScript> outer = script->inner_classes[StringName("Outer")];
	const Ref<ZMScript> deep = outer->inner_classes[StringName("Deep")];
	const Variant root = make(script);
	root.get_validated_object()->set(StringName("score"), 42);
	const ZMUtilityCallResult root_dict = zmutility_call("inst_to_dict", { root });
	ASSERT_EQ(root_dict.error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(zmutility_text(root_dict.value),
			R"({ "@subpath": ^"", "@path": "res://zm_utility_dictionary_fixture.zm", )"
			R"(&"score": 42, &"label": "start", &"constructed": true })");

	Dictionary edited = Dictionary(root_dict.value).duplicate();
	edited["label"] = "edited";
	edited["not_a_member"] = 1;
	edited.erase("constructed");
	const ZMUtilityCallResult back = zmutility_call("dict_to_inst", { edited });
	ASSERT_EQ(back.error.error, CallableCallError::CALL_OK) << String(back.value).utf8().get_data();
	Object *copy = back.value.get_validated_object();
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, root.get_validated_object());
	EXPECT_EQ(copy->get(StringName("score")), Variant(42));
	EXPECT_EQ(copy->get(StringName("label")), Variant("edited"));
	// The constructor does not run: the member keeps its initialiser's value.
	EXPECT_EQ(copy->get(StringName("constructed")), Variant(false));

	const ZMUtilityCallResult outer_dict = zmutility_call("inst_to_dict", { make(outer) });
	EXPECT_EQ(Dictionary(outer_dict.value)["@subpath"], Variant(NodePath("Outer")));
	const Variant deep_object = make(deep);
	deep_object.get_validated_object()->set(StringName("tag"), "changed");
	const ZMUtilityCallResult deep_dict = zmutility_call("inst_to_dict", { deep_object });
	EXPECT_EQ(zmutility_text(deep_dict.value),
			R"({ "@subpath": ^"Outer/Deep", "@path": "res://zm_utility_dictionary_fixture.zm", )"
			R"(&"depth": 2, &"tag": "changed" })");
	const ZMUtilityCallResult deep_back = zmutility_call("dict_to_inst", { deep_dict.value });
	ASSERT_EQ(deep_back.error.error, CallableCallError::CALL_OK) << String(deep_back.value).utf8().get_data();
	Object *deep_copy = deep_back.value.get_validated_object();
	ASSERT_NE(deep_copy, nullptr);
	EXPECT_EQ(Ref<Script>(deep_copy->get_script()).ptr(), deep.ptr());
	EXPECT_EQ(deep_copy->get(StringName("tag")), Variant("changed"));
}

TEST_F(ZMScriptUtilityFunctionsTest, InstanceDictionaryFailures) {
	const Ref<ZMScript> script = compiled(zmutility_dictionary_source, "res://zm_utility_failure_fixture.zm");
	EXPECT_EQ(zmutility_call("inst_to_dict", { Variant() }).value, Variant());
	EXPECT_EQ(zmutility_call("inst_to_dict", { 5 }).value, Variant());
	Object *gone = memnew<Object>();
	const Variant freed(gone);
	memdelete(gone);
	const ZMUtilityCallResult of_freed = zmutility_call("inst_to_dict", { freed });
	EXPECT_EQ(of_freed.value, Variant());
	EXPECT_EQ(of_freed.error.error, CallableCallError::CALL_OK);
	Ref<RefCounted> plain;
	plain.instantiate();
	zmutility_expect_failure(zmutility_call("inst_to_dict", { Variant(plain.ptr()) }), "Not a script with an instance.",
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::OBJECT);
	const Ref<ZMScript> pathless = compiled("extends RefCounted\nvar a = 1\n");
	zmutility_expect_failure(zmutility_call("inst_to_dict", { make(pathless) }), "Not based on a resource file.",
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::OBJECT);

	struct Case {
		Dictionary dictionary;
		const char *message;
	};
	const auto with = [](const char *p_path, const Variant &p_subpath = Variant()) {
		Dictionary dictionary;
		dictionary["@path"] = p_path;
		if (p_subpath.get_type() != Variant::NIL) {
			dictionary["@subpath"] = p_subpath;
		}
		return dictionary;
	};
	Dictionary no_path;
	no_path["score"] = 1;
	const std::vector<Case> cases = {
		{ no_path, "Invalid instance dictionary format (missing @path)." },
		{ with("res://zm_utility_missing_fixture.zm"), "Invalid instance dictionary format (can't load script at @path)." },
		{ with("res://zm_utility_failure_fixture.zm", NodePath("Outer/Missing")),
				"Invalid instance dictionary (invalid subclasses)." },
		{ with("res://zm_utility_failure_fixture.zm", NodePath("Deep")),
				"Invalid instance dictionary (invalid subclasses)." },
	};
	ReportCapture capture;
	for (const Case &c : cases) {
		zmutility_expect_failure(zmutility_call("dict_to_inst", { c.dictionary }), c.message,
				CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::DICTIONARY);
	}
	zmutility_expect_failure(zmutility_call("dict_to_inst", { 5 }), "Invalid instance dictionary format (missing @path).",
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::DICTIONARY);
	// A resource that is not a script, reused from the cache at its path.
	Ref<Resource> not_script;
	not_script.instantiate();
	not_script->set_path("res://zm_utility_not_script_fixture.tres");
	zmutility_expect_failure(zmutility_call("dict_to_inst", { with("res://zm_utility_not_script_fixture.tres") }),
			"Invalid instance dictionary format (can't load script at @path).",
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::DICTIONARY);
	Ref<ZMUtilityForeignScript> foreign;
	foreign.instantiate();
	foreign->set_path("res://zm_utility_foreign_fixture.other");
	zmutility_expect_failure(zmutility_call("dict_to_inst", { with("res://zm_utility_foreign_fixture.other") }),
			"Invalid instance dictionary format (invalid script at @path).",
			CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, 0, Variant::DICTIONARY);
}

// Every function through a utility callable, with every value kind in every declared place and with
// too few or too many arguments: a refused count, or the call errors the bodies set, never a crash or
// a read past the arguments.
TEST_F(ZMScriptUtilityFunctionsTest, EveryFunctionSurvivesEveryKindOfArgument) {
	ReportCapture capture;
	ZMPrintCapture printed;
	List<StringName> names;
	ZMScriptUtilityFunctions::get_function_list(&names);
	Ref<RefCounted> live;
	live.instantiate();
	Object *gone = memnew<Object>();
	const Variant freed(gone);
	memdelete(gone);
	std::vector<Variant> kinds;
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		kinds.push_back(Variant::make_default(Variant::Type(type)));
	}
	for (const Variant &extra : { Variant(INT64_MIN), Variant(std::numeric_limits<double>::quiet_NaN()),
				 Variant(-std::numeric_limits<double>::infinity()), Variant(live.ptr()), freed }) {
		kinds.push_back(extra);
	}
	for (const StringName &name : names) {
		SCOPED_TRACE(String(name).utf8().get_data());
		const Callable callable(memnew<ZMScriptUtilityCallable>(name));
		const MethodInfo info = ZMScriptUtilityFunctions::get_function_info(name);
		const int required = info.arguments.size() - info.default_arguments.size();
		const int most = std::max(int(info.arguments.size()), 3) + 1;
		for (int count = 0; count <= most; count++) {
			// The first argument runs over every kind; the others hold one kind each in turn.
			for (const Variant &first : kinds) {
				for (const Variant &rest : kinds) {
					std::vector<const Variant *> pointers(size_t(count), &rest);
					if (count > 0) {
						pointers[0] = &first;
					}
					Variant result;
					CallableCallError error;
					callable.callp(pointers.data(), count, result, error);
					if (count < required) {
						ASSERT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
						ASSERT_EQ(error.expected, required);
					} else {
						ASSERT_TRUE(error.error == CallableCallError::CALL_OK ||
								error.error == CallableCallError::CALL_METHOD_NOT_FOUND ||
								error.error == CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE)
								<< count << " " << int(error.error);
					}
					if (count <= 1) {
						break;
					}
				}
			}
		}
	}
}

const char *const zmutility_stack_source = R"(extends RefCounted
func inner():
	print_debug("at ", 1)
	print_stack()
	return get_stack()
func outer():
	return inner()
)";

TEST_F(ZMScriptUtilityFunctionsTest, CallStackFunctionsFollowTracking) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	ASSERT_NE(language, nullptr);
	for (const bool tracked : { false, true }) {
		SCOPED_TRACE(tracked ? "tracked" : "untracked");
		language->track_call_stack = tracked;
		const char *path = tracked ? "res://zm_utility_tracked_fixture.zm" : "res://zm_utility_untracked_fixture.zm";
		const Ref<ZMScript> script = compiled(zmutility_stack_source, path);
		const Variant object = make(script);
		ZMPrintCapture printed;
		CallableCallError error;
		const Variant stack = object.get_validated_object()->callp(StringName("outer"), nullptr, 0, error);
		ASSERT_EQ(error.error, CallableCallError::CALL_OK);
		ASSERT_EQ(stack.get_type(), Variant::ARRAY);
		EXPECT_TRUE(Array(stack).is_typed());
		EXPECT_EQ(Array(stack).get_typed_builtin(), Variant::DICTIONARY);
		if (!tracked) {
			EXPECT_EQ(printed.joined(), "at 1\n");
			EXPECT_TRUE(Array(stack).is_empty());
			continue;
		}
		EXPECT_EQ(printed.joined(), "at 1\n   At: res://zm_utility_tracked_fixture.zm:3:inner()\n"
									"Frame 0 - res://zm_utility_tracked_fixture.zm:4 in function 'inner'\n"
									"Frame 1 - res://zm_utility_tracked_fixture.zm:7 in function 'outer'\n");
		EXPECT_EQ(zmutility_text(stack),
				R"([{ "source": "res://zm_utility_tracked_fixture.zm", "function": "inner", "line": 5 }, )"
				R"({ "source": "res://zm_utility_tracked_fixture.zm", "function": "outer", "line": 7 }])");
	}
	language->track_call_stack = false;
}

} // namespace
