// Tests of the ProjectSettings store: writes, overrides, metadata, the property list and change tracking.
#include "core/config/project_settings.h"
#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

namespace {

Vector<String> project_settings_listed_names(const ProjectSettings &p_settings) {
	List<PropertyInfo> list;
	p_settings.get_property_list(&list);
	Vector<String> names;
	for (const PropertyInfo &info : list) {
		// Only the test's own settings: the built-in ones come first.
		if (info.name.begins_with("a/") || info.name.begins_with("b/") || info.name.begins_with("c/") ||
				info.name.begins_with("z/") || info.name.begins_with("input/") || info.name.begins_with("hidden/")) {
			names.push_back(info.name);
		}
	}
	return names;
}

} // namespace

TEST(ProjectSettingsStore, WritesReadsAndVersion) {
	ProjectSettings settings;
	EXPECT_EQ(ProjectSettings::get_singleton(), &settings);
	const uint32_t base = settings.get_change_version();
	settings.set_setting("a/b", 1);
	EXPECT_EQ(settings.get_change_version(), base + 1);
	EXPECT_EQ(int64_t(settings.get_setting("a/b")), 1);
	EXPECT_EQ(settings.get_order("a/b"), 65536 + 104) << "the built-in definitions were written first";
	settings.set_setting("a/b", 1);
	EXPECT_EQ(settings.get_change_version(), base + 1) << "writing the same value changes nothing";
	settings.set_setting("missing", Variant());
	EXPECT_EQ(settings.get_change_version(), base + 2) << "nil to a missing key still counts";
	settings.set_setting("a/b", Variant());
	EXPECT_FALSE(settings.has_setting("a/b"));
	EXPECT_EQ(String(settings.get_setting("a/b", "fallback")), "fallback");

	settings.set_setting("_custom_features", "a,,b");
	EXPECT_TRUE(settings.has_custom_feature("a"));
	EXPECT_TRUE(settings.has_custom_feature(""));
	EXPECT_TRUE(settings.has_custom_feature("b"));
	EXPECT_FALSE(settings.has_setting("_custom_features"));
}

TEST(ProjectSettingsStore, FeatureOverrides) {
	TestOS os;
	ProjectSettings settings;
	settings.set_setting("_custom_features", "mobile,pc");
	settings.set_setting("x.mobile", "mobile");
	settings.set_setting("x.pc", "pc");
	EXPECT_EQ(String(settings.get_setting_with_override("x")), "mobile") << "base key missing, override applies";
	settings.set_setting("x", "plain");
	settings.set_setting("x.mobile", Variant());
	EXPECT_EQ(String(settings.get_setting_with_override("x")), "pc");
	settings.set_setting("x.pc", Variant());
	EXPECT_EQ(String(settings.get_setting_with_override("x")), "plain");

	settings.set_setting("y.MACOS", 1);
	settings.set_setting("y.macos", 2);
	settings.set_setting("y", 0);
	PackedStringArray lower;
	lower.push_back("macos");
	PackedStringArray upper;
	upper.push_back("MACOS");
	EXPECT_EQ(int64_t(settings.get_setting_with_override_and_custom_features("y", lower)), 1);
	EXPECT_EQ(int64_t(settings.get_setting_with_override_and_custom_features("y", upper)), 0);

	ReportCapture capture;
	EXPECT_EQ(settings.get_setting_with_override("nothing").get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Property not found: 'nothing'.");
	EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	settings.get_setting_with_override_and_custom_features("nothing", lower);
	EXPECT_EQ(capture.reports()[1].error, "Property not found: nothing");
}

TEST(ProjectSettingsStore, MetadataOrderAndReports) {
	ProjectSettings settings;
	settings.set_setting("first", 1);
	settings.set_setting("second", 2);
	settings.set_builtin_order("second");
	settings.set_builtin_order("second");
	settings.set_builtin_order("first");
	EXPECT_EQ(settings.get_order("second"), 104);
	EXPECT_EQ(settings.get_order("first"), 105);
	EXPECT_EQ(settings.get_next_builtin_order(), 106);

	Array shared;
	shared.push_back(1);
	settings.set_initial_value("first", shared);
	shared.push_back(2);

	ReportCapture capture;
	settings.set_as_basic("none", true);
	EXPECT_EQ(capture.only().message, "Request for nonexistent project setting: 'none'.");
	EXPECT_EQ(capture.only().error, "Condition \"!props.has(p_name)\" is true.");
	EXPECT_EQ(settings.get_order("none"), -1);
	settings.add_hidden_prefix("input/");
	EXPECT_EQ(capture.reports().back().message, "Hidden prefix 'input/' already exists.");
}

TEST(ProjectSettingsStore, PropertyListOrderAndUsage) {
	ProjectSettings settings;
	settings.set_setting("z/builtin", 1);
	settings.set_builtin_order("z/builtin");
	settings.set_as_basic("z/builtin", true);
	settings.set_setting("b/late", 1);
	settings.set_setting("a/b", 1);
	settings.set_setting("c/orphan.web", 1);
	settings.set_setting("a/b.web", 2);
	settings.set_setting("input/jump", 1);
	settings.set_setting("hidden/thing", 1);
	settings.set_as_internal("hidden/thing", true);
	settings.set_restart_if_changed("b/late", true);

	EXPECT_EQ(project_settings_listed_names(settings),
			Vector<String>({ "z/builtin", "b/late", "a/b", "a/b.web", "c/orphan.web", "input/jump", "hidden/thing" }));
	List<PropertyInfo> list;
	settings.get_property_list(&list);
	HashMap<String, uint32_t> usage;
	for (const PropertyInfo &info : list) {
		usage[info.name] = info.usage;
	}
	EXPECT_EQ(usage["z/builtin"], 6u | PROPERTY_USAGE_EDITOR_BASIC_SETTING);
	EXPECT_EQ(usage["b/late"], 6u | 2048u);
	EXPECT_EQ(usage["input/jump"], 2u);
	EXPECT_EQ(usage["hidden/thing"], 10u);
}

TEST(ProjectSettingsStore, AutoloadsAndGlobalGroupsFollowTheirKeys) {
	ProjectSettings settings;
	settings.set_setting("autoload/a", "*res://dir/../a.tscn");
	settings.set_setting("autoload/b", "res://b.tscn");
	settings.set_setting("autoload_prepend/c", "res://c.tscn");
	settings.set_setting("autoload/a", "res://x.tscn");
	Vector<String> order;
	for (const KeyValue<StringName, ProjectSettings::AutoloadInfo> &E : settings.get_autoload_list()) {
		order.push_back(E.key);
	}
	EXPECT_EQ(order, Vector<String>({ "c", "a", "b" }));
	EXPECT_EQ(settings.get_autoload("a").path, "res://x.tscn");
	EXPECT_FALSE(settings.get_autoload("b").is_singleton);

	settings.set_setting("autoload/d/extra", "*res://dir/../d.gd");
	EXPECT_EQ(settings.get_autoload("d").path, "res://d.gd");
	EXPECT_TRUE(settings.get_autoload("d").is_singleton);
	settings.set_setting("autoload_prepend/c", Variant());
	EXPECT_TRUE(settings.has_autoload("c"));
	settings.set_setting("autoload/c", Variant());
	EXPECT_FALSE(settings.has_autoload("c"));

	settings.set_setting("global_group/enemies", "old");
	settings.set_setting("global_group/friends", "f");
	settings.set_setting("global_group/enemies", "new");
	EXPECT_EQ(settings.get_global_groups_list().begin()->value, "new");
	settings.set_setting("global_group/enemies", Variant());
	EXPECT_EQ(settings.get_global_groups_list().size(), 1u);

	ReportCapture capture;
	settings.set_setting("autoload/", "res://x.gd");
	EXPECT_EQ(capture.only().message, "Trying to add autoload with no name.");
	EXPECT_TRUE(settings.has_setting("autoload/"));
	EXPECT_EQ(settings.get_autoload("zz").name, StringName());
	EXPECT_EQ(capture.reports()[1].message, "Trying to get non-existent autoload.");
	settings.remove_global_group("zz");
	EXPECT_EQ(capture.reports()[2].message, "Trying to remove non-existent global group.");
}

namespace {

int project_settings_emissions = 0;
uint32_t project_settings_version_seen = 0;

void project_settings_on_changed() {
	project_settings_emissions++;
	project_settings_version_seen = ProjectSettings::get_singleton()->get_change_version();
}

void project_settings_nothing() {}

} // namespace

TEST(ProjectSettingsStore, OneSignalPerBatchOfWrites) {
	ClassDB::register_class<ProjectSettings>();
	MessageQueue queue;
	ProjectSettings settings;
	project_settings_emissions = 0;
	settings.connect("settings_changed", callable_mp_static(&project_settings_on_changed));
	settings.set_setting("early", 1);
	queue.flush();
	EXPECT_EQ(project_settings_emissions, 0) << "a queue without pages takes no emission";
	queue.push_callablep(callable_mp_static(&project_settings_nothing), nullptr, 0);
	queue.flush();

	settings.set_setting("one", 1);
	settings.set_setting("two", 2);
	queue.flush();
	EXPECT_EQ(project_settings_emissions, 1);
	EXPECT_EQ(project_settings_version_seen, settings.get_change_version());
	queue.flush();
	EXPECT_EQ(project_settings_emissions, 1);
}

TEST(ProjectSettingsDefinitions, BuiltinDefaultsAndRedefinition) {
	TestOS os;
	ProjectSettings settings;
	EXPECT_EQ(settings.get_next_builtin_order(), 104);
	EXPECT_EQ(settings.get_setting("display/window/size/viewport_width"), Variant(int64_t(1152)));
	const Variant scale = settings.get_setting("display/window/stretch/scale");
	EXPECT_EQ(scale.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(scale), 1.0);
	EXPECT_EQ(settings.get_order("application/config/name"), 0);
	EXPECT_EQ(int64_t(settings.get_setting_with_override("audio/general/default_playback_type")), 0);
	settings.set_setting("_custom_features", "web");
	EXPECT_EQ(int64_t(settings.get_setting_with_override("audio/general/default_playback_type")), 1);

	List<PropertyInfo> list;
	settings.get_property_list(&list);
	bool found_tags = false;
	for (const PropertyInfo &info : list) {
		if (info.name == "application/config/tags") {
			found_tags = true;
			EXPECT_EQ(info.type, Variant::STRING);
			EXPECT_EQ(info.usage, uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL));
		}
	}
	EXPECT_TRUE(found_tags);

	settings.set_setting("late/key", 5);
	EXPECT_EQ(int64_t(global_def("late/key", 1, true)), 5) << "a value already set is kept";
	EXPECT_EQ(int64_t(global_def("late/key", 2, false, false, true)), 5);
	EXPECT_EQ(settings.get_order("late/key"), 104);
	List<PropertyInfo> after;
	settings.get_property_list(&after);
	for (const PropertyInfo &info : after) {
		if (info.name == "late/key") {
			EXPECT_EQ(info.usage, uint32_t(6 | PROPERTY_USAGE_EDITOR_BASIC_SETTING)) << "flags of the second call";
		}
	}
	EXPECT_EQ(settings.property_get_revert("late/key"), Variant(2));
	EXPECT_TRUE(settings.property_can_revert("late/key"));
	settings.set_setting("editor_overrides/x", 1);
	EXPECT_FALSE(settings.property_can_revert("editor_overrides/x"));
	EXPECT_FALSE(settings.property_can_revert("nothing"));
}

TEST(ProjectSettingsStoreDeathTest, SecondInstanceIsFatal) {
	EXPECT_DEATH(
			{
				ProjectSettings first;
				ProjectSettings second;
			},
			"Instantiating a new ProjectSettings singleton is not supported.");
}

TEST(ProjectSettingsScriptInterface, AddPropertyInfoAndChangedSettings) {
	ClassDB::register_class<ProjectSettings>();
	ProjectSettings settings;
	settings.set_setting("s/x", 1);
	ReportCapture capture;
	Dictionary info;
	info["name"] = "s/x";
	info["type"] = 38;
	info["usage"] = 0;
	info["hint"] = PROPERTY_HINT_RANGE;
	info["hint_string"] = "0,10";
	settings.call("add_property_info", info);
	EXPECT_EQ(capture.only().error, "\"usage\" is not supported in add_property_info().");
	List<PropertyInfo> list;
	settings.get_property_list(&list);
	for (const PropertyInfo &property : list) {
		if (property.name == "s/x") {
			EXPECT_EQ(property.type, Variant::Type(38));
			EXPECT_EQ(property.hint_string, "0,10");
		}
	}
	info.erase("usage");
	info["type"] = 39;
	settings.call("add_property_info", info);
	info["name"] = "s/missing";
	info["type"] = 1;
	settings.call("add_property_info", info);
	info.erase("type");
	settings.call("add_property_info", info);
	ASSERT_EQ(capture.count(), 4u);
	EXPECT_EQ(capture.reports()[2].error, "Condition \"!props.has(pinfo.name)\" is true.");
	EXPECT_EQ(capture.reports()[3].message, "Property info is missing \"type\" field.");

	settings.set_setting("display/window/size/viewport_width", 800);
	settings.set_setting("display/window/size/viewport_width", 801);
	EXPECT_TRUE(bool(settings.call("check_changed_settings_in_group", "display/")));
	const PackedStringArray changed = settings.call("get_changed_settings");
	int listed = 0;
	for (const String &name : changed) {
		listed += name == "display/window/size/viewport_width" ? 1 : 0;
	}
	EXPECT_EQ(listed, 1) << "a name changed twice is listed once";
	EXPECT_FALSE(bool(settings.call("check_changed_settings_in_group", "nothing/")));
}
