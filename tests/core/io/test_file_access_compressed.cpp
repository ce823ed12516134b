// FileAccessCompressed: the block layout, round trips under random seeks per mode, and damaged files.
#include "core/io/file_access_compressed.h"

#include "core/math/random_pcg.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string compressed_test_read_all(const std::string &p_path) {
	std::ifstream file(p_path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint32_t compressed_test_u32(const std::string &p_bytes, size_t p_at) {
	return uint32_t(uint8_t(p_bytes[p_at])) | uint32_t(uint8_t(p_bytes[p_at + 1])) << 8 |
			uint32_t(uint8_t(p_bytes[p_at + 2])) << 16 | uint32_t(uint8_t(p_bytes[p_at + 3])) << 24;
}

class FileAccessCompressedTest : public TestOSFixture {
protected:
	TempDir dir;

	Ref<FileAccessCompressed> make(Compression::Mode p_mode, uint32_t p_block = 64) {
		Ref<FileAccessCompressed> file;
		file.instantiate();
		file->set_format("ZCPF", p_mode, p_block);
		return file;
	}

	void write(const std::string &p_name, const std::string &p_data, Compression::Mode p_mode, uint32_t p_block = 64) {
		Ref<FileAccessCompressed> file = make(p_mode, p_block);
		ASSERT_EQ(file->open_internal(dir.str(p_name), FileAccess::WRITE), OK);
		ASSERT_TRUE(file->store_buffer(reinterpret_cast<const uint8_t *>(p_data.data()), p_data.size()));
		file->close();
	}
};

TEST_F(FileAccessCompressedTest, LayoutOfEmptyAndWholeBlockFiles) {
	struct Case {
		size_t length;
		uint32_t blocks;
	};
	for (const Case &c : { Case{ 0, 1 }, Case{ 64, 2 } }) {
		SCOPED_TRACE(c.length);
		write("f.bin", std::string(c.length, 'q'), Compression::MODE_ZSTD);
		const std::string bytes = compressed_test_read_all(dir.path("f.bin"));
		EXPECT_EQ(bytes.substr(0, 4), "ZCPF");
		EXPECT_EQ(compressed_test_u32(bytes, 4), uint32_t(Compression::MODE_ZSTD));
		EXPECT_EQ(compressed_test_u32(bytes, 8), 64u);
		EXPECT_EQ(compressed_test_u32(bytes, 12), c.length);
		uint64_t total = 16 + 4 * c.blocks;
		for (uint32_t i = 0; i < c.blocks; i++) {
			total += compressed_test_u32(bytes, 16 + 4 * i);
		}
		EXPECT_EQ(bytes.size(), total + 4);
		EXPECT_EQ(bytes.substr(bytes.size() - 4), "ZCPF");

		Ref<FileAccessCompressed> file = make(Compression::MODE_ZSTD);
		ASSERT_EQ(file->open_internal(dir.str("f.bin"), FileAccess::READ), OK);
		std::string back(c.length + 8, '\0');
		EXPECT_EQ(file->get_buffer(reinterpret_cast<uint8_t *>(back.data()), back.size()), c.length);
	}
}

TEST_F(FileAccessCompressedTest, EveryModeRoundTripsUnderRandomSeeks) {
	RandomPCG random(12345);
	std::string data(1000, '\0');
	for (char &c : data) {
		c = char('a' + random.rand() % 5);
	}
	for (Compression::Mode mode : { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD,
				 Compression::MODE_GZIP }) {
		SCOPED_TRACE(int(mode));
		write("r.bin", data, mode);
		Ref<FileAccessCompressed> file = make(mode);
		ASSERT_EQ(file->open_internal(dir.str("r.bin"), FileAccess::READ), OK);
		EXPECT_EQ(file->get_length(), data.size());
		for (int i = 0; i < 50; i++) {
			const uint64_t at = random.rand() % data.size();
			const uint64_t length = random.rand() % 200;
			file->seek(at);
			EXPECT_EQ(file->get_position(), at);
			std::string part(length, '\0');
			const uint64_t got = file->get_buffer(reinterpret_cast<uint8_t *>(part.data()), length);
			const uint64_t expected = std::min<uint64_t>(length, data.size() - at);
			ASSERT_EQ(got, expected);
			EXPECT_EQ(part.substr(0, got), data.substr(at, got));
		}
	}
}

TEST_F(FileAccessCompressedTest, SeekingAndEndOfFile) {
	write("e.bin", "0123456789", Compression::MODE_ZSTD);
	Ref<FileAccessCompressed> file = make(Compression::MODE_ZSTD);
	ASSERT_EQ(file->open_internal(dir.str("e.bin"), FileAccess::READ), OK);
	ReportCapture capture;
	file->seek(11);
	EXPECT_EQ(capture.only().error, "Condition \"p_position > read_total\" is true.");
	file->seek(10);
	uint8_t byte;
	EXPECT_EQ(file->get_buffer(&byte, 1), 0u);
	EXPECT_TRUE(file->eof_reached());
	file->seek(0);
	EXPECT_FALSE(file->eof_reached());
}

TEST_F(FileAccessCompressedTest, WritesGrowAndOverwrite) {
	Ref<FileAccessCompressed> file = make(Compression::MODE_ZSTD);
	ASSERT_EQ(file->open_internal(dir.str("w.bin"), FileAccess::WRITE), OK);
	const std::string data(1000, 'x');
	ASSERT_TRUE(file->store_buffer(reinterpret_cast<const uint8_t *>(data.data()), data.size()));
	file->seek(5);
	ASSERT_TRUE(file->store_buffer(reinterpret_cast<const uint8_t *>("0123456789"), 10));
	EXPECT_EQ(file->get_length(), 1000u);
	file->close();
	ASSERT_EQ(file->open_internal(dir.str("w.bin"), FileAccess::READ), OK);
	std::string back(1000, '\0');
	ASSERT_EQ(file->get_buffer(reinterpret_cast<uint8_t *>(back.data()), 1000), 1000u);
	EXPECT_EQ(back.substr(0, 16), "xxxxx0123456789x");
}

TEST_F(FileAccessCompressedTest, RefusalsAndDamagedFiles) {
	ReportCapture capture;
	Ref<FileAccessCompressed> file = make(Compression::MODE_ZSTD);
	EXPECT_EQ(file->open_internal(dir.str("x.bin"), FileAccess::READ_WRITE), ERR_UNAVAILABLE);
	Ref<FileAccessCompressed> unconfigured;
	unconfigured.instantiate();
	EXPECT_EQ(unconfigured->open_internal(dir.str("x.bin"), FileAccess::WRITE), ERR_UNCONFIGURED);

	write("ok.bin", std::string(300, 'z'), Compression::MODE_ZSTD);
	Ref<FileAccessCompressed> zcmp;
	zcmp.instantiate();
	EXPECT_EQ(zcmp->open_internal(dir.str("ok.bin"), FileAccess::READ), ERR_FILE_UNRECOGNIZED);

	std::string bytes = compressed_test_read_all(dir.path("ok.bin"));
	std::string zero_block = bytes;
	zero_block[8] = zero_block[9] = zero_block[10] = zero_block[11] = 0;
	dir.write("zero.bin", zero_block);
	capture.clear();
	EXPECT_EQ(file->open_internal(dir.str("zero.bin"), FileAccess::READ), ERR_FILE_CORRUPT);
	EXPECT_NE(capture.only().message.find("with block size 0, it is corrupted."), std::string::npos);

	// A claimed length of 4 GiB needs a size table the file does not have.
	std::string huge = bytes;
	huge[12] = huge[13] = huge[14] = huge[15] = char(0xFF);
	huge[8] = 1;
	huge[9] = huge[10] = huge[11] = 0;
	dir.write("huge.bin", huge);
	EXPECT_EQ(file->open_internal(dir.str("huge.bin"), FileAccess::READ), ERR_FILE_CORRUPT);

	// A damaged second block is corrupt, not data.
	std::string damaged = bytes;
	const uint32_t first = compressed_test_u32(bytes, 16);
	const size_t second_at = 16 + 4 * 5 + first;
	for (size_t i = second_at; i < second_at + 4; i++) {
		damaged[i] = char(0x55);
	}
	dir.write("damaged.bin", damaged);
	ASSERT_EQ(file->open_internal(dir.str("damaged.bin"), FileAccess::READ), OK);
	capture.clear();
	uint8_t out[300];
	EXPECT_EQ(file->get_buffer(out, 300), uint64_t(-1));
	EXPECT_EQ(capture.only().message, "Compressed file is corrupt.");
}

// The most compressible blocks each mode writes still open; a block whose header claims far more data
// than its bytes can hold is refused before its claimed size is allocated.
TEST_F(FileAccessCompressedTest, BlockClaimsAreBoundedByTheirCompressedBytes) {
	const std::string zeros(1 << 20, '\0');
	for (const Compression::Mode mode :
			{ Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD, Compression::MODE_GZIP }) {
		write("zeros.bin", zeros, mode, 1 << 20);
		Ref<FileAccessCompressed> file = make(mode);
		ASSERT_EQ(file->open_internal(dir.str("zeros.bin"), FileAccess::READ), OK) << int(mode);
		std::string back(zeros.size() + 1, 'x');
		EXPECT_EQ(file->get_buffer(reinterpret_cast<uint8_t *>(back.data()), back.size()), zeros.size());
		back.resize(zeros.size());
		EXPECT_EQ(back, zeros) << int(mode);
	}

	ReportCapture capture;
	write("small.bin", std::string(300, 'z'), Compression::MODE_ZSTD, 512);
	std::string claim = compressed_test_read_all(dir.path("small.bin"));
	// Block size 2 GiB and a length of 2 GiB + 300: two blocks, the first claiming 2 GiB.
	const uint32_t first = compressed_test_u32(claim, 16);
	claim = claim.substr(0, 16) + std::string("\0\0\0\0", 4) + claim.substr(16);
	claim[8] = claim[9] = claim[10] = 0;
	claim[11] = char(0x80);
	claim[12] = char(0x2C);
	claim[13] = char(0x01);
	claim[14] = 0;
	claim[15] = char(0x80);
	claim[16] = char(first & 0xFF);
	claim[17] = char(first >> 8);
	claim[20] = claim[21] = claim[22] = claim[23] = 0;
	dir.write("claim.bin", claim);
	Ref<FileAccessCompressed> file = make(Compression::MODE_ZSTD);
	EXPECT_EQ(file->open_internal(dir.str("claim.bin"), FileAccess::READ), ERR_FILE_CORRUPT);
	EXPECT_FALSE(file->is_open());
}

} // namespace
