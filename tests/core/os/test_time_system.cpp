// Time's system clock queries and its script-visible methods and constants.
#include "core/core_globals.h"
#include "core/object/class_db.h"
#include "core/os/time.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers local time and UTC differently, so that the flag's effect shows.
class ClockOS : public TestOS {
public:
	DateTime utc;
	TimeZoneInfo zone;
	double unix_time = 0.0;
	mutable std::vector<bool> utc_requests;

	DateTime get_datetime(bool p_utc) const override {
		utc_requests.push_back(p_utc);
		return p_utc ? utc : now;
	}
	TimeZoneInfo get_time_zone_info() const override { return zone; }
	double get_unix_time() const override { return unix_time; }
};

class TimeSystem : public testing::Test {
protected:
	ClockOS *os = nullptr;
	Time *time = nullptr;

	void SetUp() override {
		os = memnew<ClockOS>();
		os->now.year = 2024;
		os->now.month = MONTH_MAY;
		os->now.day = 1;
		os->now.weekday = WEEKDAY_WEDNESDAY;
		os->now.hour = 15;
		os->now.minute = 4;
		os->now.second = 5;
		os->now.dst = true;
		os->utc = os->now;
		os->utc.hour = 13;
		os->utc.dst = false;
		time = memnew<Time>();
	}
	void TearDown() override {
		memdelete(time);
		memdelete(os);
	}
};

TEST_F(TimeSystem, TextsAndDictionariesComeFromOneReadingOfTheClock) {
	EXPECT_EQ(text_of(time->get_datetime_string_from_system()), "2024-05-01T15:04:05");
	EXPECT_EQ(text_of(time->get_datetime_string_from_system(true, true)), "2024-05-01 13:04:05");
	EXPECT_EQ(text_of(time->get_date_string_from_system()), "2024-05-01");
	EXPECT_EQ(text_of(time->get_time_string_from_system(true)), "13:04:05");
	EXPECT_EQ(os->utc_requests, (std::vector<bool>{ false, true, false, true }));

	const Dictionary local = time->get_datetime_dict_from_system();
	const char *const keys[] = { "year", "month", "day", "weekday", "hour", "minute", "second", "dst" };
	const Array local_keys = local.keys();
	ASSERT_EQ(local_keys.size(), 8);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(text_of(String(local_keys[i])), keys[i]);
	}
	EXPECT_EQ(local["dst"].get_type(), Variant::BOOL);
	EXPECT_TRUE(bool(local["dst"]));
	EXPECT_EQ(int64_t(local["hour"]), 15);
	const Dictionary utc = time->get_datetime_dict_from_system(true);
	EXPECT_FALSE(bool(utc["dst"]));
	EXPECT_EQ(int64_t(utc["hour"]), 13);

	const Dictionary date = time->get_date_dict_from_system();
	EXPECT_EQ(date.size(), 4);
	EXPECT_EQ(int64_t(date["weekday"]), 3);
	const Dictionary time_of_day = time->get_time_dict_from_system(true);
	EXPECT_EQ(time_of_day.size(), 3);
	EXPECT_EQ(int64_t(time_of_day["second"]), 5);
}

TEST_F(TimeSystem, TimeZonesTicksAndUnixTimeAreThePlatformsAnswers) {
	const struct {
		int32_t bias;
		const char *name;
	} zones[] = { { 330, "IST" }, { -300, "EST" }, { 0, "UTC" } };
	for (const auto &zone : zones) {
		os->zone.bias = zone.bias;
		os->zone.name = zone.name;
		const Dictionary info = time->get_time_zone_from_system();
		const Array info_keys = info.keys();
		ASSERT_EQ(info_keys.size(), 2);
		EXPECT_EQ(text_of(String(info_keys[0])), "bias");
		EXPECT_EQ(int64_t(info["bias"]), zone.bias);
		EXPECT_EQ(text_of(String(info["name"])), zone.name);
	}

	for (uint64_t ticks : { uint64_t(0), uint64_t(999), uint64_t(1000), uint64_t(1234567), uint64_t(1) << 50 }) {
		os->ticks_usec = ticks;
		EXPECT_EQ(time->get_ticks_usec(), ticks);
		EXPECT_EQ(time->get_ticks_msec(), ticks / 1000);
	}

	os->unix_time = 1714558830.25;
	EXPECT_EQ(time->get_unix_time_from_system(), 1714558830.25);
}

Variant call_time(Time *p_time, const char *p_method, std::initializer_list<Variant> p_arguments,
		Callable::CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	return p_time->callp(StringName(p_method), pointers.data(), int(pointers.size()), r_error);
}

TEST_F(TimeSystem, ScriptsReachEveryMethodWithItsDefaults) {
	const char *const methods[] = { "get_datetime_dict_from_unix_time", "get_date_dict_from_unix_time",
		"get_time_dict_from_unix_time", "get_datetime_string_from_unix_time", "get_date_string_from_unix_time",
		"get_time_string_from_unix_time", "get_datetime_dict_from_datetime_string",
		"get_datetime_string_from_datetime_dict", "get_unix_time_from_datetime_dict",
		"get_unix_time_from_datetime_string", "get_offset_string_from_offset_minutes", "get_datetime_dict_from_system",
		"get_date_dict_from_system", "get_time_dict_from_system", "get_datetime_string_from_system",
		"get_date_string_from_system", "get_time_string_from_system", "get_time_zone_from_system",
		"get_unix_time_from_system", "get_ticks_msec", "get_ticks_usec" };
	List<MethodInfo> bound;
	ClassDB::get_method_list("Time", &bound, true);
	ASSERT_EQ(bound.size(), 21);
	int index = 0;
	for (const MethodInfo &method : bound) {
		EXPECT_EQ(text_of(method.name), methods[index]);
		index++;
	}

	Callable::CallError error;
	EXPECT_EQ(text_of(String(call_time(time, "get_datetime_string_from_unix_time", { int64_t(86400) }, error))),
			"1970-01-02T00:00:00");
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(text_of(String(call_time(time, "get_datetime_string_from_unix_time", { int64_t(86400), true }, error))),
			"1970-01-02 00:00:00");
	EXPECT_EQ(text_of(String(call_time(time, "get_datetime_string_from_system", {}, error))), "2024-05-01T15:04:05");
	EXPECT_EQ(text_of(String(call_time(time, "get_datetime_string_from_system", { true, true }, error))),
			"2024-05-01 13:04:05");
	EXPECT_EQ(int64_t(call_time(time, "get_unix_time_from_datetime_string", { String("2024-05-01T10:20:30Z") }, error)),
			1714558830);
	os->ticks_usec = 5000000;
	EXPECT_EQ(int64_t(call_time(time, "get_ticks_msec", {}, error)), 5000);

	// The weekday flag and the use-space flag of these two have no default.
	call_time(time, "get_datetime_dict_from_datetime_string", { String("2024-05-01") }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_TOO_FEW_ARGS);
	call_time(time, "get_datetime_string_from_datetime_dict", { Dictionary() }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_TOO_FEW_ARGS);
}

TEST_F(TimeSystem, MonthsAndWeekdaysAreClassConstantsInTheirEnumerations) {
	EXPECT_EQ(ClassDB::get_integer_constant("Time", "MONTH_JANUARY"), 1);
	EXPECT_EQ(ClassDB::get_integer_constant("Time", "MONTH_DECEMBER"), 12);
	EXPECT_EQ(ClassDB::get_integer_constant("Time", "WEEKDAY_SUNDAY"), 0);
	EXPECT_EQ(ClassDB::get_integer_constant("Time", "WEEKDAY_SATURDAY"), 6);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Time", "MONTH_JANUARY"), StringName("Month"));
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Time", "WEEKDAY_SUNDAY"), StringName("Weekday"));
	List<StringName> months;
	ClassDB::get_enum_constants("Time", "Month", &months);
	EXPECT_EQ(months.size(), 12);
	List<StringName> weekdays;
	ClassDB::get_enum_constants("Time", "Weekday", &weekdays);
	EXPECT_EQ(weekdays.size(), 7);
	EXPECT_EQ(text_of(String(weekdays.front()->get())), "WEEKDAY_SUNDAY");
	EXPECT_FALSE(ClassDB::is_enum_bitfield("Time", "Month"));
}

} // namespace
