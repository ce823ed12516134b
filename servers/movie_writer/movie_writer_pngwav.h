// MovieWriterPNGWAV: a movie as numbered PNG pictures and one 32-bit PCM WAV file.
#pragma once

#include "core/io/file_access.h"
#include "servers/movie_writer/movie_writer.h"

#include <cstdint>

class MovieWriterPNGWAV : public MovieWriter {
	ZMCLASS(MovieWriterPNGWAV, MovieWriter);

	uint32_t mix_rate = 48000;
	AudioServer::SpeakerMode speaker_mode = AudioServer::SPEAKER_MODE_STEREO;
	String base_path;
	uint32_t frame_count = 0;
	uint32_t fps = 0;
	uint32_t audio_block_size = 0;
	uint32_t wav_data_start = 0;
	// Set once another block would overflow the WAV file's 32-bit sizes; later frames are refused.
	bool size_limit_reached = false;

protected:
	Ref<FileAccess> f_wav;

public:
	// The eight decimal digits of a frame file name: the last eight when the number has more.
	static String frame_number_text(uint32_t p_number);

	uint32_t get_audio_mix_rate() const override { return mix_rate; }
	AudioServer::SpeakerMode get_audio_speaker_mode() const override { return speaker_mode; }
	Error write_begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path) override;
	Error write_frame(const Ref<Image> &p_image, const int32_t *p_audio_data) override;
	void write_end() override;
	bool handles_file(const String &p_path) const override;
	void get_supported_extensions(List<String> *r_extensions) const override;

	MovieWriterPNGWAV();
};
