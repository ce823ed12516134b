// AudioDriverRegistry: the selectable audio drivers, the dummy driver always last.
#pragma once

#include <cstdint>

class AudioDriver;
class AudioDriverDummy;

class AudioDriverRegistry {
	static constexpr int32_t MAX_DRIVERS = 10;

	static AudioDriver *drivers[MAX_DRIVERS];
	static int32_t driver_count;

public:
	// The dummy driver that stands last in the list; it lives as long as the process.
	static AudioDriverDummy *get_dummy_driver();

	static void add_driver(AudioDriver *p_driver);
	static int32_t get_driver_count();
	static AudioDriver *get_driver(int32_t p_index);
	// Initialises the driver at p_index; when it fails, the others in order, so that the dummy
	// driver, which always succeeds, ends the search.
	static void initialize(int32_t p_index);
};
