// MovieWriter: records the drawn frames and their sound at a fixed rate through a format writer.
#pragma once

#include "core/math/vector2i.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/object/zmvirtual.h"
#include "core/string/string.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/packed_arrays.h"
#include "servers/audio/audio_server.h"

#include <cstdint>

class Image;

// The audio block reaches a script as an integer marked as a pointer to constant data.
template <>
struct ZMVirtualType<const void *> {
	using Local = const void *;
	using Buffer = const void *;
	static PropertyInfo info() {
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_POINTER, "const void", PROPERTY_USAGE_DEFAULT);
	}
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(const void *p_value) { return Variant(uint64_t(uintptr_t(p_value))); }
	static const void *from_variant(const Variant &p_value) {
		return reinterpret_cast<const void *>(uintptr_t(uint64_t(p_value)));
	}
	static Local encode(const void *p_value) { return p_value; }
	static Buffer new_buffer() { return nullptr; }
	static const void *decode(Buffer p_buffer) { return p_buffer; }
};

class MovieWriter : public Object {
	ZMCLASS(MovieWriter, Object);

	static constexpr uint32_t MAX_WRITERS = 8;
	static inline MovieWriter *writers[MAX_WRITERS] = {};
	static inline uint32_t writer_count = 0;

	uint64_t fps = 0;
	uint64_t mix_rate = 0;
	uint32_t audio_channels = 0;
	Vector2i movie_size;
	float cpu_time = 0.0f;
	float gpu_time = 0.0f;
	uint64_t encoding_time_usec = 0;
	String project_name;
	LocalVector<int32_t> audio_mix_buffer;

	Ref<Image> capture_frame() const;
	void print_summary() const;

protected:
	static void _bind_methods();

	// For the format writers: a movie setting with its feature override, or the built-in value
	// while the setting is undefined; and the channels they store for a speaker mode (2, 4, 6, 8).
	static Variant get_movie_setting(const char *p_name, const Variant &p_default);
	static uint32_t get_stored_channel_count(AudioServer::SpeakerMode p_mode);

	ZMVIRTUAL_CONST_REQUIRED(uint32_t, _get_audio_mix_rate)
	ZMVIRTUAL_CONST_REQUIRED(AudioServer::SpeakerMode, _get_audio_speaker_mode)
	ZMVIRTUAL_REQUIRED(Error, _write_begin, Vector2i, uint32_t, String)
	ZMVIRTUAL_REQUIRED(Error, _write_frame, Ref<Image>, const void *)
	ZMVIRTUAL_REQUIRED(void, _write_end)
	ZMVIRTUAL_CONST_REQUIRED(bool, _handles_file, String)
	ZMVIRTUAL_CONST_REQUIRED(PackedStringArray, _get_supported_extensions)

public:
	// Sets the main window's title while recording; the scene layer installs it, null when there
	// is no window to name.
	static inline void (*set_main_window_title_func)(const String &p_title) = nullptr;

	virtual uint32_t get_audio_mix_rate() const;
	virtual AudioServer::SpeakerMode get_audio_speaker_mode() const;
	virtual Error write_begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path);
	virtual Error write_frame(const Ref<Image> &p_image, const int32_t *p_audio_data);
	virtual void write_end();
	virtual bool handles_file(const String &p_path) const;
	virtual void get_supported_extensions(List<String> *r_extensions) const;

	// Writers are not owned by the registry; a deleted writer leaves it.
	static void add_writer(MovieWriter *p_writer);
	// The "editor/movie_writer/" settings; the class's first initialisation defines them.
	static void define_project_settings();
	static MovieWriter *find_writer_for_file(const String &p_file);

	void begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path);
	void add_frame();
	void end();

	// "hh:mm:ss:ff" of a frame count at a frame rate; the hours may take more than two digits.
	static String movie_time_text(uint64_t p_frames, uint64_t p_fps);
	// Crops the frame to the movie's aspect ratio around its centre, then scales it to the movie size.
	static void fit_frame_to_movie_size(const Ref<Image> &p_image, const Vector2i &p_movie_size);

	uint64_t get_fps() const { return fps; }
	uint64_t get_mix_rate() const { return mix_rate; }
	uint32_t get_audio_channels() const { return audio_channels; }
	uint32_t get_audio_mix_buffer_size() const { return audio_mix_buffer.size(); }

	MovieWriter() = default;
	~MovieWriter() override;
};
