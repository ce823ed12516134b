// ResourceUID: the base-34 texts, new ids, the registry's checks and the reading of a cache file.
#include "core/io/resource_uid.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResourceUIDTest : public TestOSFixture {
protected:
	ResourceUID *uids = nullptr;

	void SetUp() override {
		TestOSFixture::SetUp();
		uids = ResourceUID::get_singleton();
		uids->clear();
	}
	void TearDown() override {
		uids->clear();
		TestOSFixture::TearDown();
	}

	static std::string uid_entry(int64_t p_id, const std::string &p_path, uint32_t p_length) {
		std::string bytes(reinterpret_cast<const char *>(&p_id), 8);
		bytes.append(reinterpret_cast<const char *>(&p_length), 4);
		return bytes + p_path;
	}
	static std::string uid_count(uint32_t p_count) { return std::string(reinterpret_cast<const char *>(&p_count), 4); }
};

TEST_F(ResourceUIDTest, TextFormsBothWays) {
	const struct {
		int64_t id;
		const char *text;
	} to_text[] = { { 0, "uid://a" }, { 24, "uid://y" }, { 25, "uid://0" }, { 33, "uid://8" }, { 34, "uid://ba" },
		{ 1000, "uid://4o" }, { -1, "uid://<invalid>" } };
	for (const auto &entry : to_text) {
		EXPECT_EQ(ResourceUID::id_to_text(entry.id), entry.text);
	}
	const struct {
		const char *text;
		int64_t id;
	} to_id[] = { { "uid://", 0 }, { "uid://z", 25 }, { "uid://0", 25 }, { "uid://9", 34 }, { "uid://bA", -1 },
		{ "UID://a", -1 }, { "uid://<invalid>", -1 }, { "uid:// a", -1 } };
	for (const auto &entry : to_id) {
		EXPECT_EQ(ResourceUID::text_to_id(entry.text), entry.id) << entry.text;
	}
	EXPECT_EQ(ResourceUID::id_to_text(INT64_MAX).length(), 6 + 13);
	for (int i = 0; i < 100; i++) {
		const ResourceUID::ID id = uids->create_id();
		ASSERT_GE(id, 0);
		EXPECT_EQ(ResourceUID::text_to_id(ResourceUID::id_to_text(id)), id);
	}
}

TEST_F(ResourceUIDTest, RegistryChecksAndQuietUntilLoaded) {
	{
		ReportCapture capture;
		EXPECT_EQ(uids->get_id_path(77), "");
		EXPECT_EQ(capture.count(), 0u);
	}
	uids->add_id(77, "res://a.res");
	ReportCapture capture;
	uids->add_id(77, "res://b.res");
	EXPECT_EQ(capture.only().error, "Condition \"state.unique_ids.has(p_id)\" is true.");
	EXPECT_EQ(uids->get_id_path(77), "res://a.res");
	capture.clear();
	uids->set_id(78, "res://c.res");
	uids->remove_id(78);
	EXPECT_EQ(capture.count(), 2u);
	EXPECT_FALSE(uids->has_id(78));
	capture.clear();
	EXPECT_EQ(uids->get_id_path(79), "");
	EXPECT_EQ(capture.only().error, "Unrecognized UID: \"uid://cl\".");
	EXPECT_EQ(ResourceUID::ensure_path("uid://cj"), "res://a.res");
	EXPECT_EQ(ResourceUID::ensure_path("res://plain"), "res://plain");
}

TEST_F(ResourceUIDTest, PathIdsRepeatUntilTaken) {
	TempDir dir;
	dir.write("thing.txt", "content");
	const ResourceUID::ID first = uids->create_id_for_path(dir.str("thing.txt"));
	EXPECT_EQ(uids->create_id_for_path(dir.str("thing.txt")), first);
	uids->add_id(first, dir.str("thing.txt"));
	const ResourceUID::ID second = uids->create_id_for_path(dir.str("thing.txt"));
	EXPECT_NE(second, first);
	EXPECT_GE(second, 0);
}

TEST_F(ResourceUIDTest, CacheFilesReadEntryByEntry) {
	TempDir dir;
	struct Case {
		const char *name;
		std::string bytes;
		Error error;
		int entries;
	};
	const Case cases[] = {
		{ "empty table", uid_count(0), OK, 0 },
		{ "two entries", uid_count(2) + uid_entry(5, "res://a", 7) + uid_entry(6, "res://bb", 8), OK, 2 },
		{ "truncated last path", uid_count(2) + uid_entry(5, "res://a", 7) + uid_entry(6, "res://b", 50),
				ERR_FILE_CORRUPT, 1 },
		{ "huge count", uid_count(0xFFFFFFFF) + uid_entry(5, "res://a", 7), ERR_FILE_CORRUPT, 1 },
		{ "cut inside an id", uid_count(1) + std::string(5, '\0'), ERR_FILE_CORRUPT, 0 },
	};
	for (const Case &entry : cases) {
		SCOPED_TRACE(entry.name);
		uids->clear();
		dir.write("uid_cache.bin", entry.bytes);
		ReportCapture capture;
		EXPECT_EQ(uids->load_from_file(dir.str("uid_cache.bin"), true), entry.error);
		EXPECT_EQ(capture.count(), entry.error == OK ? 0u : 1u);
		EXPECT_EQ(uids->has_id(5), entry.entries >= 1);
		EXPECT_EQ(uids->has_id(6), entry.entries >= 2);
	}
	EXPECT_EQ(uids->load_from_file(dir.str("missing.bin"), true), ERR_CANT_OPEN);
	// Loading the table makes unknown ids worth a report.
	uids->clear();
	dir.write("uid_cache.bin", uid_count(0));
	ASSERT_EQ(uids->load_from_file(dir.str("uid_cache.bin"), true), OK);
	ReportCapture capture;
	uids->get_id_path(3);
	EXPECT_EQ(capture.count(), 1u);
}

} // namespace
