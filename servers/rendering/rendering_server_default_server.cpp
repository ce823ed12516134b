// RenderingServerDefault: server-level calls: interpolation hooks, test cube, clear colour, adapter, boot image, vsync.
#include "servers/rendering/rendering_server_default.h"

#include "core/io/image.h"
#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/renderer_compositor.h"
#include "servers/rendering/renderer_viewport.h"
#include "servers/rendering/rendering_method.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/texture_storage.h"
#include "servers/rendering/storage/utilities.h"

void RenderingServerDefault::set_physics_interpolation_enabled(bool p_enabled) {
	RenderingServerGlobals::canvas->interpolation_enabled = p_enabled;
	RenderingServerGlobals::scene->set_physics_interpolation_enabled(p_enabled);
}

void RenderingServerDefault::tick() {
	RenderingServerGlobals::canvas->tick();
	RenderingServerGlobals::scene->tick();
}

void RenderingServerDefault::pre_draw(bool p_will_draw) {
	RenderingServerGlobals::scene->pre_draw(p_will_draw);
}

RID RenderingServerDefault::get_test_cube() {
	MutexLock lock(test_cube_mutex);
	if (test_cube.is_null()) {
		test_cube = build_test_cube();
	}
	return test_cube;
}

Color RenderingServerDefault::get_default_clear_color() {
	return RenderingServerGlobals::texture_storage->get_default_clear_color();
}

void RenderingServerDefault::set_default_clear_color(const Color &p_color) {
	RenderingServerGlobals::texture_storage->set_default_clear_color(p_color);
}

void RenderingServerDefault::set_debug_generate_wireframes(bool p_generate) {
	RenderingServerGlobals::utilities->set_debug_generate_wireframes(p_generate);
}

Vector2i RenderingServerDefault::get_maximum_viewport_size() const {
	if (RenderingServerGlobals::utilities == nullptr) {
		return Vector2i();
	}
	return RenderingServerGlobals::utilities->get_maximum_viewport_size();
}

String RenderingServerDefault::get_video_adapter_name() const {
	return _queued_with_result_counted<String>(
			RenderingServerGlobals::utilities, &RendererUtilities::get_video_adapter_name);
}

String RenderingServerDefault::get_video_adapter_vendor() const {
	return _queued_with_result_counted<String>(
			RenderingServerGlobals::utilities, &RendererUtilities::get_video_adapter_vendor);
}

String RenderingServerDefault::get_video_adapter_api_version() const {
	return _queued_with_result_counted<String>(
			RenderingServerGlobals::utilities, &RendererUtilities::get_video_adapter_api_version);
}

void RenderingServerDefault::gi_set_use_half_resolution(bool p_enable) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::gi_set_use_half_resolution, p_enable);
}

// Off the server thread the command holds its own reference to the image until it ran.
void RenderingServerDefault::set_boot_image_with_stretch(const Ref<Image> &p_image, const Color &p_color,
		RenderingServerEnums::SplashStretchMode p_stretch_mode, bool p_use_filter) {
	_queued_and_waited(true, RenderingServerGlobals::rasterizer, &RendererCompositor::set_boot_image, p_image,
			p_color, p_stretch_mode, p_use_filter);
}

void RenderingServerDefault::window_set_vsync_mode(int32_t p_mode, int32_t p_window) {
	_queued(true, RenderingServerGlobals::viewport, &RendererViewport::window_set_vsync_mode, p_mode, p_window);
}
