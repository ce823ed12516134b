// Calls by name on values and the built-in method table: dispatch, call errors, the three call forms,
// descriptions, signature hashes and the lookup of older signatures.
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_builtin_methods.h"
#include "core/variant/variant_internal.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Calls `p_method` on a copy of `p_base` and keeps what came back.
struct CallOutcome {
	Variant base;
	Variant result;
	CallableCallError error;
};

CallOutcome call(const Variant &p_base, const char *p_method, std::vector<Variant> p_arguments = {},
		const Variant &p_initial_result = "untouched") {
	CallOutcome outcome{ p_base, p_initial_result, CallableCallError() };
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	outcome.base.callp(StringName(p_method), pointers.data(), int(pointers.size()), outcome.result, outcome.error);
	return outcome;
}

struct CallCase {
	const char *description;
	Variant base;
	const char *method;
	std::vector<Variant> arguments;
	CallableCallError::Error error;
	Variant result;
};

TEST(VariantCall, BuiltinMethodsByName) {
	const CallCase cases[] = {
		{ "no arguments", String("abc"), "length", {}, CallableCallError::CALL_OK, 3 },
		{ "extra arguments are ignored", String("abc"), "length", { 1, 2 }, CallableCallError::CALL_OK, 3 },
		{ "trailing default", String("abcdef"), "substr", { 2 }, CallableCallError::CALL_OK, String("cdef") },
		{ "default overridden", String("abcdef"), "substr", { 2, 3 }, CallableCallError::CALL_OK, String("cde") },
		{ "arguments converted", String("abcdef"), "substr", { String("1"), 2.9 }, CallableCallError::CALL_OK,
				String("bc") },
		{ "StringName runs on its text", StringName("abcdef"), "find", { "cd" }, CallableCallError::CALL_OK, 2 },
		{ "empty StringName", StringName(), "length", {}, CallableCallError::CALL_OK, 0 },
		{ "number argument as text", String("5"), "casecmp_to", { 5 }, CallableCallError::CALL_OK, 0 },
		{ "math type", Vector2(3, 4), "length", {}, CallableCallError::CALL_OK, 5.0 },
		{ "float default", Vector2(30, 0), "limit_length", {}, CallableCallError::CALL_OK, Vector2(1, 0) },
		{ "Variant argument and result", Dictionary(), "get", { 1, "fallback" }, CallableCallError::CALL_OK,
				String("fallback") },
		{ "nil default", Dictionary(), "get", { 1 }, CallableCallError::CALL_OK, Variant() },
		{ "too few arguments", String("abc"), "substr", {}, CallableCallError::CALL_TOO_FEW_ARGS,
				String("untouched") },
		{ "unknown method", String("abc"), "jump", {}, CallableCallError::CALL_METHOD_NOT_FOUND,
				String("untouched") },
		{ "nil has no methods", Variant(), "length", {}, CallableCallError::CALL_METHOD_NOT_FOUND,
				String("untouched") },
		{ "int has no methods", 5, "length", {}, CallableCallError::CALL_METHOD_NOT_FOUND, String("untouched") },
	};
	for (const CallCase &c : cases) {
		SCOPED_TRACE(c.description);
		const CallOutcome outcome = call(c.base, c.method, c.arguments);
		EXPECT_EQ(outcome.error.error, c.error);
		EXPECT_EQ(outcome.result.get_type(), c.result.get_type());
		EXPECT_TRUE(outcome.result == c.result) << text_of(outcome.result.stringify());
	}
}

TEST(VariantCall, TooFewArgumentsNamesTheExpectedCount) {
	const CallOutcome outcome = call(String("abc"), "find", {});
	EXPECT_EQ(outcome.error.error, CallableCallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(outcome.error.expected, 2);
}

TEST(VariantCall, ResultMayReplaceTheBase) {
	Variant value = String("abcdef");
	const Variant from = 1;
	const Variant count = 2;
	const Variant *arguments[2] = { &from, &count };
	CallableCallError error;
	value.callp(StringName("substr"), arguments, 2, value, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(value == Variant("bc"));
}

TEST(VariantCall, MethodsThatChangeTheValueChangeIt) {
	Variant array = Array();
	const Variant item = 7;
	const Variant *arguments[1] = { &item };
	Variant result = "untouched";
	CallableCallError error;
	array.callp(StringName("push_back"), arguments, 1, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(array == Variant(Array({ 7 })));
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST(VariantCall, ConstCallsRefuseMethodsThatChangeTheValue) {
	const Variant array = Array({ 1 });
	const Variant item = 7;
	const Variant *arguments[1] = { &item };
	Variant result = "untouched";
	CallableCallError error;
	array.call_const(StringName("push_back"), arguments, 1, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_NOT_CONST);
	EXPECT_TRUE(result == Variant("untouched"));
	EXPECT_TRUE(array == Variant(Array({ 1 })));

	array.call_const(StringName("size"), nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(result == Variant(1));
	array.call_const(StringName("nothing"), nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
}

TEST(VariantCall, StaticCallsNeedStaticMethods) {
	const Variant angle = 0.0;
	const Variant *arguments[1] = { &angle };
	Variant result;
	CallableCallError error;
	Variant::call_static(Variant::VECTOR2, StringName("from_angle"), arguments, 1, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(result == Variant(Vector2(1, 0)));

	const Variant number = 2.5;
	const Variant *number_arguments[1] = { &number };
	Variant::call_static(Variant::STRING, StringName("num"), number_arguments, 1, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(result == Variant("2.5"));

	result = "untouched";
	Variant::call_static(Variant::VECTOR2, StringName("length"), nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);
	EXPECT_TRUE(result == Variant("untouched"));
	Variant::call_static(Variant::VECTOR2, StringName("jump"), nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
}

TEST(VariantCall, ObjectValuesCallTheirObject) {
	Variant null_object = static_cast<Object *>(nullptr);
	Variant result = "untouched";
	CallableCallError error;
	null_object.callp(StringName("free"), nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);
	EXPECT_TRUE(result == Variant("untouched"));
	null_object.call_const(StringName("free"), nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);

	// An object's failure still replaces the return value with what the object returned.
	Object *object = memnew<Object>();
	Variant value = object;
	value.callp(StringName("jump"), nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_FALSE(value.has_method(StringName("jump")));
	memdelete(object);
	EXPECT_FALSE(value.has_method(StringName("free")));
}

TEST(VariantCall, HasMethodByType) {
	EXPECT_TRUE(Variant("abc").has_method(StringName("length")));
	EXPECT_TRUE(Variant(StringName("abc")).has_method(StringName("length")));
	EXPECT_FALSE(Variant("abc").has_method(StringName("normalized")));
	EXPECT_TRUE(Variant(Vector2()).has_method(StringName("normalized")));
	EXPECT_FALSE(Variant(5).has_method(StringName("length")));
}

TEST(VariantCall, ValidatedAndPointerCallsSkipConversion) {
	Variant base = String("abcabc");
	const Variant needle = String("c");
	const Variant from = 3;
	const Variant *arguments[2] = { &needle, &from };
	Variant result = 0;
	Variant::get_validated_builtin_method(Variant::STRING, StringName("find"))(&base, arguments, 2, &result);
	EXPECT_TRUE(result == Variant(5));

	const String raw_base = "abcabc";
	const String raw_needle = "b";
	const int64_t raw_from = 0;
	const void *raw_arguments[2] = { &raw_needle, &raw_from };
	int64_t raw_result = -100;
	const uint32_t hash = Variant::get_builtin_method_hash(Variant::STRING, StringName("find"));
	Variant::get_ptr_builtin_method_with_compatibility(Variant::STRING, StringName("find"), hash)(
			const_cast<String *>(&raw_base), raw_arguments, &raw_result, 2);
	EXPECT_EQ(raw_result, 1);

	// A static method reads no base.
	const Variant angle = 0.0;
	const Variant *angle_arguments[1] = { &angle };
	Variant vector = Vector2();
	Variant::get_validated_builtin_method(Variant::VECTOR2, StringName("from_angle"))(nullptr, angle_arguments, 1,
			&vector);
	EXPECT_TRUE(vector == Variant(Vector2(1, 0)));

	// A StringName base hands its text to the String operation.
	const StringName name = "hello";
	int64_t length = 0;
	Variant::get_ptr_builtin_method_with_compatibility(Variant::STRING_NAME, StringName("length"),
			Variant::get_builtin_method_hash(Variant::STRING_NAME, StringName("length")))(
			const_cast<StringName *>(&name), nullptr, &length, 0);
	EXPECT_EQ(length, 5);
}

TEST(VariantBuiltinMethods, DescriptionsNumberTheArguments) {
	const MethodInfo find = Variant::get_builtin_method_info(Variant::STRING, StringName("find"));
	EXPECT_EQ(text_of(find.name), "find");
	EXPECT_EQ(find.return_val.type, Variant::INT);
	EXPECT_EQ(find.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_EQ(find.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_CONST));
	ASSERT_EQ(find.arguments.size(), 2);
	EXPECT_EQ(text_of(find.arguments[0].name), "arg1");
	EXPECT_EQ(find.arguments[0].type, Variant::STRING);
	EXPECT_EQ(text_of(find.arguments[1].name), "arg2");
	EXPECT_EQ(find.arguments[1].type, Variant::INT);
	ASSERT_EQ(find.default_arguments.size(), 1);
	EXPECT_TRUE(find.default_arguments[0] == Variant(0));

	// A Variant result or argument is any type.
	const MethodInfo get = Variant::get_builtin_method_info(Variant::DICTIONARY, StringName("get"));
	EXPECT_EQ(get.return_val.type, Variant::NIL);
	EXPECT_EQ(get.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
	EXPECT_EQ(get.arguments[1].usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));

	// No result at all.
	const MethodInfo push_back = Variant::get_builtin_method_info(Variant::ARRAY, StringName("push_back"));
	EXPECT_EQ(push_back.return_val.type, Variant::NIL);
	EXPECT_EQ(push_back.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_EQ(push_back.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::ARRAY, StringName("push_back")), Variant::NIL);

	const MethodInfo num = Variant::get_builtin_method_info(Variant::STRING, StringName("num"));
	EXPECT_EQ(num.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_STATIC));
}

TEST(VariantBuiltinMethods, QueriesAndTheirReports) {
	EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::STRING, StringName("substr")), 2);
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::STRING, StringName("substr"), 1), Variant::INT);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::VECTOR2, StringName("normalized")), Variant::VECTOR2);
	EXPECT_FALSE(Variant::is_builtin_method_vararg(Variant::STRING, StringName("find")));

	ReportCapture capture;
	EXPECT_FALSE(Variant::has_builtin_method(Variant::STRING, StringName("jump")));
	EXPECT_EQ(capture.count(), 0u);

	EXPECT_FALSE(Variant::has_builtin_method(Variant::VARIANT_MAX, StringName("length")));
	EXPECT_EQ(capture.only().error, "Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).");
	capture.clear();

	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::STRING, StringName("substr"), 2), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Index p_argument = 2 is out of bounds (method->argument_count = 2).");
	capture.clear();

	EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::STRING, StringName("jump")), 0);
	EXPECT_EQ(capture.only().error, "Parameter \"method\" is null.");
	EXPECT_EQ(capture.only().function, "get_builtin_method_argument_count");
	capture.clear();

	EXPECT_EQ(Variant::get_builtin_method_info(Variant::STRING, StringName("jump")).name, String());
	EXPECT_EQ(Variant::get_validated_builtin_method(Variant::STRING, StringName("jump")), nullptr);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING, StringName("jump")), 0u);
	EXPECT_EQ(capture.count(), 3u);
}

TEST(VariantBuiltinMethods, ListsFollowRegistrationOrder) {
	List<MethodInfo> methods;
	Variant(Dictionary()).get_method_list(&methods);
	std::vector<std::string> names;
	for (const MethodInfo &method : methods) {
		names.push_back(text_of(method.name));
	}
	ASSERT_EQ(names.size(), 34u);
	const std::vector<std::string> first = { "size", "is_empty", "clear", "assign", "sort" };
	EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), first);
	EXPECT_EQ(names.back(), "recursive_equal");

	Object *object = memnew<Object>();
	const Variant value = object;
	List<MethodInfo> from_value;
	value.get_method_list(&from_value);
	List<MethodInfo> from_object;
	object->get_method_list(&from_object);
	EXPECT_EQ(from_value.size(), from_object.size());
	memdelete(object);
	List<MethodInfo> freed;
	value.get_method_list(&freed);
	EXPECT_EQ(freed.size(), 0);

	List<MethodInfo> nothing;
	Variant().get_method_list(&nothing);
	Variant(5).get_method_list(&nothing);
	EXPECT_EQ(nothing.size(), 0);
}

// The hash covers the signature traits only: names and default values do not enter it.
TEST(VariantBuiltinMethods, HashesCoverTheSignatureTraits) {
	uint32_t expected = hash_murmur3_one_32(1);
	expected = hash_murmur3_one_32(0, expected);
	expected = hash_murmur3_one_32(0, expected);
	expected = hash_murmur3_one_32(1, expected);
	expected = hash_murmur3_one_32(Variant::INT, expected);
	expected = hash_murmur3_one_32(0, expected);
	expected = hash_fmix32(expected);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::ARRAY, StringName("size")), expected);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::DICTIONARY, StringName("size")), expected);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING, StringName("length")), expected);
	EXPECT_NE(Variant::get_builtin_method_hash(Variant::VECTOR2, StringName("length")), expected);
}

TEST(VariantBuiltinMethods, OlderSignaturesAreFoundByTheirHash) {
	const StringName duplicate("duplicate");
	const uint32_t current = Variant::get_builtin_method_hash(Variant::PACKED_INT32_ARRAY, duplicate);
	// The older signature lacks only the const mark.
	uint32_t older = hash_murmur3_one_32(0);
	older = hash_murmur3_one_32(0, older);
	older = hash_murmur3_one_32(0, older);
	older = hash_murmur3_one_32(1, older);
	older = hash_murmur3_one_32(Variant::PACKED_INT32_ARRAY, older);
	older = hash_murmur3_one_32(0, older);
	older = hash_fmix32(older);
	ASSERT_NE(current, older);

	ReportCapture capture;
	const Variant::PTRBuiltInMethod current_call =
			Variant::get_ptr_builtin_method_with_compatibility(Variant::PACKED_INT32_ARRAY, duplicate, current);
	const Variant::PTRBuiltInMethod older_call =
			Variant::get_ptr_builtin_method_with_compatibility(Variant::PACKED_INT32_ARRAY, duplicate, older);
	EXPECT_NE(current_call, nullptr);
	EXPECT_NE(older_call, nullptr);
	EXPECT_NE(current_call, older_call);
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::PACKED_INT32_ARRAY, duplicate, current + 1),
			nullptr);
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::STRING, StringName("find"), 12345), nullptr);
	EXPECT_EQ(capture.count(), 0u);

	// Both work the same.
	PackedInt32Array source;
	source.push_back(4);
	PackedInt32Array copy;
	older_call(&source, nullptr, &copy, 0);
	EXPECT_EQ(copy.size(), 1);
	EXPECT_EQ(copy[0], 4);
}

struct Method_String_length_again : BuiltinMethodKind<Variant::STRING, false> {
	static constexpr const char *name = "length";
	static int64_t op(const String &) { return -1; }
};

struct Method_String_unknown_older : BuiltinMethodKind<Variant::STRING, true> {
	static constexpr const char *name = "no_current_method";
	static int64_t op(const String &) { return -1; }
};

// Refused registrations leave the table as it was, so they are safe to try on the live table.
TEST(VariantBuiltinMethods, SecondRegistrationOfANameIsRefused) {
	const uint32_t hash_before = Variant::get_builtin_method_hash(Variant::STRING, StringName("length"));
	List<MethodInfo> before;
	Variant("").get_method_list(&before);

	ReportCapture capture;
	register_builtin_method<Method_String_length_again>(Vector<String>(), Vector<Variant>());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"builtin_method_info[T::get_base_type()].has(name)\" is true.");
	EXPECT_EQ(capture.only().function, "register_builtin_method");
	EXPECT_EQ(capture.only().file, "core/variant/variant_call");
	capture.clear();

	register_builtin_compat_method<Method_String_unknown_older>(Vector<String>(), Vector<Variant>());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"!builtin_method_info[T::get_base_type()].has(name)\" is true.");
	EXPECT_EQ(capture.only().function, "register_builtin_compat_method");

	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING, StringName("length")), hash_before);
	EXPECT_FALSE(Variant::has_builtin_method(Variant::STRING, StringName("no_current_method")));
	List<MethodInfo> after;
	Variant("").get_method_list(&after);
	EXPECT_EQ(after.size(), before.size());
}

struct Method_String_three_arguments : BuiltinMethodKind<Variant::STRING, true> {
	// Read only when registered; this test builds the record alone.
	[[maybe_unused]] static constexpr const char *name = "three_arguments";
	static bool op(const String &, const String &, int32_t, const Variant &) { return true; }
};

TEST(VariantBuiltinMethods, RecordsDescribeTheOperationsSignature) {
	using Entries = builtin_method_detail::Entries<Method_String_three_arguments>::Type;
	const BuiltinMethodRecord record = Entries::make_record(Vector<String>(), variant_vector_of(Variant()));
	EXPECT_EQ(record.argument_count, 3);
	EXPECT_TRUE(record.is_const);
	EXPECT_FALSE(record.is_static);
	EXPECT_TRUE(record.has_return_type);
	EXPECT_EQ(record.return_type, Variant::BOOL);
	const Variant::Type expected[] = { Variant::STRING, Variant::INT, Variant::NIL };
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(record.get_argument_type(i), expected[i]);
	}
	for (int outside : { -1, 3, 4, 100 }) {
		EXPECT_EQ(record.get_argument_type(outside), Variant::NIL);
	}
	EXPECT_EQ(record.argument_names.size(), 0);
	EXPECT_EQ(record.default_arguments.size(), 1);
}

} // namespace
