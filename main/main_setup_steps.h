// Steps of the first set-up step that have files of their own (main/ only).
#pragma once

class String;

// Physics rate and steps, jitter fix and frame-rate limit, from the project and "--max-fps".
void main_setup_physics_and_frame_rate();
// Reports that no project could be loaded, with the hint that fits what lies in the starting directory.
void main_setup_report_project_error(const String &p_execpath, const String &p_starting_directory);
// A log file when "--log-file" or the project asks for one.
void main_setup_file_logging();
// The window size, flags, mode, position and screen the second step asks the display server for.
void main_setup_window_request();
// The audio driver by name, or the dummy driver that mixes on demand while a movie is recorded.
void main_setup_audio_driver();
