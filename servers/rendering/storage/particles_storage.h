// RendererParticlesStorage: the back-end interface that keeps GPU particle systems and their colliders.
#pragma once

#include "core/templates/rid.h"

class RendererParticlesStorage {
public:
	virtual ~RendererParticlesStorage() = default;
	virtual RID particles_allocate() = 0;
	virtual void particles_initialize(RID p_rid) = 0;
	virtual void particles_free(RID p_rid) = 0;
	// Once in every drawn frame.
	virtual void update_particles() = 0;
};
