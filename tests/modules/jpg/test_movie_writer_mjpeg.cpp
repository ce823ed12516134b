// MovieWriterMJPEG: the AVI layout pinned byte for byte with an encoder of known output lengths,
// the index and patched counts, the limits, and a recording through the real JPEG encoder.
#include "core/io/image.h"
#include "modules/jpg/movie_writer_mjpeg.h"
#include "modules/jpg/register_types.h"
#include "tests/servers/movie_writer/movie_writer_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace {

// JPEG "files" of the lengths a test asks for, so that the container's sizes are known exactly.
std::deque<int64_t> mjpeg_test_lengths;

Vector<uint8_t> mjpeg_test_encoder(const Image &, float) {
	Vector<uint8_t> data;
	if (mjpeg_test_lengths.empty()) {
		return data;
	}
	data.resize(mjpeg_test_lengths.front());
	mjpeg_test_lengths.pop_front();
	memset(data.ptrw(), 0xab, size_t(data.size()));
	return data;
}

class MovieWriterMJPEGTest : public MovieWriterTestBase {
protected:
	Ref<Image> frame;

	void SetUp() override {
		MovieWriterTestBase::SetUp();
		if (!ClassDB::class_exists("MovieWriterMJPEG")) {
			ClassDB::register_class<MovieWriterMJPEG>();
		}
		Image::save_jpg_buffer_func = mjpeg_test_encoder;
		mjpeg_test_lengths.clear();
		frame.instantiate();
		frame->initialize_data(4, 4, false, Image::FORMAT_RGBA8);
	}
	void TearDown() override {
		Image::save_jpg_buffer_func = nullptr;
		frame.unref();
		MovieWriterTestBase::TearDown();
	}

	// Writes frames of the given JPEG lengths straight to a new writer and returns the file.
	std::string write_movie(const std::vector<int64_t> &p_lengths, Vector2i p_size, uint32_t p_fps,
			const std::vector<int32_t> &p_audio) {
		mjpeg_test_lengths.assign(p_lengths.begin(), p_lengths.end());
		{
			MovieWriterMJPEG writer;
			EXPECT_EQ(writer.write_begin(p_size, p_fps, dir.str("clip.avi")), OK);
			for (size_t i = 0; i < p_lengths.size(); i++) {
				EXPECT_EQ(writer.write_frame(frame, p_audio.data()), OK);
			}
			writer.write_end();
		}
		return dir.read("clip.avi");
	}
};

// Two frames with padded JPEG lengths 10002 and 10000 and 3200 bytes of sound each.
TEST_F(MovieWriterMJPEGTest, TwoFrameMovieLayout) {
	std::vector<int32_t> audio(1600);
	for (size_t i = 0; i < audio.size(); i++) {
		audio[i] = int32_t(i) * 65536 - 3 * 65536 + 0x7fff;
	}
	const std::string avi = write_movie({ 10001, 10000 }, Vector2i(1280, 720), 60, audio);
	ASSERT_EQ(avi.size(), 26838u);

	const struct {
		size_t offset;
		uint32_t value;
	} fields[] = {
		{ 4, 26830 }, { 16, 300 }, { 28, 56 }, { 32, 16666 }, { 36, 7000 }, { 44, 16 }, { 48, 2 }, { 56, 2 },
		{ 64, 1280 }, { 68, 720 }, { 92, 132 }, { 128, 1 }, { 132, 60 }, { 140, 2 }, { 160, 40 }, { 168, 1280 },
		{ 172, 720 }, { 184, 2764800 }, { 208, 16 }, { 224, 2 }, { 232, 84 }, { 268, 4 }, { 272, 192000 },
		{ 280, 1600 }, { 284, 12288 }, { 288, 0xffffffff }, { 292, 4 }, { 308, 48000 }, { 312, 192000 },
		{ 324, 26438 },
	};
	for (const auto &field : fields) {
		EXPECT_EQ(movie_test_u32(avi, field.offset), field.value) << "at " << field.offset;
	}
	const struct {
		size_t offset;
		const char *fourcc;
	} fourccs[] = { { 0, "RIFF" }, { 8, "AVI " }, { 12, "LIST" }, { 20, "hdrl" }, { 24, "avih" }, { 88, "LIST" },
		{ 96, "strl" }, { 100, "strh" }, { 108, "vids" }, { 112, "MJPG" }, { 156, "strf" }, { 180, "MJPG" },
		{ 204, "LIST" }, { 212, "odml" }, { 216, "dmlh" }, { 228, "LIST" }, { 248, "auds" }, { 296, "strf" },
		{ 320, "LIST" }, { 328, "movi" }, { 332, "00db" }, { 10342, "01wb" }, { 13550, "00db" }, { 23558, "01wb" },
		{ 26766, "idx1" } };
	for (const auto &fourcc : fourccs) {
		EXPECT_EQ(movie_test_fourcc(avi, fourcc.offset), fourcc.fourcc) << "at " << fourcc.offset;
	}
	EXPECT_EQ(movie_test_u16(avi, 304), 1u);
	EXPECT_EQ(movie_test_u16(avi, 306), 2u);
	EXPECT_EQ(movie_test_u16(avi, 316), 4u);
	EXPECT_EQ(movie_test_u16(avi, 318), 16u);
	EXPECT_EQ(movie_test_u16(avi, 176), 1u);
	EXPECT_EQ(movie_test_u16(avi, 178), 24u);

	EXPECT_EQ(movie_test_u32(avi, 336), 10001u) << "the chunk holds the unpadded length";
	EXPECT_EQ(uint8_t(avi[340 + 10000]), 0xabu);
	EXPECT_EQ(avi[340 + 10001], '\0') << "pad byte after an odd length";
	EXPECT_EQ(movie_test_u32(avi, 10346), 3200u);
	// 16-bit sound keeps the upper half of each 32-bit sample.
	EXPECT_EQ(int16_t(movie_test_u16(avi, 10350)), -3);
	EXPECT_EQ(int16_t(movie_test_u16(avi, 10352)), -2);
	EXPECT_EQ(int16_t(movie_test_u16(avi, 10350 + 2 * 1599)), 1596);

	EXPECT_EQ(movie_test_u32(avi, 26770), 64u);
	const struct {
		const char *fourcc;
		uint32_t offset;
		uint32_t length;
	} entries[] = { { "00db", 4, 10002 }, { "01wb", 10014, 3200 }, { "00db", 13222, 10000 }, { "01wb", 23230, 3200 } };
	for (size_t i = 0; i < 4; i++) {
		const size_t at = 26774 + i * 16;
		EXPECT_EQ(movie_test_fourcc(avi, at), entries[i].fourcc) << i;
		EXPECT_EQ(movie_test_u32(avi, at + 4), 16u) << i;
		EXPECT_EQ(movie_test_u32(avi, at + 8), entries[i].offset) << i;
		EXPECT_EQ(movie_test_u32(avi, at + 12), entries[i].length) << i;
		// Each index offset points, from the "movi" fourcc, at its chunk.
		EXPECT_EQ(movie_test_fourcc(avi, 328 + entries[i].offset), entries[i].fourcc) << i;
	}
}

TEST_F(MovieWriterMJPEGTest, HeaderFollowsSizeRateAndSoundSettings) {
	const struct {
		Vector2i size;
		uint32_t fps;
		int32_t speaker_mode;
		int32_t bit_depth;
		uint32_t usec_per_frame;
		uint32_t image_size;
		uint16_t channels;
		uint32_t block_align;
		uint32_t audio_block;
	} cases[] = {
		{ Vector2i(1280, 720), 30, 0, 16, 33333, 2764800, 2, 4, 6400 },
		{ Vector2i(1366, 768), 60, 0, 32, 16666, 4100 * 768, 2, 8, 6400 },
		{ Vector2i(640, 480), 60, 2, 16, 16666, 921600, 6, 12, 9600 },
	};
	for (const auto &c : cases) {
		settings->set_setting("editor/movie_writer/speaker_mode", c.speaker_mode);
		settings->set_setting("editor/movie_writer/audio_bit_depth", c.bit_depth);
		std::vector<int32_t> audio(48000 * 8 / c.fps, 0x12345678);
		const std::string avi = write_movie({ 6 }, c.size, c.fps, audio);
		EXPECT_EQ(movie_test_u32(avi, 32), c.usec_per_frame) << c.size.x;
		EXPECT_EQ(movie_test_u32(avi, 184), c.image_size) << c.size.x;
		EXPECT_EQ(movie_test_u16(avi, 306), c.channels) << c.size.x;
		EXPECT_EQ(movie_test_u32(avi, 268), c.block_align) << c.size.x;
		EXPECT_EQ(movie_test_u32(avi, 272), 48000 * c.block_align) << c.size.x;
		EXPECT_EQ(movie_test_u32(avi, 280), 48000 / c.fps) << c.size.x;
		EXPECT_EQ(movie_test_u16(avi, 318), uint16_t(c.bit_depth)) << c.size.x;
		EXPECT_EQ(movie_test_u32(avi, 332 + 8 + 6 + 4), c.audio_block) << c.size.x;
		const uint32_t first_sample = movie_test_u32(avi, 332 + 8 + 6 + 8);
		EXPECT_EQ(first_sample, c.bit_depth == 32 ? 0x12345678u : 0x12341234u) << c.size.x;
		EXPECT_EQ(avi.size(), 332 + 8 + 6 + 8 + c.audio_block + 8 + 32) << c.size.x;
	}
}

TEST_F(MovieWriterMJPEGTest, EmptyMovieAndUpperCaseExtension) {
	{
		MovieWriterMJPEG writer;
		EXPECT_TRUE(writer.handles_file("CLIP.AVI"));
		EXPECT_FALSE(writer.handles_file("clip.png"));
		ASSERT_EQ(writer.write_begin(Vector2i(8, 8), 60, dir.str("clip.AVI")), OK);
		writer.write_end();
	}
	const std::string avi = dir.read("clip.avi");
	ASSERT_EQ(avi.size(), 340u);
	EXPECT_EQ(movie_test_u32(avi, 4), 332u);
	const size_t counts[] = { 48, 140, 224, 280 };
	for (size_t offset : counts) {
		EXPECT_EQ(movie_test_u32(avi, offset), 0u) << offset;
	}
	EXPECT_EQ(movie_test_u32(avi, 324), 4u);
	EXPECT_EQ(movie_test_fourcc(avi, 332), "idx1");
	EXPECT_EQ(movie_test_u32(avi, 336), 0u);
}

TEST_F(MovieWriterMJPEGTest, UnopenableFileRefusesEveryFrame) {
	MovieWriterMJPEG writer;
	ReportCapture capture;
	EXPECT_EQ(writer.write_begin(Vector2i(8, 8), 60, dir.str("missing/clip.avi")), ERR_CANT_OPEN);
	bool reported = false;
	for (const auto &report : capture.reports()) {
		reported = reported || (report.error == "Condition \"f.is_null()\" is true. Returning: ERR_CANT_OPEN" &&
									   report.function == "write_begin");
	}
	EXPECT_TRUE(reported);
	capture.clear();
	std::vector<int32_t> audio(1600);
	EXPECT_EQ(writer.write_frame(frame, audio.data()), ERR_UNCONFIGURED);
	EXPECT_EQ(capture.only().error, "Condition \"f.is_null()\" is true. Returning: ERR_UNCONFIGURED");
	writer.write_end();
	EXPECT_FALSE(dir.exists("missing"));
}

// Stands the file just below its 32-bit limit (a sparse file), as after hours of recording.
class MovieWriterMJPEGNearLimit : public MovieWriterMJPEG {
public:
	void skip_to(uint64_t p_position) { f->seek(p_position); }
};

TEST_F(MovieWriterMJPEGTest, FramesPastFourGiBStopTheRecording) {
	std::vector<int32_t> audio(1600);
	auto *writer = memnew<MovieWriterMJPEGNearLimit>();
	ASSERT_EQ(writer->write_begin(Vector2i(8, 8), 60, dir.str("long.avi")), OK);
	mjpeg_test_lengths.assign({ 100, 100, 100 });
	// Room for one frame of 100 + 3200 bytes and its index entries, and no more.
	writer->skip_to(uint64_t(UINT32_MAX) + 8 - (8 + 100 + 8 + 3200 + 8 + 32));
	EXPECT_EQ(writer->write_frame(frame, audio.data()), OK);
	{
		ReportCapture capture;
		EXPECT_EQ(writer->write_frame(frame, audio.data()), ERR_FILE_CANT_WRITE);
		EXPECT_EQ(capture.only().message, "The movie's AVI file has reached its 4 GiB limit: recording stops here.");
		capture.clear();
		EXPECT_EQ(writer->write_frame(frame, audio.data()), ERR_FILE_CANT_WRITE);
		EXPECT_EQ(capture.count(), 1u);
	}
	writer->write_end();
	memdelete(writer);
	std::ifstream in(dir.path("long.avi"), std::ios::binary | std::ios::ate);
	EXPECT_EQ(uint64_t(in.tellg()), uint64_t(UINT32_MAX) + 8);
	in.seekg(0);
	std::string header(332, '\0');
	in.read(header.data(), 332);
	EXPECT_EQ(movie_test_u32(header, 4), uint32_t(UINT32_MAX));
	EXPECT_EQ(movie_test_u32(header, 48), 1u);
}

// Through the module's registration: the real encoder, the writer chosen for AVI paths, and a
// recording driven by the base class whose frames are JPEG pictures of the movie size.
TEST_F(MovieWriterMJPEGTest, RecordingThroughTheRegisteredWriter) {
	initialize_jpg_module(MODULE_INITIALIZATION_LEVEL_SERVERS);
	MovieWriterPNGWAV png_writer;
	MovieWriter::add_writer(&png_writer);
	MovieWriter *writer = MovieWriter::find_writer_for_file(dir.str("clip.avi"));
	ASSERT_NE(writer, nullptr);
	EXPECT_EQ(String(writer->get_class_name()), "MovieWriterMJPEG");
	EXPECT_EQ(MovieWriter::find_writer_for_file(dir.str("clip.png")), &png_writer);

	engine->set_write_movie_path(dir.str("clip.avi"));
	testing::internal::CaptureStdout();
	writer->begin(Vector2i(1152, 648), 60, dir.str("clip.avi"));
	for (int i = 0; i < 2; i++) {
		draw_frame(writer);
	}
	writer->end();
	testing::internal::GetCapturedStdout();
	uninitialize_jpg_module(MODULE_INITIALIZATION_LEVEL_SERVERS);
	EXPECT_EQ(MovieWriter::find_writer_for_file(dir.str("clip.avi")), nullptr);

	const std::string avi = dir.read("clip.avi");
	ASSERT_GT(avi.size(), 348u);
	EXPECT_EQ(movie_test_u32(avi, 4), avi.size() - 8);
	EXPECT_EQ(movie_test_u32(avi, 48), 2u);
	EXPECT_EQ(movie_test_u32(avi, 64), 1152u);
	EXPECT_EQ(movie_test_u32(avi, 68), 648u);
	EXPECT_EQ(movie_test_u32(avi, 280), 1600u);
	const uint32_t jpeg_size = movie_test_u32(avi, 336);
	ASSERT_LT(340 + jpeg_size, avi.size());
	const std::string jpeg = avi.substr(340, jpeg_size);
	EXPECT_EQ(jpeg.substr(0, 2), "\xff\xd8") << "start of image";
	EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xff\xd9") << "end of image";
	// The baseline frame header names the picture's height and width.
	const size_t sof = jpeg.find("\xff\xc0");
	ASSERT_NE(sof, std::string::npos);
	EXPECT_EQ(uint8_t(jpeg[sof + 5]) << 8 | uint8_t(jpeg[sof + 6]), 648);
	EXPECT_EQ(uint8_t(jpeg[sof + 7]) << 8 | uint8_t(jpeg[sof + 8]), 1152);
}

} // namespace
