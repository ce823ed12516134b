// AudioServer: the process-wide mixer that the current audio driver pulls its sound from.
#pragma once

#include "core/object/object.h"
#include "core/object/type_info.h"
#include "core/templates/vector.h"

#include <cstdint>

// Without buses or playing streams yet, every mix is silence: what matters here is that the sound
// arrives in the amounts and at the times the driver asks for it.
class AudioServer : public Object {
	ZMCLASS(AudioServer, Object);

public:
	enum SpeakerMode {
		SPEAKER_MODE_STEREO,
		SPEAKER_SURROUND_31,
		SPEAKER_SURROUND_51,
		SPEAKER_SURROUND_71,
	};

	using UpdateCallback = void (*)(void *p_user_data);

private:
	static inline AudioServer *singleton = nullptr;

	struct UpdateCallbackEntry {
		UpdateCallback callback = nullptr;
		void *user_data = nullptr;
	};
	Vector<UpdateCallbackEntry> update_callbacks;
	Vector<UpdateCallbackEntry> listener_change_callbacks;
	uint64_t mixed_frames = 0;

protected:
	static void _bind_methods();

public:
	static AudioServer *get_singleton() { return singleton; }

	// Interleaved samples for the driver: p_frames sample frames of p_channels samples each.
	void _driver_process(int32_t p_frames, int32_t *p_buffer, int32_t p_channels);
	uint64_t get_mixed_frames() const { return mixed_frames; }

	void init();
	void load_default_bus_layout();
	void update();
	void finish();

	void add_update_callback(UpdateCallback p_callback, void *p_user_data);
	void remove_update_callback(UpdateCallback p_callback, void *p_user_data);
	// Called when a viewport's listener or 2D world changes, so positional players re-pan.
	void add_listener_change_callback(UpdateCallback p_callback, void *p_user_data);
	void remove_listener_change_callback(UpdateCallback p_callback, void *p_user_data);
	void notify_listener_change();

	virtual double get_output_latency() const;
	int32_t get_mix_rate() const;
	SpeakerMode get_speaker_mode() const;

	AudioServer();
	~AudioServer() override;
};

VARIANT_ENUM_CAST(AudioServer::SpeakerMode)
