// FileAccessUnix: opening and its errors, stream errors, save-and-swap writes and the path attributes.
#include "drivers/unix/file_access_unix.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

class FileAccessUnixTest : public TestOSFixture {
protected:
	TempDir dir;

	void TearDown() override {
		FileAccessUnix::use_save_and_swap = false;
		TestOSFixture::TearDown();
	}

	Ref<FileAccess> open(const std::string &p_relative, int p_mode, Error *r_error = nullptr) {
		return FileAccess::open(dir.str(p_relative), p_mode, r_error);
	}
};

TEST_F(FileAccessUnixTest, OpenErrorsAreReturnedAndOnlyStreamFailuresAreRemembered) {
	Error err = OK;
	EXPECT_TRUE(open("missing.txt", FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);

	dir.write("sub/x", "");
	Ref<FileAccess> file = FileAccess::create(FileAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(file->open_internal(dir.str("missing.txt"), FileAccess::READ), ERR_FILE_NOT_FOUND);
	// A directory and an invalid mode are refused without touching the remembered error.
	EXPECT_EQ(file->open_internal(dir.str("sub"), FileAccess::READ), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(file->get_error(), ERR_FILE_NOT_FOUND);
	const std::string output = captured_stderr([&] {
		EXPECT_EQ(file->open_internal(dir.str("new.txt"), 4), ERR_INVALID_PARAMETER);
	});
	EXPECT_EQ(output, "");
	EXPECT_FALSE(dir.exists("new.txt"));

	// Writing creates a missing file.
	EXPECT_EQ(file->open_internal(dir.str("new.txt"), FileAccess::WRITE), OK);
	EXPECT_TRUE(file->is_open());
	EXPECT_EQ(file->get_error(), OK);
	file->close();
	EXPECT_TRUE(dir.exists("new.txt"));
}

TEST_F(FileAccessUnixTest, ReadingPastTheEndCountsWhatWasReadAndReportsEndOfFile) {
	dir.write("four", "abcd");
	Ref<FileAccess> file = open("four", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	uint8_t buffer[10] = {};
	EXPECT_EQ(file->get_buffer(buffer, 10), 4u);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 4), "abcd");
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);
	EXPECT_TRUE(file->eof_reached());
}

TEST_F(FileAccessUnixTest, LengthLeavesThePositionAlone) {
	dir.write("hundred", std::string(100, 'x'));
	Ref<FileAccess> file = open("hundred", FileAccess::READ);
	file->seek(40);
	EXPECT_EQ(file->get_length(), 100u);
	EXPECT_EQ(file->get_position(), 40u);
	file->seek_end(-10);
	EXPECT_EQ(file->get_position(), 90u);
}

TEST_F(FileAccessUnixTest, ResizeAndEmptyWrites) {
	dir.write("data", "0123456789");
	Ref<FileAccess> file = open("data", FileAccess::READ_WRITE);
	EXPECT_TRUE(file->store_buffer(nullptr, 0));
	EXPECT_EQ(file->resize(4), OK);
	EXPECT_EQ(file->get_length(), 4u);
	EXPECT_EQ(file->resize(0), OK);
	file.unref();
	EXPECT_EQ(dir.read("data"), "");
}

TEST_F(FileAccessUnixTest, ClosedFileReportsAndAnswersNeutrally) {
	Ref<FileAccess> file = FileAccess::create(FileAccess::ACCESS_FILESYSTEM);
	ReportCapture capture;
	uint8_t byte = 0;
	EXPECT_EQ(file->get_buffer(&byte, 1), static_cast<uint64_t>(-1));
	EXPECT_FALSE(file->store_buffer(&byte, 1));
	EXPECT_EQ(file->get_position(), 0u);
	EXPECT_EQ(file->get_length(), 0u);
	EXPECT_EQ(file->resize(0), FAILED);
	ASSERT_EQ(capture.count(), 5u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.error, "Parameter \"f\" is null.");
		EXPECT_EQ(report.message, "File must be opened before use.");
	}
}

TEST_F(FileAccessUnixTest, SaveAndSwapReplacesTheTargetOnlyAtClose) {
	dir.write("a.txt", "old");
	chmod(dir.path("a.txt").c_str(), 0600);
	FileAccessUnix::use_save_and_swap = true;

	Ref<FileAccess> file = open("a.txt", FileAccess::WRITE);
	ASSERT_TRUE(file.is_valid());
	const String temporary = file->get_path_absolute();
	EXPECT_TRUE(temporary.begins_with(dir.str("a.txt-")));
	EXPECT_EQ(temporary.length(), dir.str("a.txt").length() + 7);
	EXPECT_EQ(file->get_path(), dir.str("a.txt"));
	file->store_string("new");
	file->flush();
	EXPECT_EQ(dir.read("a.txt"), "old");

	file->close();
	EXPECT_EQ(dir.read("a.txt"), "new");
	struct stat st = {};
	stat(dir.path("a.txt").c_str(), &st);
	EXPECT_EQ(st.st_mode & 07777, 0600u);
	EXPECT_FALSE(std::filesystem::exists(temporary.utf8().get_data()));

	// A new file gets the default permissions; read-write modes write in place.
	file = open("b.txt", FileAccess::WRITE);
	file->close();
	stat(dir.path("b.txt").c_str(), &st);
	EXPECT_EQ(st.st_mode & 07777, 0644u);
	file = open("a.txt", FileAccess::READ_WRITE);
	EXPECT_EQ(file->get_path_absolute(), dir.str("a.txt"));
}

TEST_F(FileAccessUnixTest, SaveAndSwapThroughALinkReplacesItsTarget) {
	dir.write("t", "old");
	ASSERT_EQ(symlink("t", dir.path("l").c_str()), 0);
	FileAccessUnix::use_save_and_swap = true;
	Ref<FileAccess> file = open("l", FileAccess::WRITE);
	file->store_string("new");
	file.unref();
	EXPECT_TRUE(std::filesystem::is_symlink(dir.path("l")));
	EXPECT_EQ(dir.read("t"), "new");
}

TEST_F(FileAccessUnixTest, PathQuestions) {
	dir.write("f", "12345");
	dir.write("d/x", "");
	chmod(dir.path("f").c_str(), 0640);

	EXPECT_TRUE(FileAccess::exists(dir.str("f")));
	EXPECT_FALSE(FileAccess::exists(dir.str("d")));
	EXPECT_EQ(FileAccess::get_size(dir.str("f")), 5);
	EXPECT_EQ(FileAccess::get_unix_permissions(dir.str("f")), 0640);
	EXPECT_EQ(FileAccess::set_unix_permissions(dir.str("f"), static_cast<FileAccess::UnixPermissionFlags>(0604)), OK);
	EXPECT_EQ(FileAccess::get_unix_permissions(dir.str("f")), 0604);
	EXPECT_GT(FileAccess::get_modified_time(dir.str("f")), 0u);

	{
		ReportCapture capture;
		EXPECT_EQ(FileAccess::get_modified_time(dir.str("missing")), 0u);
		EXPECT_EQ(capture.count(), 0u);
		EXPECT_EQ(FileAccess::get_size(dir.str("d")), -1);
		EXPECT_EQ(capture.only().message, "Failed to get size for: " + std::string(dir.path("d")));
		capture.clear();
		EXPECT_EQ(FileAccess::get_unix_permissions(dir.str("missing")), 0);
		EXPECT_EQ(capture.only().message, "Failed to get unix permissions for: " + dir.path("missing") + ".");
		capture.clear();
		EXPECT_FALSE(FileAccess::get_hidden_attribute(dir.str("missing")));
		EXPECT_EQ(capture.only().message, "Failed to get attributes for: " + dir.path("missing"));
	}
}

TEST_F(FileAccessUnixTest, ExtendedAttributesLiveInTheUserNamespace) {
	dir.write("f", "");
	const String file = dir.str("f");
	PackedByteArray value;
	value.push_back(1);
	value.push_back(2);
	if (FileAccess::set_extended_attribute(file, "a", value) != OK) {
		GTEST_SKIP() << "the file system keeps no extended attributes";
	}
	EXPECT_EQ(FileAccess::set_extended_attribute_string(file, "bc", "xyz"), OK);
	EXPECT_EQ(FileAccess::get_extended_attribute(file, "a"), value);
	EXPECT_EQ(FileAccess::get_extended_attribute(file, "bc").size(), 4);
	EXPECT_EQ(FileAccess::get_extended_attribute_string(file, "bc"), String("xyz"));

	const PackedStringArray names = FileAccess::get_extended_attributes_list(file);
	EXPECT_EQ(names.size(), 2);
	EXPECT_TRUE(names.has("a"));
	EXPECT_TRUE(names.has("bc"));
	EXPECT_TRUE(getxattr(dir.path("f").c_str(), "user.a", nullptr, 0) > 0);

	EXPECT_EQ(FileAccess::remove_extended_attribute(file, "a"), OK);
	EXPECT_TRUE(FileAccess::get_extended_attribute(file, "a").is_empty());
	EXPECT_EQ(FileAccess::remove_extended_attribute(file, "a"), FAILED);

	ReportCapture capture;
	EXPECT_TRUE(FileAccess::get_extended_attributes_list(dir.str("missing")).is_empty());
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(FileAccess::set_extended_attribute(file, "", value), FAILED);
	EXPECT_EQ(capture.count(), 1u);
}

} // namespace
