// MultiplayerAPI: the interface through which nodes send remote calls; the default one has no peer.
#pragma once

#include "core/object/ref_counted.h"

class MultiplayerAPI : public RefCounted {
	ZMCLASS(MultiplayerAPI, RefCounted);

protected:
	static void _bind_methods();

public:
	// The kind the scene tree installs for the empty path.
	static Ref<MultiplayerAPI> create_default_interface();

	virtual Error poll() { return OK; }
	// Without a peer the local side is the only one, with the server's id.
	virtual int get_unique_id() { return 1; }
	virtual Error rpcp(Object *p_object, int p_peer_id, const StringName &p_method, const Variant **p_args,
			int p_argcount);
	virtual Error object_configuration_add(Object *, const Variant &) { return OK; }
	virtual Error object_configuration_remove(Object *, const Variant &) { return OK; }
};
