// Variant duplication: containers are copied (nested ones only when deep), packed arrays get their
// own holder, everything else is a plain copy.
#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

#include <gtest/gtest.h>

namespace {

class VariantDuplicate : public testing::Test {};

TEST_F(VariantDuplicate, NestedContainersAreCopiedOnlyWhenDeep) {
	Array inner;
	inner.push_back(int64_t(1));
	Array outer;
	outer.push_back(inner);
	const Variant value(outer);

	const Variant shallow = value.duplicate();
	ASSERT_EQ(shallow.get_type(), Variant::ARRAY);
	EXPECT_FALSE(shallow.identity_compare(value));
	EXPECT_TRUE(shallow.hash_compare(value));
	EXPECT_TRUE(Array(shallow)[0].identity_compare(Variant(inner)));

	const Variant deep = value.duplicate(true);
	EXPECT_FALSE(deep.identity_compare(value));
	EXPECT_TRUE(deep.hash_compare(value));
	EXPECT_FALSE(Array(deep)[0].identity_compare(Variant(inner)));

	Dictionary dictionary;
	dictionary[int64_t(1)] = inner;
	const Variant dictionary_value(dictionary);
	const Variant shallow_dictionary = dictionary_value.duplicate();
	EXPECT_FALSE(shallow_dictionary.identity_compare(dictionary_value));
	EXPECT_TRUE(Dictionary(shallow_dictionary)[int64_t(1)].identity_compare(Variant(inner)));
	const Variant deep_dictionary = dictionary_value.duplicate(true);
	EXPECT_FALSE(Dictionary(deep_dictionary)[int64_t(1)].identity_compare(Variant(inner)));
	EXPECT_TRUE(deep_dictionary.hash_compare(dictionary_value));
}

TEST_F(VariantDuplicate, PackedArraysGetTheirOwnHolder) {
	const Variant value(PackedInt32Array{ 1, 2 });
	const Variant copy = value.duplicate();
	EXPECT_FALSE(copy.identity_compare(value));
	EXPECT_TRUE(copy.hash_compare(value));
}

TEST_F(VariantDuplicate, OtherValuesAreThemselves) {
	Object *object = memnew<Object>();
	const Variant object_value(object);
	EXPECT_TRUE(object_value.duplicate(true).identity_compare(object_value));
	memdelete(object);

	const Variant callable(Callable(ObjectID(uint64_t(3)), StringName("run")));
	EXPECT_TRUE(callable.duplicate().hash_compare(callable));
	EXPECT_TRUE(Variant(int64_t(4)).duplicate(true).hash_compare(Variant(int64_t(4))));
	EXPECT_EQ(Variant().duplicate().get_type(), Variant::NIL);
}

} // namespace
