// Performance: the engine's running figures for scripts, built-in monitors and custom ones.
#pragma once

#include "core/object/object.h"
#include "core/object/type_info.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

class Performance : public Object {
	ZMCLASS(Performance, Object);

public:
	enum Monitor {
		TIME_FPS,
		TIME_PROCESS,
		TIME_PHYSICS_PROCESS,
		TIME_NAVIGATION_PROCESS,
		MEMORY_STATIC,
		MEMORY_STATIC_MAX,
		MEMORY_MESSAGE_BUFFER_MAX,
		OBJECT_COUNT,
		OBJECT_RESOURCE_COUNT,
		OBJECT_NODE_COUNT,
		OBJECT_ORPHAN_NODE_COUNT,
		RENDER_TOTAL_OBJECTS_IN_FRAME,
		RENDER_TOTAL_PRIMITIVES_IN_FRAME,
		RENDER_TOTAL_DRAW_CALLS_IN_FRAME,
		RENDER_VIDEO_MEM_USED,
		RENDER_TEXTURE_MEM_USED,
		RENDER_BUFFER_MEM_USED,
		PHYSICS_2D_ACTIVE_OBJECTS,
		PHYSICS_2D_COLLISION_PAIRS,
		PHYSICS_2D_ISLAND_COUNT,
		// 20 to 22 and 24 to 33 stay reserved for monitors this runtime does not have.
		AUDIO_OUTPUT_LATENCY = 23,
		PIPELINE_COMPILATIONS_CANVAS = 34,
		PIPELINE_COMPILATIONS_MESH,
		PIPELINE_COMPILATIONS_SURFACE,
		PIPELINE_COMPILATIONS_DRAW,
		PIPELINE_COMPILATIONS_SPECIALIZATION,
		MONITOR_MAX = 49,
	};

	enum MonitorType {
		MONITOR_TYPE_QUANTITY,
		MONITOR_TYPE_MEMORY,
		MONITOR_TYPE_TIME,
		MONITOR_TYPE_PERCENTAGE,
	};

private:
	static inline Performance *singleton = nullptr;

	struct CustomMonitor {
		// Stored as given, without a range test.
		int32_t type = MONITOR_TYPE_QUANTITY;
		Callable callable;
		Vector<Variant> arguments;

		Variant call(bool &r_error, String &r_error_message) const;
	};

	double process_time = 0.0;
	double physics_process_time = 0.0;
	double navigation_process_time = 0.0;
	HashMap<StringName, CustomMonitor> custom_monitors;
	uint64_t monitor_modification_time = 0;

	void _add_custom_monitor_bind(const StringName &p_id, const Callable &p_callable, const Array &p_arguments,
			MonitorType p_type);
	void _add_custom_monitor_bind_compat(const StringName &p_id, const Callable &p_callable, const Array &p_arguments);

protected:
	static void _bind_methods();

public:
	static Performance *get_singleton() { return singleton; }

	double get_monitor(Monitor p_monitor) const;

	void add_custom_monitor(const StringName &p_id, const Callable &p_callable, const Vector<Variant> &p_arguments,
			MonitorType p_type = MONITOR_TYPE_QUANTITY);
	void remove_custom_monitor(const StringName &p_id);
	bool has_custom_monitor(const StringName &p_id) const;
	Variant get_custom_monitor(const StringName &p_id);
	uint64_t get_monitor_modification_time() const { return monitor_modification_time; }
	Array get_custom_monitor_names() const;
	PackedInt32Array get_custom_monitor_types() const;

	// The frame function stores the longest steps of the past second here, once a second.
	void set_process_time(double p_seconds) { process_time = p_seconds; }
	void set_physics_process_time(double p_seconds) { physics_process_time = p_seconds; }
	void set_navigation_process_time(double p_seconds) { navigation_process_time = p_seconds; }

	Performance();
	~Performance() override;
};

VARIANT_ENUM_CAST(Performance::Monitor)
VARIANT_ENUM_CAST(Performance::MonitorType)
