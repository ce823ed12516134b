// Test support: catching the reports raised by failed checks, on a handler or on standard error.
#pragma once

#include "core/core_globals.h"
#include "core/os/error_macros.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// Everything written to standard error while `p_action` runs. Before engine set-up (the state
// tests run in) a report prints there directly.
template <typename Action>
std::string captured_stderr(Action p_action) {
	testing::internal::CaptureStderr();
	p_action();
	return testing::internal::GetCapturedStderr();
}

// The first line of printed output: a report's text without its "at:" line.
inline std::string first_line(const std::string &p_output) {
	const size_t end = p_output.find('\n');
	return end == std::string::npos ? p_output : p_output.substr(0, end);
}

// Checks that `p_output` is one printed report of `p_text` from `p_function` in `p_file` (a path as
// reports show it); the line number is not pinned.
inline void expect_single_report(const std::string &p_output, const std::string &p_text, const std::string &p_function,
		const std::string &p_file) {
	const std::string head = "ERROR: " + p_text + "\n   at: " + p_function + " (" + p_file + ":";
	EXPECT_EQ(p_output.compare(0, head.size(), head), 0) << p_output;
	EXPECT_EQ(p_output.find("ERROR:", 1), std::string::npos) << "more than one report: " << p_output;
}

// Records the reports raised while an instance lives: it routes them to a handler (so both the
// check text and the message can be compared) and keeps their console copy out of the test output.
class ReportCapture {
public:
	struct Report {
		std::string function;
		std::string file;
		std::string error;
		std::string message;
		ErrorType type;
	};

	ReportCapture() {
		testing::internal::CaptureStderr();
		CoreGlobals::set_up = true;
		add_error_handler(&handler);
	}

	~ReportCapture() {
		remove_error_handler(&handler);
		CoreGlobals::set_up = false;
		if (capturing_stderr) {
			testing::internal::GetCapturedStderr();
		}
	}

	ReportCapture(const ReportCapture &) = delete;
	ReportCapture &operator=(const ReportCapture &) = delete;

	const std::vector<Report> &reports() const { return received; }
	size_t count() const { return received.size(); }
	const Report &only() const {
		EXPECT_EQ(received.size(), 1u);
		return received.empty() ? empty_report : received.front();
	}
	void clear() { received.clear(); }

	// Ends the capture of standard error and returns what reached it; reports still go to the
	// handler until the instance is gone.
	std::string take_stderr() {
		if (!capturing_stderr) {
			return std::string();
		}
		capturing_stderr = false;
		return testing::internal::GetCapturedStderr();
	}

private:
	static void record(void *p_user_data, const char *p_function, const char *p_file, int, const char *p_error,
			const char *p_message, bool, ErrorType p_type) {
		static_cast<std::vector<Report> *>(p_user_data)->push_back({ p_function, p_file, p_error, p_message, p_type });
	}

	std::vector<Report> received;
	ErrorHandlerRecord handler{ record, &received, nullptr };
	bool capturing_stderr = true;
	const Report empty_report{};
};
