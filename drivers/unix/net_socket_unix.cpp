// NetSocketUnix: the socket operations over the C library.
#include "drivers/unix/net_socket_unix.h"

#include "core/string/print_string.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void net_socket_verbose(const String &p_line) {
	if (is_verbose_printing_enabled()) {
		print_line(p_line);
	}
}

} // namespace

Ref<NetSocket> NetSocketUnix::_create_func() {
	return Ref<NetSocket>(memnew<NetSocketUnix>());
}

void NetSocketUnix::make_default() {
	NetSocket::_create = &NetSocketUnix::_create_func;
}

NetSocketUnix::~NetSocketUnix() {
	close();
}

size_t NetSocketUnix::_set_addr_storage(struct sockaddr_storage *p_addr, const IPAddress &p_ip, uint16_t p_port,
		IP::Type p_ip_type) {
	memset(p_addr, 0, sizeof(struct sockaddr_storage));
	if (p_ip_type == IP::TYPE_IPV6 || p_ip_type == IP::TYPE_ANY) {
		ERR_FAIL_COND_V(!p_ip.is_wildcard() && p_ip_type == IP::TYPE_IPV6 && p_ip.is_ipv4(), 0);
		struct sockaddr_in6 *addr6 = reinterpret_cast<struct sockaddr_in6 *>(p_addr);
		addr6->sin6_family = AF_INET6;
		addr6->sin6_port = htons(p_port);
		if (p_ip.is_valid()) {
			memcpy(&addr6->sin6_addr.s6_addr, p_ip.get_ipv6(), 16);
		} else {
			addr6->sin6_addr = in6addr_any;
		}
		return sizeof(struct sockaddr_in6);
	}
	ERR_FAIL_COND_V(!p_ip.is_wildcard() && !p_ip.is_ipv4(), 0);
	struct sockaddr_in *addr4 = reinterpret_cast<struct sockaddr_in *>(p_addr);
	addr4->sin_family = AF_INET;
	addr4->sin_port = htons(p_port);
	if (p_ip.is_valid()) {
		memcpy(&addr4->sin_addr.s_addr, p_ip.get_ipv6() + 12, 4);
	} else {
		addr4->sin_addr.s_addr = INADDR_ANY;
	}
	return sizeof(struct sockaddr_in);
}

void NetSocketUnix::_set_ip_port(struct sockaddr_storage *p_addr, IPAddress *r_ip, uint16_t *r_port) {
	if (p_addr->ss_family == AF_INET) {
		const struct sockaddr_in *addr4 = reinterpret_cast<const struct sockaddr_in *>(p_addr);
		if (r_ip) {
			r_ip->set_ipv4(reinterpret_cast<const uint8_t *>(&addr4->sin_addr.s_addr));
		}
		if (r_port) {
			*r_port = ntohs(addr4->sin_port);
		}
	} else if (p_addr->ss_family == AF_INET6) {
		const struct sockaddr_in6 *addr6 = reinterpret_cast<const struct sockaddr_in6 *>(p_addr);
		if (r_ip) {
			r_ip->set_ipv6(addr6->sin6_addr.s6_addr);
		}
		if (r_port) {
			*r_port = ntohs(addr6->sin6_port);
		}
	}
}

size_t NetSocketUnix::_unix_set_sockaddr(struct sockaddr_un *p_addr, const CharString &p_path) {
	memset(p_addr, 0, sizeof(struct sockaddr_un));
	p_addr->sun_family = AF_UNIX;
	const size_t path_len = size_t(p_path.length());
	ERR_FAIL_COND_V(path_len >= sizeof(p_addr->sun_path) - 1, 0);
	memcpy(p_addr->sun_path, p_path.get_data(), path_len);
	p_addr->sun_path[path_len] = '\0';
	return sizeof(struct sockaddr_un);
}

NetSocketUnix::NetError NetSocketUnix::_get_socket_error() const {
	const int error = errno;
	if (error == EISCONN) {
		return NET_ERROR_IS_CONNECTED;
	}
	if (error == EINPROGRESS || error == EALREADY) {
		return NET_ERROR_IN_PROGRESS;
	}
	if (error == EAGAIN || error == EWOULDBLOCK) {
		return NET_ERROR_WOULD_BLOCK;
	}
	if (error == EADDRINUSE || error == EINVAL || error == EADDRNOTAVAIL) {
		return NET_ERROR_ADDRESS_UNAVAILABLE;
	}
	if (error == EACCES) {
		return NET_ERROR_UNAUTHORIZED;
	}
	if (error == ENOBUFS) {
		return NET_ERROR_BUFFER_TOO_SMALL;
	}
	net_socket_verbose("Socket error: " + String::num_int64(int64_t(error)) + ".");
	return NET_ERROR_OTHER;
}

bool NetSocketUnix::_can_use_ip(const IPAddress &p_ip, bool p_for_bind) const {
	if (p_for_bind && !(p_ip.is_valid() || p_ip.is_wildcard())) {
		return false;
	}
	if (!p_for_bind && !p_ip.is_valid()) {
		return false;
	}
	const IP::Type type = p_ip.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
	return _ip_type == IP::TYPE_ANY || p_ip.is_wildcard() || type == _ip_type;
}

bool NetSocketUnix::_can_use_path(const CharString &p_path) const {
	return p_path.length() > 0 && size_t(p_path.length()) < sizeof(((struct sockaddr_un *)nullptr)->sun_path);
}

void NetSocketUnix::_set_socket(int p_sock, Family p_family, IP::Type p_ip_type, bool p_is_stream) {
	_sock = p_sock;
	_family = p_family;
	_ip_type = p_ip_type;
	_is_stream = p_is_stream;
}

void NetSocketUnix::_set_close_exec_enabled(bool p_enabled) {
	const int flags = fcntl(_sock, F_GETFD, 0);
	if (p_enabled) {
		fcntl(_sock, F_SETFD, flags | FD_CLOEXEC);
	} else {
		fcntl(_sock, F_SETFD, flags & ~FD_CLOEXEC);
	}
}

// Linux has no per-socket SO_NOSIGPIPE: MSG_NOSIGNAL on every stream send does the work instead.
void NetSocketUnix::_set_no_sigpipe() {
#ifdef SO_NOSIGPIPE
	int value = 1;
	if (setsockopt(_sock, SOL_SOCKET, SO_NOSIGPIPE, &value, sizeof(value)) != 0) {
		net_socket_verbose("Unable to turn off SIGPIPE on socket.");
	}
#endif
}

Error NetSocketUnix::open(Family p_family, Type p_sock_type, IP::Type &r_ip_type) {
	ERR_FAIL_COND_V(is_open(), ERR_ALREADY_IN_USE);
	if (p_family == Family::UNIX) {
		return _unix_open();
	}
	if (p_family == Family::INET) {
		return _inet_open(p_sock_type, r_ip_type);
	}
	return ERR_INVALID_PARAMETER;
}

Error NetSocketUnix::_inet_open(Type p_sock_type, IP::Type &r_ip_type) {
	ERR_FAIL_COND_V(r_ip_type > IP::TYPE_ANY || r_ip_type < IP::TYPE_NONE, ERR_INVALID_PARAMETER);
	const int family = r_ip_type == IP::TYPE_IPV4 ? AF_INET : AF_INET6;
	const int protocol = p_sock_type == TYPE_TCP ? IPPROTO_TCP : IPPROTO_UDP;
	const int type = p_sock_type == TYPE_TCP ? SOCK_STREAM : SOCK_DGRAM;
	_sock = socket(family, type, protocol);
	const bool first_failed = _sock == -1;
	if (first_failed && r_ip_type == IP::TYPE_ANY) {
		// No IPv6 on this machine: a dual-stack socket falls back to IPv4.
		r_ip_type = IP::TYPE_IPV4;
		_sock = socket(AF_INET, type, protocol);
	}
	ERR_FAIL_COND_V(_sock == -1, FAILED);
	_ip_type = r_ip_type;
	_family = Family::INET;
	if (!first_failed && r_ip_type != IP::TYPE_IPV4) {
		set_ipv6_only_enabled(r_ip_type != IP::TYPE_ANY);
	}
	if (p_sock_type != TYPE_TCP) {
		set_broadcasting_enabled(false);
	}
	_is_stream = p_sock_type == TYPE_TCP;
	_set_close_exec_enabled(true);
	_set_no_sigpipe();
	return OK;
}

Error NetSocketUnix::_unix_open() {
	_sock = socket(AF_UNIX, SOCK_STREAM, 0);
	ERR_FAIL_COND_V(_sock == -1, FAILED);
	_family = Family::UNIX;
	_set_close_exec_enabled(true);
	_set_no_sigpipe();
	return OK;
}

void NetSocketUnix::close() {
	if (_sock != -1) {
		::close(_sock);
		if (_family == Family::UNIX && _unlink_on_close) {
			::unlink(_unix_path.get_data());
			_unlink_on_close = false;
			_unix_path = CharString();
		}
	}
	_sock = -1;
	_ip_type = IP::TYPE_NONE;
	_family = Family::NONE;
	_is_stream = false;
}

Error NetSocketUnix::bind(const Address &p_addr) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(_family != p_addr.get_family(), ERR_INVALID_PARAMETER);
	if (p_addr.is_unix()) {
		_unix_path = p_addr.get_path();
		return _unix_bind(_unix_path);
	}
	if (p_addr.is_inet()) {
		return _inet_bind(p_addr.get_ip(), p_addr.get_port());
	}
	return ERR_INVALID_PARAMETER;
}

Error NetSocketUnix::_inet_bind(const IPAddress &p_addr, uint16_t p_port) {
	ERR_FAIL_COND_V(!_can_use_ip(p_addr, true), ERR_INVALID_PARAMETER);
	struct sockaddr_storage addr;
	const size_t addr_size = _set_addr_storage(&addr, p_addr, p_port, _ip_type);
	if (::bind(_sock, reinterpret_cast<struct sockaddr *>(&addr), socklen_t(addr_size)) == 0) {
		return OK;
	}
	const NetError error = _get_socket_error();
	net_socket_verbose("Failed to bind socket. Error: " + String::num_int64(int64_t(error)) + ".");
	close();
	return ERR_UNAVAILABLE;
}

Error NetSocketUnix::_unix_bind(const CharString &p_path) {
	ERR_FAIL_COND_V(p_path.length() == 0, ERR_INVALID_PARAMETER);
	struct sockaddr_un addr;
	const size_t addr_size = _unix_set_sockaddr(&addr, p_path);
	ERR_FAIL_COND_V(addr_size == 0, ERR_INVALID_PARAMETER);
	struct stat file_stat;
	if (access(p_path.get_data(), F_OK) == 0 && stat(p_path.get_data(), &file_stat) == 0) {
		// A socket file left behind by an earlier listener is taken over; anything else is not ours.
		if (!S_ISSOCK(file_stat.st_mode)) {
			return ERR_ALREADY_EXISTS;
		}
		if (unlink(p_path.get_data()) != 0) {
			return FAILED;
		}
	}
	_unlink_on_close = true;
	if (::bind(_sock, reinterpret_cast<struct sockaddr *>(&addr), socklen_t(addr_size)) == 0) {
		return OK;
	}
	const NetError error = _get_socket_error();
	net_socket_verbose("Failed to bind socket. Error: " + String::num_int64(int64_t(error)) + ".");
	close();
	return error == NET_ERROR_UNAUTHORIZED ? ERR_UNAUTHORIZED : ERR_UNAVAILABLE;
}

Error NetSocketUnix::listen(int p_max_pending) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	if (::listen(_sock, p_max_pending) == 0) {
		return OK;
	}
	_get_socket_error();
	net_socket_verbose("Failed to listen from socket.");
	close();
	return FAILED;
}

Error NetSocketUnix::connect_to_host(const Address &p_addr) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(_family != p_addr.get_family(), ERR_INVALID_PARAMETER);
	if (p_addr.is_unix()) {
		return _unix_connect_to_host(p_addr.get_path());
	}
	if (p_addr.is_inet()) {
		return _inet_connect_to_host(p_addr.get_ip(), p_addr.get_port());
	}
	return ERR_INVALID_PARAMETER;
}

Error NetSocketUnix::_inet_connect_to_host(const IPAddress &p_host, uint16_t p_port) {
	ERR_FAIL_COND_V(!_can_use_ip(p_host, false), ERR_INVALID_PARAMETER);
	struct sockaddr_storage addr;
	const size_t addr_size = _set_addr_storage(&addr, p_host, p_port, _ip_type);
	if (::connect(_sock, reinterpret_cast<struct sockaddr *>(&addr), socklen_t(addr_size)) == 0) {
		return OK;
	}
	switch (_get_socket_error()) {
		case NET_ERROR_WOULD_BLOCK:
		case NET_ERROR_IN_PROGRESS:
			return ERR_BUSY;
		case NET_ERROR_IS_CONNECTED:
			return OK;
		default:
			net_socket_verbose("Connection to remote host failed.");
			close();
			return FAILED;
	}
}

Error NetSocketUnix::_unix_connect_to_host(const CharString &p_path) {
	ERR_FAIL_COND_V(!_can_use_path(p_path), ERR_INVALID_PARAMETER);
	struct sockaddr_un addr;
	const size_t addr_size = _unix_set_sockaddr(&addr, p_path);
	ERR_FAIL_COND_V(addr_size == 0, ERR_INVALID_PARAMETER);
	if (::connect(_sock, reinterpret_cast<struct sockaddr *>(&addr), socklen_t(addr_size)) == 0) {
		return OK;
	}
	switch (_get_socket_error()) {
		case NET_ERROR_WOULD_BLOCK:
		case NET_ERROR_IN_PROGRESS:
			return ERR_BUSY;
		case NET_ERROR_ADDRESS_UNAVAILABLE:
			return ERR_INVALID_PARAMETER;
		case NET_ERROR_UNAUTHORIZED:
			return ERR_UNAUTHORIZED;
		default:
			net_socket_verbose("Connection to host failed.");
			close();
			return FAILED;
	}
}

Error NetSocketUnix::poll(PollType p_type, int p_timeout) const {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	struct pollfd pfd;
	pfd.fd = _sock;
	pfd.revents = 0;
	switch (p_type) {
		case POLL_TYPE_OUT:
			pfd.events = POLLOUT;
			break;
		case POLL_TYPE_IN_OUT:
			pfd.events = POLLIN | POLLOUT;
			break;
		default:
			pfd.events = POLLIN;
			break;
	}
	const int ret = ::poll(&pfd, 1, p_timeout);
	if (ret < 0 || (pfd.revents & POLLERR)) {
		_get_socket_error();
		net_socket_verbose("Error when polling socket.");
		return FAILED;
	}
	return ret == 0 ? ERR_BUSY : OK;
}

// recv, recvfrom, send and sendto share one mapping of failures.
static Error net_socket_unix_transfer_error(NetSocketUnix::NetError p_error) {
	if (p_error == NetSocketUnix::NET_ERROR_WOULD_BLOCK) {
		return ERR_BUSY;
	}
	if (p_error == NetSocketUnix::NET_ERROR_BUFFER_TOO_SMALL) {
		return ERR_OUT_OF_MEMORY;
	}
	return FAILED;
}

Error NetSocketUnix::recv(uint8_t *p_buffer, int p_len, int &r_read) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	r_read = int(::recv(_sock, p_buffer, size_t(p_len), 0));
	if (r_read < 0) {
		return net_socket_unix_transfer_error(_get_socket_error());
	}
	return OK;
}

Error NetSocketUnix::recvfrom(uint8_t *p_buffer, int p_len, int &r_read, IPAddress &r_ip, uint16_t &r_port, bool p_peek) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(_family != Family::INET, ERR_UNAVAILABLE);
	struct sockaddr_storage from;
	socklen_t length = sizeof(from);
	memset(&from, 0, sizeof(from));
	r_read = int(::recvfrom(_sock, p_buffer, size_t(p_len), p_peek ? MSG_PEEK : 0,
			reinterpret_cast<struct sockaddr *>(&from), &length));
	if (r_read < 0) {
		return net_socket_unix_transfer_error(_get_socket_error());
	}
	if (from.ss_family != AF_INET && from.ss_family != AF_INET6) {
		ERR_FAIL_V(FAILED);
	}
	_set_ip_port(&from, &r_ip, &r_port);
	return OK;
}

Error NetSocketUnix::send(const uint8_t *p_buffer, int p_len, int &r_sent) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	const int flags = (_is_stream || _family == Family::UNIX) ? MSG_NOSIGNAL : 0;
	r_sent = int(::send(_sock, p_buffer, size_t(p_len), flags));
	if (r_sent < 0) {
		return net_socket_unix_transfer_error(_get_socket_error());
	}
	return OK;
}

Error NetSocketUnix::sendto(const uint8_t *p_buffer, int p_len, int &r_sent, const IPAddress &p_ip, uint16_t p_port) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	ERR_FAIL_COND_V(_family != Family::INET, ERR_UNAVAILABLE);
	struct sockaddr_storage addr;
	const size_t addr_size = _set_addr_storage(&addr, p_ip, p_port, _ip_type);
	r_sent = int(::sendto(_sock, p_buffer, size_t(p_len), 0, reinterpret_cast<struct sockaddr *>(&addr),
			socklen_t(addr_size)));
	if (r_sent < 0) {
		return net_socket_unix_transfer_error(_get_socket_error());
	}
	return OK;
}

Ref<NetSocket> NetSocketUnix::accept(Address &r_addr) {
	ERR_FAIL_COND_V(!is_open(), Ref<NetSocket>());
	if (_family == Family::UNIX) {
		return _unix_accept();
	}
	if (_family == Family::INET) {
		IPAddress ip;
		uint16_t port = 0;
		Ref<NetSocket> socket = _inet_accept(ip, port);
		if (socket.is_valid()) {
			r_addr = Address(ip, port);
		}
		return socket;
	}
	return Ref<NetSocket>();
}

Ref<NetSocket> NetSocketUnix::_inet_accept(IPAddress &r_ip, uint16_t &r_port) {
	struct sockaddr_storage their_addr;
	socklen_t size = sizeof(their_addr);
	const int fd = ::accept(_sock, reinterpret_cast<struct sockaddr *>(&their_addr), &size);
	if (fd == -1) {
		_get_socket_error();
		net_socket_verbose("Error when accepting socket connection.");
		return Ref<NetSocket>();
	}
	_set_ip_port(&their_addr, &r_ip, &r_port);
	NetSocketUnix *accepted = memnew<NetSocketUnix>();
	accepted->_set_socket(fd, Family::INET, _ip_type, _is_stream);
	accepted->_set_close_exec_enabled(true);
	accepted->set_blocking_enabled(false);
	return Ref<NetSocket>(accepted);
}

Ref<NetSocket> NetSocketUnix::_unix_accept() {
	struct sockaddr_un their_addr;
	socklen_t size = sizeof(their_addr);
	const int fd = ::accept(_sock, reinterpret_cast<struct sockaddr *>(&their_addr), &size);
	if (fd == -1) {
		_get_socket_error();
		net_socket_verbose("Error when accepting socket connection.");
		return Ref<NetSocket>();
	}
	NetSocketUnix *accepted = memnew<NetSocketUnix>();
	accepted->_set_socket(fd, _family, IP::TYPE_NONE, false);
	accepted->_unix_path = _unix_path;
	accepted->set_blocking_enabled(false);
	return Ref<NetSocket>(accepted);
}

int NetSocketUnix::get_available_bytes() const {
	ERR_FAIL_COND_V(!is_open(), -1);
	int len = 0;
	if (ioctl(_sock, FIONREAD, &len) == -1) {
		_get_socket_error();
		net_socket_verbose("Error when checking available bytes on socket.");
		return -1;
	}
	return len;
}

Error NetSocketUnix::get_socket_address(Address *r_addr) const {
	ERR_FAIL_COND_V(!is_open(), FAILED);
	if (_family == Family::UNIX) {
		if (r_addr) {
			*r_addr = Address(String::utf8(_unix_path.get_data(), _unix_path.length()));
		}
		return OK;
	}
	if (_family != Family::INET) {
		return FAILED;
	}
	struct sockaddr_storage saddr;
	socklen_t len = sizeof(saddr);
	memset(&saddr, 0, sizeof(saddr));
	Error res = OK;
	if (getsockname(_sock, reinterpret_cast<struct sockaddr *>(&saddr), &len) != 0) {
		_get_socket_error();
		net_socket_verbose("Error when reading local socket address.");
		res = FAILED;
	}
	ERR_FAIL_COND_V(res != OK, res);
	IPAddress ip;
	uint16_t port = 0;
	_set_ip_port(&saddr, &ip, &port);
	if (r_addr) {
		*r_addr = Address(ip, port);
	}
	return OK;
}

Error NetSocketUnix::set_broadcasting_enabled(bool p_enabled) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	if (_ip_type == IP::TYPE_IPV6) {
		return ERR_UNAVAILABLE;
	}
	int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to change broadcast setting.");
		return FAILED;
	}
	return OK;
}

void NetSocketUnix::set_blocking_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	int flags = fcntl(_sock, F_GETFL, 0);
	flags = p_enabled ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
	if (fcntl(_sock, F_SETFL, flags) != 0) {
		WARN_PRINT("Unable to change non-block mode.");
	}
}

void NetSocketUnix::set_ipv6_only_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	ERR_FAIL_COND(_ip_type == IP::TYPE_IPV4);
	int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, IPPROTO_IPV6, IPV6_V6ONLY, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to change IPv4 address mapping over IPv6 option.");
	}
}

void NetSocketUnix::set_tcp_no_delay_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	ERR_FAIL_COND(!_is_stream);
	int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to set TCP no delay option.");
	}
}

void NetSocketUnix::set_reuse_address_enabled(bool p_enabled) {
	ERR_FAIL_COND(!is_open());
	int value = p_enabled ? 1 : 0;
	if (setsockopt(_sock, SOL_SOCKET, SO_REUSEADDR, &value, sizeof(value)) != 0) {
		WARN_PRINT("Unable to set socket REUSEADDR option.");
	}
}

Error NetSocketUnix::join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	return _change_multicast_group(p_multi_address, p_if_name, true);
}

Error NetSocketUnix::leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	ERR_FAIL_COND_V(!is_open(), ERR_UNCONFIGURED);
	return _change_multicast_group(p_multi_address, p_if_name, false);
}

Error NetSocketUnix::_change_multicast_group(const IPAddress &p_ip, const String &p_if_name, bool p_add) {
	ERR_FAIL_COND_V(_family != Family::INET, ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(!_can_use_ip(p_ip, false), ERR_INVALID_PARAMETER);
	IP::Type type = _ip_type;
	if (type == IP::TYPE_ANY) {
		type = p_ip.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
	}

	IPAddress if_ip;
	uint32_t if_index = 0;
	HashMap<String, IP::InterfaceInfo> interfaces;
	if (IP::get_singleton() != nullptr) {
		IP::get_singleton()->get_local_interfaces(&interfaces);
	}
	for (const KeyValue<String, IP::InterfaceInfo> &entry : interfaces) {
		if (entry.value.name != p_if_name) {
			continue;
		}
		if_index = uint32_t(entry.value.index.to_int());
		if (type != IP::TYPE_IPV4) {
			break;
		}
		for (const IPAddress &address : entry.value.ip_addresses) {
			if (address.is_ipv4()) {
				if_ip = address;
				break;
			}
		}
		break;
	}

	int ret = -1;
	if (type == IP::TYPE_IPV4) {
		ERR_FAIL_COND_V(!if_ip.is_valid(), ERR_INVALID_PARAMETER);
		struct ip_mreq greq;
		memcpy(&greq.imr_multiaddr, p_ip.get_ipv4(), 4);
		memcpy(&greq.imr_interface, if_ip.get_ipv4(), 4);
		ret = setsockopt(_sock, IPPROTO_IP, p_add ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &greq, sizeof(greq));
	} else {
		struct ipv6_mreq greq;
		memcpy(&greq.ipv6mr_multiaddr, p_ip.get_ipv6(), 16);
		greq.ipv6mr_interface = if_index;
		ret = setsockopt(_sock, IPPROTO_IPV6, p_add ? IPV6_JOIN_GROUP : IPV6_LEAVE_GROUP, &greq, sizeof(greq));
	}
	ERR_FAIL_COND_V(ret != 0, FAILED);
	return OK;
}
