// RendererCanvasCull: keeping canvas and canvas item records and their recorded commands.
#include "servers/rendering/renderer_canvas_cull.h"

#include "core/os/error_macros.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/utilities.h"

RendererCanvasCull::RendererCanvasCull() {
	canvas_owner.set_description("Canvas");
	canvas_item_owner.set_description("CanvasItem");
}

RID RendererCanvasCull::canvas_allocate() {
	return canvas_owner.allocate_rid();
}

void RendererCanvasCull::canvas_initialize(RID p_rid) {
	canvas_owner.initialize_rid(p_rid);
}

void RendererCanvasCull::canvas_set_modulate(RID p_canvas, const Color &p_color) {
	Canvas *canvas = canvas_owner.get_or_null(p_canvas);
	ERR_FAIL_NULL(canvas);
	canvas->modulate = p_color;
}

RID RendererCanvasCull::canvas_item_allocate() {
	return canvas_item_owner.allocate_rid();
}

void RendererCanvasCull::canvas_item_initialize(RID p_rid) {
	canvas_item_owner.initialize_rid(p_rid);
}

void RendererCanvasCull::canvas_item_set_parent(RID p_item, RID p_parent) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->parent = p_parent;
}

void RendererCanvasCull::canvas_item_set_visible(RID p_item, bool p_visible) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->visible = p_visible;
}

void RendererCanvasCull::canvas_item_set_modulate(RID p_item, const Color &p_color) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->modulate = p_color;
}

void RendererCanvasCull::canvas_item_add_rect(RID p_item, const Rect2 &p_rect, const Color &p_color,
		bool p_antialiased) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	Command command;
	command.type = Command::TYPE_RECT;
	command.rect = p_rect;
	command.color = p_color;
	command.antialiased = p_antialiased;
	canvas_item->commands.push_back(command);
}

void RendererCanvasCull::canvas_item_clear(RID p_item) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->commands.clear();
}

bool RendererCanvasCull::free(RID p_rid) {
	if (canvas_owner.owns(p_rid)) {
		canvas_owner.free(p_rid);
		return true;
	}
	if (canvas_item_owner.owns(p_rid)) {
		canvas_item_owner.free(p_rid);
		return true;
	}
	return false;
}

void RendererCanvasCull::update() {
	RenderingServerGlobals::utilities->update_dirty_resources();
}

void RendererCanvasCull::update_visibility_notifiers() {}

void RendererCanvasCull::tick() {}

// Records still alive at shutdown are left to the owners, which report and free them.
void RendererCanvasCull::finalize() {}
