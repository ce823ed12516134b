// AudioServer: start-up, per-frame update and the mix handed to the driver.
#include "servers/audio/audio_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "servers/audio/audio_driver.h"

#include <cstring>

AudioServer::AudioServer() {
	singleton = this;
}

AudioServer::~AudioServer() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void AudioServer::_driver_process(int32_t p_frames, int32_t *p_buffer, int32_t p_channels) {
	ERR_FAIL_COND(p_frames < 0 || p_channels < 1);
	memset(p_buffer, 0, sizeof(int32_t) * size_t(p_frames) * size_t(p_channels));
	mixed_frames += uint64_t(p_frames);
}

void AudioServer::init() {
	mixed_frames = 0;
	if (AudioDriver::get_singleton() != nullptr) {
		AudioDriver::get_singleton()->start();
	}
}

void AudioServer::load_default_bus_layout() {
	// There are no buses yet: the single implicit master output needs no layout.
}

void AudioServer::update() {
	for (int64_t i = 0; i < update_callbacks.size(); i++) {
		update_callbacks[i].callback(update_callbacks[i].user_data);
	}
}

void AudioServer::finish() {
	if (AudioDriver::get_singleton() != nullptr) {
		AudioDriver::get_singleton()->finish();
	}
}

void AudioServer::add_update_callback(UpdateCallback p_callback, void *p_user_data) {
	ERR_FAIL_NULL(p_callback);
	update_callbacks.push_back({ p_callback, p_user_data });
}

void AudioServer::remove_update_callback(UpdateCallback p_callback, void *p_user_data) {
	for (int64_t i = 0; i < update_callbacks.size(); i++) {
		if (update_callbacks[i].callback == p_callback && update_callbacks[i].user_data == p_user_data) {
			update_callbacks.remove_at(i);
			return;
		}
	}
}

void AudioServer::add_listener_change_callback(UpdateCallback p_callback, void *p_user_data) {
	ERR_FAIL_NULL(p_callback);
	listener_change_callbacks.push_back({ p_callback, p_user_data });
}

void AudioServer::remove_listener_change_callback(UpdateCallback p_callback, void *p_user_data) {
	for (int64_t i = listener_change_callbacks.size() - 1; i >= 0; i--) {
		if (listener_change_callbacks[i].callback == p_callback && listener_change_callbacks[i].user_data == p_user_data) {
			listener_change_callbacks.remove_at(i);
		}
	}
}

void AudioServer::notify_listener_change() {
	for (int64_t i = 0; i < listener_change_callbacks.size(); i++) {
		listener_change_callbacks[i].callback(listener_change_callbacks[i].user_data);
	}
}

double AudioServer::get_output_latency() const {
	AudioDriver *driver = AudioDriver::get_singleton();
	return driver == nullptr ? 0.0 : driver->get_latency();
}

int32_t AudioServer::get_mix_rate() const {
	AudioDriver *driver = AudioDriver::get_singleton();
	return driver == nullptr ? 0 : driver->get_mix_rate();
}

AudioServer::SpeakerMode AudioServer::get_speaker_mode() const {
	AudioDriver *driver = AudioDriver::get_singleton();
	return driver == nullptr ? SPEAKER_MODE_STEREO : driver->get_speaker_mode();
}

void AudioServer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_mix_rate"), &AudioServer::get_mix_rate);
	ClassDB::bind_method(D_METHOD("get_speaker_mode"), &AudioServer::get_speaker_mode);
	ClassDB::bind_method(D_METHOD("get_output_latency"), &AudioServer::get_output_latency);

	BIND_ENUM_CONSTANT(SPEAKER_MODE_STEREO);
	BIND_ENUM_CONSTANT(SPEAKER_SURROUND_31);
	BIND_ENUM_CONSTANT(SPEAKER_SURROUND_51);
	BIND_ENUM_CONSTANT(SPEAKER_SURROUND_71);
}
