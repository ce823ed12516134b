// Names of the cost and filter hooks that scripts and extensions override on the A* classes.
#pragma once

#include "core/string/string_name.h"

// Interned once and kept for the life of the program.
inline const StringName &a_star_estimate_cost_name() {
	static const StringName name("_estimate_cost", true);
	return name;
}

inline const StringName &a_star_compute_cost_name() {
	static const StringName name("_compute_cost", true);
	return name;
}

inline const StringName &a_star_filter_neighbor_name() {
	static const StringName name("_filter_neighbor", true);
	return name;
}
