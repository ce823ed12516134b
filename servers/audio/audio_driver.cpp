// AudioDriver: the hand-over of mixed sound from the audio server to the driver.
#include "servers/audio/audio_driver.h"

#include <cstring>

void AudioDriver::audio_server_process(int32_t p_frames, int32_t *p_buffer, int32_t p_channels) {
	AudioServer *server = AudioServer::get_singleton();
	if (server == nullptr) {
		// No server yet (or any more): the device still needs samples, so it plays silence.
		memset(p_buffer, 0, sizeof(int32_t) * size_t(p_frames) * size_t(p_channels));
		return;
	}
	server->_driver_process(p_frames, p_buffer, p_channels);
}

int32_t AudioDriver::channels_for_speaker_mode(AudioServer::SpeakerMode p_mode) {
	switch (p_mode) {
		case AudioServer::SPEAKER_SURROUND_31:
			return 4;
		case AudioServer::SPEAKER_SURROUND_51:
			return 8;
		case AudioServer::SPEAKER_SURROUND_71:
			return 16;
		default:
			return 2;
	}
}
