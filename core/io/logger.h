// Loggers: the sinks of the engine's console output and error reports.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"
#include "core/templates/vector.h"

#include <cstdarg>

class FileAccess;
class ScriptBacktrace;

class Logger {
protected:
	static bool should_log(bool p_err);

public:
	virtual void logv(const char *p_format, va_list p_list, bool p_err) __attribute__((format(printf, 2, 0))) = 0;
	// Writes the report in its two lines, then each script backtrace that has frames.
	virtual void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
			const char *p_rationale, bool p_editor_notify, ErrorType p_type,
			const Vector<Ref<ScriptBacktrace>> &p_script_backtraces);
	virtual ~Logger() = default;
	// Gives up the files and objects the logger holds, before the object database is checked at
	// exit; later lines are dropped by such a logger.
	virtual void close_files() {}

	void logf_error(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
};

// Errors to standard error, everything else to standard output.
class StdLogger : public Logger {
public:
	void logv(const char *p_format, va_list p_list, bool p_err) override __attribute__((format(printf, 2, 0)));
};

// Writes one log file per run. The file of the previous run is kept as a backup named with the
// moment of rotation; only the newest backups are kept. Terminal escape sequences never reach the file.
class RotatedFileLogger : public Logger {
	String base_path;
	int max_files;
	Ref<FileAccess> file;
	// The compiled escape-sequence pattern; null when regular expressions are not part of the engine.
	Ref<RefCounted> strip_regex;

	void clear_old_backups();
	void rotate_file();

public:
	explicit RotatedFileLogger(const String &p_base_path, int p_max_files = 10);
	~RotatedFileLogger() override;

	void close_files() override;
	void logv(const char *p_format, va_list p_list, bool p_err) override __attribute__((format(printf, 2, 0)));
};

// Owns its loggers and hands every line and report to each of them in order.
class CompositeLogger : public Logger {
	Vector<Logger *> loggers;

public:
	explicit CompositeLogger(const Vector<Logger *> &p_loggers);
	~CompositeLogger() override;

	void logv(const char *p_format, va_list p_list, bool p_err) override __attribute__((format(printf, 2, 0)));
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
			const char *p_rationale, bool p_editor_notify, ErrorType p_type,
			const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) override;

	void close_files() override;

	// The composite owns the logger from now on.
	void add_logger(Logger *p_logger);
};
