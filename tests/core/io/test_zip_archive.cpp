// Zip archives as packs: archives made by the system's zip tool, mounted and read back.
#include "core/io/zip_archive.h"

#include "core/os/memory.h"

#include "tests/test_support/command_output.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

namespace {

class ZipArchiveTest : public TestOSFixture {
protected:
	PackRegistry *registry = nullptr;
	TempDir dir;

	void SetUp() override {
		TestOSFixture::SetUp();
		registry = memnew<PackRegistry>();
		registry->add_source(ZipArchive::get_singleton());
	}

	void TearDown() override {
		memdelete(registry);
		TestOSFixture::TearDown();
	}

	std::string read_member(const String &p_path, uint64_t p_chunk) {
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
		if (file.is_null() || !file->is_open()) {
			return "<not open>";
		}
		std::string out;
		std::string chunk(size_t(p_chunk), '\0');
		while (true) {
			const uint64_t got = file->get_buffer(reinterpret_cast<uint8_t *>(chunk.data()), p_chunk);
			out.append(chunk.data(), size_t(got));
			if (got < p_chunk) {
				break;
			}
		}
		return out;
	}
};

TEST_F(ZipArchiveTest, ArchivesOfTheZipToolMountAndReadBack) {
	std::string text;
	for (int i = 0; i < 2000; i++) {
		text += "line " + std::to_string(i) + " of a deflated entry\n";
	}
	// Over 256 bytes in the archive; each piece stays within the file system's limit.
	const std::string long_name = std::string(200, 'n') + "/" + std::string(100, 'm') + ".txt";
	dir.write("src/dir/a.txt", text);
	dir.write("src/stored.bin", std::string("\x01\x02\x03stored", 9));
	dir.write("src/\xc3\xa9t\xc3\xa9.txt", "utf-8 name");
	dir.write("src/" + long_name, "long name");
	dir.write("src/empty.txt", "");
	const std::string archive = dir.path("game.ZIP");
	command_output("cd " + dir.path("src") + " && zip -q -r " + archive + " dir '\xc3\xa9t\xc3\xa9.txt' " + long_name.substr(0, 200) +
			" empty.txt && zip -q -0 " + archive + " stored.bin");

	ASSERT_EQ(registry->mount_pack(dir.str("game.ZIP")), OK);
	EXPECT_TRUE(registry->has_dir("res://dir"));
	EXPECT_FALSE(registry->has_file("res://dir"));
	EXPECT_EQ(read_member("res://dir/a.txt", 1000), text);
	EXPECT_EQ(read_member("res://stored.bin", 4), std::string("\x01\x02\x03stored", 9));
	EXPECT_EQ(read_member(String::utf8("res://\xc3\xa9t\xc3\xa9.txt"), 64), "utf-8 name");
	EXPECT_EQ(read_member(String::utf8(("res://" + long_name).c_str()), 64), "long name");
	EXPECT_EQ(read_member("res://empty.txt", 64), "");

	Ref<FileAccess> file = FileAccess::open("res://dir/a.txt", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), text.size());
	std::string first(100, '\0');
	file->get_buffer(reinterpret_cast<uint8_t *>(first.data()), 100);
	file->seek(5000);
	std::string middle(50, '\0');
	file->get_buffer(reinterpret_cast<uint8_t *>(middle.data()), 50);
	EXPECT_EQ(middle, text.substr(5000, 50));
	file->seek(0);
	std::string again(100, '\0');
	file->get_buffer(reinterpret_cast<uint8_t *>(again.data()), 100);
	EXPECT_EQ(again, text.substr(0, 100));
	file->seek_end(-3);
	std::string tail(10, '\0');
	EXPECT_EQ(file->get_buffer(reinterpret_cast<uint8_t *>(tail.data()), 10), 3u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_buffer(reinterpret_cast<uint8_t *>(tail.data()), 10), 0u);
	EXPECT_FALSE(file->store_8(0));
}

TEST_F(ZipArchiveTest, OtherSpellingsAndExtensions) {
	dir.write("src/dir/a.txt", "a");
	command_output("cd " + dir.path("src") + " && zip -q -r " + dir.path("patch.Pcz") + " dir");
	dir.write("game.zip.bak", "x");
	ASSERT_EQ(registry->mount_pack(dir.str("patch.Pcz")), OK);
	ReportCapture capture;
	EXPECT_EQ(registry->mount_pack(dir.str("game.zip.bak")), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(capture.count(), 0u);
	// The registry finds the key, but the archive table keeps the spelling it was built with.
	Ref<FileAccess> file = FileAccess::open("res://dir/./a.txt", FileAccess::READ);
	EXPECT_NE(capture.count(), 0u);
	EXPECT_EQ(capture.reports().front().message, "File 'res://dir/./a.txt' doesn't exist.");
	capture.clear();
	EXPECT_FALSE(ZipArchive::get_singleton()->try_open_pack(dir.str("patch.Pcz"), false, 2));
	EXPECT_EQ(capture.only().message,
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with ZIP archives.");
}

TEST_F(ZipArchiveTest, DamagedArchivesAreRefused) {
	dir.write("src/a.txt", std::string(5000, 'a'));
	command_output("cd " + dir.path("src") + " && zip -q " + dir.path("good.zip") + " a.txt");
	const std::string bytes = command_output("cat " + dir.path("good.zip"));
	dir.write("cut.zip", bytes.substr(0, bytes.size() / 2));
	dir.write("garbage.zip", std::string(100, 'g'));
	ReportCapture capture;
	EXPECT_EQ(registry->mount_pack(dir.str("cut.zip")), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(registry->mount_pack(dir.str("garbage.zip")), ERR_FILE_UNRECOGNIZED);
}

} // namespace
