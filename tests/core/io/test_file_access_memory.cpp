// FileAccessMemory: bounded reads and writes over the caller's buffer, and the typed reads on top.
#include "core/io/file_access_memory.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FileAccessMemoryTest, ShortReadsWarnAndReachTheEnd) {
	uint8_t data[4] = { 1, 2, 3, 4 };
	Ref<FileAccessMemory> file;
	file.instantiate();
	ASSERT_EQ(file->open_custom(data, 4), OK);
	EXPECT_TRUE(file->is_open());
	EXPECT_EQ(file->get_error(), OK);

	uint8_t out[10] = {};
	ReportCapture capture;
	EXPECT_EQ(file->get_buffer(out, 10), 4u);
	EXPECT_EQ(capture.only().error, "Reading less data than requested");
	EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);
	EXPECT_EQ(std::memcmp(out, data, 4), 0);

	// Reading exactly everything reports the end at once.
	file->seek(0);
	EXPECT_EQ(file->get_32(), 0x04030201u);
	EXPECT_TRUE(file->eof_reached());
}

// A memory file reports its end as soon as the last byte is read: the line and token readers must
// still keep that byte, and must not read past the end for it.
TEST(FileAccessMemoryTest, LastLineAndTokenWithoutATerminatorAreKept) {
	const char *text = "ab\ncd";
	Ref<FileAccessMemory> file;
	file.instantiate();
	ASSERT_EQ(file->open_custom(reinterpret_cast<const uint8_t *>(text), 5), OK);
	ReportCapture capture;
	EXPECT_EQ(text_of(file->get_line()), "ab");
	EXPECT_EQ(text_of(file->get_line()), "cd");
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(text_of(file->get_line()), "");

	const char *single = "x";
	ASSERT_EQ(file->open_custom(reinterpret_cast<const uint8_t *>(single), 1), OK);
	EXPECT_EQ(text_of(file->get_line()), "x");

	const char *words = " one two";
	ASSERT_EQ(file->open_custom(reinterpret_cast<const uint8_t *>(words), 8), OK);
	EXPECT_EQ(text_of(file->get_token()), "one");
	EXPECT_EQ(text_of(file->get_token()), "two");
	EXPECT_EQ(text_of(file->get_token()), "");
	EXPECT_EQ(capture.count(), 0u);
}

TEST(FileAccessMemoryTest, WritesStayInsideTheBuffer) {
	uint8_t data[8] = {};
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(data, 8);
	file->seek(2);
	const uint8_t ten[10] = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
	ReportCapture capture;
	EXPECT_FALSE(file->store_buffer(ten, 10));
	EXPECT_EQ(capture.only().error, "Condition \"write < p_length\" is true. Returning: false");
	EXPECT_EQ(capture.only().message, "Writing less data than requested.");
	EXPECT_EQ(file->get_length(), 8u);
	const uint8_t expected[8] = { 0, 0, 9, 9, 9, 9, 9, 9 };
	EXPECT_EQ(std::memcmp(data, expected, 8), 0);
	EXPECT_TRUE(file->store_buffer(nullptr, 0));
}

TEST(FileAccessMemoryTest, SeeksAreBounded) {
	uint8_t data[8] = {};
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(data, 8);
	file->seek(8);
	EXPECT_EQ(file->get_position(), 8u);
	ReportCapture capture;
	file->seek(9);
	EXPECT_EQ(capture.only().error, "Condition \"p_position > length\" is true.");
	EXPECT_EQ(file->get_position(), 8u);
	file->seek_end(-3);
	EXPECT_EQ(file->get_position(), 5u);
	capture.clear();
	file->seek_end(-9);
	EXPECT_EQ(capture.only().error, "Condition \"(int64_t)length + p_position < 0\" is true.");
	EXPECT_EQ(file->get_position(), 5u);
}

TEST(FileAccessMemoryTest, WithoutABufferEverythingIsRefused) {
	Ref<FileAccessMemory> file;
	file.instantiate();
	ReportCapture capture;
	uint8_t byte = 0;
	EXPECT_EQ(file->get_buffer(&byte, 1), ~uint64_t(0));
	file->seek(0);
	file->seek_end(0);
	EXPECT_EQ(file->get_position(), 0u);
	EXPECT_EQ(file->get_length(), 0u);
	file->flush();
	ASSERT_EQ(capture.count(), 6u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.error, "Parameter \"data\" is null.");
	}
	capture.clear();
	EXPECT_FALSE(file->store_8(1));
	EXPECT_EQ(capture.only().message, "Writing less data than requested.");
	EXPECT_TRUE(file->eof_reached());
	capture.clear();
	EXPECT_EQ(file->open_internal("x", FileAccess::READ), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(capture.only().error, "Parameter \"files\" is null.");
	EXPECT_FALSE(file->file_exists("x"));
	EXPECT_EQ(file->resize(1), ERR_UNAVAILABLE);
	EXPECT_EQ(file->_get_size("x"), -1);
}

// A length prefix never sizes a buffer beyond what is left; only bytes that were read are decoded.
TEST(FileAccessMemoryTest, PascalStringsAreBoundedByTheBytesLeft) {
	struct Case {
		std::string bytes;
		bool big_endian;
		const char *text;
		bool reported;
	};
	const Case cases[] = {
		{ std::string("\x03\0\0\0abc", 7), false, "abc", false },
		{ std::string("\xF5", 1), true, "", true },
		{ std::string("\xFF\xFF\xFF\xFF", 4), false, "", true },
		{ std::string("\x0A\0\0\0abc", 7), false, "abc", true },
		{ std::string("\x00\0\0\0", 4), false, "", false },
		{ std::string("\x04\0\0\0a\0bc", 8), false, "a", false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.bytes));
		std::string bytes = c.bytes;
		Ref<FileAccessMemory> file;
		file.instantiate();
		file->open_custom(reinterpret_cast<uint8_t *>(bytes.data()), bytes.size());
		file->set_big_endian(c.big_endian);
		ReportCapture capture;
		EXPECT_EQ(text_of(file->get_pascal_string()), c.text);
		size_t errors = 0;
		for (const ReportCapture::Report &report : capture.reports()) {
			errors += report.type == ERROR_TYPE_ERROR;
		}
		EXPECT_EQ(errors > 0, c.reported);
	}
}

} // namespace
