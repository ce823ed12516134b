// The variables the start-up steps, the frame function and the clean-up share (main/ only).
#pragma once

#include "core/string/string.h"

#include <cstdint>

class AccessibilityServer;
class AudioServer;
class CameraServer;
class DisplayServer;
class Engine;
class Input;
class InputMap;
class MainFrameTimer;
class MessageQueue;
class MovieWriter;
class PackRegistry;
class Performance;
class ProjectSettings;
class RenderingServer;
class TextServerManager;
class ThemeDB;
class TranslationServer;
class ZipArchive;

// Written on the main thread only, one step after the other: nothing here is locked.
namespace MainState {

// Owned objects: created by the set-up steps, destroyed by clean-up or the failure exit of setup.
extern Engine *engine_instance;
extern InputMap *input_map_instance;
extern ProjectSettings *project_settings_instance;
extern TranslationServer *translation_server_instance;
extern Performance *performance_instance;
extern PackRegistry *pack_registry_instance;
// Owned by the pack registry once added to it.
extern ZipArchive *zip_archive_instance;
extern MessageQueue *message_queue_instance;
extern RenderingServer *rendering_server_instance;
extern DisplayServer *display_server_instance;
extern AccessibilityServer *accessibility_server_instance;
extern ThemeDB *theme_db_instance;

// Owned by the second set-up step.
extern TextServerManager *text_server_manager_instance;
extern Input *input_instance;
extern AudioServer *audio_server_instance;
extern MovieWriter *movie_writer;
extern CameraServer *camera_server_instance;
extern int32_t text_driver_index;
extern bool _start_success;

// Defined with the timer itself, which needs the complete type.
extern MainFrameTimer main_frame_timer;

extern const String headless_driver_name;
extern const String embedded_driver_name;
extern const String dummy_audio_driver_name;

// Driver and locale choices; empty means the project's or the default choice applies.
extern String display_driver_name;
extern String text_driver_name;
extern String tablet_driver_name;
extern String accessibility_driver_name;
extern String locale_override;
extern String log_file_override;

// The window request the second set-up step hands to the display server.
struct WindowSize {
	int32_t width = 0;
	int32_t height = 0;
};
struct WindowPosition {
	float x = 0;
	float y = 0;
};
extern WindowSize requested_window_size;
extern bool resolution_requested;
extern int32_t requested_window_mode;
extern bool fullscreen_requested;
extern bool maximized_requested;
extern bool windowed_requested;
extern bool always_on_top_requested;
extern int32_t requested_screen;
extern bool screen_requested;
extern WindowPosition requested_window_position;
extern bool window_position_requested;
extern uint32_t requested_window_flags;
extern int32_t requested_vsync_mode;
extern int32_t requested_screen_orientation;
extern int64_t parent_window_id;
extern bool single_window_requested;
extern int32_t accessibility_mode;
extern bool accessibility_mode_requested;

// Audio, frame pacing and run control.
extern int32_t audio_driver_index;
extern int32_t audio_output_latency_override;
extern int32_t cmdline_max_fps;
extern int32_t cmdline_fixed_fps;
extern int32_t frame_delay_msec;
extern int64_t quit_after_iterations;
extern int64_t editor_process_id;
extern bool render_loop_disabled;
extern bool vsync_disabled;
extern bool print_fps_requested;
extern bool gpu_profile_requested;
extern bool profiling_requested;
extern bool help_requested;

// Frame statistics of the frame function.
extern int32_t frame_nesting;
extern uint64_t last_frame_ticks;
extern uint32_t second_accumulator_usec;
extern uint32_t frames_this_second;
extern bool redraw_requested;
extern int32_t hide_fps_prints;
extern uint64_t physics_time_max_usec;
extern uint64_t process_time_max_usec;

// Puts every variable but the constants back to its value before setup; the owned pointers are
// forgotten, not freed. For a process that runs the start-up steps more than once (tests).
void reset();

} // namespace MainState
