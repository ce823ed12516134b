// Test-only stand-in for the audio driver registry's names until the audio server lands.
#include "main/main_audio_drivers.h"

Vector<String> main_audio_driver_names() {
	Vector<String> names;
	names.push_back("Dummy");
	return names;
}

void main_audio_driver_disable_dummy_threads() {}
