// The audio drivers the first set-up step chooses from, as it sees them (main/ only).
#pragma once

#include "core/string/string.h"
#include "core/templates/vector.h"

#include <cstdint>

// Names of the registered audio drivers in registration order; the dummy driver is always last.
Vector<String> main_audio_driver_names();
// Movie recording mixes on the main thread, one frame's sound per drawn frame.
void main_audio_driver_disable_dummy_threads();
