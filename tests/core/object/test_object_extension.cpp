// Object's use of a native extension's class record: property access, the property list, the text
// form and the lookup of overridden virtual methods.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/object_zmextension.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "core/templates/list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The extension's own per-object data.
struct ExtensionInstance {
	Variant level = 1;
	std::vector<std::string> asked;
};

bool extension_set(void *p_instance, const StringName *p_name, const Variant *p_value) {
	if (*p_name != StringName("level")) {
		return false;
	}
	static_cast<ExtensionInstance *>(p_instance)->level = *p_value;
	return true;
}

bool extension_get(void *p_instance, const StringName *p_name, Variant *r_value) {
	if (*p_name != StringName("level")) {
		return false;
	}
	*r_value = static_cast<ExtensionInstance *>(p_instance)->level;
	return true;
}

const PropertyInfo extension_properties[] = { PropertyInfo(Variant::INT, "level") };

const PropertyInfo *extension_property_list(void *, uint32_t *r_count) {
	*r_count = 1;
	return extension_properties;
}

int property_lists_freed = 0;
void extension_free_property_list(void *, const PropertyInfo *, uint32_t p_count) {
	property_lists_freed += int(p_count);
}

void extension_to_string(void *, bool *r_valid, String *r_text) {
	*r_valid = true;
	*r_text = "extended";
}

int implementation_marker = 0;
void *virtual_by_hash(void *, const StringName *p_name, uint32_t p_hash) {
	return *p_name == StringName("_process") && p_hash == 77 ? &implementation_marker : nullptr;
}
void *virtual_by_name(void *, const StringName *p_name) {
	return *p_name == StringName("_process") ? &implementation_marker : nullptr;
}

class ObjectExtensionTest : public testing::Test {
protected:
	ObjectZMExtension extension;
	ExtensionInstance instance;
	Object *object = nullptr;

	void SetUp() override {
		extension.class_name = "ExtensionProbe";
		extension.parent_class_name = "Object";
		extension.is_abstract = true;
		extension.set = extension_set;
		extension.get = extension_get;
		extension.get_property_list = extension_property_list;
		extension.free_property_list2 = extension_free_property_list;
		extension.to_string = extension_to_string;
		Object::get_zmtype_static();
		Object::ensure_class_initialized_static();
		extension.create_zmtype();
		ClassDB::register_extension_class(&extension);
		object = memnew<Object>();
		ClassDB::set_object_extension_instance(object, "ExtensionProbe", &instance);
	}

	void TearDown() override {
		memdelete(object);
		ClassDB::unregister_extension_class("ExtensionProbe");
	}
};

TEST_F(ObjectExtensionTest, PropertiesAndTextComeFromTheExtension) {
	bool valid = false;
	object->set("level", 4, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(instance.level), 4);
	EXPECT_EQ(int64_t(object->get("level", &valid)), 4);
	EXPECT_TRUE(valid);
	object->set("other", 4, &valid);
	EXPECT_FALSE(valid);

	EXPECT_EQ(object->to_string(), "extended");

	property_lists_freed = 0;
	List<PropertyInfo> properties;
	object->get_property_list(&properties);
	ASSERT_GE(properties.size(), 2);
	EXPECT_EQ(properties.front()->get().name, "ExtensionProbe");
	EXPECT_EQ(properties.front()->get().usage, uint32_t(PROPERTY_USAGE_CATEGORY));
	EXPECT_EQ(properties.front()->next()->get().name, "level");
	EXPECT_EQ(property_lists_freed, 1);
}

TEST_F(ObjectExtensionTest, VirtualLookupPrefersTheHashAwareCallback) {
	void *slot = nullptr;
	// No lookup callback at all: absent.
	object->find_extension_virtual(77, slot, "_process");
	EXPECT_EQ(slot, Object::EXTENSION_VIRTUAL_ABSENT);

	extension.get_virtual = virtual_by_name;
	object->find_extension_virtual(77, slot, "_process");
	EXPECT_EQ(slot, &implementation_marker);

	// With the hash-aware lookup, the hash must match as well.
	extension.get_virtual2 = virtual_by_hash;
	object->find_extension_virtual(77, slot, "_process");
	EXPECT_EQ(slot, &implementation_marker);
	object->find_extension_virtual(78, slot, "_process");
	EXPECT_EQ(slot, Object::EXTENSION_VIRTUAL_ABSENT);
	object->find_extension_virtual(77, slot, "_ready");
	EXPECT_EQ(slot, Object::EXTENSION_VIRTUAL_ABSENT);
}

TEST(ObjectExtensionFreeTest, EngineObjectsHaveNoExtensionOverrides) {
	Object *object = memnew<Object>();
	void *slot = nullptr;
	object->find_extension_virtual(1, slot, "_process");
	EXPECT_EQ(slot, Object::EXTENSION_VIRTUAL_ABSENT);
	EXPECT_EQ(object->to_string(), "<Object#" + int_to_string(int64_t(object->get_instance_id())) + ">");
	memdelete(object);
}

// The same class, hidden from scripts.
class HiddenExtensionTest : public ObjectExtensionTest {
protected:
	void SetUp() override {
		extension.is_exposed = false;
		ObjectExtensionTest::SetUp();
	}
};

TEST_F(HiddenExtensionTest, OnlyItsOwnLibrarySeesTheHiddenClassName) {
	int library = 0;
	int other_library = 0;
	extension.library = &library;
	EXPECT_EQ(object->get_extension_class_name(&library), StringName("ExtensionProbe"));
	EXPECT_EQ(object->get_extension_class_name(&other_library), StringName("Object"));
}

} // namespace
