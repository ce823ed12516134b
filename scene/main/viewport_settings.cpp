// Viewport: the 2D rendering settings sent to the server, and the default texture filter and repeat.
#include "scene/main/viewport.h"

#include "scene/main/canvas_item.h"
#include "scene/resources/texture.h"
#include "servers/rendering/rendering_server.h"

namespace RSE = RenderingServerEnums;

void Viewport::set_transparent_background(bool p_enable) {
	transparent_bg = p_enable;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_transparent_background(viewport_rid, p_enable);
	}
}

void Viewport::set_use_hdr_2d(bool p_enable) {
	use_hdr_2d = p_enable;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_use_hdr_2d(viewport_rid, p_enable);
	}
}

void Viewport::set_msaa_2d(MSAA p_msaa) {
	ERR_FAIL_INDEX(p_msaa, MSAA_MAX);
	if (msaa_2d == p_msaa) {
		return;
	}
	msaa_2d = p_msaa;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_msaa_2d(viewport_rid, p_msaa);
	}
}

void Viewport::set_msaa_3d(MSAA p_msaa) {
	ERR_FAIL_INDEX(p_msaa, MSAA_MAX);
	if (msaa_3d == p_msaa) {
		return;
	}
	msaa_3d = p_msaa;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_msaa_3d(viewport_rid, p_msaa);
	}
}

void Viewport::set_screen_space_aa(ScreenSpaceAA p_screen_space_aa) {
	ERR_FAIL_INDEX(p_screen_space_aa, SCREEN_SPACE_AA_MAX);
	if (screen_space_aa == p_screen_space_aa) {
		return;
	}
	screen_space_aa = p_screen_space_aa;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_screen_space_aa(viewport_rid, p_screen_space_aa);
	}
}

void Viewport::set_use_taa(bool p_use_taa) {
	if (use_taa == p_use_taa) {
		return;
	}
	use_taa = p_use_taa;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_use_taa(viewport_rid, p_use_taa);
	}
}

void Viewport::set_use_debanding(bool p_use_debanding) {
	if (use_debanding == p_use_debanding) {
		return;
	}
	use_debanding = p_use_debanding;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_use_debanding(viewport_rid, p_use_debanding);
	}
}

void Viewport::set_mesh_lod_threshold(float p_pixels) {
	mesh_lod_threshold = p_pixels;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_mesh_lod_threshold(viewport_rid, p_pixels);
	}
}

void Viewport::set_use_occlusion_culling(bool p_enable) {
	if (use_occlusion_culling == p_enable) {
		return;
	}
	use_occlusion_culling = p_enable;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_use_occlusion_culling(viewport_rid, p_enable);
	}
	notify_property_list_changed();
}

void Viewport::set_debug_draw(DebugDraw p_debug_draw) {
	debug_draw = p_debug_draw;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_debug_draw(viewport_rid, p_debug_draw);
	}
}

int Viewport::get_render_info(RenderInfoType p_type, RenderInfo p_info) {
	RenderingServer *rs = _server();
	if (rs == nullptr) {
		return 0;
	}
	return rs->viewport_get_render_info(viewport_rid, RSE::ViewportRenderInfoType(p_type),
			RSE::ViewportRenderInfo(p_info));
}

void Viewport::set_snap_2d_transforms_to_pixel(bool p_enable) {
	snap_2d_transforms_to_pixel = p_enable;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_snap_2d_transforms_to_pixel(viewport_rid, p_enable);
	}
}

void Viewport::set_snap_2d_vertices_to_pixel(bool p_enable) {
	snap_2d_vertices_to_pixel = p_enable;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_snap_2d_vertices_to_pixel(viewport_rid, p_enable);
	}
}

void Viewport::set_sdf_oversize(SDFOversize p_sdf_oversize) {
	ERR_FAIL_INDEX(p_sdf_oversize, SDF_OVERSIZE_MAX);
	sdf_oversize = p_sdf_oversize;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_sdf_oversize_and_scale(viewport_rid, sdf_oversize, sdf_scale);
	}
}

void Viewport::set_sdf_scale(SDFScale p_sdf_scale) {
	ERR_FAIL_INDEX(p_sdf_scale, SDF_SCALE_MAX);
	sdf_scale = p_sdf_scale;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_sdf_oversize_and_scale(viewport_rid, sdf_oversize, sdf_scale);
	}
}

void Viewport::set_positional_shadow_atlas_size(int p_size) {
	positional_shadow_atlas_size = p_size;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_positional_shadow_atlas_size(viewport_rid, p_size, positional_shadow_atlas_16_bits);
	}
}

void Viewport::set_positional_shadow_atlas_16_bits(bool p_16_bits) {
	if (positional_shadow_atlas_16_bits == p_16_bits) {
		return;
	}
	positional_shadow_atlas_16_bits = p_16_bits;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_positional_shadow_atlas_size(viewport_rid, positional_shadow_atlas_size, p_16_bits);
	}
}

void Viewport::set_positional_shadow_atlas_quadrant_subdiv(int p_quadrant, PositionalShadowAtlasQuadrantSubdiv p_subdiv) {
	ERR_FAIL_INDEX(p_quadrant, 4);
	ERR_FAIL_INDEX(p_subdiv, SHADOW_ATLAS_QUADRANT_SUBDIV_MAX);
	if (positional_shadow_atlas_quadrant_subdiv[p_quadrant] == p_subdiv) {
		return;
	}
	positional_shadow_atlas_quadrant_subdiv[p_quadrant] = p_subdiv;
	static const int shadow_counts[SHADOW_ATLAS_QUADRANT_SUBDIV_MAX] = { 0, 1, 4, 16, 64, 256, 1024 };
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_positional_shadow_atlas_quadrant_subdivision(viewport_rid, p_quadrant, shadow_counts[p_subdiv]);
	}
}

Viewport::PositionalShadowAtlasQuadrantSubdiv Viewport::get_positional_shadow_atlas_quadrant_subdiv(int p_quadrant) const {
	ERR_FAIL_INDEX_V(p_quadrant, 4, SHADOW_ATLAS_QUADRANT_SUBDIV_DISABLED);
	return PositionalShadowAtlasQuadrantSubdiv(positional_shadow_atlas_quadrant_subdiv[p_quadrant]);
}

void Viewport::set_canvas_cull_mask(uint32_t p_canvas_cull_mask) {
	canvas_cull_mask = p_canvas_cull_mask;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_canvas_cull_mask(viewport_rid, canvas_cull_mask);
	}
}

void Viewport::set_canvas_cull_mask_bit(uint32_t p_layer, bool p_enable) {
	if (p_layer >= 32) [[unlikely]] {
		ERR_INDEX_REPORT(p_layer, 32);
		return;
	}
	if (p_enable) {
		canvas_cull_mask |= (1u << p_layer);
	} else {
		canvas_cull_mask &= ~(1u << p_layer);
	}
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_canvas_cull_mask(viewport_rid, canvas_cull_mask);
	}
}

bool Viewport::get_canvas_cull_mask_bit(uint32_t p_layer) const {
	if (p_layer >= 32) [[unlikely]] {
		ERR_INDEX_REPORT(p_layer, 32);
		return false;
	}
	return (canvas_cull_mask & (1u << p_layer)) != 0;
}

void Viewport::set_vrs_mode(VRSMode p_vrs_mode) {
	vrs_mode = p_vrs_mode;
	const int32_t server_mode = (p_vrs_mode == VRS_TEXTURE || p_vrs_mode == VRS_XR) ? int32_t(p_vrs_mode) : 0;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_vrs_mode(viewport_rid, server_mode);
	}
	notify_property_list_changed();
}

void Viewport::set_vrs_texture(const Ref<Texture2D> &p_texture) {
	vrs_texture = p_texture;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_vrs_texture(viewport_rid, p_texture.is_valid() ? p_texture->get_rid() : RID());
	}
}

Ref<Texture2D> Viewport::get_vrs_texture() const {
	return vrs_texture;
}

// Default texture filter and repeat.

void Viewport::_resolve_default_texture_filter() {
	switch (default_canvas_item_texture_filter) {
		case DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_NEAREST:
			resolved_texture_filter = RSE::CANVAS_ITEM_TEXTURE_FILTER_NEAREST;
			return;
		case DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_LINEAR_WITH_MIPMAPS:
			resolved_texture_filter = RSE::CANVAS_ITEM_TEXTURE_FILTER_LINEAR_WITH_MIPMAPS;
			return;
		case DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_NEAREST_WITH_MIPMAPS:
			resolved_texture_filter = RSE::CANVAS_ITEM_TEXTURE_FILTER_NEAREST_WITH_MIPMAPS;
			return;
		case DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_PARENT_NODE:
			break;
		default:
			resolved_texture_filter = RSE::CANVAS_ITEM_TEXTURE_FILTER_LINEAR;
			return;
	}
	resolved_texture_filter = RSE::CANVAS_ITEM_TEXTURE_FILTER_LINEAR;
	Node *parent = get_parent();
	if (CanvasItem *item = Object::cast_to<CanvasItem>(parent)) {
		const int32_t inherited = item->get_texture_filter_in_tree();
		resolved_texture_filter = inherited == RSE::CANVAS_ITEM_TEXTURE_FILTER_DEFAULT ? int32_t(RSE::CANVAS_ITEM_TEXTURE_FILTER_LINEAR) : inherited;
	} else if (Viewport *parent_vp = Object::cast_to<Viewport>(parent)) {
		parent_vp->_resolve_default_texture_filter();
		resolved_texture_filter = parent_vp->resolved_texture_filter;
	}
}

void Viewport::_resolve_default_texture_repeat() {
	switch (default_canvas_item_texture_repeat) {
		case DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_ENABLED:
			resolved_texture_repeat = RSE::CANVAS_ITEM_TEXTURE_REPEAT_ENABLED;
			return;
		case DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MIRROR:
			resolved_texture_repeat = RSE::CANVAS_ITEM_TEXTURE_REPEAT_MIRROR;
			return;
		case DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_PARENT_NODE:
			break;
		default:
			resolved_texture_repeat = RSE::CANVAS_ITEM_TEXTURE_REPEAT_DISABLED;
			return;
	}
	resolved_texture_repeat = RSE::CANVAS_ITEM_TEXTURE_REPEAT_DISABLED;
	Node *parent = get_parent();
	if (CanvasItem *item = Object::cast_to<CanvasItem>(parent)) {
		const int32_t inherited = item->get_texture_repeat_in_tree();
		resolved_texture_repeat = inherited == RSE::CANVAS_ITEM_TEXTURE_REPEAT_DEFAULT ? int32_t(RSE::CANVAS_ITEM_TEXTURE_REPEAT_DISABLED) : inherited;
	} else if (Viewport *parent_vp = Object::cast_to<Viewport>(parent)) {
		parent_vp->_resolve_default_texture_repeat();
		resolved_texture_repeat = parent_vp->resolved_texture_repeat;
	}
}

void Viewport::refresh_default_texture_filter(bool p_propagate) {
	if (!is_inside_tree()) {
		return;
	}
	_resolve_default_texture_filter();
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_default_canvas_item_texture_filter(viewport_rid,
				RSE::CanvasItemTextureFilter(resolved_texture_filter));
	}
	if (p_propagate) {
		_propagate_texture_filter_to_children();
	}
}

void Viewport::refresh_default_texture_repeat(bool p_propagate) {
	if (!is_inside_tree()) {
		return;
	}
	_resolve_default_texture_repeat();
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_default_canvas_item_texture_repeat(viewport_rid,
				RSE::CanvasItemTextureRepeat(resolved_texture_repeat));
	}
	if (p_propagate) {
		_propagate_texture_repeat_to_children();
	}
}

void Viewport::_propagate_texture_filter_to_children() {
	for (int index = 0; index < get_child_count(true); index++) {
		Node *child = get_child(index, true);
		if (CanvasItem *item = Object::cast_to<CanvasItem>(child)) {
			if (item->get_texture_filter() == CanvasItem::TEXTURE_FILTER_PARENT_NODE) {
				item->_refresh_texture_filter(true);
			}
		} else if (Viewport *nested = Object::cast_to<Viewport>(child)) {
			if (nested->default_canvas_item_texture_filter == DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_PARENT_NODE) {
				nested->refresh_default_texture_filter(true);
			}
		}
	}
}

void Viewport::_propagate_texture_repeat_to_children() {
	for (int index = 0; index < get_child_count(true); index++) {
		Node *child = get_child(index, true);
		if (CanvasItem *item = Object::cast_to<CanvasItem>(child)) {
			if (item->get_texture_repeat() == CanvasItem::TEXTURE_REPEAT_PARENT_NODE) {
				item->_refresh_texture_repeat(true);
			}
		} else if (Viewport *nested = Object::cast_to<Viewport>(child)) {
			if (nested->default_canvas_item_texture_repeat == DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_PARENT_NODE) {
				nested->refresh_default_texture_repeat(true);
			}
		}
	}
}

void Viewport::set_default_canvas_item_texture_filter(DefaultCanvasItemTextureFilter p_filter) {
	ERR_FAIL_INDEX(p_filter, DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_MAX);
	if (default_canvas_item_texture_filter == p_filter) {
		return;
	}
	default_canvas_item_texture_filter = p_filter;
	refresh_default_texture_filter(true);
}

void Viewport::set_default_canvas_item_texture_repeat(DefaultCanvasItemTextureRepeat p_repeat) {
	ERR_FAIL_INDEX(p_repeat, DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MAX);
	if (default_canvas_item_texture_repeat == p_repeat) {
		return;
	}
	default_canvas_item_texture_repeat = p_repeat;
	refresh_default_texture_repeat(true);
}
