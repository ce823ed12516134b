// RenderingServerDefault: lifecycle, the render thread and the forwarding of server calls.
#include "servers/rendering/rendering_server_default.h"

#include "core/io/image.h"
#include "core/object/callable_mp.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/renderer_canvas_render.h"
#include "servers/rendering/renderer_compositor.h"
#include "servers/rendering/renderer_scene_cull.h"
#include "servers/rendering/renderer_viewport.h"
#include "servers/rendering/rendering_display_hooks.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/camera_attributes_storage.h"
#include "servers/rendering/storage/utilities.h"

RenderingServerDefault::RenderingServerDefault(bool p_create_thread) {
	RenderingServer::init();
	create_thread = p_create_thread;
}

RenderingServerDefault::~RenderingServerDefault() {
	if (frame_drawn_callbacks) {
		memdelete(frame_drawn_callbacks);
	}
}

bool RenderingServerDefault::_can_create_resources_async() {
	return RenderingServerGlobals::rasterizer && RenderingServerGlobals::rasterizer->can_create_resources_async();
}

void RenderingServerDefault::init() {
	if (!create_thread) {
		server_thread = 1;
		_create_renderers();
		return;
	}
	if (is_verbose_printing_enabled()) {
		print_line("RenderingServerWrapMT: Starting render thread");
	}
	if (RenderingDisplayHooks::release_rendering_thread) {
		RenderingDisplayHooks::release_rendering_thread();
	}
	const WorkerThreadPool::TaskID task_id = WorkerThreadPool::get_singleton()->add_callable_task(
			callable_mp(this, &RenderingServerDefault::_render_thread_loop), true, "Rendering Server pump task", true);
	command_queue.set_pump_task(task_id);
	command_queue.push(this, &RenderingServerDefault::_assign_render_thread, uint64_t(task_id));
	command_queue.push_and_wait(this, &RenderingServerDefault::_create_renderers);
}

void RenderingServerDefault::finish() {
	if (!create_thread) {
		_finish_renderers();
		return;
	}
	command_queue.push(this, &RenderingServerDefault::_finish_renderers);
	command_queue.push(this, &RenderingServerDefault::_thread_exit);
	if (server_task_id != -1) {
		WorkerThreadPool::get_singleton()->wait_for_task_completion(server_task_id);
		server_task_id = -1;
	}
	command_queue.set_pump_task(-1);
	server_thread = 1;
}

void RenderingServerDefault::_render_thread_loop() {
	if (RenderingDisplayHooks::make_window_context_current) {
		RenderingDisplayHooks::make_window_context_current(0);
	}
	while (!exit) {
		WorkerThreadPool::get_singleton()->yield();
		command_queue.flush();
	}
	if (RenderingDisplayHooks::release_rendering_thread) {
		RenderingDisplayHooks::release_rendering_thread();
	}
}

void RenderingServerDefault::_assign_render_thread(uint64_t p_task_id) {
	server_thread = Thread::get_caller_id();
	server_task_id = int64_t(p_task_id);
}

void RenderingServerDefault::_thread_exit() {
	exit = true;
}

void RenderingServerDefault::_create_renderers() {
	RenderingServerGlobals::threaded = create_thread;
	RenderingServerGlobals::canvas = memnew<RendererCanvasCull>();
	RenderingServerGlobals::viewport = memnew<RendererViewport>();
	RendererSceneCull *scene_cull = memnew<RendererSceneCull>();
	RenderingServerGlobals::camera_attributes = memnew<RendererCameraAttributes>();
	RenderingServerGlobals::scene = scene_cull;
	RendererCompositor *rasterizer = RendererCompositor::create();
	ERR_FAIL_NULL(rasterizer);
	RenderingServerGlobals::rasterizer = rasterizer;
	RenderingServerGlobals::utilities = rasterizer->get_utilities();
	rasterizer->initialize();
	RenderingServerGlobals::light_storage = rasterizer->get_light_storage();
	RenderingServerGlobals::material_storage = rasterizer->get_material_storage();
	RenderingServerGlobals::mesh_storage = rasterizer->get_mesh_storage();
	RenderingServerGlobals::particles_storage = rasterizer->get_particles_storage();
	RenderingServerGlobals::texture_storage = rasterizer->get_texture_storage();
	RenderingServerGlobals::gi = rasterizer->get_gi();
	RenderingServerGlobals::fog = rasterizer->get_fog();
	RenderingServerGlobals::canvas_render = rasterizer->get_canvas();
	scene_cull->set_scene_render(rasterizer->get_scene());
}

void RenderingServerDefault::_finish_renderers() {
	if (test_cube.is_valid()) {
		free_rid(test_cube);
	}
	RenderingServerGlobals::canvas->finalize();
	memdelete(RenderingServerGlobals::canvas);
	if (RenderingServerGlobals::rasterizer) {
		RenderingServerGlobals::rasterizer->finalize();
	}
	memdelete(RenderingServerGlobals::viewport);
	if (RenderingServerGlobals::rasterizer) {
		memdelete(RenderingServerGlobals::rasterizer);
	}
	memdelete(RenderingServerGlobals::scene);
	memdelete(RenderingServerGlobals::camera_attributes);
}

// Freeing any RID: the back end's storages first, then the cullers.

void RenderingServerDefault::free_rid(RID p_rid) {
	_queued(false, this, &RenderingServerDefault::_free, p_rid);
}

void RenderingServerDefault::_free(RID p_rid) {
	if (p_rid.is_null()) {
		return;
	}
	if (RenderingServerGlobals::utilities->free(p_rid)) {
		return;
	}
	if (RenderingServerGlobals::canvas->free(p_rid)) {
		return;
	}
	if (RenderingServerGlobals::viewport->free(p_rid)) {
		return;
	}
	RenderingServerGlobals::scene->free(p_rid);
}

bool RenderingServerDefault::has_os_feature(const String &p_feature) const {
	return RenderingServerGlobals::utilities && RenderingServerGlobals::utilities->has_os_feature(p_feature);
}

bool RenderingServerDefault::is_low_end() const {
	return RendererCompositor::low_end;
}
