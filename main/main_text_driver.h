// The choice of the primary text service at start-up.
#pragma once

#include "core/os/error_list.h"

#include <cstdint>

class String;
class TextServerManager;

// Declares the text driver setting with the registered services (but the fallback) as its choices,
// then makes one service primary: the one named by r_driver_name (the setting's value when it is
// empty), else the one with the most features, the later on a tie. ERR_CANT_CREATE without any.
Error main_setup_text_server(TextServerManager *p_manager, String &r_driver_name, int32_t &r_index);
