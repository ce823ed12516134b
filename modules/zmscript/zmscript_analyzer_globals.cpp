// Global names for the analyzer. The global script class registry and the core constant tables
// are not part of the engine yet: until they are, no name is a global class, constant or enum.
#include "modules/zmscript/zmscript_analyzer_globals.h"

bool zmscript_is_global_class(const StringName &) {
	return false;
}

String zmscript_get_global_class_path(const StringName &) {
	return String();
}

StringName zmscript_get_global_class_native_base(const StringName &) {
	return StringName();
}

bool zmscript_get_core_global_constant(const StringName &, int64_t &r_value, StringName &r_enum) {
	r_value = 0;
	r_enum = StringName();
	return false;
}

bool zmscript_is_global_enum(const StringName &) {
	return false;
}

HashMap<StringName, int64_t> zmscript_get_global_enum_values(const StringName &) {
	return HashMap<StringName, int64_t>();
}
