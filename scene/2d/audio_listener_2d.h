// AudioListener2D: the node that hears 2D sound for its viewport; here only giving up being current.
#pragma once

#include "scene/main/node.h"

class AudioListener2D : public Node {
	ZMCLASS(AudioListener2D, Node);

protected:
	static void _bind_methods() {}

public:
	void clear_current();
};
