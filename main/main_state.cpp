// The start-up state's storage and its values before the first set-up step.
#include "main/main_state.h"

namespace MainState {

Engine *engine_instance;
InputMap *input_map_instance;
ProjectSettings *project_settings_instance;
TranslationServer *translation_server_instance;
Performance *performance_instance;
PackRegistry *pack_registry_instance;
ZipArchive *zip_archive_instance;
MessageQueue *message_queue_instance;
RenderingServer *rendering_server_instance;
DisplayServer *display_server_instance;
AccessibilityServer *accessibility_server_instance;
ThemeDB *theme_db_instance;

TextServerManager *text_server_manager_instance;
Input *input_instance;
AudioServer *audio_server_instance;
MovieWriter *movie_writer;
CameraServer *camera_server_instance;
int32_t text_driver_index;
bool _start_success;

const String headless_driver_name = "headless";
const String embedded_driver_name = "embedded";
const String dummy_audio_driver_name = "Dummy";

String display_driver_name;
String text_driver_name;
String tablet_driver_name;
String accessibility_driver_name;
String locale_override;
String log_file_override;

WindowSize requested_window_size;
bool resolution_requested;
int32_t requested_window_mode;
bool fullscreen_requested;
bool maximized_requested;
bool windowed_requested;
bool always_on_top_requested;
int32_t requested_screen;
bool screen_requested;
WindowPosition requested_window_position;
bool window_position_requested;
uint32_t requested_window_flags;
int32_t requested_vsync_mode;
int32_t requested_screen_orientation;
int64_t parent_window_id;
bool single_window_requested;
int32_t accessibility_mode;
bool accessibility_mode_requested;

int32_t audio_driver_index;
int32_t audio_output_latency_override;
int32_t cmdline_max_fps;
int32_t cmdline_fixed_fps;
int32_t frame_delay_msec;
int64_t quit_after_iterations;
int64_t editor_process_id;
bool render_loop_disabled;
bool vsync_disabled;
bool print_fps_requested;
bool gpu_profile_requested;
bool profiling_requested;
bool help_requested;

int32_t frame_nesting;
uint64_t last_frame_ticks;
uint32_t second_accumulator_usec;
uint32_t frames_this_second;
bool redraw_requested;
int32_t hide_fps_prints;
uint64_t physics_time_max_usec;
uint64_t process_time_max_usec;

void reset() {
	engine_instance = nullptr;
	input_map_instance = nullptr;
	project_settings_instance = nullptr;
	translation_server_instance = nullptr;
	performance_instance = nullptr;
	pack_registry_instance = nullptr;
	zip_archive_instance = nullptr;
	message_queue_instance = nullptr;
	rendering_server_instance = nullptr;
	display_server_instance = nullptr;
	accessibility_server_instance = nullptr;
	theme_db_instance = nullptr;

	text_server_manager_instance = nullptr;
	input_instance = nullptr;
	audio_server_instance = nullptr;
	movie_writer = nullptr;
	camera_server_instance = nullptr;
	text_driver_index = -1;
	_start_success = false;

	display_driver_name = String();
	text_driver_name = String();
	tablet_driver_name = String();
	accessibility_driver_name = String();
	locale_override = String();
	log_file_override = String();

	// The default viewport size of a new project.
	requested_window_size = { 1152, 648 };
	resolution_requested = false;
	requested_window_mode = 0;
	fullscreen_requested = false;
	maximized_requested = false;
	windowed_requested = false;
	always_on_top_requested = false;
	// The primary screen.
	requested_screen = -2;
	screen_requested = false;
	requested_window_position = WindowPosition();
	window_position_requested = false;
	requested_window_flags = 0;
	// Vertical sync enabled.
	requested_vsync_mode = 1;
	requested_screen_orientation = 0;
	parent_window_id = 0;
	single_window_requested = false;
	accessibility_mode = 0;
	accessibility_mode_requested = false;

	audio_driver_index = -1;
	audio_output_latency_override = 0;
	cmdline_max_fps = -1;
	cmdline_fixed_fps = -1;
	frame_delay_msec = 0;
	quit_after_iterations = 0;
	editor_process_id = 0;
	render_loop_disabled = false;
	vsync_disabled = false;
	print_fps_requested = false;
	gpu_profile_requested = false;
	profiling_requested = false;
	help_requested = false;

	frame_nesting = 0;
	last_frame_ticks = 0;
	second_accumulator_usec = 0;
	frames_this_second = 0;
	redraw_requested = false;
	// The first seconds' figures include start-up and would mislead.
	hide_fps_prints = 3;
	physics_time_max_usec = 0;
	process_time_max_usec = 0;
}

// The initial values come from reset(), so that they are written in one place.
const bool main_state_initial_values_set = (reset(), true);

} // namespace MainState
