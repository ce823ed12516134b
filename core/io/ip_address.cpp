// IP address text validation.
#include "core/io/ip_address.h"

#include "core/string/char_utils.h"
#include "core/string/string.h"

namespace {

// Longest IPv6 text: eight groups of four hexadecimal digits and seven colons.
constexpr int IPV6_MAX_LENGTH = 39;

// Four dot-separated decimal parts, each below 256, over [p_begin, p_end).
bool parse_ipv4(const char32_t *p_begin, const char32_t *p_end) {
	int parts = 0;
	const char32_t *cursor = p_begin;
	while (true) {
		int value = 0;
		int digits = 0;
		while (cursor < p_end && is_ascii_digit(*cursor)) {
			value = value * 10 + int(*cursor - '0');
			digits++;
			// Stops the value from growing without bound on long digit runs.
			if (value > 255) {
				return false;
			}
			cursor++;
		}
		if (digits == 0) {
			return false;
		}
		parts++;
		if (cursor == p_end) {
			return parts == 4;
		}
		if (*cursor != '.' || parts == 4) {
			return false;
		}
		cursor++;
	}
}

bool parse_ipv6(const char32_t *p_begin, const char32_t *p_end) {
	int groups = 0;
	bool compressed = false;
	const char32_t *cursor = p_begin;
	if (cursor < p_end && *cursor == ':') {
		// A leading colon is only allowed as the start of "::".
		if (cursor + 1 >= p_end || cursor[1] != ':') {
			return false;
		}
		compressed = true;
		cursor += 2;
		if (cursor == p_end) {
			return true;
		}
	}
	while (cursor < p_end) {
		const char32_t *group_start = cursor;
		while (cursor < p_end && is_hex_digit(*cursor)) {
			cursor++;
		}
		if (cursor < p_end && *cursor == '.') {
			// A dotted IPv4 tail stands for the last two groups.
			if (!parse_ipv4(group_start, p_end)) {
				return false;
			}
			groups += 2;
			cursor = p_end;
			break;
		}
		const long digits = cursor - group_start;
		if (digits == 0 || digits > 4) {
			return false;
		}
		groups++;
		if (cursor == p_end) {
			break;
		}
		if (*cursor != ':') {
			return false;
		}
		cursor++;
		if (cursor < p_end && *cursor == ':') {
			if (compressed) {
				return false;
			}
			compressed = true;
			cursor++;
			if (cursor == p_end) {
				break;
			}
		} else if (cursor == p_end) {
			// A single trailing colon.
			return false;
		}
	}
	return compressed ? groups < 8 : groups == 8;
}

} // namespace

bool IPAddress::is_valid_ip_address(const String &p_text) {
	const char32_t *begin = p_text.get_data();
	const char32_t *end = begin + p_text.length();
	if (p_text.find_char(':') != -1) {
		return p_text.length() <= IPV6_MAX_LENGTH && parse_ipv6(begin, end);
	}
	return parse_ipv4(begin, end);
}
