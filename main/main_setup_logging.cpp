// The log file of a run: the command line's path, else the project's when file logging is on.
#include "main/main_setup_steps.h"

#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/logger.h"
#include "core/os/os.h"
#include "main/main_setup_settings.h"
#include "main/main_state.h"

void main_setup_file_logging() {
	main_define_settings(MAIN_SETTINGS_FILE_LOGGING);
	const bool override_path = !MainState::log_file_override.is_empty();
	// Without a file backend for the target's kind no log file can be written.
	if (FileAccess::get_creator(override_path ? FileAccess::ACCESS_FILESYSTEM : FileAccess::ACCESS_USERDATA) == nullptr) {
		return;
	}
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (override_path) {
		OS::get_singleton()->add_logger(memnew<RotatedFileLogger>(MainState::log_file_override, 1));
		return;
	}
	if (!bool(settings->get_setting_with_override("debug/file_logging/enable_file_logging"))) {
		return;
	}
	const String path = settings->get_setting_with_override("debug/file_logging/log_path");
	const int max_files = int(settings->get_setting_with_override("debug/file_logging/max_log_files"));
	OS::get_singleton()->add_logger(memnew<RotatedFileLogger>(path, max_files));
}
