// RenderingMethod: the scene side of the server, which the scene culler implements.
#pragma once

#include "core/math/transform_3d.h"
#include "core/math/vector2i.h"
#include "core/templates/rid.h"
#include "servers/rendering/rendering_server_enums.h"

#include <cstdint>

class Image;
class RendererSceneRender;
template <typename T>
class Ref;

class RenderingMethod {
public:
	virtual void set_scene_render(RendererSceneRender *p_scene_render) = 0;

	virtual RID camera_allocate() = 0;
	virtual void camera_initialize(RID p_rid) = 0;
	virtual void camera_set_perspective(RID p_camera, float p_fovy_degrees, float p_z_near, float p_z_far) = 0;
	virtual void camera_set_transform(RID p_camera, const Transform3D &p_transform) = 0;
	virtual void camera_set_cull_mask(RID p_camera, uint32_t p_layers) = 0;

	virtual RID sky_allocate() = 0;
	virtual void sky_initialize(RID p_rid) = 0;
	virtual void sky_set_radiance_size(RID p_sky, int p_radiance_size) = 0;
	virtual void sky_set_mode(RID p_sky, RenderingServerEnums::SkyMode p_mode) = 0;
	virtual void sky_set_material(RID p_sky, RID p_material) = 0;
	virtual Ref<Image> sky_bake_panorama(RID p_sky, float p_energy, bool p_bake_irradiance, const Vector2i &p_size) = 0;

	// Prepares the draw pipelines a new mesh needs; p_background_compilation is true on the render side.
	virtual void mesh_generate_pipelines(RID p_mesh, bool p_background_compilation) = 0;
	virtual void material_set_use_debanding(bool p_enable) = 0;

	virtual RID compositor_effect_allocate() = 0;
	virtual void compositor_effect_initialize(RID p_rid) = 0;
	virtual void compositor_effect_set_enabled(RID p_effect, bool p_enabled) = 0;
	virtual RID compositor_allocate() = 0;
	virtual void compositor_initialize(RID p_rid) = 0;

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
