// StreamPeerTCP: the socket stream over TCP, connecting to an address or a host name.
#pragma once

#include "core/io/stream_peer_socket.h"

class StreamPeerTCP : public StreamPeerSocket {
	ZMCLASS(StreamPeerTCP, StreamPeerSocket);

	String _get_connected_host_text() const;

protected:
	// The script forms take the host as text.
	Error _bind(int p_port, const String &p_host);
	Error _connect(const String &p_address, int p_port);

	static void _bind_methods();

public:
	Error bind(int p_port, const IPAddress &p_host);
	Error connect_to_host(const IPAddress &p_host, int p_port);
	IPAddress get_connected_host() const { return peer_address.get_ip(); }
	int get_connected_port() const { return peer_address.get_port(); }
	int get_local_port() const;
	void set_no_delay(bool p_enabled);

	void adopt_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) override;
};
