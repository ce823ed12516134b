// IPAddress: one IPv4 or IPv6 address (IPv4 kept in its IPv4-mapped form) or the wildcard "*".
#pragma once

#include <cstdint>

class String;

class IPAddress {
	// Network byte order; one storage seen as bytes, 16-bit groups or 32-bit words.
	union {
		uint8_t field8[16];
		uint16_t field16[8];
		uint32_t field32[4];
	};
	bool valid = false;
	bool wildcard = false;

public:
	IPAddress() { clear(); }
	IPAddress(const String &p_text);
	IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d, bool p_is_v6 = false);

	void clear();
	bool is_valid() const { return valid; }
	bool is_wildcard() const { return wildcard; }
	bool is_ipv4() const;

	const uint8_t *get_ipv4() const;
	void set_ipv4(const uint8_t *p_bytes);
	const uint8_t *get_ipv6() const { return field8; }
	void set_ipv6(const uint8_t *p_bytes);

	// An invalid address equals nothing, not even another invalid one.
	bool operator==(const IPAddress &p_other) const;
	bool operator!=(const IPAddress &p_other) const { return !(*this == p_other); }

	operator String() const;

	// Reports nothing, so callers that also take host names can test first.
	static bool is_valid_ip_address(const String &p_text);
};
