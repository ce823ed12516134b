// NetSocket: the engine's one socket abstraction, made by the factory the platform installs.
#pragma once

#include "core/io/ip.h"
#include "core/io/ip_address.h"
#include "core/object/ref_counted.h"
#include "core/string/string.h"

class NetSocket : public RefCounted {
	ZMCLASS(NetSocket, RefCounted);

protected:
	static Ref<NetSocket> (*_create)();

public:
	enum class Family : int32_t {
		NONE,
		INET,
		UNIX,
	};

	enum PollType : int32_t {
		POLL_TYPE_IN,
		POLL_TYPE_OUT,
		POLL_TYPE_IN_OUT,
	};

	enum Type : int32_t {
		TYPE_NONE,
		TYPE_TCP,
		TYPE_UDP,
	};

	// Either endpoint kind: an IP address and port, or a Unix-domain path.
	class Address {
		Family family = Family::NONE;
		CharString path;
		IPAddress ip;
		uint16_t port = 0;

	public:
		Address() = default;
		Address(const IPAddress &p_ip, uint16_t p_port) :
				family(Family::INET), ip(p_ip), port(p_port) {}
		explicit Address(const String &p_path) :
				family(Family::UNIX), path(p_path.utf8()) {}

		Family get_family() const { return family; }
		const CharString &get_path() const { return path; }
		const IPAddress &get_ip() const { return ip; }
		uint16_t get_port() const { return port; }
		bool is_inet() const { return family == Family::INET; }
		bool is_unix() const { return family == Family::UNIX; }
	};

	static Ref<NetSocket> create();

	virtual Error open(Family p_family, Type p_sock_type, IP::Type &r_ip_type) = 0;
	virtual void close() = 0;
	virtual Error bind(const Address &p_addr) = 0;
	virtual Error listen(int p_max_pending) = 0;
	virtual Error connect_to_host(const Address &p_addr) = 0;
	virtual Error poll(PollType p_type, int p_timeout) const = 0;
	virtual Error recv(uint8_t *p_buffer, int p_len, int &r_read) = 0;
	virtual Error recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port,
			bool p_peek = false) = 0;
	virtual Error send(const uint8_t *p_buffer, int p_len, int &r_sent) = 0;
	virtual Error sendto(const uint8_t *p_buffer, int p_len, int &r_sent, const IPAddress &p_ip, uint16_t p_port) = 0;
	virtual Ref<NetSocket> accept(Address &r_addr) = 0;
	virtual bool is_open() const = 0;
	virtual int get_available_bytes() const = 0;
	virtual Error get_socket_address(Address *r_addr) const = 0;
	virtual Error set_broadcasting_enabled(bool p_enabled) = 0;
	virtual void set_blocking_enabled(bool p_enabled) = 0;
	virtual void set_ipv6_only_enabled(bool p_enabled) = 0;
	virtual void set_tcp_no_delay_enabled(bool p_enabled) = 0;
	virtual void set_reuse_address_enabled(bool p_enabled) = 0;
	virtual Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) = 0;
	virtual Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) = 0;
};
