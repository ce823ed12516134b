// Loggers: report formatting, the standard streams, the rotated log file and the composite.
#include "core/io/logger.h"

#include "core/core_globals.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/object/script_backtrace.h"
#include "core/os/memory.h"
#include "core/os/time.h"

#include <algorithm>
#include <cstdio>

namespace {

// Terminal escape sequences: ESC, '[', digits and semicolons, then the letter that ends them. The
// regular expressions live in a module, so the pattern is made and used through the class database;
// an engine built without the module keeps the sequences.
Ref<RefCounted> make_escape_pattern() {
	static const StringName regex_class("RegEx");
	if (!ClassDB::class_exists(regex_class)) {
		return Ref<RefCounted>();
	}
	Ref<RefCounted> pattern(Object::cast_to<RefCounted>(ClassDB::instantiate(regex_class)));
	if (pattern.is_null()) {
		return pattern;
	}
	static const StringName compile_method("compile");
	const Variant source = "\033\\[((?:\\d|;)*)([a-zA-Z])";
	const Variant show_error = true;
	const Variant *args[] = { &source, &show_error };
	CallableCallError call_error;
	pattern->callp(compile_method, args, 2, call_error);
	return pattern;
}

} // namespace

bool Logger::should_log(bool p_err) {
	return p_err ? CoreGlobals::print_error_messages : CoreGlobals::print_to_stdout;
}

void Logger::logf_error(const char *p_format, ...) {
	if (!CoreGlobals::print_error_messages) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	logv(p_format, list, true);
	va_end(list);
}

void Logger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool, ErrorType p_type, const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!CoreGlobals::print_error_messages) {
		return;
	}
	const char *shown = (p_rationale && p_rationale[0] != '\0') ? p_rationale : p_code;
	logf_error("%s: %s\n", error_type_name(p_type), shown);
	logf_error("   at: %s (%s:%i)\n", p_function, p_file, p_line);
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		if (backtrace.is_valid() && !backtrace->is_empty()) {
			logf_error("%s\n", backtrace->format(3, 4).utf8().get_data());
		}
	}
}

void StdLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err)) {
		return;
	}
	if (p_err) {
		vfprintf(stderr, p_format, p_list);
		return;
	}
	vprintf(p_format, p_list);
	if (CoreGlobals::flush_stdout_on_print) {
		fflush(stdout);
	}
}

RotatedFileLogger::RotatedFileLogger(const String &p_base_path, int p_max_files) :
		base_path(p_base_path.simplify_path()), max_files(std::max(p_max_files, 1)) {
	rotate_file();

	strip_regex = make_escape_pattern();
}

RotatedFileLogger::~RotatedFileLogger() = default;

void RotatedFileLogger::clear_old_backups() {
	const int max_backups = max_files - 1;
	const String basename = base_path.get_file().get_basename();
	const String extension = base_path.get_extension();

	Ref<DirAccess> da = DirAccess::open(base_path.get_base_dir());
	if (da.is_null()) {
		return;
	}

	// Timestamps compare like code points, so sorting puts the oldest backups first.
	PackedStringArray backups;
	da->list_dir_begin();
	for (String name = da->_get_next(); !name.is_empty(); name = da->_get_next()) {
		if (!da->current_is_dir() && name.begins_with(basename) && name.get_extension() == extension &&
				name != base_path.get_file()) {
			backups.push_back(name);
		}
	}
	da->list_dir_end();
	std::sort(backups.ptrw(), backups.ptrw() + backups.size());

	if (backups.size() < max_backups) {
		return;
	}
	const int64_t to_delete = backups.size() - max_files + 1;
	for (int64_t i = 0; i < to_delete; i++) {
		da->remove(backups[i]);
	}
}

void RotatedFileLogger::rotate_file() {
	file.unref();

	if (FileAccess::exists(base_path)) {
		if (max_files > 1) {
			String timestamp = Time::get_singleton()->get_datetime_string_from_system(false, false).replace(":", ".");
			String backup_name = base_path.get_basename() + timestamp;
			if (!base_path.get_extension().is_empty()) {
				backup_name += "." + base_path.get_extension();
			}

			Ref<DirAccess> da = DirAccess::open(base_path.get_base_dir());
			if (da.is_valid()) {
				da->copy(base_path, backup_name);
			}
			clear_old_backups();
		}
	} else {
		Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_USERDATA);
		if (da.is_valid()) {
			da->make_dir_recursive(base_path.get_base_dir());
		}
	}

	file = FileAccess::open(base_path, FileAccess::WRITE);
}

void RotatedFileLogger::close_files() {
	file.unref();
	strip_regex.unref();
}

void RotatedFileLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err) || file.is_null()) {
		return;
	}

	constexpr int static_buffer_size = 512;
	char static_buf[static_buffer_size];
	char *buf = static_buf;
	va_list list_copy;
	va_copy(list_copy, p_list);
	const int len = vsnprintf(buf, static_buffer_size, p_format, p_list);
	if (len >= static_buffer_size) {
		// Never cut a long message: format it again into a buffer of its own size.
		buf = static_cast<char *>(Memory::alloc_static(static_cast<uint64_t>(len) + 1));
		vsnprintf(buf, static_cast<size_t>(len) + 1, p_format, list_copy);
	}
	va_end(list_copy);

	String text;
	text.append_utf8(buf);
	if (strip_regex.is_valid()) {
		const Variant subject = text;
		const Variant replacement = String();
		const Variant all = true;
		const Variant *args[] = { &subject, &replacement, &all };
		CallableCallError call_error;
		static const StringName sub_method("sub");
		const Variant stripped = strip_regex->callp(sub_method, args, 3, call_error);
		if (call_error.error == CallableCallError::CALL_OK) {
			text = stripped;
		}
	}
	file->store_string(text);

	if (len >= static_buffer_size) {
		Memory::free_static(buf);
	}
	if (p_err || CoreGlobals::flush_stdout_on_print) {
		file->flush();
	}
}

CompositeLogger::CompositeLogger(const Vector<Logger *> &p_loggers) :
		loggers(p_loggers) {}

CompositeLogger::~CompositeLogger() {
	for (Logger *logger : loggers) {
		memdelete(logger);
	}
}

void CompositeLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err)) {
		return;
	}
	for (Logger *logger : loggers) {
		va_list list_copy;
		va_copy(list_copy, p_list);
		logger->logv(p_format, list_copy, p_err);
		va_end(list_copy);
	}
}

void CompositeLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool p_editor_notify, ErrorType p_type,
		const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!CoreGlobals::print_error_messages) {
		return;
	}
	for (Logger *logger : loggers) {
		logger->log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_type,
				p_script_backtraces);
	}
}

void CompositeLogger::add_logger(Logger *p_logger) {
	loggers.push_back(p_logger);
}

void CompositeLogger::close_files() {
	for (Logger *logger : loggers) {
		logger->close_files();
	}
}
