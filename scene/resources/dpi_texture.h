// DPITexture: the scalable-image texture; here its class-wide count of the rasterisation scales in use.
#pragma once

#include "scene/resources/texture.h"

class DPITexture : public Texture2D {
	ZMCLASS(DPITexture, Texture2D);

protected:
	static void _bind_methods() {}

public:
	// A level counts while something references it; 1.0 needs no rasterisation of its own.
	static void reference_scaling_level(double p_scale);
	static void unreference_scaling_level(double p_scale);
	static int get_scaling_level_reference_count(double p_scale);
};
