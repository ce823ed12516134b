// RenderingMethod: the scene side of the server, which the scene culler implements.
#pragma once

#include "core/templates/rid.h"
#include "servers/rendering/rendering_server_enums.h"

#include <cstdint>

class RendererSceneRender;

class RenderingMethod {
public:
	virtual void set_scene_render(RendererSceneRender *p_scene_render) = 0;
	virtual void update() = 0;
	virtual void render_probes() = 0;
	virtual void update_visibility_notifiers() = 0;
	virtual uint32_t get_pipeline_compilations(RenderingServerEnums::PipelineSource p_source) = 0;
	virtual bool free(RID p_rid) = 0;
	virtual void set_physics_interpolation_enabled(bool p_enabled) = 0;
	virtual void tick() = 0;
	virtual void pre_draw(bool p_will_draw) = 0;
	virtual void gi_set_use_half_resolution(bool p_enable) = 0;
	virtual ~RenderingMethod() = default;
};
