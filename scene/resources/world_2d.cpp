// World2D: the canvas lives exactly as long as the world.
#include "scene/resources/world_2d.h"

#include "core/object/method_bind_templates.h"
#include "servers/rendering/rendering_server.h"

void World2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_canvas"), &World2D::get_canvas);
	ADD_PROPERTY(PropertyInfo(Variant::RID, "canvas", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE), "", "get_canvas");
}

World2D::World2D() {
	// Made without a rendering server (a script or loader in a tool run), the world has no canvas.
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	canvas = RenderingServer::get_singleton()->canvas_create();
}

World2D::~World2D() {
	if (!canvas.is_valid()) {
		return;
	}
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	RenderingServer::get_singleton()->free_rid(canvas);
}
