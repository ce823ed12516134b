// Global names for the analyzer: the project's named script classes and the core's global constants
// and enumerations.
#include "modules/zmscript/zmscript_analyzer_globals.h"

#include "core/core_constants.h"
#include "core/object/script_language.h"

bool zmscript_is_global_class(const StringName &p_class) {
	return ScriptRegistry::is_global_class(p_class);
}

String zmscript_get_global_class_path(const StringName &p_class) {
	return ScriptRegistry::get_global_class_path(p_class);
}

StringName zmscript_get_global_class_native_base(const StringName &p_class) {
	return ScriptRegistry::get_global_class_native_base(p_class);
}

bool zmscript_get_core_global_constant(const StringName &p_name, int64_t &r_value, StringName &r_enum) {
	r_value = 0;
	r_enum = StringName();
	// Asked for every name that reaches this step: the index lookup reports a missing one.
	if (!CoreConstants::is_global_constant(p_name)) {
		return false;
	}
	const int32_t index = CoreConstants::get_global_constant_index(p_name);
	r_value = CoreConstants::get_global_constant_value(index);
	r_enum = CoreConstants::get_global_constant_enum(index);
	return true;
}

bool zmscript_is_global_enum(const StringName &p_enum) {
	return CoreConstants::is_global_enum(p_enum);
}

HashMap<StringName, int64_t> zmscript_get_global_enum_values(const StringName &p_enum) {
	HashMap<StringName, int64_t> values;
	CoreConstants::get_enum_values(p_enum, &values);
	return values;
}
