// Test-only definitions of the neighbours start-up calls whose own code is not in this tree yet: the
// audio server, the movie writer, the performance monitors, the module registry and the version line.
// Each records its calls so the tests can see the start-up order.
#include "main/main.h"
#include "main/performance.h"
#include "modules/register_module_types.h"
#include "servers/audio/audio_server.h"
#include "servers/movie_writer/movie_writer.h"
#include "tests/main/main_test_neighbours.h"

namespace {

AudioServer *main_test_audio_server = nullptr;

std::string main_test_text(const String &p_text) {
	return p_text.utf8().get_data();
}

} // namespace

void AudioDriverRegistry::initialize(int32_t p_driver_index) {
	MainTestNeighbours::calls.push_back("audio driver " + std::to_string(p_driver_index));
}

AudioServer *AudioServer::get_singleton() {
	return main_test_audio_server;
}

AudioServer::AudioServer() {
	main_test_audio_server = this;
}

AudioServer::~AudioServer() {
	main_test_audio_server = nullptr;
}

void AudioServer::init() {
	MainTestNeighbours::calls.push_back("audio init");
}

void AudioServer::update() {
	MainTestNeighbours::audio_updates++;
}

void AudioServer::load_default_bus_layout() {
	MainTestNeighbours::calls.push_back("audio bus layout");
}

void AudioServer::finish() {
	MainTestNeighbours::calls.push_back("audio finish");
}

MovieWriter *MovieWriter::find_writer_for_file(const String &p_file) {
	MainTestNeighbours::calls.push_back("movie find " + main_test_text(p_file));
	return MainTestNeighbours::writer_for_any_file;
}

void MovieWriter::begin(const Vector2i &p_movie_size, uint32_t p_fps, const String &p_base_path) {
	MainTestNeighbours::calls.push_back("movie begin " + std::to_string(p_movie_size.x) + "x" +
			std::to_string(p_movie_size.y) + "@" + std::to_string(p_fps) + " " + main_test_text(p_base_path));
}

void MovieWriter::add_frame() {
	MainTestNeighbours::movie_frames++;
}

void MovieWriter::end() {
	MainTestNeighbours::calls.push_back("movie end");
}

Performance *Performance::get_singleton() {
	return nullptr;
}

void Performance::set_process_time(double p_pt) {
	MainTestNeighbours::process_time = p_pt;
}

void Performance::set_physics_process_time(double) {}

void Performance::set_navigation_process_time(double) {}

void initialize_all_modules(ModuleInitializationLevel p_level) {
	MainTestNeighbours::calls.push_back("modules up " + std::to_string(int(p_level)));
}

void uninitialize_all_modules(ModuleInitializationLevel p_level) {
	MainTestNeighbours::calls.push_back("modules down " + std::to_string(int(p_level)));
}

void Main::print_version_line(bool) {}
