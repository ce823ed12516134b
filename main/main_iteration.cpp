// Main::iteration: one frame of the engine, paced by the main frame timer, and its small helpers.
#include "main/main.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_stand_ins.h"
#include "core/input/input.h"
#include "core/object/message_queue.h"
#include "core/object/script_language.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"
#include "main/main_state.h"
#include "main/main_timer.h"
#include "main/performance.h"
#include "scene/main/scene_tree.h"
#include "servers/audio/audio_server.h"
#include "servers/display/display_server.h"
#include "servers/movie_writer/movie_writer.h"
#include "servers/rendering/rendering_server.h"

using namespace MainState;

namespace {

void iteration_flush_input_if_agile() {
	Input *input = Input::get_singleton();
	if (input && input->is_agile_event_flushing()) {
		input->flush_buffered_events();
	}
}

void iteration_flush_messages() {
	if (message_queue_instance) {
		message_queue_instance->flush();
	}
}

// Draws when a window or output can show it, or when the device still has frees to release.
void iteration_draw(double p_frame_step) {
	RenderingServer *rendering = RenderingServer::get_singleton();
	const DisplayServer *display = DisplayServer::get_singleton();
	if (!rendering || !display) {
		return;
	}
	// No RenderingDevice exists in this runtime, so there are never pending frees to release.
	const bool pending = false;
	const bool loop_on = (display->can_any_window_draw() || display->has_additional_outputs()) &&
			rendering->is_render_loop_enabled();
	if (!pending && !loop_on) {
		return;
	}
	const bool swap = loop_on || redraw_requested;
	if (redraw_requested || !OS::get_singleton()->is_in_low_processor_usage_mode()) {
		rendering->draw(swap, p_frame_step);
		Engine::get_singleton()->increment_frames_drawn();
		redraw_requested = false;
	} else if (rendering->has_changed()) {
		rendering->draw(swap, p_frame_step);
		Engine::get_singleton()->increment_frames_drawn();
	}
}

bool iteration_print_fps_setting() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings->has_setting("debug/settings/stdout/print_fps") &&
			bool(settings->get_setting_with_override("debug/settings/stdout/print_fps"));
}

// The milliseconds per frame cut (not rounded) to two decimals.
String iteration_mspf_text(uint32_t p_frames) {
	const String text = String::num(1000.0 / p_frames);
	const int dot = text.find_char('.');
	if (dot == -1) {
		return text + ".00";
	}
	return (text + "00").substr(0, dot + 3);
}

void iteration_once_per_second() {
	if (hide_fps_prints > 0) {
		hide_fps_prints--;
	} else if (print_fps_requested || iteration_print_fps_setting()) {
		print_line(vformat("Project FPS: %d (%s mspf)", frames_this_second, iteration_mspf_text(frames_this_second)));
	}
	if (performance_instance) {
		performance_instance->set_process_time(process_time_max_usec / 1000000.0);
		performance_instance->set_physics_process_time(physics_time_max_usec / 1000000.0);
		performance_instance->set_navigation_process_time(0);
	}
	process_time_max_usec = 0;
	physics_time_max_usec = 0;
	second_accumulator_usec %= 1000000;
	frames_this_second = 0;
}

// The once-per-frame turn of the extensions, the script languages and the audio server. The
// debugger's frame tick joins them once the debugger exists.
void iteration_per_frame_services() {
	if (ZMExtensionManager *extensions = ZMExtensionManager::get_singleton()) {
		extensions->run_frame_callbacks();
	}
	for (int i = 0; i < ScriptRegistry::get_language_count(); i++) {
		ScriptRegistry::get_language(i)->frame();
	}
	if (AudioServer *audio = AudioServer::get_singleton()) {
		audio->update();
	}
}

} // namespace

bool Main::is_in_frame() {
	return frame_nesting > 0;
}

void Main::request_redraw() {
	redraw_requested = true;
}

void Main::steal_focus_callback() {
	if (editor_process_id != 0 && DisplayServer::get_singleton()) {
		DisplayServer::get_singleton()->enable_for_stealing_focus(editor_process_id);
	}
}

bool Main::iteration() {
	frame_nesting++;
	OS *os = OS::get_singleton();
	Engine *engine = Engine::get_singleton();
	const uint64_t ticks = os->get_ticks_usec();
	engine->frame_ticks = ticks;
	main_frame_timer.set_frame_start_usec(ticks);
	main_frame_timer.set_fixed_fps(cmdline_fixed_fps);

	const uint32_t elapsed = uint32_t(ticks - last_frame_ticks);
	const int32_t ticks_per_second = engine->get_physics_ticks_in_force();
	const double physics_step = 1.0 / ticks_per_second;
	const double time_scale = engine->get_time_scale_in_force();

	const FrameAdvance advance = main_frame_timer.advance(physics_step, ticks_per_second);
	engine->process_step = advance.process_step;
	engine->physics_interpolation_fraction = advance.interpolation_fraction;
	second_accumulator_usec += elapsed;
	last_frame_ticks = ticks;

	// Without a fixed rate the engine's step limit applies, and the dropped steps' time is not processed.
	double process_step = advance.process_step;
	int32_t steps = advance.physics_steps;
	const int32_t max_steps = engine->get_max_physics_steps_in_force();
	if (cmdline_fixed_fps == -1 && steps > max_steps) {
		process_step -= (steps - max_steps) * physics_step;
		steps = max_steps;
	}

	MainLoop *main_loop = os->get_main_loop();
	bool quit = false;
	for (int32_t i = 0; i < steps; i++) {
		iteration_flush_input_if_agile();
		engine->in_physics_frame = true;
		engine->physics_frames++;
		const uint64_t physics_start = os->get_ticks_usec();
		main_loop->iteration_prepare();
		if (main_loop->physics_process(physics_step * time_scale)) {
			quit = true;
			engine->in_physics_frame = false;
			break;
		}
		iteration_flush_messages();
		main_loop->iteration_end();
		const uint64_t spent = os->get_ticks_usec() - physics_start;
		physics_time_max_usec = spent > physics_time_max_usec ? spent : physics_time_max_usec;
		engine->in_physics_frame = false;
	}

	iteration_flush_input_if_agile();
	const uint64_t process_start = os->get_ticks_usec();
	if (main_loop->process(process_step * time_scale)) {
		quit = true;
	}
	iteration_flush_messages();
	if (RenderingServer *rendering = RenderingServer::get_singleton()) {
		rendering->sync();
	}
	iteration_draw(advance.process_step * time_scale);
	const uint64_t process_usec = os->get_ticks_usec() - process_start;
	process_time_max_usec = process_usec > process_time_max_usec ? process_usec : process_time_max_usec;

	iteration_per_frame_services();

	frames_this_second++;
	engine->process_frames++;
	if (second_accumulator_usec > 1000000) {
		engine->frames_per_second = frames_this_second;
		iteration_once_per_second();
	}
	frame_nesting--;

	if (movie_writer) {
		movie_writer->add_frame();
	}
	if (quit_after_iterations != 0 && int64_t(engine->process_frames) >= quit_after_iterations) {
		quit = true;
	}
	if (cmdline_fixed_fps != -1) {
		return quit;
	}
	const DisplayServer *display = DisplayServer::get_singleton();
	os->add_frame_delay(display ? display->window_can_draw(DisplayServer::MAIN_WINDOW_ID) : false);
	return quit;
}
