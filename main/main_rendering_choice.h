// The rendering method and driver of the run, settled from the command line and the project.
#pragma once

#include "core/os/error_list.h"

#include <cstdint>

class String;

// Defines the rendering settings, checks the command line's choice and stores the result in the
// OS; ERR_INVALID_PARAMETER after printing why the choice is refused (nothing is stored then).
Error main_choose_rendering(const String &p_cmdline_method, const String &p_cmdline_driver, int32_t p_driver_source);
