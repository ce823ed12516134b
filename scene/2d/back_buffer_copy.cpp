// BackBufferCopy: the copy request is sent whether or not the node is in the tree.
#include "scene/2d/back_buffer_copy.h"

#include "core/object/method_bind_templates.h"
#include "servers/rendering/rendering_server.h"

BackBufferCopy::BackBufferCopy() {
	hide_clip_children = true;
	_send_copy_mode();
}

void BackBufferCopy::_send_copy_mode() {
	RenderingServer *server = RenderingServer::get_singleton();
	switch (copy_mode) {
		case COPY_MODE_DISABLED:
			server->canvas_item_set_copy_to_backbuffer(get_canvas_item(), false, Rect2());
			break;
		case COPY_MODE_RECT:
			server->canvas_item_set_copy_to_backbuffer(get_canvas_item(), true, rect);
			break;
		case COPY_MODE_VIEWPORT:
			// An empty rectangle stands for the whole viewport.
			server->canvas_item_set_copy_to_backbuffer(get_canvas_item(), true, Rect2());
			break;
	}
}

void BackBufferCopy::set_rect(const Rect2 &p_rect) {
	rect = p_rect;
	_send_copy_mode();
	item_rect_changed();
}

void BackBufferCopy::set_copy_mode(CopyMode p_mode) {
	copy_mode = p_mode;
	_send_copy_mode();
	notify_property_list_changed();
}

void BackBufferCopy::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_rect", "rect"), &BackBufferCopy::set_rect);
	ClassDB::bind_method(D_METHOD("get_rect"), &BackBufferCopy::get_rect);
	ClassDB::bind_method(D_METHOD("set_copy_mode", "copy_mode"), &BackBufferCopy::set_copy_mode);
	ClassDB::bind_method(D_METHOD("get_copy_mode"), &BackBufferCopy::get_copy_mode);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "copy_mode", PROPERTY_HINT_ENUM, "Disabled,Rect,Viewport"),
			"set_copy_mode", "get_copy_mode");
	ADD_PROPERTY(PropertyInfo(Variant::RECT2, "rect", PROPERTY_HINT_NONE, "suffix:px"), "set_rect", "get_rect");

	BIND_ENUM_CONSTANT(COPY_MODE_DISABLED);
	BIND_ENUM_CONSTANT(COPY_MODE_RECT);
	BIND_ENUM_CONSTANT(COPY_MODE_VIEWPORT);
}
