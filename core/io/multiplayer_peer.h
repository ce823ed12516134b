// Transfer modes of a multiplayer peer (the numbers scripts configure their remote calls with).
#pragma once

class MultiplayerPeer {
public:
	enum TransferMode {
		TRANSFER_MODE_UNRELIABLE,
		TRANSFER_MODE_UNRELIABLE_ORDERED,
		TRANSFER_MODE_RELIABLE,
	};
};
