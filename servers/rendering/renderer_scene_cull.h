// RendererSceneCull: the scene culler; it keeps the scene renderer it draws through.
#pragma once

#include "servers/rendering/rendering_method.h"

class RendererSceneCull : public RenderingMethod {
	RendererSceneRender *scene_render = nullptr;

public:
	void set_scene_render(RendererSceneRender *p_scene_render) override { scene_render = p_scene_render; }
	RendererSceneRender *get_scene_render() const { return scene_render; }
	// Culling and drawing come with the 3D scene work: nothing to update yet.
	void update() override {}
	void render_probes() override {}
	void update_visibility_notifiers() override {}
	uint32_t get_pipeline_compilations(RenderingServerEnums::PipelineSource) override { return 0; }
	bool free(RID) override { return false; }
};
