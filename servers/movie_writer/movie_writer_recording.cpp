// MovieWriter: starting a movie, capturing each drawn frame with its sound, and the closing summary.
#include "servers/movie_writer/movie_writer.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/image.h"
#include "core/os/error_macros.h"
#include "core/os/time.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"
#include "servers/audio/audio_driver_dummy.h"
#include "servers/rendering/rendering_server.h"

#include <algorithm>

static uint64_t movie_writer_ticks_usec() {
	return Time::get_singleton() == nullptr ? 0 : Time::get_singleton()->get_ticks_usec();
}

static uint64_t movie_writer_frames_drawn() {
	return Engine::get_singleton() == nullptr ? 0 : Engine::get_singleton()->get_frames_drawn();
}

static String movie_writer_two_digits(int64_t p_value) {
	return String::num(double(p_value), 0).pad_zeros(2);
}

String MovieWriter::movie_time_text(uint64_t p_frames, uint64_t p_fps) {
	ERR_FAIL_COND_V(p_fps == 0, String());
	const int32_t seconds = int32_t(p_frames / p_fps);
	return vformat("%s:%s:%s:%s", movie_writer_two_digits(seconds / 3600),
			movie_writer_two_digits((seconds % 3600) / 60), movie_writer_two_digits(seconds % 60),
			movie_writer_two_digits(int64_t(p_frames % p_fps)));
}

// Free space on the disk of the movie's directory, or false when that directory cannot be opened
// (it may not exist yet): then there is nothing meaningful to report.
static bool movie_writer_space_left(const String &p_base_path, uint64_t &r_space) {
	String directory = p_base_path.get_base_dir();
	if (directory.is_relative_path()) {
		directory = "res://" + directory;
	}
	if (directory.begins_with("res://") || directory.begins_with("user://")) {
		if (ProjectSettings::get_singleton() == nullptr) {
			return false;
		}
		directory = ProjectSettings::get_singleton()->globalize_path(directory);
	}
	Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	if (dir.is_null() || dir->change_dir(directory) != OK) {
		return false;
	}
	r_space = dir->get_space_left();
	return true;
}

void MovieWriter::begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path) {
	// Refused sizes and rates leave fps at 0, which every later step checks.
	fps = 0;
	ERR_FAIL_COND_MSG(p_fps == 0, "The movie frame rate must be above 0.");
	ERR_FAIL_COND_MSG(p_movie_size.x <= 0 || p_movie_size.y <= 0 || p_movie_size.x > Image::MAX_WIDTH ||
					p_movie_size.y > Image::MAX_HEIGHT ||
					int64_t(p_movie_size.x) * p_movie_size.y > Image::MAX_PIXELS,
			vformat("Movie size %dx%d is outside the image size limit.", p_movie_size.x, p_movie_size.y));

	project_name = ProjectSettings::get_singleton() == nullptr
			? String()
			: String(ProjectSettings::get_singleton()->get_setting_with_override("application/config/name"));
	movie_size = p_movie_size;
	print_line(vformat(String::utf8("Movie Maker mode enabled, recording movie in %s×%s @ %d FPS..."),
			movie_size.x, movie_size.y, p_fps));

	uint64_t space = 0;
	constexpr uint64_t LOW_SPACE = uint64_t(10) * 1024 * 1024 * 1024;
	if (movie_writer_space_left(p_base_path, space) && space < LOW_SPACE) {
		WARN_PRINT(vformat("Current available space on disk is low (%s). MovieWriter will fail during movie "
						   "recording if the disk runs out of available space.",
				String::humanize_size(space)));
	}

	cpu_time = 0.0f;
	gpu_time = 0.0f;
	encoding_time_usec = 0;

	mix_rate = get_audio_mix_rate();
	AudioDriverDummy *driver = AudioDriverDummy::get_dummy_singleton();
	ERR_FAIL_NULL_MSG(driver, "Movie recording needs the dummy audio driver.");
	driver->set_mix_rate(int32_t(mix_rate));
	driver->set_speaker_mode(get_audio_speaker_mode());
	fps = p_fps;
	if (mix_rate % fps != 0) {
		WARN_PRINT("MovieWriter's audio mix rate (" + int_to_string(int64_t(mix_rate)) + ") can not be divided by the recording FPS (" +
				int_to_string(int64_t(fps)) + "). Audio may go out of sync over time.");
	}
	audio_channels = uint32_t(driver->get_channels());
	const uint64_t samples = mix_rate * audio_channels / fps;
	ERR_FAIL_COND_MSG(samples > UINT32_MAX, "The movie's sound per frame is too large.");
	audio_mix_buffer.resize(uint32_t(samples));
	write_begin(movie_size, p_fps, p_base_path);
}

// The picture of the main window, or an opaque black frame of the movie size when the renderer
// keeps no picture to read back (as without a window).
Ref<Image> MovieWriter::capture_frame() const {
	RenderingServer *rendering = RenderingServer::get_singleton();
	Ref<Image> frame;
	// Without a window no viewport is attached to the screen, and the dummy renderer gives the
	// attached one no texture: asking for the picture would only report it missing every frame.
	const RID viewport = rendering == nullptr ? RID() : rendering->viewport_find_attached_to_screen(0);
	const RID texture = viewport.is_valid() ? rendering->viewport_get_texture(viewport) : RID();
	if (texture.is_valid()) {
		frame = rendering->texture_2d_get(texture);
		if (frame.is_valid() && !frame->is_empty()) {
			if (frame->get_size() != movie_size) {
				fit_frame_to_movie_size(frame, movie_size);
			}
			if (rendering->viewport_is_using_hdr_2d(viewport)) {
				frame->convert(Image::FORMAT_RGBA8);
				frame->linear_to_srgb();
			}
			return frame;
		}
	}
	Vector<uint8_t> pixels;
	pixels.resize(int64_t(movie_size.x) * movie_size.y * 4);
	uint8_t *bytes = pixels.ptrw();
	for (int64_t i = 0; i < pixels.size(); i += 4) {
		bytes[i] = 0;
		bytes[i + 1] = 0;
		bytes[i + 2] = 0;
		bytes[i + 3] = 255;
	}
	frame.instantiate(movie_size.x, movie_size.y, false, Image::FORMAT_RGBA8, pixels);
	return frame;
}

void MovieWriter::fit_frame_to_movie_size(const Ref<Image> &p_image, const Vector2i &p_movie_size) {
	ERR_FAIL_COND(p_image.is_null() || p_image->is_empty() || p_movie_size.x <= 0 || p_movie_size.y <= 0);
	const Vector2i size = p_image->get_size();
	const float source_aspect = float(size.x) / float(size.y);
	const float target_aspect = float(p_movie_size.x) / float(p_movie_size.y);
	if (source_aspect > target_aspect) {
		const int32_t new_width = int32_t(float(size.y) * target_aspect);
		p_image->crop_from_point((size.x - new_width) / 2, 0, new_width, size.y);
	} else if (target_aspect > source_aspect) {
		const int32_t new_height = int32_t(float(size.x) / target_aspect);
		p_image->crop_from_point(0, (size.y - new_height) / 2, size.x, new_height);
	}
	p_image->resize(p_movie_size.x, p_movie_size.y, Image::INTERPOLATE_BILINEAR);
}

void MovieWriter::add_frame() {
	// A refused begin was reported once; its frames are not reported again.
	if (fps == 0) {
		return;
	}
	const uint64_t frames_drawn = movie_writer_frames_drawn();
	if (set_main_window_title_func != nullptr) {
		set_main_window_title_func(vformat("MovieWriter: Frame %d (time: %s) - %s", frames_drawn,
				movie_time_text(frames_drawn, fps), project_name));
	}

	Ref<Image> frame = capture_frame();

	RenderingServer *rendering = RenderingServer::get_singleton();
	const RID viewport = rendering == nullptr ? RID() : rendering->viewport_find_attached_to_screen(0);
	if (viewport.is_valid()) {
		rendering->viewport_set_measure_render_time(viewport, true);
		cpu_time = float(double(cpu_time) + rendering->viewport_get_measured_render_time_cpu(viewport));
		cpu_time = float(double(cpu_time) + rendering->get_frame_setup_time_cpu());
		gpu_time = float(double(gpu_time) + rendering->viewport_get_measured_render_time_gpu(viewport));
	}

	AudioDriverDummy *driver = AudioDriverDummy::get_dummy_singleton();
	if (driver != nullptr) {
		driver->mix_audio(int32_t(mix_rate / fps), audio_mix_buffer.ptr());
	}

	const uint64_t start = movie_writer_ticks_usec();
	write_frame(frame, audio_mix_buffer.ptr());
	encoding_time_usec += movie_writer_ticks_usec() - start;
}

void MovieWriter::end() {
	if (fps == 0) {
		return;
	}
	const uint64_t start = movie_writer_ticks_usec();
	write_end();
	encoding_time_usec += movie_writer_ticks_usec() - start;
	print_summary();
}

void MovieWriter::print_summary() const {
	const String rule = String("-").repeat(80);
	print_line(rule);

	String path = Engine::get_singleton() == nullptr ? String() : Engine::get_singleton()->get_write_movie_path();
	if (path.is_relative_path() && ProjectSettings::get_singleton() != nullptr) {
		path = ProjectSettings::get_singleton()->globalize_path("res://").path_join(path);
	}
	print_line(vformat("Done recording movie at path: %s", path));

	const uint64_t frames_drawn = movie_writer_frames_drawn();
	const String movie_time = movie_time_text(frames_drawn, fps);
	const int32_t movie_seconds = int32_t(frames_drawn / fps);
	const int64_t real_seconds =
			Time::get_singleton() == nullptr ? 0 : int64_t(Time::get_singleton()->get_ticks_msec() / 1000);
	const String real_time = vformat("%s:%s:%s", movie_writer_two_digits(real_seconds / 3600),
			movie_writer_two_digits((real_seconds % 3600) / 60), movie_writer_two_digits(real_seconds % 60));
	const float speed = float(std::max<int64_t>(1, movie_seconds)) / float(std::max<int64_t>(1, real_seconds)) * 100.0f;
	print_line(vformat("%d frames at %d FPS (movie length: %s), recorded in %s (%d%% of real-time speed).",
			frames_drawn, fps, movie_time, real_time, int64_t(speed)));

	// With no frame drawn the averages are 0 rather than a division by zero.
	const float frames = float(frames_drawn);
	const float cpu_average = frames_drawn == 0 ? 0.0f : cpu_time / frames;
	const float gpu_average = frames_drawn == 0 ? 0.0f : gpu_time / frames;
	const float encoding_average = frames_drawn == 0 ? 0.0f : float(encoding_time_usec) / 1000.0f / frames;
	print_line(vformat("CPU render time: %.2f seconds (average: %.2f ms/frame)", cpu_time / 1000.0f, cpu_average));
	print_line(vformat("GPU render time: %.2f seconds (average: %.2f ms/frame)", gpu_time / 1000.0f, gpu_average));
	print_line(vformat("Encoding time: %.2f seconds (average: %.2f ms/frame)",
			float(encoding_time_usec) / 1000000.0f, encoding_average));
	print_line(rule);
}
