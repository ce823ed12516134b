// SceneTreeTimer: a one-shot countdown of the scene tree with a "timeout" signal.
#pragma once

#include "core/object/ref_counted.h"
#include "core/object/type_info.h"

class SceneTreeTimer : public RefCounted {
	ZMCLASS(SceneTreeTimer, RefCounted);

	double time_left = 0.0;
	bool count_while_paused = true;
	bool count_in_physics = false;
	bool count_unscaled = false;

protected:
	static void _bind_methods();

public:
	void set_time_left(double p_time) { time_left = p_time; }
	double get_time_left() const { return time_left < 0.0 ? 0.0 : time_left; }
	double get_raw_time_left() const { return time_left; }
	void set_count_while_paused(bool p_enabled) { count_while_paused = p_enabled; }
	bool is_counting_while_paused() const { return count_while_paused; }
	void set_count_in_physics(bool p_enabled) { count_in_physics = p_enabled; }
	bool is_counting_in_physics() const { return count_in_physics; }
	void set_count_unscaled(bool p_enabled) { count_unscaled = p_enabled; }
	bool is_counting_unscaled() const { return count_unscaled; }
	void disconnect_all();
};
