// The first set-up step's calls into services built beside it: the audio drivers and the
// performance monitors (main/ only).
#pragma once

#include "core/string/string.h"
#include "core/templates/vector.h"

class Performance;

// Names of the registered audio drivers in registration order; the dummy driver is always last.
Vector<String> main_audio_driver_names();
// Movie recording mixes on the main thread, one frame's sound per drawn frame.
void main_audio_driver_disable_dummy_threads();

// Creates the monitors, registers their class and names them as the engine singleton "Performance".
Performance *main_create_performance();
void main_delete_performance(Performance *p_performance);
