// The pointer destructors: which types have one, and releasing raw values built by the pointer
// constructors.
#include "core/variant/variant.h"

#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <new>
#include <set>

namespace {

TEST(VariantDestruct, OnlyTypesOwningAResourceHaveADestructor) {
	const std::set<Variant::Type> owning = { Variant::STRING, Variant::STRING_NAME, Variant::NODE_PATH,
		Variant::CALLABLE, Variant::SIGNAL, Variant::DICTIONARY, Variant::ARRAY, Variant::PACKED_BYTE_ARRAY,
		Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY, Variant::PACKED_FLOAT32_ARRAY,
		Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY, Variant::PACKED_VECTOR2_ARRAY,
		Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY };
	for (int number = 0; number < Variant::VARIANT_MAX; number++) {
		const Variant::Type type = Variant::Type(number);
		EXPECT_EQ(Variant::get_ptr_destructor(type) != nullptr, owning.count(type) == 1)
				<< text_of(Variant::get_type_name(type));
	}
}

TEST(VariantDestruct, ABadTypeIsReported) {
	ReportCapture capture;
	EXPECT_EQ(Variant::get_ptr_destructor(Variant::VARIANT_MAX), nullptr);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).");
	EXPECT_EQ(capture.only().function, "get_ptr_destructor");
	EXPECT_EQ(capture.only().file, "core/variant/variant_destruct");
}

// Builds raw values with the pointer constructors and releases them with the destructors; the leak
// checker confirms that the last release frees the buffers.
TEST(VariantDestruct, TheLastCopyReleasesTheStrings) {
	const PackedStringArray strings{ String("first"), String("second") };
	const void *source[] = { &strings };
	alignas(PackedStringArray) unsigned char first_storage[sizeof(PackedStringArray)];
	alignas(PackedStringArray) unsigned char second_storage[sizeof(PackedStringArray)];
	Variant::get_ptr_constructor(Variant::PACKED_STRING_ARRAY, 1)(first_storage, source);
	Variant::get_ptr_constructor(Variant::PACKED_STRING_ARRAY, 1)(second_storage, source);
	const PackedStringArray *second = std::launder(reinterpret_cast<PackedStringArray *>(second_storage));

	const Variant::PtrDestructorFunc destroy = Variant::get_ptr_destructor(Variant::PACKED_STRING_ARRAY);
	destroy(first_storage);
	EXPECT_EQ(second->ptr(), strings.ptr());
	EXPECT_EQ(text_of((*second)[1]), "second");
	destroy(second_storage);
	EXPECT_EQ(text_of(strings[0]), "first");

	const String text("text");
	const void *text_source[] = { &text };
	alignas(String) unsigned char text_storage[sizeof(String)];
	Variant::get_ptr_constructor(Variant::STRING, 1)(text_storage, text_source);
	Variant::get_ptr_destructor(Variant::STRING)(text_storage);

	const Array array{ Variant(String("element")) };
	const void *array_source[] = { &array };
	alignas(PackedVector2Array) unsigned char vectors[sizeof(PackedVector2Array)];
	Variant::get_ptr_constructor(Variant::PACKED_VECTOR2_ARRAY, 2)(vectors, array_source);
	Variant::get_ptr_destructor(Variant::PACKED_VECTOR2_ARRAY)(vectors);
	alignas(Array) unsigned char array_storage[sizeof(Array)];
	Variant::get_ptr_constructor(Variant::ARRAY, 1)(array_storage, array_source);
	Variant::get_ptr_destructor(Variant::ARRAY)(array_storage);
	EXPECT_EQ(array.size(), 1);
}

TEST(VariantDestruct, NamesAndPathsDropTheirReference) {
	const String text("raw name");
	const void *source[] = { &text };
	alignas(StringName) unsigned char storage[sizeof(StringName)];
	Variant::get_ptr_constructor(Variant::STRING_NAME, 2)(storage, source);
	const StringName *name = std::launder(reinterpret_cast<StringName *>(storage));
	const StringName held(*name);
	EXPECT_EQ(held.data_unique_pointer(), name->data_unique_pointer());
	Variant::get_ptr_destructor(Variant::STRING_NAME)(storage);
	EXPECT_EQ(held, StringName("raw name"));

	// The empty name owns nothing.
	Variant::get_ptr_constructor(Variant::STRING_NAME, 0)(storage, nullptr);
	Variant::get_ptr_destructor(Variant::STRING_NAME)(storage);

	const NodePath path("a/b");
	const void *path_source[] = { &path };
	alignas(NodePath) unsigned char path_storage[sizeof(NodePath)];
	Variant::get_ptr_constructor(Variant::NODE_PATH, 1)(path_storage, path_source);
	Variant::get_ptr_destructor(Variant::NODE_PATH)(path_storage);
	EXPECT_EQ(text_of(path), "a/b");
}

} // namespace
