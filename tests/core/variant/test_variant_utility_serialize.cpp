// The serialisation utility functions: text and binary forms through all three call paths.
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/variant/array.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VariantUtilitySerialize, TextFormsRoundTrip) {
	EXPECT_EQ(text_of(utility("var_to_str", { -UTILITY_INF })), "inf_neg");
	EXPECT_EQ(text_of(utility("var_to_str", { Array{ int64_t(1), "a" } })), "[1, \"a\"]");
	EXPECT_EQ(utility("str_to_var", { String("") }).get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(utility("str_to_var", { String("5 and more") })), 5);
	EXPECT_EQ(int64_t(utility("str_to_var", { int64_t(42) })), 42) << "a non-String argument reads its text form";
	EXPECT_EQ(utility("str_to_var", { String("RID(5") }).get_type(), Variant::NIL) << "a cut-short form gives null";
	EXPECT_EQ(int64_t(call_utility_validated("str_to_var", { String("7") })), 7);
}

TEST(VariantUtilitySerialize, BinaryFormsRoundTrip) {
	ClassDB::register_class<EncodedObjectAsID>();
	const Variant bytes = utility("var_to_bytes", { Array{ int64_t(1), "two" } });
	ASSERT_EQ(bytes.get_type(), Variant::PACKED_BYTE_ARRAY);
	EXPECT_TRUE(utility("bytes_to_var", { bytes }).hash_compare(Array{ int64_t(1), "two" }));

	PackedByteArray longer = bytes;
	longer.push_back(0xAB);
	EXPECT_TRUE(utility("bytes_to_var", { longer }).hash_compare(Array{ int64_t(1), "two" }))
			<< "bytes after the value are ignored";

	ReportCapture capture;
	EXPECT_EQ(utility("bytes_to_var", { PackedByteArray() }).get_type(), Variant::NIL);
	EXPECT_EQ(capture.reports().front().error, "Condition \"len < 4\" is true. Returning: ERR_INVALID_DATA");

	ClassDB::register_class<RefCounted>();
	Ref<RefCounted> object;
	object.instantiate();
	const Variant whole = utility("var_to_bytes_with_objects", { Variant(object.ptr()) });
	EXPECT_EQ(utility("bytes_to_var", { whole }).get_type(), Variant::NIL);
	const Ref<RefCounted> copy = utility("bytes_to_var_with_objects", { whole });
	EXPECT_TRUE(copy.is_valid());
	const Ref<EncodedObjectAsID> id = utility("bytes_to_var", { utility("var_to_bytes", { Variant(object.ptr()) }) });
	ASSERT_TRUE(id.is_valid());
	EXPECT_EQ(id->get_object_id(), object->get_instance_id());
}

// The cases of each function through the three entry points.
TEST(VariantUtilitySerialize, EveryEntryPointGivesTheSameForms) {
	expect_utility_value("var_to_str", { -UTILITY_INF }, Variant("inf_neg"));
	expect_utility_value("var_to_str", { Variant("a\"b") }, Variant("\"a\\\"b\""));
	expect_utility_value("str_to_var", { String("") }, Variant());
	expect_utility_value("str_to_var", { String("  ; only a comment") }, Variant());
	expect_utility_value("str_to_var", { String("5 and more") }, Variant(int64_t(5)));
	expect_utility_value("str_to_var", { int64_t(42) }, Variant(int64_t(42)));
	expect_utility_value("hash", { Variant() }, Variant(int64_t(0)));
	expect_utility_value("hash", { Variant("text") }, Variant(int64_t(Variant("text").hash())));

	// The array has exactly the measured length, and decodes back whole.
	const Array value = Array{ int64_t(1), "two", 3.5 };
	int measured = 0;
	ASSERT_EQ(encode_variant(value, nullptr, measured, false), OK);
	const PackedByteArray bytes = PackedByteArray(utility("var_to_bytes", { value }));
	EXPECT_EQ(bytes.size(), measured);
	expect_utility_value("var_to_bytes", { value }, Variant(bytes));
	expect_utility_value("var_to_bytes_with_objects", { value }, Variant(bytes));
	EXPECT_TRUE(call_utility_ptr("bytes_to_var", { bytes }).hash_compare(value));
	EXPECT_TRUE(call_utility_validated("bytes_to_var_with_objects", { bytes }).hash_compare(value));

	// A value of another type reads as an empty array, and that decodes to nil.
	ReportCapture capture;
	expect_utility_value("bytes_to_var", { "not bytes" }, Variant());
	EXPECT_EQ(capture.count(), 3u);
}

} // namespace
