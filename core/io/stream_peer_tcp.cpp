// StreamPeerTCP: binding, connecting and the connection's addresses.
#include "core/io/stream_peer_tcp.h"

#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/os.h"

namespace {

constexpr int STREAM_PEER_TCP_DEFAULT_TIMEOUT_SECONDS = 30;

uint64_t stream_peer_tcp_connect_timeout_msec() {
	int64_t seconds = STREAM_PEER_TCP_DEFAULT_TIMEOUT_SECONDS;
	if (ProjectSettings::get_singleton() != nullptr) {
		seconds = int64_t(ProjectSettings::get_singleton()->get_setting("network/limits/tcp/connect_timeout_seconds",
				STREAM_PEER_TCP_DEFAULT_TIMEOUT_SECONDS));
	}
	return uint64_t(seconds * 1000);
}

} // namespace

Error StreamPeerTCP::bind(int p_port, const IPAddress &p_host) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V_MSG(p_port < 0 || p_port > 65535, ERR_INVALID_PARAMETER,
			"The local port number must be between 0 and 65535 (inclusive).");

	IP::Type ip_type = IP::TYPE_IPV6;
	if (p_host.is_wildcard()) {
		ip_type = IP::TYPE_ANY;
	} else if (p_host.is_ipv4()) {
		ip_type = IP::TYPE_IPV4;
	}
	const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, ip_type);
	if (err != OK) {
		return err;
	}
	_sock->set_blocking_enabled(false);
	return _sock->bind(NetSocket::Address(p_host, uint16_t(p_port)));
}

Error StreamPeerTCP::connect_to_host(const IPAddress &p_host, int p_port) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(status != STATUS_NONE, ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V(!p_host.is_valid(), ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V_MSG(p_port < 1 || p_port > 65535, ERR_INVALID_PARAMETER,
			"The remote port number must be between 1 and 65535 (inclusive).");

	if (!_sock->is_open()) {
		IP::Type ip_type = p_host.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
		const Error err = _sock->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, ip_type);
		if (err != OK) {
			return err;
		}
		_sock->set_blocking_enabled(false);
	}

	connect_deadline_msec = OS::get_singleton()->get_ticks_msec() + stream_peer_tcp_connect_timeout_msec();
	const NetSocket::Address address(p_host, uint16_t(p_port));
	const Error err = _sock->connect_to_host(address);
	if (err == OK) {
		status = STATUS_CONNECTED;
	} else if (err == ERR_BUSY) {
		status = STATUS_CONNECTING;
	} else {
		ERR_PRINT("Connection to remote host failed!");
		disconnect_from_host();
		return FAILED;
	}
	peer_address = address;
	return OK;
}

Error StreamPeerTCP::_connect(const String &p_address, int p_port) {
	IPAddress ip;
	if (p_address.is_valid_ip_address()) {
		ip = IPAddress(p_address);
	} else {
		if (IP::get_singleton() != nullptr) {
			ip = IP::get_singleton()->resolve_hostname(p_address);
		}
		if (!ip.is_valid()) {
			return ERR_CANT_RESOLVE;
		}
	}
	return connect_to_host(ip, p_port);
}

int StreamPeerTCP::get_local_port() const {
	if (_sock.is_null()) {
		return 0;
	}
	NetSocket::Address local;
	_sock->get_socket_address(&local);
	return local.get_port();
}

void StreamPeerTCP::set_no_delay(bool p_enabled) {
	ERR_FAIL_COND(_sock.is_null() || !_sock->is_open());
	_sock->set_tcp_no_delay_enabled(p_enabled);
}

void StreamPeerTCP::adopt_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) {
	_sock = p_sock;
	_sock->set_blocking_enabled(false);
	status = STATUS_CONNECTED;
	peer_address = p_addr;
}

String StreamPeerTCP::_get_connected_host_text() const {
	return String(get_connected_host());
}

Error StreamPeerTCP::_bind(int p_port, const String &p_host) {
	return bind(p_port, IPAddress(p_host));
}

void StreamPeerTCP::_bind_methods() {
	ClassDB::bind_method(D_METHOD("bind", "port", "host"), &StreamPeerTCP::_bind, DEFVAL("*"));
	ClassDB::bind_method(D_METHOD("connect_to_host", "host", "port"), &StreamPeerTCP::_connect);
	ClassDB::bind_method(D_METHOD("get_connected_host"), &StreamPeerTCP::_get_connected_host_text);
	ClassDB::bind_method(D_METHOD("get_connected_port"), &StreamPeerTCP::get_connected_port);
	ClassDB::bind_method(D_METHOD("get_local_port"), &StreamPeerTCP::get_local_port);
	ClassDB::bind_method(D_METHOD("set_no_delay", "enabled"), &StreamPeerTCP::set_no_delay);
}
