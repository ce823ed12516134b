// ClassDB: native extension classes, native structures, resource extensions and the clean-up.
#include "core/object/class_db.h"

#include "core/object/method_bind.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/object/object_zmextension.h"
#include "core/object/zmtype.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class EXTBase : public Object {
	ZMCLASS(EXTBase, Object);

public:
	int64_t get_seven() const { return 7; }

protected:
	static void _bind_methods() { ClassDB::bind_method(D_METHOD("get_seven"), &EXTBase::get_seven); }
};

class EXTAbstract : public Object {
	ZMCLASS(EXTAbstract, Object);
};

class EXTHidden : public Object {
	ZMCLASS(EXTHidden, Object);
};

class EXTHiddenChild : public EXTHidden {
	ZMCLASS(EXTHiddenChild, EXTHidden);
};

int instances_created = 0;

Object *create_base_instance(void *, bool p_notify_postinitialize) {
	instances_created++;
	return EXTBase::create_object(p_notify_postinitialize);
}

Object *create_legacy_instance(void *) {
	instances_created++;
	return EXTBase::create_object(true);
}

class ClassDBExtensionTest : public testing::Test {
protected:
	std::vector<std::unique_ptr<ObjectZMExtension>> records;
	std::vector<StringName> registered;

	static void SetUpTestSuite() {
		ClassDB::register_class<EXTBase>();
		ClassDB::register_abstract_class<EXTAbstract>();
		ClassDB::register_internal_class<EXTHidden>();
		EXTHiddenChild::ensure_class_initialized_static();
	}

	void TearDown() override {
		for (const StringName &name : registered) {
			if (ClassDB::class_exists(name)) {
				ClassDB::unregister_extension_class(name);
			}
		}
	}

	ObjectZMExtension *make(const char *p_name, const char *p_parent) {
		records.push_back(std::make_unique<ObjectZMExtension>());
		ObjectZMExtension *record = records.back().get();
		record->class_name = p_name;
		record->parent_class_name = p_parent;
		record->create_instance2 = create_base_instance;
		return record;
	}

	// As the extension interface does: the type record first, then the class.
	void add(ObjectZMExtension *p_record) {
		p_record->create_zmtype();
		ClassDB::register_extension_class(p_record);
		registered.push_back(p_record->class_name);
	}
};

TEST_F(ClassDBExtensionTest, ExtensionClassesJoinTheHierarchy) {
	ObjectZMExtension *record = make("ExtWidget", "EXTBase");
	add(record);
	EXPECT_TRUE(ClassDB::class_exists("ExtWidget"));
	EXPECT_EQ(text_of(ClassDB::get_parent_class("ExtWidget")), "EXTBase");
	EXPECT_TRUE(ClassDB::is_parent_class("ExtWidget", "Object"));
	EXPECT_EQ(ClassDB::get_api_type("ExtWidget"), ClassDB::API_EXTENSION);
	EXPECT_EQ(ClassDB::get_zmtype("ExtWidget"), record->zmtype);
	EXPECT_TRUE(ClassDB::can_instantiate("ExtWidget"));
	EXPECT_FALSE(ClassDB::is_abstract("ExtWidget"));
	// Methods of the engine parent are found through the extension class.
	EXPECT_NE(ClassDB::get_method("ExtWidget", "get_seven"), nullptr);

	instances_created = 0;
	Object *object = ClassDB::instantiate("ExtWidget");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(instances_created, 1);
	memdelete(object);
}

TEST_F(ClassDBExtensionTest, CreationFunctionComesFromTheNearestConcreteEngineClass) {
	ObjectZMExtension *abstract = make("ExtAbstractLayer", "EXTBase");
	abstract->is_abstract = true;
	add(abstract);
	// Its creation callbacks make it creatable although it has no creation function of its own.
	EXPECT_FALSE(ClassDB::is_abstract("ExtAbstractLayer"));
	ObjectZMExtension *concrete = make("ExtConcreteLayer", "ExtAbstractLayer");
	add(concrete);
	EXPECT_TRUE(ClassDB::can_instantiate("ExtConcreteLayer"));

	ReportCapture capture;
	ObjectZMExtension *refused = make("ExtOnAbstract", "EXTAbstract");
	refused->create_zmtype();
	ClassDB::register_extension_class(refused);
	EXPECT_EQ(capture.only().error, "Parameter \"concrete_ancestor->creation_func\" is null.");
	EXPECT_EQ(capture.only().message, "Extension class 'ExtOnAbstract' cannot extend native abstract class 'EXTAbstract'.");
	EXPECT_FALSE(ClassDB::class_exists("ExtOnAbstract"));

	ObjectZMExtension *allowed = make("ExtAbstractOnAbstract", "EXTAbstract");
	allowed->is_abstract = true;
	add(allowed);
	EXPECT_TRUE(ClassDB::class_exists("ExtAbstractOnAbstract"));
	EXPECT_FALSE(ClassDB::can_instantiate("ExtAbstractOnAbstract"));
}

TEST_F(ClassDBExtensionTest, AbstractnessDependsOnCallbacksToo) {
	ObjectZMExtension *record = make("ExtNoCallbacks", "EXTAbstract");
	record->is_abstract = true;
	record->create_instance2 = nullptr;
	add(record);
	EXPECT_TRUE(ClassDB::is_abstract("ExtNoCallbacks"));

	ObjectZMExtension *legacy = make("ExtLegacy", "EXTBase");
	legacy->create_instance2 = nullptr;
	legacy->create_instance_legacy = create_legacy_instance;
	add(legacy);
	instances_created = 0;
	Object *object = ClassDB::instantiate("ExtLegacy");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(instances_created, 1);
	memdelete(object);
}

TEST_F(ClassDBExtensionTest, ExposedClassesExposeTheirAncestors) {
	EXPECT_FALSE(ClassDB::is_class_exposed("EXTHidden"));
	ObjectZMExtension *hidden = make("ExtStillHidden", "EXTHidden");
	hidden->is_exposed = false;
	add(hidden);
	EXPECT_FALSE(ClassDB::is_class_exposed("EXTHidden"));

	ReportCapture capture;
	EXPECT_EQ(ClassDB::instantiate("ExtStillHidden"), nullptr);
	EXPECT_EQ(capture.only().message, "Class 'ExtStillHidden' isn't exposed.");
	hidden->instantiable_when_unexposed = true;
	Object *object = ClassDB::instantiate("ExtStillHidden");
	EXPECT_NE(object, nullptr);
	memdelete(object);

	// Both ancestors are unexposed; the walk exposes each of them.
	ObjectZMExtension *shown = make("ExtShown", "EXTHiddenChild");
	shown->is_abstract = true;
	add(shown);
	EXPECT_TRUE(ClassDB::is_class_exposed("EXTHiddenChild"));
	EXPECT_TRUE(ClassDB::is_class_exposed("EXTHidden"));
}

TEST_F(ClassDBExtensionTest, EditorLevelLibrariesGiveEditorExtensionClasses) {
	ObjectZMExtension *record = make("ExtEditorTool", "EXTBase");
	record->editor_level_class = true;
	add(record);
	EXPECT_EQ(ClassDB::get_api_type("ExtEditorTool"), ClassDB::API_EDITOR_EXTENSION);
}

TEST_F(ClassDBExtensionTest, RegistrationRefusalsKeepTheFirstRecord) {
	ObjectZMExtension *record = make("ExtTwice", "EXTBase");
	add(record);
	ObjectZMExtension *again = make("ExtTwice", "EXTAbstract");
	again->create_zmtype();
	ReportCapture capture;
	ClassDB::register_extension_class(again);
	EXPECT_EQ(capture.only().message, "Class already registered: 'ExtTwice'.");
	EXPECT_EQ(text_of(ClassDB::get_parent_class("ExtTwice")), "EXTBase");
	capture.clear();

	ObjectZMExtension *orphan = make("ExtOrphan", "ExtNowhere");
	ClassDB::register_extension_class(orphan);
	EXPECT_EQ(capture.only().message, "Parent class name for extension class not found: 'ExtNowhere'.");
	capture.clear();
	ClassDB::unregister_extension_class("ExtNowhere");
	EXPECT_EQ(capture.only().error, "Parameter \"c\" is null.");
	EXPECT_EQ(capture.only().message, "Class 'ExtNowhere' does not exist.");
}

TEST_F(ClassDBExtensionTest, CustomBindingsAndUnregistration) {
	ObjectZMExtension *record = make("ExtBound", "EXTBase");
	add(record);
	MethodBind *custom = create_method_bind(&EXTBase::get_seven);
	custom->set_name("seven");
	ClassDB::bind_method_custom("ExtBound", custom);
	EXPECT_EQ(ClassDB::get_method("ExtBound", "seven"), custom);

	// Without freeing, the binding's owner must free it.
	ClassDB::unregister_extension_class("ExtBound", false);
	EXPECT_FALSE(ClassDB::class_exists("ExtBound"));
	EXPECT_EQ(text_of(custom->get_name()), "seven");
	memdelete(custom);

	ReportCapture capture;
	MethodBind *lost = create_method_bind(&EXTBase::get_seven);
	lost->set_name("lost");
	ClassDB::bind_method_custom("ExtBound", lost);
	EXPECT_EQ(capture.only().message, "Couldn't bind custom method 'lost' for instance 'ExtBound'.");
}

TEST_F(ClassDBExtensionTest, ObjectsTakeTheExtensionsClass) {
	ObjectZMExtension *record = make("ExtAttached", "EXTBase");
	add(record);
	Object *object = EXTBase::create_object(true);
	int instance_data = 0;
	ClassDB::set_object_extension_instance(object, "ExtAttached", &instance_data);
	EXPECT_EQ(text_of(object->get_class_name()), "ExtAttached");
	EXPECT_TRUE(object->is_class("EXTBase"));
	memdelete(object);

	ReportCapture capture;
	Object *plain = EXTBase::create_object(true);
	ClassDB::set_object_extension_instance(plain, "EXTBase", &instance_data);
	EXPECT_EQ(capture.only().message, "Class 'EXTBase' has no native extension.");
	EXPECT_EQ(text_of(plain->get_class_name()), "EXTBase");
	memdelete(plain);
}

TEST(ClassDBRegistriesTest, NativeStructuresKeepTheirSize) {
	ClassDB::register_native_struct("TestGlyph", "int start = -1;int end = -1", 8);
	ClassDB::register_native_struct("TestGlyph", "int start = -1;int end = -1;int extra", 12);
	EXPECT_EQ(ClassDB::get_native_struct_size("TestGlyph"), 12u);
	ReportCapture capture;
	EXPECT_EQ(ClassDB::get_native_struct_size("TestNever"), 0u);
	EXPECT_EQ(capture.only().error, "Condition \"!native_structs.has(p_name)\" is true. Returning: 0");
}

TEST(ClassDBRegistriesTest, ResourceExtensionsKeepTheirFirstClass) {
	ClassDB::register_class<EXTBase>();
	ClassDB::add_resource_base_extension("extbase", "EXTBase");
	ClassDB::add_resource_base_extension("extbase", "Object");
	EXPECT_TRUE(ClassDB::is_resource_extension("extbase"));
	EXPECT_FALSE(ClassDB::is_resource_extension("never"));
	List<String> all;
	ClassDB::get_resource_base_extensions(&all);
	EXPECT_NE(all.find(String("extbase")), nullptr);
	// Ancestors and descendants of the resource class both read the extension.
	for (const char *related : { "EXTBase", "Object" }) {
		List<String> extensions;
		ClassDB::get_extensions_for_type(related, &extensions);
		EXPECT_NE(extensions.find(String("extbase")), nullptr) << related;
	}
	List<String> unrelated;
	ClassDB::get_extensions_for_type("EXTAbstract", &unrelated);
	EXPECT_EQ(unrelated.find(String("extbase")), nullptr);
}

// Runs in a fresh process: the clean-up frees every binding and type record, so nothing is left
// for the leak check at exit, and an emptied autorelease slot is reported and skipped.
TEST(ClassDBCleanupDeathTest, CleanupLeavesNothingBehind) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				ClassDB::register_class<EXTBase>();
				ClassDB::bind_compatibility_method(D_METHOD("get_seven"), &EXTBase::get_seven);
				ClassDB::set_property_default_value("EXTBase", "seven", 7);
				static ZMType *emptied_slot = nullptr;
				ZMType::autorelease(&emptied_slot);
				ClassDB::cleanup_defaults();
				ClassDB::cleanup();
				if (ClassDB::class_exists("EXTBase") || EXTBase::get_zmtype_static() != nullptr) {
					std::fprintf(stderr, "records survived the clean-up\n");
					std::_Exit(2);
				}
				// The rest of the engine's shutdown, in its order: the value tables, then the names.
				Variant::unregister_types();
				StringName::cleanup();
				std::exit(0);
			},
			testing::ExitedWithCode(0), "ZMType in autorelease pool was cleaned up before being auto-released\\. Ignoring\\.");
}

} // namespace
