// RendererViewport: viewport records and their settings; drawing comes with the viewport drawing work.
#include "servers/rendering/renderer_viewport.h"

#include "core/os/error_macros.h"
#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/rendering_display_hooks.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/texture_storage.h"

RendererViewport::RendererViewport() {
	viewport_owner.set_description("Viewport");
}

RID RendererViewport::viewport_allocate() {
	return viewport_owner.allocate_rid();
}

void RendererViewport::viewport_initialize(RID p_rid) {
	viewport_owner.initialize_rid(p_rid);
	Viewport *viewport = viewport_owner.get_or_null(p_rid);
	ERR_FAIL_NULL(viewport);
	viewport->self = p_rid;
	viewport->render_target = RenderingServerGlobals::texture_storage->render_target_create();
}

void RendererViewport::viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count) {
	ERR_FAIL_COND(p_width < 0 || p_height < 0 || p_view_count < 0);
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->size = Vector2i(p_width, p_height);
	viewport->view_count = p_view_count;
}

void RendererViewport::viewport_set_active(RID p_viewport, bool p_active) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	const int64_t index = active_viewports.find(p_viewport);
	if (p_active) {
		ERR_FAIL_COND_MSG(index != -1, "Can't make active a Viewport that is already active.");
		active_viewports.push_back(p_viewport);
	} else if (index != -1) {
		active_viewports.remove_at(index);
	}
}

void RendererViewport::viewport_set_parent_viewport(RID p_viewport, RID p_parent_viewport) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->parent = p_parent_viewport;
}

void RendererViewport::viewport_attach_to_screen(RID p_viewport, const Rect2 &p_rect, int32_t p_screen) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->attached_rect = p_rect;
	viewport->attached_window = p_screen;
}

void RendererViewport::viewport_set_update_mode(RID p_viewport, RenderingServerEnums::ViewportUpdateMode p_mode) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->update_mode = p_mode;
}

RenderingServerEnums::ViewportUpdateMode RendererViewport::viewport_get_update_mode(RID p_viewport) const {
	const Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL_V(viewport, RenderingServerEnums::VIEWPORT_UPDATE_DISABLED);
	return viewport->update_mode;
}

RID RendererViewport::viewport_get_render_target(RID p_viewport) const {
	const Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL_V(viewport, RID());
	return viewport->render_target;
}

RID RendererViewport::viewport_get_texture(RID p_viewport) const {
	const Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL_V(viewport, RID());
	return RenderingServerGlobals::texture_storage->render_target_get_texture(viewport->render_target);
}

void RendererViewport::viewport_attach_camera(RID p_viewport, RID p_camera) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->camera = p_camera;
}

void RendererViewport::viewport_set_scenario(RID p_viewport, RID p_scenario) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->scenario = p_scenario;
}

void RendererViewport::viewport_attach_canvas(RID p_viewport, RID p_canvas) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	ERR_FAIL_COND(viewport->canvas_map.has(p_canvas));
	const RendererCanvasCull::Canvas *canvas = RenderingServerGlobals::canvas->get_canvas(p_canvas);
	ERR_FAIL_NULL(canvas);
	viewport->canvas_map.insert(p_canvas, CanvasData());
}

void RendererViewport::viewport_remove_canvas(RID p_viewport, RID p_canvas) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	const RendererCanvasCull::Canvas *canvas = RenderingServerGlobals::canvas->get_canvas(p_canvas);
	ERR_FAIL_NULL(canvas);
	viewport->canvas_map.erase(p_canvas);
}

void RendererViewport::viewport_set_canvas_transform(RID p_viewport, RID p_canvas, const Transform2D &p_offset) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	ERR_FAIL_COND(!viewport->canvas_map.has(p_canvas));
	viewport->canvas_map[p_canvas].transform = p_offset;
}

void RendererViewport::viewport_set_use_hdr_2d(RID p_viewport, bool p_use_hdr_2d) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->use_hdr_2d = p_use_hdr_2d;
}

bool RendererViewport::viewport_is_using_hdr_2d(RID p_viewport) const {
	const Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL_V(viewport, false);
	return viewport->use_hdr_2d;
}

void RendererViewport::viewport_set_occlusion_rays_per_thread(int p_rays_per_thread) {
	occlusion_rays_per_thread = p_rays_per_thread;
}

int RendererViewport::viewport_get_render_info(RID p_viewport, RenderingServerEnums::ViewportRenderInfoType p_type,
		RenderingServerEnums::ViewportRenderInfo p_info) {
	ERR_FAIL_INDEX_V(p_type, RenderingServerEnums::VIEWPORT_RENDER_INFO_TYPE_MAX, -1);
	ERR_FAIL_INDEX_V(p_info, RenderingServerEnums::VIEWPORT_RENDER_INFO_MAX, -1);
	const Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	if (viewport == nullptr) {
		return 0;
	}
	return viewport->render_info[p_type][p_info];
}

void RendererViewport::viewport_set_measure_render_time(RID p_viewport, bool p_enable) {
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->measure_render_time = p_enable;
}

float RendererViewport::viewport_get_measured_render_time_cpu(RID p_viewport) const {
	const Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL_V(viewport, 0);
	return viewport->time_cpu;
}

float RendererViewport::viewport_get_measured_render_time_gpu(RID p_viewport) const {
	const Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL_V(viewport, 0);
	return viewport->time_gpu;
}

// The first viewport in slot order attached to that window.
RID RendererViewport::viewport_find_attached_to_screen(int32_t p_screen) const {
	List<RID> owned;
	viewport_owner.get_owned_list(&owned);
	for (const RID &rid : owned) {
		const Viewport *viewport = viewport_owner.get_or_null(rid);
		if (viewport && viewport->attached_window == p_screen) {
			return rid;
		}
	}
	return RID();
}

// Nothing is drawn yet: the counters of the last frame stay 0.
void RendererViewport::draw_all_viewports(bool) {}

void RendererViewport::handle_timestamp(const String &, uint64_t, uint64_t) {}

// On the server thread, so the switch happens in queue order.
void RendererViewport::window_set_vsync_mode(int32_t p_mode, int32_t p_window) {
	if (RenderingDisplayHooks::window_set_vsync_mode) {
		RenderingDisplayHooks::window_set_vsync_mode(p_mode, p_window);
	}
}

bool RendererViewport::free(RID p_rid) {
	Viewport *viewport = viewport_owner.get_or_null(p_rid);
	if (viewport == nullptr) {
		return false;
	}
	RenderingServerGlobals::texture_storage->render_target_free(viewport->render_target);
	const int64_t index = active_viewports.find(p_rid);
	if (index != -1) {
		active_viewports.remove_at(index);
	}
	viewport_owner.free(p_rid);
	return true;
}
