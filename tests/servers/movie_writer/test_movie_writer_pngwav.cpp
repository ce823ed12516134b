// MovieWriterPNGWAV: frame file names, the WAV header and its final sizes, decodable PNG frames and
// the failures of directory, frame file and size limit.
#include "core/io/image.h"
#include "drivers/register_driver_types.h"
#include "tests/servers/movie_writer/movie_writer_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class MovieWriterPNGWAVTest : public MovieWriterTestBase {
protected:
	void SetUp() override {
		MovieWriterTestBase::SetUp();
		register_core_driver_types();
	}
	void TearDown() override {
		unregister_core_driver_types();
		MovieWriterTestBase::TearDown();
	}

	// Records p_frames frames through the base class, as a run does.
	void record(MovieWriterPNGWAV &p_writer, const String &p_path, Vector2i p_size, uint32_t p_fps, int p_frames) {
		engine->set_write_movie_path(p_path);
		testing::internal::CaptureStdout();
		p_writer.begin(p_size, p_fps, p_path);
		for (int i = 0; i < p_frames; i++) {
			draw_frame(&p_writer);
		}
		p_writer.end();
		testing::internal::GetCapturedStdout();
	}
};

TEST_F(MovieWriterPNGWAVTest, FrameNumbersAndAcceptedPaths) {
	const struct {
		uint32_t number;
		const char *text;
	} numbers[] = { { 0, "00000000" }, { 12345, "00012345" }, { 99999999, "99999999" }, { 123456789, "23456789" } };
	for (const auto &c : numbers) {
		EXPECT_EQ(MovieWriterPNGWAV::frame_number_text(c.number), c.text);
	}
	MovieWriterPNGWAV writer;
	const struct {
		const char *path;
		bool handled;
	} paths[] = { { "clip.png", true }, { "/abs/CLIP.PNG", true }, { "shots/take.Png", true }, { "clip.avi", false },
		{ "png", false }, { "clip.png.wav", false } };
	for (const auto &c : paths) {
		EXPECT_EQ(writer.handles_file(c.path), c.handled) << c.path;
	}
	List<String> extensions;
	writer.get_supported_extensions(&extensions);
	ASSERT_EQ(extensions.size(), 1);
	EXPECT_EQ(extensions.front()->get(), "png");
	EXPECT_EQ(writer.get_audio_mix_rate(), 48000u);
}

// A 48000 Hz stereo movie at 60 FPS: decodable PNG frames of the movie size, and a WAV file whose
// header and sizes describe the recorded sound.
TEST_F(MovieWriterPNGWAVTest, RecordsPNGFramesAndAWAVFile) {
	{
		MovieWriterPNGWAV writer;
		record(writer, dir.str("clip.png"), Vector2i(48, 27), 60, 5);
	}

	for (int i = 0; i < 5; i++) {
		const std::string png = dir.read("clip0000000" + std::to_string(i) + ".png");
		png_image image = {};
		image.version = PNG_IMAGE_VERSION;
		ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << "frame " << i;
		image.format = PNG_FORMAT_RGBA;
		std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
		ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
		EXPECT_EQ(image.width, 48u);
		EXPECT_EQ(image.height, 27u);
		EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{ 0, 0, 0, 255 }));
	}
	EXPECT_FALSE(dir.exists("clip00000005.png"));

	const std::string wav = dir.read("clip.wav");
	ASSERT_EQ(wav.size(), 44u + 5 * 6400);
	EXPECT_EQ(movie_test_fourcc(wav, 0), "RIFF");
	EXPECT_EQ(movie_test_u32(wav, 4), 36u + 5 * 6400);
	EXPECT_EQ(movie_test_fourcc(wav, 8), "WAVE");
	EXPECT_EQ(movie_test_fourcc(wav, 12), "fmt ");
	EXPECT_EQ(movie_test_u32(wav, 16), 16u);
	EXPECT_EQ(movie_test_u16(wav, 20), 1u);
	EXPECT_EQ(movie_test_u16(wav, 22), 2u);
	EXPECT_EQ(movie_test_u32(wav, 24), 48000u);
	EXPECT_EQ(movie_test_u32(wav, 28), 384000u);
	EXPECT_EQ(movie_test_u16(wav, 32), 8u);
	EXPECT_EQ(movie_test_u16(wav, 34), 32u);
	EXPECT_EQ(movie_test_fourcc(wav, 36), "data");
	EXPECT_EQ(movie_test_u32(wav, 40), 5u * 6400);
	EXPECT_EQ(wav.find_first_not_of('\0', 44), std::string::npos) << "the mixed silence is stored as is";
}

TEST_F(MovieWriterPNGWAVTest, SurroundHeaderAndEmptyMovie) {
	settings->set_setting("editor/movie_writer/mix_rate", 44100);
	settings->set_setting("editor/movie_writer/speaker_mode", 2);
	MovieWriterPNGWAV writer;
	EXPECT_EQ(writer.get_audio_speaker_mode(), AudioServer::SPEAKER_SURROUND_51);
	ASSERT_EQ(writer.write_begin(Vector2i(8, 8), 60, dir.str("five.png")), OK);
	writer.write_end();
	const std::string empty = dir.read("five.wav");
	ASSERT_EQ(empty.size(), 44u);
	EXPECT_EQ(movie_test_u32(empty, 4), 36u);
	EXPECT_EQ(movie_test_u32(empty, 40), 0u);
	EXPECT_EQ(movie_test_u16(empty, 22), 6u);
	EXPECT_EQ(movie_test_u32(empty, 24), 44100u);
	EXPECT_EQ(movie_test_u32(empty, 28), 44100u * 24);
	EXPECT_EQ(movie_test_u16(empty, 32), 24u);

	{
		MovieWriterPNGWAV recorder;
		record(recorder, dir.str("five.png"), Vector2i(8, 8), 60, 2);
	}
	const std::string wav = dir.read("five.wav");
	EXPECT_EQ(movie_test_u32(wav, 40), 2u * 17640) << "735 sample frames of 6 channels per frame";
	EXPECT_EQ(wav.size(), 44u + 2 * 17640);
}

TEST_F(MovieWriterPNGWAVTest, StaleFramesAreRemovedUpToTheFirstGap) {
	for (int i = 0; i < 10; i++) {
		dir.write("shots/take0000000" + std::to_string(i) + ".png", "old");
	}
	dir.write("shots/take00000011.png", "old");
	MovieWriterPNGWAV writer;
	ASSERT_EQ(writer.write_begin(Vector2i(8, 8), 60, dir.str("shots/take.PNG")), OK);
	for (int i = 0; i < 10; i++) {
		EXPECT_FALSE(dir.exists("shots/take0000000" + std::to_string(i) + ".png")) << i;
	}
	EXPECT_TRUE(dir.exists("shots/take00000011.png"));
	EXPECT_TRUE(dir.exists("shots/take.wav")) << "the upper-case extension gives lower-case output names";
}

TEST_F(MovieWriterPNGWAVTest, RelativePathsLandInTheProject) {
	std::filesystem::create_directories(dir.path("bin/shots"));
	dir.write("bin/project.zemlo", "config_version=5\n");
	os->set_cmdline(dir.path("bin/game.x86").c_str(), List<String>(), List<String>());
	ASSERT_EQ(settings->load_project("."), OK);
	MovieWriterPNGWAV writer;
	record(writer, "shots/take.png", Vector2i(8, 8), 60, 2);
	EXPECT_TRUE(dir.exists("bin/shots/take00000000.png"));
	EXPECT_TRUE(dir.exists("bin/shots/take00000001.png"));
	EXPECT_TRUE(dir.exists("bin/shots/take.wav"));
}

TEST_F(MovieWriterPNGWAVTest, UnopenableDirectoryRefusesEveryFrame) {
	MovieWriterPNGWAV writer;
	ReportCapture capture;
	EXPECT_EQ(writer.write_begin(Vector2i(8, 8), 60, dir.str("missing/clip.png")), FAILED);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"d.is_null()\" is true. Returning: FAILED");
	EXPECT_EQ(capture.only().function, "write_begin");
	capture.clear();
	int32_t audio[1600] = {};
	EXPECT_EQ(writer.write_frame(Ref<Image>(), audio), ERR_UNCONFIGURED);
	EXPECT_EQ(capture.only().error, "Condition \"f_wav.is_null()\" is true. Returning: ERR_UNCONFIGURED");
	writer.write_end();
	EXPECT_FALSE(dir.exists("missing"));
}

// A frame file that cannot be created (its name is one character too long for the file system,
// though the WAV file's is not) is reported; its sound is kept and the recording goes on.
TEST_F(MovieWriterPNGWAVTest, FrameThatCannotBeCreatedKeepsItsSound) {
	const std::string base(244, 'm');
	std::vector<int32_t> audio(1600, 7);
	{
		MovieWriterPNGWAV writer;
		ASSERT_EQ(writer.write_begin(Vector2i(8, 8), 60, dir.str(base + ".png")), OK);
		Ref<Image> frame;
		frame.instantiate();
		frame->initialize_data(8, 8, false, Image::FORMAT_RGBA8);
		for (int i = 0; i < 2; i++) {
			ReportCapture capture;
			EXPECT_EQ(writer.write_frame(frame, audio.data()), ERR_CANT_CREATE);
			bool reported = false;
			for (const auto &report : capture.reports()) {
				reported = reported ||
						report.error == "Can't write movie frame '" + dir.path(base + "0000000" + std::to_string(i)) + ".png'.";
			}
			EXPECT_TRUE(reported) << "frame " << i;
		}
		writer.write_end();
	}
	const std::string wav = dir.read(base + ".wav");
	EXPECT_EQ(movie_test_u32(wav, 40), 2u * 6400);
	EXPECT_EQ(movie_test_u32(wav, 44), 7u);
	EXPECT_EQ(wav.size(), 44u + 2 * 6400);
}

// Stands the WAV file just below its 32-bit limit (a sparse file), as after hours of recording.
class MovieWriterPNGWAVNearLimit : public MovieWriterPNGWAV {
public:
	void skip_to(uint64_t p_position) { f_wav->seek(p_position); }
};

TEST_F(MovieWriterPNGWAVTest, SoundPastFourGiBStopsTheRecording) {
	auto *writer_object = memnew<MovieWriterPNGWAVNearLimit>();
	MovieWriterPNGWAVNearLimit &writer = *writer_object;
	ASSERT_EQ(writer.write_begin(Vector2i(8, 8), 60, dir.str("long.png")), OK);
	Ref<Image> frame;
	frame.instantiate();
	frame->initialize_data(8, 8, false, Image::FORMAT_RGBA8);
	std::vector<int32_t> audio(1600, 0);
	// Room for exactly one more block: 44 + data + 36 must stay within 32 bits.
	const uint64_t last_fit = 44 + (uint64_t(UINT32_MAX) - 36 - 6400);
	writer.skip_to(last_fit);
	EXPECT_EQ(writer.write_frame(frame, audio.data()), OK);
	{
		ReportCapture capture;
		EXPECT_EQ(writer.write_frame(frame, audio.data()), ERR_FILE_CANT_WRITE);
		EXPECT_EQ(capture.only().message, "The movie's WAV file has reached its 4 GiB limit: recording stops here.");
		capture.clear();
		EXPECT_EQ(writer.write_frame(frame, audio.data()), ERR_FILE_CANT_WRITE);
		EXPECT_EQ(capture.count(), 1u);
	}
	writer.write_end();
	memdelete(writer_object);
	EXPECT_FALSE(dir.exists("long00000001.png")) << "no picture without its sound";
	std::ifstream in(dir.path("long.wav"), std::ios::binary);
	std::string header(44, '\0');
	in.read(header.data(), 44);
	EXPECT_EQ(movie_test_u32(header, 40), uint32_t(UINT32_MAX) - 36);
	EXPECT_EQ(movie_test_u32(header, 4), uint32_t(UINT32_MAX));
}

} // namespace
