// RendererLightStorage: the back-end interface that keeps lights, probes, lightmaps and shadow atlases.
#pragma once

// Its operations come with the calls that use them; the back ends already own one instance.
class RendererLightStorage {
public:
	virtual ~RendererLightStorage() = default;
};
