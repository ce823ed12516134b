// Performance: the engine's monitors (interface used by the frame function).
#pragma once

#include "core/object/object.h"

class Performance : public Object {
	ZMCLASS(Performance, Object);

public:
	static Performance *get_singleton();

	// Seconds, fed once a second by the frame function.
	void set_process_time(double p_pt);
	void set_physics_process_time(double p_pt);
	void set_navigation_process_time(double p_pt);
};
