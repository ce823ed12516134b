// Performance: where each built-in figure comes from, and the custom monitors scripts register.
#include "main/performance.h"

#include "core/config/engine.h"
#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "scene/main/scene_tree.h"
#include "servers/audio/audio_server.h"
#include "servers/rendering/rendering_server.h"

Performance::Performance() {
	singleton = this;
}

Performance::~Performance() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

static double performance_rendering_info(RenderingServerEnums::RenderingInfo p_info) {
	RenderingServer *rendering = RenderingServer::get_singleton();
	return rendering == nullptr ? 0.0 : double(rendering->get_rendering_info(p_info));
}

static double performance_node_count() {
	MainLoop *main_loop = OS::get_singleton() == nullptr ? nullptr : OS::get_singleton()->get_main_loop();
	if (main_loop == nullptr || !main_loop->has_class_marker(SceneTree::get_class_marker_static())) {
		return 0.0;
	}
	return double(static_cast<SceneTree *>(main_loop)->get_node_count());
}

double Performance::get_monitor(Monitor p_monitor) const {
	switch (p_monitor) {
		case TIME_FPS:
			return Engine::get_singleton() == nullptr ? 0.0 : Engine::get_singleton()->get_frames_per_second();
		case TIME_PROCESS:
			return process_time;
		case TIME_PHYSICS_PROCESS:
			return physics_process_time;
		case TIME_NAVIGATION_PROCESS:
			return navigation_process_time;
		case MEMORY_MESSAGE_BUFFER_MAX: {
			// The calling thread's own queue when it has one, else the main queue.
			const CallQueue *queue = MessageQueue::get_singleton();
			return queue == nullptr ? 0.0 : double(queue->get_allocated_bytes());
		}
		case OBJECT_COUNT:
			return double(ObjectDB::get_object_count());
		case OBJECT_RESOURCE_COUNT:
			return double(ResourcePathCache::count());
		case OBJECT_NODE_COUNT:
			return performance_node_count();
		case RENDER_TOTAL_OBJECTS_IN_FRAME:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_TOTAL_OBJECTS_IN_FRAME);
		case RENDER_TOTAL_PRIMITIVES_IN_FRAME:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_TOTAL_PRIMITIVES_IN_FRAME);
		case RENDER_TOTAL_DRAW_CALLS_IN_FRAME:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_TOTAL_DRAW_CALLS_IN_FRAME);
		case RENDER_VIDEO_MEM_USED:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_VIDEO_MEM_USED);
		case RENDER_TEXTURE_MEM_USED:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_TEXTURE_MEM_USED);
		case RENDER_BUFFER_MEM_USED:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_BUFFER_MEM_USED);
		case AUDIO_OUTPUT_LATENCY:
			return AudioServer::get_singleton() == nullptr ? 0.0 : AudioServer::get_singleton()->get_output_latency();
		case PIPELINE_COMPILATIONS_CANVAS:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_PIPELINE_COMPILATIONS_CANVAS);
		case PIPELINE_COMPILATIONS_MESH:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_PIPELINE_COMPILATIONS_MESH);
		case PIPELINE_COMPILATIONS_SURFACE:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_PIPELINE_COMPILATIONS_SURFACE);
		case PIPELINE_COMPILATIONS_DRAW:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_PIPELINE_COMPILATIONS_DRAW);
		case PIPELINE_COMPILATIONS_SPECIALIZATION:
			return performance_rendering_info(RenderingServerEnums::RENDERING_INFO_PIPELINE_COMPILATIONS_SPECIALIZATION);
		default:
			// Untracked, reserved and unknown values read 0 without a report.
			return 0.0;
	}
}

Variant Performance::CustomMonitor::call(bool &r_error, String &r_error_message) const {
	Vector<const Variant *> pointers;
	pointers.resize(arguments.size());
	for (int64_t i = 0; i < arguments.size(); i++) {
		pointers.write[i] = &arguments[i];
	}
	const Variant **argument_pointers = pointers.ptrw();
	Variant result;
	Callable::CallError call_error;
	callable.callp(argument_pointers, int(pointers.size()), result, call_error);
	r_error = call_error.error != Callable::CallError::CALL_OK;
	if (r_error) {
		r_error_message = Variant::get_callable_error_text(callable, argument_pointers, int(pointers.size()), call_error);
	}
	return result;
}

void Performance::add_custom_monitor(const StringName &p_id, const Callable &p_callable,
		const Vector<Variant> &p_arguments, MonitorType p_type) {
	ERR_FAIL_COND_MSG(has_custom_monitor(p_id), "Custom monitor with id '" + String(p_id) + "' already exists.");
	CustomMonitor monitor;
	monitor.type = int32_t(p_type);
	monitor.callable = p_callable;
	monitor.arguments = p_arguments;
	custom_monitors.insert(p_id, monitor);
	monitor_modification_time = OS::get_singleton() == nullptr ? 0 : OS::get_singleton()->get_ticks_usec();
}

void Performance::remove_custom_monitor(const StringName &p_id) {
	ERR_FAIL_COND_MSG(!has_custom_monitor(p_id), "Custom monitor with id '" + String(p_id) + "' doesn't exist.");
	custom_monitors.erase(p_id);
	monitor_modification_time = OS::get_singleton() == nullptr ? 0 : OS::get_singleton()->get_ticks_usec();
}

bool Performance::has_custom_monitor(const StringName &p_id) const {
	return custom_monitors.has(p_id);
}

Variant Performance::get_custom_monitor(const StringName &p_id) {
	ERR_FAIL_COND_V_MSG(!has_custom_monitor(p_id), Variant(),
			"Custom monitor with id '" + String(p_id) + "' doesn't exist.");
	bool error = false;
	String error_message;
	const Variant return_value = custom_monitors[p_id].call(error, error_message);
	ERR_FAIL_COND_V_MSG(error, return_value,
			"Error calling from custom monitor '" + String(p_id) + "' to callable: " + error_message);
	return return_value;
}

Array Performance::get_custom_monitor_names() const {
	Array names;
	names.set_typed(Variant::STRING_NAME, StringName(), Variant());
	names.resize(int64_t(custom_monitors.size()));
	int64_t index = 0;
	for (const KeyValue<StringName, CustomMonitor> &entry : custom_monitors) {
		names[index++] = entry.key;
	}
	return names;
}

PackedInt32Array Performance::get_custom_monitor_types() const {
	PackedInt32Array types;
	types.resize(int64_t(custom_monitors.size()));
	int64_t index = 0;
	for (const KeyValue<StringName, CustomMonitor> &entry : custom_monitors) {
		types.write[index++] = entry.value.type;
	}
	return types;
}

static Vector<Variant> performance_arguments_from(const Array &p_arguments) {
	Vector<Variant> arguments;
	arguments.resize(p_arguments.size());
	for (int64_t i = 0; i < p_arguments.size(); i++) {
		arguments.write[i] = p_arguments[i];
	}
	return arguments;
}

void Performance::_add_custom_monitor_bind(const StringName &p_id, const Callable &p_callable, const Array &p_arguments,
		MonitorType p_type) {
	add_custom_monitor(p_id, p_callable, performance_arguments_from(p_arguments), p_type);
}

void Performance::_add_custom_monitor_bind_compat(const StringName &p_id, const Callable &p_callable,
		const Array &p_arguments) {
	add_custom_monitor(p_id, p_callable, performance_arguments_from(p_arguments), MONITOR_TYPE_QUANTITY);
}

void Performance::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_monitor"), &Performance::get_monitor);
	ClassDB::bind_method(D_METHOD("add_custom_monitor"), &Performance::_add_custom_monitor_bind, DEFVAL(Array()),
			DEFVAL(MONITOR_TYPE_QUANTITY));
	ClassDB::bind_method(D_METHOD("remove_custom_monitor"), &Performance::remove_custom_monitor);
	ClassDB::bind_method(D_METHOD("has_custom_monitor"), &Performance::has_custom_monitor);
	ClassDB::bind_method(D_METHOD("get_custom_monitor"), &Performance::get_custom_monitor);
	ClassDB::bind_method(D_METHOD("get_monitor_modification_time"), &Performance::get_monitor_modification_time);
	ClassDB::bind_method(D_METHOD("get_custom_monitor_names"), &Performance::get_custom_monitor_names);
	ClassDB::bind_method(D_METHOD("get_custom_monitor_types"), &Performance::get_custom_monitor_types);
	ClassDB::bind_compatibility_method(D_METHOD("add_custom_monitor"), &Performance::_add_custom_monitor_bind_compat,
			DEFVAL(Array()));

	BIND_ENUM_CONSTANT(TIME_FPS);
	BIND_ENUM_CONSTANT(TIME_PROCESS);
	BIND_ENUM_CONSTANT(TIME_PHYSICS_PROCESS);
	BIND_ENUM_CONSTANT(TIME_NAVIGATION_PROCESS);
	BIND_ENUM_CONSTANT(MEMORY_STATIC);
	BIND_ENUM_CONSTANT(MEMORY_STATIC_MAX);
	BIND_ENUM_CONSTANT(MEMORY_MESSAGE_BUFFER_MAX);
	BIND_ENUM_CONSTANT(OBJECT_COUNT);
	BIND_ENUM_CONSTANT(OBJECT_RESOURCE_COUNT);
	BIND_ENUM_CONSTANT(OBJECT_NODE_COUNT);
	BIND_ENUM_CONSTANT(OBJECT_ORPHAN_NODE_COUNT);
	BIND_ENUM_CONSTANT(RENDER_TOTAL_OBJECTS_IN_FRAME);
	BIND_ENUM_CONSTANT(RENDER_TOTAL_PRIMITIVES_IN_FRAME);
	BIND_ENUM_CONSTANT(RENDER_TOTAL_DRAW_CALLS_IN_FRAME);
	BIND_ENUM_CONSTANT(RENDER_VIDEO_MEM_USED);
	BIND_ENUM_CONSTANT(RENDER_TEXTURE_MEM_USED);
	BIND_ENUM_CONSTANT(RENDER_BUFFER_MEM_USED);
	BIND_ENUM_CONSTANT(PHYSICS_2D_ACTIVE_OBJECTS);
	BIND_ENUM_CONSTANT(PHYSICS_2D_COLLISION_PAIRS);
	BIND_ENUM_CONSTANT(PHYSICS_2D_ISLAND_COUNT);
	BIND_ENUM_CONSTANT(AUDIO_OUTPUT_LATENCY);
	BIND_ENUM_CONSTANT(PIPELINE_COMPILATIONS_CANVAS);
	BIND_ENUM_CONSTANT(PIPELINE_COMPILATIONS_MESH);
	BIND_ENUM_CONSTANT(PIPELINE_COMPILATIONS_SURFACE);
	BIND_ENUM_CONSTANT(PIPELINE_COMPILATIONS_DRAW);
	BIND_ENUM_CONSTANT(PIPELINE_COMPILATIONS_SPECIALIZATION);
	BIND_ENUM_CONSTANT(MONITOR_MAX);

	BIND_ENUM_CONSTANT(MONITOR_TYPE_QUANTITY);
	BIND_ENUM_CONSTANT(MONITOR_TYPE_MEMORY);
	BIND_ENUM_CONSTANT(MONITOR_TYPE_TIME);
	BIND_ENUM_CONSTANT(MONITOR_TYPE_PERCENTAGE);
}
