// RenderingServerDefault: drawing a frame, synchronising with the server thread and frame statistics.
#include "servers/rendering/rendering_server_default.h"

#include "core/object/callable_mp.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant.h"
#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/renderer_canvas_render.h"
#include "servers/rendering/renderer_compositor.h"
#include "servers/rendering/renderer_viewport.h"
#include "servers/rendering/rendering_method.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/particles_storage.h"
#include "servers/rendering/storage/utilities.h"

namespace {
uint64_t frame_ticks_usec() {
	const OS *os = OS::get_singleton();
	return os ? os->get_ticks_usec() : 0;
}
} // namespace

void RenderingServerDefault::draw(bool p_swap_buffers, double p_frame_step) {
	ERR_FAIL_COND_MSG(!Thread::is_main_thread(),
			"Manually triggering the draw function from the RenderingServer can only be done on the main thread. "
			"Call this function from the main thread or use call_deferred().");
	emit_signal("frame_pre_draw");
	changes.store(0, std::memory_order_relaxed);
	if (create_thread) {
		command_queue.push(this, &RenderingServerDefault::_draw_frame, p_swap_buffers, p_frame_step);
	} else {
		_draw_frame(p_swap_buffers, p_frame_step);
	}
}

void RenderingServerDefault::sync() {
	if (create_thread) {
		command_queue.wait_until_flushed();
	} else {
		command_queue.flush();
	}
}

bool RenderingServerDefault::has_changed() const {
	return changes.load(std::memory_order_relaxed) > 0;
}

void RenderingServerDefault::_draw_frame(bool p_swap_buffers, double p_frame_step) {
	RendererUtilities *utilities = RenderingServerGlobals::utilities;
	RenderingServerGlobals::rasterizer->begin_frame(p_frame_step);
	if (utilities->capturing_timestamps) {
		utilities->capture_timestamps_begin();
	}
	const uint64_t frame_start = frame_ticks_usec();
	if (utilities->capturing_timestamps) {
		utilities->capture_timestamp("Prepare Render Frame");
	}
	RenderingServerGlobals::scene->update();
	RenderingServerGlobals::canvas->update();
	frame_setup_time = double(frame_ticks_usec() - frame_start) / 1000.0;
	RenderingServerGlobals::particles_storage->update_particles();
	RenderingServerGlobals::scene->render_probes();
	RenderingServerGlobals::viewport->draw_all_viewports(p_swap_buffers);
	RenderingServerGlobals::canvas_render->update();
	RenderingServerGlobals::rasterizer->end_frame(p_swap_buffers);
	RenderingServerGlobals::canvas->update_visibility_notifiers();
	RenderingServerGlobals::scene->update_visibility_notifiers();

	if (create_thread) {
		callable_mp(this, &RenderingServerDefault::_run_post_draw_steps).call_deferredp(nullptr, 0);
	} else {
		_run_post_draw_steps();
	}

	_collect_frame_profile();
	frame_profile_frame = utilities->get_captured_timestamps_frame();
	if (print_gpu_profile) {
		_print_gpu_profile();
	}
	utilities->update_memory_info();
}

void RenderingServerDefault::_collect_frame_profile() {
	RendererUtilities *utilities = RenderingServerGlobals::utilities;
	if (utilities->get_captured_timestamps_count() == 0) {
		return;
	}
	Vector<FrameProfileArea> new_profile;
	if (utilities->capturing_timestamps) {
		new_profile.resize(utilities->get_captured_timestamps_count());
	}
	const uint64_t base_cpu = utilities->get_captured_timestamp_cpu_time(0);
	const uint64_t base_gpu = utilities->get_captured_timestamp_gpu_time(0);
	for (uint32_t i = 0; i < utilities->get_captured_timestamps_count(); i++) {
		const uint64_t time_cpu = utilities->get_captured_timestamp_cpu_time(i);
		const uint64_t time_gpu = utilities->get_captured_timestamp_gpu_time(i);
		const String name = utilities->get_captured_timestamp_name(i);
		if (name.begins_with("vp_")) {
			RenderingServerGlobals::viewport->handle_timestamp(name, time_cpu, time_gpu);
		}
		if (utilities->capturing_timestamps && int64_t(i) < new_profile.size()) {
			FrameProfileArea &area = new_profile.ptrw()[i];
			area.gpu_msec = double((time_gpu - base_gpu) / 1000) / 1000.0;
			area.cpu_msec = double(time_cpu - base_cpu) / 1000.0;
			area.name = utilities->get_captured_timestamp_name(i);
		}
	}
	MutexLock lock(frame_profile_mutex);
	frame_profile = new_profile;
}

void RenderingServerDefault::_print_gpu_profile() {
	if (print_frame_profile_ticks_from == 0) {
		print_frame_profile_ticks_from = frame_ticks_usec();
	}
	const Vector<FrameProfileArea> profile = get_frame_profile();
	double total = 0.0;
	for (int64_t i = 0; i < profile.size() - 1; i++) {
		const String &name = profile[i].name;
		if (name.begins_with("<") || name.begins_with(">")) {
			continue;
		}
		const float time = float(profile[i + 1].gpu_msec - profile[i].gpu_msec);
		float *accumulated = print_gpu_profile_task_time.getptr(name);
		if (accumulated) {
			*accumulated += time;
		} else {
			print_gpu_profile_task_time.insert(name, time);
		}
	}
	if (!profile.is_empty()) {
		total = profile[profile.size() - 1].gpu_msec;
	}
	const uint64_t elapsed = frame_ticks_usec() - print_frame_profile_ticks_from;
	print_frame_profile_frame_count++;
	if (elapsed <= 1000000) {
		return;
	}
	print_line("GPU PROFILE (total " + real_to_string(total) + "ms): ");
	for (const KeyValue<String, float> &entry : print_gpu_profile_task_time) {
		const double average = double(entry.value) / print_frame_profile_frame_count;
		if (average > double(0.01f)) {
			print_line("\t-" + entry.key + ": " + real_to_string(average) + "ms");
		}
	}
	print_gpu_profile_task_time.clear();
	print_frame_profile_ticks_from = frame_ticks_usec();
	print_frame_profile_frame_count = 0;
}

void RenderingServerDefault::_run_post_draw_steps() {
	for (;;) {
		Callable callback;
		{
			MutexLock lock(frame_drawn_callbacks_mutex);
			if (frame_drawn_callbacks == nullptr || frame_drawn_callbacks->is_empty()) {
				break;
			}
			callback = frame_drawn_callbacks->front()->get();
		}
		Variant result;
		Callable::CallError error;
		callback.callp(nullptr, 0, result, error);
		if (error.error != Callable::CallError::CALL_OK) {
			ERR_PRINT("Error calling frame drawn function: " +
					Variant::get_callable_error_text(callback, nullptr, 0, error));
		}
		MutexLock lock(frame_drawn_callbacks_mutex);
		frame_drawn_callbacks->pop_front();
	}
	emit_signal("frame_post_draw");
}

void RenderingServerDefault::request_frame_drawn_callback(const Callable &p_callable) {
	MutexLock lock(frame_drawn_callbacks_mutex);
	if (frame_drawn_callbacks == nullptr) {
		frame_drawn_callbacks = memnew<List<Callable>>();
	}
	frame_drawn_callbacks->push_back(p_callable);
}

uint64_t RenderingServerDefault::get_rendering_info(RenderingServerEnums::RenderingInfo p_info) {
	using namespace RenderingServerEnums;
	RendererCanvasRender *canvas_render = RenderingServerGlobals::canvas_render;
	RenderingMethod *scene = RenderingServerGlobals::scene;
	switch (p_info) {
		case RENDERING_INFO_TOTAL_OBJECTS_IN_FRAME:
			return int64_t(RenderingServerGlobals::viewport->get_total_objects_drawn());
		case RENDERING_INFO_TOTAL_PRIMITIVES_IN_FRAME:
			return int64_t(RenderingServerGlobals::viewport->get_total_primitives_drawn());
		case RENDERING_INFO_TOTAL_DRAW_CALLS_IN_FRAME:
			return int64_t(RenderingServerGlobals::viewport->get_total_draw_calls_used());
		case RENDERING_INFO_PIPELINE_COMPILATIONS_CANVAS:
			return canvas_render->get_pipeline_compilations(PIPELINE_SOURCE_CANVAS);
		case RENDERING_INFO_PIPELINE_COMPILATIONS_MESH:
			return uint32_t(canvas_render->get_pipeline_compilations(PIPELINE_SOURCE_MESH) +
					scene->get_pipeline_compilations(PIPELINE_SOURCE_MESH));
		case RENDERING_INFO_PIPELINE_COMPILATIONS_SURFACE:
			return scene->get_pipeline_compilations(PIPELINE_SOURCE_SURFACE);
		case RENDERING_INFO_PIPELINE_COMPILATIONS_DRAW:
			return uint32_t(canvas_render->get_pipeline_compilations(PIPELINE_SOURCE_DRAW) +
					scene->get_pipeline_compilations(PIPELINE_SOURCE_DRAW));
		case RENDERING_INFO_PIPELINE_COMPILATIONS_SPECIALIZATION:
			return uint32_t(canvas_render->get_pipeline_compilations(PIPELINE_SOURCE_SPECIALIZATION) +
					scene->get_pipeline_compilations(PIPELINE_SOURCE_SPECIALIZATION));
		default:
			return RenderingServerGlobals::utilities->get_rendering_info(p_info);
	}
}

void RenderingServerDefault::set_frame_profiling_enabled(bool p_enabled) {
	RenderingServerGlobals::utilities->capturing_timestamps = p_enabled;
}

Vector<RenderingServerDefault::FrameProfileArea> RenderingServerDefault::get_frame_profile() {
	MutexLock lock(frame_profile_mutex);
	return frame_profile;
}

uint64_t RenderingServerDefault::get_frame_profile_frame() {
	return frame_profile_frame;
}

double RenderingServerDefault::get_frame_setup_time_cpu() const {
	return frame_setup_time;
}

void RenderingServerDefault::set_print_gpu_profile(bool p_enable) {
	RenderingServerGlobals::utilities->capturing_timestamps = p_enable;
	print_gpu_profile = p_enable;
}

bool RenderingServerDefault::is_on_render_thread() {
	return Thread::get_caller_id() == server_thread;
}

void RenderingServerDefault::call_on_render_thread(const Callable &p_callable) {
	if (Thread::get_caller_id() != server_thread) {
		command_queue.push(this, &RenderingServerDefault::_call_on_render_thread, p_callable);
		return;
	}
	command_queue.flush_if_queued();
	_call_on_render_thread(p_callable);
}

void RenderingServerDefault::_call_on_render_thread(const Callable &p_callable) {
	Variant result;
	Callable::CallError error;
	p_callable.callp(nullptr, 0, result, error);
}
