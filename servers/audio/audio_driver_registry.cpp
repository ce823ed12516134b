// AudioDriverRegistry: registration and start-up choice of the audio driver.
#include "servers/audio/audio_driver_registry.h"

#include "core/os/error_macros.h"
#include "core/string/print_string.h"
#include "servers/audio/audio_driver_dummy.h"

AudioDriverDummy *AudioDriverRegistry::get_dummy_driver() {
	static AudioDriverDummy dummy_driver;
	return &dummy_driver;
}

AudioDriver *AudioDriverRegistry::drivers[MAX_DRIVERS] = { AudioDriverRegistry::get_dummy_driver() };
int32_t AudioDriverRegistry::driver_count = 1;

void AudioDriverRegistry::add_driver(AudioDriver *p_driver) {
	ERR_FAIL_NULL(p_driver);
	ERR_FAIL_COND(driver_count >= MAX_DRIVERS);
	// The new driver takes the dummy driver's place, which moves up by one.
	drivers[driver_count] = drivers[driver_count - 1];
	drivers[driver_count - 1] = p_driver;
	driver_count++;
}

int32_t AudioDriverRegistry::get_driver_count() {
	return driver_count;
}

AudioDriver *AudioDriverRegistry::get_driver(int32_t p_index) {
	ERR_FAIL_INDEX_V(p_index, driver_count, nullptr);
	return drivers[p_index];
}

void AudioDriverRegistry::initialize(int32_t p_index) {
	if (p_index >= 0 && p_index < driver_count && drivers[p_index]->init() == OK) {
		drivers[p_index]->set_singleton();
		return;
	}
	for (int32_t i = 0; i < driver_count; i++) {
		if (i == p_index) {
			continue;
		}
		if (drivers[i]->init() == OK) {
			drivers[i]->set_singleton();
			return;
		}
	}
	ERR_PRINT("AudioDriverRegistry: no audio driver could be initialized.");
}
