// OS: the singleton's state, console routing, features, user data paths, frame pacing and base operations.
#include "core/os/os.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/logger.h"
#include "core/io/remote_filesystem_client.h"
#include "core/math/rect2.h"
#include "core/object/script_backtrace.h"
#include "core/os/midi_driver.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

thread_local bool current_thread_node_safe = false;

// The frame pacer's target, in microseconds of the OS clock; touched by the main thread only.
uint64_t frame_delay_target_ticks = 0;

// Settings read before the store exists, or absent from it, count as their defaults.
String project_setting_text(const char *p_name) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? String(settings->get_setting(p_name, String())) : String();
}

bool project_setting_flag(const char *p_name) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings && bool(settings->get_setting(p_name, false));
}

bool project_has_custom_feature(const String &p_feature) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings && settings->has_custom_feature(p_feature);
}

uint32_t engine_frame_delay_msec() {
	return Engine::get_singleton() ? Engine::get_singleton()->get_frame_delay() : 0;
}

int32_t engine_max_fps() {
	return Engine::get_singleton() ? Engine::get_singleton()->get_max_fps() : 0;
}

} // namespace

OS::OS() {
	singleton = this;
	Vector<Logger *> loggers;
	loggers.push_back(memnew<StdLogger>());
	set_logger(memnew<CompositeLogger>(loggers));
}

OS::~OS() {
	if (_logger) {
		memdelete(_logger);
	}
	if (default_rfs) {
		memdelete(default_rfs);
	}
	singleton = nullptr;
}

void OS::print(const char *p_format, ...) {
	if (!_stdout_enabled || !_logger) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	_logger->logv(p_format, list, false);
	va_end(list);
}

void OS::printerr(const char *p_format, ...) {
	if (!_stderr_enabled || !_logger) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	_logger->logv(p_format, list, true);
	va_end(list);
}

void OS::print_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, ErrorType p_type,
		const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!_stderr_enabled || !_logger) {
		return;
	}
	_logger->log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_type, p_script_backtraces);
}

void OS::close_log_files() {
	if (_logger) {
		_logger->close_files();
	}
}

void OS::set_logger(CompositeLogger *p_logger) {
	if (_logger) {
		memdelete(_logger);
	}
	_logger = p_logger;
}

void OS::add_logger(Logger *p_logger) {
	if (_logger) {
		_logger->add_logger(p_logger);
		return;
	}
	Vector<Logger *> loggers;
	loggers.push_back(p_logger);
	_logger = memnew<CompositeLogger>(loggers);
}

uint64_t OS::get_ticks_msec() const {
	return get_ticks_usec() / 1000;
}

void OS::set_restart_on_exit(bool p_restart, const List<String> &p_arguments) {
	restart_on_exit = p_restart;
	restart_commandline = p_arguments;
}

// Whether the feature is the OS identifier (its name in lower case), compared in place: every
// settings lookup with feature overrides asks.
static bool os_feature_is_identifier(const String &p_feature, const String &p_name) {
	const int length = p_name.length();
	if (p_feature.length() != length) {
		return false;
	}
	const char32_t *feature = p_feature.ptr();
	const char32_t *name = p_name.ptr();
	for (int i = 0; i < length; i++) {
		if (feature[i] != String::char_to_lower(name[i])) {
			return false;
		}
	}
	return true;
}

bool OS::has_feature(const String &p_feature) {
	if (os_feature_is_identifier(p_feature, get_name())) {
		return true;
	}
	// Texts made once: comparing two Strings starts with their lengths, a C string needs strlen.
	static const String movie = "movie";
	static const String no_threads = "nothreads";
	// This runtime is a 64-bit x86 release template with threads.
	static const String build_features[] = { "template", "template_release", "release", "single", "64", "universal",
		"x86_64", "x86", "threads" };
	if (p_feature == movie) {
		return _writing_movie;
	}
	for (const String &feature : build_features) {
		if (p_feature == feature) {
			return true;
		}
	}
	if (p_feature == no_threads) {
		return false;
	}
	if (_check_internal_feature_support(p_feature)) {
		return true;
	}
	if (has_server_feature_callback && has_server_feature_callback(p_feature)) {
		return true;
	}
	return project_has_custom_feature(p_feature);
}

String OS::get_locale_language() const {
	return get_locale().left(3).remove_char('_');
}

String OS::get_safe_dir_name(const String &p_dir_name, bool p_allow_paths) const {
	PackedStringArray invalid_chars = String(": * ? \" < > |").split(" ");
	String safe_dir_name;
	if (p_allow_paths) {
		invalid_chars.push_back("..");
		safe_dir_name = p_dir_name.replace("\\", "/").replace("//", "/").strip_edges();
	} else {
		invalid_chars.push_back("/");
		invalid_chars.push_back("\\");
		safe_dir_name = p_dir_name.strip_edges();
		if (safe_dir_name == ".") {
			safe_dir_name = "dot";
		} else if (safe_dir_name == "..") {
			safe_dir_name = "twodots";
		}
	}
	for (const String &invalid : invalid_chars) {
		safe_dir_name = safe_dir_name.replace(invalid, "-");
	}
	return safe_dir_name.rstrip(".");
}

void OS::ensure_user_data_dir() {
	const String dd = get_user_data_dir();
	if (DirAccess::dir_exists_absolute(dd)) {
		return;
	}
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	const Error err = da->make_dir_recursive(dd);
	ERR_FAIL_COND_MSG(err != OK, vformat("Error attempting to create data dir: %s.", dd));
}

void OS::remove_lock_file() {
	DirAccess::remove_absolute(get_user_data_dir().path_join(".recovery_mode_lock"));
}

bool OS::is_current_thread_node_safe() {
	return current_thread_node_safe;
}

void OS::set_current_thread_node_safe(bool p_safe) {
	current_thread_node_safe = p_safe;
}

void OS::set_cmdline(const char *p_execpath, const List<String> &p_args, const List<String> &p_user_args) {
	_execpath = String::utf8(p_execpath);
	_cmdline = p_args;
	_user_args = p_user_args;
}

PackedStringArray OS::get_connected_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		return MIDIDriver::get_singleton()->get_connected_inputs();
	}
	PackedStringArray list;
	ERR_FAIL_V_MSG(list, vformat("MIDI input isn't supported on %s.", get_name()));
}

void OS::open_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		MIDIDriver::get_singleton()->open();
		return;
	}
	ERR_PRINT(vformat("MIDI input isn't supported on %s.", get_name()));
}

void OS::close_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		MIDIDriver::get_singleton()->close();
		return;
	}
	ERR_PRINT(vformat("MIDI input isn't supported on %s.", get_name()));
}

Rect2 OS::calculate_fit_rect(const Vector2 &p_area_size, const Vector2 &p_content_size) const {
	if (p_area_size.x > p_area_size.y) {
		const real_t width = p_content_size.x * p_area_size.y / p_content_size.y;
		return Rect2((p_area_size.x - width) * 0.5f, 0, width, p_area_size.y);
	}
	const real_t height = p_content_size.y * p_area_size.x / p_content_size.x;
	return Rect2(0, (p_area_size.y - height) * 0.5f, p_area_size.x, height);
}

void OS::alert(const String &p_alert, const String &p_title) {
	fprintf(stderr, "%s: %s\n", p_title.utf8().get_data(), p_alert.utf8().get_data());
}

Error OS::open_dynamic_library(const String &, void *&, LibraryLoadOptions *) {
	return ERR_UNAVAILABLE;
}

Error OS::close_dynamic_library(void *) {
	return ERR_UNAVAILABLE;
}

Error OS::get_dynamic_library_symbol_handle(void *, const String &, void *&, bool) {
	return ERR_UNAVAILABLE;
}

String OS::get_system_font_path(const String &, int, int, bool) const {
	return String();
}

Vector<String> OS::get_system_font_path_for_text(const String &, const String &, const String &, const String &,
		int, int, bool) const {
	return Vector<String>();
}

Dictionary OS::execute_with_pipe(const String &, const List<String> &, bool) {
	return Dictionary();
}

Error OS::create_instance(const List<String> &p_arguments, int32_t *r_child_id) {
	return create_process(get_executable_path(), p_arguments, r_child_id, false);
}

Error OS::open_with_program(const String &p_program, const List<String> &p_paths) {
	return create_process(p_program, p_paths, nullptr, false);
}

Error OS::shell_show_in_file_manager(String p_path, bool) {
	p_path = p_path.trim_prefix("file://");
	if (!DirAccess::dir_exists_absolute(p_path)) {
		p_path = p_path.get_base_dir();
	}
	return shell_open("file://" + p_path);
}

String OS::get_identifier() const {
	return get_name().to_lower();
}

void OS::add_frame_delay(bool p_can_draw) {
	const uint32_t frame_delay = engine_frame_delay_msec();
	if (frame_delay) {
		delay_usec(frame_delay * 1000);
	}

	uint64_t dynamic_delay = 0;
	if (is_in_low_processor_usage_mode() || !p_can_draw) {
		dynamic_delay = get_low_processor_usage_mode_sleep_usec();
	}
	const int32_t max_fps = engine_max_fps();
	if (max_fps > 0) {
		dynamic_delay = std::max<uint64_t>(dynamic_delay, 1000000u / static_cast<uint32_t>(max_fps));
	}
	if (dynamic_delay == 0) {
		return;
	}

	// Sleeping to a target, not for a fixed time, absorbs the jitter of each frame's own work.
	frame_delay_target_ticks += dynamic_delay;
	uint64_t now = get_ticks_usec();
	if (frame_delay_target_ticks > now) {
		delay_usec(static_cast<uint32_t>(frame_delay_target_ticks - now));
	}
	now = get_ticks_usec();
	// A target that fell far behind or ran far ahead would make frames race or stall.
	frame_delay_target_ticks =
			std::min(std::max(frame_delay_target_ticks, now - dynamic_delay), now + dynamic_delay);
}

uint64_t OS::get_frame_delay(bool p_can_draw) const {
	uint64_t delay = static_cast<uint64_t>(engine_frame_delay_msec()) * 1000;
	uint64_t dynamic_delay = 0;
	if (is_in_low_processor_usage_mode() || !p_can_draw) {
		dynamic_delay = get_low_processor_usage_mode_sleep_usec();
	}
	const int32_t max_fps = engine_max_fps();
	if (max_fps > 0) {
		dynamic_delay = std::max<uint64_t>(dynamic_delay, 1000000u / static_cast<uint32_t>(max_fps));
	}
	return delay + dynamic_delay;
}

String OS::multibyte_to_string(const String &, const PackedByteArray &) const {
	return String();
}

PackedByteArray OS::string_to_multibyte(const String &, const String &) const {
	return PackedByteArray();
}

Dictionary OS::get_memory_info() const {
	Dictionary meminfo;
	meminfo["physical"] = -1;
	meminfo["free"] = -1;
	meminfo["available"] = -1;
	meminfo["stack"] = -1;
	return meminfo;
}

String OS::get_user_data_dir() const {
	const String appname = get_safe_dir_name(project_setting_text("application/config/name"));
	if (!appname.is_empty()) {
		if (project_setting_flag("application/config/use_custom_user_dir")) {
			String custom_dir = get_safe_dir_name(project_setting_text("application/config/custom_user_dir_name"), true);
			if (custom_dir.is_empty()) {
				custom_dir = appname;
			}
			return get_user_data_dir(custom_dir);
		}
		return get_user_data_dir(get_engine_dir_name().path_join("app_userdata").path_join(appname));
	}
	return get_user_data_dir(get_engine_dir_name().path_join("app_userdata").path_join("[unnamed project]"));
}

String OS::get_bundle_resources_dir() const {
	const String executable = get_executable_path();
	if (executable.is_empty()) {
		return String();
	}
	const String dir = executable.get_base_dir();
	if (dir.ends_with(".app/Contents/MacOS")) {
		return dir.get_base_dir().path_join("Resources");
	}
	return dir;
}

String OS::get_resource_dir() const {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->get_resource_path() : String();
}

int32_t OS::get_processor_count() const {
	return static_cast<int32_t>(std::thread::hardware_concurrency());
}

Error OS::sync_remote_filesystem(const String &p_host, int p_port, const String &p_password, String &r_cache_path) {
	if (default_rfs == nullptr) {
		default_rfs = memnew<RemoteFilesystemClient>();
	}
	return default_rfs->synchronize_with_server(p_host, p_port, p_password, r_cache_path);
}
