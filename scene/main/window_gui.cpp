// Window: the section root that holds the drag state of the GUI shown in it.
#include "scene/main/window.h"

#include "scene/main/scene_tree.h"

Viewport *Window::get_gui_section_root() const {
	if (is_inside_tree()) {
		return get_tree()->get_root();
	}
	return const_cast<Window *>(this);
}
