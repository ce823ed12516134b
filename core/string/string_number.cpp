// Numbers as text and text as numbers.
#include "core/string/string.h"

namespace {

// Writes the digits of `p_number` in the base, most significant first, into the end of `p_buffer`.
char32_t *write_digits(char32_t *p_end, uint64_t p_number, int p_base, bool p_capitalize) {
	const char32_t letter = p_capitalize ? 'A' : 'a';
	do {
		const uint32_t digit = uint32_t(p_number % p_base);
		*--p_end = digit < 10 ? char32_t('0' + digit) : char32_t(letter + digit - 10);
		p_number /= p_base;
	} while (p_number != 0);
	return p_end;
}

String digits_text(uint64_t p_magnitude, bool p_negative, int p_base, bool p_capitalize) {
	char32_t buffer[66];
	char32_t *end = buffer + 66;
	char32_t *start = write_digits(end, p_magnitude, p_base, p_capitalize);
	if (p_negative) {
		*--start = '-';
	}
	String result;
	const int count = int(end - start);
	result.resize(count + 1);
	char32_t *text = result.ptrw();
	for (int i = 0; i < count; i++) {
		text[i] = start[i];
	}
	text[count] = 0;
	return result;
}

String base_error_message(int p_base) {
	return "Cannot convert to base " + int_to_string(p_base) + ", since the value is " +
			(p_base < 2 ? "less than 2." : "greater than 36.");
}

} // namespace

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
