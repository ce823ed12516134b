// Callables that stand for a built-in method of a value.
#include "core/math/vector2.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_callable.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

Callable method_of(const Variant &p_value, const char *p_method) {
	return Callable::create(p_value, StringName(p_method));
}

TEST(VariantCallable, CallsTheMethodOnACopyOfTheValue) {
	const Callable length = method_of(Vector2(3, 4), "length");
	ASSERT_TRUE(length.is_custom());
	EXPECT_TRUE(length.is_valid());
	EXPECT_EQ(String(length), String("Vector2::length"));
	EXPECT_TRUE(length.get_method() == StringName("length"));
	EXPECT_TRUE(length.get_object_id() == ObjectID());
	bool valid = false;
	EXPECT_EQ(length.get_argument_count(&valid), 0);
	EXPECT_TRUE(valid);

	Variant result;
	CallableCallError error;
	length.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(result == Variant(5.0));

	const Callable substr = method_of(String("abcdef"), "substr");
	const Variant from = 4;
	const Variant *arguments[1] = { &from };
	substr.callp(arguments, 1, result, error);
	EXPECT_TRUE(result == Variant("ef"));
	EXPECT_EQ(substr.get_argument_count(&valid), 2);
}

TEST(VariantCallable, SharedContainersSeeTheChange) {
	Array array;
	const Callable push_back = method_of(array, "push_back");
	const Variant item = 1;
	const Variant *arguments[1] = { &item };
	Variant result;
	CallableCallError error;
	push_back.callp(arguments, 1, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(array.size(), 1);
}

TEST(VariantCallable, EqualityAndOrderComeFromTheHash) {
	const Callable a = method_of(Vector2(1, 2), "length");
	const Callable b = method_of(Vector2(1, 2), "length");
	const Callable other_value = method_of(Vector2(2, 1), "length");
	const Callable other_signature = method_of(Vector2(1, 2), "normalized");
	EXPECT_TRUE(a == b);
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_FALSE(a == other_value);
	EXPECT_FALSE(a == other_signature);
	EXPECT_NE(a < other_value, other_value < a);

	// "angle" and "length" share every signature trait, so only the value tells them apart.
	EXPECT_TRUE(method_of(Vector2(1, 2), "angle") == a);

	const uint32_t value_hash = Variant(Vector2(1, 2)).hash();
	const uint32_t method_hash = Variant::get_builtin_method_hash(Variant::VECTOR2, StringName("length"));
	EXPECT_EQ(a.hash(), hash_murmur3_one_64(method_hash, value_hash));
}

TEST(VariantCallable, UnknownMethodsAreInvalid) {
	ReportCapture capture;
	const Callable missing = method_of(Vector2(), "jump");
	EXPECT_EQ(capture.count(), 1u);
	capture.clear();
	EXPECT_FALSE(missing.is_valid());
	bool valid = true;
	EXPECT_EQ(missing.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
	// The callable itself fails with the missing method; a Callable refuses to call an invalid custom
	// one before it gets there.
	Variant result = "untouched";
	CallableCallError error;
	missing.get_custom()->call(nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	EXPECT_TRUE(result == Variant("untouched"));
	EXPECT_EQ(capture.count(), 0u);
}

TEST(VariantCallable, CreateByValueType) {
	EXPECT_TRUE(Callable::create(Variant(), StringName("length")).is_standard());
	EXPECT_TRUE(Callable::create(Variant("abc"), StringName("length")).is_custom());
	ReportCapture capture;
	EXPECT_TRUE(Callable::create(Variant("abc"), StringName()).is_null());
	EXPECT_EQ(capture.only().message, "Method argument to Callable::create method must be a non-empty string.");
}

} // namespace
