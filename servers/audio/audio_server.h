// AudioServer: the audio server singleton and the registry of audio drivers (interface used by start-up).
#pragma once

#include "core/object/object.h"

#include <cstdint>

// Chooses and starts the audio driver at start-up.
class AudioDriverRegistry {
public:
	static void initialize(int32_t p_driver_index);
};

class AudioServer : public Object {
	ZMCLASS(AudioServer, Object);

public:
	static AudioServer *get_singleton();

	void init();
	// Once per frame: the registered update callbacks, then the server's own update.
	void update();
	void load_default_bus_layout();
	void finish();

	AudioServer();
	~AudioServer() override;
};
