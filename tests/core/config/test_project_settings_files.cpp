// Tests of the settings files: byte layouts, round trips, refusals, and finding the project at start-up.
#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/pack_registry.h"
#include "tests/test_support/project_pack.h"
#include "tests/test_support/hex_of.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string project_files_read(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

const char *const PROJECT_FILES_HEADER = "; Engine configuration file.\n"
										 "; It's best edited using the editor UI and not directly,\n"
										 "; since the parameters that go here are not all obvious.\n"
										 ";\n"
										 "; Format:\n"
										 ";   [section] ; section goes between []\n"
										 ";   param=value ; assign values to parameters\n"
										 "\n";

} // namespace

TEST(ProjectSettingsFiles, BinaryLayoutAndRoundTrip) {
	TestOS os;
	TempDir dir;
	{
		ProjectSettings settings;
		settings.set_setting("a/b", 1);
		ASSERT_EQ(settings.save_custom(dir.str("x.binary")), OK);
	}
	const std::string expected("ECFG\x01\0\0\0\x03\0\0\0a/b\x08\0\0\0\x02\0\0\0\x01\0\0\0", 27);
	EXPECT_EQ(project_files_read(dir.path("x.binary")), expected);

	ProjectSettings settings;
	ASSERT_EQ(settings._load_settings_binary(dir.str("x.binary")), OK);
	EXPECT_EQ(int64_t(settings.get_setting("a/b")), 1);
}

TEST(ProjectSettingsFiles, TextLayoutQuotingAndRoundTrip) {
	TestOS os;
	TempDir dir;
	{
		ProjectSettings settings;
		settings.set_setting("a/b/c", 2);
		settings.set_setting("application/config/name", "Demo");
		ASSERT_EQ(settings.save_custom(dir.str("x.zemlo")), OK);
		settings.set_setting("odd key=\"q\"\\", 3);
		Vector<String> features;
		features.push_back(" pc ");
		features.push_back("m\"x");
		ASSERT_EQ(settings.save_custom(dir.str("override.cfg"), HashMap<String, Variant>(), features), OK);
	}
	EXPECT_EQ(project_files_read(dir.path("x.zemlo")), std::string(PROJECT_FILES_HEADER) +
																"config_version=5\n\n[a]\n\nb/c=2\n\n[application]\n\n"
																"config/name=\"Demo\"\n");
	const std::string override_text = project_files_read(dir.path("override.cfg"));
	EXPECT_NE(override_text.find("config_version=5\ncustom_features=\"pc,mx\"\n\n\"odd key=\\\"q\\\"\\\\\"=3\n"),
			std::string::npos)
			<< override_text;

	ProjectSettings settings;
	ASSERT_EQ(settings._load_settings_text(dir.str("override.cfg")), OK);
	EXPECT_EQ(String(settings.get_setting("application/config/name")), "Demo");
	EXPECT_EQ(int64_t(settings.get_setting("a/b/c")), 2);
	EXPECT_EQ(int64_t(settings.get_setting("odd key=\"q\"\\")), 3);
	EXPECT_EQ(String(settings.get_setting("custom_features")), "pc,mx");
}

TEST(ProjectSettingsFiles, SaveSkipsDefaultsAndPrefersCustomValues) {
	TestOS os;
	TempDir dir;
	ProjectSettings settings;
	settings.set_setting("s/default", 1);
	settings.set_initial_value("s/default", 1);
	settings.set_setting("s/changed", 1);
	HashMap<String, Variant> custom;
	custom["s/changed"] = 7;
	ASSERT_EQ(settings.save_custom(dir.str("c.zemlo"), custom), OK);
	const std::string text = project_files_read(dir.path("c.zemlo"));
	EXPECT_EQ(text.substr(text.find("[s]")), "[s]\n\nchanged=7\n");
}

TEST(ProjectSettingsFiles, Refusals) {
	TestOS os;
	TempDir dir;
	ProjectSettings settings;
	ReportCapture capture;
	struct Row {
		const char *name;
		std::string bytes;
		Error expected;
		const char *message;
	};
	const Row rows[] = {
		{ "bad-magic.binary", std::string("ECFX\0\0\0\0", 8), ERR_FILE_CORRUPT,
				"Corrupted header in binary project.binary (not ECFG)." },
		{ "empty.binary", std::string("ECFG\0\0\0\0", 8), OK, nullptr },
		{ "key-past-end.binary", std::string("ECFG\x01\0\0\0\xff\xff\xff\x7f" "a", 13), ERR_FILE_CORRUPT, nullptr },
		{ "value-past-end.binary", std::string("ECFG\x01\0\0\0\x01\0\0\0" "a\x10\0\0\0\x02\0", 19), ERR_FILE_CORRUPT,
				nullptr },
		{ "count-past-end.binary", std::string("ECFG\xff\xff\xff\xff", 8), ERR_FILE_CORRUPT, nullptr },
	};
	for (const Row &row : rows) {
		dir.write(row.name, row.bytes);
		const size_t before = capture.count();
		EXPECT_EQ(settings._load_settings_binary(dir.str(row.name)), row.expected) << row.name;
		if (row.message) {
			EXPECT_EQ(capture.reports().back().message, row.message);
		}
		EXPECT_EQ(capture.count(), before + (row.expected == OK ? 0 : 1)) << row.name;
	}
	EXPECT_EQ(settings._load_settings_binary(dir.str("missing.binary")), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(settings._load_settings_text(dir.str("missing.zemlo")), ERR_FILE_NOT_FOUND);

	dir.write("new.zemlo", "early=1\nconfig_version=6\n");
	EXPECT_EQ(settings._load_settings_text(dir.str("new.zemlo")), ERR_FILE_CANT_OPEN);
	EXPECT_TRUE(settings.has_setting("early"));
	dir.write("broken.zemlo", "key=(\n");
	EXPECT_EQ(settings._load_settings_text(dir.str("broken.zemlo")), ERR_PARSE_ERROR);
	dir.write("section.zemlo", "[s]\nconfig_version=9\n");
	EXPECT_EQ(settings._load_settings_text(dir.str("section.zemlo")), OK);
	EXPECT_EQ(int64_t(settings.get_setting("s/config_version")), 9);

	EXPECT_EQ(settings.save_custom(""), ERR_INVALID_PARAMETER);
	EXPECT_EQ(settings.save_custom(dir.str("a.cfg")), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(settings.save_custom(dir.str("a.ZEMLO")), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(capture.reports().back().message, "Unknown config file format: '" + dir.path("a.ZEMLO") + "'.");
	settings.clear("early");
	EXPECT_FALSE(settings.has_setting("early"));
}

TEST(ProjectSettingsFiles, OlderSettingsConverted) {
	ProjectSettings settings;
	Array events;
	events.push_back(1);
	settings.set_setting("input/jump", events);
	settings.set_setting("other/list", events);
	settings.set_setting("application/boot_splash/fullsize", true);
	settings.convert_older_settings(3);
	const Dictionary jump = settings.get_setting("input/jump");
	EXPECT_EQ(double(jump["deadzone"]), 0.5);
	EXPECT_EQ(settings.get_setting("other/list").get_type(), Variant::ARRAY);
	EXPECT_TRUE(settings.has_setting("application/boot_splash/fullsize"));
	settings.convert_older_settings(5);
	EXPECT_EQ(int64_t(settings.get_setting("application/boot_splash/stretch_mode")), 1);
	EXPECT_FALSE(settings.has_setting("application/boot_splash/fullsize"));
}

namespace {

// Start-up in a temporary directory: the executable lives in bin/ and the project beside it.
struct ProjectSetupFixture {
	TestOS os;
	TempDir dir;
	ProjectSettings settings;

	ProjectSetupFixture() {
		std::filesystem::create_directories(dir.path("bin"));
		os.set_cmdline(dir.path("bin/game.x86").c_str(), List<String>(), List<String>());
	}
};

} // namespace

TEST(ProjectSettingsSetup, LoadsFromBesideTheExecutable) {
	ProjectSetupFixture setup;
	setup.dir.write("bin/project.zemlo", "config_version=5\n[s]\nsource=\"text\"\nkept=1\n");
	{
		ProjectSettings &writer = setup.settings;
		writer.set_setting("s/source", "binary");
		ASSERT_EQ(writer.save_custom(setup.dir.str("bin/project.binary")), OK);
		writer.set_setting("s/source", Variant());
	}
	setup.dir.write("bin/override.cfg", "[s]\noverridden=true\n");
	ASSERT_EQ(setup.settings.load_project("."), OK);
	EXPECT_EQ(String(setup.settings.get_setting("s/source")), "binary");
	EXPECT_FALSE(setup.settings.has_setting("s/kept")) << "only project.binary is read when both exist";
	EXPECT_TRUE(bool(setup.settings.get_setting("s/overridden")));
	EXPECT_EQ(setup.settings.get_resource_path(), setup.dir.str("bin"));
	EXPECT_EQ(setup.settings.get_project_data_path(), "res://.zemlo");
	EXPECT_TRUE(setup.settings.is_project_loaded());
}

TEST(ProjectSettingsSetup, DamagedBinaryFallsBackToText) {
	ProjectSetupFixture setup;
	setup.dir.write("bin/project.binary", "NOPE");
	setup.dir.write("bin/project.zemlo", "config_version=5\n[application]\nconfig/features=PackedStringArray(\"4.3\")\n");
	ReportCapture capture;
	ASSERT_EQ(setup.settings.load_project("."), OK);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[1].error,
			"Couldn't load file '" + setup.dir.path("bin/project.binary") + "', error code 16.");
	EXPECT_TRUE(bool(setup.settings.get_setting("animation/compatibility/default_parent_skeleton_in_mesh_instance_3d")));
}

TEST(ProjectSettingsSetup, NothingAnywhereIsNotFound) {
	ProjectSetupFixture setup;
	const std::filesystem::path start = std::filesystem::current_path();
	std::filesystem::current_path(setup.dir.path());
	EXPECT_EQ(setup.settings.load_project("."), ERR_FILE_NOT_FOUND);
	std::filesystem::current_path(start);
	EXPECT_FALSE(setup.settings.is_project_loaded());
	EXPECT_EQ(setup.settings.get_resource_path(), setup.dir.str());
}

namespace {

// A pack whose project file names where it came from.
void write_named_project_pack(const TempDir &p_dir, const std::string &p_relative, const char *p_source) {
	const std::string text = std::string("config_version=5\n[s]\nsource=\"") + p_source + "\"\n";
	ASSERT_EQ(write_project_pack(p_dir.str(p_relative), { { "res://project.zemlo", text, false } }), OK);
}

} // namespace

// Each candidate of the search beats every later one: a pack appended to the executable, N.pck and
// F.pck beside it, the same names in the working directory, then loose project files.
TEST(ProjectSettingsSetup, PackSearchOrder) {
	const char *const candidates[] = { "appended", "bin/game.pck", "bin/game.x86.pck", "game.pck", "game.x86.pck" };
	const size_t count = sizeof(candidates) / sizeof(candidates[0]);
	for (size_t first = 0; first < count; first++) {
		SCOPED_TRACE(candidates[first]);
		ProjectSetupFixture setup;
		PackRegistry registry;
		setup.dir.write("bin/game.x86", "not a pack");
		setup.dir.write("bin/project.zemlo", "config_version=5\n[s]\nsource=\"loose\"\n");
		for (size_t i = first; i < count; i++) {
			const std::string name = candidates[i];
			if (name != "appended") {
				write_named_project_pack(setup.dir, name, candidates[i]);
				continue;
			}
			// An embedded pack ends with its size and the pack magic, so the reader finds its start.
			write_named_project_pack(setup.dir, "appended.pck", "appended");
			const std::string pack = setup.dir.read("appended.pck");
			std::string trailer;
			for (int byte = 0; byte < 8; byte++) {
				trailer += char(uint64_t(pack.size()) >> (8 * byte));
			}
			setup.dir.write("bin/game.x86", "executable bytes" + pack + trailer + "ZMPC");
		}
		const std::filesystem::path start = std::filesystem::current_path();
		std::filesystem::current_path(setup.dir.path());
		const Error err = setup.settings.load_project(".");
		std::filesystem::current_path(start);
		ASSERT_EQ(err, OK);
		EXPECT_EQ(String(setup.settings.get_setting("s/source")), candidates[first]);
		EXPECT_TRUE(setup.settings.is_using_packs());
		EXPECT_EQ(setup.settings.get_resource_path(), String()) << "a pack leaves the resource path empty";
	}
}

// Of the two override files, the one beside the executable is read last and wins.
TEST(ProjectSettingsSetup, OverrideBesideTheExecutableBeatsThePacks) {
	ProjectSetupFixture setup;
	PackRegistry registry;
	setup.dir.write("bin/game.x86", "not a pack");
	ASSERT_EQ(write_project_pack(setup.dir.str("bin/game.pck"),
					  { { "res://project.zemlo", "config_version=5\n[s]\nsource=\"pack\"\n", false },
							  { "res://override.cfg", "[s]\nfrom_pack=1\nwinner=\"pack\"\n", false } }),
			OK);
	setup.dir.write("bin/override.cfg", "[s]\nwinner=\"beside\"\n");
	ASSERT_EQ(setup.settings.load_project("."), OK);
	EXPECT_EQ(int64_t(setup.settings.get_setting("s/from_pack")), 1);
	EXPECT_EQ(String(setup.settings.get_setting("s/winner")), "beside");
}

// Packs mounted by the game: never "res://", never with a disabled registry; a project running from
// a directory keeps its files beside the pack.
TEST(ProjectSettingsPacks, LoadResourcePack) {
	ProjectSetupFixture setup;
	setup.dir.write("bin/project.zemlo", "config_version=5\n");
	setup.dir.write("bin/loose.txt", "loose");
	ASSERT_EQ(write_project_pack(setup.dir.str("extra.pck")), OK);
	{
		ProjectSettings &settings = setup.settings;
		EXPECT_FALSE(settings.load_resource_pack(setup.dir.str("extra.pck"))) << "no registry";
		PackRegistry registry;
		ASSERT_EQ(settings.load_project("."), OK);
		EXPECT_FALSE(settings.load_resource_pack("res://"));
		registry.set_disabled(true);
		EXPECT_FALSE(settings.load_resource_pack(setup.dir.str("extra.pck")));
		registry.set_disabled(false);
		EXPECT_FALSE(settings.load_resource_pack(setup.dir.str("missing.pck")));
		ASSERT_TRUE(settings.load_resource_pack(setup.dir.str("extra.pck")));
		EXPECT_TRUE(settings.is_using_packs());
		EXPECT_TRUE(FileAccess::exists("res://main.txt"));
		EXPECT_TRUE(FileAccess::exists("res://loose.txt"));
	}
}

// A project without the cache file: one report, then an empty list typed to Dictionary.
TEST(ProjectSettingsPacks, GlobalClassListFromTheCacheFile) {
	ProjectSetupFixture setup;
	setup.dir.write("bin/project.zemlo", "config_version=5\n");
	ASSERT_EQ(setup.settings.load_project("."), OK);
	EXPECT_EQ(setup.settings.global_class_cache_path(), "res://.zemlo/global_script_class_cache.cfg");
	{
		ReportCapture capture;
		EXPECT_TRUE(setup.settings.get_global_class_list().is_empty());
		EXPECT_TRUE(setup.settings.get_global_class_list().is_empty());
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, "Could not load global script cache.");
	}
}

TEST(ProjectSettingsPacks, GlobalClassListReadOnce) {
	ProjectSetupFixture setup;
	setup.dir.write("bin/project.zemlo", "config_version=5\n");
	setup.dir.write("bin/.zemlo/global_script_class_cache.cfg",
			"list=[{\n\"class\": &\"Enemy\",\n\"path\": \"res://enemy.zm\"\n}]\n");
	ASSERT_EQ(setup.settings.load_project("."), OK);
	const Array list = setup.settings.get_global_class_list();
	ASSERT_EQ(list.size(), 1);
	EXPECT_TRUE(list.is_typed());
	EXPECT_EQ(String(Dictionary(list[0])["path"]), "res://enemy.zm");
}

TEST(ProjectSettingsPaths, LocalizeAndGlobalize) {
	ProjectSetupFixture setup;
	ProjectSettings &settings = setup.settings;
	EXPECT_EQ(settings.localize_path("a/./b/../c.png"), "a/c.png") << "no resource path: simplified only";
	EXPECT_EQ(settings.globalize_path("res://a.png"), "a.png");

	setup.dir.write("p/project.zemlo", "config_version=5\n");
	setup.dir.write("p/sub/x.txt", "");
	setup.dir.write("p2/x.txt", "");
	setup.os.set_cmdline(setup.dir.path("p/game").c_str(), List<String>(), List<String>());
	ASSERT_EQ(settings.load_project("."), OK);
	const String root = setup.dir.str("p");
	EXPECT_EQ(settings.localize_path(root), "res://");
	EXPECT_EQ(settings.localize_path(root + "/sub/x.png"), "res://sub/x.png");
	EXPECT_EQ(settings.localize_path(root + "/missing/deeper/x.png"), "res://missing/deeper/x.png");
	EXPECT_EQ(settings.localize_path(setup.dir.str("p2/x.png")), setup.dir.str("p2/x.png"));
	EXPECT_EQ(settings.localize_path("icon.png"), "res://icon.png");
	EXPECT_EQ(settings.localize_path("user://save.dat"), "user://save.dat");
	EXPECT_EQ(settings.localize_path("uid://abc"), "uid://abc");
	EXPECT_EQ(settings.globalize_path("res://dir/res:/x"), root + "/dir/" + root + "x");
	EXPECT_EQ(settings.globalize_path("/x"), "/x");
	EXPECT_EQ(settings.globalize_path("C:/x"), "C:/x");
}
