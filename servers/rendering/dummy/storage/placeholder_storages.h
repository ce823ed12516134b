// The dummy light, particles, fog and GI storages: they keep nothing yet.
#pragma once

#include "servers/rendering/storage/fog_storage.h"
#include "servers/rendering/storage/gi_storage.h"
#include "servers/rendering/storage/light_storage.h"
#include "servers/rendering/storage/particles_storage.h"

namespace RendererDummy {

class LightStorage : public RendererLightStorage {};
class ParticlesStorage : public RendererParticlesStorage {};
class Fog : public RendererFog {};
class GI : public RendererGI {};

} // namespace RendererDummy
