// File paths held as Strings: normalisation, roots, directory and file parts, joining and relative paths.
#include "core/string/string.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PathCase {
	const char *path;
	const char *expected;
};

using PathMethod = String (String::*)() const;

void expect_path_cases(PathMethod p_method, std::initializer_list<PathCase> p_cases) {
	for (const PathCase &c : p_cases) {
		EXPECT_EQ(text_of((String(c.path).*p_method)()), c.expected) << "path: " << c.path;
	}
}

TEST(StringPath, SimplifyPath) {
	expect_path_cases(&String::simplify_path, {
			{ "a/./b/../c", "a/c" },
			{ "a//b///c/", "a/b/c" },
			{ "./a", "a" },
			{ "../a", "../a" },
			{ "../../a", "../../a" },
			{ "a/../../b", "../b" },
			{ "a/..", "" },
			{ "/../a", "/a" },
			{ "/a/b/../../..", "/" },
			{ "\\a\\.\\b", "\\a/b" },
			// "res://" keeps a ".." it cannot resolve; other roots drop it.
			{ "res://a/../../b", "res://../b" },
			{ "res://a/./b//c/", "res://a/b/c" },
			{ "user://../a", "user://a" },
			{ "C:\\x\\..\\y", "C:/y" },
			{ "C:/../x", "C:/x" },
			{ "//server/share/../x", "//server/x" },
			{ "\\\\server\\x", "\\\\server/x" },
			// A scheme must be alphanumeric; otherwise the drive rule takes "a-b:/".
			{ "a-b://c", "a-b:/c" },
			// A colon after the first '/' is no drive.
			{ "a/b:/c/../d", "a/b:/d" },
			{ "", "" },
	});
}

TEST(StringPath, AbsoluteRelativeAndNetworkShare) {
	const struct {
		const char *path;
		bool absolute;
		bool unc;
	} cases[] = {
		{ "/", true, false },
		{ "\\", true, false },
		{ "a", false, false },
		{ "res://x", true, false },
		{ "C:\\x", true, false },
		{ "a:/b", true, false },
		{ ":", false, false },
		{ "a/b", false, false },
		{ "//server/x", true, true },
		{ "\\\\server", true, true },
		{ "\\/x", true, false },
		{ "", false, false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.path).is_absolute_path(), c.absolute) << c.path;
		EXPECT_EQ(String(c.path).is_relative_path(), !c.absolute) << c.path;
		EXPECT_EQ(String(c.path).is_unc_path(), c.unc) << c.path;
	}
}

TEST(StringPath, GetBaseDir) {
	expect_path_cases(&String::get_base_dir, {
			{ "res://a/b/c.png", "res://a/b" },
			{ "res://c.png", "res://" },
			{ "/a", "/" },
			{ "/a/b", "/a" },
			{ "a/b", "a" },
			{ "a\\b/c", "a\\b" },
			{ "file", "" },
			{ "C:\\x\\y", "C:\\x" },
			{ "C:/x", "C:/" },
			{ "//server/share/dir/file", "//server/share/dir" },
			{ "//server/share/file", "//server/share/" },
			{ "\\\\server\\share\\file", "\\\\server\\share\\" },
			{ "", "" },
	});
}

TEST(StringPath, FileExtensionAndBaseName) {
	const struct {
		const char *path;
		const char *file;
		const char *extension;
		const char *basename;
	} cases[] = {
		{ "a/b\\c.txt", "c.txt", "txt", "a/b\\c" },
		{ "file", "file", "", "file" },
		{ "a/b.tar.gz", "b.tar.gz", "gz", "a/b.tar" },
		{ "a.b/c", "c", "", "a.b/c" },
		{ "a.b\\c", "c", "", "a.b\\c" },
		{ ".cfg", ".cfg", "cfg", "" },
		{ "dir/", "", "", "dir/" },
		{ "a.", "a.", "", "a" },
		{ "", "", "", "" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(String(c.path).get_file()), c.file) << c.path;
		EXPECT_EQ(text_of(String(c.path).get_extension()), c.extension) << c.path;
		EXPECT_EQ(text_of(String(c.path).get_basename()), c.basename) << c.path;
	}
}

TEST(StringPath, PathJoin) {
	const struct {
		const char *base;
		const char *path;
		const char *expected;
	} cases[] = {
		{ "a", "b", "a/b" },
		{ "a/", "b", "a/b" },
		{ "a", "/b", "a/b" },
		{ "a/", "/b", "a//b" },
		{ "", "b", "b" },
		{ "a\\", "b", "a\\/b" },
		{ "a", "", "a/" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(String(c.base).path_join(c.path)), c.expected) << c.base << " + " << c.path;
	}
}

TEST(StringPath, RelativePathTo) {
	const struct {
		const char *from;
		const char *to;
		const char *expected;
	} cases[] = {
		{ "res://a/b", "res://a/c", "../c/" },
		{ "res://a", "res://a/b/c", "b/c/" },
		{ "res://a/b/c/", "res://a", "../../" },
		{ "/a", "/a", "./" },
		{ "/a/b", "/x", "../../x/" },
		{ "user://saves", "user://saves/slot1", "slot1/" },
		{ "C:/a", "D:/b", "D:/b" },
		{ "C:\\a\\b", "C:/a/c", "../c/" },
		{ "res://a", "user://a", "user://a" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(String(c.from).relative_path_to(c.to)), c.expected) << c.from << " -> " << c.to;
	}
}

TEST(StringPath, RelativePathToFile) {
	const struct {
		const char *from;
		const char *to;
		const char *expected;
	} cases[] = {
		{ "res://a", "res://a/b/c.png", "b/c.png" },
		{ "res://a/x", "res://a/c.png", "../c.png" },
		{ "res://a", "res://a/c.png", "./c.png" },
		{ "C:/a", "D:/b/c.png", "D:/b/c.png" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(String(c.from).relative_path_to_file(c.to)), c.expected) << c.from << " -> " << c.to;
	}
}

TEST(StringPath, ResourceFiles) {
	EXPECT_TRUE(String("res://a.tres").is_resource_file());
	EXPECT_FALSE(String("res://a.tscn::1").is_resource_file());
	EXPECT_FALSE(String("user://a").is_resource_file());
	EXPECT_FALSE(String("").is_resource_file());
}

TEST(StringPath, FileNames) {
	const struct {
		const char *name;
		bool valid;
		const char *validated;
	} cases[] = {
		{ " a", false, "a" },
		{ "", false, "" },
		{ "a:b", false, "a_b" },
		{ "a.b", true, "a.b" },
		{ " a?b ", false, "a_b" },
		{ "a\tb", true, "a\tb" },
		{ ":/\\?*\"|%<>", false, "__________" },
		{ "a\n", false, "a" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.name).is_valid_filename(), c.valid) << '"' << c.name << '"';
		EXPECT_EQ(text_of(String(c.name).validate_filename()), c.validated) << '"' << c.name << '"';
	}
}

} // namespace
