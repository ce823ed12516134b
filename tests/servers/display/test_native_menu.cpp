// NativeMenu: the plain class's warnings and neutral answers, and the search built on the interface.
#include "servers/display/native_menu.h"

#include "core/object/class_db.h"
#include "scene/resources/texture.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(NativeMenuPlainTest, CapabilityQueriesAnswerFalseSilently) {
	NativeMenu *menu = memnew<NativeMenu>();
	ReportCapture reports;
	for (int feature = 0; feature <= NativeMenu::FEATURE_KEY_CALLBACK; feature++) {
		EXPECT_FALSE(menu->has_feature(NativeMenu::Feature(feature)));
	}
	for (int id = 0; id <= NativeMenu::DOCK_MENU_ID; id++) {
		EXPECT_FALSE(menu->has_system_menu(NativeMenu::SystemMenus(id)));
	}
	EXPECT_EQ(reports.count(), 0u);
	memdelete(menu);
}

TEST(NativeMenuPlainTest, SystemMenuNames) {
	NativeMenu *menu = memnew<NativeMenu>();
	ReportCapture reports;
	EXPECT_EQ(menu->get_system_menu_name(NativeMenu::DOCK_MENU_ID), "Dock menu");
	EXPECT_EQ(menu->get_system_menu_name(NativeMenu::MAIN_MENU_ID), "Main menu");
	EXPECT_EQ(menu->get_system_menu_name(NativeMenu::INVALID_MENU_ID), "Invalid");
	EXPECT_EQ(menu->get_system_menu_name(NativeMenu::SystemMenus(6)), "Invalid");
	EXPECT_EQ(menu->get_system_menu_name(NativeMenu::SystemMenus(-1)), "Invalid");
	EXPECT_EQ(reports.count(), 0u);
	memdelete(menu);
}

TEST(NativeMenuPlainTest, OperationsWarnWithTheirOwnNameAndAnswerNeutralValues) {
	NativeMenu *menu = memnew<NativeMenu>();
	ReportCapture reports;
	EXPECT_EQ(menu->add_item(RID(), "Open"), -1);
	const ReportCapture::Report &report = reports.only();
	EXPECT_EQ(report.function, "add_item");
	EXPECT_EQ(report.file, "servers/display/native_menu");
	EXPECT_EQ(report.error, "Global menus are not supported on this platform.");
	EXPECT_EQ(report.type, ERROR_TYPE_WARNING);

	EXPECT_EQ(menu->get_item_state(RID(), 0), -1);
	EXPECT_EQ(menu->get_item_max_states(RID(), 0), -1);
	EXPECT_EQ(menu->get_item_indentation_level(RID(), 0), 0);
	EXPECT_EQ(menu->get_item_count(RID()), 0);
	EXPECT_EQ(menu->get_item_accelerator(RID(), 0), Key::NONE);
	EXPECT_TRUE(menu->get_item_icon(RID(), 0).is_null());
	EXPECT_FALSE(menu->create_menu().is_valid());
	EXPECT_EQ(menu->set_item_index(RID(), 0, 1), -1);
	EXPECT_EQ(reports.count(), 9u);

	// A setter stores nothing: the getter still answers its neutral value.
	menu->set_item_text(RID(), 0, "Saved");
	EXPECT_EQ(menu->get_item_text(RID(), 0), "");
	memdelete(menu);
}

TEST(NativeMenuPlainTest, SubmenuSearchStopsAtTheFirstFailedCheck) {
	NativeMenu *menu = memnew<NativeMenu>();
	ReportCapture reports;
	EXPECT_EQ(menu->find_item_index_with_submenu(RID(), RID()), -1);
	EXPECT_EQ(reports.only().function, "has_menu");
	memdelete(menu);
}

// A native menu whose menus exist and whose items open the submenus the test lists.
class NativeMenuWithSubmenus : public NativeMenu {
public:
	Vector<RID> submenus;
	RID freed;
	int count_queries = 0;

	bool has_menu(const RID &p_rid) const override { return p_rid.is_valid() && p_rid != freed; }
	int32_t get_item_count(const RID & /*p_rid*/) const override {
		const_cast<NativeMenuWithSubmenus *>(this)->count_queries++;
		return submenus.size();
	}
	RID get_item_submenu(const RID & /*p_rid*/, int32_t p_idx) const override { return submenus[p_idx]; }
};

TEST(NativeMenuPlainTest, SubmenuSearchFindsTheFirstItem) {
	NativeMenuWithSubmenus *menu = memnew<NativeMenuWithSubmenus>();
	const RID root = RID::from_uint64(1);
	const RID sought = RID::from_uint64(7);
	const RID other = RID::from_uint64(8);
	menu->submenus = { other, other, sought, other, other, sought };
	EXPECT_EQ(menu->find_item_index_with_submenu(root, sought), 2);
	EXPECT_EQ(menu->find_item_index_with_submenu(root, RID::from_uint64(9)), -1);

	menu->freed = sought;
	menu->count_queries = 0;
	EXPECT_EQ(menu->find_item_index_with_submenu(root, sought), -1);
	EXPECT_EQ(menu->count_queries, 0);
	memdelete(menu);
}

TEST(NativeMenuPlainTest, SingletonFollowsTheLastConstructed) {
	NativeMenu *first = memnew<NativeMenu>();
	NativeMenu *second = memnew<NativeMenu>();
	EXPECT_EQ(NativeMenu::get_singleton(), second);
	memdelete(second);
	EXPECT_EQ(NativeMenu::get_singleton(), nullptr);
	memdelete(first);
}

TEST(NativeMenuScriptTest, RegistersSixtyNineMethodsWithDefaults) {
	NativeMenu *menu = memnew<NativeMenu>();
	List<MethodInfo> methods;
	ClassDB::get_method_list("NativeMenu", &methods, true);
	EXPECT_EQ(methods.size(), 69);

	List<String> constants;
	ClassDB::get_integer_constant_list("NativeMenu", &constants, true);
	EXPECT_EQ(constants.size(), 11);
	EXPECT_EQ(ClassDB::get_integer_constant("NativeMenu", "DOCK_MENU_ID"), 5);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("NativeMenu", "FEATURE_KEY_CALLBACK"), StringName("Feature"));

	// Called with the menu and the text alone, add_item reaches the operation with the defaults.
	class RecordingMenu : public NativeMenu {
	public:
		int32_t index = 0;
		Variant tag = 1;
		Key accelerator = Key::A;
		int32_t add_item(const RID & /*p_rid*/, const String & /*p_label*/, const Callable &p_callback,
				const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) override {
			EXPECT_TRUE(p_callback.is_null());
			EXPECT_TRUE(p_key_callback.is_null());
			tag = p_tag;
			accelerator = p_accel;
			index = p_index;
			return 4;
		}
	};
	RecordingMenu *recording = memnew<RecordingMenu>();
	const Variant result = recording->call("add_item", RID(), "Quit");
	EXPECT_EQ(int64_t(result), 4);
	EXPECT_EQ(recording->index, -1);
	EXPECT_EQ(recording->tag.get_type(), Variant::NIL);
	EXPECT_EQ(recording->accelerator, Key::NONE);
	memdelete(recording);
	memdelete(menu);
}

} // namespace
