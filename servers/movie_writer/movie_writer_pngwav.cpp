// MovieWriterPNGWAV: one PNG file per frame beside a WAV file that grows by one block per frame.
#include "servers/movie_writer/movie_writer_pngwav.h"

#include "core/io/dir_access.h"
#include "core/io/image.h"
#include "core/os/error_macros.h"

MovieWriterPNGWAV::MovieWriterPNGWAV() {
	mix_rate = uint32_t(int64_t(get_movie_setting("editor/movie_writer/mix_rate", 48000)));
	speaker_mode = AudioServer::SpeakerMode(int32_t(get_movie_setting("editor/movie_writer/speaker_mode", 0)));
}

String MovieWriterPNGWAV::frame_number_text(uint32_t p_number) {
	char digits[9];
	uint32_t power = 10000000;
	for (int i = 0; i < 8; i++) {
		digits[i] = char('0' + (p_number / power) % 10);
		power /= 10;
	}
	digits[8] = 0;
	return String(digits);
}

bool MovieWriterPNGWAV::handles_file(const String &p_path) const {
	return p_path.get_extension().to_lower() == "png";
}

void MovieWriterPNGWAV::get_supported_extensions(List<String> *r_extensions) const {
	r_extensions->push_back("png");
}

Error MovieWriterPNGWAV::write_begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path) {
	(void)p_movie_size;
	base_path = p_base_path.get_basename();
	if (base_path.is_relative_path()) {
		base_path = "res://" + base_path;
	}

	{
		Ref<DirAccess> d = DirAccess::open(base_path.get_base_dir());
		ERR_FAIL_COND_V(d.is_null(), FAILED);
		const String prefix = base_path.get_file();
		for (uint32_t i = 0;; i++) {
			if (d->remove(prefix + frame_number_text(i) + ".png") != OK) {
				break;
			}
		}
	}

	f_wav = FileAccess::open(base_path + ".wav", FileAccess::WRITE_READ);
	ERR_FAIL_COND_V(f_wav.is_null(), ERR_CANT_OPEN);
	fps = p_fps;
	size_limit_reached = false;

	const uint32_t channels = get_stored_channel_count(speaker_mode);
	f_wav->store_buffer(reinterpret_cast<const uint8_t *>("RIFF"), 4);
	f_wav->store_32(36);
	f_wav->store_buffer(reinterpret_cast<const uint8_t *>("WAVE"), 4);
	f_wav->store_buffer(reinterpret_cast<const uint8_t *>("fmt "), 4);
	f_wav->store_32(16);
	f_wav->store_16(1);
	f_wav->store_16(uint16_t(channels));
	f_wav->store_32(mix_rate);
	f_wav->store_32(mix_rate * channels * 4);
	f_wav->store_16(uint16_t(channels * 4));
	f_wav->store_16(32);
	f_wav->store_buffer(reinterpret_cast<const uint8_t *>("data"), 4);
	f_wav->store_32(0);
	audio_block_size = (mix_rate / fps) * channels * 4;
	wav_data_start = uint32_t(f_wav->get_position());
	return OK;
}

Error MovieWriterPNGWAV::write_frame(const Ref<Image> &p_image, const int32_t *p_audio_data) {
	ERR_FAIL_COND_V(f_wav.is_null(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(size_limit_reached, ERR_FILE_CANT_WRITE);
	// The RIFF size (36 + data size) must stay within 32 bits; the movie ends at the last whole frame.
	const uint64_t data_size = f_wav->get_position() - wav_data_start;
	if (data_size + audio_block_size > uint64_t(UINT32_MAX) - 36) {
		size_limit_reached = true;
		ERR_FAIL_V_MSG(ERR_FILE_CANT_WRITE, "The movie's WAV file has reached its 4 GiB limit: recording stops here.");
	}

	Error result = OK;
	const String frame_path = base_path + frame_number_text(frame_count) + ".png";
	const Vector<uint8_t> png = p_image.is_valid() ? p_image->save_png_to_buffer() : Vector<uint8_t>();
	Ref<FileAccess> frame_file = png.is_empty() ? Ref<FileAccess>() : FileAccess::open(frame_path, FileAccess::WRITE);
	if (frame_file.is_valid()) {
		frame_file->store_buffer(png.ptr(), uint64_t(png.size()));
	} else {
		// The sound of the frame is kept, so that the pictures that were written stay in step with it.
		ERR_PRINT("Can't write movie frame '" + frame_path + "'.");
		result = ERR_CANT_CREATE;
	}

	f_wav->store_buffer(reinterpret_cast<const uint8_t *>(p_audio_data), audio_block_size);
	frame_count++;
	return result;
}

void MovieWriterPNGWAV::write_end() {
	if (f_wav.is_null()) {
		return;
	}
	const uint32_t data_size = uint32_t(f_wav->get_position() - wav_data_start);
	f_wav->seek(4);
	f_wav->store_32(36 + data_size);
	f_wav->seek(40);
	f_wav->store_32(data_size);
}
