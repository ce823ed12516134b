// The first set-up step's calls into the audio driver registry and the performance monitors.
#include "main/main_neighbours.h"

#include "core/config/engine.h"
#include "core/object/class_db.h"
#include "main/performance.h"
#include "servers/audio/audio_driver.h"
#include "servers/audio/audio_driver_dummy.h"
#include "servers/audio/audio_driver_registry.h"

Vector<String> main_audio_driver_names() {
	Vector<String> names;
	for (int32_t i = 0; i < AudioDriverRegistry::get_driver_count(); i++) {
		names.push_back(String::utf8(AudioDriverRegistry::get_driver(i)->get_name()));
	}
	return names;
}

void main_audio_driver_disable_dummy_threads() {
	AudioDriverRegistry::get_dummy_driver()->set_use_threads(false);
}

Performance *main_create_performance() {
	Performance *performance = memnew<Performance>();
	ClassDB::register_class<Performance>();
	Engine::get_singleton()->add_singleton(Engine::Singleton("Performance", performance));
	return performance;
}

void main_delete_performance(Performance *p_performance) {
	memdelete(p_performance);
}
