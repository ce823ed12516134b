// RenderingServerDefault: forwarding the viewport's 2D, anti-aliasing, shadow atlas and shading settings.
#include "servers/rendering/rendering_server_default.h"

#include "servers/rendering/renderer_viewport.h"
#include "servers/rendering/rendering_server_globals.h"

namespace RSE = RenderingServerEnums;

void RenderingServerDefault::viewport_set_clear_mode(RID p_viewport, int32_t p_clear_mode) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_clear_mode, p_viewport, p_clear_mode);
}

void RenderingServerDefault::viewport_set_global_canvas_transform(RID p_viewport, const Transform2D &p_transform) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_global_canvas_transform, p_viewport, p_transform);
}

void RenderingServerDefault::viewport_set_canvas_cull_mask(RID p_viewport, uint32_t p_canvas_cull_mask) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_canvas_cull_mask, p_viewport, p_canvas_cull_mask);
}

void RenderingServerDefault::viewport_set_transparent_background(RID p_viewport, bool p_enabled) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_transparent_background, p_viewport, p_enabled);
}

void RenderingServerDefault::viewport_set_snap_2d_transforms_to_pixel(RID p_viewport, bool p_enabled) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_snap_2d_transforms_to_pixel, p_viewport, p_enabled);
}

void RenderingServerDefault::viewport_set_snap_2d_vertices_to_pixel(RID p_viewport, bool p_enabled) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_snap_2d_vertices_to_pixel, p_viewport, p_enabled);
}

void RenderingServerDefault::viewport_set_use_taa(RID p_viewport, bool p_enabled) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_use_taa, p_viewport, p_enabled);
}

void RenderingServerDefault::viewport_set_use_debanding(RID p_viewport, bool p_enabled) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_use_debanding, p_viewport, p_enabled);
}

void RenderingServerDefault::viewport_set_use_occlusion_culling(RID p_viewport, bool p_enabled) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_use_occlusion_culling, p_viewport, p_enabled);
}

void RenderingServerDefault::viewport_set_msaa_2d(RID p_viewport, int32_t p_msaa) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_msaa_2d, p_viewport, p_msaa);
}

void RenderingServerDefault::viewport_set_msaa_3d(RID p_viewport, int32_t p_msaa) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_msaa_3d, p_viewport, p_msaa);
}

void RenderingServerDefault::viewport_set_screen_space_aa(RID p_viewport, int32_t p_mode) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_screen_space_aa, p_viewport, p_mode);
}

void RenderingServerDefault::viewport_set_debug_draw(RID p_viewport, int32_t p_mode) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_debug_draw, p_viewport, p_mode);
}

void RenderingServerDefault::viewport_set_mesh_lod_threshold(RID p_viewport, float p_pixels) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_mesh_lod_threshold, p_viewport, p_pixels);
}

void RenderingServerDefault::viewport_set_vrs_mode(RID p_viewport, int32_t p_mode) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_vrs_mode, p_viewport, p_mode);
}

void RenderingServerDefault::viewport_set_vrs_texture(RID p_viewport, RID p_texture) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_vrs_texture, p_viewport, p_texture);
}

void RenderingServerDefault::viewport_set_default_canvas_item_texture_filter(RID p_viewport,
		RSE::CanvasItemTextureFilter p_filter) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_default_canvas_item_texture_filter,
			p_viewport, p_filter);
}

void RenderingServerDefault::viewport_set_default_canvas_item_texture_repeat(RID p_viewport,
		RSE::CanvasItemTextureRepeat p_repeat) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_default_canvas_item_texture_repeat,
			p_viewport, p_repeat);
}

void RenderingServerDefault::viewport_set_sdf_oversize_and_scale(RID p_viewport, int32_t p_oversize, int32_t p_scale) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_sdf_oversize_and_scale, p_viewport,
			p_oversize, p_scale);
}

void RenderingServerDefault::viewport_set_positional_shadow_atlas_size(RID p_viewport, int p_size, bool p_16_bits) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::viewport_set_positional_shadow_atlas_size,
			p_viewport, p_size, p_16_bits);
}

void RenderingServerDefault::viewport_set_positional_shadow_atlas_quadrant_subdivision(RID p_viewport, int p_quadrant,
		int p_subdivision) {
	_queued(true, RenderingServerGlobals::viewport,
			&RendererViewport::viewport_set_positional_shadow_atlas_quadrant_subdivision, p_viewport, p_quadrant,
			p_subdivision);
}
