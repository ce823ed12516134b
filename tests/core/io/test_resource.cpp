// Resource: paths and the path cache, scene-unique ids, "changed" blocking, copying and duplication.
#include "core/io/resource.h"

#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

namespace {

// A resource with one stored value property and one stored resource property of each duplication kind.
class ResourceTestItem : public Resource {
	ZMCLASS(ResourceTestItem, Resource);

	Variant value;
	Ref<Resource> child;
	Ref<Resource> always_copied;
	Ref<Resource> never_copied;

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("set_value", "value"), &ResourceTestItem::set_value);
		ClassDB::bind_method(D_METHOD("get_value"), &ResourceTestItem::get_value);
		ClassDB::bind_method(D_METHOD("set_child", "child"), &ResourceTestItem::set_child);
		ClassDB::bind_method(D_METHOD("get_child"), &ResourceTestItem::get_child);
		ClassDB::bind_method(D_METHOD("set_always", "child"), &ResourceTestItem::set_always);
		ClassDB::bind_method(D_METHOD("get_always"), &ResourceTestItem::get_always);
		ClassDB::bind_method(D_METHOD("set_never", "child"), &ResourceTestItem::set_never);
		ClassDB::bind_method(D_METHOD("get_never"), &ResourceTestItem::get_never);
		ADD_PROPERTY(PropertyInfo(Variant::NIL, "value", PROPERTY_HINT_NONE, "",
							 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT),
				"set_value", "get_value");
		ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "child"), "set_child", "get_child");
		ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "always", PROPERTY_HINT_NONE, "",
							 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_ALWAYS_DUPLICATE),
				"set_always", "get_always");
		ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "never", PROPERTY_HINT_NONE, "",
							 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE),
				"set_never", "get_never");
	}

public:
	int path_changes = 0;
	int changes_seen = 0;
	void path_changed() override { path_changes++; }
	void count_change() { changes_seen++; }

	void set_value(const Variant &p_value) {
		value = p_value;
		emit_changed();
	}
	Variant get_value() const { return value; }
	void set_child(const Ref<Resource> &p_child) { child = p_child; }
	Ref<Resource> get_child() const { return child; }
	void set_always(const Ref<Resource> &p_child) { always_copied = p_child; }
	Ref<Resource> get_always() const { return always_copied; }
	void set_never(const Ref<Resource> &p_child) { never_copied = p_child; }
	Ref<Resource> get_never() const { return never_copied; }
};

class ResourceTest : public testing::Test {
protected:
	void SetUp() override {
		ClassDB::register_class<Resource>();
		ClassDB::register_class<ResourceTestItem>();
	}

	static Ref<ResourceTestItem> item(const String &p_path = String()) {
		Ref<ResourceTestItem> resource;
		resource.instantiate();
		if (!p_path.is_empty()) {
			resource->set_path(p_path);
		}
		return resource;
	}
};

TEST_F(ResourceTest, SetPathEntersTheCacheAndRefusesAPathAnotherResourceHolds) {
	Ref<ResourceTestItem> first = item("res://resource_test/a.res");
	EXPECT_EQ(first->path_changes, 1);
	EXPECT_EQ(ResourcePathCache::lookup("res://resource_test/a.res"), first);
	first->set_path("res://resource_test/a.res");
	EXPECT_EQ(first->path_changes, 1);

	Ref<ResourceTestItem> second = item();
	{
		ReportCapture capture;
		second->set_path("res://resource_test/a.res");
		EXPECT_EQ(capture.only().message,
				"Another resource is loaded from path 'res://resource_test/a.res' (possible cyclic resource "
				"inclusion).");
	}
	EXPECT_EQ(second->get_path(), "");
	EXPECT_EQ(second->path_changes, 0);
	EXPECT_EQ(ResourcePathCache::lookup("res://resource_test/a.res"), first);

	second->take_over_path("res://resource_test/a.res");
	EXPECT_EQ(first->get_path(), "");
	EXPECT_EQ(ResourcePathCache::lookup("res://resource_test/a.res"), second);

	// The former holder dies with a path equal to nobody's entry: the cache keeps the new holder.
	first->set_path_cache("res://resource_test/a.res");
	first.unref();
	EXPECT_EQ(ResourcePathCache::lookup("res://resource_test/a.res"), second);

	second->set_path("");
	EXPECT_FALSE(ResourcePathCache::contains("res://resource_test/a.res"));
	EXPECT_TRUE(second->is_built_in());
}

TEST_F(ResourceTest, BuiltInAndToString) {
	Ref<ResourceTestItem> resource = item();
	const struct {
		const char *path;
		bool built_in;
	} cases[] = { { "", true }, { "res://x.res::1", true }, { "local://3", true }, { "res://x.res", false } };
	for (const auto &entry : cases) {
		resource->set_path_cache(entry.path);
		EXPECT_EQ(resource->is_built_in(), entry.built_in) << entry.path;
	}
	resource->set_path_cache("res://x.res");
	resource->set_name("hero");
	const String text = resource->to_string();
	EXPECT_TRUE(text.begins_with("hero (res://x.res):<ResourceTestItem#")) << text.utf8().get_data();
	EXPECT_EQ(resource->get_id_for_path("res://y.tscn"), "");
}

TEST_F(ResourceTest, SceneUniqueIdsUseThirtyFourSymbolsAndRepeatPerSeed) {
	Resource::set_scene_unique_id_seed(1234);
	std::vector<std::string> first;
	for (int i = 0; i < 50; i++) {
		const String id = Resource::generate_scene_unique_id();
		ASSERT_EQ(id.length(), 5);
		for (char32_t c : id) {
			EXPECT_TRUE((c >= 'a' && c <= 'y') || (c >= '0' && c <= '8')) << id.utf8().get_data();
		}
		first.push_back(id.utf8().get_data());
	}
	std::vector<std::string> other_thread;
	std::thread worker([&other_thread] {
		Resource::set_scene_unique_id_seed(1234);
		for (int i = 0; i < 50; i++) {
			other_thread.push_back(Resource::generate_scene_unique_id().utf8().get_data());
		}
	});
	worker.join();
	EXPECT_EQ(first, other_thread);

	Ref<ResourceTestItem> resource = item();
	resource->set_scene_unique_id("");
	EXPECT_EQ(resource->get_scene_unique_id(), "");
	resource->set_scene_unique_id("Abc_9");
	EXPECT_EQ(resource->get_scene_unique_id(), "Abc_9");
	for (const char *bad : { "a-b", "\xC3\xA9t\xC3\xA9" }) {
		ReportCapture capture;
		resource->set_scene_unique_id(String::utf8(bad));
		EXPECT_EQ(capture.only().message, "The scene unique ID must contain only letters, numbers, and underscores.");
		EXPECT_EQ(resource->get_scene_unique_id().length(), 5);
	}
}

TEST_F(ResourceTest, CopyFromEmitsChangedOnceAndRefusesOtherClasses) {
	Ref<ResourceTestItem> source = item();
	source->set_value(5);
	source->set_name("named");
	Ref<Resource> shared;
	shared.instantiate();
	source->set_child(shared);

	Ref<ResourceTestItem> target = item();
	target->connect_changed(callable_mp(target.ptr(), &ResourceTestItem::count_change));
	EXPECT_EQ(target->copy_from(source), OK);
	EXPECT_EQ(target->changes_seen, 1);
	EXPECT_EQ(int(target->get_value()), 5);
	EXPECT_EQ(target->get_name(), "named");
	EXPECT_EQ(target->get_child(), shared);

	Ref<Resource> plain;
	plain.instantiate();
	EXPECT_EQ(target->copy_from(plain), ERR_INVALID_PARAMETER);
	{
		ReportCapture capture;
		EXPECT_EQ(target->copy_from(Ref<Resource>()), ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.only().error, "Condition \"p_resource.is_null()\" is true. Returning: ERR_INVALID_PARAMETER");
	}
	EXPECT_EQ(target->changes_seen, 1);
}

TEST_F(ResourceTest, CacheLookupDropsADyingEntryAndClearReportsSurvivors) {
	Ref<ResourceTestItem> kept = item("res://resource_test/kept.res");
	EXPECT_TRUE(ResourcePathCache::contains("res://resource_test/kept.res"));
	const uint32_t before = ResourcePathCache::count();
	EXPECT_GE(before, 1u);

	ReportCapture capture;
	ResourcePathCache::clear();
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error,
			std::to_string(before) + " resources still in use at exit (run with --verbose for details).");
	EXPECT_EQ(ResourcePathCache::count(), 0u);
	capture.clear();
	ResourcePathCache::clear();
	EXPECT_EQ(capture.count(), 0u);
	// Destroyed after the clear, it finds no entry to remove.
	kept.unref();
	EXPECT_EQ(ResourcePathCache::count(), 0u);
}

TEST_F(ResourceTest, DuplicationSharingRules) {
	Ref<ResourceTestItem> source = item();
	source->set_name("original");
	source->set_local_to_scene(true);
	Ref<ResourceTestItem> built_in = item();
	Ref<ResourceTestItem> external = item("res://resource_test/external.res");
	Array array;
	array.push_back(built_in);
	array.push_back(PackedInt32Array({ 1, 2 }));
	source->set_value(array);
	source->set_child(built_in);
	source->set_always(external);
	source->set_never(built_in);

	struct Case {
		const char *name;
		Ref<Resource> (*make)(const Ref<ResourceTestItem> &);
		bool array_copied;
		bool child_copied;
		bool external_in_always_copied;
	};
	const Case cases[] = {
		{ "shallow", [](const Ref<ResourceTestItem> &p) { return p->duplicate(false); }, false, false, true },
		{ "deep", [](const Ref<ResourceTestItem> &p) { return p->duplicate(true); }, true, true, true },
		{ "deep none",
				[](const Ref<ResourceTestItem> &p) { return p->duplicate_deep(Resource::DEEP_DUPLICATE_NONE); }, true,
				false, true },
		{ "deep all", [](const Ref<ResourceTestItem> &p) { return p->duplicate_deep(Resource::DEEP_DUPLICATE_ALL); },
				true, true, true },
	};
	for (const Case &entry : cases) {
		SCOPED_TRACE(entry.name);
		Ref<ResourceTestItem> copy = entry.make(source);
		ASSERT_TRUE(copy.is_valid());
		EXPECT_NE(copy, source);
		EXPECT_EQ(copy->get_name(), "original");
		EXPECT_TRUE(copy->is_local_to_scene());
		EXPECT_EQ(copy->get_path(), "");
		const Array copied_array = copy->get_value();
		EXPECT_EQ(!copied_array.is_same_instance(array), entry.array_copied);
		EXPECT_EQ(copy->get_child() != built_in, entry.child_copied);
		EXPECT_EQ(copy->get_always() != external, entry.external_in_always_copied);
		EXPECT_EQ(copy->get_never(), built_in);
		if (entry.child_copied && entry.array_copied) {
			// One copy per source resource, wherever it is met.
			EXPECT_EQ(Ref<Resource>(copied_array[0]), copy->get_child());
		}
	}
	{
		ReportCapture capture;
		EXPECT_TRUE(source->duplicate_deep(Resource::DeepDuplicateMode(3)).is_null());
		EXPECT_EQ(capture.count(), 1u);
	}
}

TEST_F(ResourceTest, DuplicationFollowsCyclesToTheCopyInProgress) {
	Ref<ResourceTestItem> parent = item();
	Ref<ResourceTestItem> child = item();
	parent->set_child(child);
	child->set_child(parent);
	Ref<ResourceTestItem> copy = parent->duplicate(true);
	ASSERT_TRUE(copy.is_valid());
	Ref<ResourceTestItem> copied_child = copy->get_child();
	ASSERT_TRUE(copied_child.is_valid());
	EXPECT_NE(copied_child, child);
	EXPECT_EQ(copied_child->get_child(), copy);
	// Break the cycles so that the references are released.
	child->set_child(Ref<Resource>());
	copied_child->set_child(Ref<Resource>());
}

} // namespace
