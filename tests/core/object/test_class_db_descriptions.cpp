// PropertyInfo and MethodInfo: defaults, dictionary forms, list conversion and the signature hash.
#include "core/object/property_info.h"

#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> keys_of(const Dictionary &p_dict) {
	std::vector<std::string> keys;
	for (const KeyValue<Variant, Variant> &entry : p_dict) {
		keys.push_back(text_of(entry.key));
	}
	return keys;
}

TEST(PropertyInfoTest, ResourceTypeHintNamesTheClass) {
	const PropertyInfo resource(Variant::OBJECT, "texture", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D",
			PROPERTY_USAGE_DEFAULT, StringName("Ignored"));
	EXPECT_EQ(text_of(resource.class_name), "Texture2D");
	const PropertyInfo other(Variant::OBJECT, "node", PROPERTY_HINT_NONE, "Texture2D", PROPERTY_USAGE_DEFAULT,
			StringName("Node"));
	EXPECT_EQ(text_of(other.class_name), "Node");
}

TEST(PropertyInfoTest, DictionaryFormRoundTripsInKeyOrder) {
	const PropertyInfo info(Variant::FLOAT, "speed", PROPERTY_HINT_RANGE, "1,512,1,or_greater",
			PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_READ_ONLY, StringName("Meters"));
	const Dictionary dict = info;
	EXPECT_EQ(keys_of(dict), (std::vector<std::string>{ "name", "class_name", "type", "hint", "hint_string", "usage" }));
	EXPECT_EQ(dict["class_name"].get_type(), Variant::STRING_NAME);
	EXPECT_EQ(dict["usage"], Variant(int64_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_READ_ONLY)));
	EXPECT_TRUE(PropertyInfo::from_dict(dict) == info);

	const PropertyInfo empty = PropertyInfo::from_dict(Dictionary());
	EXPECT_EQ(empty.type, Variant::NIL);
	EXPECT_EQ(text_of(empty.name), "");
	EXPECT_EQ(empty.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
}

TEST(MethodInfoTest, DictionaryFormRoundTripsExceptTheId) {
	MethodInfo info(Variant::INT, "move", PropertyInfo(Variant::VECTOR2, "to"), PropertyInfo(Variant::BOOL, "fast"));
	info.default_arguments.push_back(false);
	info.flags = METHOD_FLAG_NORMAL | METHOD_FLAG_CONST;
	info.id = 17;
	const Dictionary dict = info;
	EXPECT_EQ(keys_of(dict), (std::vector<std::string>{ "name", "args", "default_args", "flags", "id", "return" }));
	const Array args = dict["args"];
	EXPECT_EQ(args.get_typed_builtin(), Variant::DICTIONARY);
	ASSERT_EQ(args.size(), 2);

	const MethodInfo back = MethodInfo::from_dict(dict);
	EXPECT_EQ(text_of(back.name), "move");
	ASSERT_EQ(back.arguments.size(), 2);
	EXPECT_TRUE(back.arguments[0] == info.arguments[0]);
	EXPECT_TRUE(back.arguments[1] == info.arguments[1]);
	EXPECT_EQ(back.default_arguments.size(), 1);
	EXPECT_EQ(back.return_val.type, Variant::INT);
	EXPECT_EQ(back.flags, info.flags);
	EXPECT_EQ(back.id, 0);
}

TEST(MethodInfoTest, PropertyListsConvertToTypedArrays) {
	List<PropertyInfo> list;
	list.push_back(PropertyInfo(Variant::INT, "a"));
	list.push_back(PropertyInfo(Variant::STRING, "b"));
	const Array converted = convert_property_list(&list);
	EXPECT_EQ(converted.get_typed_builtin(), Variant::DICTIONARY);
	ASSERT_EQ(converted.size(), 2);
	EXPECT_EQ(text_of(Dictionary(converted[1])["name"]), "b");
	Vector<PropertyInfo> vector;
	EXPECT_EQ(convert_property_list(vector).size(), 0);
}

TEST(MethodInfoTest, SignatureHashOfAnEmptySignature) {
	uint32_t expected = HASH_MURMUR3_SEED;
	for (int i = 0; i < 5; i++) {
		expected = hash_murmur3_one_32(0, expected);
	}
	EXPECT_EQ(MethodInfo("anything").compute_signature_hash(), hash_fmix32(expected));
}

TEST(MethodInfoTest, SignatureHashFollowsTypesNotNames) {
	const MethodInfo base(Variant::NIL, "f", PropertyInfo(Variant::INT, "a"));
	const uint32_t hash = base.compute_signature_hash();

	MethodInfo renamed = base;
	renamed.name = "g";
	renamed.arguments.write[0].name = "b";
	renamed.arguments.write[0].hint = PROPERTY_HINT_RANGE;
	renamed.id = 3;
	EXPECT_EQ(renamed.compute_signature_hash(), hash);

	MethodInfo retyped = base;
	retyped.arguments.write[0].type = Variant::FLOAT;
	MethodInfo classed = base;
	classed.arguments.write[0].class_name = "Node";
	MethodInfo constant = base;
	constant.flags |= METHOD_FLAG_CONST;
	MethodInfo defaulted = base;
	defaulted.default_arguments.push_back(1);
	// A NIL result marked nil-is-variant is a Variant result.
	MethodInfo variant_result = base;
	variant_result.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
	for (const MethodInfo *changed : { &retyped, &classed, &constant, &defaulted, &variant_result }) {
		EXPECT_NE(changed->compute_signature_hash(), hash);
	}
}

} // namespace
