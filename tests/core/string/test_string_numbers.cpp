// Numbers as text and text as numbers: formatting, parsing, overflow reports and round trips.
#include "core/os/error_macros.h"
#include "core/string/string.h"
#include "tests/test_support/non_finite_values.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

constexpr int64_t INT64_MAX_VALUE = std::numeric_limits<int64_t>::max();
constexpr int64_t INT64_MIN_VALUE = std::numeric_limits<int64_t>::min();

// What the handlers and standard error receive while the action runs after engine set-up.
struct CapturedReports {
	std::vector<ReportCapture::Report> reports;
	std::string stderr_text;

	template <typename Action>
	explicit CapturedReports(Action p_action) {
		ReportCapture capture;
		p_action();
		stderr_text = capture.take_stderr();
		reports = capture.reports();
	}
};

// The first line of a report printed under `p_function` from this file.
std::string report_prefix(const char *p_kind, const std::string &p_text, const char *p_function) {
	return std::string(p_kind) + ": " + p_text + "\n   at: " + p_function + " (core/string/string_number:";
}

std::string overflow_text(const std::string &p_text, bool p_positive) {
	return "Cannot represent " + p_text + " as a 64-bit signed integer, since the value is " +
			(p_positive ? "too large." : "too small.");
}

const char *const CLAMPED_POSITIVE_OR_NEGATIVE =
		"Condition \"overflow\" is true. Returning: positive ? 9223372036854775807LL : (-9223372036854775807LL-1)";
const char *const CLAMPED_BY_SIGN =
		"Condition \"overflow\" is true. Returning: sign == 1 ? 9223372036854775807LL : (-9223372036854775807LL-1)";

// A value's shortest round-trip digit count according to the standard library.
int shortest_digit_count(double p_value) {
	char buffer[64];
	const std::to_chars_result result =
			std::to_chars(buffer, buffer + sizeof(buffer), p_value, std::chars_format::scientific);
	int count = 0;
	for (const char *c = buffer; c != result.ptr && *c != 'e'; c++) {
		count += *c >= '0' && *c <= '9';
	}
	return count;
}

// Digits from the first non-zero one to the last non-zero one, before any exponent.
int significant_digit_count(const std::string &p_text) {
	std::string digits;
	for (char c : p_text) {
		if (c == 'e') {
			break;
		}
		if (c >= '0' && c <= '9') {
			digits += c;
		}
	}
	const size_t first = digits.find_first_not_of('0');
	if (first == std::string::npos) {
		return 0;
	}
	return int(digits.find_last_not_of('0') - first + 1);
}

double double_from_bits(uint64_t p_bits) {
	double value;
	std::memcpy(&value, &p_bits, sizeof(value));
	return value;
}

float float_from_bits(uint32_t p_bits) {
	float value;
	std::memcpy(&value, &p_bits, sizeof(value));
	return value;
}

} // namespace

// num

TEST(StringNum, AutomaticAndChosenDecimals) {
	struct Case {
		double value;
		int decimals;
		const char *expected;
	};
	const Case cases[] = {
		{ 2.0, -1, "2.0" },
		{ 1.5, -1, "1.5" },
		{ 0.1, -1, "0.1" },
		{ -0.0, -1, "-0.0" },
		{ 123456.789, -1, "123456.789" },
		{ 1.0 / 3.0, -1, "0.33333333333333" },
		{ 10.0 / 3.0, -1, "3.33333333333333" },
		// Above 10 the automatic count drops by one per decimal digit of the magnitude.
		{ 10.0, -1, "10.0" },
		{ 100.0 / 3.0, -1, "33.3333333333333" },
		{ 12345.678901234567, -1, "12345.6789012346" },
		// Fourteen digits left of the point leave no decimals and no point at all.
		{ 123456789012345.67, -1, "123456789012346" },
		// A negative automatic count prints the formatter's default six decimals.
		{ 1e20, -1, "100000000000000000000.0" },
		{ 0.1, 3, "0.1" },
		{ 3.14159, 2, "3.14" },
		{ 2.5, 0, "2" },
		{ 2.0, 0, "2" },
		{ -7.25, 1, "-7.2" },
		{ 0.5, 3, "0.5" },
		{ 0.0001, 3, "0.0" },
		// Clamped to 32 decimals.
		{ 0.1, 40, "0.10000000000000000555111512312578" },
		{ 0.1, 32, "0.10000000000000000555111512312578" },
		{ NAN_DOUBLE, -1, "nan" },
		{ -NAN_DOUBLE, 3, "nan" },
		{ INF, -1, "inf" },
		{ -INF, 2, "-inf" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(String::num(c.value, c.decimals)), c.expected) << c.value << " with " << c.decimals;
	}
}

// The fixed form is computed in integers where it can be: it must round as printf does, ties to
// even included, and trim the same way.
TEST(StringNum, FixedFormMatchesPrintf) {
	const auto printf_text = [](double p_value, int p_decimals) {
		char buffer[400];
		std::snprintf(buffer, sizeof(buffer), "%.*f", p_decimals, p_value);
		std::string text = buffer;
		if (text.find('.') != std::string::npos) {
			text.erase(text.find_last_not_of('0') + 1);
			if (text.back() == '.') {
				text += '0';
			}
		}
		return text;
	};
	std::vector<double> values = { 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.05, 9.5, 99.5, 999999999999999.5,
		1e-300, 5e-324, 9.999999999999999e18, 1e19, 18446744073709551615.0, 0.30000000000000004 };
	std::mt19937_64 random(2024);
	for (int i = 0; i < 20000; i++) {
		values.push_back(std::uniform_real_distribution<double>(-1000.0, 1000.0)(random));
		values.push_back(std::ldexp(double(random() % 1000000), int(random() % 90) - 70));
	}
	for (const double value : values) {
		for (const int decimals : { 0, 1, 2, 7, 12, 14, 17, 19, 22, 23 }) {
			ASSERT_EQ(text_of(String::num(value, decimals)), printf_text(value, decimals))
					<< value << " with " << decimals;
		}
	}
}

TEST(StringNum, HugeValuesKeepEveryIntegralDigit) {
	// More characters than the buffer holds: only the decimals, all zeros, are cut.
	const double values[] = { 1e308, -1.7976931348623157e308 };
	for (double value : values) {
		char integral[400];
		std::snprintf(integral, sizeof(integral), "%.0f", value);
		EXPECT_EQ(text_of(String::num(value, 32)), std::string(integral) + ".0");
	}
}

// num_decimal

TEST(StringNumDecimal, DoubleForms) {
	struct Case {
		double value;
		bool trailing;
		const char *expected;
	};
	const Case cases[] = {
		{ 3.0, true, "3.0" },
		{ 3.0, false, "3" },
		{ -2.0, true, "-2.0" },
		{ -0.0, true, "0.0" },
		{ 0.5, true, "0.5" },
		{ 0.5, false, "0.5" },
		{ 0.1, true, "0.1" },
		{ 123.456, true, "123.456" },
		{ 1.0 / 3.0, true, "0.33333333333333" },
		{ 1e15, false, "1000000000000000" },
		{ -9223372036854775808.0, false, "-9223372036854775808" },
		// 2^63 is integral but beyond the 64-bit range: printed through num.
		{ 9223372036854775808.0, false, "9223372036854775808.0" },
		{ 1e20, false, "100000000000000000000.0" },
		{ NAN_DOUBLE, true, "nan" },
		{ INF, true, "inf" },
		{ -INF, false, "-inf" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(String::num_decimal(c.value, c.trailing)), c.expected) << c.value;
	}
}

TEST(StringNumDecimal, FloatFormsUseSixDecimals) {
	struct Case {
		float value;
		bool trailing;
		const char *expected;
	};
	const Case cases[] = {
		{ 3.0f, true, "3.0" },
		{ 3.0f, false, "3" },
		{ 0.1f, true, "0.1" },
		{ 1.0f / 3.0f, true, "0.333333" },
		{ 123.456f, true, "123.456" },
		{ 16777216.0f, true, "16777216.0" },
		{ std::numeric_limits<float>::infinity(), true, "inf" },
		{ std::numeric_limits<float>::quiet_NaN(), true, "nan" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(String::num_decimal(c.value, c.trailing)), c.expected) << c.value;
	}
}

// num_scientific

TEST(StringNumScientific, DoubleForms) {
	struct Case {
		double value;
		const char *expected;
	};
	const Case cases[] = {
		{ 0.0, "0" },
		{ -0.0, "-0" },
		{ 100.0, "100" },
		{ 123.45, "123.45" },
		{ -1.5, "-1.5" },
		{ 0.1, "0.1" },
		{ 0.3, "0.3" },
		{ 1.0 / 3.0, "0.3333333333333333" },
		{ 0.001, "0.001" },
		{ 0.0001, "0.0001" },
		{ 0.00012345, "0.00012345" },
		{ 0.00001, "1e-05" },
		{ 1.5e-7, "1.5e-07" },
		{ 1e14, "100000000000000" },
		{ 123456789012345.6, "123456789012345.6" },
		{ 1e15, "1e+15" },
		{ 1e16, "1e+16" },
		{ 9007199254740992.0, "9.007199254740992e+15" },
		{ 1e100, "1e+100" },
		{ 1e-100, "1e-100" },
		{ 5e-324, "5e-324" },
		{ 2.2250738585072014e-308, "2.2250738585072014e-308" },
		{ 1.7976931348623157e308, "1.7976931348623157e+308" },
		{ NAN_DOUBLE, "nan" },
		{ INF, "inf" },
		{ -INF, "-inf" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(String::num_scientific(c.value)), c.expected) << c.expected;
	}
}

TEST(StringNumScientific, FloatFormsUseSinglePrecisionDigits) {
	struct Case {
		float value;
		const char *expected;
	};
	const Case cases[] = {
		{ 0.1f, "0.1" },
		{ -0.0f, "-0" },
		{ 1.0f / 3.0f, "0.33333334" },
		{ 16777216.0f, "16777216" },
		{ 1e-10f, "1e-10" },
		{ 3.4028235e38f, "3.4028235e+38" },
		{ 1e-45f, "1e-45" },
		{ std::numeric_limits<float>::infinity(), "inf" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(String::num_scientific(c.value)), c.expected) << c.expected;
	}
}

TEST(StringNumScientific, RandomDoublesReadBackExactly) {
	std::mt19937_64 random(20240611);
	int longer_than_shortest = 0;
	int tested = 0;
	for (int i = 0; i < 200000; i++) {
		uint64_t bits = random();
		// Every other value gets an evenly spread exponent, subnormals included.
		if (i % 2 == 0) {
			bits = (bits & 0x800FFFFFFFFFFFFFULL) | (uint64_t(i / 2 % 2047) << 52);
		}
		const double value = double_from_bits(bits);
		if (!std::isfinite(value)) {
			continue;
		}
		tested++;
		const std::string text = text_of(String::num_scientific(value));
		const double back = std::strtod(text.c_str(), nullptr);
		ASSERT_EQ(std::memcmp(&back, &value, sizeof(value)), 0) << text;
		const int digits = value == 0 ? 1 : significant_digit_count(text);
		const int shortest = shortest_digit_count(value);
		ASSERT_GE(digits, shortest) << text;
		longer_than_shortest += digits > shortest;
	}
	// The digits are the shortest in all but a small fraction of cases.
	EXPECT_LT(longer_than_shortest, tested / 200);
}

TEST(StringNumScientific, RandomFloatsReadBackExactlyInSinglePrecision) {
	std::mt19937 random(77);
	for (int i = 0; i < 200000; i++) {
		const float value = float_from_bits(uint32_t(random()));
		if (!std::isfinite(value)) {
			continue;
		}
		const std::string text = text_of(String::num_scientific(value));
		const float back = std::strtof(text.c_str(), nullptr);
		ASSERT_EQ(std::memcmp(&back, &value, sizeof(value)), 0) << text;
		ASSERT_LE(significant_digit_count(text), 9) << text;
	}
}

// The parser is exact for at most 15 significant digits scaled by an exactly representable power of ten.
// Values with a short decimal form usually print it; the rare one whose short form lies at the very edge of
// its rounding interval prints more digits and is left out. Magnitudes stay below 2^53, where a short
// decimal is never exactly halfway between two doubles (such a form is excluded from the digit search).
TEST(StringNumScientific, RandomShortDecimalsReadBackThroughToFloat) {
	std::mt19937_64 random(31337);
	std::uniform_int_distribution<int64_t> mantissas(1, 999999999999);
	std::uniform_int_distribution<int> exponents(-22, 3);
	const int count = 100000;
	int checked = 0;
	for (int i = 0; i < count; i++) {
		const std::string written = std::to_string(mantissas(random)) + "e" + std::to_string(exponents(random));
		const double value = (i % 2 ? 1 : -1) * std::strtod(written.c_str(), nullptr);
		const String text = String::num_scientific(value);
		if (significant_digit_count(text_of(text)) > 12) {
			continue;
		}
		checked++;
		ASSERT_EQ(text.to_float(), value) << written << " written as " << text_of(text);
	}
	EXPECT_GT(checked, count * 99 / 100);
}

TEST(StringNumScientific, RandomDoublesReadBackCloselyThroughToFloat) {
	// The parser keeps 18 digits (leading zeros included) and scales inexactly, so only closeness holds;
	// beyond about 1e±290 its power of ten overflows.
	std::mt19937_64 random(4242);
	std::uniform_real_distribution<double> exponents(-290, 290);
	for (int i = 0; i < 100000; i++) {
		const double value = std::pow(10.0, exponents(random)) * (i % 2 ? 1 : -1);
		const String text = String::num_scientific(value);
		const double back = text.to_float();
		ASSERT_LE(std::fabs(back - value), std::fabs(value) * 2e-13) << text_of(text);
	}
}

// Integers as text

TEST(StringNumInt64, BasesAndCapitals) {
	struct Case {
		int64_t value;
		int base;
		bool capitalize;
		const char *expected;
	};
	const Case cases[] = {
		{ 0, 10, false, "0" },
		{ 0, 2, false, "0" },
		{ -1, 8, false, "-1" },
		{ 5, 2, false, "101" },
		{ -255, 16, false, "-ff" },
		{ -255, 16, true, "-FF" },
		{ 35, 36, false, "z" },
		{ 35, 36, true, "Z" },
		{ INT64_MAX_VALUE, 10, false, "9223372036854775807" },
		{ INT64_MIN_VALUE, 10, false, "-9223372036854775808" },
		{ INT64_MIN_VALUE, 16, false, "-8000000000000000" },
		{ INT64_MIN_VALUE, 2, false, "-1000000000000000000000000000000000000000000000000000000000000000" },
		{ INT64_MAX_VALUE, 36, true, "1Y2P0IJ32E8E7" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text_of(String::num_int64(c.value, c.base, c.capitalize)), c.expected) << c.expected;
	}
	EXPECT_EQ(text_of(String::num_uint64(UINT64_MAX)), "18446744073709551615");
	EXPECT_EQ(text_of(String::num_uint64(UINT64_MAX, 16, true)), "FFFFFFFFFFFFFFFF");
	EXPECT_EQ(text_of(int_to_string(-42)), "-42");
}

TEST(StringNumInt64, AgreesWithTheStandardLibraryInEveryBase) {
	const int64_t values[] = { 1, 7, 36, 1295, 1296, 99999, -123456789, 0x7FFFFFFFFFFFFFFFLL, INT64_MIN_VALUE,
		-1000000007, 4611686018427387904LL };
	for (int base = 2; base <= 36; base++) {
		for (int64_t value : values) {
			char expected[80];
			const std::to_chars_result result = std::to_chars(expected, expected + sizeof(expected), value, base);
			EXPECT_EQ(text_of(String::num_int64(value, base)), std::string(expected, result.ptr)) << base;
			const uint64_t unsigned_value = uint64_t(value);
			const std::to_chars_result unsigned_result =
					std::to_chars(expected, expected + sizeof(expected), unsigned_value, base);
			EXPECT_EQ(text_of(String::num_uint64(unsigned_value, base)), std::string(expected, unsigned_result.ptr))
					<< base;
		}
	}
}

TEST(StringNumInt64, BaseOutOfRangeIsReported) {
	struct Case {
		int base;
		const char *ending;
	};
	const Case cases[] = {
		{ 1, "less than 2." },
		{ 0, "less than 2." },
		{ -5, "less than 2." },
		{ 37, "greater than 36." },
	};
	for (const Case &c : cases) {
		const std::string message = "Cannot convert to base " + std::to_string(c.base) + ", since the value is " + c.ending;
		String signed_result = "x";
		String unsigned_result = "x";
		const CapturedReports captured([&] {
			signed_result = String::num_int64(10, c.base);
			unsigned_result = String::num_uint64(10, c.base);
		});
		EXPECT_TRUE(signed_result.is_empty());
		EXPECT_TRUE(unsigned_result.is_empty());
		ASSERT_EQ(captured.reports.size(), 2u);
		EXPECT_EQ(captured.reports[0].error, "Condition \"base < 2 || base > 36\" is true. Returning: \"\"");
		EXPECT_EQ(captured.reports[0].message, message);
		EXPECT_EQ(captured.reports[0].function, "num_int64");
		EXPECT_EQ(captured.reports[1].function, "num_uint64");
		EXPECT_THAT(captured.stderr_text, HasSubstr(report_prefix("ERROR", message, "num_int64")));
	}
}

TEST(StringDecimalTextLength, MatchesTheText) {
	const int64_t values[] = { 0, 9, 10, -1, -9, -10, 99, 100, 1234567, INT64_MAX_VALUE, INT64_MIN_VALUE };
	for (int64_t value : values) {
		EXPECT_EQ(String::decimal_text_length(value), int(std::to_string(value).size())) << value;
	}
	EXPECT_EQ(String::decimal_text_length(INT64_MIN_VALUE), 20);
}

// Validators

TEST(StringIsValidInt, SignsAndDigitsOnly) {
	struct Case {
		const char *text;
		bool expected;
	};
	const Case cases[] = {
		{ "", false }, { "+", false }, { "-", false }, { "+1", true }, { "-1", true }, { "0", true },
		{ "1.0", false }, { " 1", false }, { "1-", false }, { "--1", false }, { "12a", false },
		{ "99999999999999999999999", true },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.text).is_valid_int(), c.expected) << c.text;
	}
}

TEST(StringIsDecimalText, OptionalMinusDigitsAndOnePoint) {
	struct Case {
		const char *text;
		bool expected;
	};
	const Case cases[] = {
		{ "", false }, { "-", true }, { ".", true }, { "12", true }, { "-1.5", true }, { ".5", true },
		{ "1.2.3", false }, { "+1", false }, { "1e3", false }, { "--1", false }, { "1-", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.text).is_decimal_text(), c.expected) << c.text;
	}
}

// to_int

TEST(StringToInt, LenientDecimalParsing) {
	struct Case {
		const char *text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "", 0 },
		{ "42", 42 },
		{ "12.9", 12 },
		{ ".5", 0 },
		{ "-7", -7 },
		{ "--3", 3 },
		{ "---3", -3 },
		{ "a1b2", 12 },
		{ "1e3", 13 },
		{ "1,000", 1000 },
		{ "+5", 5 },
		{ "0-5", -5 },
		{ "5-3", 53 },
		{ "9223372036854775807", INT64_MAX_VALUE },
		{ "-9223372036854775808", INT64_MIN_VALUE },
		{ "-9223372036854775807", -INT64_MAX_VALUE },
	};
	for (const Case &c : cases) {
		int64_t result = 0;
		const std::string errors = captured_stderr([&] { result = String(c.text).to_int(); });
		EXPECT_EQ(result, c.expected) << c.text;
		EXPECT_EQ(errors, "") << c.text;
	}
}

TEST(StringToInt, OverflowIsReportedAndClamped) {
	struct Case {
		const char *text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "9223372036854775808", INT64_MAX_VALUE },
		{ "9999999999999999999", INT64_MAX_VALUE },
		{ "12345678901234567890123", INT64_MAX_VALUE },
		{ "-9223372036854775809", INT64_MIN_VALUE },
		{ "x-99999999999999999999.5", INT64_MIN_VALUE },
	};
	for (const Case &c : cases) {
		int64_t result = 0;
		const CapturedReports captured([&] { result = String(c.text).to_int(); });
		EXPECT_EQ(result, c.expected) << c.text;
		const std::string message = overflow_text(c.text, c.expected > 0);
		ASSERT_EQ(captured.reports.size(), 1u) << c.text;
		EXPECT_EQ(captured.reports[0].error, CLAMPED_POSITIVE_OR_NEGATIVE);
		EXPECT_EQ(captured.reports[0].message, message);
		EXPECT_THAT(captured.stderr_text, HasSubstr(report_prefix("ERROR", message, "_to_int")));
	}
}

TEST(StringToInt, StaticFormReadsOneSignedRun) {
	struct Case {
		const char32_t *text;
		int length;
		int64_t expected;
	};
	const Case cases[] = {
		{ U"  -42abc", -1, -42 },
		{ U"x+7y", -1, 7 },
		{ U"12-3", -1, 12 },
		{ U"-+5", -1, 0 },
		{ U"abc", -1, 0 },
		{ U"", -1, 0 },
		{ U"12345", 0, 0 },
		{ U"12345", 2, 12 },
		{ U"a-9", 2, 0 },
		{ U"-9223372036854775808", -1, INT64_MIN_VALUE },
		{ U"9223372036854775807", -1, INT64_MAX_VALUE },
	};
	for (const Case &c : cases) {
		int64_t result = 0;
		const std::string errors = captured_stderr([&] { result = String::to_int(c.text, c.length); });
		EXPECT_EQ(result, c.expected) << text_of(String(c.text));
		EXPECT_EQ(errors, "");
	}
}

TEST(StringToInt, StaticFormClampsSilentlyOrReports) {
	struct Case {
		const char32_t *text;
		int length;
		const char *read;
		int64_t expected;
	};
	const Case cases[] = {
		{ U"9223372036854775808", -1, "9223372036854775808", INT64_MAX_VALUE },
		{ U"-9223372036854775809", -1, "-9223372036854775809", INT64_MIN_VALUE },
		{ U"99999999999999999999xyz", 20, "99999999999999999999", INT64_MAX_VALUE },
	};
	for (const Case &c : cases) {
		int64_t clamped = 0;
		const std::string errors = captured_stderr([&] { clamped = String::to_int(c.text, c.length, true); });
		EXPECT_EQ(clamped, c.expected) << c.read;
		EXPECT_EQ(errors, "");

		int64_t reported = 0;
		const CapturedReports captured([&] { reported = String::to_int(c.text, c.length); });
		EXPECT_EQ(reported, c.expected) << c.read;
		const std::string message = overflow_text(c.read, c.expected > 0);
		ASSERT_EQ(captured.reports.size(), 1u);
		EXPECT_EQ(captured.reports[0].error,
				"Method/function failed. Returning: sign == 1 ? 9223372036854775807LL : (-9223372036854775807LL-1)");
		EXPECT_EQ(captured.reports[0].message, message);
		EXPECT_THAT(captured.stderr_text, HasSubstr(report_prefix("ERROR", message, "to_int")));
	}
}

// hex_to_int and bin_to_int

TEST(StringHexToInt, PrefixesSignsAndCase) {
	struct Case {
		const char *text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "", 0 },
		{ "0xFF", 255 },
		{ "ff", 255 },
		{ "Ff", 255 },
		{ "0X1a", 26 },
		{ "-0x10", -16 },
		{ "-10", -16 },
		{ "-0x", 0 },
		{ "0", 0 },
		{ "0x7fffffffffffffff", INT64_MAX_VALUE },
		{ "-0x8000000000000000", INT64_MIN_VALUE },
		{ "0x00000000000000000000ab", 171 },
	};
	for (const Case &c : cases) {
		int64_t result = 0;
		const std::string errors = captured_stderr([&] { result = String(c.text).hex_to_int(); });
		EXPECT_EQ(result, c.expected) << c.text;
		EXPECT_EQ(errors, "") << c.text;
	}
}

TEST(StringHexToInt, InvalidCharactersAreReported) {
	struct Case {
		String text;
		const char *character;
		const char *code_point;
	};
	const Case cases[] = {
		{ "0x", "x", "U+0078" },
		{ "0g", "g", "U+0067" },
		{ "+1", "+", "U+002B" },
		{ "12 ", " ", "U+0020" },
		{ String(U"1\u00e9"), "\u00e9", "U+00E9" },
		{ String(U"1\U0001F600"), "\U0001F600", "U+1F600" },
	};
	for (const Case &c : cases) {
		int64_t result = 1;
		const CapturedReports captured([&] { result = c.text.hex_to_int(); });
		EXPECT_EQ(result, 0);
		const std::string message = std::string("Invalid hexadecimal notation character \"") + c.character + "\" (" +
				c.code_point + ") in string \"" + text_of(c.text) + "\".";
		ASSERT_EQ(captured.reports.size(), 1u);
		EXPECT_EQ(captured.reports[0].error, "Method/function failed. Returning: 0");
		EXPECT_EQ(captured.reports[0].message, message);
		EXPECT_THAT(captured.stderr_text, HasSubstr(report_prefix("ERROR", message, "hex_to_int")));
	}
}

TEST(StringHexToInt, OverflowIsReportedAndClamped) {
	struct Case {
		const char *text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "0x8000000000000000", INT64_MAX_VALUE },
		{ "ffffffffffffffffff", INT64_MAX_VALUE },
		{ "-0x8000000000000001", INT64_MIN_VALUE },
		{ "-0x80000000000000000", INT64_MIN_VALUE },
	};
	for (const Case &c : cases) {
		int64_t result = 0;
		const CapturedReports captured([&] { result = String(c.text).hex_to_int(); });
		EXPECT_EQ(result, c.expected) << c.text;
		const std::string message = overflow_text(c.text, c.expected > 0);
		ASSERT_EQ(captured.reports.size(), 1u) << c.text;
		EXPECT_EQ(captured.reports[0].error, CLAMPED_BY_SIGN);
		EXPECT_EQ(captured.reports[0].message, message);
		EXPECT_THAT(captured.stderr_text, HasSubstr(report_prefix("ERROR", message, "hex_to_int")));
	}
}

TEST(StringBinToInt, PrefixesSignsAndSilentRefusal) {
	const std::string ones_63(63, '1');
	const std::string one_then_62_zeros = "1" + std::string(62, '0');
	struct Case {
		std::string text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "", 0 },
		{ "0b101", 5 },
		{ "101", 5 },
		{ "0B1", 1 },
		{ "-0b11", -3 },
		{ "-0b", 0 },
		// Too short for the prefix rule: 'b' is not a digit.
		{ "0b", 0 },
		{ "102", 0 },
		{ "+1", 0 },
		{ "0b" + ones_63, INT64_MAX_VALUE },
		{ "-0b1" + std::string(63, '0'), INT64_MIN_VALUE },
		{ "0b" + one_then_62_zeros, int64_t(1) << 62 },
	};
	for (const Case &c : cases) {
		int64_t result = 1;
		const std::string errors = captured_stderr([&] { result = String(c.text.c_str()).bin_to_int(); });
		EXPECT_EQ(result, c.expected) << c.text;
		EXPECT_EQ(errors, "") << c.text;
	}
}

TEST(StringBinToInt, OverflowIsReportedAndClamped) {
	struct Case {
		std::string text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "0b1" + std::string(63, '0'), INT64_MAX_VALUE },
		{ std::string(64, '1'), INT64_MAX_VALUE },
		{ "-0b1" + std::string(62, '0') + "1", INT64_MIN_VALUE },
		{ "-1" + std::string(64, '0'), INT64_MIN_VALUE },
	};
	for (const Case &c : cases) {
		int64_t result = 0;
		const CapturedReports captured([&] { result = String(c.text.c_str()).bin_to_int(); });
		EXPECT_EQ(result, c.expected) << c.text;
		const std::string message = overflow_text(c.text, c.expected > 0);
		ASSERT_EQ(captured.reports.size(), 1u) << c.text;
		EXPECT_EQ(captured.reports[0].error, CLAMPED_BY_SIGN);
		EXPECT_EQ(captured.reports[0].message, message);
		EXPECT_THAT(captured.stderr_text, HasSubstr(report_prefix("ERROR", message, "bin_to_int")));
	}
}

// to_float and built_in_strtod

TEST(StringToFloat, ValuesAndEndPositions) {
	struct Case {
		const char32_t *text;
		double expected;
		int end;
	};
	const Case cases[] = {
		{ U"", 0, 0 },
		{ U"2", 2, 1 },
		{ U"-0.25", -0.25, 5 },
		{ U"1.5e3", 1500, 5 },
		{ U"1.5E+3", 1500, 6 },
		{ U"25e-2", 0.25, 5 },
		{ U"-.5e1", -5, 5 },
		{ U".5", 0.5, 2 },
		{ U"5.", 5, 2 },
		{ U"1.2.3", 1.2, 3 },
		{ U"1e+2x", 100, 4 },
		{ U"0x10", 0, 1 },
		// An exponent without digits is not used.
		{ U"1.5e", 1.5, 3 },
		{ U"1e-", 1, 1 },
		{ U"1e+z", 1, 1 },
		// Only spaces, tabs and line feeds are skipped.
		{ U" \t+2", 2, 4 },
		{ U"\n7", 7, 2 },
		{ U"\r2", 0, 0 },
		// Without a digit nothing is used, the skipped spaces and the sign included.
		{ U".", 0, 0 },
		{ U"  -", 0, 0 },
		{ U" +e5", 0, 0 },
		{ U"abc", 0, 0 },
		{ U"inf", 0, 0 },
		{ U"-inf", 0, 0 },
		{ U"nan", 0, 0 },
		// Leading zeros count towards the 18 digits used.
		{ U"0.0000000000000000001", 0, 21 },
		{ U"0.00000000000000001", 1e-17, 19 },
	};
	for (const Case &c : cases) {
		const char32_t *end = nullptr;
		double result = -1;
		const std::string errors = captured_stderr([&] { result = String::to_float(c.text, &end); });
		EXPECT_EQ(result, c.expected) << text_of(String(c.text));
		EXPECT_EQ(end - c.text, c.end) << text_of(String(c.text));
		EXPECT_EQ(errors, "");
		EXPECT_EQ(String(c.text).to_float(), c.expected) << text_of(String(c.text));
		EXPECT_EQ(built_in_strtod(c.text), c.expected);
	}
}

TEST(StringToFloat, DigitsAfterTheEighteenthAreIgnored) {
	EXPECT_EQ(String("12345678901234567899").to_float(), String("12345678901234567800").to_float());
	EXPECT_EQ(String("1.23456789012345678999").to_float(), String("1.23456789012345678").to_float());
	EXPECT_EQ(String("123456789012345678").to_float(), 123456789012345678.0);
}

TEST(StringToFloat, ExponentBeyondTheLimitWarnsAndClamps) {
	struct Case {
		const char32_t *text;
		double expected;
	};
	const Case cases[] = {
		// 10^511 overflows to infinity; dividing by it gives zero.
		{ U"1e600", INF },
		{ U"-1e512", -INF },
		{ U"1e-600", 0 },
		{ U"1e9999999999999", INF },
		{ U"1e-9999999999999", 0 },
		// The limit applies to the exponent after the mantissa's own digits are counted.
		{ U"0.001e515", INF },
	};
	for (const Case &c : cases) {
		double result = -1;
		const CapturedReports captured([&] { result = built_in_strtod(c.text); });
		EXPECT_EQ(result, c.expected) << text_of(String(c.text));
		ASSERT_EQ(captured.reports.size(), 1u) << text_of(String(c.text));
		EXPECT_EQ(captured.reports[0].error, "Exponent too high");
		EXPECT_EQ(captured.reports[0].type, ERROR_TYPE_WARNING);
		EXPECT_THAT(captured.stderr_text, HasSubstr(report_prefix("WARNING", "Exponent too high", "built_in_strtod")));
	}
	// A magnitude of 511 is within the limit.
	const std::string errors = captured_stderr([] {
		EXPECT_EQ(built_in_strtod(U"1e511"), INF);
		EXPECT_EQ(built_in_strtod(U"-1e-511"), 0);
		EXPECT_EQ(built_in_strtod(U"0.001e514"), INF);
		EXPECT_EQ(built_in_strtod(U"1e308"), 1e308);
	});
	EXPECT_EQ(errors, "");
}

TEST(StringToFloat, ParsingLeavesTheReceiverUnchanged) {
	const String text("  12.5e1 tail");
	const String copy = text;
	EXPECT_EQ(text.to_float(), 125);
	EXPECT_EQ(text.to_int(), 12);
	EXPECT_EQ(text, copy);
	EXPECT_EQ(text_of(text), "  12.5e1 tail");
}
