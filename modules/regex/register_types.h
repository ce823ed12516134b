// The regular-expression module's entries for start-up and clean-up.
#pragma once

#include "modules/register_module_types.h"

void initialize_regex_module(ModuleInitializationLevel p_level);
void uninitialize_regex_module(ModuleInitializationLevel p_level);
