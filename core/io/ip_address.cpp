// IPAddress: parsing, text form and comparison.
#include "core/io/ip_address.h"

#include "core/os/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/string.h"

#include <cstring>

namespace {

// Longer texts cannot be an IPv6 address (eight groups of four digits and seven colons).
constexpr int IPADDR_IPV6_TEXT_LIMIT = 40;
constexpr int IPADDR_IPV4_TEXT_LIMIT = 16;

void ipaddr_store_group(uint8_t *r_bytes, int p_group, uint32_t p_value) {
	r_bytes[p_group * 2] = uint8_t(p_value >> 8);
	r_bytes[p_group * 2 + 1] = uint8_t(p_value & 0xFF);
}

uint32_t ipaddr_group(const uint8_t *p_bytes, int p_group) {
	return (uint32_t(p_bytes[p_group * 2]) << 8) | p_bytes[p_group * 2 + 1];
}

// Four dot-separated decimal parts from p_from to the end, each written into r_bytes as it ends.
bool ipaddr_parse_ipv4(const String &p_text, int p_from, uint8_t *r_bytes) {
	const int length = p_text.length();
	int part = 0;
	int position = p_from;
	while (true) {
		uint32_t value = 0;
		int digits = 0;
		while (position < length && p_text[position] >= '0' && p_text[position] <= '9') {
			value = value * 10 + uint32_t(p_text[position] - '0');
			if (value > 255) {
				return false;
			}
			digits++;
			position++;
		}
		if (digits == 0) {
			return false;
		}
		r_bytes[part] = uint8_t(value);
		part++;
		if (position == length) {
			return part == 4;
		}
		if (p_text[position] != '.' || part == 4) {
			return false;
		}
		position++;
	}
}

// Embedded IPv4 tail starting at group p_group (text position p_start): only the mapped forms.
bool ipaddr_parse_ipv6_tail(const String &p_text, int p_start, int p_group, bool p_gap, uint8_t *r_bytes) {
	if (p_group == 0 || ipaddr_group(r_bytes, p_group - 1) != 0xFFFF || (!p_gap && p_group != 6)) {
		return false;
	}
	ipaddr_store_group(r_bytes, p_group, 0);
	ipaddr_store_group(r_bytes, p_group - 1, 0);
	for (int i = 0; i < p_group - 1; i++) {
		if (ipaddr_group(r_bytes, i) != 0) {
			return false;
		}
	}
	ipaddr_store_group(r_bytes, 5, 0xFFFF);
	return ipaddr_parse_ipv4(p_text, p_start, r_bytes + 12);
}

// Eight 16-bit groups with at most one "::" gap; r_bytes must start zeroed.
bool ipaddr_parse_ipv6(const String &p_text, uint8_t *r_bytes) {
	const int length = p_text.length();
	int position = 0;
	int group = 0;
	int gap = -1;
	while (position < length) {
		const int start = position;
		uint32_t value = 0;
		while (position < length) {
			const char32_t c = p_text[position];
			if (c == ':') {
				if (position + 1 == length) {
					return false;
				}
				if (p_text[position + 1] == ':') {
					if (gap != -1) {
						return false;
					}
					gap = position == 0 ? group : group + 1;
					position += 2;
				} else {
					if (position == start) {
						return false;
					}
					position++;
				}
				break;
			}
			if (position - start >= 4) {
				return false;
			}
			if (c == '.') {
				return ipaddr_parse_ipv6_tail(p_text, start, group, gap != -1, r_bytes);
			}
			const int digit = hex_digit_value(c);
			if (digit < 0) {
				return false;
			}
			value = value * 16 + uint32_t(digit);
			position++;
		}
		ipaddr_store_group(r_bytes, group, value);
		group++;
		if (group == 8 && position < length) {
			return false;
		}
	}
	if (gap == -1) {
		return group == 8;
	}
	if (gap > 7) {
		return false;
	}
	if (gap == group || group == 8 || gap == 7) {
		return true;
	}
	// Slide the groups after the gap to the end and zero the hole they leave.
	const int moved = group - gap;
	uint16_t groups[8];
	for (int i = 0; i < 8; i++) {
		groups[i] = uint16_t(ipaddr_group(r_bytes, i));
	}
	uint16_t result[8] = {};
	for (int i = 0; i < gap; i++) {
		result[i] = groups[i];
	}
	for (int i = 0; i < moved; i++) {
		result[8 - moved + i] = groups[gap + i];
	}
	for (int i = 0; i < 8; i++) {
		ipaddr_store_group(r_bytes, i, result[i]);
	}
	return true;
}

} // namespace

IPAddress::IPAddress(const String &p_text) {
	clear();
	if (p_text == "*") {
		wildcard = true;
		return;
	}
	if (p_text.length() < IPADDR_IPV6_TEXT_LIMIT && p_text.find_char(':') != -1) {
		valid = ipaddr_parse_ipv6(p_text, field8);
		ERR_FAIL_COND_MSG(!valid, "Invalid IPv6 address: " + p_text);
		return;
	}
	if (p_text.length() >= IPADDR_IPV4_TEXT_LIMIT) {
		ERR_FAIL_MSG("Invalid IP address.");
	}
	field8[10] = 0xFF;
	field8[11] = 0xFF;
	valid = ipaddr_parse_ipv4(p_text, 0, field8 + 12);
	ERR_FAIL_COND_MSG(!valid, "Invalid IPv4 address: " + p_text);
}

IPAddress::IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d, bool p_is_v6) {
	clear();
	valid = true;
	if (!p_is_v6) {
		field8[10] = 0xFF;
		field8[11] = 0xFF;
		field8[12] = uint8_t(p_a & 0xFF);
		field8[13] = uint8_t(p_b & 0xFF);
		field8[14] = uint8_t(p_c & 0xFF);
		field8[15] = uint8_t(p_d & 0xFF);
		return;
	}
	const uint32_t words[4] = { p_a, p_b, p_c, p_d };
	for (int i = 0; i < 4; i++) {
		field8[i * 4] = uint8_t(words[i] >> 24);
		field8[i * 4 + 1] = uint8_t(words[i] >> 16);
		field8[i * 4 + 2] = uint8_t(words[i] >> 8);
		field8[i * 4 + 3] = uint8_t(words[i]);
	}
}

void IPAddress::clear() {
	memset(field8, 0, sizeof(field8));
	valid = false;
	wildcard = false;
}

bool IPAddress::is_ipv4() const {
	for (int i = 0; i < 10; i++) {
		if (field8[i] != 0) {
			return false;
		}
	}
	return field8[10] == 0xFF && field8[11] == 0xFF;
}

const uint8_t *IPAddress::get_ipv4() const {
	ERR_FAIL_COND_V_MSG(!is_ipv4(), &field8[12], "IPv4 requested, but current IP is IPv6.");
	return &field8[12];
}

void IPAddress::set_ipv4(const uint8_t *p_bytes) {
	clear();
	valid = true;
	field8[10] = 0xFF;
	field8[11] = 0xFF;
	memcpy(&field8[12], p_bytes, 4);
}

void IPAddress::set_ipv6(const uint8_t *p_bytes) {
	clear();
	valid = true;
	memcpy(field8, p_bytes, 16);
}

bool IPAddress::operator==(const IPAddress &p_other) const {
	if (!valid || !p_other.valid) {
		return false;
	}
	return memcmp(field8, p_other.field8, sizeof(field8)) == 0;
}

IPAddress::operator String() const {
	if (wildcard) {
		return "*";
	}
	if (!valid) {
		return String();
	}
	String text;
	if (is_ipv4()) {
		for (int i = 12; i < 16; i++) {
			if (i > 12) {
				text += ".";
			}
			text += String::num_int64(field8[i]);
		}
		return text;
	}
	for (int i = 0; i < 8; i++) {
		if (i > 0) {
			text += ":";
		}
		text += String::num_int64(ipaddr_group(field8, i), 16);
	}
	return text;
}

bool IPAddress::is_valid_ip_address(const String &p_text) {
	uint8_t scratch[16] = {};
	const int length = p_text.length();
	if (length < IPADDR_IPV6_TEXT_LIMIT && p_text.find_char(':') != -1) {
		return ipaddr_parse_ipv6(p_text, scratch);
	}
	if (length > 0 && length < IPADDR_IPV4_TEXT_LIMIT) {
		return ipaddr_parse_ipv4(p_text, 0, scratch + 12);
	}
	return false;
}
