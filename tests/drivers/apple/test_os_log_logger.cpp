// OsLogLogger: entries by category and level, long output in one piece, the fallback subsystem.
#include "drivers/apple/os_log_logger.h"

#include "core/object/script_backtrace.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace {

struct LogEntry {
	std::string subsystem;
	std::string category;
	OsLogLogger::Level level;
	std::string text;
};

std::vector<LogEntry> log_entries;

void record_entry(const char *p_subsystem, const char *p_category, OsLogLogger::Level p_level, const char *p_text) {
	log_entries.push_back({ p_subsystem, p_category, p_level, p_text });
}

class OsLogLoggerTest : public testing::Test {
protected:
	void SetUp() override {
		log_entries.clear();
		OsLogLogger::set_sink(record_entry);
	}
	void TearDown() override { OsLogLogger::set_sink(nullptr); }

	static void print(OsLogLogger &p_logger, bool p_err, const char *p_format, ...) {
		va_list list;
		va_start(list, p_format);
		p_logger.logv(p_format, list, p_err);
		va_end(list);
	}
};

TEST_F(OsLogLoggerTest, OutputGoesToTheEngineCategory) {
	OsLogLogger logger("org.example.game");
	const std::string long_text(3000, 'x');
	print(logger, false, "%s!", long_text.c_str());
	print(logger, true, "error %d", 5);
	ASSERT_EQ(log_entries.size(), 2u);
	EXPECT_EQ(log_entries[0].subsystem, "org.example.game");
	EXPECT_EQ(log_entries[0].category, "engine");
	EXPECT_EQ(log_entries[0].level, OsLogLogger::LEVEL_INFO);
	EXPECT_EQ(log_entries[0].text, long_text + "!");
	EXPECT_EQ(log_entries[1].level, OsLogLogger::LEVEL_ERROR);
	EXPECT_EQ(log_entries[1].text, "error 5");
}

TEST_F(OsLogLoggerTest, ReportsGoToTheirTypesCategory) {
	OsLogLogger logger("org.example.game");
	struct Case {
		ErrorType type;
		const char *category;
		OsLogLogger::Level level;
	};
	const Case cases[] = {
		{ ERROR_TYPE_ERROR, "ERROR", OsLogLogger::LEVEL_ERROR },
		{ ERROR_TYPE_WARNING, "WARNING", OsLogLogger::LEVEL_DEFAULT },
		{ ERROR_TYPE_SCRIPT, "SCRIPT ERROR", OsLogLogger::LEVEL_ERROR },
		{ ERROR_TYPE_SHADER, "SHADER ERROR", OsLogLogger::LEVEL_ERROR },
		{ ErrorType(7), "ERROR", OsLogLogger::LEVEL_ERROR },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.category);
		log_entries.clear();
		logger.log_error("func", "file.cpp", 12, "code", "message", false, c.type, Vector<Ref<ScriptBacktrace>>());
		ASSERT_EQ(log_entries.size(), 1u);
		EXPECT_EQ(log_entries[0].category, c.category);
		EXPECT_EQ(log_entries[0].level, c.level);
		EXPECT_EQ(log_entries[0].text, "file.cpp:12:func(): message code");
	}
	log_entries.clear();
	logger.log_error("func", "file.cpp", 12, "code", "", false, ERROR_TYPE_ERROR, Vector<Ref<ScriptBacktrace>>());
	EXPECT_EQ(log_entries.at(0).text, "file.cpp:12:func(): code code");
}

TEST_F(OsLogLoggerTest, WithoutSubsystemTheFallbackIsNotedOnce) {
	OsLogLogger logger(nullptr);
	ASSERT_EQ(log_entries.size(), 1u);
	EXPECT_EQ(log_entries[0].category, "");
	EXPECT_EQ(log_entries[0].level, OsLogLogger::LEVEL_INFO);
	EXPECT_EQ(log_entries[0].text, "Missing subsystem for os_log logging; using org.zemlo.runtime");
	print(logger, false, "hello");
	EXPECT_EQ(log_entries.back().subsystem, "org.zemlo.runtime");
}

TEST_F(OsLogLoggerTest, TheSyslogSinkIsSilentWithoutALogDaemon) {
	OsLogLogger::set_sink(nullptr);
	OsLogLogger logger("org.example.game");
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	print(logger, true, "to the system log, if any");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
