// Tests of the compiled function record: declared-type checks, typed defaults and the live-locals query.
#include "modules/zmscript/zmscript_function.h"
#include "tests/modules/zmscript/zmscript_vm_test_support.h"
#include "tests/test_support/report_capture.h"

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

ZMScriptDataType zm_function_dictionary_of(Variant::Type p_key, Variant::Type p_value, bool p_with_value) {
	ZMScriptDataType type = ZMScriptDataType::make_builtin(Variant::DICTIONARY);
	type.element_types.push_back(ZMScriptDataType::make_builtin(p_key));
	if (p_with_value) {
		type.element_types.push_back(ZMScriptDataType::make_builtin(p_value));
	}
	return type;
}

TEST(ZMScriptFunctionTest, DeclaredTypeChecks) {
	Object *freed_object = memnew<Object>();
	const Variant freed(freed_object);
	memdelete(freed_object);
	Object *live_object = memnew<Object>();
	const Variant live(live_object);
	Dictionary int_to_string;
	int_to_string.set_typed(Variant::INT, StringName(), Variant(), Variant::STRING, StringName(), Variant());
	Dictionary int_keys_only;
	int_keys_only.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	const ZMScriptDataType native = ZMScriptDataType::make_native("Object");
	const ZMScriptDataType counted = ZMScriptDataType::make_native("RefCounted");
	struct Case {
		const char *name;
		ZMScriptDataType type;
		Variant value;
		bool exact;
		bool with_conversion;
	};
	const Case cases[] = {
		{ "any", ZMScriptDataType(), "x", true, true },
		{ "int as int", zm_type(Variant::INT), 1, true, true },
		{ "float as int", zm_type(Variant::INT), 1.5, false, true },
		{ "String as int", zm_type(Variant::INT), "1", false, false },
		{ "nil as engine class", native, Variant(), true, true },
		{ "null object as engine class", native, Variant(static_cast<Object *>(nullptr)), true, true },
		{ "freed object as engine class", native, freed, false, false },
		{ "object as its class", native, live, true, true },
		{ "object as a class it does not derive from", counted, live, false, false },
		{ "int as engine class", native, 3, false, false },
		{ "untyped array as Array[int]", zm_array_of(Variant::INT), Array(), false, false },
		{ "Array[int] as Array[int]", zm_array_of(Variant::INT), Array(Array(), Variant::INT, StringName(), Variant()), true, true },
		{ "Array[float] as Array[int]", zm_array_of(Variant::INT), Array(Array(), Variant::FLOAT, StringName(), Variant()), false,
				false },
		{ "any array as Array", zm_type(Variant::ARRAY), Array(Array(), Variant::FLOAT, StringName(), Variant()), true, true },
		{ "typed dictionary", zm_function_dictionary_of(Variant::INT, Variant::STRING, true), int_to_string, true, true },
		{ "typed values against a key-only type", zm_function_dictionary_of(Variant::INT, Variant::NIL, false), int_to_string,
				false, false },
		{ "untyped values against a key-only type", zm_function_dictionary_of(Variant::INT, Variant::NIL, false),
				int_keys_only, true, true },
		{ "untyped dictionary", zm_function_dictionary_of(Variant::INT, Variant::STRING, true), Dictionary(), false, false },
	};
	for (const Case &test : cases) {
		EXPECT_EQ(test.type.is_type(test.value, false), test.exact) << test.name;
		EXPECT_EQ(test.type.is_type(test.value, true), test.with_conversion) << test.name;
	}
	memdelete(live_object);
}

TEST(ZMScriptFunctionTest, DefaultValuesOfDeclaredTypes) {
	EXPECT_EQ(_get_default_variant_for_data_type(zm_type(Variant::INT)), Variant(0));
	EXPECT_EQ(_get_default_variant_for_data_type(zm_type(Variant::STRING)), Variant(""));
	EXPECT_EQ(_get_default_variant_for_data_type(ZMScriptDataType::make_native("Object")).get_type(), Variant::NIL);
	EXPECT_EQ(_get_default_variant_for_data_type(ZMScriptDataType()).get_type(), Variant::NIL);
	const Array typed = _get_default_variant_for_data_type(zm_array_of(Variant::INT));
	EXPECT_TRUE(typed.is_empty());
	EXPECT_EQ(typed.get_typed_builtin(), Variant::INT);
	const Dictionary dictionary = _get_default_variant_for_data_type(zm_function_dictionary_of(Variant::STRING, Variant::NIL, false));
	EXPECT_EQ(dictionary.get_typed_key_builtin(), Variant::STRING);
	EXPECT_FALSE(dictionary.is_typed_value());
}

TEST(ZMScriptFunctionTest, LiveLocalsAtALine) {
	ZMScriptFunction function;
	// a (slot 3) from line 1; b (slot 4) from line 2; a shadowed by slot 5 at line 3 and again by
	// slot 6 at line 4; the innermost a leaves at line 5, b leaves at line 6.
	const ZMScriptFunction::StackDebugEntry entries[] = {
		{ 1, 3, true, "a" },
		{ 2, 4, true, "b" },
		{ 3, 5, true, "a" },
		{ 4, 6, true, "a" },
		{ 5, 6, false, "a" },
		{ 6, 4, false, "b" },
	};
	for (const ZMScriptFunction::StackDebugEntry &entry : entries) {
		function.stack_debug.push_back(entry);
	}
	struct Case {
		int line;
		std::vector<std::pair<std::string, int>> expected;
	};
	const Case cases[] = {
		{ 1, {} },
		{ 2, { { "a", 3 } } },
		{ 5, { { "a", 6 }, { "b", 4 } } },
		{ 6, { { "a", 5 }, { "b", 4 } } },
		{ 100, { { "a", 5 } } },
	};
	for (const Case &test : cases) {
		List<ZMScriptFunction::StackMember> members;
		function.debug_get_stack_member_state(test.line, &members);
		std::vector<std::pair<std::string, int>> listed;
		for (const ZMScriptFunction::StackMember &member : members) {
			listed.emplace_back(String(member.identifier).utf8().get_data(), member.slot);
		}
		EXPECT_EQ(listed, test.expected) << "line " << test.line;
	}

	ZMScriptFunction broken;
	broken.stack_debug.push_back({ 1, 3, false, "ghost" });
	ReportCapture reports;
	List<ZMScriptFunction::StackMember> members;
	broken.debug_get_stack_member_state(10, &members);
	EXPECT_TRUE(members.is_empty());
	EXPECT_EQ(reports.only().error, "Condition \"!sdmap.has(sd.identifier)\" is true. Continuing.");
}

TEST(ZMScriptFunctionTest, FreshRecordAndVariadicFlag) {
	ZMScriptFunction function;
	EXPECT_EQ(function.name, StringName("<anonymous>"));
	EXPECT_EQ(function.rest_argument_slot, -1);
	EXPECT_FALSE(function.is_variadic());
	EXPECT_EQ(function.code_ptr, nullptr);
	// A function without code answers its return type's default without running.
	function.return_type = zm_type(Variant::FLOAT);
	CallableCallError error;
	error.error = CallableCallError::CALL_NULL_INSTANCE;
	EXPECT_EQ(function.call(nullptr, nullptr, 0, error), Variant(0.0));
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);
	function.rest_argument_slot = 0;
	EXPECT_TRUE(function.is_variadic());
}

} // namespace
