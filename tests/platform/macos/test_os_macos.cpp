// OS_MacOS: directories, system facts, the display driver table, headless options, URLs, bundles,
// dynamic libraries, processes and the login-shell import.
#include "platform/macos/os_macos.h"

#include "core/os/time.h"
#include "servers/display/display_server.h"
#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// The variant's run loop is the process entry's business; these tests need only the services.
class OSMacOSServicesOnly : public OS_MacOS {
public:
	OSMacOSServicesOnly() :
			OS_MacOS("/opt/zemlo/zemlo", 0, nullptr) {}
	void run() override {}
};

class OSMacOSTest : public testing::Test {
protected:
	OSMacOSServicesOnly *os = nullptr;
	Time *time = nullptr;

	void SetUp() override {
		os = memnew<OSMacOSServicesOnly>();
		os->initialize();
		if (Time::get_singleton() == nullptr) {
			time = memnew<Time>();
		}
	}

	void TearDown() override {
		if (time) {
			memdelete(time);
		}
		os->finalize();
		memdelete(os);
	}
};

TEST_F(OSMacOSTest, DirectoriesFollowTheDataHomeAndFallBackToTheWorkingDirectory) {
	struct Case {
		const char *home;
		const char *data_home;
		const char *cache_home;
		const char *config_and_data;
		const char *cache;
	};
	const Case cases[] = {
		{ "/home/me", nullptr, nullptr, "/home/me/.local/share", "/home/me/.cache" },
		{ "/home/me", "/xdg/data", "/xdg/cache", "/xdg/data", "/xdg/cache" },
		{ "/home/me", "relative/data", "relative/cache", "/home/me/.local/share", "/home/me/.cache" },
		{ nullptr, nullptr, nullptr, ".", "." },
		{ nullptr, "/xdg/data", nullptr, "/xdg/data", "/xdg/data" },
	};
	for (const Case &c : cases) {
		ScopedEnvironment home("HOME", c.home);
		ScopedEnvironment data("XDG_DATA_HOME", c.data_home);
		ScopedEnvironment cache("XDG_CACHE_HOME", c.cache_home);
		SCOPED_TRACE(c.config_and_data);
		EXPECT_EQ(text_of(os->get_config_dir()), c.config_and_data);
		EXPECT_EQ(text_of(os->get_data_dir()), c.config_and_data);
		EXPECT_EQ(text_of(os->get_cache_dir()), c.cache);
		EXPECT_EQ(text_of(os->get_user_data_dir("Zemlo/app_userdata/Game")),
				std::string(c.config_and_data) + "/Zemlo/app_userdata/Game");
	}
	EXPECT_EQ(text_of(os->get_engine_dir_name()), "Zemlo");
}

TEST_F(OSMacOSTest, SystemDirectoriesAreTheUsersFoldersOrEmpty) {
	ScopedEnvironment home("HOME", "/home/me");
	const std::pair<int, const char *> cases[] = {
		{ OS::SYSTEM_DIR_DESKTOP, "/home/me/Desktop" },
		{ OS::SYSTEM_DIR_DCIM, "" },
		{ OS::SYSTEM_DIR_DOCUMENTS, "/home/me/Documents" },
		{ OS::SYSTEM_DIR_DOWNLOADS, "/home/me/Downloads" },
		{ OS::SYSTEM_DIR_MOVIES, "/home/me/Movies" },
		{ OS::SYSTEM_DIR_MUSIC, "/home/me/Music" },
		{ OS::SYSTEM_DIR_PICTURES, "/home/me/Pictures" },
		{ OS::SYSTEM_DIR_RINGTONES, "" },
		{ 99, "" },
	};
	for (const auto &[dir, expected] : cases) {
		EXPECT_EQ(text_of(os->get_system_dir(OS::SystemDir(dir))), expected) << dir;
	}
}

TEST_F(OSMacOSTest, NamesFeaturesAndPlatformStrings) {
	EXPECT_EQ(text_of(os->get_name()), "macOS");
	EXPECT_EQ(text_of(os->get_distribution_name()), "macOS");
	EXPECT_TRUE(os->has_feature("macos"));
	EXPECT_TRUE(os->has_feature("pc"));
	EXPECT_TRUE(os->has_feature("system_fonts"));
	EXPECT_FALSE(os->has_feature("linux"));
	EXPECT_EQ(text_of(os->get_platform_string(0)), "Open in Finder");
	EXPECT_EQ(text_of(os->get_platform_string(1)), "Show in Finder");
	ReportCapture capture;
	EXPECT_EQ(text_of(os->get_platform_string(2)), "");
	EXPECT_EQ(capture.only().message, "Couldn't find a string for platform string: 2.");

	const String version = os->get_version();
	EXPECT_EQ(version.get_slice_count("."), 3) << text_of(version);
	EXPECT_TRUE(os->get_version_alias().ends_with(" (" + version + ")")) << text_of(os->get_version_alias());
}

TEST(OSMacOSReleaseNames, VersionsMapToTheirReleaseNames) {
	struct Case {
		int major;
		int minor;
		const char *name;
	};
	const Case cases[] = {
		{ 10, 12, "Unknown" },
		{ 10, 13, "High Sierra" },
		{ 10, 14, "Mojave" },
		{ 10, 15, "Catalina" },
		{ 10, 16, "Big Sur" },
		{ 11, 7, "Big Sur" },
		{ 12, 0, "Monterey" },
		{ 13, 1, "Ventura" },
		{ 14, 0, "Sonoma" },
		{ 15, 2, "Sequoia" },
		{ 16, 0, "Unknown" },
		{ 26, 1, "Tahoe" },
		{ 6, 1, "Unknown" },
	};
	for (const Case &c : cases) {
		EXPECT_STREQ(OS_MacOS::release_name_of(c.major, c.minor), c.name) << c.major << "." << c.minor;
	}
}

TEST_F(OSMacOSTest, LaunchArgumentsAndTheCrashHandlerFlag) {
	List<String> arguments;
	arguments.push_back("/tmp/a.zemlo");
	arguments.push_back("zemlo://open");
	os->set_launch_arguments(arguments);
	os->set_launch_arguments(arguments);
	EXPECT_EQ(texts_of(os->get_launch_arguments()), (std::vector<std::string>{ "/tmp/a.zemlo", "zemlo://open" }));
	EXPECT_FALSE(os->is_crash_handler_disabled());
	os->disable_crash_handler();
	EXPECT_TRUE(os->is_crash_handler_disabled());
}

TEST_F(OSMacOSTest, TheMacosDisplayDriverComesFirstOnceAndCannotBeCreated) {
	// A second OS object in the same process must not register the driver again.
	OSMacOSServicesOnly *second = memnew<OSMacOSServicesOnly>();
	memdelete(second);
	const int32_t count = DisplayServer::get_create_function_count();
	ASSERT_EQ(count, 2);
	EXPECT_STREQ(DisplayServer::get_create_function_name(0), "macos");
	EXPECT_STREQ(DisplayServer::get_create_function_name(1), "headless");
	EXPECT_EQ(texts_of(DisplayServer::get_create_function_rendering_drivers(0)),
			(std::vector<std::string>{ "vulkan", "opengl3", "opengl3_angle", "dummy" }));

	Error err = OK;
	DisplayServer *server = DisplayServer::create(0, "vulkan", DisplayServer::WindowMode(0),
			DisplayServer::VSyncMode(1), 0, nullptr, Vector2i(1152, 648), 0, 2, 0, err);
	EXPECT_EQ(server, nullptr);
	EXPECT_NE(err, OK);
}

TEST(OSMacOSHeadlessOptions, ExactlyTheListedOptionsSelectTheHeadlessVariant) {
	const char *selecting[] = { "--headless", "-h", "--help", "/?", "--version", "--dump-zmextension-interface",
		"--dump-extension-api", "--dump-zmextension-interface-json", "--dump-extension-api-with-docs",
		"--validate-extension-api", "--convert-3to4", "--validate-conversion-3to4", "--doctool", "--test" };
	for (const char *option : selecting) {
		EXPECT_TRUE(OS_MacOS::selects_headless(option)) << option;
	}
	const char *other[] = { "", "--headless=1", "--HEADLESS", "-H", "help", "--display-driver", "headless", "--" };
	for (const char *option : other) {
		EXPECT_FALSE(OS_MacOS::selects_headless(option)) << option;
	}
}

TEST(OSMacOSFileURLs, PathsBecomeEncodedFileURLsAndOtherURLsStay) {
	struct Case {
		const char *given;
		const char *url;
	};
	const Case cases[] = {
		{ "https://example.org/a?b=c#d", "https://example.org/a?b=c#d" },
		{ "mailto:someone@example.org", "mailto:someone@example.org" },
		{ "/tmp/a b.txt", "file:///tmp/a%20b.txt" },
		{ "file:///tmp/a b.txt", "file:///tmp/a%20b.txt" },
		{ "file:///tmp/plain.txt", "file:///tmp/plain.txt" },
		{ "/tmp/\xC3\xBC%#.png", "file:///tmp/%C3%BC%25%23.png" },
		{ "relative/dir", "file://relative/dir" },
		// A text with a blank does not parse as a URL, so it is taken for a path.
		{ "https://example.org/a b", "file://https://example.org/a%20b" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(OS_MacOS::file_url_of(String::utf8(c.given))), c.url) << c.given;
	}
}

TEST_F(OSMacOSTest, BundlesAndFrameworksResolveToTheirExecutables) {
	TempDir dir;
	dir.write("Game.app/Contents/MacOS/Game", "#!/bin/sh\n");
	dir.write("Empty.app/Contents/Info.plist", "");
	dir.write("Lib.framework/Lib", "binary");
	dir.write("plain.dylib", "binary");
	std::filesystem::create_directories(dir.path("Folder"));
	struct Case {
		std::string given;
		std::string resolved;
	};
	const Case cases[] = {
		{ "Game.app", "Game.app/Contents/MacOS/Game" },
		{ "Empty.app", "Empty.app" },
		{ "Lib.framework", "Lib.framework/Lib" },
		{ "plain.dylib", "plain.dylib" },
		{ "Folder", "Folder" },
		{ "missing.app", "missing.app" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(OS_MacOS::resolve_bundle_executable(dir.str(c.given))), dir.path(c.resolved)) << c.given;
	}
}

TEST_F(OSMacOSTest, LibrariesAreFoundAsGivenBesideTheExecutableOrInFrameworks) {
	const String executable_dir = os->get_executable_path().get_base_dir();
	const std::string library = (executable_dir + "/libzemlo_beside_executable.so").utf8().get_data();
	TempDir dir;
	std::filesystem::create_directories(dir.path("Answer.framework"));
	std::filesystem::copy_file(library, dir.path("Answer.framework/Answer"));
	std::filesystem::copy_file(library, dir.path("libzemlo_in_working_dir.so"));
	const String previous_cwd = os->get_cwd();
	ASSERT_EQ(os->set_cwd(dir.str()), OK);
	struct Case {
		String requested;
		String resolved;
	};
	const Case cases[] = {
		{ "libzemlo_beside_executable.so", executable_dir.path_join("libzemlo_beside_executable.so") },
		{ "/nowhere/libzemlo_in_frameworks_dir.so",
				executable_dir.path_join("../Frameworks").path_join("libzemlo_in_frameworks_dir.so") },
		{ dir.str("Answer.framework"), dir.str("Answer.framework/Answer") },
		{ "libzemlo_in_working_dir.so", "./libzemlo_in_working_dir.so" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(text_of(c.requested));
		void *handle = nullptr;
		String resolved;
		OS::LibraryLoadOptions options;
		options.r_resolved_path = &resolved;
		ASSERT_EQ(os->open_dynamic_library(c.requested, handle, &options), OK);
		EXPECT_EQ(text_of(resolved), text_of(c.resolved));
		void *symbol = nullptr;
		ASSERT_EQ(os->get_dynamic_library_symbol_handle(handle, "zemlo_test_answer", symbol), OK);
		EXPECT_EQ(reinterpret_cast<int (*)()>(symbol)(), 42);
		os->close_dynamic_library(handle);
	}
	os->set_cwd(previous_cwd);

	ReportCapture capture;
	void *handle = reinterpret_cast<void *>(1);
	EXPECT_EQ(os->open_dynamic_library("libzemlo_nowhere.so", handle), ERR_CANT_OPEN);
	EXPECT_EQ(handle, nullptr);
	EXPECT_EQ(capture.only().error, "Parameter \"p_library_handle\" is null.");
	EXPECT_EQ(capture.only().message.rfind("Can't open dynamic library: libzemlo_nowhere.so. Error: ", 0), 0u)
			<< capture.only().message;
}

TEST_F(OSMacOSTest, ABundleStartsItsExecutableAndOpeningNothingWithABundleIsRefused) {
	TempDir dir;
	dir.write("Echo.app/Contents/MacOS/Echo", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
	std::filesystem::permissions(dir.path("Echo.app/Contents/MacOS/Echo"), std::filesystem::perms::owner_all);

	List<String> arguments;
	arguments.push_back("one");
	arguments.push_back("two words");
	int32_t child = 0;
	ASSERT_EQ(os->create_process(dir.str("Echo.app"), arguments, &child), OK);
	EXPECT_GT(child, 0);
	for (int i = 0; i < 500 && os->is_process_running(child); i++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	EXPECT_EQ(dir.read("Echo.app/Contents/MacOS/args.txt"), "one|two words|");

	EXPECT_EQ(os->open_with_program(dir.str("Echo.app"), List<String>()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(os->open_with_program("", arguments), ERR_INVALID_PARAMETER);
}

TEST_F(OSMacOSTest, TheLoginShellListingSetsOnlyPlainVariables) {
	ScopedEnvironment kept("ZEMLO_SHELL_TEST_KEPT", nullptr);
	ScopedEnvironment empty("ZEMLO_SHELL_TEST_EMPTY", nullptr);
	ScopedEnvironment with_equals("ZEMLO_SHELL_TEST_EQUALS", nullptr);
	ScopedEnvironment home("HOME", "/home/me");
	ScopedEnvironment shell_level("SHLVL", "1");
	ScopedEnvironment cf("__CF_USER_TEXT_ENCODING", nullptr);
	ScopedEnvironment xpc("XPC_SERVICE_NAME", nullptr);
	ScopedEnvironment marker("__ZEMLO_SHELL_ENV_SET", nullptr);
	os->import_shell_environment("ZEMLO_SHELL_TEST_KEPT=value\n\nHOME=/elsewhere\nSHLVL=3\n"
								 "ZEMLO_SHELL_TEST_EQUALS=a=b\nZEMLO_SHELL_TEST_EMPTY=\n"
								 "__CF_USER_TEXT_ENCODING=0x1F5\nXPC_SERVICE_NAME=x\n__ZEMLO_SHELL_ENV_SET=1\nnot a pair\n");
	EXPECT_EQ(text_of(os->get_environment("ZEMLO_SHELL_TEST_KEPT")), "value");
	EXPECT_TRUE(os->has_environment("ZEMLO_SHELL_TEST_EMPTY"));
	EXPECT_FALSE(os->has_environment("ZEMLO_SHELL_TEST_EQUALS"));
	EXPECT_EQ(text_of(os->get_environment("HOME")), "/home/me");
	EXPECT_EQ(text_of(os->get_environment("SHLVL")), "1");
	EXPECT_FALSE(os->has_environment("__CF_USER_TEXT_ENCODING"));
	EXPECT_FALSE(os->has_environment("XPC_SERVICE_NAME"));
	EXPECT_FALSE(os->has_environment("__ZEMLO_SHELL_ENV_SET"));
}

TEST_F(OSMacOSTest, AProgramStartedFromATerminalImportsNothingAndSetsNoMarker) {
	ScopedEnvironment term("TERM", "xterm");
	ScopedEnvironment marker("__ZEMLO_SHELL_ENV_SET", nullptr);
	os->load_shell_environment();
	EXPECT_FALSE(os->has_environment("__ZEMLO_SHELL_ENV_SET"));
}

TEST(OSMacOSCertificates, EachCertificateBecomesOneBlockWithItsBase64OnOneLine) {
	const String bundle = "# a comment before\n"
						  "-----BEGIN CERTIFICATE-----\nAAAA\nBBBB\r\nCC==\n-----END CERTIFICATE-----\n"
						  "text between\n"
						  "-----BEGIN CERTIFICATE-----\n  DDDD\n-----END CERTIFICATE-----\n"
						  "-----BEGIN CERTIFICATE-----\nEEEE\n";
	EXPECT_EQ(text_of(OS_MacOS::pem_certificates_on_single_lines(bundle)),
			"-----BEGIN CERTIFICATE-----\nAAAABBBBCC==\n-----END CERTIFICATE-----\n"
			"-----BEGIN CERTIFICATE-----\nDDDD\n-----END CERTIFICATE-----\n");

	ReportCapture capture;
	EXPECT_EQ(text_of(OS_MacOS::pem_certificates_on_single_lines(
					  "-----BEGIN CERTIFICATE-----\n\n-----END CERTIFICATE-----\n"
					  "-----BEGIN CERTIFICATE-----\nFFFF\n-----END CERTIFICATE-----\n")),
			"-----BEGIN CERTIFICATE-----\nFFFF\n-----END CERTIFICATE-----\n");
	EXPECT_EQ(capture.count(), 1u);
}

TEST_F(OSMacOSTest, TrashedFilesKeepTheirOriginAndNamesStayUnique) {
	TempDir dir;
	ScopedEnvironment data("XDG_DATA_HOME", dir.path("data").c_str());
	dir.write("work/notes.txt", "first");
	ASSERT_EQ(os->move_to_trash(dir.str("work/notes.txt")), OK);
	dir.write("work/notes.txt", "second");
	ASSERT_EQ(os->move_to_trash(dir.str("work/notes.txt")), OK);
	EXPECT_FALSE(dir.exists("work/notes.txt"));
	EXPECT_EQ(dir.read("data/Trash/files/notes.txt"), "first");
	EXPECT_EQ(dir.read("data/Trash/files/notes.txt 2"), "second");
	const std::string info = dir.read("data/Trash/info/notes.txt 2.trashinfo");
	EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + dir.path("work/notes.txt") + "\nDeletionDate=", 0), 0u) << info;

	ReportCapture capture;
	EXPECT_EQ(os->move_to_trash(dir.str("work/missing.txt")), FAILED);
	EXPECT_EQ(capture.only().message.rfind("trashItemAtURL error: ", 0), 0u) << capture.only().message;
	EXPECT_FALSE(dir.exists("data/Trash/info/missing.txt.trashinfo"));
}

} // namespace
