// RendererSceneCull: the scene culler; it keeps the scene renderer it draws through.
#pragma once

#include "servers/rendering/rendering_method.h"

#include <atomic>

class RendererSceneCull : public RenderingMethod {
	RendererSceneRender *scene_render = nullptr;
	// Written by the server's immediate calls on the calling thread.
	std::atomic<bool> interpolation_enabled{ false };
	bool gi_half_resolution = false;

public:
	void set_scene_render(RendererSceneRender *p_scene_render) override { scene_render = p_scene_render; }
	RendererSceneRender *get_scene_render() const { return scene_render; }
	// Culling and drawing come with the 3D scene work: nothing to update yet.
	void update() override {}
	void render_probes() override {}
	void update_visibility_notifiers() override {}
	uint32_t get_pipeline_compilations(RenderingServerEnums::PipelineSource) override { return 0; }
	bool free(RID) override { return false; }
	// Interpolation and GI settings take effect with the 3D scene work.
	void set_physics_interpolation_enabled(bool p_enabled) override { interpolation_enabled = p_enabled; }
	bool is_physics_interpolation_enabled() const { return interpolation_enabled; }
	void tick() override {}
	void pre_draw(bool) override {}
	void gi_set_use_half_resolution(bool p_enable) override { gi_half_resolution = p_enable; }
	bool is_gi_half_resolution() const { return gi_half_resolution; }
};
