// UnixTerminalLogger: byte-exact reports on a pseudo-terminal and plain ones when redirected.
#include "drivers/unix/unix_terminal_logger.h"

#include "core/core_globals.h"
#include "core/object/script_backtrace.h"
#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>

namespace {

// The report's standard-error text, with standard output a terminal or a file.
std::string report_text(bool p_terminal, ErrorType p_type, const char *p_message, const char *p_code = "code") {
	int master = -1;
	int target = -1;
	TempDir dir;
	if (p_terminal) {
		EXPECT_EQ(openpty(&master, &target, nullptr, nullptr, nullptr), 0);
	} else {
		target = open(dir.path("out").c_str(), O_CREAT | O_WRONLY, 0600);
	}
	std::string text;
	{
		StreamSwap swap(STDOUT_FILENO, target);
		UnixTerminalLogger logger;
		text = captured_stderr([&] {
			logger.log_error("f", "a.cpp", 7, p_code, p_message, false, p_type, Vector<Ref<ScriptBacktrace>>());
		});
	}
	close(target);
	if (master >= 0) {
		close(master);
	}
	return text;
}

TEST(UnixTerminalLoggerTest, ColoursOnATerminal) {
	const bool saved = CoreGlobals::print_error_messages;
	CoreGlobals::print_error_messages = true;
	struct Case {
		ErrorType type;
		std::string first_line;
		const char *indent;
	};
	const Case cases[] = {
		{ ERROR_TYPE_ERROR, "\E[1;31mERROR:\E[0;91m m\n", "   " },
		{ ERROR_TYPE_WARNING, "\E[1;33mWARNING:\E[0;93m m\n", "     " },
		{ ERROR_TYPE_SCRIPT, "\E[1;35mSCRIPT ERROR:\E[0;95m m\n", "          " },
		{ ERROR_TYPE_SHADER, "\E[1;36mSHADER ERROR:\E[0;96m m\n", "          " },
		{ ErrorType(9), "\E[1;31mUNKNOWN ERROR:\E[0;91m m\n", "           " },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.first_line);
		EXPECT_EQ(report_text(true, c.type, "m"),
				c.first_line + "\E[0;90m" + c.indent + "at: f (a.cpp:7)\E[0m\n");
	}
	CoreGlobals::print_error_messages = saved;
}

TEST(UnixTerminalLoggerTest, PlainWhenRedirectedAndCodeWithoutMessage) {
	const bool saved = CoreGlobals::print_error_messages;
	CoreGlobals::print_error_messages = true;
	EXPECT_EQ(report_text(false, ERROR_TYPE_WARNING, "m"), "WARNING: m\n     at: f (a.cpp:7)\n");
	EXPECT_EQ(report_text(false, ERROR_TYPE_ERROR, ""), "ERROR: code\n   at: f (a.cpp:7)\n");
	EXPECT_EQ(report_text(false, ERROR_TYPE_ERROR, nullptr), "ERROR: code\n   at: f (a.cpp:7)\n");
	CoreGlobals::print_error_messages = false;
	EXPECT_EQ(report_text(false, ERROR_TYPE_ERROR, "m"), "");
	CoreGlobals::print_error_messages = saved;
}

} // namespace
