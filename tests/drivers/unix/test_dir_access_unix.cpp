// DirAccessUnix: listing, the confined current directory, entries, links, copies, recursion and temporary directories.
#include "drivers/unix/dir_access_unix.h"

#include "core/io/file_access.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string working_dir() {
	return std::filesystem::current_path().string();
}

class DirAccessUnixTest : public TestOSFixture {
protected:
	TempDir dir;

	Ref<DirAccess> open_dir(const std::string &p_relative = std::string()) {
		return DirAccess::open(p_relative.empty() ? dir.str() : dir.str(p_relative));
	}
};

TEST_F(DirAccessUnixTest, RawListingReturnsEveryEntryWithItsKind) {
	dir.write("a", "");
	dir.write(".b", "");
	dir.write("sub/x", "");
	Ref<DirAccess> da = open_dir();
	ASSERT_TRUE(da.is_valid());

	struct Entry {
		bool is_dir;
		bool is_hidden;
	};
	std::map<std::string, Entry> seen;
	ASSERT_EQ(da->list_dir_begin(), OK);
	for (String name = da->_get_next(); !name.is_empty(); name = da->_get_next()) {
		seen[name.utf8().get_data()] = { da->current_is_dir(), da->current_is_hidden() };
	}
	EXPECT_TRUE(da->_get_next().is_empty());

	ASSERT_EQ(seen.size(), 5u);
	const std::map<std::string, std::pair<bool, bool>> expected = {
		{ ".", { true, false } },
		{ "..", { true, false } },
		{ "a", { false, false } },
		{ ".b", { false, true } },
		{ "sub", { true, false } },
	};
	for (const auto &[name, kinds] : expected) {
		ASSERT_TRUE(seen.count(name)) << name;
		EXPECT_EQ(seen[name].is_dir, kinds.first) << name;
		EXPECT_EQ(seen[name].is_hidden, kinds.second) << name;
	}
}

TEST_F(DirAccessUnixTest, FilteredListingAndSortedNames) {
	dir.write(".cfg", "");
	dir.write("b", "");
	dir.write("A", "");
	dir.write("a", "");
	dir.write("d/x", "");
	Ref<DirAccess> da = open_dir();

	struct Case {
		bool navigational;
		bool hidden;
		std::set<std::string> names;
	};
	const Case cases[] = {
		{ false, false, { "A", "a", "b", "d" } },
		{ true, false, { ".", "..", "A", "a", "b", "d" } },
		{ false, true, { ".cfg", "A", "a", "b", "d" } },
	};
	for (const Case &c : cases) {
		da->set_include_navigational(c.navigational);
		da->set_include_hidden(c.hidden);
		std::set<std::string> names;
		da->list_dir_begin();
		for (String name = da->get_next(); !name.is_empty(); name = da->get_next()) {
			names.insert(name.utf8().get_data());
		}
		EXPECT_EQ(names, c.names);
	}

	da->set_include_navigational(false);
	da->set_include_hidden(false);
	const PackedStringArray files = da->get_files();
	ASSERT_EQ(files.size(), 3);
	EXPECT_EQ(files[0], String("A"));
	EXPECT_EQ(files[1], String("a"));
	EXPECT_EQ(files[2], String("b"));
	EXPECT_EQ(DirAccess::get_directories_at(dir.str()).size(), 1);

	ReportCapture capture;
	EXPECT_TRUE(DirAccess::get_files_at(dir.str("missing")).is_empty());
	EXPECT_EQ(capture.only().message, "Couldn't open directory at path \"" + dir.path("missing") + "\".");
}

TEST_F(DirAccessUnixTest, ChangingDirectoryNeverMovesTheProcess) {
	dir.write("sub/inner/x", "");
	const std::string before = working_dir();
	Ref<DirAccess> da = open_dir();
	EXPECT_EQ(da->change_dir("sub"), OK);
	EXPECT_EQ(da->get_current_dir(), dir.str("sub"));
	EXPECT_EQ(da->change_dir("inner/.."), OK);
	EXPECT_EQ(da->get_current_dir(), dir.str("sub"));
	EXPECT_EQ(da->change_dir("missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(da->get_current_dir(), dir.str("sub"));
	EXPECT_EQ(working_dir(), before);
}

TEST_F(DirAccessUnixTest, UserDataObjectsStayInsideTheirRoot) {
	os->data_dir = dir.str();
	const String user_root = os->get_user_data_dir();
	ASSERT_EQ(DirAccess::make_dir_recursive_absolute(user_root.path_join("saves")), OK);

	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_USERDATA);
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(da->get_current_dir(), String("user://"));
	EXPECT_EQ(da->change_dir("saves"), OK);
	EXPECT_EQ(da->get_current_dir(), String("user://saves"));
	EXPECT_EQ(da->change_dir("../.."), OK);
	EXPECT_EQ(da->get_current_dir(), String("user://saves"));
	EXPECT_EQ(da->change_dir("user://missing"), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(da->dir_exists("user://saves"));
}

TEST_F(DirAccessUnixTest, MakingRenamingAndRemovingEntries) {
	Ref<DirAccess> da = open_dir();
	EXPECT_EQ(da->make_dir("d"), OK);
	EXPECT_EQ(da->make_dir("d"), ERR_ALREADY_EXISTS);
	EXPECT_EQ(da->make_dir("no/such/parent"), ERR_CANT_CREATE);
	EXPECT_TRUE(da->dir_exists("d"));
	EXPECT_FALSE(da->file_exists("d"));

	EXPECT_EQ(da->rename("d/", "e/"), OK);
	EXPECT_TRUE(da->dir_exists("e"));
	dir.write("f.txt", "x");
	EXPECT_TRUE(da->file_exists("f.txt"));
	EXPECT_EQ(da->rename("f.txt", "e/g.txt"), OK);
	EXPECT_EQ(dir.read("e/g.txt"), "x");
	EXPECT_EQ(da->remove("e"), FAILED);
	EXPECT_EQ(da->remove("e/g.txt"), OK);
	EXPECT_EQ(da->remove("e/"), OK);
	EXPECT_FALSE(dir.exists("e"));
	EXPECT_EQ(da->remove("missing"), FAILED);
}

TEST_F(DirAccessUnixTest, LinksToDirectoriesListAsDirectoriesAndAreRemovedAsLinks) {
	dir.write("target/keep.txt", "k");
	Ref<DirAccess> da = open_dir();
	EXPECT_EQ(da->create_link("target", "link"), OK);
	EXPECT_TRUE(da->is_link("link"));
	EXPECT_EQ(da->read_link("link"), String("target"));
	EXPECT_FALSE(da->is_link("target"));

	bool link_is_dir = false;
	da->list_dir_begin();
	for (String name = da->get_next(); !name.is_empty(); name = da->get_next()) {
		if (name == "link") {
			link_is_dir = da->current_is_dir();
		}
	}
	EXPECT_TRUE(link_is_dir);

	EXPECT_EQ(da->remove("link"), OK);
	EXPECT_FALSE(std::filesystem::exists(dir.path("link")));
	EXPECT_EQ(dir.read("target/keep.txt"), "k");
}

TEST_F(DirAccessUnixTest, EquivalentPathsAreTheSameFile) {
	dir.write("f", "");
	ASSERT_EQ(link(dir.path("f").c_str(), dir.path("hard").c_str()), 0);
	Ref<DirAccess> da = open_dir();
	EXPECT_TRUE(da->is_equivalent(dir.str("f"), dir.str("hard")));
	EXPECT_FALSE(da->is_equivalent(dir.str("f"), dir.str("missing")));
	EXPECT_TRUE(da->is_equivalent(dir.str("missing"), dir.str("missing")));
}

TEST_F(DirAccessUnixTest, RecursiveCreation) {
	Ref<DirAccess> da = open_dir();
	EXPECT_EQ(da->make_dir_recursive("a/b\\c"), OK);
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("a/b/c")));
	EXPECT_EQ(da->make_dir_recursive(dir.str("a/b/c")), OK);
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute(dir.str("x/y/z")), OK);
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("x/y/z")));

	ReportCapture capture;
	EXPECT_EQ(da->make_dir_recursive("//server"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().error, "Condition \"pos < 0\" is true. Returning: ERR_INVALID_PARAMETER");
	capture.clear();

	// A regular file where a directory must go stops the walk with a report.
	dir.write("blocker", "");
	EXPECT_EQ(da->make_dir_recursive(dir.str("blocker/inner")), ERR_CANT_CREATE);
	EXPECT_EQ(capture.only().message, "Could not create directory: '" + dir.path("blocker/inner") + "'.");
}

TEST_F(DirAccessUnixTest, RemovingContentsRecursivelyKeepsTheDirectoryAndLinkTargets) {
	TempDir outside;
	outside.write("kept.txt", "k");
	dir.write("root/d/e/f.txt", "");
	dir.write("root/.hidden", "");
	dir.write("root/g.txt", "");
	ASSERT_EQ(symlink(outside.path().c_str(), dir.path("root/outlink").c_str()), 0);

	Ref<DirAccess> da = open_dir("root");
	EXPECT_EQ(da->remove_contents_recursive(), OK);
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("root")));
	EXPECT_TRUE(std::filesystem::is_empty(dir.path("root")));
	EXPECT_EQ(outside.read("kept.txt"), "k");
	EXPECT_EQ(da->get_current_dir(), dir.str("root"));
}

TEST_F(DirAccessUnixTest, CopyingFiles) {
	Ref<DirAccess> da = open_dir();
	dir.write("empty", "");
	EXPECT_EQ(da->copy(dir.str("empty"), dir.str("empty.copy")), OK);
	EXPECT_TRUE(dir.exists("empty.copy"));
	EXPECT_EQ(dir.read("empty.copy"), "");

	std::string big(65536 * 2 + 1, '\0');
	for (size_t i = 0; i < big.size(); i++) {
		big[i] = static_cast<char>(i * 7 + i / 251);
	}
	dir.write("big", big);
	EXPECT_EQ(da->copy(dir.str("big"), dir.str("big.copy"), 0644), OK);
	EXPECT_EQ(dir.read("big.copy"), big);
	struct stat st = {};
	stat(dir.path("big.copy").c_str(), &st);
	EXPECT_EQ(st.st_mode & 07777, 0644u);

	ReportCapture capture;
	EXPECT_EQ(da->copy(dir.str("big"), dir.str("big")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().message, "Source and destination path are equal.");
	capture.clear();
	EXPECT_EQ(da->copy(dir.str("missing"), dir.str("x")), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(capture.only().message, "Failed to open '" + dir.path("missing") + "'.");
}

TEST_F(DirAccessUnixTest, TemporaryDirectoriesLiveAsLongAsTheirObject) {
	os->temp_dir = dir.str();
	os->ticks_usec = 123456;
	Error err = FAILED;
	Ref<DirAccess> temp = DirAccess::create_temp("", false, &err);
	ASSERT_TRUE(temp.is_valid());
	EXPECT_EQ(err, OK);
	const String path = temp->get_current_dir();
	EXPECT_EQ(path, dir.str("20240501134500123456"));
	ASSERT_TRUE(std::filesystem::is_directory(path.utf8().get_data()));

	// A second one in the same microsecond gets a counter.
	Ref<DirAccess> named = DirAccess::create_temp("my game", true, &err);
	EXPECT_EQ(named->get_current_dir(), dir.str("my game-20240501134500123456"));
	Ref<DirAccess> again = DirAccess::create_temp("", false, &err);
	EXPECT_EQ(again->get_current_dir(), dir.str("202405011345001234561"));

	dir.write("20240501134500123456/nested/file", "x");
	temp.unref();
	again.unref();
	EXPECT_FALSE(std::filesystem::exists(path.utf8().get_data()));
	named.unref();
	EXPECT_TRUE(dir.exists("my game-20240501134500123456"));

	ReportCapture capture;
	EXPECT_TRUE(DirAccess::create_temp("a/b", false, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_BAD_PATH);
	EXPECT_EQ(capture.only().message, "Error while creating temporary directory: \"a/b\" is not a valid prefix.");
}

TEST_F(DirAccessUnixTest, TheLongestMatchingDriveIsTheCurrentOne) {
	const char *home = getenv("HOME");
	const std::string saved_home = home ? home : "";
	setenv("HOME", dir.path().c_str(), 1);
	dir.write(".config/gtk-3.0/bookmarks", "file://" + dir.path() + "/My%20Files label\nsftp://elsewhere\n");
	dir.write("My Files/x", "");

	Ref<DirAccess> da = open_dir("My Files");
	std::vector<std::string> drives;
	for (int i = 0; i < da->get_drive_count(); i++) {
		drives.push_back(da->get_drive(i).utf8().get_data());
	}
	EXPECT_TRUE(std::find(drives.begin(), drives.end(), "/") != drives.end());
	EXPECT_TRUE(std::find(drives.begin(), drives.end(), dir.path()) != drives.end());
	EXPECT_TRUE(std::find(drives.begin(), drives.end(), dir.path("My Files")) != drives.end());
	EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
	EXPECT_EQ(da->get_drive(da->get_current_drive()), dir.str("My Files"));

	if (home) {
		setenv("HOME", saved_home.c_str(), 1);
	} else {
		unsetenv("HOME");
	}
}

} // namespace
