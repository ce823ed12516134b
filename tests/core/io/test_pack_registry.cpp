// PackRegistry: path keys, the replace and delta rules, the directory tree and the plain-directory source.
#include "core/io/pack_registry.h"

#include "core/io/dir_access.h"
#include "core/os/memory.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

namespace {

class PackRegistryTest : public TestOSFixture {
protected:
	PackRegistry *registry = nullptr;
	const uint8_t digest[16] = {};

	void SetUp() override {
		TestOSFixture::SetUp();
		registry = memnew<PackRegistry>();
	}

	void TearDown() override {
		memdelete(registry);
		TestOSFixture::TearDown();
	}

	void add(const char *p_path, uint64_t p_offset, bool p_replace, bool p_delta = false) {
		registry->register_file("game.pck", p_path, p_offset, 1, digest, nullptr, p_replace, false, false, p_delta);
	}

};

TEST_F(PackRegistryTest, SpellingsOfOnePathShareAKey) {
	add("res://x.png", 10, false);
	EXPECT_TRUE(registry->has_file("res://x.png"));
	EXPECT_TRUE(registry->has_file("x.png"));
	EXPECT_TRUE(registry->has_file("res://./x.png"));
	EXPECT_TRUE(registry->has_file("res://a/../x.png"));
	EXPECT_FALSE(registry->has_file("res://X.png"));
	EXPECT_TRUE(PackPathKey::from_path("res://icons/a.png") == PackPathKey::from_path("icons/a.png"));
}

// Paths already in normal form skip the simplification; every spelling still normalises as it would.
TEST(PackRegistryNormalize, MatchesThePathSimplification) {
	const char *const paths[] = { "res://a/b.png", "res://a//b.png", "res://a/./b.png", "res://a/../b.png", "res://../b",
		"res://.hidden/x", "res://a/..b/c", "res://a/b/", "res://", "res://a\\b", "res:///a", "res://.", "res://a/..",
		"a/b.png", "/abs/x", "user://x", "res://\u00e9t\u00e9/\u00fc.png" };
	for (const char *path : paths) {
		const String text = String::utf8(path);
		EXPECT_EQ(PackRegistry::normalize_path(text), text.simplify_path().trim_prefix("res://")) << path;
	}
}

TEST_F(PackRegistryTest, RegisteringBuildsTheTree) {
	add("res://a/b/c.png", 0, false);
	EXPECT_TRUE(registry->has_dir("res://a"));
	EXPECT_TRUE(registry->has_dir("res://a/b"));
	EXPECT_FALSE(registry->has_dir("res://a/b/c.png"));
	PackDir *a = *registry->get_root_dir()->children.getptr("a");
	PackDir *b = *a->children.getptr("b");
	EXPECT_EQ(b->parent, a);
	EXPECT_TRUE(b->file_names.has("c.png"));
}

TEST_F(PackRegistryTest, ReplaceRulesAndDeltaPatches) {
	// Delta first: listed, not a file, patches recorded.
	add("res://d.bin", 5, false, true);
	EXPECT_FALSE(registry->has_file("res://d.bin"));
	EXPECT_TRUE(registry->has_patches("res://d.bin"));
	EXPECT_TRUE(registry->get_root_dir()->file_names.has("d.bin"));
	// A whole file, even without replace, supersedes the patches.
	add("res://d.bin", 6, false);
	EXPECT_TRUE(registry->has_file("res://d.bin"));
	EXPECT_FALSE(registry->has_patches("res://d.bin"));

	add("res://d.bin", 7, false, true);
	add("res://d.bin", 8, false, true);
	EXPECT_EQ(registry->get_patches("res://d.bin").size(), 2);
	// Without replace the first file stays and so do its patches.
	add("res://d.bin", 9, false);
	EXPECT_EQ(registry->get_patches("res://d.bin").size(), 2);
	add("res://d.bin", 10, true);
	EXPECT_FALSE(registry->has_patches("res://d.bin"));
	EXPECT_EQ(registry->get_root_dir()->file_names.size(), 1u);
}

TEST_F(PackRegistryTest, UnregisterKeepsDirectories) {
	add("res://a/only.txt", 0, false);
	registry->unregister_file("res://nothing.txt");
	EXPECT_TRUE(registry->has_file("res://a/only.txt"));
	registry->unregister_file("res://a/only.txt");
	EXPECT_FALSE(registry->has_file("res://a/only.txt"));
	EXPECT_TRUE(registry->has_dir("res://a"));
	EXPECT_FALSE((*registry->get_root_dir()->children.getptr("a"))->file_names.has("only.txt"));
}

TEST_F(PackRegistryTest, UnrecognisedPacksAndTheDirectorySource) {
	TempDir dir;
	dir.write("plain.txt", "not a pack at all");
	EXPECT_EQ(registry->mount_pack(dir.str("plain.txt")), ERR_FILE_UNRECOGNIZED);

	PackedSourceDirectory source;
	ReportCapture capture;
	EXPECT_FALSE(source.try_open_pack("res://sub", false, 0));
	EXPECT_FALSE(source.try_open_pack("res:///", false, 0));
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_FALSE(source.try_open_pack("res://", false, 4));
	EXPECT_EQ(capture.only().message,
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with directories.");
}

} // namespace
