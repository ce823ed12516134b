// Remote-call permission modes of the multiplayer API (the numbers scripts configure their remote calls with).
#pragma once

class MultiplayerAPI {
public:
	enum RPCMode {
		RPC_MODE_DISABLED,
		RPC_MODE_ANY_PEER,
		RPC_MODE_AUTHORITY,
	};
};
