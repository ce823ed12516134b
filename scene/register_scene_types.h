// The scene layer's registration: every scene class, the renames of old class names and the scene settings.
#pragma once

#include <cstdint>

class DisplayServer;

void register_scene_types();
void register_scene_singletons();
void unregister_scene_types();

// Whether dialogs put OK before Cancel, from the stored "gui/common/swap_cancel_ok" value: 0 asks the
// display server (none means Cancel first), 2 means OK first, anything else Cancel first.
bool scene_swap_cancel_ok_from_setting(int64_t p_value, DisplayServer *p_display_server);
