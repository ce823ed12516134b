// RendererCompositor: the singleton and the registered create function.
#include "servers/rendering/renderer_compositor.h"

#include "core/os/error_macros.h"

RendererCompositor *RendererCompositor::singleton = nullptr;
RendererCompositor *(*RendererCompositor::create_func)() = nullptr;
bool RendererCompositor::low_end = false;

RendererCompositor *RendererCompositor::create() {
	// Every display server registers a back end before the rendering server starts.
	ERR_FAIL_NULL_V_MSG(create_func, nullptr, "No rendering back end was registered.");
	return create_func();
}

RendererCompositor::RendererCompositor() {
	ERR_FAIL_COND_MSG(singleton != nullptr, "A RendererCompositor singleton already exists.");
	singleton = this;
}

RendererCompositor::~RendererCompositor() {
	singleton = nullptr;
}
