// UnixTerminalLogger: the two-line report with a label and colours chosen by the error type.
#include "drivers/unix/unix_terminal_logger.h"

#include "core/object/script_backtrace.h"

#include <cstdio>
#include <unistd.h>

namespace {

struct TerminalReportStyle {
	const char *label;
	const char *label_colour;
	const char *detail_colour;
	// Lines "at: " up under the message of the first line.
	int indent;
};

TerminalReportStyle terminal_report_style(ErrorType p_type) {
	switch (p_type) {
		case ERROR_TYPE_ERROR:
			return { "ERROR", "\E[1;31m", "\E[0;91m", 3 };
		case ERROR_TYPE_WARNING:
			return { "WARNING", "\E[1;33m", "\E[0;93m", 5 };
		case ERROR_TYPE_SCRIPT:
			return { "SCRIPT ERROR", "\E[1;35m", "\E[0;95m", 10 };
		case ERROR_TYPE_SHADER:
			return { "SHADER ERROR", "\E[1;36m", "\E[0;96m", 10 };
	}
	return { "UNKNOWN ERROR", "\E[1;31m", "\E[0;91m", 11 };
}

} // namespace

void UnixTerminalLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
		const char *p_rationale, bool, ErrorType p_type, const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) {
	if (!should_log(true)) {
		return;
	}
	const char *detail = (p_rationale && p_rationale[0] != '\0') ? p_rationale : p_code;
	TerminalReportStyle style = terminal_report_style(p_type);
	const bool colours = isatty(fileno(stdout));
	const char *grey = colours ? "\E[0;90m" : "";
	const char *reset = colours ? "\E[0m" : "";
	if (!colours) {
		style.label_colour = "";
		style.detail_colour = "";
	}
	char indent[16] = {};
	for (int i = 0; i < style.indent; i++) {
		indent[i] = ' ';
	}

	logf_error("%s%s:%s %s\n", style.label_colour, style.label, style.detail_colour, detail);
	logf_error("%s%sat: %s (%s:%i)%s\n", grey, indent, p_function, p_file, p_line, reset);
	for (const Ref<ScriptBacktrace> &backtrace : p_script_backtraces) {
		if (backtrace.is_valid() && !backtrace->is_empty()) {
			logf_error("%s%s%s\n", grey, backtrace->format(style.indent, 4).utf8().get_data(), reset);
		}
	}
}
