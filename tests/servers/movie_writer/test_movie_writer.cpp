// MovieWriter: the registry, the hooks a script writer must override, begin's checks and the
// frame and summary steps shared by every format.
#include "core/io/image.h"
#include "tests/servers/movie_writer/movie_writer_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A format writer that accepts one extension and records what the base hands it.
class MovieWriterProbe : public MovieWriter {
public:
	String extension;
	Vector2i begun_size;
	uint32_t begun_fps = 0;
	String begun_path;
	std::vector<Vector2i> frame_sizes;
	std::vector<std::vector<uint8_t>> first_pixels;
	std::vector<std::vector<int32_t>> audio_blocks;
	uint32_t rate = 48000;
	AudioServer::SpeakerMode mode = AudioServer::SPEAKER_MODE_STEREO;
	int ends = 0;

	explicit MovieWriterProbe(const String &p_extension = "probe") :
			extension(p_extension) {}

	uint32_t get_audio_mix_rate() const override { return rate; }
	AudioServer::SpeakerMode get_audio_speaker_mode() const override { return mode; }
	bool handles_file(const String &p_path) const override { return p_path.get_extension() == extension; }
	Error write_begin(const Vector2i &p_size, uint32_t p_fps, const String &p_path) override {
		begun_size = p_size;
		begun_fps = p_fps;
		begun_path = p_path;
		return OK;
	}
	Error write_frame(const Ref<Image> &p_image, const int32_t *p_audio) override {
		frame_sizes.push_back(p_image.is_valid() ? p_image->get_size() : Vector2i());
		const Vector<uint8_t> data = p_image.is_valid() ? p_image->get_data() : Vector<uint8_t>();
		first_pixels.emplace_back(data.ptr(), data.ptr() + std::min<int64_t>(data.size(), 8));
		const uint32_t samples = get_audio_mix_buffer_size();
		audio_blocks.emplace_back(p_audio, p_audio + samples);
		return OK;
	}
	void write_end() override { ends++; }
};

class MovieWriterTest : public MovieWriterTestBase {};

TEST_F(MovieWriterTest, RegistryHoldsEightAndPrefersTheLatest) {
	std::vector<MovieWriterProbe *> probes;
	for (int i = 0; i < 8; i++) {
		probes.push_back(memnew<MovieWriterProbe>(i == 6 ? String("png") : String("ext") + int_to_string(i)));
	}
	MovieWriterProbe *earlier_png = memnew<MovieWriterProbe>("png");
	{
		ReportCapture capture;
		// The earlier png writer takes the first slot, seven probes fill the rest, the eighth is refused.
		MovieWriter::add_writer(earlier_png);
		for (int i = 0; i < 8; i++) {
			MovieWriter::add_writer(probes[i]);
		}
		ASSERT_EQ(capture.count(), 1u) << "the ninth registration is refused";
		EXPECT_EQ(capture.only().error, "Condition \"writer_count == MAX_WRITERS\" is true.");
		EXPECT_EQ(capture.only().function, "add_writer");
	}
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.png"), probes[6]) << "the later registration wins";
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.ext0"), probes[0]);
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.ext5"), probes[5]);
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.ext7"), nullptr) << "the refused writer is not listed";
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.mp4"), nullptr);

	// A deleted writer leaves the registry instead of dangling in it.
	memdelete(probes[6]);
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.png"), earlier_png);
	{
		ReportCapture capture;
		MovieWriter::add_writer(nullptr);
		EXPECT_EQ(capture.only().error, "Parameter \"p_writer\" is null.");
	}
	MovieWriter::add_writer(probes[7]);
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.ext7"), probes[7]) << "the freed slot takes a new writer";
	for (int i = 0; i < 8; i++) {
		if (i != 6) {
			memdelete(probes[i]);
		}
	}
	memdelete(earlier_png);
	EXPECT_EQ(MovieWriter::find_writer_for_file("a.png"), nullptr);
}

// A bare writer (as a script writer that overrides nothing) reports each missing hook once per
// process and answers with the defaults.
TEST_F(MovieWriterTest, HooksWithoutOverrideReportOncePerHook) {
	MovieWriter *bare = memnew<MovieWriter>();
	ReportCapture capture;
	for (int round = 0; round < 2; round++) {
		EXPECT_EQ(bare->get_audio_mix_rate(), 48000u);
		EXPECT_EQ(bare->get_audio_speaker_mode(), AudioServer::SPEAKER_MODE_STEREO);
		EXPECT_EQ(bare->write_begin(Vector2i(4, 4), 60, "x.bare"), ERR_UNCONFIGURED);
		int32_t audio[2] = {};
		EXPECT_EQ(bare->write_frame(Ref<Image>(), audio), ERR_UNCONFIGURED);
		bare->write_end();
		EXPECT_FALSE(bare->handles_file("x.bare"));
		List<String> extensions;
		bare->get_supported_extensions(&extensions);
		EXPECT_EQ(extensions.size(), 0);
	}
	const char *hooks[] = { "_get_audio_mix_rate", "_get_audio_speaker_mode", "_write_begin", "_write_frame",
		"_write_end", "_handles_file", "_get_supported_extensions" };
	ASSERT_EQ(capture.count(), 7u);
	for (size_t i = 0; i < 7; i++) {
		EXPECT_EQ(capture.reports()[i].error,
				std::string("Required virtual method MovieWriter::") + hooks[i] + " must be overridden before calling.");
		EXPECT_EQ(capture.reports()[i].function, std::string("_zmvirtual_") + hooks[i] + "_call");
	}
	memdelete(bare);
}

TEST_F(MovieWriterTest, MovieTimeText) {
	const struct {
		uint64_t frames;
		uint64_t fps;
		const char *text;
	} cases[] = {
		{ 0, 60, "00:00:00:00" },
		{ 3725, 60, "00:01:02:05" },
		{ 59, 60, "00:00:00:59" },
		{ 60 * 3600 + 61 * 60, 60, "01:01:01:00" },
		{ uint64_t(30) * 3600 * 123 + 7, 30, "123:00:00:07" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(MovieWriter::movie_time_text(c.frames, c.fps), c.text) << c.frames << " at " << c.fps;
	}
}

TEST_F(MovieWriterTest, BeginSizesOneFrameOfSoundAndWarnsOfUnevenRates) {
	const struct {
		uint32_t fps;
		uint32_t rate;
		AudioServer::SpeakerMode mode;
		uint32_t samples;
		bool warning;
	} cases[] = {
		{ 60, 48000, AudioServer::SPEAKER_MODE_STEREO, 1600, false },
		{ 144, 48000, AudioServer::SPEAKER_MODE_STEREO, 666, true },
		{ 30, 44100, AudioServer::SPEAKER_SURROUND_51, 11760, false },
	};
	for (const auto &c : cases) {
		MovieWriterProbe probe;
		probe.rate = c.rate;
		probe.mode = c.mode;
		testing::internal::CaptureStdout();
		ReportCapture capture;
		probe.begin(Vector2i(64, 36), c.fps, dir.str("clip.probe"));
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_EQ(out, "Movie Maker mode enabled, recording movie in 64\u00d736 @ " + std::to_string(c.fps) + " FPS...\n");
		EXPECT_EQ(probe.get_audio_mix_buffer_size(), c.samples) << c.fps;
		EXPECT_EQ(driver->get_mix_rate(), int32_t(c.rate));
		EXPECT_EQ(driver->get_speaker_mode(), c.mode);
		EXPECT_EQ(probe.begun_fps, c.fps);
		EXPECT_EQ(probe.begun_path, dir.str("clip.probe"));
		std::string warnings;
		for (const auto &report : capture.reports()) {
			if (report.error.find("can not be divided") != std::string::npos) {
				EXPECT_EQ(report.type, ERROR_TYPE_WARNING);
				warnings = report.error;
			}
		}
		if (c.warning) {
			EXPECT_EQ(warnings, "MovieWriter's audio mix rate (48000) can not be divided by the recording FPS (144). "
								"Audio may go out of sync over time.");
		} else {
			EXPECT_EQ(warnings, "");
		}
	}
}

TEST_F(MovieWriterTest, BeginRefusesZeroRateAndOversizedMovies) {
	const struct {
		Vector2i size;
		uint32_t fps;
	} cases[] = {
		{ Vector2i(64, 36), 0 },
		{ Vector2i(0, 36), 60 },
		{ Vector2i(Image::MAX_WIDTH + 1, 2), 60 },
		{ Vector2i(65536, 65536), 60 },
	};
	for (const auto &c : cases) {
		MovieWriterProbe probe;
		ReportCapture capture;
		testing::internal::CaptureStdout();
		probe.begin(c.size, c.fps, dir.str("clip.probe"));
		testing::internal::GetCapturedStdout();
		EXPECT_EQ(capture.count(), 1u) << c.size.x << "x" << c.size.y << " @ " << c.fps;
		EXPECT_EQ(probe.begun_fps, 0u) << "the format writer is not started";
		capture.clear();
		probe.add_frame();
		EXPECT_EQ(capture.count(), 1u) << "frames are refused after a refused begin";
		EXPECT_TRUE(probe.frame_sizes.empty());
	}
}

// Without a renderer picture the writer gets an opaque black frame of the movie size, and each
// frame carries exactly one frame's worth of sound.
TEST_F(MovieWriterTest, FramesWithoutAPictureAreOpaqueBlack) {
	MovieWriterProbe probe;
	testing::internal::CaptureStdout();
	probe.begin(Vector2i(40, 30), 60, dir.str("clip.probe"));
	for (int i = 0; i < 3; i++) {
		draw_frame(&probe);
	}
	testing::internal::GetCapturedStdout();
	ASSERT_EQ(probe.frame_sizes.size(), 3u);
	for (size_t i = 0; i < 3; i++) {
		EXPECT_EQ(probe.frame_sizes[i], Vector2i(40, 30));
		EXPECT_EQ(probe.first_pixels[i], (std::vector<uint8_t>{ 0, 0, 0, 255, 0, 0, 0, 255 }));
		EXPECT_EQ(probe.audio_blocks[i].size(), 1600u);
	}
	EXPECT_EQ(audio->get_mixed_frames(), 2400u) << "800 sample frames per frame";
}

// Columns (or rows) outside the kept band are red and blue, inside green: after fitting, any pixel
// that is not pure green shows a crop in the wrong place.
TEST_F(MovieWriterTest, FittingCropsToTheMovieAspectAroundTheCentre) {
	const struct {
		Vector2i capture;
		Vector2i movie;
		bool by_columns;
		int32_t band_start;
		int32_t band_size;
	} cases[] = {
		{ Vector2i(1920, 1080), Vector2i(1280, 1024), true, 285, 1350 },
		{ Vector2i(1280, 1024), Vector2i(1920, 1080), false, 152, 720 },
		{ Vector2i(200, 100), Vector2i(100, 50), true, 0, 200 },
	};
	for (const auto &c : cases) {
		Vector<uint8_t> pixels;
		pixels.resize(int64_t(c.capture.x) * c.capture.y * 3);
		uint8_t *bytes = pixels.ptrw();
		for (int32_t y = 0; y < c.capture.y; y++) {
			for (int32_t x = 0; x < c.capture.x; x++) {
				const int32_t position = c.by_columns ? x : y;
				uint8_t *pixel = bytes + (int64_t(y) * c.capture.x + x) * 3;
				pixel[0] = position < c.band_start ? 255 : 0;
				pixel[1] = position >= c.band_start && position < c.band_start + c.band_size ? 255 : 0;
				pixel[2] = position >= c.band_start + c.band_size ? 255 : 0;
			}
		}
		Ref<Image> image;
		image.instantiate(c.capture.x, c.capture.y, false, Image::FORMAT_RGB8, pixels);
		MovieWriter::fit_frame_to_movie_size(image, c.movie);
		ASSERT_EQ(image->get_size(), c.movie);
		const Vector<uint8_t> fitted = image->get_data();
		for (int64_t i = 0; i < fitted.size(); i += 3) {
			ASSERT_EQ(fitted[i], 0) << "red at pixel " << i / 3;
			ASSERT_EQ(fitted[i + 1], 255) << "not green at pixel " << i / 3;
			ASSERT_EQ(fitted[i + 2], 0) << "blue at pixel " << i / 3;
		}
	}
}

TEST_F(MovieWriterTest, SummaryAfterFramesAndWithNone) {
	const struct {
		int frames;
		const char *length_line;
	} cases[] = {
		{ 3, "3 frames at 60 FPS (movie length: 00:00:00:03), recorded in 00:00:00 (100% of real-time speed)." },
		{ 0, "0 frames at 60 FPS (movie length: 00:00:00:00), recorded in 00:00:00 (100% of real-time speed)." },
	};
	for (const auto &c : cases) {
		MovieWriterTestBase::TearDown();
		MovieWriterTestBase::SetUp();
		engine->set_write_movie_path(dir.str("clip.probe"));
		MovieWriterProbe probe;
		testing::internal::CaptureStdout();
		probe.begin(Vector2i(8, 8), 60, dir.str("clip.probe"));
		for (int i = 0; i < c.frames; i++) {
			draw_frame(&probe);
		}
		testing::internal::GetCapturedStdout();
		testing::internal::CaptureStdout();
		probe.end();
		const std::string out = testing::internal::GetCapturedStdout();
		const std::string rule(80, '-');
		const std::string expected = rule + "\nDone recording movie at path: " + dir.path("clip.probe") + "\n" +
				c.length_line + "\n" + "CPU render time: 0.00 seconds (average: 0.00 ms/frame)\n" +
				"GPU render time: 0.00 seconds (average: 0.00 ms/frame)\n" +
				"Encoding time: 0.00 seconds (average: 0.00 ms/frame)\n" + rule + "\n";
		EXPECT_EQ(out, expected);
		EXPECT_EQ(probe.ends, 1);
	}
}

// 600 frames at 60 FPS recorded within 5 seconds of engine time run at twice real time.
TEST_F(MovieWriterTest, SpeedComparesMovieAndRealSeconds) {
	MovieWriterProbe probe;
	testing::internal::CaptureStdout();
	probe.begin(Vector2i(2, 2), 60, dir.str("clip.probe"));
	for (int i = 0; i < 600; i++) {
		engine->increment_frames_drawn();
	}
	os->ticks_usec = 5500000;
	probe.end();
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("600 frames at 60 FPS (movie length: 00:00:10:00), recorded in 00:00:05 (200% of real-time "
					   "speed).\n"),
			std::string::npos)
			<< out;
}

} // namespace
