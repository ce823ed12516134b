// AccessibilityServer: the driver table, the dummy driver, the script API and the display server's forwarders.
#include "servers/display/accessibility_server.h"

#include "core/math/horizontal_alignment.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "servers/display/accessibility_server_dummy.h"
#include "tests/core/object/signal_probe.h"
#include "tests/servers/display/display_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AccessibilityServerTableTest, OnlyTheDummyDriverIsRegistered) {
	EXPECT_EQ(AccessibilityServer::get_create_function_count(), 1);
	EXPECT_STREQ(AccessibilityServer::get_create_function_name(0), "dummy");

	ReportCapture reports;
	for (const int32_t index : { 1, -1 }) {
		Error error = ERR_BUG;
		EXPECT_EQ(AccessibilityServer::create(index, error), nullptr);
		EXPECT_EQ(error, ERR_BUG);
	}
	EXPECT_EQ(AccessibilityServer::get_create_function_name(1), nullptr);
	ASSERT_EQ(reports.count(), 3u);
	EXPECT_EQ(reports.reports()[0].error, "Index p_index = 1 is out of bounds (server_create_count = 1).");
	EXPECT_EQ(reports.reports()[0].function, "create");
	EXPECT_EQ(reports.reports()[2].function, "get_create_function_name");
}

TEST(AccessibilityServerDummyTest, AcceptsEverythingAndAnswersNeutralValues) {
	Error error = ERR_BUG;
	AccessibilityServer *server = AccessibilityServer::create(0, error);
	ASSERT_NE(server, nullptr);
	EXPECT_EQ(error, OK);
	EXPECT_EQ(AccessibilityServer::get_singleton(), server);
	EXPECT_EQ(server->get_class_name(), StringName("AccessibilityServer"));
	EXPECT_NE(Object::cast_to<AccessibilityServerDummy>(server), nullptr);

	ReportCapture reports;
	EXPECT_FALSE(server->is_supported());
	EXPECT_TRUE(server->create_window_adapter(0, nullptr));
	EXPECT_TRUE(server->create_element(0, AccessibilityServerEnums::ROLE_BUTTON).is_null());
	EXPECT_FALSE(server->has_element(RID::from_uint64(5)));
	server->element_set_meta(RID::from_uint64(5), 12);
	EXPECT_EQ(server->element_get_meta(RID::from_uint64(5)).get_type(), Variant::NIL);
	EXPECT_TRUE(server->get_window_root(0).is_null());

	// The dummy never starts an update pass.
	std::vector<std::string> log;
	SignalProbe *probe = memnew<SignalProbe>();
	probe->log = &log;
	server->_update_if_active(Callable(probe, "record"));
	EXPECT_TRUE(log.empty());
	memdelete(probe);

	// Scripts reach the same answers.
	EXPECT_TRUE(RID(server->call("create_element", 0, AccessibilityServerEnums::ROLE_BUTTON)).is_null());
	EXPECT_FALSE(bool(server->call("has_element", RID())));
	EXPECT_EQ(server->call("element_get_meta", RID()).get_type(), Variant::NIL);
	EXPECT_FALSE(bool(server->call("is_supported")));
	EXPECT_EQ(reports.count(), 0u);

	memdelete(server);
	EXPECT_EQ(AccessibilityServer::get_singleton(), nullptr);
}

TEST(AccessibilityServerScriptTest, RegistersMethodsEnumerationsAndConstants) {
	Error error = OK;
	AccessibilityServer *server = AccessibilityServer::create(0, error);
	List<MethodInfo> methods;
	ClassDB::get_method_list("AccessibilityServer", &methods, true);
	EXPECT_EQ(methods.size(), 76);
	List<StringName> enums;
	ClassDB::get_enum_list("AccessibilityServer", &enums, true);
	EXPECT_EQ(enums.size(), 7);
	List<String> constants;
	ClassDB::get_integer_constant_list("AccessibilityServer", &constants, true);
	EXPECT_EQ(constants.size(), 96);
	for (const StringName &enumeration : enums) {
		EXPECT_FALSE(ClassDB::is_enum_bitfield("AccessibilityServer", enumeration));
	}

	// Every constant has the value of the display server's constant of the same name, in the same enumeration.
	DisplayServerNeutralForTest *display = memnew<DisplayServerNeutralForTest>();
	for (const String &name : constants) {
		SCOPED_TRACE(name.utf8().get_data());
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("DisplayServer", name, &found),
				ClassDB::get_integer_constant("AccessibilityServer", name));
		EXPECT_TRUE(found);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("DisplayServer", name),
				ClassDB::get_integer_constant_enum("AccessibilityServer", name));
	}
	memdelete(display);
	EXPECT_EQ(ClassDB::get_integer_constant("AccessibilityServer", "ROLE_TEXT_RUN"), 47);
	EXPECT_EQ(ClassDB::get_integer_constant("AccessibilityServer", "ACTION_CUSTOM"), 22);
	EXPECT_EQ(ClassDB::get_integer_constant("AccessibilityServer", "FLAG_CLIPS_CHILDREN"), 9);

	const MethodBind *create_element = ClassDB::get_method("AccessibilityServer", "create_element");
	const PropertyInfo role = create_element->get_argument_info(1);
	EXPECT_EQ(role.class_name, StringName("AccessibilityServer.AccessibilityRole"));
	EXPECT_EQ(role.usage, 65542u);
	EXPECT_TRUE(role.name.is_empty());
	EXPECT_EQ(ClassDB::get_method("AccessibilityServer", "update_set_text_decorations")->get_default_argument_count(), 1);
	memdelete(server);
}

// Records the calls that reach it, as "operation(arguments)".
class AccessibilityServerRecorder : public AccessibilityServerDummy {
public:
	std::vector<std::string> calls;
	void update_set_role(const RID &p_id, AccessibilityRole p_role) override {
		calls.push_back("update_set_role(" + std::to_string(p_id.get_id()) + ", " + std::to_string(p_role) + ")");
	}
	void update_set_text_decorations(const RID &p_id, bool p_underline, bool p_strikethrough, bool p_overline,
			const Color &p_color) override {
		calls.push_back("update_set_text_decorations(" + std::to_string(p_id.get_id()) + ", " +
				std::to_string(p_underline) + std::to_string(p_strikethrough) + std::to_string(p_overline) + ", " +
				String(p_color).utf8().get_data() + ")");
	}
	void window_rebuild_queued(int32_t p_window_id) override {
		calls.push_back("window_rebuild_queued(" + std::to_string(p_window_id) + ")");
	}
	RID create_sub_text_edit_elements(const RID &, const RID &, float, int32_t p_insert_pos, bool p_is_last_line) override {
		calls.push_back("create_sub_text_edit_elements(" + std::to_string(p_insert_pos) + ", " +
				std::to_string(p_is_last_line) + ")");
		return RID::from_uint64(9);
	}
};

TEST(DisplayServerAccessibilityTest, ForwardsUnchangedToTheAccessibilityServer) {
	DisplayServerNeutralForTest *display = memnew<DisplayServerNeutralForTest>();
	AccessibilityServerRecorder *recorder = memnew<AccessibilityServerRecorder>();
	display->accessibility_update_set_role(RID::from_uint64(4), DisplayServerEnums::ROLE_CONTAINER);
	display->accessibility_update_set_text_decorations(RID::from_uint64(4), true, false, true);
	display->accessibility_window_rebuild_queued(3);
	EXPECT_EQ(display->accessibility_create_sub_text_edit_elements(RID(), RID(), 1.0f), RID::from_uint64(9));
	display->call("accessibility_create_sub_text_edit_elements", RID(), RID(), 2.0, 6);
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{
									   "update_set_role(4, 5)",
									   "update_set_text_decorations(4, 101, (0.0, 0.0, 0.0, 1.0))",
									   "window_rebuild_queued(3)",
									   "create_sub_text_edit_elements(-1, 0)",
									   "create_sub_text_edit_elements(6, 0)",
							   }));
	memdelete(recorder);
	memdelete(display);
}

TEST(DisplayServerAccessibilityTest, WithoutAServerAnswersNeutralValuesSilently) {
	DisplayServerNeutralForTest *display = memnew<DisplayServerNeutralForTest>();
	ASSERT_EQ(AccessibilityServer::get_singleton(), nullptr);
	ReportCapture reports;
	EXPECT_TRUE(display->accessibility_create_element(0, DisplayServerEnums::ROLE_BUTTON).is_null());
	EXPECT_FALSE(display->accessibility_has_element(RID::from_uint64(1)));
	EXPECT_EQ(display->accessibility_element_get_meta(RID::from_uint64(1)).get_type(), Variant::NIL);
	EXPECT_TRUE(display->accessibility_get_window_root(0).is_null());
	display->accessibility_update_set_name(RID::from_uint64(1), "name");
	EXPECT_EQ(reports.count(), 0u);
	memdelete(display);
}

} // namespace
