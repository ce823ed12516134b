// OsLogLogger: output and error reports to the system log, one category per kind of report.
#pragma once

#include "core/io/logger.h"

// The system log here is syslog: the subsystem name is the ident and the category prefixes each entry.
class OsLogLogger : public Logger {
public:
	enum Level {
		LEVEL_INFO,
		LEVEL_DEFAULT,
		LEVEL_ERROR,
	};

	// Receives every entry; the default writes to syslog and stays silent where there is none.
	// An empty category is the system's default log.
	using Sink = void (*)(const char *p_subsystem, const char *p_category, Level p_level, const char *p_text);

	static constexpr const char *FALLBACK_SUBSYSTEM = "org.zemlo.runtime";

private:
	CharString subsystem;

	static inline Sink sink = nullptr;

	void write(const char *p_category, Level p_level, const char *p_text) const;

public:
	explicit OsLogLogger(const char *p_subsystem);
	~OsLogLogger() override = default;

	void logv(const char *p_format, va_list p_list, bool p_err) override __attribute__((format(printf, 2, 0)));
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify, ErrorType p_type, const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) override;

	// Null restores the syslog sink.
	static void set_sink(Sink p_sink) { sink = p_sink; }
};
