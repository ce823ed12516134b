// Variant construction from a type and arguments: defaults, copies, strict conversions and refusals.
#include "core/variant/variant.h"

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VariantConstruct : public testing::Test {
protected:
	static void SetUpTestSuite() { StringName::setup(); }
	static void TearDownTestSuite() { StringName::cleanup(); }
};

std::string type_name(Variant::Type p_type) {
	return text_of(Variant::get_type_name(p_type));
}

Variant construct(Variant::Type p_type, const std::vector<Variant> &p_arguments, CallableCallError &r_error,
		const Variant &p_initial = Variant()) {
	const Variant *pointers[4] = {};
	int count = 0;
	for (const Variant &argument : p_arguments) {
		pointers[count++] = &argument;
	}
	Variant result = p_initial;
	Variant::construct(p_type, result, pointers, count, r_error);
	return result;
}

TEST_F(VariantConstruct, NoArgumentsGiveTheDefaultValue) {
	for (int number = 0; number < Variant::VARIANT_MAX; number++) {
		const Variant::Type type = Variant::Type(number);
		CallableCallError error;
		error.error = CallableCallError::CALL_TOO_MANY_ARGS;
		const Variant result = construct(type, {}, error, Variant(String("old")));
		EXPECT_EQ(error.error, CallableCallError::CALL_OK) << type_name(type);
		EXPECT_EQ(result.get_type(), type) << type_name(type);
		EXPECT_TRUE(result.hash_compare(Variant::make_default(type))) << type_name(type);
	}
}

TEST_F(VariantConstruct, DefaultValues) {
	EXPECT_EQ(Variant::make_default(Variant::OBJECT).get_type(), Variant::OBJECT);
	EXPECT_TRUE(Variant::make_default(Variant::OBJECT).is_null());
	EXPECT_TRUE(Variant::make_default(Variant::COLOR).hash_compare(Variant(Color(0, 0, 0, 1))));
	EXPECT_TRUE(Variant::make_default(Variant::QUATERNION).hash_compare(Variant(Quaternion(0, 0, 0, 1))));
	EXPECT_TRUE(Variant::make_default(Variant::BASIS).hash_compare(Variant(Basis())));
	EXPECT_TRUE(Variant::make_default(Variant::PROJECTION).hash_compare(Variant(Projection())));
	// Every call makes a new container.
	EXPECT_FALSE(Variant::make_default(Variant::ARRAY).identity_compare(Variant::make_default(Variant::ARRAY)));
	EXPECT_FALSE(
			Variant::make_default(Variant::DICTIONARY).identity_compare(Variant::make_default(Variant::DICTIONARY)));

	for (int number : { int(Variant::VARIANT_MAX), -1 }) {
		ReportCapture capture;
		EXPECT_EQ(Variant::make_default(Variant::Type(number)).get_type(), Variant::NIL);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error,
				"Index p_type = " + std::to_string(number) + " is out of bounds (Variant::VARIANT_MAX = 39).");
	}
}

TEST_F(VariantConstruct, OneArgumentOfTheSameTypeIsCopied) {
	Array array;
	array.push_back(int64_t(1));
	CallableCallError error;
	const Variant copy = construct(Variant::ARRAY, { Variant(array) }, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(copy.identity_compare(Variant(array)));

	const Variant text = construct(Variant::STRING, { Variant(String("x")) }, error);
	EXPECT_EQ(text_of(text), "x");
}

TEST_F(VariantConstruct, StrictConversions) {
	struct Case {
		Variant::Type type;
		Variant argument;
		Variant expected;
	};
	Array elements;
	elements.push_back(int64_t(1));
	elements.push_back(int64_t(2));
	const Case cases[] = {
		{ Variant::INT, Variant(3.5), Variant(int64_t(3)) },
		{ Variant::INT, Variant(-3.5), Variant(int64_t(-3)) },
		{ Variant::INT, Variant(true), Variant(int64_t(1)) },
		{ Variant::BOOL, Variant(int64_t(2)), Variant(true) },
		{ Variant::FLOAT, Variant(int64_t(2)), Variant(2.0) },
		{ Variant::STRING, Variant(StringName("name")), Variant(String("name")) },
		{ Variant::STRING, Variant(NodePath("a/b")), Variant(String("a/b")) },
		{ Variant::STRING_NAME, Variant(String("name")), Variant(StringName("name")) },
		{ Variant::VECTOR2, Variant(Vector2i(1, 2)), Variant(Vector2(1, 2)) },
		{ Variant::VECTOR2I, Variant(Vector2(1.9f, -1.9f)), Variant(Vector2i(1, -1)) },
		{ Variant::PACKED_INT32_ARRAY, Variant(elements), Variant(PackedInt32Array{ 1, 2 }) },
		{ Variant::ARRAY, Variant(PackedInt64Array{ 1, 2 }), Variant(elements) },
	};
	for (const Case &test_case : cases) {
		CallableCallError error;
		const Variant result = construct(test_case.type, { test_case.argument }, error);
		EXPECT_EQ(error.error, CallableCallError::CALL_OK) << type_name(test_case.type);
		EXPECT_TRUE(result.hash_compare(test_case.expected))
				<< type_name(test_case.type) << " from " << text_of(test_case.argument.stringify()) << " gave "
				<< text_of(result.stringify());
	}

	// Only an object stands for nil.
	CallableCallError error;
	const Variant object = construct(Variant::OBJECT, { Variant() }, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(object.get_type(), Variant::OBJECT);
	EXPECT_TRUE(object.is_null());
}

TEST_F(VariantConstruct, RefusalsLeaveTheResultAlone) {
	struct Case {
		Variant::Type type;
		std::vector<Variant> arguments;
	};
	const Variant vector(Vector2(1, 2));
	const Variant number(int64_t(1));
	const Case cases[] = {
		{ Variant::VECTOR2, { number, number, number } },
		{ Variant::INT, { vector } },
		{ Variant::BOOL, { Variant() } },
		{ Variant::DICTIONARY, { Variant(Array()) } },
		{ Variant::STRING, { number, number } },
	};
	for (const Case &test_case : cases) {
		CallableCallError error;
		const Variant result = construct(test_case.type, test_case.arguments, error, Variant(String("old")));
		EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND) << type_name(test_case.type);
		EXPECT_EQ(error.argument, 0);
		EXPECT_EQ(error.expected, 0);
		EXPECT_EQ(text_of(result), "old") << type_name(test_case.type);
	}
}

TEST_F(VariantConstruct, NilTakesOnlyNil) {
	CallableCallError error;
	const Variant refused = construct(Variant::NIL, { Variant(int64_t(1)) }, error, Variant(String("old")));
	EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, Variant::NIL);
	EXPECT_EQ(text_of(refused), "old");

	CallableCallError accepted;
	const Variant nil = construct(Variant::NIL, { Variant() }, accepted, Variant(String("old")));
	EXPECT_EQ(accepted.error, CallableCallError::CALL_OK);
	EXPECT_EQ(nil.get_type(), Variant::NIL);
}

TEST_F(VariantConstruct, TypeOutOfRangeIsReportedAndChangesNothing) {
	for (int number : { int(Variant::VARIANT_MAX), -1 }) {
		CallableCallError error;
		error.error = CallableCallError::CALL_TOO_FEW_ARGS;
		Variant result = String("old");
		ReportCapture capture;
		Variant::construct(Variant::Type(number), result, nullptr, 0, error);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "construct");
		EXPECT_EQ(capture.only().file, "core/variant/variant_construct");
		EXPECT_EQ(capture.only().error,
				"Index p_type = " + std::to_string(number) + " is out of bounds (Variant::VARIANT_MAX = 39).");
		EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
		EXPECT_EQ(text_of(result), "old");
	}
}

} // namespace
