// Recording movies end to end: numbered PNG pictures with a WAV file, a Motion-JPEG AVI, an unknown format.
#include "tests/e2e/e2e_fixture.h"
#include "tests/test_support/command_output.h"

#include <cstdint>

namespace {

using E2EMovieTest = E2ETest;

const char *const e2e_movie_empty_scene = "extends Node\n";

// Width and height from a PNG's header chunk: 0 x 0 when the bytes are not a PNG.
std::pair<uint32_t, uint32_t> e2e_movie_png_size(const std::string &p_bytes) {
	if (p_bytes.size() < 24 || p_bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || p_bytes.compare(12, 4, "IHDR") != 0) {
		return { 0, 0 };
	}
	const auto big_endian = [&](size_t p_at) {
		uint32_t value = 0;
		for (size_t i = 0; i < 4; i++) {
			value = (value << 8) | uint8_t(p_bytes[p_at + i]);
		}
		return value;
	};
	return { big_endian(16), big_endian(20) };
}

TEST_F(E2EMovieTest, PicturesAndSoundOfTenFrames) {
	ASSERT_TRUE(tool_available("python3"));
	project.add_main_scene_with_script("Node", e2e_movie_empty_scene);
	ASSERT_EQ(project.write_pack(), OK);
	const std::string movie = project.path("clip.png");
	const E2ERun run = project.run({ "--headless", "--no-header", "--write-movie", movie, "--quit-after", "10" });
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_EQ(run.err, "") << describe_run(run);
	EXPECT_EQ(run.out.rfind("Movie Maker mode enabled, recording movie in 1152\u00d7648 @ 60 FPS...\n", 0), 0u)
			<< describe_run(run);
	EXPECT_NE(run.out.find("Done recording movie at path: " + movie + "\n"), std::string::npos) << describe_run(run);

	for (int frame = 0; frame < 10; frame++) {
		const std::string name = "clip0000000" + std::to_string(frame) + ".png";
		SCOPED_TRACE(name);
		EXPECT_EQ(e2e_movie_png_size(project.directory().read(name)), std::make_pair(1152u, 648u));
	}
	EXPECT_FALSE(project.directory().exists("clip00000010.png"));

	const std::string wave_facts = command_output("python3 -c \"import wave\nw = wave.open('" +
			project.path("clip.wav") +
			"')\nf = w.readframes(w.getnframes())\n"
			"print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), f.count(0) == len(f))\" 2>&1");
	EXPECT_EQ(wave_facts, "2 4 48000 8000 True\n");
}

TEST_F(E2EMovieTest, MotionJpegAviOfTwoFramesDecodesCleanly) {
	ASSERT_TRUE(tool_available("ffprobe") && tool_available("ffmpeg")) << "the ffmpeg package is needed";
	project.add_main_scene_with_script("Node", e2e_movie_empty_scene);
	ASSERT_EQ(project.write_pack(), OK);
	const std::string movie = project.path("clip.avi");
	const E2ERun run = project.run({ "--headless", "--no-header", "--write-movie", movie, "--quit-after", "2" });
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_EQ(run.err, "") << describe_run(run);
	EXPECT_NE(run.out.find("Done recording movie at path: " + movie + "\n"), std::string::npos) << describe_run(run);

	const std::string streams = command_output("ffprobe -v error -show_entries "
											   "stream=codec_name,width,height,nb_frames,sample_rate,channels "
											   "-of compact '" +
			movie + "' 2>&1");
	EXPECT_EQ(streams, "stream|codec_name=mjpeg|width=1152|height=648|nb_frames=2\n"
					   "stream|codec_name=pcm_s16le|sample_rate=48000|channels=2|nb_frames=1600\n");
	// The decoder reads every chunk and index entry: any fault in the layout is printed.
	EXPECT_EQ(command_output("ffmpeg -nostdin -v error -i '" + movie + "' -f null - 2>&1"), "");
}

// Ctrl-C ends a recording like a quit request: the AVI gets its index and sizes and decodes cleanly.
TEST_F(E2EMovieTest, AnInterruptedRecordingIsCompleted) {
	ASSERT_TRUE(tool_available("ffprobe") && tool_available("ffmpeg")) << "the ffmpeg package is needed";
	project.add_main_scene_with_script("Node", "extends Node\n\nfunc _process(_delta):\n\tprint(\"frame\")\n");
	// A pipe is block-buffered: without flushing, the first frame would reach the harness only at exit.
	project.set_setting("application/run/flush_stdout_on_print", true);
	ASSERT_EQ(project.write_pack(), OK);
	const std::string movie = project.path("clip.avi");
	const E2ERun run =
			project.run({ "--headless", "--no-header", "--write-movie", movie }, 60, "", "zemlo", "frame\n");
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_NE(run.out.find("Done recording movie at path: " + movie + "\n"), std::string::npos) << describe_run(run);
	EXPECT_EQ(command_output("ffprobe -v error -show_entries stream=codec_name -of compact '" + movie + "' 2>&1"),
			"stream|codec_name=mjpeg\nstream|codec_name=pcm_s16le\n");
	EXPECT_EQ(command_output("ffmpeg -nostdin -v error -i '" + movie + "' -f null - 2>&1"), "");
}

// A movie that cannot be recorded is reported; the game itself still runs its frames.
TEST_F(E2EMovieTest, AMovieThatCannotBeRecordedIsReportedAndTheGameRunsOn) {
	struct Case {
		const char *name;
		std::string movie;
		int viewport_size;
		std::string error;
		std::string absent_file;
	};
	const Case cases[] = {
		{ "an unknown format", "out.mp4", 0, "Can't find movie writer for file type, aborting: out.mp4", "out.mp4" },
		{ "a size past the image limit", "clip.png", 20000, "Movie size 20000x20000 is outside the image size limit.",
				"clip00000000.png" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		E2EProject game;
		ASSERT_TRUE(game.install_runtime());
		game.add_main_scene_with_script("Node", "extends Node\n\nfunc _process(_delta):\n\tprint(\"frame\")\n");
		if (c.viewport_size > 0) {
			game.set_setting("display/window/size/viewport_width", c.viewport_size);
			game.set_setting("display/window/size/viewport_height", c.viewport_size);
		}
		ASSERT_EQ(game.write_pack(), OK);
		const E2ERun run = game.run({ "--headless", "--no-header", "--write-movie", c.movie, "--quit-after", "2" });
		EXPECT_RUN_EXIT(run, 0);
		EXPECT_NE(run.err.find(c.error), std::string::npos) << describe_run(run);
		EXPECT_EQ(run.out, "frame\nframe\n") << describe_run(run);
		EXPECT_FALSE(game.directory().exists(c.absent_file));
	}
}

} // namespace
