// NetSocketUnix: NetSocket over the BSD socket calls (TCP, UDP and Unix-domain stream sockets).
#pragma once

#include "core/io/net_socket.h"

struct sockaddr_storage;
struct sockaddr_un;

class NetSocketUnix : public NetSocket {
	ZMCLASS(NetSocketUnix, NetSocket);

	int _sock = -1;
	Family _family = Family::NONE;
	IP::Type _ip_type = IP::TYPE_NONE;
	bool _is_stream = false;
	CharString _unix_path;
	bool _unlink_on_close = false;

public:
	// The classes of system errors the operations map to their results.
	enum NetError : int32_t {
		NET_ERROR_WOULD_BLOCK,
		NET_ERROR_IS_CONNECTED,
		NET_ERROR_IN_PROGRESS,
		NET_ERROR_ADDRESS_UNAVAILABLE,
		NET_ERROR_UNAUTHORIZED,
		NET_ERROR_BUFFER_TOO_SMALL,
		NET_ERROR_OTHER,
	};

private:
	NetError _get_socket_error() const;
	void _set_socket(int p_sock, Family p_family, IP::Type p_ip_type, bool p_is_stream);
	bool _can_use_ip(const IPAddress &p_ip, bool p_for_bind) const;
	bool _can_use_path(const CharString &p_path) const;
	Error _change_multicast_group(const IPAddress &p_ip, const String &p_if_name, bool p_add);
	void _set_close_exec_enabled(bool p_enabled);
	void _set_no_sigpipe();

	Error _inet_open(Type p_sock_type, IP::Type &r_ip_type);
	Error _unix_open();
	Error _inet_bind(const IPAddress &p_ip, uint16_t p_port);
	Error _unix_bind(const CharString &p_path);
	Error _inet_connect_to_host(const IPAddress &p_ip, uint16_t p_port);
	Error _unix_connect_to_host(const CharString &p_path);
	Ref<NetSocket> _inet_accept(IPAddress &r_ip, uint16_t &r_port);
	Ref<NetSocket> _unix_accept();

	static Ref<NetSocket> _create_func();

public:
	static size_t _set_addr_storage(struct sockaddr_storage *p_addr, const IPAddress &p_ip, uint16_t p_port,
			IP::Type p_ip_type);
	static void _set_ip_port(struct sockaddr_storage *p_addr, IPAddress *r_ip, uint16_t *r_port);
	static size_t _unix_set_sockaddr(struct sockaddr_un *p_addr, const CharString &p_path);

	static void make_default();
	static void cleanup() {}

	Error open(Family p_family, Type p_sock_type, IP::Type &r_ip_type) override;
	void close() override;
	Error bind(const Address &p_addr) override;
	Error listen(int p_max_pending) override;
	Error connect_to_host(const Address &p_addr) override;
	Error poll(PollType p_type, int p_timeout) const override;
	Error recv(uint8_t *p_buffer, int p_len, int &r_read) override;
	Error recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port,
			bool p_peek = false) override;
	Error send(const uint8_t *p_buffer, int p_len, int &r_sent) override;
	Error sendto(const uint8_t *p_buffer, int p_len, int &r_sent, const IPAddress &p_ip, uint16_t p_port) override;
	Ref<NetSocket> accept(Address &r_addr) override;
	bool is_open() const override { return _sock != -1; }
	int get_available_bytes() const override;
	Error get_socket_address(Address *r_addr) const override;
	Error set_broadcasting_enabled(bool p_enabled) override;
	void set_blocking_enabled(bool p_enabled) override;
	void set_ipv6_only_enabled(bool p_enabled) override;
	void set_tcp_no_delay_enabled(bool p_enabled) override;
	void set_reuse_address_enabled(bool p_enabled) override;
	Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) override;
	Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) override;

	NetSocketUnix() = default;
	~NetSocketUnix() override;
};
