// AudioDriverDummy: the audio driver without a device, mixing on its own thread or on request.
#pragma once

#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/templates/safe_flag.h"
#include "servers/audio/audio_driver.h"

#include <cstdint>

class AudioDriverDummy : public AudioDriver {
	static inline AudioDriverDummy *singleton = nullptr;
	static constexpr int32_t DEFAULT_MIX_RATE = 48000;
	static constexpr int32_t BUFFER_FRAMES = 1024;

	Thread thread;
	Mutex mutex;
	int32_t *samples_in = nullptr;
	int32_t buffer_frames = BUFFER_FRAMES;
	int32_t mix_rate = -1;
	AudioServer::SpeakerMode speaker_mode = AudioServer::SPEAKER_MODE_STEREO;
	// Channels of samples_in, fixed when the buffer was sized.
	int32_t channels = 0;
	bool use_threads = true;
	SafeFlag active;
	SafeFlag exit_thread;
	// The mixing thread paces itself on this, so finish() can wake it rather than wait out a period.
	BinaryMutex pace_mutex;
	ConditionVariable pace;

	static void thread_func(void *p_user_data);
	void size_buffer();

public:
	static AudioDriverDummy *get_dummy_singleton() { return singleton; }

	const char *get_name() const override { return "Dummy"; }
	Error init() override;
	void start() override;
	int32_t get_mix_rate() const override;
	AudioServer::SpeakerMode get_speaker_mode() const override { return speaker_mode; }
	void lock() override;
	void unlock() override;
	void finish() override;

	void set_use_threads(bool p_use_threads) { use_threads = p_use_threads; }
	void set_mix_rate(int32_t p_rate) { mix_rate = p_rate; }
	void set_speaker_mode(AudioServer::SpeakerMode p_mode);

	// Mixes p_frames sample frames into p_buffer on the calling thread; only while active and
	// without a mixing thread of its own.
	void mix_audio(int32_t p_frames, int32_t *p_buffer);

	AudioDriverDummy();
	~AudioDriverDummy() override;
};
