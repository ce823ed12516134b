// SubViewportContainer: the control that shows its SubViewport children; here the parts viewports read.
#pragma once

#include "scene/gui/control.h"

#include <algorithm>

class SubViewportContainer : public Control {
	ZMCLASS(SubViewportContainer, Control);

	bool stretch = false;
	int shrink = 1;
	bool mouse_target = false;

	void _take_over_sub_viewports();

protected:
	void _notification(int p_what);
	static void _bind_methods() {}

public:
	void set_stretch(bool p_enable) { stretch = p_enable; }
	bool is_stretch_enabled() const { return stretch; }
	void set_stretch_shrink(int p_shrink) { shrink = std::max(p_shrink, 1); }
	int get_stretch_shrink() const { return shrink; }
	void set_mouse_target(bool p_enable) { mouse_target = p_enable; }
	bool is_mouse_target_enabled() const { return mouse_target; }
};
