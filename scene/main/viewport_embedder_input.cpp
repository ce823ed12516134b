// Viewport embedded-window input: the hover walk over embedded windows, ahead of the viewport's own controls.
#include "scene/main/viewport.h"

#include "scene/main/window.h"

bool Viewport::_sub_windows_refresh_mouse_over(const Vector2 &) {
	return is_embedding_subwindows() && !gui.sub_windows.is_empty();
}
