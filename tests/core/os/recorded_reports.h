// A test fixture that records the reports raised during a test and hands them over in batches.
#pragma once

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <vector>

using RecordedReport = ReportCapture::Report;

class RecordedReports : public ::testing::Test {
protected:
	ReportCapture capture;

	// What was reported since the last call. Reports from other threads arrive under the global
	// lock, which is taken here too.
	std::vector<RecordedReport> take_reports() {
		global_lock();
		std::vector<RecordedReport> taken = capture.reports();
		capture.clear();
		global_unlock();
		return taken;
	}
};
