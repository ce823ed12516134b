// StreamPeerSocket: a byte stream over one stream socket, with a connection state that poll advances.
#pragma once

#include "core/io/net_socket.h"
#include "core/io/stream_peer.h"
#include "core/object/type_info.h"

class StreamPeerSocket : public StreamPeer {
	ZMCLASS(StreamPeerSocket, StreamPeer);

public:
	enum Status : int32_t {
		STATUS_NONE,
		STATUS_CONNECTING,
		STATUS_CONNECTED,
		STATUS_ERROR,
	};

	// The same values, typed as older callers bound them.
	enum CompatStatus : int32_t {};

protected:
	Ref<NetSocket> _sock;
	uint64_t connect_deadline_msec = 0;
	Status status = STATUS_NONE;
	NetSocket::Address peer_address;

	static void _bind_methods();
	CompatStatus _get_status_compat() const;

public:
	Error write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block);
	Error wait(NetSocket::PollType p_type, int p_timeout = 0);

	Error poll();
	Status get_status() const { return status; }
	void disconnect_from_host();

	Error put_data(const uint8_t *p_data, int p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override;
	Error get_data(uint8_t *p_buffer, int p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override;
	int get_available_bytes() const override;

	virtual void adopt_socket(Ref<NetSocket> p_sock, const NetSocket::Address &p_addr) = 0;

	StreamPeerSocket();
	~StreamPeerSocket() override;
};

VARIANT_ENUM_CAST(StreamPeerSocket::Status);
