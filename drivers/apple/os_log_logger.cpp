// OsLogLogger: formatting of entries and their hand-over to syslog.
#include "drivers/apple/os_log_logger.h"

#include "core/object/script_backtrace.h"
#include "core/os/memory.h"

#include <cstdio>
#include <syslog.h>
#include <unistd.h>

namespace {

constexpr const char *OS_LOG_CATEGORY_ENGINE = "engine";

int syslog_priority(OsLogLogger::Level p_level) {
	switch (p_level) {
		case OsLogLogger::LEVEL_INFO:
			return LOG_INFO;
		case OsLogLogger::LEVEL_DEFAULT:
			return LOG_NOTICE;
		case OsLogLogger::LEVEL_ERROR:
			return LOG_ERR;
	}
	return LOG_NOTICE;
}

// Machines without a log daemon have no /dev/log: the entry is dropped without a word, since the
// C library would otherwise fall back to the console.
void syslog_sink(const char *p_subsystem, const char *p_category, OsLogLogger::Level p_level, const char *p_text) {
	if (access("/dev/log", W_OK) != 0) {
		return;
	}
	openlog(p_subsystem, LOG_PID, LOG_USER);
	if (p_category[0] == '\0') {
		syslog(syslog_priority(p_level), "%s", p_text);
	} else {
		syslog(syslog_priority(p_level), "%s: %s", p_category, p_text);
	}
}

} // namespace

OsLogLogger::OsLogLogger(const char *p_subsystem) {
	if (p_subsystem == nullptr) {
		subsystem = CharString(FALLBACK_SUBSYSTEM);
		const String note = String("Missing subsystem for os_log logging; using ") + FALLBACK_SUBSYSTEM;
		write("", LEVEL_INFO, note.utf8().get_data());
		return;
	}
	subsystem = CharString(p_subsystem);
}

void OsLogLogger::write(const char *p_category, Level p_level, const char *p_text) const {
	Sink target = sink ? sink : syslog_sink;
	target(subsystem.get_data(), p_category, p_level, p_text);
}

void OsLogLogger::logv(const char *p_format, va_list p_list, bool p_err) {
	char static_buffer[1024] = {};
	char *buffer = static_buffer;
	va_list list_copy;
	va_copy(list_copy, p_list);
	const int length = vsnprintf(buffer, sizeof(static_buffer), p_format, p_list);
	if (length >= static_cast<int>(sizeof(static_buffer))) {
		buffer = static_cast<char *>(Memory::alloc_static(static_cast<uint64_t>(length) + 1));
		vsnprintf(buffer, static_cast<size_t>(length) + 1, p_format, list_copy);
	}
	va_end(list_copy);
	if (length >= 0) {
		write(OS_LOG_CATEGORY_ENGINE, p_err ? LEVEL_ERROR : LEVEL_INFO, buffer);
	}
	if (buffer != static_buffer) {
		Memory::free_static(buffer);
	}
}

void OsLogLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool, ErrorType p_type, const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	const char *category = "ERROR";
	Level level = LEVEL_ERROR;
	int indent = 3;
	switch (p_type) {
		case ERROR_TYPE_WARNING:
			category = "WARNING";
			level = LEVEL_DEFAULT;
			indent = 5;
			break;
		case ERROR_TYPE_SCRIPT:
			category = "SCRIPT ERROR";
			indent = 10;
			break;
		case ERROR_TYPE_SHADER:
			category = "SHADER ERROR";
			indent = 10;
			break;
		case ERROR_TYPE_ERROR:
			break;
		default:
			indent = 11;
			break;
	}
	const char *detail = (p_rationale && p_rationale[0] != '\0') ? p_rationale : p_code;
	String backtraces;
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		if (backtrace.is_valid() && !backtrace->is_empty()) {
			backtraces += "\n" + backtrace->format(indent, 4);
		}
	}
	String entry = String::utf8(p_file) + ":" + int_to_string(p_line) + ":" + String::utf8(p_function) +
			"(): " + String::utf8(detail) + " " + String::utf8(p_code);
	entry += backtraces;
	write(category, level, entry.utf8().get_data());
}
