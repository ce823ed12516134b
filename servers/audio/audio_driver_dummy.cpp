// AudioDriverDummy: mixing into a buffer that no device plays.
#include "servers/audio/audio_driver_dummy.h"

#include "core/os/error_macros.h"
#include "core/os/memory.h"

#include <algorithm>
#include <cstring>

AudioDriverDummy::AudioDriverDummy() {
	singleton = this;
}

AudioDriverDummy::~AudioDriverDummy() {
	finish();
	if (singleton == this) {
		singleton = nullptr;
	}
}

void AudioDriverDummy::size_buffer() {
	if (samples_in != nullptr) {
		memdelete_arr(samples_in);
	}
	channels = get_channels();
	samples_in = memnew_arr<int32_t>(size_t(buffer_frames) * size_t(channels));
	memset(samples_in, 0, sizeof(int32_t) * size_t(buffer_frames) * size_t(channels));
}

Error AudioDriverDummy::init() {
	if (mix_rate == -1) {
		mix_rate = DEFAULT_MIX_RATE;
	}
	exit_thread.clear();
	size_buffer();
	if (use_threads && !thread.is_started()) {
		thread.start(thread_func, this);
	}
	return OK;
}

void AudioDriverDummy::start() {
	active.set();
}

int32_t AudioDriverDummy::get_mix_rate() const {
	return mix_rate == -1 ? DEFAULT_MIX_RATE : mix_rate;
}

void AudioDriverDummy::set_speaker_mode(AudioServer::SpeakerMode p_mode) {
	MutexLock guard(mutex);
	speaker_mode = p_mode;
	// A buffer sized for the old layout would hand the caller samples of the wrong width.
	if (samples_in != nullptr) {
		size_buffer();
	}
}

void AudioDriverDummy::thread_func(void *p_user_data) {
	AudioDriverDummy *driver = static_cast<AudioDriverDummy *>(p_user_data);
	while (!driver->exit_thread.is_set()) {
		if (driver->active.is_set()) {
			driver->lock();
			driver->audio_server_process(driver->buffer_frames, driver->samples_in, driver->channels);
			driver->unlock();
		}
		const uint64_t usec = uint64_t(driver->buffer_frames) * 1000000 / uint64_t(std::max(1, driver->get_mix_rate()));
		MutexLock pace_lock(driver->pace_mutex);
		driver->pace.wait_for_usec(pace_lock, usec, [driver] { return driver->exit_thread.is_set(); });
	}
}

void AudioDriverDummy::mix_audio(int32_t p_frames, int32_t *p_buffer) {
	ERR_FAIL_COND(!active.is_set());
	ERR_FAIL_COND(use_threads == true);
	ERR_FAIL_NULL(p_buffer);
	int32_t done = 0;
	while (done < p_frames) {
		const int32_t chunk = std::min(buffer_frames, p_frames - done);
		lock();
		audio_server_process(chunk, samples_in, channels);
		memcpy(p_buffer + size_t(done) * size_t(channels), samples_in, sizeof(int32_t) * size_t(chunk) * size_t(channels));
		unlock();
		done += chunk;
	}
}

void AudioDriverDummy::lock() {
	mutex.lock();
}

void AudioDriverDummy::unlock() {
	mutex.unlock();
}

void AudioDriverDummy::finish() {
	{
		// Set under the pacing lock so the thread cannot miss the wake-up between its check and its wait.
		MutexLock pace_lock(pace_mutex);
		exit_thread.set();
	}
	pace.notify_all();
	if (thread.is_started()) {
		thread.wait_to_finish();
	}
	active.clear();
	if (samples_in != nullptr) {
		memdelete_arr(samples_in);
		samples_in = nullptr;
	}
}
