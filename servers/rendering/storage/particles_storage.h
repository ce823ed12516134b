// RendererParticlesStorage: the back-end interface that keeps particles and particle collisions.
#pragma once

// Its operations come with the calls that use them; the back ends already own one instance.
class RendererParticlesStorage {
public:
	virtual ~RendererParticlesStorage() = default;
};
