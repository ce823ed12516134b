// Test-only stand-ins, weak so that the real ones win once they are linked: the audio drivers and
// the performance monitors (which land on their own), and the later start-up steps setup calls.
#include "main/main.h"
#include "main/main_neighbours.h"

#include "core/object/object.h"
#include "core/os/memory.h"

// A plain object holds the monitors' place, so that set-up's creation and deletion stay observable.
class Performance : public Object {};

__attribute__((weak)) Vector<String> main_audio_driver_names() {
	Vector<String> names;
	names.push_back("Dummy");
	return names;
}

__attribute__((weak)) void main_audio_driver_disable_dummy_threads() {}

__attribute__((weak)) Performance *main_create_performance() {
	return memnew<Performance>();
}

__attribute__((weak)) void main_delete_performance(Performance *p_performance) {
	memdelete(p_performance);
}

__attribute__((weak)) Error Main::setup2(bool) {
	return ERR_UNAVAILABLE;
}

__attribute__((weak)) void Main::steal_focus_callback() {}
