// Time: calendar arithmetic, the datetime dictionaries and texts, and the system clock queries.
#include "core/os/time.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/string/string.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr int64_t UNIX_EPOCH_YEAR = 1970;
// Days from 0000-01-01 to 1970-01-01, and the same span in seconds.
constexpr int64_t DAYS_FROM_YEAR_0_TO_UNIX_EPOCH = 719528;
constexpr int64_t SECONDS_FROM_YEAR_0_TO_UNIX_EPOCH = DAYS_FROM_YEAR_0_TO_UNIX_EPOCH * SECONDS_PER_DAY;
constexpr int64_t DAYS_PER_400_YEARS = 146097;
// The Sunday-based weekday of day 0 of the Unix epoch (a Thursday).
constexpr int64_t UNIX_EPOCH_WEEKDAY = WEEKDAY_THURSDAY;
// Day 719524 from 0000-01-01 is the Sunday before the Unix epoch.
constexpr int64_t DAYS_FROM_YEAR_0_TO_A_SUNDAY = DAYS_FROM_YEAR_0_TO_UNIX_EPOCH - UNIX_EPOCH_WEEKDAY;

const char *const YEAR_KEY = "year";
const char *const MONTH_KEY = "month";
const char *const DAY_KEY = "day";
const char *const WEEKDAY_KEY = "weekday";
const char *const HOUR_KEY = "hour";
const char *const MINUTE_KEY = "minute";
const char *const SECOND_KEY = "second";
const char *const DST_KEY = "dst";

const uint8_t MONTH_DAYS_TABLE[2][12] = {
	{ 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
	{ 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
};

bool is_leap_year(int64_t p_year) {
	return p_year % 4 == 0 && (p_year % 100 != 0 || p_year % 400 == 0);
}

// Days from 0000-01-01 to the first day of the year. The arithmetic wraps instead of overflowing for
// years whose Unix time leaves the 64-bit range: their result is meaningless but harmless.
int64_t year_start_day(int64_t p_year) {
	const uint64_t year = uint64_t(p_year);
	if (p_year >= 1) {
		// Leap years among 0 .. year - 1, year 0 included.
		const uint64_t before = year - 1;
		return int64_t(365 * year + before / 4 - before / 100 + before / 400 + 1);
	}
	// Minus the leap years among year .. -1.
	const uint64_t magnitude = 0 - year;
	return int64_t(365 * year - (magnitude / 4 - magnitude / 100 + magnitude / 400));
}

// Days from the first of January to the first of the month, taken from the year's row; months past
// December count the whole year.
int64_t days_before_month(int64_t p_year, int64_t p_month) {
	const uint8_t *month_days = MONTH_DAYS_TABLE[is_leap_year(p_year)];
	int64_t days = 0;
	for (int64_t month = 1; month < p_month && month <= 12; month++) {
		days += month_days[month - 1];
	}
	return days;
}

int64_t floor_divide(int64_t p_value, int64_t p_divisor) {
	const int64_t quotient = p_value / p_divisor;
	return (p_value % p_divisor < 0) ? quotient - 1 : quotient;
}

int64_t positive_modulo(int64_t p_value, int64_t p_divisor) {
	const int64_t remainder = p_value % p_divisor;
	return remainder < 0 ? remainder + p_divisor : remainder;
}

struct CalendarDate {
	int64_t year = UNIX_EPOCH_YEAR;
	int32_t month = MONTH_JANUARY;
	int32_t day = 1;
	int32_t weekday = WEEKDAY_THURSDAY;
};

struct TimeOfDay {
	int32_t hour = 0;
	int32_t minute = 0;
	int32_t second = 0;
};

CalendarDate date_from_unix_time(int64_t p_unix_time) {
	const int64_t unix_day = floor_divide(p_unix_time, SECONDS_PER_DAY);
	const int64_t day_number = unix_day + DAYS_FROM_YEAR_0_TO_UNIX_EPOCH;

	// The 400-year cycle's mean year length gives an estimate never more than a year off; truncation
	// toward zero needs one more step down before year -1.
	int64_t year = (day_number * 400) / DAYS_PER_400_YEARS;
	if (unix_day < -DAYS_FROM_YEAR_0_TO_UNIX_EPOCH - 365) {
		year--;
	}
	if (year_start_day(year) > day_number) {
		year--;
	}
	if (year_start_day(year + 1) <= day_number) {
		year++;
	}

	CalendarDate date;
	date.year = year;
	int64_t day_of_year = day_number - year_start_day(year);
	const uint8_t *month_days = MONTH_DAYS_TABLE[is_leap_year(year)];
	int32_t month_index = 0;
	while (month_index < 11 && day_of_year >= month_days[month_index]) {
		day_of_year -= month_days[month_index];
		month_index++;
	}
	date.month = month_index + 1;
	date.day = int32_t(day_of_year) + 1;
	date.weekday = int32_t(positive_modulo(unix_day + UNIX_EPOCH_WEEKDAY, 7));
	return date;
}

TimeOfDay time_from_unix_time(int64_t p_unix_time) {
	const int64_t seconds_of_day = positive_modulo(p_unix_time, SECONDS_PER_DAY);
	TimeOfDay time;
	time.hour = int32_t(seconds_of_day / 3600);
	time.minute = int32_t((seconds_of_day / 60) % 60);
	time.second = int32_t(seconds_of_day % 60);
	return time;
}

// Fields already validated, except the year, which is never limited; wraps like year_start_day.
int64_t unix_time_from_fields(int64_t p_year, int32_t p_month, int32_t p_day, int32_t p_hour, int32_t p_minute,
		int32_t p_second) {
	const uint64_t days = uint64_t(year_start_day(p_year)) + uint64_t(days_before_month(p_year, p_month)) +
			uint64_t(int64_t(p_day) - 1);
	const uint64_t seconds = days * uint64_t(SECONDS_PER_DAY) + uint64_t(int64_t(p_hour) * 3600 + p_minute * 60 + p_second);
	return int64_t(seconds - uint64_t(SECONDS_FROM_YEAR_0_TO_UNIX_EPOCH));
}

String format_datetime(int64_t p_year, int32_t p_month, int32_t p_day, int32_t p_hour, int32_t p_minute,
		int32_t p_second, bool p_use_space) {
	const char *format = p_use_space ? "%04d-%02d-%02d %02d:%02d:%02d" : "%04d-%02d-%02dT%02d:%02d:%02d";
	return vformat(format, p_year, p_month, p_day, p_hour, p_minute, p_second);
}

// The date and time fields of the dictionaries scripts read, in the order they list them.
void put_date(Dictionary &r_datetime, int64_t p_year, int64_t p_month, int64_t p_day) {
	r_datetime[YEAR_KEY] = p_year;
	r_datetime[MONTH_KEY] = p_month;
	r_datetime[DAY_KEY] = p_day;
}

void put_time(Dictionary &r_datetime, int64_t p_hour, int64_t p_minute, int64_t p_second) {
	r_datetime[HOUR_KEY] = p_hour;
	r_datetime[MINUTE_KEY] = p_minute;
	r_datetime[SECOND_KEY] = p_second;
}

} // namespace

// The readers and validators below are macros so that their reports name the operation that failed.

// Missing keys take the Unix epoch's values; keys other than these six are ignored.
#define EXTRACT_FROM_DICTIONARY                                                                              \
	const int64_t year = p_datetime.has(YEAR_KEY) ? int64_t(p_datetime[YEAR_KEY]) : UNIX_EPOCH_YEAR;         \
	const int32_t month = p_datetime.has(MONTH_KEY) ? int32_t(p_datetime[MONTH_KEY]) : int32_t(MONTH_JANUARY); \
	const int32_t day = p_datetime.has(DAY_KEY) ? int32_t(p_datetime[DAY_KEY]) : 1;                          \
	const int32_t hour = p_datetime.has(HOUR_KEY) ? int32_t(p_datetime[HOUR_KEY]) : 0;                       \
	const int32_t minute = p_datetime.has(MINUTE_KEY) ? int32_t(p_datetime[MINUTE_KEY]) : 0;                 \
	const int32_t second = p_datetime.has(SECOND_KEY) ? int32_t(p_datetime[SECOND_KEY]) : 0;

// The year is never tested; the day is tested last, against the length of its month in its year.
#define VALIDATE_YMDHMS(m_ret)                                                                                  \
	ERR_FAIL_COND_V_MSG(month == 0, m_ret,                                                                      \
			"Invalid month value of: " + String::num_int64(month) +                                             \
					", months are 1-indexed and cannot be 0. See the Time.Month enum for valid values.");       \
	ERR_FAIL_COND_V_MSG(month < 0, m_ret, "Invalid month value of: " + String::num_int64(month) + ".");         \
	ERR_FAIL_COND_V_MSG(month > 12, m_ret,                                                                      \
			"Invalid month value of: " + String::num_int64(month) + ". See the Time.Month enum for valid values."); \
	ERR_FAIL_COND_V_MSG(hour > 23, m_ret, "Invalid hour value of: " + String::num_int64(hour) + ".");           \
	ERR_FAIL_COND_V_MSG(hour < 0, m_ret, "Invalid hour value of: " + String::num_int64(hour) + ".");            \
	ERR_FAIL_COND_V_MSG(minute > 59, m_ret, "Invalid minute value of: " + String::num_int64(minute) + ".");     \
	ERR_FAIL_COND_V_MSG(minute < 0, m_ret, "Invalid minute value of: " + String::num_int64(minute) + ".");      \
	ERR_FAIL_COND_V_MSG(second > 59, m_ret,                                                                     \
			"Invalid second value of: " + String::num_int64(second) + " (leap seconds are not supported).");    \
	ERR_FAIL_COND_V_MSG(second < 0, m_ret, "Invalid second value of: " + String::num_int64(second) + ".");      \
	ERR_FAIL_COND_V_MSG(day == 0, m_ret,                                                                        \
			"Invalid day value of: " + String::num_int64(day) + ", days are 1-indexed and cannot be 0.");       \
	ERR_FAIL_COND_V_MSG(day < 0, m_ret, "Invalid day value of: " + String::num_int64(day) + ".");               \
	{                                                                                                           \
		const uint8_t days_in_this_month = MONTH_DAYS_TABLE[is_leap_year(year)][month - 1];                     \
		ERR_FAIL_COND_V_MSG(day > days_in_this_month, m_ret,                                                    \
				"Invalid day value of: " + String::num_int64(day) +                                             \
						" which is larger than the maximum for this month, " +                                  \
						String::num_int64(days_in_this_month) + ".");                                           \
	}

// Reads the extended ISO 8601 forms: date and time split at 'T' or a space, or either alone. Suffixes
// after the seconds (a zone, fractions) fall away because each number ends at its first non-digit.
#define PARSE_ISO8601_STRING(m_ret)                                                                    \
	int64_t year = UNIX_EPOCH_YEAR;                                                                    \
	int32_t month = MONTH_JANUARY;                                                                     \
	int32_t day = 1;                                                                                   \
	int32_t hour = 0;                                                                                  \
	int32_t minute = 0;                                                                                \
	int32_t second = 0;                                                                                \
	{                                                                                                  \
		String date_part;                                                                              \
		String time_part;                                                                              \
		bool has_date = false;                                                                         \
		bool has_time = false;                                                                         \
		if (p_datetime.find_char('T') > 0) {                                                           \
			const PackedStringArray array = p_datetime.split("T");                                     \
			ERR_FAIL_COND_V_MSG(array.size() < 2, m_ret, "Invalid ISO 8601 date/time string.");       \
			date_part = array[0];                                                                      \
			time_part = array[1];                                                                      \
			has_date = has_time = true;                                                                \
		} else if (p_datetime.find_char(' ') > 0) {                                                    \
			const PackedStringArray array = p_datetime.split(" ");                                     \
			ERR_FAIL_COND_V_MSG(array.size() < 2, m_ret, "Invalid ISO 8601 date/time string.");       \
			date_part = array[0];                                                                      \
			time_part = array[1];                                                                      \
			has_date = has_time = true;                                                                \
		} else if (p_datetime.find_char('-', 1) != -1) {                                               \
			date_part = p_datetime;                                                                    \
			has_date = true;                                                                           \
		} else if (p_datetime.find_char(':') > 0) {                                                    \
			time_part = p_datetime;                                                                    \
			has_time = true;                                                                           \
		}                                                                                              \
		if (has_date) {                                                                                \
			const PackedInt32Array array = date_part.split_to_ints("-", false);                        \
			ERR_FAIL_COND_V_MSG(array.size() < 3, m_ret, "Invalid ISO 8601 date string.");             \
			year = array[0];                                                                           \
			month = array[1];                                                                          \
			day = array[2];                                                                            \
			/* The minus of a negative year left an empty first piece, dropped by the split. */        \
			if (p_datetime.find_char('-') == 0) {                                                      \
				year = -year;                                                                          \
			}                                                                                          \
		}                                                                                              \
		if (has_time) {                                                                                \
			const PackedInt32Array array = time_part.split_to_ints(":", false);                        \
			ERR_FAIL_COND_V_MSG(array.size() < 3, m_ret, "Invalid ISO 8601 time string.");             \
			hour = array[0];                                                                           \
			minute = array[1];                                                                         \
			second = array[2];                                                                         \
		}                                                                                              \
	}

Time::Time() {
	ERR_FAIL_COND_MSG(singleton, "Singleton for Time already exists.");
	singleton = this;
}

Time::~Time() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Dictionary Time::get_datetime_dict_from_unix_time(int64_t p_unix_time_val) const {
	const CalendarDate date = date_from_unix_time(p_unix_time_val);
	const TimeOfDay time = time_from_unix_time(p_unix_time_val);
	Dictionary datetime;
	put_date(datetime, date.year, date.month, date.day);
	datetime[WEEKDAY_KEY] = date.weekday;
	put_time(datetime, time.hour, time.minute, time.second);
	return datetime;
}

Dictionary Time::get_date_dict_from_unix_time(int64_t p_unix_time_val) const {
	const CalendarDate date = date_from_unix_time(p_unix_time_val);
	Dictionary datetime;
	put_date(datetime, date.year, date.month, date.day);
	datetime[WEEKDAY_KEY] = date.weekday;
	return datetime;
}

Dictionary Time::get_time_dict_from_unix_time(int64_t p_unix_time_val) const {
	const TimeOfDay time = time_from_unix_time(p_unix_time_val);
	Dictionary datetime;
	put_time(datetime, time.hour, time.minute, time.second);
	return datetime;
}

String Time::get_datetime_string_from_unix_time(int64_t p_unix_time_val, bool p_use_space) const {
	const CalendarDate date = date_from_unix_time(p_unix_time_val);
	const TimeOfDay time = time_from_unix_time(p_unix_time_val);
	return format_datetime(date.year, date.month, date.day, time.hour, time.minute, time.second, p_use_space);
}

String Time::get_date_string_from_unix_time(int64_t p_unix_time_val) const {
	const CalendarDate date = date_from_unix_time(p_unix_time_val);
	return vformat("%04d-%02d-%02d", date.year, date.month, date.day);
}

String Time::get_time_string_from_unix_time(int64_t p_unix_time_val) const {
	const TimeOfDay time = time_from_unix_time(p_unix_time_val);
	return vformat("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

Dictionary Time::get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const {
	PARSE_ISO8601_STRING(Dictionary())
	Dictionary datetime;
	put_date(datetime, year, month, day);
	if (p_weekday) {
		// Not validated: a day past the month's end simply runs on into the next days of the week.
		const int64_t day_number = year_start_day(year) + days_before_month(year, month) + int64_t(day) - 1;
		datetime[WEEKDAY_KEY] = positive_modulo(day_number - DAYS_FROM_YEAR_0_TO_A_SUNDAY, 7);
	}
	put_time(datetime, hour, minute, second);
	return datetime;
}

String Time::get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const {
	ERR_FAIL_COND_V_MSG(p_datetime.is_empty(), "", "Invalid datetime Dictionary: Dictionary is empty.");
	EXTRACT_FROM_DICTIONARY
	VALIDATE_YMDHMS("")
	return format_datetime(year, month, day, hour, minute, second, p_use_space);
}

int64_t Time::get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const {
	ERR_FAIL_COND_V_MSG(p_datetime.is_empty(), 0, "Invalid datetime Dictionary: Dictionary is empty");
	EXTRACT_FROM_DICTIONARY
	VALIDATE_YMDHMS(0)
	return unix_time_from_fields(year, month, day, hour, minute, second);
}

int64_t Time::get_unix_time_from_datetime_string(const String &p_datetime) const {
	PARSE_ISO8601_STRING(-1)
	VALIDATE_YMDHMS(0)
	return unix_time_from_fields(year, month, day, hour, minute, second);
}

String Time::get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const {
	const char *sign = p_offset_minutes < 0 ? "-" : "+";
	// Unsigned, so that the most negative offset has a magnitude too.
	const uint64_t magnitude = p_offset_minutes < 0 ? 0 - uint64_t(p_offset_minutes) : uint64_t(p_offset_minutes);
	return vformat("%s%02d:%02d", sign, int64_t(magnitude / 60), int64_t(magnitude % 60));
}

Dictionary Time::get_datetime_dict_from_system(bool p_utc) const {
	const OS::DateTime now = OS::get_singleton()->get_datetime(p_utc);
	Dictionary datetime;
	put_date(datetime, now.year, now.month, now.day);
	datetime[WEEKDAY_KEY] = int64_t(now.weekday);
	put_time(datetime, now.hour, now.minute, now.second);
	datetime[DST_KEY] = now.dst;
	return datetime;
}

Dictionary Time::get_date_dict_from_system(bool p_utc) const {
	const OS::DateTime now = OS::get_singleton()->get_datetime(p_utc);
	Dictionary datetime;
	put_date(datetime, now.year, now.month, now.day);
	datetime[WEEKDAY_KEY] = int64_t(now.weekday);
	return datetime;
}

Dictionary Time::get_time_dict_from_system(bool p_utc) const {
	const OS::DateTime now = OS::get_singleton()->get_datetime(p_utc);
	Dictionary datetime;
	put_time(datetime, now.hour, now.minute, now.second);
	return datetime;
}

String Time::get_datetime_string_from_system(bool p_utc, bool p_use_space) const {
	const OS::DateTime now = OS::get_singleton()->get_datetime(p_utc);
	return format_datetime(now.year, now.month, now.day, now.hour, now.minute, now.second, p_use_space);
}

String Time::get_date_string_from_system(bool p_utc) const {
	const OS::DateTime now = OS::get_singleton()->get_datetime(p_utc);
	return vformat("%04d-%02d-%02d", now.year, int64_t(now.month), int64_t(now.day));
}

String Time::get_time_string_from_system(bool p_utc) const {
	const OS::DateTime now = OS::get_singleton()->get_datetime(p_utc);
	return vformat("%02d:%02d:%02d", int64_t(now.hour), int64_t(now.minute), int64_t(now.second));
}

Dictionary Time::get_time_zone_from_system() const {
	const OS::TimeZoneInfo zone = OS::get_singleton()->get_time_zone_info();
	Dictionary info;
	info["bias"] = int64_t(zone.bias);
	info["name"] = zone.name;
	return info;
}

double Time::get_unix_time_from_system() const {
	return OS::get_singleton()->get_unix_time();
}

uint64_t Time::get_ticks_msec() const {
	return OS::get_singleton()->get_ticks_msec();
}

uint64_t Time::get_ticks_usec() const {
	return OS::get_singleton()->get_ticks_usec();
}

void Time::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_datetime_dict_from_unix_time", "unix_time_val"),
			&Time::get_datetime_dict_from_unix_time);
	ClassDB::bind_method(D_METHOD("get_date_dict_from_unix_time", "unix_time_val"), &Time::get_date_dict_from_unix_time);
	ClassDB::bind_method(D_METHOD("get_time_dict_from_unix_time", "unix_time_val"), &Time::get_time_dict_from_unix_time);
	ClassDB::bind_method(D_METHOD("get_datetime_string_from_unix_time", "unix_time_val", "use_space"),
			&Time::get_datetime_string_from_unix_time, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_date_string_from_unix_time", "unix_time_val"),
			&Time::get_date_string_from_unix_time);
	ClassDB::bind_method(D_METHOD("get_time_string_from_unix_time", "unix_time_val"),
			&Time::get_time_string_from_unix_time);
	ClassDB::bind_method(D_METHOD("get_datetime_dict_from_datetime_string", "datetime", "weekday"),
			&Time::get_datetime_dict_from_datetime_string);
	ClassDB::bind_method(D_METHOD("get_datetime_string_from_datetime_dict", "datetime", "use_space"),
			&Time::get_datetime_string_from_datetime_dict);
	ClassDB::bind_method(D_METHOD("get_unix_time_from_datetime_dict", "datetime"),
			&Time::get_unix_time_from_datetime_dict);
	ClassDB::bind_method(D_METHOD("get_unix_time_from_datetime_string", "datetime"),
			&Time::get_unix_time_from_datetime_string);
	ClassDB::bind_method(D_METHOD("get_offset_string_from_offset_minutes", "offset_minutes"),
			&Time::get_offset_string_from_offset_minutes);

	ClassDB::bind_method(D_METHOD("get_datetime_dict_from_system", "utc"), &Time::get_datetime_dict_from_system,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_date_dict_from_system", "utc"), &Time::get_date_dict_from_system, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_time_dict_from_system", "utc"), &Time::get_time_dict_from_system, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_datetime_string_from_system", "utc", "use_space"),
			&Time::get_datetime_string_from_system, DEFVAL(false), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_date_string_from_system", "utc"), &Time::get_date_string_from_system,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_time_string_from_system", "utc"), &Time::get_time_string_from_system,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_time_zone_from_system"), &Time::get_time_zone_from_system);
	ClassDB::bind_method(D_METHOD("get_unix_time_from_system"), &Time::get_unix_time_from_system);
	ClassDB::bind_method(D_METHOD("get_ticks_msec"), &Time::get_ticks_msec);
	ClassDB::bind_method(D_METHOD("get_ticks_usec"), &Time::get_ticks_usec);

	BIND_ENUM_CONSTANT(MONTH_JANUARY);
	BIND_ENUM_CONSTANT(MONTH_FEBRUARY);
	BIND_ENUM_CONSTANT(MONTH_MARCH);
	BIND_ENUM_CONSTANT(MONTH_APRIL);
	BIND_ENUM_CONSTANT(MONTH_MAY);
	BIND_ENUM_CONSTANT(MONTH_JUNE);
	BIND_ENUM_CONSTANT(MONTH_JULY);
	BIND_ENUM_CONSTANT(MONTH_AUGUST);
	BIND_ENUM_CONSTANT(MONTH_SEPTEMBER);
	BIND_ENUM_CONSTANT(MONTH_OCTOBER);
	BIND_ENUM_CONSTANT(MONTH_NOVEMBER);
	BIND_ENUM_CONSTANT(MONTH_DECEMBER);

	BIND_ENUM_CONSTANT(WEEKDAY_SUNDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_MONDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_TUESDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_WEDNESDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_THURSDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_FRIDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_SATURDAY);
}
