// RendererSceneCull: the scene culler; it keeps the scene records and the scene renderer it draws through.
#pragma once

#include "core/templates/rid_owner.h"
#include "servers/rendering/rendering_method.h"

#include <atomic>

class RendererSceneCull : public RenderingMethod {
public:
	struct Camera {
		float fov = 75.0f;
		float z_near = 0.05f;
		float z_far = 4000.0f;
		uint32_t visible_layers = 0xFFFFFFFF;
		Transform3D transform;
	};
	struct Sky {
		int radiance_size = 256;
		RenderingServerEnums::SkyMode mode = RenderingServerEnums::SKY_MODE_AUTOMATIC;
		RID material;
	};
	struct CompositorEffect {
		bool enabled = true;
	};
	struct Compositor {};

private:
	RendererSceneRender *scene_render = nullptr;
	mutable RID_Owner<Camera, true> camera_owner;
	mutable RID_Owner<Sky, true> sky_owner;
	RID_Owner<CompositorEffect, true> compositor_effect_owner;
	RID_Owner<Compositor, true> compositor_owner;
	// Written by the server's immediate calls on the calling thread.
	std::atomic<bool> interpolation_enabled{ false };
	bool gi_half_resolution = false;
	bool material_debanding = false;

public:
	void set_scene_render(RendererSceneRender *p_scene_render) override { scene_render = p_scene_render; }
	RendererSceneRender *get_scene_render() const { return scene_render; }

	RID camera_allocate() override { return camera_owner.allocate_rid(); }
	void camera_initialize(RID p_rid) override { camera_owner.initialize_rid(p_rid); }
	void camera_set_perspective(RID p_camera, float p_fovy_degrees, float p_z_near, float p_z_far) override;
	void camera_set_transform(RID p_camera, const Transform3D &p_transform) override;
	void camera_set_cull_mask(RID p_camera, uint32_t p_layers) override;
	const Camera *get_camera(RID p_camera) const { return camera_owner.get_or_null(p_camera); }

	RID sky_allocate() override { return sky_owner.allocate_rid(); }
	void sky_initialize(RID p_rid) override { sky_owner.initialize_rid(p_rid); }
	void sky_set_radiance_size(RID p_sky, int p_radiance_size) override;
	void sky_set_mode(RID p_sky, RenderingServerEnums::SkyMode p_mode) override;
	void sky_set_material(RID p_sky, RID p_material) override;
	Ref<Image> sky_bake_panorama(RID p_sky, float p_energy, bool p_bake_irradiance, const Vector2i &p_size) override;
	const Sky *get_sky(RID p_sky) const { return sky_owner.get_or_null(p_sky); }

	// Pipelines come with the scene renderers that compile them.
	void mesh_generate_pipelines(RID, bool) override {}
	void material_set_use_debanding(bool p_enable) override { material_debanding = p_enable; }
	bool is_material_debanding() const { return material_debanding; }

	RID compositor_effect_allocate() override { return compositor_effect_owner.allocate_rid(); }
	void compositor_effect_initialize(RID p_rid) override { compositor_effect_owner.initialize_rid(p_rid); }
	void compositor_effect_set_enabled(RID p_effect, bool p_enabled) override;
	RID compositor_allocate() override { return compositor_owner.allocate_rid(); }
	void compositor_initialize(RID p_rid) override { compositor_owner.initialize_rid(p_rid); }

	// Culling and drawing come with the 3D scene work: nothing to update yet.
	void update() override {}
	void render_probes() override {}
	void update_visibility_notifiers() override {}
	uint32_t get_pipeline_compilations(RenderingServerEnums::PipelineSource) override { return 0; }
	bool free(RID p_rid) override;
	void set_physics_interpolation_enabled(bool p_enabled) override { interpolation_enabled = p_enabled; }
	bool is_physics_interpolation_enabled() const { return interpolation_enabled; }
	void tick() override {}
	void pre_draw(bool) override {}
	void gi_set_use_half_resolution(bool p_enable) override { gi_half_resolution = p_enable; }
	bool is_gi_half_resolution() const { return gi_half_resolution; }

	RendererSceneCull();
};
