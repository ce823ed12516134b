// MovieWriterMJPEG: a movie as one AVI file of Motion-JPEG pictures and PCM sound.
#pragma once

#include "core/io/file_access.h"
#include "core/templates/vector.h"
#include "servers/movie_writer/movie_writer.h"

#include <cstdint>

class MovieWriterMJPEG : public MovieWriter {
	ZMCLASS(MovieWriterMJPEG, MovieWriter);

	uint32_t mix_rate = 48000;
	AudioServer::SpeakerMode speaker_mode = AudioServer::SPEAKER_MODE_STEREO;
	uint32_t audio_bit_depth = 16;
	String base_path;
	uint32_t frame_count = 0;
	uint32_t fps = 0;
	float quality = 0.75f;
	uint32_t audio_block_size = 0;
	Vector<uint32_t> jpeg_chunk_sizes;
	uint64_t avih_total_frames_pos = 0;
	uint64_t video_length_pos = 0;
	uint64_t dmlh_total_frames_pos = 0;
	uint64_t audio_length_pos = 0;
	uint64_t movi_size_pos = 0;
	// Set once another frame would push the file past its 32-bit sizes; later frames are refused.
	bool size_limit_reached = false;

	void store_fourcc(const char *p_fourcc);
	void write_header(const Vector2i &p_movie_size);
	void write_audio_header();
	void write_audio_block(const int32_t *p_audio_data);
	void write_index();

protected:
	Ref<FileAccess> f;

public:
	uint32_t get_audio_mix_rate() const override { return mix_rate; }
	AudioServer::SpeakerMode get_audio_speaker_mode() const override { return speaker_mode; }
	Error write_begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path) override;
	Error write_frame(const Ref<Image> &p_image, const int32_t *p_audio_data) override;
	void write_end() override;
	bool handles_file(const String &p_path) const override;
	void get_supported_extensions(List<String> *r_extensions) const override;

	MovieWriterMJPEG();
};
