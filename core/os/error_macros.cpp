// Failed-check reporting: the report functions, the handler list and the check macros.
#include "core/os/error_macros.h"

#include "core/core_globals.h"
#include "core/object/script_language.h"
#include "core/os/os.h"
#include "core/string/string.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::recursive_mutex &global_mutex() {
	static std::recursive_mutex mutex;
	return mutex;
}

ErrorHandlerRecord *error_handlers = nullptr;
thread_local bool is_printing_error = false;

// The direct road, taken before set-up, without an OS and on re-entry. It obeys the error-printing
// switch as the loggers do, so a program that turns error output off is quiet from the start.
void print_report_to_stderr(const char *p_function, const char *p_file, int p_line, const char *p_shown,
		ErrorType p_type, const char *p_preamble = nullptr) {
	if (!CoreGlobals::print_error_messages) {
		return;
	}
	if (p_preamble) {
		std::fputs(p_preamble, stderr);
	}
	std::fprintf(stderr, "%s: %s\n", error_type_name(p_type), p_shown);
	if (p_function && p_file) {
		std::fprintf(stderr, "   at: %s (%s:%i)\n", p_function, p_file, p_line);
	}
}

void unlink_error_handler(const ErrorHandlerRecord *p_handler) {
	ErrorHandlerRecord *previous = nullptr;
	for (ErrorHandlerRecord *record = error_handlers; record; record = record->next) {
		if (record != p_handler) {
			previous = record;
			continue;
		}
		(previous ? previous->next : error_handlers) = record->next;
		return;
	}
}

} // namespace

const char *error_type_name(ErrorType p_type) {
	static const char *const names[] = { "ERROR", "WARNING", "SCRIPT ERROR", "SHADER ERROR" };
	const uint32_t index = static_cast<uint32_t>(p_type);
	return index < 4 ? names[index] : "UNKNOWN ERROR";
}

void global_lock() {
	global_mutex().lock();
}

void global_unlock() {
	global_mutex().unlock();
}

void add_error_handler(ErrorHandlerRecord *p_handler) {
	global_lock();
	unlink_error_handler(p_handler);
	global_unlock();

	global_lock();
	p_handler->next = error_handlers;
	error_handlers = p_handler;
	global_unlock();
}

void remove_error_handler(const ErrorHandlerRecord *p_handler) {
	global_lock();
	unlink_error_handler(p_handler);
	global_unlock();
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const char *p_message, bool p_editor_notify, ErrorType p_type) {
	const char *shown = (p_message && p_message[0] != '\0') ? p_message : p_error;

	if (!CoreGlobals::set_up) {
		print_report_to_stderr(p_function, p_file, p_line, shown, p_type);
		return;
	}
	if (is_printing_error) {
		print_report_to_stderr(p_function, p_file, p_line, shown, p_type,
				"While attempting to print an error, another error was printed:\n");
		return;
	}

	is_printing_error = true;
	if (OS *os = OS::get_singleton()) {
		// The loggers choose the shown text themselves, so the message goes on unchanged.
		const Vector<Ref<ScriptBacktrace>> backtraces = ScriptServer::capture_script_backtraces(false);
		os->print_error(p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_type, backtraces);
	} else {
		print_report_to_stderr(p_function, p_file, p_line, shown, p_type);
	}

	global_lock();
	for (ErrorHandlerRecord *record = error_handlers; record; record = record->next) {
		record->callback(record->user_data, p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_type);
	}
	global_unlock();
	is_printing_error = false;
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		bool p_editor_notify, ErrorType p_type) {
	report_error(p_function, p_file, p_line, p_error, "", p_editor_notify, p_type);
}

void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		bool p_editor_notify, ErrorType p_type) {
	report_error(p_function, p_file, p_line, p_error.utf8().get_data(), "", p_editor_notify, p_type);
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		const String &p_message, bool p_editor_notify, ErrorType p_type) {
	report_error(p_function, p_file, p_line, p_error, p_message.utf8().get_data(), p_editor_notify, p_type);
}

void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		const String &p_message, bool p_editor_notify, ErrorType p_type) {
	report_error(p_function, p_file, p_line, p_error.utf8().get_data(), p_message.utf8().get_data(),
			p_editor_notify, p_type);
}

void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_text, const char *p_size_text, const char *p_message, bool p_editor_notify,
		bool p_fatal) {
	String text = p_fatal ? "FATAL: " : "";
	text += "Index ";
	text += p_index_text;
	text += " = ";
	text += int_to_string(p_index);
	text += " is out of bounds (";
	text += p_size_text;
	text += " = ";
	text += int_to_string(p_size);
	text += ").";
	report_error(p_function, p_file, p_line, text.utf8().get_data(), p_message, p_editor_notify, ERROR_TYPE_ERROR);
}

void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_text, const char *p_size_text, const String &p_message, bool p_editor_notify,
		bool p_fatal) {
	report_index_error(p_function, p_file, p_line, p_index, p_size, p_index_text, p_size_text,
			p_message.utf8().get_data(), p_editor_notify, p_fatal);
}

void flush_standard_output() {
	std::fflush(stdout);
}

void crash_now() {
	std::abort();
}
