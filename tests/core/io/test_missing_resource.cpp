// MissingResource and EncodedObjectAsID: recording properties in order, and the carried instance ID.
#include "core/io/missing_resource.h"

#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MissingResourceTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ClassDB::register_class<MissingResource>();
		ClassDB::register_class<EncodedObjectAsID>();
	}
};

TEST_F(MissingResourceTest, RecordsOnlyWhileRecording) {
	Ref<MissingResource> missing;
	missing.instantiate();
	bool valid = true;
	missing->set("alpha", 1, &valid);
	EXPECT_FALSE(valid);
	missing->get("alpha", &valid);
	EXPECT_FALSE(valid);

	missing->set_recording_properties(true);
	missing->set("alpha", 1);
	missing->set("beta", "text");
	missing->set("alpha", 2);
	missing->set("gamma", Variant());
	missing->set("resource_name", "named");
	missing->set_recording_properties(false);
	missing->set("alpha", 3);
	missing->set("delta", 4, &valid);
	EXPECT_FALSE(valid);

	EXPECT_EQ(int64_t(missing->get("alpha")), 3);
	EXPECT_EQ(text_of(missing->get_name()), "named") << "the registered setter takes the name";

	List<PropertyInfo> properties;
	missing->get_property_list(&properties);
	std::vector<std::string> recorded;
	bool category_seen = false;
	for (const PropertyInfo &property : properties) {
		if (property.name == "MissingResource") {
			category_seen = true;
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_CATEGORY));
		}
		if (property.name == "original_class" || property.name == "recording_properties") {
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_NONE));
		}
		if (property.name == "alpha" || property.name == "beta" || property.name == "gamma") {
			recorded.push_back(text_of(property.name) + ":" + text_of(Variant::get_type_name(Variant::Type(property.type))));
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
		}
	}
	EXPECT_TRUE(category_seen);
	EXPECT_EQ(recorded, (std::vector<std::string>{ "alpha:int", "beta:String", "gamma:Nil" }));
}

TEST_F(MissingResourceTest, SavesUnderTheOriginalClass) {
	Ref<MissingResource> missing;
	missing.instantiate();
	EXPECT_EQ(text_of(missing->get_class_for_saving()), "");
	missing->set_original_class("GoneClass");
	EXPECT_EQ(text_of(missing->get_class_for_saving()), "GoneClass");
	EXPECT_EQ(text_of(missing->get_class_name()), "MissingResource");
}

TEST_F(MissingResourceTest, EncodedObjectAsIdCarriesItsNumber) {
	Ref<EncodedObjectAsID> encoded;
	encoded.instantiate();
	EXPECT_EQ(uint64_t(encoded->get_object_id()), 0u);
	encoded->set("object_id", int64_t(12345));
	EXPECT_EQ(uint64_t(encoded->get_object_id()), 12345u);
	EXPECT_EQ(int64_t(encoded->get("object_id")), 12345);
}

} // namespace
