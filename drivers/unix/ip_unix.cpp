// IPUnix: the system resolver and interface enumeration.
#include "drivers/unix/ip_unix.h"

#include "core/string/print_string.h"

#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

void ip_unix_verbose(const char *p_line) {
	if (is_verbose_printing_enabled()) {
		print_line(p_line);
	}
}

// An invalid address for families other than IPv4 and IPv6.
IPAddress ip_unix_address_of(const struct sockaddr *p_addr) {
	IPAddress ip;
	if (p_addr->sa_family == AF_INET) {
		ip.set_ipv4(reinterpret_cast<const uint8_t *>(&reinterpret_cast<const struct sockaddr_in *>(p_addr)->sin_addr));
	} else if (p_addr->sa_family == AF_INET6) {
		ip.set_ipv6(reinterpret_cast<const struct sockaddr_in6 *>(p_addr)->sin6_addr.s6_addr);
	}
	return ip;
}

} // namespace

IP *IPUnix::_create_unix() {
	return memnew<IPUnix>();
}

void IPUnix::make_default() {
	_create = &IPUnix::_create_unix;
}

void IPUnix::_resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const {
	struct addrinfo hints;
	memset(&hints, 0, sizeof(hints));
	if (p_type == TYPE_IPV4) {
		hints.ai_family = AF_INET;
	} else if (p_type == TYPE_IPV6) {
		hints.ai_family = AF_INET6;
	} else {
		hints.ai_family = AF_UNSPEC;
		hints.ai_flags = AI_ADDRCONFIG;
	}

	struct addrinfo *result = nullptr;
	const int status = getaddrinfo(p_hostname.utf8().get_data(), nullptr, &hints, &result);
	if (status != 0) {
		ip_unix_verbose("getaddrinfo failed! Cannot resolve hostname.");
		return;
	}
	if (result == nullptr || result->ai_addr == nullptr) {
		ip_unix_verbose("Invalid response from getaddrinfo.");
		if (result != nullptr) {
			freeaddrinfo(result);
		}
		return;
	}
	for (struct addrinfo *next = result; next != nullptr; next = next->ai_next) {
		if (next->ai_addr == nullptr) {
			continue;
		}
		const IPAddress ip = ip_unix_address_of(next->ai_addr);
		if (ip.is_valid() && r_addresses.find(ip) == nullptr) {
			r_addresses.push_back(ip);
		}
	}
	freeaddrinfo(result);
}

void IPUnix::get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const {
	struct ifaddrs *ifaddr = nullptr;
	if (getifaddrs(&ifaddr) == -1 || ifaddr == nullptr) {
		return;
	}
	for (struct ifaddrs *entry = ifaddr; entry != nullptr; entry = entry->ifa_next) {
		if (entry->ifa_addr == nullptr) {
			continue;
		}
		const int family = entry->ifa_addr->sa_family;
		if (family != AF_INET && family != AF_INET6) {
			continue;
		}
		const String name = String::latin1(entry->ifa_name);
		InterfaceInfo *info = r_interfaces->getptr(name);
		if (info == nullptr) {
			InterfaceInfo added;
			added.name = name;
			added.name_friendly = name;
			added.index = String::num_uint64(if_nametoindex(entry->ifa_name));
			HashMap<String, InterfaceInfo>::Iterator E = r_interfaces->insert(name, added);
			ERR_CONTINUE(!E);
			info = &E->value;
		}
		info->ip_addresses.push_front(ip_unix_address_of(entry->ifa_addr));
	}
	freeifaddrs(ifaddr);
}
