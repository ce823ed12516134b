// The constructors of Dictionary, Array and the packed arrays: sharing, typed containers, element
// conversions, and the new holder every packed-array construction makes.
#include "core/variant/variant.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/variant_construct_forms.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Variant typed_array(const Array &p_base, Variant::Type p_type, const Variant &p_class_name) {
	return checked(Variant::ARRAY, { Variant(p_base), Variant(int64_t(p_type)), p_class_name, Variant() });
}

TEST(VariantConstructContainers, CopiesShareTheContainer) {
	Array array;
	const Variant shared = checked(Variant::ARRAY, { Variant(array) });
	shared.operator Array().push_back(int64_t(1));
	EXPECT_EQ(array.size(), 1);

	Dictionary dictionary;
	const Variant shared_dictionary =
			construct_validated({ Variant::DICTIONARY, 1, { Variant(dictionary) } }, Variant(String("old")));
	shared_dictionary.operator Dictionary()[int64_t(1)] = int64_t(2);
	EXPECT_EQ(dictionary.size(), 1);

	// An empty constructor gives the result new data; the old container keeps its contents.
	Variant result = array;
	Variant::get_validated_constructor(Variant::ARRAY, 0)(&result, nullptr);
	EXPECT_EQ(result.operator Array().size(), 0);
	EXPECT_EQ(array.size(), 1);
	Variant dictionary_result = dictionary;
	CallableCallError error;
	Variant::construct(Variant::DICTIONARY, dictionary_result, nullptr, 0, error);
	EXPECT_EQ(dictionary_result.operator Dictionary().size(), 0);
	EXPECT_EQ(dictionary.size(), 1);
}

TEST(VariantConstructContainers, TypedArraysAreNewContainers) {
	Array base;
	base.push_back(int64_t(1));
	base.push_back(2.5);
	base.push_back(true);
	const Variant typed = typed_array(base, Variant::INT, Variant(String()));
	const Array result = typed.operator Array();
	EXPECT_FALSE(result.is_same_instance(base));
	EXPECT_EQ(result.get_typed_builtin(), Variant::INT);
	EXPECT_EQ(text(typed), "[1, 2, 1]");
	EXPECT_FALSE(base.is_typed());
	EXPECT_EQ(text(Variant(base)), "[1, 2.5, true]");
	base.push_back(int64_t(4));
	EXPECT_EQ(result.size(), 3);

	// Even a base of exactly the requested type gives a new container.
	const Array again = typed_array(result, Variant::INT, Variant(StringName())).operator Array();
	EXPECT_FALSE(again.is_same_instance(result));
	EXPECT_TRUE(again.is_same_typed(result));

	// The Array reports what it cannot take; the constructor still completes.
	{
		ReportCapture capture;
		const Array untyped = typed_array(base, Variant::INT, Variant(StringName("Node"))).operator Array();
		EXPECT_FALSE(untyped.is_typed());
		EXPECT_EQ(untyped.size(), base.size());
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message, "Class names can only be set for type OBJECT");
	}
	{
		ReportCapture capture;
		Array vectors;
		vectors.push_back(Vector2(1, 2));
		const Array empty = typed_array(vectors, Variant::INT, Variant(StringName())).operator Array();
		EXPECT_EQ(empty.get_typed_builtin(), Variant::INT);
		EXPECT_EQ(empty.size(), 0);
		EXPECT_EQ(capture.count(), 1u);
	}
}

TEST(VariantConstructContainers, TypedDictionariesAreNewContainers) {
	Dictionary base;
	base[int64_t(1)] = int64_t(2);
	const Variant typed = checked(Variant::DICTIONARY,
			{ Variant(base), Variant(int64_t(Variant::INT)), Variant(StringName()), Variant(),
					Variant(int64_t(Variant::FLOAT)), Variant(StringName()), Variant() });
	const Dictionary result = typed.operator Dictionary();
	EXPECT_EQ(result.get_typed_key_builtin(), Variant::INT);
	EXPECT_EQ(result.get_typed_value_builtin(), Variant::FLOAT);
	EXPECT_EQ(result[int64_t(1)].get_type(), Variant::FLOAT);
	EXPECT_FALSE(base.is_typed());
	base[int64_t(3)] = int64_t(4);
	EXPECT_EQ(result.size(), 1);

	ReportCapture capture;
	const Dictionary untyped = checked(Variant::DICTIONARY,
			{ Variant(base), Variant(int64_t(Variant::INT)), Variant(StringName("Node")), Variant(),
					Variant(int64_t(Variant::NIL)), Variant(StringName()), Variant() })
									   .operator Dictionary();
	EXPECT_FALSE(untyped.is_typed());
	EXPECT_EQ(untyped.size(), 2);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().message, "Class names can only be set for type OBJECT.");
}

TEST(VariantConstructContainers, ArraysFromPackedArrays) {
	struct Case {
		int constructor;
		Variant packed;
		const char *expected;
		Variant::Type element_type;
	};
	const Case cases[] = {
		{ 3, Variant(PackedByteArray{ 255, 0 }), "[255, 0]", Variant::INT },
		{ 4, Variant(PackedInt32Array{ -1, 2147483647 }), "[-1, 2147483647]", Variant::INT },
		{ 5, Variant(PackedInt64Array{ INT64_MIN }), "[-9223372036854775808]", Variant::INT },
		{ 6, Variant(PackedFloat32Array{ 0.5f }), "[0.5]", Variant::FLOAT },
		{ 7, Variant(PackedFloat64Array{ 0.25 }), "[0.25]", Variant::FLOAT },
		{ 8, Variant(PackedStringArray{ String("a") }), "[\"a\"]", Variant::STRING },
		{ 9, Variant(PackedVector2Array{ Vector2(1, 2) }), "[(1.0, 2.0)]", Variant::VECTOR2 },
		{ 10, Variant(PackedVector3Array{ Vector3(1, 2, 3) }), "[(1.0, 2.0, 3.0)]", Variant::VECTOR3 },
		{ 11, Variant(PackedColorArray{ Color(1, 0, 0, 1) }), "[(1.0, 0.0, 0.0, 1.0)]", Variant::COLOR },
		{ 12, Variant(PackedVector4Array{ Vector4(1, 2, 3, 4) }), "[(1.0, 2.0, 3.0, 4.0)]", Variant::VECTOR4 },
	};
	for (const Case &test_case : cases) {
		const Variant built =
				construct_validated({ Variant::ARRAY, test_case.constructor, { test_case.packed } }, Variant(String("x")));
		const Array array = built.operator Array();
		EXPECT_FALSE(array.is_typed());
		EXPECT_EQ(text(built), test_case.expected);
		EXPECT_EQ(array[0].get_type(), test_case.element_type) << test_case.expected;
		EXPECT_TRUE(same_typed_value(built, checked(Variant::ARRAY, { test_case.packed })));

		const Variant empty = construct_validated(
				{ Variant::ARRAY, test_case.constructor, { construct_validated({ test_case.packed.get_type(), 0, {} }) } });
		EXPECT_EQ(empty.operator Array().size(), 0);
	}
	EXPECT_EQ(text(construct_pointer({ Variant::ARRAY, 3, { Variant(PackedByteArray{ 255, 0 }) } })), "[255, 0]");
}

// Element conversions of the packed arrays built from an Array.
TEST(VariantConstructContainers, PackedArraysConvertEachElement) {
	struct Case {
		Variant::Type type;
		Array elements;
		const char *expected;
	};
	const Case cases[] = {
		{ Variant::PACKED_BYTE_ARRAY,
				{ Variant(int64_t(256)), Variant(int64_t(-1)), Variant(3.9), Variant(-3.9), Variant(String("300")),
						Variant(true), Variant(), Variant(Vector2(1, 2)) },
				"[0, 255, 3, 253, 44, 1, 0, 0]" },
		{ Variant::PACKED_INT32_ARRAY,
				{ Variant(int64_t(2147483648)), Variant(int64_t(-2147483649)), Variant(String("4294967297")),
						Variant(1.9), Variant(-1.9) },
				"[-2147483648, 2147483647, 1, 1, -1]" },
		{ Variant::PACKED_INT64_ARRAY, { Variant(-2.5), Variant(true), Variant(String("12")), Variant(Vector2()) },
				"[-2, 1, 12, 0]" },
		{ Variant::PACKED_FLOAT32_ARRAY, { Variant(int64_t(16777217)), Variant(0.5), Variant(true) },
				"[16777216.0, 0.5, 1.0]" },
		{ Variant::PACKED_FLOAT64_ARRAY, { Variant(int64_t(9007199254740993)), Variant(String("2.5")) },
				"[9007199254740992.0, 2.5]" },
		{ Variant::PACKED_STRING_ARRAY, { Variant(int64_t(1)), Variant(), Variant(true) },
				"[\"1\", \"<null>\", \"true\"]" },
		{ Variant::PACKED_VECTOR2_ARRAY, { Variant(Vector3(1, 2, 3)), Variant(Vector2i(4, 5)), Variant(int64_t(7)) },
				"[(1.0, 2.0), (4.0, 5.0), (0.0, 0.0)]" },
		{ Variant::PACKED_VECTOR3_ARRAY, { Variant(Vector2(1, 2)), Variant(Vector4i(1, 2, 3, 4)) },
				"[(1.0, 2.0, 0.0), (1.0, 2.0, 3.0)]" },
		{ Variant::PACKED_VECTOR4_ARRAY, { Variant(Vector3(1, 2, 3)) }, "[(1.0, 2.0, 3.0, 0.0)]" },
		{ Variant::PACKED_COLOR_ARRAY,
				{ Variant(int64_t(4278190335)), Variant(1.0), Variant(true), Variant(String("#00ff00")) },
				"[(1.0, 0.0, 0.0, 1.0), (0.0, 0.0, 0.0, 1.0), (0.0, 0.0, 0.0, 1.0), (0.0, 1.0, 0.0, 1.0)]" },
	};
	for (const Case &test_case : cases) {
		const FormCase from_array = { test_case.type, 2, { Variant(test_case.elements) } };
		const Variant validated = construct_validated(from_array, Variant(String("x")));
		EXPECT_EQ(validated.get_type(), test_case.type);
		EXPECT_EQ(text(validated), test_case.expected);
		EXPECT_TRUE(same_typed_value(validated, construct_pointer(from_array))) << test_case.expected;
		EXPECT_TRUE(same_typed_value(validated, checked(test_case.type, { Variant(test_case.elements) }))) << test_case.expected;
		EXPECT_EQ(construct_validated({ test_case.type, 2, { Variant(Array()) } }).get_type(), test_case.type);
		EXPECT_TRUE(construct_validated({ test_case.type, 2, { Variant(Array()) } }).is_zero());
	}

	ReportCapture capture;
	const Variant unknown = construct_validated({ Variant::PACKED_COLOR_ARRAY, 2,
			{ Variant(Array{ Variant(String("no such colour")), Variant(String("red")) }) } });
	EXPECT_EQ(text(unknown), "[(0.0, 0.0, 0.0, 1.0), (1.0, 0.0, 0.0, 1.0)]");
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().message, "Invalid color name: no such colour.");
}

TEST(VariantConstructContainers, PackedCopiesShareTheBufferUntilWritten) {
	const PackedInt32Array source{ 1, 2, 3 };
	const FormCase copy = { Variant::PACKED_INT32_ARRAY, 1, { Variant(source) } };
	CallableCallError error;
	for (const Variant &built :
			{ construct_checked(copy.type, copy.arguments, error), construct_validated(copy), construct_pointer(copy) }) {
		EXPECT_EQ(VariantInternal::get<PackedInt32Array>(&built)->ptr(), source.ptr());
	}

	Variant result = construct_validated(copy);
	VariantInternal::get<PackedInt32Array>(&result)->set(0, 9);
	EXPECT_EQ(source[0], 1);
	EXPECT_EQ(text(result), "[9, 2, 3]");
}

// A holder another Variant shares keeps its array: every form gives the result a holder of its own.
TEST(VariantConstructContainers, PackedResultsGetANewHolder) {
	Array elements;
	elements.push_back(int64_t(5));
	const FormCase cases[] = {
		{ Variant::PACKED_BYTE_ARRAY, 0, {} },
		{ Variant::PACKED_BYTE_ARRAY, 1, { Variant(PackedByteArray{ 7 }) } },
		{ Variant::PACKED_BYTE_ARRAY, 2, { Variant(elements) } },
	};
	for (const FormCase &test_case : cases) {
		for (int form = 0; form < 2; form++) {
			Variant result = PackedByteArray{ 1, 2 };
			const Variant other = result;
			if (form == 0) {
				CallableCallError error;
				std::vector<const Variant *> pointers;
				for (const Variant &argument : test_case.arguments) {
					pointers.push_back(&argument);
				}
				Variant::construct(test_case.type, result, pointers.data(), int(pointers.size()), error);
			} else {
				std::vector<const Variant *> pointers;
				for (const Variant &argument : test_case.arguments) {
					pointers.push_back(&argument);
				}
				Variant::get_validated_constructor(test_case.type, test_case.constructor)(&result, pointers.data());
			}
			EXPECT_EQ(text(other), "[1, 2]");
			EXPECT_NE(VariantInternal::get<PackedByteArray>(&result), VariantInternal::get<PackedByteArray>(&other));
		}
	}
}

TEST(VariantConstructContainers, NoArgumentsGiveEmptyPackedArrays) {
	for (int number = Variant::PACKED_BYTE_ARRAY; number < Variant::VARIANT_MAX; number++) {
		const Variant::Type type = Variant::Type(number);
		CallableCallError error;
		error.argument = 3;
		const Variant empty = construct_checked(type, {}, error, Variant(String("x")));
		EXPECT_EQ(empty.get_type(), type);
		EXPECT_TRUE(empty.is_zero());
		EXPECT_EQ(error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(error.argument, 3);
	}
}

} // namespace
