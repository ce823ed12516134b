// IP address text validation.
#pragma once

class String;

class IPAddress {
public:
	// IPv4 dotted decimal, or IPv6 (at most 39 characters, with "::" compression and an
	// optional dotted IPv4 tail). Reports nothing.
	static bool is_valid_ip_address(const String &p_text);
};
