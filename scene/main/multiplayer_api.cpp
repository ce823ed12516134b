// MultiplayerAPI: the default interface, which has no network peer to send through.
#include "scene/main/multiplayer_api.h"

#include "core/object/method_bind_templates.h"

void MultiplayerAPI::_bind_methods() {
	ClassDB::bind_method(D_METHOD("poll"), &MultiplayerAPI::poll);
	ClassDB::bind_method(D_METHOD("get_unique_id"), &MultiplayerAPI::get_unique_id);
}

Ref<MultiplayerAPI> MultiplayerAPI::create_default_interface() {
	return Ref<MultiplayerAPI>(memnew<MultiplayerAPI>());
}

Error MultiplayerAPI::rpcp(Object *, int, const StringName &p_method, const Variant **, int) {
	ERR_FAIL_V_MSG(ERR_UNCONFIGURED, "No multiplayer peer to send the remote call '" + String(p_method) + "' through.");
}
