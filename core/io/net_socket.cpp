// NetSocket: the platform factory.
#include "core/io/net_socket.h"

Ref<NetSocket> (*NetSocket::_create)() = nullptr;

Ref<NetSocket> NetSocket::create() {
	if (_create == nullptr) {
		ERR_PRINT("Unable to create network socket, platform not supported");
		return Ref<NetSocket>();
	}
	return _create();
}
