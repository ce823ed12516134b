// Tests of the script-facing "OS": its registrations, and its methods called through the class database.
#include "core/core_bind_os.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/method_bind_templates.h"
#include "core/os/keyboard.h"
#include "core/os/thread.h"
#include "core/variant/array.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A core OS that records what the wrapper asks of it and answers as each test sets.
class CoreBindOSRecordingOS : public TestOS {
public:
	Error execute_result = OK;
	int execute_exit_code = 7;
	std::vector<std::string> executed;
	Error create_result = OK;
	std::vector<std::string> shell_requests;
	std::vector<int64_t> stdin_sizes;
	int feature_checks = 0;

	Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe, int *r_exitcode, bool,
			void *, bool) override {
		std::string call = p_path.utf8().get_data();
		for (const String &argument : p_arguments) {
			call += std::string(" ") + argument.utf8().get_data();
		}
		executed.push_back(call);
		if (r_pipe) {
			*r_pipe = "output of " + p_path;
		}
		if (r_exitcode) {
			*r_exitcode = execute_exit_code;
		}
		return execute_result;
	}
	Error create_process(const String &, const List<String> &, int32_t *r_child_id, bool) override {
		if (create_result == OK && r_child_id) {
			*r_child_id = 4321;
		}
		return create_result;
	}
	Error shell_open(const String &p_uri) override {
		shell_requests.push_back(std::string("open ") + p_uri.utf8().get_data());
		return OK;
	}
	Error shell_show_in_file_manager(String p_path, bool p_open_folder) override {
		shell_requests.push_back(std::string(p_open_folder ? "folder " : "file ") + p_path.utf8().get_data());
		return OK;
	}
	String read_string_from_stdin(int64_t p_buffer_size) override {
		stdin_sizes.push_back(p_buffer_size);
		return "line";
	}
	bool _check_internal_feature_support(const String &p_feature) override {
		feature_checks++;
		return p_feature == "core_bind_os_probe_tag";
	}
};

class CoreBindOSTest : public testing::Test {
protected:
	CoreBindOSRecordingOS *os = nullptr;
	CoreBind::OS *bind = nullptr;

	void SetUp() override {
		os = memnew<CoreBindOSRecordingOS>();
		// Core registration made the wrapper; its cache outlives single tests, so tags are unique per test.
		bind = CoreBind::OS::get_singleton();
		ASSERT_NE(bind, nullptr);
	}
	void TearDown() override { memdelete(os); }
};

PackedStringArray core_bind_os_strings(std::initializer_list<const char *> p_strings) {
	PackedStringArray strings;
	for (const char *string : p_strings) {
		strings.push_back(String(string));
	}
	return strings;
}

TEST_F(CoreBindOSTest, RegistrationsCarryTheScriptNamesFlagsAndDefaults) {
	EXPECT_EQ(ClassDB::get_parent_class("OS"), StringName("Object"));
	struct MethodCase {
		const char *name;
		bool is_const;
		int arguments;
		int defaults;
	};
	const MethodCase cases[] = {
		{ "execute", false, 5, 3 },
		{ "execute_with_pipe", false, 3, 1 },
		{ "create_process", false, 3, 1 },
		{ "is_process_running", true, 1, 0 },
		{ "get_process_id", true, 0, 0 },
		{ "alert", false, 2, 1 },
		{ "set_restart_on_exit", false, 2, 1 },
		{ "set_environment", true, 2, 0 },
		{ "unset_environment", true, 1, 0 },
		{ "get_cmdline_user_args", false, 0, 0 },
		{ "read_string_from_stdin", false, 1, 1 },
		{ "get_system_dir", true, 2, 1 },
		{ "move_to_trash", true, 1, 0 },
		{ "get_system_font_path_for_text", true, 7, 5 },
		{ "get_system_ca_certificates", false, 0, 0 },
		{ "get_entropy", false, 1, 0 },
		{ "has_feature", true, 1, 0 },
		{ "delay_usec", true, 1, 0 },
		{ "set_thread_name", false, 1, 0 },
		{ "get_main_thread_id", true, 0, 0 },
		{ "find_keycode_from_string", true, 1, 0 },
		{ "get_connected_midi_inputs", false, 0, 0 },
		{ "request_permission", false, 1, 0 },
		{ "get_granted_permissions", true, 0, 0 },
	};
	for (const MethodCase &c : cases) {
		SCOPED_TRACE(c.name);
		MethodBind *method = ClassDB::get_method("OS", c.name);
		ASSERT_NE(method, nullptr);
		EXPECT_EQ(method->is_const(), c.is_const);
		EXPECT_EQ(method->get_argument_count(), c.arguments);
		EXPECT_EQ(method->get_default_argument_count(), c.defaults);
	}
	EXPECT_EQ(ClassDB::get_method("OS", "alert")->get_default_arguments()[0], Variant("Alert!"));
	EXPECT_EQ(ClassDB::get_method("OS", "read_string_from_stdin")->get_default_arguments()[0], Variant(1024));

	struct ConstantCase {
		const char *name;
		int64_t value;
		const char *enumeration;
	};
	const ConstantCase constants[] = {
		{ "RENDERING_DRIVER_VULKAN", 0, "RenderingDriver" },
		{ "RENDERING_DRIVER_METAL", 3, "RenderingDriver" },
		{ "SYSTEM_DIR_DESKTOP", 0, "SystemDir" },
		{ "SYSTEM_DIR_RINGTONES", 7, "SystemDir" },
		{ "STD_HANDLE_PIPE", 3, "StdHandleType" },
		{ "STD_HANDLE_UNKNOWN", 4, "StdHandleType" },
	};
	for (const ConstantCase &c : constants) {
		SCOPED_TRACE(c.name);
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("OS", c.name, &found), c.value);
		EXPECT_TRUE(found);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("OS", c.name), StringName(c.enumeration));
		EXPECT_FALSE(ClassDB::is_enum_bitfield("OS", c.enumeration));
	}
	// Argument and result types name the enumeration through the class, without the namespace.
	MethodInfo info;
	ASSERT_TRUE(ClassDB::get_method_info("OS", "get_system_dir", &info));
	EXPECT_EQ(info.arguments[0].class_name, StringName("OS.SystemDir"));
	ASSERT_TRUE(ClassDB::get_method_info("OS", "get_stdin_type", &info));
	EXPECT_EQ(info.return_val.class_name, StringName("OS.StdHandleType"));

	EXPECT_EQ(ClassDB::get_property_setter("OS", "low_processor_usage_mode_sleep_usec"),
			StringName("set_low_processor_usage_mode_sleep_usec"));
	EXPECT_EQ(ClassDB::get_property_getter("OS", "delta_smoothing"), StringName("is_delta_smoothing_enabled"));
}

TEST_F(CoreBindOSTest, MethodsForwardThroughTheClassDatabase) {
	List<String> args;
	args.push_back("--headless");
	args.push_back("game");
	List<String> user_args;
	user_args.push_back("one");
	user_args.push_back("--help");
	os->set_cmdline("/bin/zemlo", args, user_args);
	bind->call("set_restart_on_exit", true, core_bind_os_strings({ "a", "b" }));
	bind->call("set_low_processor_usage_mode_sleep_usec", 1234);

	struct ForwardCase {
		const char *method;
		Variant expected;
	};
	const ForwardCase cases[] = {
		{ "get_name", "TestPlatform" },
		{ "get_cmdline_args", core_bind_os_strings({ "--headless", "game" }) },
		{ "get_cmdline_user_args", core_bind_os_strings({ "one", "--help" }) },
		{ "is_restart_on_exit_set", true },
		{ "get_restart_on_exit_arguments", core_bind_os_strings({ "a", "b" }) },
		{ "get_low_processor_usage_mode_sleep_usec", 1234 },
		{ "get_temp_dir", "/tmp" },
		{ "get_locale_language", "en" },
		{ "get_stdout_type", int64_t(CoreBind::OS::STD_HANDLE_UNKNOWN) },
		{ "is_debug_build", false },
		{ "get_main_thread_id", 1 },
		{ "get_thread_caller_id", int64_t(Thread::get_caller_id()) },
		{ "is_userfs_persistent", true },
		{ "read_string_from_stdin", "line" },
	};
	for (const ForwardCase &c : cases) {
		SCOPED_TRACE(c.method);
		EXPECT_EQ(bind->call(c.method), c.expected);
	}
	EXPECT_EQ(os->stdin_sizes, std::vector<int64_t>{ 1024 });
	EXPECT_EQ(bind->call("get_keycode_string", int64_t(KEY_MASK_CTRL | Key::A)), Variant("Ctrl+A"));
	EXPECT_EQ(bind->call("find_keycode_from_string", "Ctrl+A"), Variant(int64_t(KEY_MASK_CTRL | Key::A)));
	EXPECT_EQ(bind->call("is_keycode_unicode", int64_t(Key::F1)), Variant(false));
	EXPECT_EQ(bind->call("is_keycode_unicode", int64_t('a')), Variant(true));

	// The property goes through the same setter and getter.
	bool valid = false;
	ClassDB::set_property(bind, "delta_smoothing", true, &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(os->is_delta_smoothing_enabled());
}

TEST_F(CoreBindOSTest, ExecuteAppendsOneOutputPerCallOnlyToTheScriptsOwnArray) {
	Array output;
	output.push_back("kept");
	EXPECT_EQ(bind->call("execute", "/bin/tool", core_bind_os_strings({ "x", "y" }), output), Variant(7));
	os->execute_result = ERR_CANT_FORK;
	EXPECT_EQ(bind->call("execute", "/bin/missing", PackedStringArray(), output), Variant(-1));
	ASSERT_EQ(output.size(), 3);
	EXPECT_EQ(output[0], Variant("kept"));
	EXPECT_EQ(output[1], Variant("output of /bin/tool"));
	EXPECT_EQ(output[2], Variant("output of /bin/missing"));
	EXPECT_EQ(os->executed, (std::vector<std::string>{ "/bin/tool x y", "/bin/missing" }));

	// Without an array the shared default stays empty.
	os->execute_result = OK;
	EXPECT_EQ(bind->call("execute", "/bin/tool", PackedStringArray()), Variant(7));
	EXPECT_TRUE(ClassDB::get_shared_default_array().is_empty());
}

TEST_F(CoreBindOSTest, ProcessCreationGivesTheIdOrMinusOne) {
	EXPECT_EQ(bind->call("create_process", "/bin/tool", PackedStringArray()), Variant(4321));
	os->create_result = ERR_CANT_FORK;
	EXPECT_EQ(bind->call("create_process", "/bin/tool", PackedStringArray()), Variant(-1));
}

TEST_F(CoreBindOSTest, EntropyReturnsTheBytesOrReportsAndGivesNothing) {
	os->kernel_entropy = true;
	EXPECT_EQ(PackedByteArray(bind->call("get_entropy", 300)).size(), 300);
	{
		ReportCapture reports;
		EXPECT_TRUE(PackedByteArray(bind->call("get_entropy", 0)).is_empty());
		EXPECT_EQ(reports.count(), 0u);
	}
	{
		ReportCapture reports;
		EXPECT_TRUE(PackedByteArray(bind->call("get_entropy", -4)).is_empty());
		EXPECT_GE(reports.count(), 1u);
	}
	os->kernel_entropy = false;
	ReportCapture reports;
	EXPECT_TRUE(PackedByteArray(bind->call("get_entropy", 16)).is_empty());
	EXPECT_EQ(reports.only().error, "Condition \"err != OK\" is true. Returning: PackedByteArray()");
	EXPECT_EQ(reports.only().function, "get_entropy");
}

TEST_F(CoreBindOSTest, NegativeDelaysAreRefusedWithoutSleeping) {
	struct DelayCase {
		const char *method;
		int argument;
		const char *condition;
		const char *message;
	};
	const DelayCase refused[] = {
		{ "delay_usec", -1, "Condition \"p_usec < 0\" is true.",
				"Can't sleep for -1 microseconds. The delay provided must be greater than or equal to 0 microseconds." },
		{ "delay_msec", -25, "Condition \"p_msec < 0\" is true.",
				"Can't sleep for -25 milliseconds. The delay provided must be greater than or equal to 0 milliseconds." },
	};
	for (const DelayCase &c : refused) {
		SCOPED_TRACE(c.method);
		ReportCapture reports;
		bind->call(c.method, c.argument);
		EXPECT_EQ(reports.only().error, c.condition);
		EXPECT_EQ(reports.only().message, c.message);
	}
	EXPECT_TRUE(os->sleeps.empty());
	bind->call("delay_usec", 15);
	bind->call("delay_msec", 4);
	bind->call("delay_msec", 4294967);
	EXPECT_EQ(os->sleeps, (std::vector<uint32_t>{ 15, 4000, 4294967000u }));
}

TEST_F(CoreBindOSTest, ProjectPathsAreWarnedAboutAndStillHandedOn) {
	struct ShellCase {
		const char *method;
		const char *path;
		const char *warning;
		const char *request;
	};
	const ShellCase cases[] = {
		{ "shell_open", "res://a.txt",
				"Attempting to open an URL with the \"res://\" protocol. Use `ProjectSettings.globalize_path()` to "
				"convert a Zemlo-specific path to a system path before opening it with `OS.shell_open()`.",
				"open res://a.txt" },
		{ "shell_open", "user://b", "Attempting to open an URL with the \"user://\" protocol. Use "
									"`ProjectSettings.globalize_path()` to convert a Zemlo-specific path to a system "
									"path before opening it with `OS.shell_open()`.",
				"open user://b" },
		{ "shell_open", "https://example.org", "", "open https://example.org" },
		{ "shell_show_in_file_manager", "res://dir",
				"Attempting to explore file path with the \"res://\" protocol. Use `ProjectSettings.globalize_path()` "
				"to convert a Zemlo-specific path to a system path before opening it with "
				"`OS.shell_show_in_file_manager()`.",
				"folder res://dir" },
		{ "shell_show_in_file_manager", "user://dir",
				"Attempting to explore file path with the \"user://\" protocol. Use "
				"`ProjectSettings.globalize_path()` to convert a Zemlo-specific path to a system path before "
				"opening it with `OS.shell_show_in_file_manager()`.",
				"folder user://dir" },
	};
	for (const ShellCase &c : cases) {
		SCOPED_TRACE(c.path);
		os->shell_requests.clear();
		ReportCapture reports;
		EXPECT_EQ(bind->call(c.method, c.path), Variant(int64_t(OK)));
		EXPECT_EQ(os->shell_requests, std::vector<std::string>{ c.request });
		if (c.warning[0] == '\0') {
			EXPECT_EQ(reports.count(), 0u);
			continue;
		}
		EXPECT_EQ(reports.only().error, c.warning);
		EXPECT_EQ(reports.only().type, ERROR_TYPE_WARNING);
	}
}

TEST_F(CoreBindOSTest, FeaturesAreAskedOfTheCoreOncePerTag) {
	EXPECT_EQ(bind->call("has_feature", "core_bind_os_probe_tag"), Variant(true));
	EXPECT_EQ(bind->call("has_feature", "core_bind_os_probe_tag"), Variant(true));
	EXPECT_EQ(bind->call("has_feature", "core_bind_os_absent_tag"), Variant(false));
	EXPECT_EQ(bind->call("has_feature", "core_bind_os_absent_tag"), Variant(false));
	EXPECT_EQ(os->feature_checks, 2);
}

TEST_F(CoreBindOSTest, TheOlderStdinSignatureReadsWith1024Bytes) {
	// A binding of the same signature (String, no arguments, not const) gives the hash to look up.
	MethodBind *signature = create_method_bind(&CoreBind::OS::get_system_ca_certificates);
	MethodBind *older = ClassDB::get_method_with_compatibility("OS", "read_string_from_stdin", signature->get_hash());
	memdelete(signature);
	ASSERT_NE(older, nullptr);
	EXPECT_NE(older, ClassDB::get_method("OS", "read_string_from_stdin"));
	Callable::CallError error;
	EXPECT_EQ(older->call(bind, nullptr, 0, error), Variant("line"));
	EXPECT_EQ(os->stdin_sizes, std::vector<int64_t>{ 1024 });
}

TEST_F(CoreBindOSTest, SaveAndSwapSetsTheFileAccessFlag) {
	for (const bool enabled : { true, false }) {
		bind->call("set_use_file_access_save_and_swap", enabled);
		EXPECT_EQ(FileAccessUnix::use_save_and_swap, enabled);
	}
}

} // namespace

namespace {

TEST(CoreBindOSDeathTest, CrashEndsTheProcessAfterItsReport) {
	EXPECT_DEATH(CoreBind::OS::get_singleton()->call("crash", "the script gave up"),
			"ERROR: the script gave up.*at: crash \\(core/core_bind_os");
}

} // namespace
