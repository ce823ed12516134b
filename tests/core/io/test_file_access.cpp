// FileAccess: creation by path, typed reading and writing, lines, tokens, CSV, whole files and temporary files.
#include "core/io/file_access.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

class FileAccessTest : public TestOSFixture {
protected:
	TempDir dir;

	Ref<FileAccess> open(const std::string &p_relative, int p_mode) {
		return FileAccess::open(dir.str(p_relative), p_mode);
	}

	// The bytes one write operation leaves in a fresh file.
	template <typename Write>
	std::string bytes_of(Write p_write, bool p_big_endian = false) {
		Ref<FileAccess> file = open("bytes", FileAccess::WRITE);
		file->set_big_endian(p_big_endian);
		p_write(file);
		file.unref();
		return dir.read("bytes");
	}
};

TEST_F(FileAccessTest, AccessTypeFollowsThePathPrefix) {
	struct Case {
		const char *path;
		FileAccess::AccessType type;
	};
	const Case cases[] = {
		{ "res://a", FileAccess::ACCESS_RESOURCES },
		{ "uid://abc", FileAccess::ACCESS_RESOURCES },
		{ "user://a", FileAccess::ACCESS_USERDATA },
		{ "/x", FileAccess::ACCESS_FILESYSTEM },
		{ "C:/x", FileAccess::ACCESS_FILESYSTEM },
	};
	for (const Case &c : cases) {
		Ref<FileAccess> file = FileAccess::create_from_path(c.path);
		ASSERT_TRUE(file.is_valid()) << c.path;
		EXPECT_EQ(file->get_access_type(), c.type) << c.path;
	}

	// No pipe backend is registered here, and access types out of range are refused.
	ReportCapture capture;
	EXPECT_TRUE(FileAccess::create_from_path("pipe://p").is_null());
	EXPECT_EQ(capture.only().error, "Parameter \"create_func[p_access]\" is null.");
	capture.clear();
	EXPECT_TRUE(FileAccess::create(static_cast<FileAccess::AccessType>(4)).is_null());
	EXPECT_TRUE(FileAccess::create(static_cast<FileAccess::AccessType>(-1)).is_null());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[1].error, "Index p_access = -1 is out of bounds (ACCESS_MAX = 4).");
}

TEST_F(FileAccessTest, UserPathsResolveUnderTheUserDataDirectory) {
	os->data_dir = dir.str();
	Ref<FileAccess> user = FileAccess::create(FileAccess::ACCESS_USERDATA);
	EXPECT_EQ(user->resolve_path("user://saves\\a.dat"),
			dir.str("zemlo/app_userdata/[unnamed project]/saves/a.dat"));
	Ref<FileAccess> plain = FileAccess::create(FileAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(plain->resolve_path("user://x\\y"), String("user://x/y"));

	std::filesystem::create_directories(dir.path("zemlo/app_userdata/[unnamed project]"));
	Ref<FileAccess> file = FileAccess::open("user://note.txt", FileAccess::WRITE);
	ASSERT_TRUE(file.is_valid());
	file->store_string("kept");
	file.unref();
	EXPECT_EQ(FileAccess::get_file_as_string("user://note.txt"), String("kept"));
}

TEST_F(FileAccessTest, IntegersInEitherByteOrder) {
	EXPECT_EQ(bytes_of([](Ref<FileAccess> &f) { f->store_16(0x0102); }), std::string("\x02\x01", 2));
	EXPECT_EQ(bytes_of([](Ref<FileAccess> &f) { f->store_16(0x0102); }, true), std::string("\x01\x02", 2));
	EXPECT_EQ(bytes_of([](Ref<FileAccess> &f) { f->store_32(0x01020304); }, true), "\x01\x02\x03\x04");
	EXPECT_EQ(bytes_of([](Ref<FileAccess> &f) { f->store_64(0x0102030405060708); }),
			"\x08\x07\x06\x05\x04\x03\x02\x01");

	for (bool big_endian : { false, true }) {
		Ref<FileAccess> file = open("round", FileAccess::WRITE_READ);
		file->set_big_endian(big_endian);
		file->store_8(0xAB);
		file->store_16(0xBEEF);
		file->store_32(0xDEADBEEF);
		file->store_64(0x0123456789ABCDEF);
		file->store_float(1.5f);
		file->store_double(-2.25);
		file->store_real(3.0f);
		file->seek(0);
		EXPECT_EQ(file->get_8(), 0xAB);
		EXPECT_EQ(file->get_16(), 0xBEEF);
		EXPECT_EQ(file->get_32(), 0xDEADBEEFu);
		EXPECT_EQ(file->get_64(), 0x0123456789ABCDEFu);
		EXPECT_EQ(file->get_float(), 1.5f);
		EXPECT_EQ(file->get_double(), -2.25);
		EXPECT_EQ(file->get_real(), 3.0f);
	}

	// Missing bytes read as trailing zeros before the byte order is applied.
	dir.write("short", "\x12\x34");
	Ref<FileAccess> file = open("short", FileAccess::READ);
	EXPECT_EQ(file->get_32(), 0x3412u);
	file->seek(0);
	file->set_big_endian(true);
	EXPECT_EQ(file->get_32(), 0x12340000u);
}

TEST_F(FileAccessTest, HalfFloatsTruncate) {
	struct Case {
		float value;
		uint16_t bits;
	};
	const Case cases[] = {
		{ 1.0f, 0x3C00 },
		{ -0.0f, 0x0000 },
		{ 1e-6f, 0x0000 },
		{ 70000.0f, 0x7C00 },
		{ -INFINITY, 0xFC00 },
		{ NAN, 0x7FFF },
		{ 65519.0f, 0x7BFF },
		{ -2.5f, 0xC100 },
	};
	for (const Case &c : cases) {
		Ref<FileAccess> file = open("half", FileAccess::WRITE_READ);
		file->store_half(c.value);
		file->seek(0);
		EXPECT_EQ(file->get_16(), c.bits) << c.value;
	}

	Ref<FileAccess> file = open("half", FileAccess::WRITE_READ);
	file->store_16(0x0001);
	file->store_16(0x7E00);
	file->store_16(0xC100);
	file->seek(0);
	EXPECT_EQ(file->get_half(), std::ldexp(1.0f, -24));
	EXPECT_TRUE(std::isnan(file->get_half()));
	EXPECT_EQ(file->get_half(), -2.5f);
}

TEST_F(FileAccessTest, RealsStoredAsDoublesAreReadWhenAsked) {
	Ref<FileAccess> file = open("reals", FileAccess::WRITE_READ);
	file->store_double(0.5);
	file->store_real(0.25f);
	file->seek(0);
	file->reals_are_double = true;
	EXPECT_EQ(file->get_real(), 0.5f);
	EXPECT_EQ(file->get_position(), 8u);
}

TEST_F(FileAccessTest, LinesEndAtLineFeedsCarriageReturnsAndZeros) {
	dir.write("lines", std::string("a\r\nb\rc\n\nd", 9));
	Ref<FileAccess> file = open("lines", FileAccess::READ);
	for (const char *expected : { "a", "b", "c", "", "d", "", "" }) {
		EXPECT_EQ(file->get_line(), String(expected));
	}

	dir.write("zero", std::string("ab\0cd\n", 6));
	file = open("zero", FileAccess::READ);
	EXPECT_EQ(file->get_line(), String("ab"));
	EXPECT_EQ(file->get_line(), String("cd"));

	const std::string long_line(10000, 'z');
	dir.write("long", long_line + "\nnext\n");
	file = open("long", FileAccess::READ);
	EXPECT_EQ(file->get_line().length(), 10000);
	EXPECT_EQ(file->get_line(), String("next"));
}

// Lines are read in runs from the stream's buffer: line ends, multi-byte characters and CR-LF pairs
// that straddle its refills must read as byte-wise reads would, and leave the position after the line.
TEST_F(FileAccessTest, LinesAcrossBufferRefillsKeepTheirBytesAndPositions) {
	std::string content;
	std::vector<std::pair<std::string, size_t>> expected; // Each line and the position after it.
	const char *const endings[] = { "\n", "\r\n", "\r" };
	for (int i = 0; i < 900; i++) {
		std::string line(size_t(i * 37 % 301), char('a' + i % 26));
		if (i % 5 == 0) {
			line += "\xc3\xa9\xe2\x82\xac"; // "é€"
		}
		if (i % 7 == 0) {
			line += "\t tab";
		}
		content += line;
		content += i % 4 == 3 ? std::string("\0", 1) : std::string(endings[i % 4]);
		expected.emplace_back(line, content.size());
	}
	content += "last";
	expected.emplace_back("last", content.size());
	dir.write("refills", content);

	Ref<FileAccess> file = open("refills", FileAccess::READ);
	for (const auto &[line, position] : expected) {
		ASSERT_EQ(file->get_line(), String::utf8(line.c_str())) << position;
		ASSERT_EQ(file->get_position(), position);
	}
	EXPECT_TRUE(file->eof_reached());

	// Single reads and line reads mix, and a write in between is seen by the next line read.
	Ref<FileAccess> both = open("both", FileAccess::WRITE_READ);
	both->store_string("first line\nsecond\n");
	both->seek(0);
	EXPECT_EQ(both->get_8(), 'f');
	EXPECT_EQ(both->get_line(), String("irst line"));
	both->seek(both->get_position());
	both->store_string("SECOND\nthird");
	both->seek(11);
	EXPECT_EQ(both->get_line(), String("SECOND"));
	EXPECT_EQ(both->get_line(), String("third"));
	EXPECT_EQ(both->get_error(), ERR_FILE_EOF);
}

TEST_F(FileAccessTest, TokensAreSeparatedByWhiteSpace) {
	dir.write("tokens", "  hello\tworld\n");
	Ref<FileAccess> file = open("tokens", FileAccess::READ);
	EXPECT_EQ(file->get_token(), String("hello"));
	EXPECT_EQ(file->get_token(), String("world"));
	EXPECT_EQ(file->get_token(), String());
}

TEST_F(FileAccessTest, CsvRecords) {
	dir.write("in.csv", "a,\"b,\"\"c\",d\n\"multi\nline\",x\n\"open");
	Ref<FileAccess> file = open("in.csv", FileAccess::READ);
	PackedStringArray record = file->get_csv_line();
	ASSERT_EQ(record.size(), 3);
	EXPECT_EQ(record[1], String("b,\"c"));
	record = file->get_csv_line();
	ASSERT_EQ(record.size(), 2);
	EXPECT_EQ(record[0], String("multi\nline"));
	{
		ReportCapture capture;
		record = file->get_csv_line();
		EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
		EXPECT_EQ(capture.only().error, "Reached end of file before closing '\"' in CSV file '" + dir.path("in.csv") + "'.");
	}
	EXPECT_EQ(record.size(), 1);
	EXPECT_EQ(file->get_csv_line().size(), 1);

	ReportCapture capture;
	EXPECT_TRUE(file->get_csv_line(";;").is_empty());
	EXPECT_EQ(capture.only().message, "Only single character delimiters are supported to parse CSV lines.");

	Ref<FileAccess> out = open("out.csv", FileAccess::WRITE);
	PackedStringArray values;
	values.push_back("a");
	values.push_back("b\"c");
	values.push_back("d;e");
	values.push_back("\r");
	EXPECT_TRUE(out->store_csv_line(values, ";"));
	EXPECT_FALSE(out->store_csv_line(values, ";;"));
	out.unref();
	EXPECT_EQ(dir.read("out.csv"), "a;\"b\"\"c\";\"d;e\";\r\n");
}

TEST_F(FileAccessTest, TextAndPascalStrings) {
	Ref<FileAccess> file = open("text", FileAccess::WRITE_READ);
	EXPECT_TRUE(file->store_string(""));
	EXPECT_TRUE(file->store_line(""));
	EXPECT_TRUE(file->store_pascal_string(U"héllo"));
	file->seek(0);
	EXPECT_EQ(file->get_line(), String());
	EXPECT_EQ(file->get_32(), 6u);
	file->seek(1);
	EXPECT_EQ(file->get_pascal_string(), String(U"héllo"));

	dir.write("bom", "\xEF\xBB\xBFtext");
	file = open("bom", FileAccess::READ);
	EXPECT_EQ(file->get_as_utf8_string(), String("text"));
	ReportCapture capture;
	file->seek(1);
	EXPECT_EQ(file->get_as_utf8_string(), String());
	EXPECT_EQ(capture.only().error, "Condition \"r != len\" is true. Returning: String()");
}

TEST_F(FileAccessTest, WholeFiles) {
	dir.write("bytes", std::string("a\0b", 3));
	EXPECT_EQ(FileAccess::get_file_as_bytes(dir.str("bytes")).size(), 3);
	EXPECT_EQ(FileAccess::get_file_as_string(dir.str("bytes")), String("a"));
	dir.write("bom", "\xEF\xBB\xBFhi");
	EXPECT_EQ(FileAccess::get_file_as_string(dir.str("bom")), String("hi"));

	Error err = OK;
	ReportCapture capture;
	EXPECT_TRUE(FileAccess::get_file_as_bytes(dir.str("missing"), &err).is_empty());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(FileAccess::get_file_as_bytes(dir.str("missing")).is_empty());
	EXPECT_EQ(capture.only().message, "Can't open file from path '" + dir.path("missing") + "'.");
	capture.clear();
	EXPECT_EQ(FileAccess::get_file_as_string(dir.str("missing")), String());
	EXPECT_EQ(capture.only().message, "Can't get file as string from path '" + dir.path("missing") + "'.");
}

TEST_F(FileAccessTest, ArraysOfBytes) {
	dir.write("five", "12345");
	Ref<FileAccess> file = open("five", FileAccess::READ);
	EXPECT_EQ(file->get_buffer(3).size(), 3);
	EXPECT_EQ(file->get_buffer(10).size(), 2);
	EXPECT_TRUE(file->get_buffer(0).is_empty());
	ReportCapture capture;
	EXPECT_TRUE(file->get_buffer(-1).is_empty());
	EXPECT_EQ(capture.only().message, "Length of buffer cannot be smaller than 0.");
}

TEST_F(FileAccessTest, TemporaryFiles) {
	os->temp_dir = dir.str();
	os->now.month = MONTH_MAY;
	os->now.day = 6;
	os->now.hour = 7;
	os->now.minute = 8;
	os->now.second = 9;
	os->ticks_usec = 123456;

	Error err = FAILED;
	Ref<FileAccess> temp = FileAccess::create_temp(FileAccess::WRITE_READ, "save", ".tmp", false, &err);
	ASSERT_TRUE(temp.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(temp->get_path_absolute(), dir.str("save-20240506070809123456.tmp"));
	Ref<FileAccess> second = FileAccess::create_temp(FileAccess::WRITE_READ, "", "tmp", true, &err);
	EXPECT_EQ(second->get_path_absolute(), dir.str("20240506070809123456.tmp"));

	temp.unref();
	second.unref();
	EXPECT_FALSE(dir.exists("save-20240506070809123456.tmp"));
	EXPECT_TRUE(dir.exists("20240506070809123456.tmp"));

	ReportCapture capture;
	EXPECT_TRUE(FileAccess::create_temp(FileAccess::WRITE_READ, "a/b", "", false, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_BAD_PATH);
	EXPECT_EQ(capture.only().message, "Error while creating temporary file: \"a/b\" is not a valid prefix.");
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

} // namespace

namespace {

// A sparse file just over 4 GiB: its size does not fit 32 bits, and no String could hold it.
TEST_F(FileAccessTest, TextOfAFileTooLargeForAStringIsRefusedBeforeAllocating) {
	Ref<FileAccess> file = open("huge", FileAccess::WRITE_READ);
	ASSERT_TRUE(file.is_valid());
	ASSERT_EQ(file->resize((int64_t(1) << 32) + 8), OK);
	file->seek(0);
	ReportCapture capture;
	EXPECT_TRUE(file->get_as_utf8_string().is_empty());
	EXPECT_EQ(capture.only().message, "File '" + dir.path("huge") + "' is too large to be read as text.");
}

TEST_F(FileAccessTest, DigestsOfFiles) {
	dir.write("empty", "");
	EXPECT_EQ(text_of(FileAccess::get_md5(dir.str("empty"))), "d41d8cd98f00b204e9800998ecf8427e");
	EXPECT_EQ(text_of(FileAccess::get_sha256(dir.str("empty"))),
			"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
	dir.write("abc", "abc");
	EXPECT_EQ(text_of(FileAccess::get_md5(dir.str("abc"))), "900150983cd24fb0d6963f7d28e17f72");
	EXPECT_EQ(text_of(FileAccess::get_sha256(dir.str("abc"))),
			"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
	EXPECT_TRUE(FileAccess::get_md5(dir.str("missing")).is_empty());
	EXPECT_TRUE(FileAccess::get_sha256(dir.str("missing")).is_empty());
}

} // namespace
