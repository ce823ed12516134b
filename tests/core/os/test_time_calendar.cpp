// Time's calendar conversions: Unix times, datetime dictionaries, ISO 8601 texts and their checks.
#include "core/os/memory.h"
#include "core/os/time.h"
#include "core/string/string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/os/recorded_reports.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// An independent civil-calendar oracle (days since 1970-01-01 <-> proleptic Gregorian date), built on
// eras of 400 years starting in March, so it shares no arithmetic with the engine's.
struct CivilDate {
	int64_t year;
	int64_t month;
	int64_t day;
};

int64_t oracle_days_from_civil(CivilDate p_date) {
	const int64_t year = p_date.year - (p_date.month <= 2 ? 1 : 0);
	const int64_t era = (year >= 0 ? year : year - 399) / 400;
	const int64_t year_of_era = year - era * 400;
	const int64_t day_of_year = (153 * (p_date.month > 2 ? p_date.month - 3 : p_date.month + 9) + 2) / 5 + p_date.day - 1;
	const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
	return era * 146097 + day_of_era - 719468;
}

CivilDate oracle_civil_from_days(int64_t p_days) {
	const int64_t shifted = p_days + 719468;
	const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
	const int64_t day_of_era = shifted - era * 146097;
	const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
	const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
	const int64_t march_month = (5 * day_of_year + 2) / 153;
	const int64_t day = day_of_year - (153 * march_month + 2) / 5 + 1;
	const int64_t month = march_month < 10 ? march_month + 3 : march_month - 9;
	return { year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

std::string oracle_datetime_text(int64_t p_unix_time) {
	const int64_t remainder = p_unix_time % 86400;
	const int64_t seconds = remainder < 0 ? remainder + 86400 : remainder;
	const int64_t day = p_unix_time / 86400 - (remainder < 0 ? 1 : 0);
	const CivilDate date = oracle_civil_from_days(day);
	char text[128];
	std::snprintf(text, sizeof(text), "%04" PRId64 "-%02" PRId64 "-%02" PRId64 "T%02" PRId64 ":%02" PRId64 ":%02" PRId64,
			date.year, date.month, date.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
	return text;
}

Dictionary make_dict(std::initializer_list<std::pair<const char *, int64_t>> p_entries) {
	Dictionary dictionary;
	for (const auto &entry : p_entries) {
		dictionary[entry.first] = entry.second;
	}
	return dictionary;
}

class TimeCalendar : public RecordedReports {
protected:
	Time *time = nullptr;
	bool owns_time = false;

	// Core registration made the singleton already; a program without it gets one here.
	void SetUp() override {
		time = Time::get_singleton();
		if (time == nullptr) {
			time = memnew<Time>();
			owns_time = true;
		}
	}
	void TearDown() override {
		if (owns_time) {
			memdelete(time);
		}
	}
};

struct UnixTimeCase {
	int64_t unix_time;
	const char *datetime;
	int64_t weekday;
};

const UnixTimeCase unix_time_cases[] = {
	{ 0, "1970-01-01T00:00:00", 4 },
	{ -1, "1969-12-31T23:59:59", 3 },
	{ 86399, "1970-01-01T23:59:59", 4 },
	{ 86400, "1970-01-02T00:00:00", 5 },
	// 2000 is divisible by 400: a leap year; 2100 is not.
	{ 951782400, "2000-02-29T00:00:00", 2 },
	{ 946684800, "2000-01-01T00:00:00", 6 },
	{ 4107542400, "2100-03-01T00:00:00", 1 },
	{ -2203891200, "1900-03-01T00:00:00", 4 },
	// Year 0 exists and is a leap year; the year before it is -1.
	{ -62167219200, "0000-01-01T00:00:00", 6 },
	{ -62162121600, "0000-02-29T00:00:00", 2 },
	{ -62167219201, "-001-12-31T23:59:59", 5 },
	{ -62288352000, "-004-02-29T00:00:00", 4 },
	{ -63549360000, "-044-03-15T00:00:00", 4 },
	{ 253402300799, "9999-12-31T23:59:59", 5 },
	{ 253402300800, "10000-01-01T00:00:00", 6 },
};

TEST_F(TimeCalendar, UnixTimesGiveTheirDatesTextsAndWeekdays) {
	for (const UnixTimeCase &entry : unix_time_cases) {
		SCOPED_TRACE(entry.datetime);
		const std::string expected = entry.datetime;
		EXPECT_EQ(text_of(time->get_datetime_string_from_unix_time(entry.unix_time)), expected);
		std::string with_space = expected;
		with_space[with_space.find('T')] = ' ';
		EXPECT_EQ(text_of(time->get_datetime_string_from_unix_time(entry.unix_time, true)), with_space);
		EXPECT_EQ(text_of(time->get_date_string_from_unix_time(entry.unix_time)), expected.substr(0, expected.find('T')));
		EXPECT_EQ(text_of(time->get_time_string_from_unix_time(entry.unix_time)), expected.substr(expected.find('T') + 1));

		const Dictionary datetime = time->get_datetime_dict_from_unix_time(entry.unix_time);
		EXPECT_EQ(int64_t(datetime["weekday"]), entry.weekday);
		EXPECT_EQ(int64_t(time->get_date_dict_from_unix_time(entry.unix_time)["weekday"]), entry.weekday);
		// Both readers give the Unix time back, the text one through the same text.
		EXPECT_EQ(time->get_unix_time_from_datetime_dict(datetime), entry.unix_time);
		EXPECT_EQ(time->get_unix_time_from_datetime_string(String::utf8(entry.datetime)), entry.unix_time);
		EXPECT_EQ(text_of(time->get_datetime_string_from_datetime_dict(datetime, false)), expected);
	}
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(TimeCalendar, DictionariesAreBuiltInKeyOrder) {
	const Dictionary datetime = time->get_datetime_dict_from_unix_time(-62167219201);
	const char *const full_keys[] = { "year", "month", "day", "weekday", "hour", "minute", "second" };
	const int64_t full_values[] = { -1, 12, 31, 5, 23, 59, 59 };
	const Array keys = datetime.keys();
	ASSERT_EQ(keys.size(), 7);
	for (int i = 0; i < 7; i++) {
		EXPECT_EQ(text_of(String(keys[i])), full_keys[i]);
		EXPECT_EQ(int64_t(datetime[full_keys[i]]), full_values[i]);
	}
	const Array date_keys = time->get_date_dict_from_unix_time(0).keys();
	ASSERT_EQ(date_keys.size(), 4);
	EXPECT_EQ(text_of(String(date_keys[3])), "weekday");
	const Array time_keys = time->get_time_dict_from_unix_time(0).keys();
	ASSERT_EQ(time_keys.size(), 3);
	EXPECT_EQ(text_of(String(time_keys[0])), "hour");
	EXPECT_EQ(text_of(String(time_keys[2])), "second");
}

// Every 7919th day over 12000 years either side of year 0, at a time of day that moves too.
TEST_F(TimeCalendar, AgreesWithAnIndependentCalendarAcrossTwentyFourMillennia) {
	const int64_t first_day = oracle_days_from_civil({ -12000, 1, 1 });
	const int64_t last_day = oracle_days_from_civil({ 12000, 12, 31 });
	int checked = 0;
	for (int64_t day = first_day; day <= last_day; day += 7919) {
		const int64_t unix_time = day * 86400 + (day * 7907 % 86400 + 86400) % 86400;
		ASSERT_EQ(text_of(time->get_datetime_string_from_unix_time(unix_time)), oracle_datetime_text(unix_time))
				<< "at " << unix_time;
		ASSERT_EQ(time->get_unix_time_from_datetime_dict(time->get_datetime_dict_from_unix_time(unix_time)), unix_time);
		checked++;
	}
	EXPECT_GT(checked, 1000);
	// The days either side of every year boundary are where the year estimate is least sure.
	for (int64_t year = -2000; year <= 2400; year++) {
		const int64_t new_year = oracle_days_from_civil({ year, 1, 1 }) * 86400;
		ASSERT_EQ(text_of(time->get_datetime_string_from_unix_time(new_year)), oracle_datetime_text(new_year));
		ASSERT_EQ(text_of(time->get_datetime_string_from_unix_time(new_year - 1)), oracle_datetime_text(new_year - 1));
	}
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(TimeCalendar, TheWholeSixtyFourBitRangeConvertsAndComesBack) {
	const int64_t extremes[] = { std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 1,
		std::numeric_limits<int64_t>::max() - 1, std::numeric_limits<int64_t>::max() };
	for (int64_t unix_time : extremes) {
		SCOPED_TRACE(unix_time);
		const Dictionary datetime = time->get_datetime_dict_from_unix_time(unix_time);
		EXPECT_EQ(time->get_unix_time_from_datetime_dict(datetime), unix_time);
		EXPECT_EQ(text_of(time->get_datetime_string_from_unix_time(unix_time)), oracle_datetime_text(unix_time));
	}
	EXPECT_EQ(text_of(time->get_datetime_string_from_unix_time(std::numeric_limits<int64_t>::max())),
			"292277026596-12-04T15:30:07");
	// A year whose Unix time leaves the 64-bit range has no defined result, but is no failure.
	time->get_unix_time_from_datetime_dict(make_dict({ { "year", std::numeric_limits<int64_t>::max() } }));
	time->get_unix_time_from_datetime_dict(make_dict({ { "year", std::numeric_limits<int64_t>::min() } }));
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(TimeCalendar, DictionaryReadersDefaultMissingKeysAndNeverTestTheYear) {
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(make_dict({ { "year", 2000 }, { "month", 2 }, { "day", 29 } })),
			951782400);
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(make_dict({ { "year", 2024 } })), 1704067200);
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(make_dict({ { "year", -1000000 } })), -31619119219200);
	// Not empty, so it reads as the Unix epoch.
	Dictionary only_dst;
	only_dst["dst"] = true;
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(only_dst), 0);
	EXPECT_EQ(text_of(time->get_datetime_string_from_datetime_dict(only_dst, true)), "1970-01-01 00:00:00");
	EXPECT_EQ(text_of(time->get_datetime_string_from_datetime_dict(
					  make_dict({ { "year", -12345 }, { "month", 6 }, { "day", 7 }, { "hour", 8 } }), false)),
			"-12345-06-07T08:00:00");
	EXPECT_TRUE(take_reports().empty());
}

struct ValidationCase {
	Dictionary datetime;
	const char *condition;
	const char *message;
};

// Each case fails exactly one check, the first in the checking order.
TEST_F(TimeCalendar, InvalidFieldsAreReportedInCheckingOrder) {
	const ValidationCase cases[] = {
		{ make_dict({ { "month", 0 } }), "month == 0",
				"Invalid month value of: 0, months are 1-indexed and cannot be 0. See the Time.Month enum for valid values." },
		{ make_dict({ { "month", -1 } }), "month < 0", "Invalid month value of: -1." },
		{ make_dict({ { "month", 13 } }), "month > 12",
				"Invalid month value of: 13. See the Time.Month enum for valid values." },
		{ make_dict({ { "hour", 24 } }), "hour > 23", "Invalid hour value of: 24." },
		{ make_dict({ { "hour", -1 } }), "hour < 0", "Invalid hour value of: -1." },
		{ make_dict({ { "minute", 60 } }), "minute > 59", "Invalid minute value of: 60." },
		{ make_dict({ { "minute", -7 } }), "minute < 0", "Invalid minute value of: -7." },
		{ make_dict({ { "second", 60 } }), "second > 59", "Invalid second value of: 60 (leap seconds are not supported)." },
		{ make_dict({ { "second", -1 } }), "second < 0", "Invalid second value of: -1." },
		{ make_dict({ { "day", 0 } }), "day == 0", "Invalid day value of: 0, days are 1-indexed and cannot be 0." },
		{ make_dict({ { "day", -3 } }), "day < 0", "Invalid day value of: -3." },
		{ make_dict({ { "year", 1900 }, { "month", 2 }, { "day", 29 } }), "day > days_in_this_month",
				"Invalid day value of: 29 which is larger than the maximum for this month, 28." },
		{ make_dict({ { "year", 0 }, { "month", 2 }, { "day", 30 } }), "day > days_in_this_month",
				"Invalid day value of: 30 which is larger than the maximum for this month, 29." },
		{ make_dict({ { "year", -100 }, { "month", 2 }, { "day", 29 } }), "day > days_in_this_month",
				"Invalid day value of: 29 which is larger than the maximum for this month, 28." },
		{ make_dict({ { "month", 4 }, { "day", 31 } }), "day > days_in_this_month",
				"Invalid day value of: 31 which is larger than the maximum for this month, 30." },
		// Order: the hour is checked before the day, the month before the hour.
		{ make_dict({ { "month", 2 }, { "day", 30 }, { "hour", 25 } }), "hour > 23", "Invalid hour value of: 25." },
		{ make_dict({ { "month", 13 }, { "hour", 24 } }), "month > 12",
				"Invalid month value of: 13. See the Time.Month enum for valid values." },
		{ make_dict({ { "second", 99 }, { "day", 0 } }), "second > 59",
				"Invalid second value of: 99 (leap seconds are not supported)." },
	};
	for (const ValidationCase &entry : cases) {
		SCOPED_TRACE(entry.message);
		EXPECT_EQ(time->get_unix_time_from_datetime_dict(entry.datetime), 0);
		EXPECT_EQ(text_of(time->get_datetime_string_from_datetime_dict(entry.datetime, false)), "");
		const std::vector<RecordedReport> reports = take_reports();
		ASSERT_EQ(reports.size(), 2u);
		EXPECT_EQ(reports[0].function, "get_unix_time_from_datetime_dict");
		EXPECT_EQ(reports[0].error, std::string("Condition \"") + entry.condition + "\" is true. Returning: 0");
		EXPECT_EQ(reports[0].message, entry.message);
		EXPECT_EQ(reports[1].function, "get_datetime_string_from_datetime_dict");
		EXPECT_EQ(reports[1].error, std::string("Condition \"") + entry.condition + "\" is true. Returning: \"\"");
		EXPECT_EQ(reports[1].message, entry.message);
	}
}

TEST_F(TimeCalendar, EmptyDictionariesAreRefused) {
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(Dictionary()), 0);
	EXPECT_EQ(text_of(time->get_datetime_string_from_datetime_dict(Dictionary(), true)), "");
	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 2u);
	EXPECT_EQ(reports[0].error, "Condition \"p_datetime.is_empty()\" is true. Returning: 0");
	EXPECT_EQ(reports[0].message, "Invalid datetime Dictionary: Dictionary is empty");
	EXPECT_EQ(reports[1].error, "Condition \"p_datetime.is_empty()\" is true. Returning: \"\"");
	EXPECT_EQ(reports[1].message, "Invalid datetime Dictionary: Dictionary is empty.");
}

struct DateParseCase {
	const char *text;
	int64_t year, month, day, hour, minute, second;
	int64_t weekday;
};

TEST_F(TimeCalendar, IsoTextsParseIntoFields) {
	const DateParseCase cases[] = {
		// Zones, fractions and anything after the seconds' digits are ignored, never applied.
		{ "2024-05-01T10:20:30Z", 2024, 5, 1, 10, 20, 30, 3 },
		{ "2024-05-01 10:20:30.750+02:00", 2024, 5, 1, 10, 20, 30, 3 },
		{ "2024-05-01T10:20:30+02", 2024, 5, 1, 10, 20, 30, 3 },
		{ "-0044-03-15", -44, 3, 15, 0, 0, 0, 4 },
		{ "-0001-12-31T23:59:59", -1, 12, 31, 23, 59, 59, 5 },
		{ "0000-02-29", 0, 2, 29, 0, 0, 0, 2 },
		{ "10:20:30", 1970, 1, 1, 10, 20, 30, 4 },
		// A 'T' at the very start does not split; the piece "T10" reads 10.
		{ "T10:20:30", 1970, 1, 1, 10, 20, 30, 4 },
		{ "", 1970, 1, 1, 0, 0, 0, 4 },
		{ "hello", 1970, 1, 1, 0, 0, 0, 4 },
		// A lower-case t does not split either: the day piece "01t10:00:00" reads 1.
		{ "2024-05-01t10:00:00", 2024, 5, 1, 0, 0, 0, 3 },
		// The dictionary parser does not validate.
		{ "2023-02-29", 2023, 2, 29, 0, 0, 0, 3 },
		{ "2023-02-30T25:61:61", 2023, 2, 30, 25, 61, 61, 4 },
		{ "12000-01-01", 12000, 1, 1, 0, 0, 0, 6 },
	};
	for (const DateParseCase &entry : cases) {
		SCOPED_TRACE(entry.text);
		const Dictionary parsed = time->get_datetime_dict_from_datetime_string(String::utf8(entry.text), true);
		const char *const keys[] = { "year", "month", "day", "weekday", "hour", "minute", "second" };
		const int64_t values[] = { entry.year, entry.month, entry.day, entry.weekday, entry.hour, entry.minute,
			entry.second };
		const Array parsed_keys = parsed.keys();
		ASSERT_EQ(parsed_keys.size(), 7);
		for (int i = 0; i < 7; i++) {
			EXPECT_EQ(text_of(String(parsed_keys[i])), keys[i]);
			EXPECT_EQ(int64_t(parsed[keys[i]]), values[i]) << keys[i];
		}
		const Dictionary without_weekday = time->get_datetime_dict_from_datetime_string(String::utf8(entry.text), false);
		EXPECT_EQ(without_weekday.size(), 6);
		EXPECT_FALSE(without_weekday.has("weekday"));
	}
	EXPECT_TRUE(take_reports().empty());
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2024-05-01T10:20:30Z"), 1714558830);
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2024-05-01 10:20:30.750+02:00"), 1714558830);
	EXPECT_EQ(time->get_unix_time_from_datetime_string("10:20:30"), 37230);
	EXPECT_EQ(time->get_unix_time_from_datetime_string("hello"), 0);
	EXPECT_EQ(time->get_unix_time_from_datetime_string(""), 0);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(TimeCalendar, MalformedIsoTextsAreReported) {
	const struct {
		const char *text;
		const char *condition;
		const char *message;
	} cases[] = {
		{ "2024-05", "array.size() < 3", "Invalid ISO 8601 date string." },
		{ "20240501T102030", "array.size() < 3", "Invalid ISO 8601 date string." },
		{ "2024-05-01T10:20", "array.size() < 3", "Invalid ISO 8601 time string." },
		{ "2024-05-01 ", "array.size() < 3", "Invalid ISO 8601 time string." },
	};
	for (const auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		EXPECT_TRUE(time->get_datetime_dict_from_datetime_string(String::utf8(entry.text), true).is_empty());
		EXPECT_EQ(time->get_unix_time_from_datetime_string(String::utf8(entry.text)), -1);
		const std::vector<RecordedReport> reports = take_reports();
		ASSERT_EQ(reports.size(), 2u);
		EXPECT_EQ(reports[0].function, "get_datetime_dict_from_datetime_string");
		EXPECT_EQ(reports[0].error, std::string("Condition \"") + entry.condition + "\" is true. Returning: Dictionary()");
		EXPECT_EQ(reports[0].message, entry.message);
		EXPECT_EQ(reports[1].function, "get_unix_time_from_datetime_string");
		EXPECT_EQ(reports[1].error, std::string("Condition \"") + entry.condition + "\" is true. Returning: -1");
		EXPECT_EQ(reports[1].message, entry.message);
	}
}

TEST_F(TimeCalendar, UnixTimeFromTextValidatesWhatItParsed) {
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2023-02-29"), 0);
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2024-13-01T00:00:00"), 0);
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2024-02-29T00:00:00"), 1709164800);
	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 2u);
	EXPECT_EQ(reports[0].function, "get_unix_time_from_datetime_string");
	EXPECT_EQ(reports[0].error, "Condition \"day > days_in_this_month\" is true. Returning: 0");
	EXPECT_EQ(reports[0].message, "Invalid day value of: 29 which is larger than the maximum for this month, 28.");
	EXPECT_EQ(reports[1].error, "Condition \"month > 12\" is true. Returning: 0");
}

TEST_F(TimeCalendar, OffsetsInMinutesBecomeSignedHoursAndMinutes) {
	const struct {
		int64_t minutes;
		const char *text;
	} cases[] = {
		{ 0, "+00:00" },
		{ -90, "-01:30" },
		{ 330, "+05:30" },
		{ -5, "-00:05" },
		{ 6000, "+100:00" },
		{ std::numeric_limits<int64_t>::min(), "-153722867280912930:08" },
	};
	for (const auto &entry : cases) {
		EXPECT_EQ(text_of(time->get_offset_string_from_offset_minutes(entry.minutes)), entry.text);
	}
}

TEST_F(TimeCalendar, OnlyTheFirstInstanceBecomesTheSingleton) {
	EXPECT_EQ(Time::get_singleton(), time);
	Time *second = memnew<Time>();
	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].error, "Condition \"singleton\" is true.");
	EXPECT_EQ(reports[0].message, "Singleton for Time already exists.");
	EXPECT_EQ(Time::get_singleton(), time);
	memdelete(second);
	EXPECT_EQ(Time::get_singleton(), time);
}

} // namespace
