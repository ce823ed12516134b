// RendererFog: the back-end interface that keeps fog volumes.
#pragma once

// Its operations come with the calls that use them; the back ends already own one instance.
class RendererFog {
public:
	virtual ~RendererFog() = default;
};
