// Records the failed-check reports raised while an instance lives, for the math tests.
#pragma once

#include "core/core_globals.h"
#include "core/os/error_macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Routes reports to a handler (so both the check text and the message can be compared) and keeps
// their console copy out of the test output.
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
		testing::internal::GetCapturedStderr();
	}

	ReportCapture(const ReportCapture &) = delete;
	ReportCapture &operator=(const ReportCapture &) = delete;

	const std::vector<Report> &reports() const { return received; }
	size_t count() const { return received.size(); }
	const Report &only() const {
		EXPECT_EQ(received.size(), 1u);
		return received.empty() ? empty_report : received.front();
	}

private:
	static void record(void *p_user_data, const char *p_function, const char *p_file, int, const char *p_error,
			const char *p_message, bool, ErrorType p_type) {
		static_cast<std::vector<Report> *>(p_user_data)->push_back({ p_function, p_file, p_error, p_message, p_type });
	}

	std::vector<Report> received;
	ErrorHandlerRecord handler{ record, &received, nullptr };
	const Report empty_report{};
};
