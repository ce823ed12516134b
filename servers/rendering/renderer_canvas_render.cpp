// RendererCanvasRender: the class-wide singleton.
#include "servers/rendering/renderer_canvas_render.h"

#include "core/os/error_macros.h"

RendererCanvasRender *RendererCanvasRender::singleton = nullptr;

RendererCanvasRender::RendererCanvasRender() {
	ERR_FAIL_COND_MSG(singleton != nullptr, "A RendererCanvasRender singleton already exists.");
	singleton = this;
}

RendererCanvasRender::~RendererCanvasRender() {
	singleton = nullptr;
}
