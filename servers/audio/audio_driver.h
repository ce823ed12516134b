// AudioDriver: the interface of a sound output that pulls mixed sound from the audio server.
#pragma once

#include "core/os/error_list.h"
#include "servers/audio/audio_server.h"

#include <cstdint>

class AudioDriver {
	static inline AudioDriver *singleton = nullptr;

protected:
	// Asks the audio server for the next p_frames sample frames of p_channels interleaved samples.
	void audio_server_process(int32_t p_frames, int32_t *p_buffer, int32_t p_channels);

public:
	// The driver that start-up chose, or null before one was initialised.
	static AudioDriver *get_singleton() { return singleton; }
	void set_singleton() { singleton = this; }
	static void clear_singleton() { singleton = nullptr; }

	// Interleaved samples per sample frame for a speaker mode: 2, 4, 8 or 16.
	static int32_t channels_for_speaker_mode(AudioServer::SpeakerMode p_mode);

	virtual const char *get_name() const = 0;
	virtual Error init() = 0;
	virtual void start() = 0;
	virtual int32_t get_mix_rate() const = 0;
	virtual AudioServer::SpeakerMode get_speaker_mode() const = 0;
	virtual int32_t get_channels() const { return channels_for_speaker_mode(get_speaker_mode()); }
	virtual void lock() = 0;
	virtual void unlock() = 0;
	virtual void finish() = 0;
	// Seconds between a sample leaving the mixer and reaching the listener.
	virtual double get_latency() { return 0.0; }

	AudioDriver() = default;
	virtual ~AudioDriver() = default;
	AudioDriver(const AudioDriver &) = delete;
	AudioDriver &operator=(const AudioDriver &) = delete;
};
