// MovieWriterMJPEG: the AVI headers written up front with zero counts, one video and one sound
// chunk per frame, and at the end the index and the patched counts and sizes.
#include "modules/jpg/movie_writer_mjpeg.h"

#include "core/io/image.h"
#include "core/os/error_macros.h"

MovieWriterMJPEG::MovieWriterMJPEG() {
	mix_rate = uint32_t(int64_t(get_movie_setting("editor/movie_writer/mix_rate", 48000)));
	speaker_mode = AudioServer::SpeakerMode(int32_t(get_movie_setting("editor/movie_writer/speaker_mode", 0)));
	quality = float(double(get_movie_setting("editor/movie_writer/video_quality", 0.75)));
	audio_bit_depth = uint32_t(int64_t(get_movie_setting("editor/movie_writer/audio_bit_depth", 16)));
}

bool MovieWriterMJPEG::handles_file(const String &p_path) const {
	return p_path.get_extension().to_lower() == "avi";
}

void MovieWriterMJPEG::get_supported_extensions(List<String> *r_extensions) const {
	r_extensions->push_back("avi");
}

void MovieWriterMJPEG::store_fourcc(const char *p_fourcc) {
	f->store_buffer(reinterpret_cast<const uint8_t *>(p_fourcc), 4);
}

Error MovieWriterMJPEG::write_begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path) {
	base_path = p_base_path.get_basename();
	if (base_path.is_relative_path()) {
		base_path = "res://" + base_path;
	}
	base_path += ".avi";
	f = FileAccess::open(base_path, FileAccess::WRITE_READ);
	fps = p_fps;
	ERR_FAIL_COND_V(f.is_null(), ERR_CANT_OPEN);
	size_limit_reached = false;
	write_header(p_movie_size);
	return OK;
}

void MovieWriterMJPEG::write_header(const Vector2i &p_movie_size) {
	const uint32_t width = uint32_t(p_movie_size.x);
	const uint32_t height = uint32_t(p_movie_size.y);

	store_fourcc("RIFF");
	f->store_32(0);
	store_fourcc("AVI ");
	store_fourcc("LIST");
	f->store_32(300);
	store_fourcc("hdrl");
	store_fourcc("avih");
	f->store_32(56);
	f->store_32(1000000 / fps);
	f->store_32(7000);
	f->store_32(0);
	f->store_32(16);
	avih_total_frames_pos = f->get_position();
	f->store_32(0);
	f->store_32(0);
	f->store_32(2);
	f->store_32(0);
	f->store_32(width);
	f->store_32(height);
	for (int i = 0; i < 4; i++) {
		f->store_32(0);
	}

	store_fourcc("LIST");
	f->store_32(132);
	store_fourcc("strl");
	store_fourcc("strh");
	f->store_32(48);
	store_fourcc("vids");
	store_fourcc("MJPG");
	f->store_32(0);
	f->store_16(0);
	f->store_16(0);
	f->store_32(0);
	f->store_32(1);
	f->store_32(fps);
	f->store_32(0);
	video_length_pos = f->get_position();
	f->store_32(0);
	f->store_32(0);
	f->store_32(0);
	f->store_32(0);
	store_fourcc("strf");
	f->store_32(40);
	f->store_32(40);
	f->store_32(width);
	f->store_32(height);
	f->store_16(1);
	f->store_16(24);
	store_fourcc("MJPG");
	f->store_32(((width * 3 + 3) & ~3u) * height);
	for (int i = 0; i < 4; i++) {
		f->store_32(0);
	}

	store_fourcc("LIST");
	f->store_32(16);
	store_fourcc("odml");
	store_fourcc("dmlh");
	f->store_32(4);
	dmlh_total_frames_pos = f->get_position();
	f->store_32(0);

	write_audio_header();

	store_fourcc("LIST");
	movi_size_pos = f->get_position();
	f->store_32(0);
	store_fourcc("movi");
}

void MovieWriterMJPEG::write_audio_header() {
	const uint32_t channels = get_stored_channel_count(speaker_mode);
	const uint32_t block_align = (audio_bit_depth / 8) * channels;
	audio_block_size = (mix_rate / fps) * block_align;

	store_fourcc("LIST");
	f->store_32(84);
	store_fourcc("strl");
	store_fourcc("strh");
	f->store_32(48);
	store_fourcc("auds");
	f->store_32(0);
	f->store_32(0);
	f->store_16(0);
	f->store_16(0);
	f->store_32(0);
	f->store_32(block_align);
	f->store_32(mix_rate * block_align);
	f->store_32(0);
	audio_length_pos = f->get_position();
	f->store_32(0);
	f->store_32(12288);
	f->store_32(0xFFFFFFFF);
	f->store_32(block_align);
	store_fourcc("strf");
	f->store_32(16);
	f->store_16(1);
	f->store_16(uint16_t(channels));
	f->store_32(mix_rate);
	f->store_32(mix_rate * block_align);
	f->store_16(uint16_t(block_align));
	f->store_16(uint16_t(audio_bit_depth));
}

Error MovieWriterMJPEG::write_frame(const Ref<Image> &p_image, const int32_t *p_audio_data) {
	ERR_FAIL_COND_V(f.is_null(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(size_limit_reached, ERR_FILE_CANT_WRITE);
	const Vector<uint8_t> jpeg = p_image.is_valid() ? p_image->save_jpg_to_buffer(quality) : Vector<uint8_t>();
	ERR_FAIL_COND_V_MSG(jpeg.is_empty(), ERR_CANT_CREATE, "The movie frame could not be encoded as JPEG; it is left out.");
	const uint32_t padded = uint32_t(jpeg.size()) + uint32_t(jpeg.size() & 1);

	// Every size and offset of the format is 32-bit: the file with this frame and the whole index
	// must still fit, so the movie ends at the last frame that does.
	const uint64_t length_after = f->get_position() + 8 + uint64_t(padded) + 8 + audio_block_size + 8 +
			(uint64_t(frame_count) + 1) * 32;
	if (uint64_t(jpeg.size()) >= UINT32_MAX || length_after - 8 > UINT32_MAX) {
		size_limit_reached = true;
		ERR_FAIL_V_MSG(ERR_FILE_CANT_WRITE, "The movie's AVI file has reached its 4 GiB limit: recording stops here.");
	}

	store_fourcc("00db");
	f->store_32(uint32_t(jpeg.size()));
	f->store_buffer(jpeg.ptr(), uint64_t(jpeg.size()));
	if (jpeg.size() & 1) {
		f->store_8(0);
	}
	jpeg_chunk_sizes.push_back(padded);

	store_fourcc("01wb");
	f->store_32(audio_block_size);
	write_audio_block(p_audio_data);
	frame_count++;
	return OK;
}

void MovieWriterMJPEG::write_audio_block(const int32_t *p_audio_data) {
	if (audio_bit_depth != 16) {
		f->store_buffer(reinterpret_cast<const uint8_t *>(p_audio_data), audio_block_size);
		return;
	}
	// The upper half of each 32-bit sample.
	const uint32_t samples = audio_block_size / 2;
	Vector<int16_t> converted;
	converted.resize(samples);
	int16_t *target = converted.ptrw();
	for (uint32_t i = 0; i < samples; i++) {
		target[i] = int16_t(p_audio_data[i] >> 16);
	}
	f->store_buffer(reinterpret_cast<const uint8_t *>(target), audio_block_size);
}

void MovieWriterMJPEG::write_index() {
	store_fourcc("idx1");
	f->store_32(frame_count * 32);
	uint32_t offset = 4;
	for (uint32_t i = 0; i < frame_count; i++) {
		store_fourcc("00db");
		f->store_32(16);
		f->store_32(offset);
		f->store_32(jpeg_chunk_sizes[i]);
		offset += jpeg_chunk_sizes[i] + 8;
		store_fourcc("01wb");
		f->store_32(16);
		f->store_32(offset);
		f->store_32(audio_block_size);
		offset += audio_block_size + 8;
	}
}

void MovieWriterMJPEG::write_end() {
	if (f.is_null()) {
		return;
	}
	uint64_t movie_data = 0;
	for (uint32_t i = 0; i < frame_count; i++) {
		movie_data += uint64_t(jpeg_chunk_sizes[i]) + audio_block_size;
	}
	write_index();
	const uint64_t file_length = f->get_position();

	f->seek(4);
	f->store_32(uint32_t(file_length - 8));
	f->seek(avih_total_frames_pos);
	f->store_32(frame_count);
	f->seek(video_length_pos);
	f->store_32(frame_count);
	f->seek(dmlh_total_frames_pos);
	f->store_32(frame_count);
	f->seek(audio_length_pos);
	f->store_32(uint32_t(uint64_t(frame_count) * mix_rate / fps));
	f->seek(movi_size_pos);
	f->store_32(uint32_t(movie_data + 4 + 16 * uint64_t(frame_count)));
	f.unref();
}
