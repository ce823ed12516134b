// RendererGI: the back-end interface that keeps voxel global illumination.
#pragma once

// Its operations come with the calls that use them; the back ends already own one instance.
class RendererGI {
public:
	virtual ~RendererGI() = default;
};
