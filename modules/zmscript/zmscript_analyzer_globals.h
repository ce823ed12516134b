// What the analyzer asks of the engine's global names: global script classes, core constants and
// core enums. One place, so that the registries can be reached through it as they come.
#pragma once

#include "core/string/string_name.h"
#include "core/templates/hash_map.h"

bool zmscript_is_global_class(const StringName &p_name);
String zmscript_get_global_class_path(const StringName &p_name);
StringName zmscript_get_global_class_native_base(const StringName &p_name);
// A core global constant: its value and the enum it belongs to (empty when none).
bool zmscript_get_core_global_constant(const StringName &p_name, int64_t &r_value, StringName &r_enum);
bool zmscript_is_global_enum(const StringName &p_name);
HashMap<StringName, int64_t> zmscript_get_global_enum_values(const StringName &p_name);
