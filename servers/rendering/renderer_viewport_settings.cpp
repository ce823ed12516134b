// RendererViewport: the per-viewport settings kept until the back end draws with them.
#include "servers/rendering/renderer_viewport.h"

#include "core/os/error_macros.h"

// Most settings are plain stores on the record; one helper keeps the lookup and its report in one place.
template <typename T>
static void renderer_viewport_store_setting(RendererViewport::Viewport *p_viewport, T RendererViewport::Viewport::*p_member,
		const T &p_value) {
	ERR_FAIL_NULL(p_viewport);
	p_viewport->*p_member = p_value;
}

void RendererViewport::viewport_set_clear_mode(RID p_viewport, int32_t p_clear_mode) {
	renderer_viewport_store_setting<int32_t>(viewport_owner.get_or_null(p_viewport), &Viewport::clear_mode, p_clear_mode);
}

void RendererViewport::viewport_set_global_canvas_transform(RID p_viewport, const Transform2D &p_transform) {
	renderer_viewport_store_setting<Transform2D>(viewport_owner.get_or_null(p_viewport), &Viewport::global_canvas_transform, p_transform);
}

void RendererViewport::viewport_set_canvas_cull_mask(RID p_viewport, uint32_t p_canvas_cull_mask) {
	renderer_viewport_store_setting<uint32_t>(viewport_owner.get_or_null(p_viewport), &Viewport::canvas_cull_mask, p_canvas_cull_mask);
}

void RendererViewport::viewport_set_transparent_background(RID p_viewport, bool p_enabled) {
	renderer_viewport_store_setting<bool>(viewport_owner.get_or_null(p_viewport), &Viewport::transparent_bg, p_enabled);
}

void RendererViewport::viewport_set_snap_2d_transforms_to_pixel(RID p_viewport, bool p_enabled) {
	renderer_viewport_store_setting<bool>(viewport_owner.get_or_null(p_viewport), &Viewport::snap_2d_transforms_to_pixel, p_enabled);
}

void RendererViewport::viewport_set_snap_2d_vertices_to_pixel(RID p_viewport, bool p_enabled) {
	renderer_viewport_store_setting<bool>(viewport_owner.get_or_null(p_viewport), &Viewport::snap_2d_vertices_to_pixel, p_enabled);
}

void RendererViewport::viewport_set_use_taa(RID p_viewport, bool p_enabled) {
	renderer_viewport_store_setting<bool>(viewport_owner.get_or_null(p_viewport), &Viewport::use_taa, p_enabled);
}

void RendererViewport::viewport_set_use_debanding(RID p_viewport, bool p_enabled) {
	renderer_viewport_store_setting<bool>(viewport_owner.get_or_null(p_viewport), &Viewport::use_debanding, p_enabled);
}

void RendererViewport::viewport_set_use_occlusion_culling(RID p_viewport, bool p_enabled) {
	renderer_viewport_store_setting<bool>(viewport_owner.get_or_null(p_viewport), &Viewport::use_occlusion_culling, p_enabled);
}

void RendererViewport::viewport_set_msaa_2d(RID p_viewport, int32_t p_msaa) {
	renderer_viewport_store_setting<int32_t>(viewport_owner.get_or_null(p_viewport), &Viewport::msaa_2d, p_msaa);
}

void RendererViewport::viewport_set_msaa_3d(RID p_viewport, int32_t p_msaa) {
	renderer_viewport_store_setting<int32_t>(viewport_owner.get_or_null(p_viewport), &Viewport::msaa_3d, p_msaa);
}

void RendererViewport::viewport_set_screen_space_aa(RID p_viewport, int32_t p_mode) {
	renderer_viewport_store_setting<int32_t>(viewport_owner.get_or_null(p_viewport), &Viewport::screen_space_aa, p_mode);
}

void RendererViewport::viewport_set_debug_draw(RID p_viewport, int32_t p_mode) {
	renderer_viewport_store_setting<int32_t>(viewport_owner.get_or_null(p_viewport), &Viewport::debug_draw, p_mode);
}

void RendererViewport::viewport_set_mesh_lod_threshold(RID p_viewport, float p_pixels) {
	renderer_viewport_store_setting<float>(viewport_owner.get_or_null(p_viewport), &Viewport::mesh_lod_threshold, p_pixels);
}

void RendererViewport::viewport_set_vrs_mode(RID p_viewport, int32_t p_mode) {
	renderer_viewport_store_setting<int32_t>(viewport_owner.get_or_null(p_viewport), &Viewport::vrs_mode, p_mode);
}

void RendererViewport::viewport_set_vrs_texture(RID p_viewport, RID p_texture) {
	renderer_viewport_store_setting<RID>(viewport_owner.get_or_null(p_viewport), &Viewport::vrs_texture, p_texture);
}

void RendererViewport::viewport_set_default_canvas_item_texture_filter(RID p_viewport,
		RenderingServerEnums::CanvasItemTextureFilter p_filter) {
	ERR_FAIL_COND_MSG(p_filter == RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_DEFAULT,
			"Viewport does not accept DEFAULT as texture filter (it's the topmost choice already).)");
	renderer_viewport_store_setting(viewport_owner.get_or_null(p_viewport), &Viewport::texture_filter, p_filter);
}

void RendererViewport::viewport_set_default_canvas_item_texture_repeat(RID p_viewport,
		RenderingServerEnums::CanvasItemTextureRepeat p_repeat) {
	ERR_FAIL_COND_MSG(p_repeat == RenderingServerEnums::CANVAS_ITEM_TEXTURE_REPEAT_DEFAULT,
			"Viewport does not accept DEFAULT as texture repeat (it's the topmost choice already).)");
	renderer_viewport_store_setting(viewport_owner.get_or_null(p_viewport), &Viewport::texture_repeat, p_repeat);
}

void RendererViewport::viewport_set_sdf_oversize_and_scale(RID p_viewport, int32_t p_oversize, int32_t p_scale) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->sdf_oversize = p_oversize;
	viewport->sdf_scale = p_scale;
}

void RendererViewport::viewport_set_positional_shadow_atlas_size(RID p_viewport, int p_size, bool p_16_bits) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->shadow_atlas_size = p_size;
	viewport->shadow_atlas_16_bits = p_16_bits;
}

void RendererViewport::viewport_set_positional_shadow_atlas_quadrant_subdivision(RID p_viewport, int p_quadrant,
		int p_subdivision) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	ERR_FAIL_INDEX(p_quadrant, 4);
	viewport->shadow_atlas_quadrant_subdivision[p_quadrant] = p_subdivision;
}
