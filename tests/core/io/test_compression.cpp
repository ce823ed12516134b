// Compression: round trips per mode, streams from the system's tools, size limits and the dynamic decoder.
#include "core/io/compression.h"

#include "tests/test_support/command_output.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> compression_fixture(const std::string &p_name) {
	std::ifstream file(ZEMLO_TESTS_DIR "/core/io/fixtures/compression/" + p_name, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> compression_run_tool(const std::string &p_command) {
	const std::string output = command_output(p_command);
	return std::vector<uint8_t>(output.begin(), output.end());
}

std::vector<uint8_t> compression_compress(const std::vector<uint8_t> &p_data, Compression::Mode p_mode) {
	std::vector<uint8_t> out(size_t(Compression::get_max_compressed_buffer_size(int64_t(p_data.size()), p_mode)));
	const int64_t size = Compression::compress(out.data(), p_data.data(), int64_t(p_data.size()), p_mode);
	out.resize(size < 0 ? 0 : size_t(size));
	return out;
}

// Restores the process-wide zstd settings a test changes.
class CompressionZstdSettings {
	bool long_distance = Compression::zstd_long_distance_matching;
	int32_t window_log = Compression::zstd_window_log_size;

public:
	~CompressionZstdSettings() {
		Compression::zstd_long_distance_matching = long_distance;
		Compression::zstd_window_log_size = window_log;
	}
};

TEST(CompressionTest, EveryCompressingModeRoundTrips) {
	const std::vector<uint8_t> text = compression_fixture("text.bin");
	ASSERT_FALSE(text.empty());
	for (Compression::Mode mode : { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD,
				 Compression::MODE_GZIP }) {
		SCOPED_TRACE(int(mode));
		const std::vector<uint8_t> packed = compression_compress(text, mode);
		ASSERT_FALSE(packed.empty());
		EXPECT_LT(packed.size(), text.size());
		std::vector<uint8_t> back(text.size());
		EXPECT_EQ(Compression::decompress(back.data(), int64_t(back.size()), packed.data(), int64_t(packed.size()), mode),
				int64_t(text.size()));
		EXPECT_EQ(back, text);
	}
}

TEST(CompressionTest, FastLZPadsShortInputsToSixteenBytes) {
	const uint8_t input[5] = { 'h', 'e', 'l', 'l', 'o' };
	uint8_t packed[66];
	const int64_t size = Compression::compress(packed, input, 5, Compression::MODE_FASTLZ);
	ASSERT_GT(size, 0);
	uint8_t sixteen[16];
	ASSERT_EQ(Compression::decompress(sixteen, 16, packed, size, Compression::MODE_FASTLZ), 16);
	const uint8_t expected[16] = { 'h', 'e', 'l', 'l', 'o' };
	EXPECT_EQ(std::vector<uint8_t>(sixteen, sixteen + 16), std::vector<uint8_t>(expected, expected + 16));
	uint8_t three[4] = { 9, 9, 9, 9 };
	EXPECT_EQ(Compression::decompress(three, 3, packed, size, Compression::MODE_FASTLZ), 3);
	EXPECT_EQ(std::vector<uint8_t>(three, three + 4), (std::vector<uint8_t>{ 'h', 'e', 'l', 9 }));
	// An empty destination (found by fuzzing: no copy into a null buffer).
	EXPECT_EQ(Compression::decompress(nullptr, 0, packed, size, Compression::MODE_FASTLZ), 0);
}

TEST(CompressionTest, MaximumSizes) {
	struct Case {
		int64_t size;
		int64_t expected;
	};
	const Case fastlz[] = { { 0, 66 }, { 63, 66 }, { 64, 67 }, { 1000, 1060 }, { 2147483647, 2276332665 } };
	for (const Case &c : fastlz) {
		EXPECT_EQ(Compression::get_max_compressed_buffer_size(c.size, Compression::MODE_FASTLZ), c.expected) << c.size;
	}
	EXPECT_GT(Compression::get_max_compressed_buffer_size(1000, Compression::MODE_DEFLATE), 1000);
	EXPECT_GT(Compression::get_max_compressed_buffer_size(int64_t(3) << 30, Compression::MODE_ZSTD), int64_t(3) << 30);
}

TEST(CompressionTest, RefusalsCarryTheirMessages) {
	uint8_t byte = 0;
	const int64_t huge = int64_t(2147483648);
	ReportCapture capture;
	EXPECT_EQ(Compression::compress(&byte, &byte, huge, Compression::MODE_FASTLZ), -1);
	EXPECT_EQ(capture.only().message.rfind("Cannot compress a FastLZ/LZ77 file 2 GiB or larger.", 0), 0u);
	capture.clear();
	EXPECT_EQ(Compression::get_max_compressed_buffer_size(huge, Compression::MODE_GZIP), -1);
	EXPECT_EQ(capture.only().message.rfind("Cannot compress a Deflate or GZip file 2 GiB or larger.", 0), 0u);
	capture.clear();
	EXPECT_EQ(Compression::decompress(&byte, huge, &byte, 1, Compression::MODE_DEFLATE), -1);
	EXPECT_EQ(capture.only().message.rfind("Cannot decompress a Deflate or GZip file 2 GiB or larger.", 0), 0u);
	capture.clear();
	EXPECT_EQ(Compression::compress(&byte, &byte, 1, Compression::MODE_BROTLI), -1);
	EXPECT_EQ(capture.only().message, "Only brotli decompression is supported.");
	capture.clear();
	EXPECT_EQ(Compression::compress(&byte, &byte, 1, Compression::Mode(7)), -1);
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: -1");
}

TEST(CompressionTest, StreamsFromTheSystemToolsDecode) {
	const std::vector<uint8_t> text = compression_fixture("text.bin");
	struct Case {
		const char *file;
		Compression::Mode mode;
	};
	const Case cases[] = { { "text.gz", Compression::MODE_GZIP }, { "text.zst", Compression::MODE_ZSTD },
		{ "text.br", Compression::MODE_BROTLI } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.file);
		const std::vector<uint8_t> packed = compression_fixture(c.file);
		std::vector<uint8_t> back(text.size());
		EXPECT_EQ(Compression::decompress(back.data(), int64_t(back.size()), packed.data(), int64_t(packed.size()), c.mode),
				int64_t(text.size()));
		EXPECT_EQ(back, text);
		if (c.mode != Compression::MODE_ZSTD) {
			Vector<uint8_t> dynamic;
			ASSERT_EQ(Compression::decompress_dynamic(&dynamic, -1, packed.data(), int64_t(packed.size()), c.mode), 0);
			EXPECT_EQ(std::vector<uint8_t>(dynamic.ptr(), dynamic.ptr() + dynamic.size()), text);
		}
	}
}

TEST(CompressionTest, LongDistanceFramesDecodeWithTheLargerWindow) {
	CompressionZstdSettings restore;
	const std::vector<uint8_t> text = compression_fixture("text.bin");
	const std::vector<uint8_t> packed = compression_fixture("text.long28.zst");
	std::vector<uint8_t> back(text.size());
	Compression::zstd_long_distance_matching = true;
	Compression::zstd_window_log_size = 28;
	EXPECT_EQ(Compression::decompress(back.data(), int64_t(back.size()), packed.data(), int64_t(packed.size())),
			int64_t(text.size()));
	EXPECT_EQ(back, text);
}

TEST(CompressionTest, OurStreamsDecodeWithTheSystemTools) {
	const std::vector<uint8_t> text = compression_fixture("text.bin");
	TempDir dir;
	struct Case {
		Compression::Mode mode;
		std::string command;
	};
	const Case cases[] = {
		{ Compression::MODE_GZIP, "gzip -dc " },
		{ Compression::MODE_ZSTD, "zstd -q -dc " },
		{ Compression::MODE_DEFLATE,
				"python3 -c 'import sys,zlib; sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1],\"rb\").read()))' " },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.command);
		const std::vector<uint8_t> packed = compression_compress(text, c.mode);
		dir.write("packed", std::string(packed.begin(), packed.end()));
		EXPECT_EQ(compression_run_tool(c.command + dir.path("packed")), text);
	}
}

TEST(CompressionTest, DynamicDecodingFailures) {
	const std::vector<uint8_t> text = compression_fixture("text.bin");
	const std::vector<uint8_t> deflated = compression_compress(text, Compression::MODE_DEFLATE);
	const std::vector<uint8_t> brotli = compression_fixture("text.br");
	const std::vector<uint8_t> with_dictionary = compression_fixture("text.dict.zlib");
	ReportCapture capture;
	Vector<uint8_t> out;
	out.push_back(1);
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, deflated.data(), 0, Compression::MODE_DEFLATE), -3);
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, deflated.data(), 4, Compression::MODE_ZSTD), -1);
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, deflated.data(), 4, Compression::MODE_FASTLZ), -1);

	struct Case {
		const std::vector<uint8_t> *data;
		int64_t size;
		int64_t max;
		Compression::Mode mode;
		int expected;
	};
	const Case cases[] = {
		{ &with_dictionary, int64_t(with_dictionary.size()), -1, Compression::MODE_DEFLATE, -3 },
		{ &deflated, int64_t(deflated.size()) / 2, -1, Compression::MODE_DEFLATE, -5 },
		{ &deflated, int64_t(deflated.size()), 0, Compression::MODE_DEFLATE, -5 },
		{ &brotli, int64_t(brotli.size()) / 2, -1, Compression::MODE_BROTLI, -5 },
		{ &brotli, int64_t(brotli.size()), 100, Compression::MODE_BROTLI, -5 },
	};
	for (const Case &c : cases) {
		out.clear();
		out.push_back(1);
		EXPECT_EQ(Compression::decompress_dynamic(&out, c.max, c.data->data(), c.size, c.mode), c.expected);
		EXPECT_TRUE(out.is_empty());
	}
}

TEST(CompressionTest, BytesAfterAGzipMemberAreIgnored) {
	const std::vector<uint8_t> text = compression_fixture("text.bin");
	std::vector<uint8_t> two = compression_fixture("text.gz");
	const std::vector<uint8_t> second = compression_compress({ 'x', 'y' }, Compression::MODE_GZIP);
	two.insert(two.end(), second.begin(), second.end());
	Vector<uint8_t> out;
	ASSERT_EQ(Compression::decompress_dynamic(&out, -1, two.data(), int64_t(two.size()), Compression::MODE_GZIP), 0);
	EXPECT_EQ(std::vector<uint8_t>(out.ptr(), out.ptr() + out.size()), text);
}

} // namespace
