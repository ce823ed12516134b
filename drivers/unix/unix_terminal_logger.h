// UnixTerminalLogger: error reports in colour on a terminal, plain when the output is redirected.
#pragma once

#include "core/io/logger.h"

class UnixTerminalLogger : public StdLogger {
public:
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale,
			bool p_editor_notify, ErrorType p_type, const Vector<Ref<ScriptBacktrace>> &p_script_backtraces) override;
	~UnixTerminalLogger() override = default;
};
