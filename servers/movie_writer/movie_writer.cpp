// MovieWriter: the writer registry, the script hooks behind each format operation and the settings.
#include "servers/movie_writer/movie_writer.h"

#include "core/config/project_settings.h"
#include "core/io/image.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"

MovieWriter::~MovieWriter() {
	// The registry does not own its writers, but must not keep one that is gone.
	for (uint32_t i = 0; i < writer_count; i++) {
		if (writers[i] != this) {
			continue;
		}
		for (uint32_t j = i + 1; j < writer_count; j++) {
			writers[j - 1] = writers[j];
		}
		writer_count--;
		writers[writer_count] = nullptr;
		i--;
	}
}

Variant MovieWriter::get_movie_setting(const char *p_name, const Variant &p_default) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting(p_name)) {
		return p_default;
	}
	return settings->get_setting_with_override(p_name);
}

uint32_t MovieWriter::get_stored_channel_count(AudioServer::SpeakerMode p_mode) {
	switch (p_mode) {
		case AudioServer::SPEAKER_SURROUND_31:
		case AudioServer::SPEAKER_SURROUND_51:
		case AudioServer::SPEAKER_SURROUND_71:
			return uint32_t(p_mode) * 2 + 2;
		default:
			return 2;
	}
}

void MovieWriter::add_writer(MovieWriter *p_writer) {
	ERR_FAIL_NULL(p_writer);
	ERR_FAIL_COND(writer_count == MAX_WRITERS);
	writers[writer_count] = p_writer;
	writer_count++;
}

MovieWriter *MovieWriter::find_writer_for_file(const String &p_file) {
	// Later registrations take precedence over earlier ones for the same extension.
	for (int64_t i = int64_t(writer_count) - 1; i >= 0; i--) {
		if (writers[i]->handles_file(p_file)) {
			return writers[i];
		}
	}
	return nullptr;
}

uint32_t MovieWriter::get_audio_mix_rate() const {
	uint32_t rate = 48000;
	_zmvirtual__get_audio_mix_rate_call(rate);
	return rate;
}

AudioServer::SpeakerMode MovieWriter::get_audio_speaker_mode() const {
	AudioServer::SpeakerMode mode = AudioServer::SPEAKER_MODE_STEREO;
	_zmvirtual__get_audio_speaker_mode_call(mode);
	return mode;
}

Error MovieWriter::write_begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path) {
	Error result = ERR_UNCONFIGURED;
	_zmvirtual__write_begin_call(p_movie_size, p_fps, p_base_path, result);
	return result;
}

Error MovieWriter::write_frame(const Ref<Image> &p_image, const int32_t *p_audio_data) {
	Error result = ERR_UNCONFIGURED;
	_zmvirtual__write_frame_call(p_image, static_cast<const void *>(p_audio_data), result);
	return result;
}

void MovieWriter::write_end() {
	_zmvirtual__write_end_call();
}

bool MovieWriter::handles_file(const String &p_path) const {
	bool handles = false;
	_zmvirtual__handles_file_call(p_path, handles);
	return handles;
}

void MovieWriter::get_supported_extensions(List<String> *r_extensions) const {
	PackedStringArray extensions;
	if (!_zmvirtual__get_supported_extensions_call(extensions)) {
		return;
	}
	for (const String &extension : extensions) {
		r_extensions->push_back(extension);
	}
}

static MethodInfo movie_writer_hook(const PropertyInfo &p_return, const char *p_name, bool p_const,
		const Vector<PropertyInfo> &p_arguments = Vector<PropertyInfo>()) {
	MethodInfo hook(p_return, p_name);
	hook.arguments = p_arguments;
	hook.flags = METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED | (p_const ? METHOD_FLAG_CONST : 0u);
	return hook;
}

static void movie_writer_bind_hooks(const StringName &p_class) {
	const PropertyInfo none(Variant::NIL, String());
	ClassDB::add_virtual_method(p_class,
			movie_writer_hook(ZMVirtualType<uint32_t>::info(), "_get_audio_mix_rate", true));
	ClassDB::add_virtual_method(p_class,
			movie_writer_hook(ZMVirtualType<AudioServer::SpeakerMode>::info(), "_get_audio_speaker_mode", true));
	ClassDB::add_virtual_method(p_class,
			movie_writer_hook(ZMVirtualType<Error>::info(), "_write_begin", false,
					{ ZMVirtualType<Vector2i>::info(), ZMVirtualType<uint32_t>::info(), ZMVirtualType<String>::info() }),
			true, Vector<String>{ "movie_size", "fps", "base_path" });
	ClassDB::add_virtual_method(p_class,
			movie_writer_hook(ZMVirtualType<Error>::info(), "_write_frame", false,
					{ ZMVirtualType<Ref<Image>>::info(), ZMVirtualType<const void *>::info() }),
			true, Vector<String>{ "frame_image", "audio_frame_block" });
	ClassDB::add_virtual_method(p_class, movie_writer_hook(none, "_write_end", false));
	ClassDB::add_virtual_method(p_class,
			movie_writer_hook(ZMVirtualType<bool>::info(), "_handles_file", true, { ZMVirtualType<String>::info() }),
			true, Vector<String>{ "path" });
	ClassDB::add_virtual_method(p_class,
			movie_writer_hook(ZMVirtualType<PackedStringArray>::info(), "_get_supported_extensions", true));
}

void MovieWriter::define_project_settings() {
	global_def_with_info(PropertyInfo(Variant::INT, "editor/movie_writer/mix_rate", PROPERTY_HINT_RANGE,
								 "8000,192000,1,suffix:Hz"),
			48000);
	global_def_with_info(PropertyInfo(Variant::INT, "editor/movie_writer/speaker_mode", PROPERTY_HINT_ENUM,
								 "Stereo,3.1,5.1,7.1"),
			0);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "editor/movie_writer/video_quality", PROPERTY_HINT_RANGE,
								 "0.0,1.0,0.01"),
			0.75);
	global_def_with_info(PropertyInfo(Variant::INT, "editor/movie_writer/audio_bit_depth", PROPERTY_HINT_ENUM,
								 "16:16,32:32"),
			16);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "editor/movie_writer/ogv/audio_quality", PROPERTY_HINT_RANGE,
								 "-0.1,1.0,0.01"),
			0.5);
	global_def_with_info(PropertyInfo(Variant::INT, "editor/movie_writer/ogv/encoding_speed", PROPERTY_HINT_ENUM,
								 "Fastest (Lowest Efficiency):4,Fast (Low Efficiency):3,Slow (High Efficiency):2,"
								 "Slowest (Highest Efficiency):1"),
			4);
	global_def_with_info(PropertyInfo(Variant::INT, "editor/movie_writer/ogv/keyframe_interval", PROPERTY_HINT_RANGE,
								 "1,1024,1"),
			64);
	global_def("editor/movie_writer/movie_file", "", false, false, true);
	global_def("editor/movie_writer/disable_vsync", false, false, false, true);
	global_def_with_info(PropertyInfo(Variant::INT, "editor/movie_writer/fps", PROPERTY_HINT_RANGE,
								 "1,300,1,suffix:FPS"),
			60, false, false, true);
}

void MovieWriter::_bind_methods() {
	ClassDB::bind_static_method("MovieWriter", D_METHOD("add_writer", "writer"), &MovieWriter::add_writer);
	movie_writer_bind_hooks(get_class_static());
	if (ProjectSettings::get_singleton() != nullptr) {
		define_project_settings();
	}
}
