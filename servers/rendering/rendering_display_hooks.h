// RenderingDisplayHooks: the display server's calls the renderer makes, connected by the display server.
#pragma once

#include <cstdint>

// The display server sits beside the renderer and is chosen at start-up; it fills these in when it
// registers the back end, and a null hook means there is nothing to do.
namespace RenderingDisplayHooks {

// Lets go of the rendering context on the calling thread.
inline void (*release_rendering_thread)() = nullptr;
// Makes the window's rendering context current on the calling thread.
inline void (*make_window_context_current)(int32_t p_window) = nullptr;
// Presents the current window's back buffer.
inline void (*swap_buffers)() = nullptr;
// Sets a window's vertical synchronisation mode (a display server vsync mode value).
inline void (*window_set_vsync_mode)(int32_t p_mode, int32_t p_window) = nullptr;

} // namespace RenderingDisplayHooks
