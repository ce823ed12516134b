// Time: the engine singleton for calendar conversions, the system clock and the tick counters.
#pragma once

#include "core/object/object.h"
#include "core/object/type_info.h"
#include "core/os/time_enums.h"

#include <cstdint>

class Dictionary;
class String;

// Unix times count seconds since 1970-01-01T00:00:00 in the proleptic Gregorian calendar with a
// year 0, every day 86400 seconds long. No time zone is ever applied to a conversion.
class Time : public Object {
	ZMCLASS(Time, Object);

	static inline Time *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static Time *get_singleton() { return singleton; }

	Time();
	~Time() override;

	// Calendar conversions; they read no state.
	Dictionary get_datetime_dict_from_unix_time(int64_t p_unix_time_val) const;
	Dictionary get_date_dict_from_unix_time(int64_t p_unix_time_val) const;
	Dictionary get_time_dict_from_unix_time(int64_t p_unix_time_val) const;
	String get_datetime_string_from_unix_time(int64_t p_unix_time_val, bool p_use_space = false) const;
	String get_date_string_from_unix_time(int64_t p_unix_time_val) const;
	String get_time_string_from_unix_time(int64_t p_unix_time_val) const;
	Dictionary get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const;
	String get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const;
	int64_t get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const;
	int64_t get_unix_time_from_datetime_string(const String &p_datetime) const;
	String get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const;

	// The system clock, through the OS singleton.
	Dictionary get_datetime_dict_from_system(bool p_utc = false) const;
	Dictionary get_date_dict_from_system(bool p_utc = false) const;
	Dictionary get_time_dict_from_system(bool p_utc = false) const;
	String get_datetime_string_from_system(bool p_utc = false, bool p_use_space = false) const;
	String get_date_string_from_system(bool p_utc = false) const;
	String get_time_string_from_system(bool p_utc = false) const;
	Dictionary get_time_zone_from_system() const;
	double get_unix_time_from_system() const;
	uint64_t get_ticks_msec() const;
	uint64_t get_ticks_usec() const;
};

VARIANT_ENUM_CAST(Month);
VARIANT_ENUM_CAST(Weekday);
