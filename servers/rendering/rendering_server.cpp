// RenderingServer: the singleton and the frame signals.
#include "servers/rendering/rendering_server.h"

#include "core/object/class_db.h"

RenderingServer *RenderingServer::singleton = nullptr;

RenderingServer::RenderingServer() {
	singleton = this;
}

RenderingServer::~RenderingServer() {
	singleton = nullptr;
}



void RenderingServer::_bind_methods() {
	ADD_SIGNAL(MethodInfo("frame_pre_draw"));
	ADD_SIGNAL(MethodInfo("frame_post_draw"));
}
