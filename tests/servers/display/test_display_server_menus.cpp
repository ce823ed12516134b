// DisplayServer: global menus named by root strings, forwarded to the native menu server.
#include "servers/display/display_server.h"

#include "core/input/input.h"
#include "servers/display/native_menu.h"
#include "tests/servers/display/display_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Menus in memory: system menus are RIDs 1 to 5 (their ids), menus made on request count up from 100.
class NativeMenuInMemory : public NativeMenu {
public:
	struct Item {
		String text;
		RID submenu;
	};
	std::map<uint64_t, Vector<Item>> menus;
	uint64_t next_id = 100;
	Vector<uint64_t> freed;
	Callable open_callback;
	Callable close_callback;
	bool with_system_menus = true;

	bool has_system_menu(SystemMenus p_id) const override {
		return with_system_menus && p_id >= APPLICATION_MENU_ID && p_id <= DOCK_MENU_ID;
	}
	RID get_system_menu(SystemMenus p_id) const override { return RID::from_uint64(uint64_t(p_id)); }
	bool is_system_menu(const RID &p_rid) const override { return p_rid.get_id() >= 1 && p_rid.get_id() <= 5; }
	RID create_menu() override {
		menus[next_id] = Vector<Item>();
		return RID::from_uint64(next_id++);
	}
	bool has_menu(const RID &p_rid) const override { return menus.count(p_rid.get_id()) > 0 || is_system_menu(p_rid); }
	void free_menu(const RID &p_rid) override {
		menus.erase(p_rid.get_id());
		freed.push_back(p_rid.get_id());
	}
	int32_t add_item(const RID &p_rid, const String &p_label, const Callable &, const Callable &, const Variant &, Key,
			int32_t) override {
		Vector<Item> &items = menus[p_rid.get_id()];
		items.push_back({ p_label, RID() });
		return items.size() - 1;
	}
	int32_t add_submenu_item(const RID &p_rid, const String &p_label, const RID &p_submenu, const Variant &,
			int32_t) override {
		Vector<Item> &items = menus[p_rid.get_id()];
		items.push_back({ p_label, p_submenu });
		return items.size() - 1;
	}
	void set_item_submenu(const RID &p_rid, int32_t p_idx, const RID &p_submenu) override {
		menus[p_rid.get_id()].write[p_idx].submenu = p_submenu;
	}
	RID get_item_submenu(const RID &p_rid, int32_t p_idx) const override {
		return menus.at(p_rid.get_id())[p_idx].submenu;
	}
	String get_item_text(const RID &p_rid, int32_t p_idx) const override { return menus.at(p_rid.get_id())[p_idx].text; }
	int32_t get_item_count(const RID &p_rid) const override {
		const auto found = menus.find(p_rid.get_id());
		return found == menus.end() ? 0 : found->second.size();
	}
	void clear(const RID &p_rid) override { menus[p_rid.get_id()].clear(); }
	void set_popup_open_callback(const RID &, const Callable &p_callback) override { open_callback = p_callback; }
	void set_popup_close_callback(const RID &, const Callable &p_callback) override { close_callback = p_callback; }
};

class DisplayServerMenusTest : public testing::Test {
protected:
	DisplayServerNeutralForTest *server = nullptr;
	NativeMenuInMemory *native = nullptr;
	void SetUp() override {
		server = memnew<DisplayServerNeutralForTest>();
		native = memnew<NativeMenuInMemory>();
	}
	void TearDown() override {
		if (native) {
			memdelete(native);
		}
		memdelete(server);
	}
};

TEST_F(DisplayServerMenusTest, RootNamesMakeOneMenuEach) {
	EXPECT_EQ(server->global_menu_add_item("_main", "Quit"), 0);
	EXPECT_EQ(native->get_item_count(RID::from_uint64(NativeMenu::MAIN_MENU_ID)), 1);
	EXPECT_EQ(native->menus.size(), 1u);

	EXPECT_EQ(server->global_menu_add_item("File", "Open"), 0);
	EXPECT_EQ(server->global_menu_add_item("File", "Save"), 1);
	EXPECT_EQ(server->global_menu_add_item("file", "Other"), 0);
	EXPECT_EQ(server->global_menu_get_item_text("File", 1), "Save");
	EXPECT_EQ(server->global_menu_get_item_count("File"), 2);
	EXPECT_EQ(native->next_id, 102u);

	server->global_menu_clear("File");
	EXPECT_EQ(native->freed, Vector<uint64_t>{ 100 });
	EXPECT_EQ(server->global_menu_get_item_count("File"), 0);
	EXPECT_EQ(native->next_id, 103u);
}

TEST_F(DisplayServerMenusTest, ClearingASystemMenuKeepsIt) {
	server->global_menu_add_item("_help", "About");
	server->global_menu_clear("_help");
	EXPECT_EQ(native->get_item_count(RID::from_uint64(NativeMenu::HELP_MENU_ID)), 0);
	EXPECT_TRUE(native->freed.is_empty());

	// A name never used before gets a menu that is made, cleared and freed at once.
	server->global_menu_clear("Fresh");
	EXPECT_EQ(native->freed, Vector<uint64_t>{ 100 });
	server->global_menu_add_item("Fresh", "x");
	EXPECT_EQ(native->next_id, 102u);
}

TEST_F(DisplayServerMenusTest, SubmenusReadBackAsRootNames) {
	server->global_menu_add_item("File", "Open recent");
	server->global_menu_set_item_submenu("File", 0, "Recent");
	EXPECT_EQ(server->global_menu_get_item_submenu("File", 0), "Recent");

	EXPECT_EQ(server->global_menu_add_submenu_item("File", "Help", "_help"), 1);
	EXPECT_EQ(server->global_menu_get_item_submenu("File", 1), "");
}

TEST_F(DisplayServerMenusTest, PopupCallbacksGoToTheirOwnSlots) {
	Object *target = memnew<Object>();
	const Callable open(target, "open");
	const Callable close(target, "close");
	server->global_menu_set_popup_callbacks("File", open, close);
	EXPECT_EQ(native->open_callback, open);
	EXPECT_EQ(native->close_callback, close);
	memdelete(target);
}

TEST_F(DisplayServerMenusTest, SystemMenuRootsAreListedInTheirOrder) {
	const Dictionary roots = server->global_menu_get_system_menu_roots();
	const Array keys = roots.keys();
	ASSERT_EQ(keys.size(), 4);
	EXPECT_EQ(String(keys[0]), "_dock");
	EXPECT_EQ(String(keys[1]), "_apple");
	EXPECT_EQ(String(keys[2]), "_window");
	EXPECT_EQ(String(keys[3]), "_help");
	EXPECT_EQ(String(roots["_dock"]), "@Dock");
	EXPECT_EQ(String(roots["_apple"]), "@Apple");
	EXPECT_EQ(String(roots["_window"]), "Window");
	EXPECT_EQ(String(roots["_help"]), "Help");

	native->with_system_menus = false;
	ReportCapture reports;
	EXPECT_TRUE(server->global_menu_get_system_menu_roots().is_empty());
	EXPECT_EQ(reports.count(), 0u);
}

TEST_F(DisplayServerMenusTest, WithoutNativeMenuEveryOperationReportsTheMissingServer) {
	memdelete(native);
	native = nullptr;
	ReportCapture reports;
	EXPECT_EQ(server->global_menu_add_item("File", "Open"), -1);
	EXPECT_EQ(server->global_menu_get_item_text("File", 0), "");
	EXPECT_EQ(server->global_menu_get_item_accelerator("File", 0), Key::NONE);
	EXPECT_TRUE(server->global_menu_get_system_menu_roots().is_empty());
	ASSERT_EQ(reports.count(), 4u);
	EXPECT_EQ(reports.reports()[0].error, "Parameter \"nmenu\" is null.");
	EXPECT_EQ(reports.reports()[0].function, "global_menu_add_item");
	EXPECT_EQ(reports.reports()[0].file, "servers/display/display_server");
}

TEST(DisplayServerPlainMenuTest, PlainNativeMenuWarnsAndStoresTheNullMenu) {
	DisplayServerNeutralForTest *server = memnew<DisplayServerNeutralForTest>();
	NativeMenu *native = memnew<NativeMenu>();
	ReportCapture reports;
	EXPECT_EQ(server->global_menu_add_item("File", "Open"), -1);
	// create_menu and add_item each warn on the plain class.
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].function, "create_menu");
	EXPECT_EQ(reports.reports()[1].function, "add_item");
	reports.clear();
	EXPECT_EQ(server->global_menu_get_item_count("File"), 0);
	EXPECT_EQ(reports.only().function, "get_item_count");
	memdelete(native);
	memdelete(server);
}

} // namespace
