// StreamPeerSocket: the polled connect, the send loops and the blocking and partial reads.
#include "core/io/stream_peer_socket.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/os.h"

// Older callers knew the status enumeration under the TCP peer.
template <>
struct GetTypeInfo<StreamPeerSocket::CompatStatus> {
	[[maybe_unused]] static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	static PropertyInfo get_class_info() {
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(),
				PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM, StringName("compat::StreamPeerTCP::Status"));
	}
};

StreamPeerSocket::StreamPeerSocket() {
	_sock = NetSocket::create();
}

StreamPeerSocket::~StreamPeerSocket() {
	disconnect_from_host();
	_sock.unref();
}

Error StreamPeerSocket::poll() {
	if (status == STATUS_CONNECTING) {
		const Error err = _sock->connect_to_host(peer_address);
		if (err == OK) {
			status = STATUS_CONNECTED;
			return OK;
		}
		if (err == ERR_BUSY && OS::get_singleton()->get_ticks_msec() <= connect_deadline_msec) {
			return OK;
		}
		// Timed out, or the connect failed.
		disconnect_from_host();
		status = STATUS_ERROR;
		return ERR_CONNECTION_ERROR;
	}
	if (status != STATUS_CONNECTED) {
		return OK;
	}
	Error err = _sock->poll(NetSocket::POLL_TYPE_IN, 0);
	if (err == OK && _sock->get_available_bytes() == 0) {
		// Readable with nothing to read: the peer closed its side in order.
		disconnect_from_host();
		return OK;
	}
	err = _sock->poll(NetSocket::POLL_TYPE_IN_OUT, 0);
	if (err == OK || err == ERR_BUSY) {
		return OK;
	}
	disconnect_from_host();
	status = STATUS_ERROR;
	return err;
}

void StreamPeerSocket::disconnect_from_host() {
	if (_sock.is_valid() && _sock->is_open()) {
		_sock->close();
	}
	connect_deadline_msec = 0;
	status = STATUS_NONE;
	peer_address = NetSocket::Address();
}

Error StreamPeerSocket::wait(NetSocket::PollType p_type, int p_timeout) {
	ERR_FAIL_COND_V(_sock.is_null() || !_sock->is_open(), ERR_UNAVAILABLE);
	return _sock->poll(p_type, p_timeout);
}

Error StreamPeerSocket::write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	if (p_bytes == 0) {
		r_sent = 0;
		return OK;
	}
	int total = 0;
	while (total < p_bytes) {
		int sent = 0;
		const Error err = _sock->send(p_data + total, p_bytes - total, sent);
		if (err == OK) {
			total += sent;
			continue;
		}
		if (err != ERR_BUSY) {
			disconnect_from_host();
			return FAILED;
		}
		if (!p_block) {
			break;
		}
		if (_sock->poll(NetSocket::POLL_TYPE_OUT, -1) != OK) {
			disconnect_from_host();
			return FAILED;
		}
	}
	r_sent = total;
	return OK;
}

Error StreamPeerSocket::put_data(const uint8_t *p_data, int p_bytes) {
	int sent = 0;
	return write(p_data, p_bytes, sent, true);
}

Error StreamPeerSocket::put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) {
	return write(p_data, p_bytes, r_sent, false);
}

Error StreamPeerSocket::get_data(uint8_t *p_buffer, int p_bytes) {
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	int total = 0;
	while (total < p_bytes) {
		int read = 0;
		const Error err = _sock->recv(p_buffer + total, p_bytes - total, read);
		if (err == OK && read > 0) {
			total += read;
			continue;
		}
		if (err == OK) {
			disconnect_from_host();
			return ERR_FILE_EOF;
		}
		if (err != ERR_BUSY || _sock->poll(NetSocket::POLL_TYPE_IN, -1) != OK) {
			disconnect_from_host();
			return FAILED;
		}
	}
	return OK;
}

Error StreamPeerSocket::get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) {
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	r_received = 0;
	if (p_bytes == 0) {
		return OK;
	}
	int read = 0;
	const Error err = _sock->recv(p_buffer, p_bytes, read);
	if (err == OK && read > 0) {
		r_received = read;
		return OK;
	}
	if (err == OK) {
		disconnect_from_host();
		return ERR_FILE_EOF;
	}
	if (err == ERR_BUSY) {
		return OK;
	}
	disconnect_from_host();
	return FAILED;
}

int StreamPeerSocket::get_available_bytes() const {
	ERR_FAIL_COND_V(_sock.is_null(), -1);
	return _sock->get_available_bytes();
}

StreamPeerSocket::CompatStatus StreamPeerSocket::_get_status_compat() const {
	return CompatStatus(status);
}

void StreamPeerSocket::_bind_methods() {
	ClassDB::bind_method(D_METHOD("poll"), &StreamPeerSocket::poll);
	ClassDB::bind_method(D_METHOD("get_status"), &StreamPeerSocket::get_status);
	ClassDB::bind_method(D_METHOD("disconnect_from_host"), &StreamPeerSocket::disconnect_from_host);
	ClassDB::bind_compatibility_method(D_METHOD("get_status"), &StreamPeerSocket::_get_status_compat);

	BIND_ENUM_CONSTANT(STATUS_NONE);
	BIND_ENUM_CONSTANT(STATUS_CONNECTING);
	BIND_ENUM_CONSTANT(STATUS_CONNECTED);
	BIND_ENUM_CONSTANT(STATUS_ERROR);
}
