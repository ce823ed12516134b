// RendererViewport: keeping viewport records; drawing comes with the viewport drawing work.
#include "servers/rendering/renderer_viewport.h"

#include "core/os/error_macros.h"
#include "servers/rendering/rendering_display_hooks.h"

RendererViewport::RendererViewport() {
	viewport_owner.set_description("Viewport");
}

RID RendererViewport::viewport_allocate() {
	return viewport_owner.allocate_rid();
}

void RendererViewport::viewport_initialize(RID p_rid) {
	viewport_owner.initialize_rid(p_rid);
}

void RendererViewport::viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count) {
	ERR_FAIL_COND(p_width < 0 || p_height < 0);
	Viewport *viewport = viewport_owner.get_or_null(p_viewport);
	ERR_FAIL_NULL(viewport);
	viewport->width = p_width;
	viewport->height = p_height;
	viewport->view_count = p_view_count;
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
	if (!viewport_owner.owns(p_rid)) {
		return false;
	}
	viewport_owner.free(p_rid);
	return true;
}
