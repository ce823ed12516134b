// Named script classes: cycle refusals, updates, native bases, the sorted list and loading from
// the project's legacy setting.
#include "core/config/project_settings.h"
#include "core/object/script_language.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

class ScriptGlobalClassesTest : public testing::Test {
protected:
	void SetUp() override { ScriptRegistry::clear_global_classes(); }
	void TearDown() override { ScriptRegistry::clear_global_classes(); }

	static void add(const char *p_class, const char *p_base, const char *p_path = "res://x.tst") {
		ScriptRegistry::add_global_class(p_class, p_base, "TestScript", p_path, false, false);
	}
};

TEST_F(ScriptGlobalClassesTest, CyclesAreRefused) {
	struct Case {
		const char *description;
		void (*prepare)();
		const char *cls;
		const char *base;
	};
	const Case cases[] = {
		{ "own base", []() {}, "A", "A" },
		{ "base whose native base is the class", []() { add("A", "B"); }, "B", "A" },
		{ "update closing a loop through the table", []() { add("A", "B"); add("B", "C"); add("C", "Node"); }, "C", "A" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.description);
		ScriptRegistry::clear_global_classes();
		c.prepare();
		Vector<StringName> before;
		ScriptRegistry::get_global_class_list(before);
		ReportCapture capture;
		add(c.cls, c.base, "res://changed.tst");
		EXPECT_EQ(capture.only().message, "Cyclic inheritance in script class.");
		Vector<StringName> after;
		ScriptRegistry::get_global_class_list(after);
		EXPECT_EQ(after, before);
		if (ScriptRegistry::is_global_class(c.cls)) {
			EXPECT_EQ(ScriptRegistry::get_global_class_path(c.cls), "res://x.tst");
		}
	}
	// The walk from any class still ends after the refused update.
	EXPECT_EQ(ScriptRegistry::get_global_class_native_base("A"), StringName("Node"));
}

TEST_F(ScriptGlobalClassesTest, NativeBaseFollowsTheChainAndUpdatesReplaceRecords) {
	add("A", "Node");
	add("B", "A", "res://b.tst");
	EXPECT_EQ(ScriptRegistry::get_global_class_native_base("A"), StringName("Node"));
	EXPECT_EQ(ScriptRegistry::get_global_class_native_base("B"), StringName("Node"));

	ScriptRegistry::add_global_class("B", "A", "TestScript", "res://moved.tst", true, true);
	EXPECT_EQ(ScriptRegistry::get_global_class_path("B"), "res://moved.tst");

	ReportCapture capture;
	EXPECT_EQ(ScriptRegistry::get_global_class_path("Missing"), "");
	EXPECT_EQ(ScriptRegistry::get_global_class_native_base("Missing"), StringName());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!global_classes.has(p_class)\" is true. Returning: String()");
}

TEST_F(ScriptGlobalClassesTest, ListAppendsSortedByCodePointAfterExistingEntries) {
	add("b", "Node");
	add("A", "Node");
	add("a", "Node");
	Vector<StringName> list;
	list.push_back("Zeta");
	ScriptRegistry::get_global_class_list(list);
	const Vector<StringName> expected = { "Zeta", "A", "a", "b" };
	EXPECT_EQ(list, expected);
}

TEST_F(ScriptGlobalClassesTest, LoadingReadsCompleteEntriesAndDropsTheLegacySetting) {
	ProjectSettings settings;
	auto entry = [](const char *p_class, bool p_with_tool) {
		Dictionary d;
		d["class"] = StringName(p_class);
		d["language"] = "TestScript";
		d["path"] = String("res://") + p_class + ".tst";
		d["base"] = "Node";
		d["is_abstract"] = false;
		if (p_with_tool) {
			d["is_tool"] = 1;
		}
		return d;
	};
	Array list;
	list.push_back(entry("Kept", true));
	list.push_back(entry("NoTool", false));
	list.push_back(42);
	settings.set_setting("_global_script_classes", list);

	ScriptRegistry::load_global_classes();
	EXPECT_TRUE(ScriptRegistry::is_global_class("Kept"));
	EXPECT_FALSE(ScriptRegistry::is_global_class("NoTool"));
	EXPECT_EQ(ScriptRegistry::get_global_class_path("Kept"), "res://Kept.tst");
	EXPECT_FALSE(settings.has_setting("_global_script_classes"));
}

} // namespace
