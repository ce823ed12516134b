// Numbers as text and text as numbers.
#include "core/string/string.h"

#include "core/os/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/shortest_float_digits.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int64_t INT64_MAX_VALUE = 9223372036854775807LL;
// Appending a decimal digit to a magnitude above this overflows 64 bits.
constexpr uint64_t DECIMAL_OVERFLOW_BOUND = 922337203685477580ULL;

String base_error_message(int p_base) {
	return "Cannot convert to base " + int_to_string(p_base) + ", since the value is " +
			(p_base < 2 ? "less than 2." : "greater than 36.");
}

String overflow_message(const String &p_text, bool p_positive) {
	return "Cannot represent " + p_text + " as a 64-bit signed integer, since the value is " +
			(p_positive ? "too large." : "too small.");
}

// Digits are written from the end into a buffer allocated once at its final size.
String digits_text(uint64_t p_magnitude, bool p_negative, int p_base, bool p_capitalize) {
	int count = 0;
	uint64_t remaining = p_magnitude;
	do {
		count++;
		remaining /= p_base;
	} while (remaining != 0);
	if (p_negative) {
		count++;
	}

	String result;
	result.resize(count + 1);
	char32_t *text = result.ptrw();
	text[count] = 0;
	const char32_t letter = p_capitalize ? 'A' : 'a';
	char32_t *position = text + count;
	do {
		const uint32_t digit = uint32_t(p_magnitude % p_base);
		*--position = digit < 10 ? char32_t('0' + digit) : char32_t(letter + digit - 10);
		p_magnitude /= p_base;
	} while (p_magnitude != 0);
	if (p_negative) {
		text[0] = '-';
	}
	return result;
}

// A decimal magnitude with a sign applied in two's complement, so that 2^63 negated gives the smallest
// value without signed overflow.
int64_t signed_value(uint64_t p_magnitude, bool p_negative) {
	return static_cast<int64_t>(p_negative ? uint64_t(0) - p_magnitude : p_magnitude);
}

bool decimal_digit_overflows(uint64_t p_magnitude, char32_t p_digit, bool p_positive) {
	if (p_magnitude != DECIMAL_OVERFLOW_BOUND) {
		return p_magnitude > DECIMAL_OVERFLOW_BOUND;
	}
	return p_positive ? p_digit >= '8' : p_digit >= '9';
}

// Lenient decimal parsing of the text before its first '.'. Named for the function its reports show.
int64_t _to_int(const String &p_text) {
	const int point = p_text.find_char('.');
	const int length = point == -1 ? p_text.length() : point;
	const char32_t *text = p_text.get_data();

	uint64_t magnitude = 0;
	bool positive = true;
	for (int i = 0; i < length; i++) {
		const char32_t c = text[i];
		if (is_ascii_digit(c)) {
			const bool overflow = decimal_digit_overflows(magnitude, c, positive);
			ERR_FAIL_COND_V_MSG(overflow, positive ? 9223372036854775807LL : (-9223372036854775807LL-1),
					overflow_message(p_text, positive));
			magnitude = magnitude * 10 + (c - '0');
		} else if (c == '-' && magnitude == 0) {
			positive = !positive;
		}
	}
	return signed_value(magnitude, !positive);
}

// "U+%04X" of a code point.
String code_point_text(char32_t p_char) {
	String digits = String::num_int64(int64_t(p_char), 16, true);
	String padding;
	for (int i = digits.length(); i < 4; i++) {
		padding += "0";
	}
	return "U+" + padding + digits;
}

// Where the digits of a hexadecimal or binary text start: after an optional '-', which sets
// `r_sign` to -1, and "0" followed by one of the two prefix letters when the whole text is long
// enough to hold more.
const char32_t *digits_after_sign_and_prefix(const String &p_text, char32_t p_lower, char32_t p_upper, int &r_sign) {
	const char32_t *position = p_text.get_data();
	r_sign = 1;
	if (*position == '-') {
		r_sign = -1;
		position++;
	}
	if (p_text.length() > 2 && position[0] == '0' && (position[1] == p_lower || position[1] == p_upper)) {
		position += 2;
	}
	return position;
}

// Whether appending `p_digit` to `p_magnitude` leaves the range of the sign. `p_bound` is the
// magnitude at which appending a digit reaches 2^63, which only the smallest value can hold.
bool appending_digit_overflows(uint64_t p_magnitude, uint64_t p_digit, uint64_t p_bound, bool p_positive) {
	if (p_positive) {
		return p_magnitude >= p_bound;
	}
	return p_magnitude > p_bound || (p_magnitude == p_bound && p_digit != 0);
}

// The round-trip text of ±D × 10^exponent; shared by the double and float forms.
String scientific_text(bool p_negative, const char *p_digits, int p_count, int p_exponent) {
	// Sign, up to 17 digits and either a point with at most 3 zeros or an exponent of up to 5 characters.
	char buffer[32];
	int length = 0;
	if (p_negative) {
		buffer[length++] = '-';
	}
	const int point = p_count + p_exponent;
	if (p_exponent >= 0 && point <= 15) {
		for (int i = 0; i < p_count; i++) {
			buffer[length++] = p_digits[i];
		}
		for (int i = 0; i < p_exponent; i++) {
			buffer[length++] = '0';
		}
	} else if (point >= 1 && point <= 15) {
		for (int i = 0; i < p_count; i++) {
			if (i == point) {
				buffer[length++] = '.';
			}
			buffer[length++] = p_digits[i];
		}
	} else if (point >= -3 && point <= 0) {
		buffer[length++] = '0';
		buffer[length++] = '.';
		for (int i = 0; i < -point; i++) {
			buffer[length++] = '0';
		}
		for (int i = 0; i < p_count; i++) {
			buffer[length++] = p_digits[i];
		}
	} else {
		buffer[length++] = p_digits[0];
		if (p_count > 1) {
			buffer[length++] = '.';
			for (int i = 1; i < p_count; i++) {
				buffer[length++] = p_digits[i];
			}
		}
		buffer[length++] = 'e';
		buffer[length++] = point < 1 ? '-' : '+';
		const int magnitude = point < 1 ? 1 - point : point - 1;
		if (magnitude > 99) {
			buffer[length++] = char('0' + magnitude / 100);
		}
		buffer[length++] = char('0' + magnitude / 10 % 10);
		buffer[length++] = char('0' + magnitude % 10);
	}
	String result;
	result.append_ascii(buffer, length);
	return result;
}

template <typename Float>
String num_scientific_of(Float p_number) {
	if (!std::isfinite(p_number)) {
		return String::num(double(p_number), 0);
	}
	const bool negative = std::signbit(p_number);
	if (p_number == 0) {
		return negative ? "-0" : "0";
	}
	char digits[SHORTEST_FLOAT_DIGITS_MAX];
	int exponent = 0;
	const int count = shortest_float_digits(negative ? -p_number : p_number, digits, exponent);
	return scientific_text(negative, digits, count, exponent);
}

// Powers of five up to the most decimals the exact fixed form handles: a 53-bit mantissa times
// 5^22 stays within 128 bits.
constexpr uint64_t FIXED_POWERS_OF_FIVE[] = { 1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull,
	390625ull, 1953125ull, 9765625ull, 48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull,
	152587890625ull, 762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull,
	476837158203125ull, 2384185791015625ull };
constexpr int FIXED_MAX_DECIMALS = 22;
constexpr uint64_t FIXED_MAX_SCALED = 9999999999999999999ull;

// |p_number| × 10^decimals rounded to an integer as printf rounds it (to nearest, ties to even), or
// 0 when that is out of this integer's range or rounds to nothing. The product is exact: the value is
// a 53-bit mantissa times a power of two, and 10^d = 5^d × 2^d.
uint64_t fixed_scaled_magnitude(double p_number, int p_decimals) {
	using Wide = unsigned __int128;
	int binary_exponent = 0;
	const double fraction = std::frexp(std::fabs(p_number), &binary_exponent);
	const uint64_t mantissa = uint64_t(std::ldexp(fraction, 53));
	const Wide product = Wide(mantissa) * FIXED_POWERS_OF_FIVE[p_decimals];
	const int shift = binary_exponent - 53 + p_decimals;
	if (shift >= 0) {
		if (shift >= 64 || (product >> (64 - shift)) != 0) {
			return 0;
		}
		const Wide scaled = product << shift;
		return scaled <= FIXED_MAX_SCALED ? uint64_t(scaled) : 0;
	}
	const int drop = -shift;
	if (drop >= 127) {
		return 0;
	}
	Wide quotient = product >> drop;
	const Wide remainder = product & ((Wide(1) << drop) - 1);
	const Wide half = Wide(1) << (drop - 1);
	if (remainder > half || (remainder == half && (quotient & 1) != 0)) {
		quotient++;
	}
	return quotient <= FIXED_MAX_SCALED ? uint64_t(quotient) : 0;
}

// The "%.*f" text of a finite value, trimmed as String::num trims it, computed exactly in integers
// instead of by printf. Answers false where the integer range does not reach: the caller prints.
bool fixed_text_exact(double p_number, int p_decimals, char *r_buffer, int &r_length) {
	if (p_decimals < 0 || p_decimals > FIXED_MAX_DECIMALS) {
		return false;
	}
	const uint64_t scaled = fixed_scaled_magnitude(p_number, p_decimals);
	if (scaled == 0) {
		return false;
	}
	char digits[20];
	int count = 0;
	for (uint64_t rest = scaled; rest != 0; rest /= 10) {
		digits[count++] = char('0' + rest % 10);
	}
	int length = 0;
	if (std::signbit(p_number)) {
		r_buffer[length++] = '-';
	}
	const int integral = count - p_decimals;
	if (integral <= 0) {
		r_buffer[length++] = '0';
	}
	for (int i = 0; i < integral; i++) {
		r_buffer[length++] = digits[count - 1 - i];
	}
	if (p_decimals == 0) {
		r_length = length;
		return true;
	}
	r_buffer[length++] = '.';
	for (int i = integral; i < count; i++) {
		r_buffer[length++] = i < 0 ? '0' : digits[count - 1 - i];
	}
	// Trimmed as printf's text is: no trailing zeros, but one digit after the point.
	while (r_buffer[length - 1] == '0' && r_buffer[length - 2] != '.') {
		length--;
	}
	r_length = length;
	return true;
}

// Integral values within the 64-bit range print as integers. The range test comes first because converting
// anything else to an integer is undefined.
template <typename Float>
bool is_int64_value(Float p_number) {
	const Float limit = Float(9223372036854775808.0);
	return p_number >= -limit && p_number < limit && p_number == std::trunc(p_number);
}

} // namespace

String String::num(double p_number, int p_decimals) {
	if (std::isnan(p_number)) {
		return "nan";
	}
	if (std::isinf(p_number)) {
		return std::signbit(p_number) ? "-inf" : "inf";
	}
	if (p_decimals < 0) {
		p_decimals = 14;
		const double magnitude = std::fabs(p_number);
		if (magnitude > 10) {
			p_decimals -= int(std::floor(std::log10(magnitude)));
		}
	}
	if (p_decimals > 32) {
		p_decimals = 32;
	}

	// A negative precision prints the default six decimals. Longer texts (up to 309 integral digits and
	// 32 decimals) are cut at the buffer's end.
	char buffer[325];
	int fixed_length = 0;
	if (fixed_text_exact(p_number, p_decimals, buffer, fixed_length)) {
		String result;
		result.append_ascii(buffer, fixed_length);
		return result;
	}
	std::snprintf(buffer, sizeof(buffer), "%.*f", p_decimals, p_number);

	int length = 0;
	bool has_point = false;
	while (buffer[length] != '\0') {
		has_point = has_point || buffer[length] == '.';
		length++;
	}
	if (has_point) {
		while (buffer[length - 1] == '0') {
			length--;
		}
		if (buffer[length - 1] == '.') {
			length++;
		}
		buffer[length] = '\0';
	}
	return String(buffer);
}

String String::num_decimal(double p_number, bool p_trailing) {
	if (is_int64_value(p_number)) {
		const String text = num_int64(int64_t(p_number));
		return p_trailing ? text + ".0" : text;
	}
	if (!std::isfinite(p_number)) {
		return num(p_number, 0);
	}
	int decimals = 14;
	const double magnitude = std::fabs(p_number);
	if (magnitude > 10) {
		decimals -= int(std::floor(std::log10(magnitude)));
	}
	return num(p_number, decimals);
}

String String::num_decimal(float p_number, bool p_trailing) {
	if (is_int64_value(p_number)) {
		const String text = num_int64(int64_t(p_number));
		return p_trailing ? text + ".0" : text;
	}
	if (!std::isfinite(p_number)) {
		return num(double(p_number), 0);
	}
	int decimals = 6;
	const float magnitude = std::fabs(p_number);
	if (magnitude > 10) {
		decimals -= int(std::floor(std::log10(magnitude)));
	}
	return num(double(p_number), decimals);
}

String String::num_scientific(double p_number) {
	return num_scientific_of(p_number);
}

String String::num_scientific(float p_number) {
	return num_scientific_of(p_number);
}

String String::num_int64(int64_t p_number, int p_base, bool p_capitalize) {
	const int base = p_base;
	ERR_FAIL_COND_V_MSG(base < 2 || base > 36, "", base_error_message(base));
	const bool negative = p_number < 0;
	// The magnitude of the smallest value does not fit in a signed 64-bit integer.
	const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(p_number) : uint64_t(p_number);
	return digits_text(magnitude, negative, p_base, p_capitalize);
}

String String::num_uint64(uint64_t p_number, int p_base, bool p_capitalize) {
	const int base = p_base;
	ERR_FAIL_COND_V_MSG(base < 2 || base > 36, "", base_error_message(base));
	return digits_text(p_number, false, p_base, p_capitalize);
}

String int_to_string(int64_t p_number) {
	return String::num_int64(p_number);
}

int String::decimal_text_length(int64_t p_number) {
	uint64_t magnitude = p_number < 0 ? uint64_t(0) - uint64_t(p_number) : uint64_t(p_number);
	int count = p_number < 0 ? 2 : 1;
	while (magnitude >= 10) {
		magnitude /= 10;
		count++;
	}
	return count;
}

bool String::is_valid_int() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = get_data();
	int from = 0;
	if (count > 1 && (text[0] == '+' || text[0] == '-')) {
		from = 1;
	}
	for (int i = from; i < count; i++) {
		if (!is_ascii_digit(text[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_decimal_text() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = get_data();
	bool seen_point = false;
	for (int i = text[0] == '-' ? 1 : 0; i < count; i++) {
		if (text[i] == '.') {
			if (seen_point) {
				return false;
			}
			seen_point = true;
		} else if (!is_ascii_digit(text[i])) {
			return false;
		}
	}
	return true;
}

int64_t String::to_int() const {
	if (is_empty()) {
		return 0;
	}
	return _to_int(*this);
}

int64_t String::to_int(const char32_t *p_text, int p_length, bool p_clamp) {
	if (p_text == nullptr || p_length == 0 || p_text[0] == 0) {
		return 0;
	}
	// A negative length reads to the terminator.
	const char32_t *limit = p_length < 0 ? nullptr : p_text + p_length;
	const char32_t *position = p_text;

	uint64_t magnitude = 0;
	int sign = 1;
	bool in_digits = false;
	for (; position != limit && *position != 0; position++) {
		const char32_t c = *position;
		if (!in_digits) {
			if (c == '-' || c == '+') {
				sign = c == '-' ? -1 : 1;
				in_digits = true;
				continue;
			}
			if (!is_ascii_digit(c)) {
				continue;
			}
			in_digits = true;
		} else if (!is_ascii_digit(c)) {
			break;
		}
		if (decimal_digit_overflows(magnitude, c, sign == 1)) {
			if (p_clamp) {
				return sign == 1 ? INT64_MAX_VALUE : -INT64_MAX_VALUE - 1;
			}
			int read = 0;
			while ((limit == nullptr || p_text + read != limit) && p_text[read] != 0) {
				read++;
			}
			String text;
			text.append_utf32(p_text, read);
			ERR_FAIL_V_MSG(sign == 1 ? 9223372036854775807LL : (-9223372036854775807LL-1),
					overflow_message(text, sign == 1));
		}
		magnitude = magnitude * 10 + (c - '0');
	}
	return signed_value(magnitude, sign == -1);
}

int64_t String::hex_to_int() const {
	if (is_empty()) {
		return 0;
	}
	int sign = 1;
	const char32_t *position = digits_after_sign_and_prefix(*this, 'x', 'X', sign);

	// Appending a hexadecimal digit to 2^59 reaches 2^63.
	const uint64_t bound = uint64_t(1) << 59;
	uint64_t magnitude = 0;
	for (; *position != 0; position++) {
		const char32_t c = *position;
		const int digit = hex_digit_value(c);
		if (digit < 0) {
			ERR_FAIL_V_MSG(0, "Invalid hexadecimal notation character \"" + String() + c + "\" (" +
					code_point_text(c) + ") in string \"" + *this + "\".");
		}
		const bool overflow = appending_digit_overflows(magnitude, uint64_t(digit), bound, sign == 1);
		ERR_FAIL_COND_V_MSG(overflow, sign == 1 ? 9223372036854775807LL : (-9223372036854775807LL-1),
				overflow_message(*this, sign == 1));
		magnitude = magnitude * 16 + uint64_t(digit);
	}
	return signed_value(magnitude, sign == -1);
}

int64_t String::bin_to_int() const {
	if (is_empty()) {
		return 0;
	}
	int sign = 1;
	const char32_t *position = digits_after_sign_and_prefix(*this, 'b', 'B', sign);

	// Appending a binary digit to 2^62 reaches 2^63.
	const uint64_t bound = uint64_t(1) << 62;
	uint64_t magnitude = 0;
	for (; *position != 0; position++) {
		const char32_t c = *position;
		if (c != '0' && c != '1') {
			return 0;
		}
		const uint64_t digit = c - '0';
		const bool overflow = appending_digit_overflows(magnitude, digit, bound, sign == 1);
		ERR_FAIL_COND_V_MSG(overflow, sign == 1 ? 9223372036854775807LL : (-9223372036854775807LL-1),
				overflow_message(*this, sign == 1));
		magnitude = magnitude * 2 + digit;
	}
	return signed_value(magnitude, sign == -1);
}

double String::to_float() const {
	if (is_empty()) {
		return 0;
	}
	return built_in_strtod(get_data());
}

double String::to_float(const char32_t *p_text, const char32_t **r_end) {
	return built_in_strtod(p_text, r_end);
}

double built_in_strtod(const char32_t *p_text, const char32_t **r_end) {
	// 10^(2^i): a power of ten up to 10^511 is the product of the entries its bits select.
	static const double powers_of_ten[] = { 10., 100., 1.0e4, 1.0e8, 1.0e16, 1.0e32, 1.0e64, 1.0e128, 1.0e256 };
	// Only the first digits fit a double's precision; two 9-digit integers hold them exactly.
	constexpr int MAX_USED_DIGITS = 18;
	constexpr int MAX_EXPONENT = 511;

	const char32_t *position = p_text;
	while (*position == ' ' || *position == '\t' || *position == '\n') {
		position++;
	}
	bool negative = false;
	if (*position == '-' || *position == '+') {
		negative = *position == '-';
		position++;
	}

	const char32_t *mantissa_start = position;
	int64_t digit_count = 0;
	int64_t digits_before_point = -1;
	for (;; position++) {
		if (is_ascii_digit(*position)) {
			digit_count++;
		} else if (*position == '.' && digits_before_point < 0) {
			digits_before_point = digit_count;
		} else {
			break;
		}
	}
	if (digit_count == 0) {
		if (r_end) {
			*r_end = p_text;
		}
		return 0;
	}
	if (digits_before_point < 0) {
		digits_before_point = digit_count;
	}

	const int used_digits = int(digit_count > MAX_USED_DIGITS ? MAX_USED_DIGITS : digit_count);
	int64_t exponent = digits_before_point - used_digits;

	// The digits beyond the last nine go to the high part, the last nine to the low part.
	const char32_t *digit = mantissa_start;
	auto gather = [&digit](int p_count) {
		int value = 0;
		for (int i = 0; i < p_count; digit++) {
			if (*digit == '.') {
				continue;
			}
			value = value * 10 + int(*digit - '0');
			i++;
		}
		return value;
	};
	const int high_count = used_digits > 9 ? used_digits - 9 : 0;
	const int high = gather(high_count);
	const int low = gather(used_digits - high_count);
	double fraction = 1.0e9 * high + low;

	if (*position == 'e' || *position == 'E') {
		const char32_t *exponent_position = position + 1;
		bool exponent_negative = false;
		if (*exponent_position == '-' || *exponent_position == '+') {
			exponent_negative = *exponent_position == '-';
			exponent_position++;
		}
		if (is_ascii_digit(*exponent_position)) {
			// Saturates instead of overflowing: any exponent this long is beyond the limit anyway.
			int64_t written = 0;
			for (; is_ascii_digit(*exponent_position); exponent_position++) {
				if (written < 100000000) {
					written = written * 10 + (*exponent_position - '0');
				}
			}
			exponent += exponent_negative ? -written : written;
			position = exponent_position;
		}
	}
	bool divide = false;
	if (exponent < 0) {
		divide = true;
		exponent = -exponent;
	}
	if (exponent > MAX_EXPONENT) {
		WARN_PRINT("Exponent too high");
		exponent = MAX_EXPONENT;
	}
	double scale = 1.0;
	for (int i = 0; exponent != 0; exponent >>= 1, i++) {
		if (exponent & 1) {
			scale *= powers_of_ten[i];
		}
	}
	fraction = divide ? fraction / scale : fraction * scale;

	if (r_end) {
		*r_end = position;
	}
	return negative ? -fraction : fraction;
}
