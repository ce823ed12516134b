// RenderingServerDefault: forwarding the camera, viewport, sky and compositor calls.
#include "servers/rendering/rendering_server_default.h"

#include "core/io/image.h"
#include "servers/rendering/renderer_viewport.h"
#include "servers/rendering/rendering_method.h"
#include "servers/rendering/rendering_server_globals.h"

namespace RSE = RenderingServerEnums;

// Cameras.

RID RenderingServerDefault::camera_create() {
	return _split_create(false, RenderingServerGlobals::scene, &RenderingMethod::camera_allocate,
			&RenderingMethod::camera_initialize);
}

void RenderingServerDefault::camera_set_perspective(RID p_camera, float p_fovy_degrees, float p_z_near,
		float p_z_far) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::camera_set_perspective, p_camera, p_fovy_degrees,
			p_z_near, p_z_far);
}

void RenderingServerDefault::camera_set_transform(RID p_camera, const Transform3D &p_transform) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::camera_set_transform, p_camera, p_transform);
}

void RenderingServerDefault::camera_set_cull_mask(RID p_camera, uint32_t p_layers) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::camera_set_cull_mask, p_camera, p_layers);
}

// Viewports.

RID RenderingServerDefault::viewport_create() {
	return _split_create(false, RenderingServerGlobals::viewport, &RendererViewport::viewport_allocate,
			&RendererViewport::viewport_initialize);
}

void RenderingServerDefault::viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_size, p_viewport, p_width,
			p_height, p_view_count);
}

void RenderingServerDefault::viewport_set_active(RID p_viewport, bool p_active) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_active, p_viewport, p_active);
}

void RenderingServerDefault::viewport_set_parent_viewport(RID p_viewport, RID p_parent_viewport) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_parent_viewport, p_viewport,
			p_parent_viewport);
}

void RenderingServerDefault::viewport_attach_to_screen(RID p_viewport, const Rect2 &p_rect, int p_screen) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_attach_to_screen, p_viewport, p_rect,
			int32_t(p_screen));
}

void RenderingServerDefault::viewport_set_update_mode(RID p_viewport, RSE::ViewportUpdateMode p_mode) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_update_mode, p_viewport, p_mode);
}

RSE::ViewportUpdateMode RenderingServerDefault::viewport_get_update_mode(RID p_viewport) const {
	return _queued_with_result<RSE::ViewportUpdateMode>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_get_update_mode, p_viewport);
}

RID RenderingServerDefault::viewport_get_render_target(RID p_viewport) const {
	return _queued_with_result<RID>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_get_render_target, p_viewport);
}

RID RenderingServerDefault::viewport_get_texture(RID p_viewport) const {
	return _queued_with_result<RID>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_get_texture, p_viewport);
}

void RenderingServerDefault::viewport_attach_camera(RID p_viewport, RID p_camera) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_attach_camera, p_viewport, p_camera);
}

void RenderingServerDefault::viewport_set_scenario(RID p_viewport, RID p_scenario) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_scenario, p_viewport, p_scenario);
}

void RenderingServerDefault::viewport_attach_canvas(RID p_viewport, RID p_canvas) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_attach_canvas, p_viewport, p_canvas);
}

void RenderingServerDefault::viewport_remove_canvas(RID p_viewport, RID p_canvas) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_remove_canvas, p_viewport, p_canvas);
}

void RenderingServerDefault::viewport_set_canvas_transform(RID p_viewport, RID p_canvas, const Transform2D &p_offset) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_canvas_transform, p_viewport,
			p_canvas, p_offset);
}

void RenderingServerDefault::viewport_set_use_hdr_2d(RID p_viewport, bool p_use_hdr_2d) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_use_hdr_2d, p_viewport,
			p_use_hdr_2d);
}

bool RenderingServerDefault::viewport_is_using_hdr_2d(RID p_viewport) const {
	return _queued_with_result<bool>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_is_using_hdr_2d, p_viewport);
}

void RenderingServerDefault::viewport_set_occlusion_rays_per_thread(int p_rays_per_thread) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_occlusion_rays_per_thread,
			p_rays_per_thread);
}

int RenderingServerDefault::viewport_get_render_info(RID p_viewport, RSE::ViewportRenderInfoType p_type,
		RSE::ViewportRenderInfo p_info) {
	return _queued_with_result_counted<int>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_get_render_info, p_viewport, p_type, p_info);
}

void RenderingServerDefault::viewport_set_measure_render_time(RID p_viewport, bool p_enable) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_measure_render_time, p_viewport,
			p_enable);
}

double RenderingServerDefault::viewport_get_measured_render_time_cpu(RID p_viewport) const {
	return _queued_with_result<float>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_get_measured_render_time_cpu, p_viewport);
}

double RenderingServerDefault::viewport_get_measured_render_time_gpu(RID p_viewport) const {
	return _queued_with_result<float>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_get_measured_render_time_gpu, p_viewport);
}

RID RenderingServerDefault::viewport_find_attached_to_screen(int p_screen) const {
	return _queued_with_result<RID>(
			RenderingServerGlobals::viewport, &RendererViewport::viewport_find_attached_to_screen, int32_t(p_screen));
}

// Skies, compositor effects and compositors.

RID RenderingServerDefault::sky_create() {
	return _split_create(
			false, RenderingServerGlobals::scene, &RenderingMethod::sky_allocate, &RenderingMethod::sky_initialize);
}

void RenderingServerDefault::sky_set_radiance_size(RID p_sky, int p_radiance_size) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::sky_set_radiance_size, p_sky, p_radiance_size);
}

void RenderingServerDefault::sky_set_mode(RID p_sky, RSE::SkyMode p_mode) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::sky_set_mode, p_sky, p_mode);
}

void RenderingServerDefault::sky_set_material(RID p_sky, RID p_material) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::sky_set_material, p_sky, p_material);
}

Ref<Image> RenderingServerDefault::sky_bake_panorama(RID p_sky, float p_energy, bool p_bake_irradiance,
		const Vector2i &p_size) {
	return _queued_with_result_counted<Ref<Image>>(RenderingServerGlobals::scene, &RenderingMethod::sky_bake_panorama,
			p_sky, p_energy, p_bake_irradiance, p_size);
}

RID RenderingServerDefault::compositor_effect_create() {
	return _split_create(false, RenderingServerGlobals::scene, &RenderingMethod::compositor_effect_allocate,
			&RenderingMethod::compositor_effect_initialize);
}

void RenderingServerDefault::compositor_effect_set_enabled(RID p_effect, bool p_enabled) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::compositor_effect_set_enabled, p_effect, p_enabled);
}

RID RenderingServerDefault::compositor_create() {
	return _split_create(false, RenderingServerGlobals::scene, &RenderingMethod::compositor_allocate,
			&RenderingMethod::compositor_initialize);
}
