// CoreConstants: the engine-wide enumerations and integer constants that scripts see as globals.
#pragma once

#include "core/string/string_name.h"
#include "core/templates/hash_map.h"

#include <cstdint>

// Filled once at start-up and emptied at shutdown; read-only in between, so it takes no lock.
class CoreConstants {
public:
	static int32_t get_global_constant_count();
	// Positions run from 0 to the count minus one; callers iterate or use a looked-up index.
	static StringName get_global_constant_enum(int32_t p_idx);
	static const char *get_global_constant_name(int32_t p_idx);
	static int64_t get_global_constant_value(int32_t p_idx);
	static bool is_global_constant(const StringName &p_name);
	static int32_t get_global_constant_index(const StringName &p_name);
	static bool is_global_enum(const StringName &p_enum);
	// Adds or overwrites the members' values; other keys of the map stay.
	static void get_enum_values(const StringName &p_enum, HashMap<StringName, int64_t> *p_values);
};

void register_global_constants();
void unregister_global_constants();
