// The packed-array methods on every element type: narrowing in the three call forms, float equality,
// searches from negative positions, resize fill values, index reports, sorting and byte images.
#include "core/math/color.h"
#include "core/math/random_pcg.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/string_name.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/hex_of.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double PACKED_NAN = std::numeric_limits<double>::quiet_NaN();

Variant packed_call_on(Variant &r_base, const char *p_method, const std::vector<Variant> &p_arguments = {}) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Variant result;
	CallableCallError error;
	r_base.callp(StringName(p_method), pointers.data(), int(pointers.size()), result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
	return result;
}

// `push_back` of one script value through the checked, validated and pointer forms; the element read
// back by `get` must be the same each time.
void expect_push_back_stores(Variant::Type p_type, const Variant &p_value, const Variant &p_stored) {
	const StringName push_back("push_back");
	Variant checked;
	CallableCallError error;
	Variant::construct(p_type, checked, nullptr, 0, error);
	Variant validated = checked.duplicate();
	Variant pointer = checked.duplicate();
	packed_call_on(checked, "push_back", { p_value });

	const Variant *arguments[] = { &p_value };
	Variant result;
	VariantInternal::initialize(&result, Variant::BOOL);
	Variant::get_validated_builtin_method(p_type, push_back)(&validated, arguments, 1, &result);
	const uint32_t hash = Variant::get_builtin_method_hash(p_type, push_back);
	const void *raw_arguments[] = { VariantInternal::get_opaque_pointer(&p_value) };
	bool failed = true;
	Variant::get_ptr_builtin_method_with_compatibility(p_type, push_back, hash)(
			VariantInternal::get_opaque_pointer(&pointer), raw_arguments, &failed, 1);
	EXPECT_FALSE(failed);
	for (const Variant *array : { &checked, &validated, &pointer }) {
		expect_same_value(call_builtin(*array, "get", { 0 }), p_stored);
	}
}

TEST(BuiltinMethodsPacked, ElementsNarrowTheSameWayInEveryForm) {
	expect_push_back_stores(Variant::PACKED_INT32_ARRAY, int64_t(4294967301), 5);
	expect_push_back_stores(Variant::PACKED_INT32_ARRAY, int64_t(2147483648), int64_t(-2147483648));
	expect_push_back_stores(Variant::PACKED_BYTE_ARRAY, 300, 44);
	expect_push_back_stores(Variant::PACKED_BYTE_ARRAY, -1, 255);
	expect_push_back_stores(Variant::PACKED_INT64_ARRAY, int64_t(1) << 62, int64_t(1) << 62);
	expect_push_back_stores(Variant::PACKED_FLOAT32_ARRAY, 0.1, 0.10000000149011612);
	expect_push_back_stores(Variant::PACKED_FLOAT32_ARRAY, 16777217.0, 16777216.0);
	expect_push_back_stores(Variant::PACKED_FLOAT64_ARRAY, 0.1, 0.1);
	expect_push_back_stores(Variant::PACKED_STRING_ARRAY, String("é"), String("é"));
	expect_push_back_stores(Variant::PACKED_VECTOR2_ARRAY, Vector2(1, 2), Vector2(1, 2));
	expect_push_back_stores(Variant::PACKED_COLOR_ARRAY, Color(1, 0, 0, 0.5f), Color(1, 0, 0, 0.5f));
	// The checked form converts other script types.
	expect_method_cases({ { PackedInt32Array({ 7 }), "has", { 7.9 }, true }, { PackedFloat32Array({ 0.1f }), "has", { 0.1 }, true } });
}

TEST(BuiltinMethodsPacked, NanIsEqualToNothingAndZerosAreEqual) {
	for (const Variant &array : { Variant(PackedFloat32Array({ 1.0f, float(PACKED_NAN) })),
				 Variant(PackedFloat64Array({ 1.0, PACKED_NAN })) }) {
		expect_method_cases({
				{ array, "has", { PACKED_NAN }, false },
				{ array, "count", { PACKED_NAN }, 0 },
				{ array, "find", { PACKED_NAN }, -1 },
				{ array, "rfind", { PACKED_NAN }, -1 },
		});
		Variant copy = array.duplicate();
		EXPECT_FALSE(bool(packed_call_on(copy, "erase", { PACKED_NAN })));
		EXPECT_EQ(int64_t(packed_call_on(copy, "size")), 2);
	}
	expect_method_cases({
			{ PackedFloat64Array({ 0.0 }), "has", { -0.0 }, true },
			{ PackedFloat64Array({ 0.0 }), "find", { -0.0 }, 0 },
			{ PackedVector2Array({ Vector2(0, 1) }), "find", { Vector2(-0.0f, 1) }, 0 },
			{ PackedVector2Array({ Vector2(float(PACKED_NAN), 1) }), "count", { Vector2(float(PACKED_NAN), 1) }, 0 },
	});
}

TEST(BuiltinMethodsPacked, SearchesFromNegativePositions) {
	const Variant ints = PackedInt64Array({ 1, 2, 1, 2 });
	const Variant strings = PackedStringArray({ String("a"), String("b"), String("a") });
	expect_method_cases({
			{ ints, "find", { 1, -2 }, 2 },
			{ ints, "find", { 1, -5 }, -1 },
			{ ints, "find", { 1, 4 }, -1 },
			{ ints, "rfind", { 2 }, 3 },
			{ ints, "rfind", { 2, -2 }, 1 },
			{ ints, "rfind", { 2, -5 }, -1 },
			{ ints, "rfind", { 2, 4 }, -1 },
			{ strings, "rfind", { "a", -2 }, 0 },
			{ strings, "find", { "a", 1 }, 2 },
			{ PackedInt32Array(), "find", { 1 }, -1 },
			{ PackedInt32Array(), "rfind", { 1 }, -1 },
	});
}

TEST(BuiltinMethodsPacked, ResizeFillsWithTheElementDefault) {
	const std::vector<std::pair<Variant::Type, Variant>> fills = {
		{ Variant::PACKED_BYTE_ARRAY, 0 },
		{ Variant::PACKED_INT32_ARRAY, 0 },
		{ Variant::PACKED_INT64_ARRAY, 0 },
		{ Variant::PACKED_FLOAT32_ARRAY, 0.0 },
		{ Variant::PACKED_FLOAT64_ARRAY, 0.0 },
		{ Variant::PACKED_STRING_ARRAY, String() },
		{ Variant::PACKED_VECTOR2_ARRAY, Vector2() },
		{ Variant::PACKED_VECTOR3_ARRAY, Vector3() },
		{ Variant::PACKED_COLOR_ARRAY, Color(0, 0, 0, 1) },
		{ Variant::PACKED_VECTOR4_ARRAY, Vector4() },
	};
	for (const auto &[type, fill] : fills) {
		SCOPED_TRACE(Variant::get_type_name(type).utf8().get_data());
		Variant array;
		CallableCallError error;
		Variant::construct(type, array, nullptr, 0, error);
		EXPECT_EQ(int64_t(packed_call_on(array, "resize", { 3 })), 0);
		expect_same_value(call_builtin(array, "get", { 2 }), fill);
		ReportCapture capture;
		EXPECT_EQ(int64_t(packed_call_on(array, "resize", { -1 })), int64_t(ERR_INVALID_PARAMETER));
		EXPECT_EQ(int64_t(packed_call_on(array, "size")), 3);
		// get/set with bad indices: a report naming the type's body, the neutral value, no change.
		capture.clear();
		expect_same_value(call_builtin(array, "get", { -1 }), fill);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "func_" + std::string(Variant::get_type_name(type).utf8().get_data()) + "_get");
		EXPECT_EQ(capture.only().error, "Index p_index = -1 is out of bounds (p_instance->size() = 3).");
		capture.clear();
		Variant shared = array;
		packed_call_on(array, "set", { 5, fill });
		EXPECT_EQ(capture.only().function, "func_" + std::string(Variant::get_type_name(type).utf8().get_data()) + "_set");
		EXPECT_TRUE(array == shared);
	}
}

TEST(BuiltinMethodsPacked, InsertAndRemoveAtReportBadPositions) {
	ReportCapture capture;
	Variant array = PackedInt32Array({ 10, 20, 30 });
	EXPECT_EQ(int64_t(packed_call_on(array, "insert", { -1, 5 })), int64_t(ERR_INVALID_PARAMETER));
	EXPECT_EQ(capture.only().error, "Index p_pos = -1 is out of bounds (new_size = 4).");
	capture.clear();
	packed_call_on(array, "remove_at", { 3 });
	EXPECT_EQ(capture.only().error, "Index p_index = 3 is out of bounds (prev_size = 3).");
	EXPECT_TRUE(array == Variant(PackedInt32Array({ 10, 20, 30 })));
	capture.clear();
	EXPECT_EQ(int64_t(packed_call_on(array, "insert", { 3, 40 })), 0);
	packed_call_on(array, "remove_at", { 0 });
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(array == Variant(PackedInt32Array({ 20, 30, 40 })));
	Variant empty = PackedInt32Array();
	EXPECT_EQ(int64_t(packed_call_on(empty, "insert", { 1, 5 })), int64_t(ERR_INVALID_PARAMETER));
	EXPECT_EQ(capture.only().error, "Index p_pos = 1 is out of bounds (new_size = 1).");
}

TEST(BuiltinMethodsPacked, DuplicatesAndCopiesAreIndependentAfterAWrite) {
	Variant array = PackedVector3Array({ Vector3(1, 2, 3) });
	Variant copy = packed_call_on(array, "duplicate");
	Variant handle = array;
	packed_call_on(array, "set", { 0, Vector3() });
	packed_call_on(array, "append_array", { array });
	EXPECT_TRUE(copy == Variant(PackedVector3Array({ Vector3(1, 2, 3) })));
	// A copy of the value is the same array; `duplicate` is the way to a second one.
	EXPECT_TRUE(handle == array);
	EXPECT_EQ(int64_t(packed_call_on(array, "size")), 2);
	packed_call_on(array, "fill", { Vector3(7, 7, 7) });
	packed_call_on(array, "reverse");
	expect_same_value(call_builtin(array, "get", { 1 }), Vector3(7, 7, 7));
	packed_call_on(array, "clear");
	EXPECT_TRUE(bool(packed_call_on(array, "is_empty")));
}

TEST(BuiltinMethodsPacked, SortAndBinarySearch) {
	RandomPCG random(7);
	PackedInt64Array ints;
	PackedFloat64Array floats;
	std::vector<int64_t> expected_ints;
	std::vector<double> expected_floats;
	for (int i = 0; i < 100000; i++) {
		const int64_t value = int64_t(random.rand()) - int64_t(1u << 31);
		ints.push_back(value);
		expected_ints.push_back(value);
		floats.push_back(random.randf() - 0.5);
		expected_floats.push_back(floats[i]);
	}
	std::sort(expected_ints.begin(), expected_ints.end());
	std::sort(expected_floats.begin(), expected_floats.end());
	Variant int_array = ints;
	Variant float_array = floats;
	packed_call_on(int_array, "sort");
	packed_call_on(float_array, "sort");
	const PackedInt64Array sorted_ints = int_array;
	const PackedFloat64Array sorted_floats = float_array;
	EXPECT_TRUE(std::equal(expected_ints.begin(), expected_ints.end(), sorted_ints.ptr()));
	EXPECT_TRUE(std::equal(expected_floats.begin(), expected_floats.end(), sorted_floats.ptr()));

	Variant same_array = PackedInt32Array();
	packed_call_on(same_array, "resize", { 100000 });
	packed_call_on(same_array, "fill", { 9 });
	packed_call_on(same_array, "sort");
	EXPECT_EQ(int64_t(packed_call_on(same_array, "count", { 9 })), 100000);
	EXPECT_EQ(int64_t(call_builtin(same_array, "bsearch", { 9 })), 0);
	EXPECT_EQ(int64_t(call_builtin(same_array, "bsearch", { 9, false })), 100000);

	// NaNs end where the sort leaves them; the sort stays inside the array.
	PackedFloat32Array with_nans;
	for (int i = 0; i < 1000; i++) {
		with_nans.push_back(i % 3 == 0 ? float(PACKED_NAN) : float(random.randf()));
	}
	Variant nan_array = with_nans;
	{
		ReportCapture capture;
		packed_call_on(nan_array, "sort");
	}
	EXPECT_EQ(int64_t(packed_call_on(nan_array, "size")), 1000);

	Variant vectors = PackedVector2Array({ Vector2(1, 2), Vector2(0, 5), Vector2(1, 0) });
	packed_call_on(vectors, "sort");
	EXPECT_TRUE(vectors == Variant(PackedVector2Array({ Vector2(0, 5), Vector2(1, 0), Vector2(1, 2) })));
	Variant colors = PackedColorArray({ Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(1, 0, 0, 0.5f) });
	packed_call_on(colors, "sort");
	EXPECT_TRUE(colors == Variant(PackedColorArray({ Color(0, 1, 0, 1), Color(1, 0, 0, 0.5f), Color(1, 0, 0, 1) })));
	Variant strings = PackedStringArray({ String("b"), String("ab"), String("a") });
	packed_call_on(strings, "sort");
	EXPECT_TRUE(strings == Variant(PackedStringArray({ String("a"), String("ab"), String("b") })));
	expect_method_cases({
			{ vectors, "bsearch", { Vector2(1, 0) }, 1 },
			{ vectors, "bsearch", { Vector2(1, 0), false }, 2 },
			{ PackedByteArray(), "bsearch", { 3 }, 0 },
	});
}

TEST(BuiltinMethodsPacked, SliceCountsFromTheEnd) {
	ReportCapture capture;
	const Variant array = PackedInt32Array({ 1, 2, 3, 4 });
	expect_method_cases({
			{ array, "slice", { 1 }, PackedInt32Array({ 2, 3, 4 }) },
			{ array, "slice", { -3, -1 }, PackedInt32Array({ 2, 3 }) },
			{ array, "slice", { -10, 2 }, PackedInt32Array({ 1, 2 }) },
			{ array, "slice", { 2, 2 }, PackedInt32Array() },
	});
	EXPECT_EQ(capture.count(), 0u);
	expect_same_value(call_builtin(array, "slice", { 3, 1 }), PackedInt32Array());
	EXPECT_EQ(capture.count(), 1u);
}

TEST(BuiltinMethodsPacked, ToByteArrayGivesTheStoredBytes) {
	Variant floats = PackedFloat32Array();
	packed_call_on(floats, "push_back", { 0.1 });
	const struct {
		Variant array;
		const char *hex;
	} cases[] = {
		{ floats, "cdcccc3d" },
		{ PackedInt32Array({ 1, -1 }), "01000000ffffffff" },
		{ PackedStringArray({ String("ab"), String(), String::utf8("é") }), "61620000c3a900" },
		{ PackedInt64Array({ -2 }), "feffffffffffffff" },
		{ PackedFloat64Array({ 1.0 }), "000000000000f03f" },
		{ PackedVector2Array({ Vector2(1, -2) }), "0000803f000000c0" },
		{ PackedVector3Array({ Vector3() }), "000000000000000000000000" },
		{ PackedColorArray({ Color(1, 0, 0, 1) }), "0000803f00000000000000000000803f" },
		{ PackedVector4Array({ Vector4(0, 0, 0, 1) }), "0000000000000000000000000000803f" },
		{ PackedVector4Array(), "" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.hex);
		EXPECT_EQ(hex_of(PackedByteArray(call_builtin(c.array, "to_byte_array"))), c.hex);
	}
}

} // namespace

namespace {

// Sizes no buffer can hold are refused with a report; the array stays as it was.
TEST(BuiltinMethodsPacked, ImpossibleSizesAreRefused) {
	ReportCapture capture;
	for (int64_t size : { int64_t(1) << 62, INT64_MAX }) {
		SCOPED_TRACE(size);
		Variant array = PackedInt64Array({ 1, 2 });
		EXPECT_NE(int64_t(packed_call_on(array, "resize", { size })), 0);
		EXPECT_TRUE(array == Variant(PackedInt64Array({ 1, 2 })));
		EXPECT_GE(capture.count(), 1u);
		capture.clear();
	}
	Variant strings = PackedStringArray({ String("a") });
	EXPECT_EQ(int64_t(packed_call_on(strings, "insert", { INT64_MIN, "b" })), int64_t(ERR_INVALID_PARAMETER));
	packed_call_on(strings, "remove_at", { INT64_MAX });
	EXPECT_EQ(int64_t(packed_call_on(strings, "size")), 1);
	expect_same_value(call_builtin(strings, "slice", { INT64_MIN, INT64_MAX }), PackedStringArray({ String("a") }));
}

} // namespace
