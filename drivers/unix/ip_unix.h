// IPUnix: name resolution over getaddrinfo and the interface list over getifaddrs.
#pragma once

#include "core/io/ip.h"

class IPUnix : public IP {
	ZMCLASS(IPUnix, IP);

	static IP *_create_unix();

public:
	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type = TYPE_ANY) const override;
	void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const override;

	static void make_default();
};
