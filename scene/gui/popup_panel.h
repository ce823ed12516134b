// PopupPanel: a popup window whose content is its child control.
#pragma once

#include "scene/main/window.h"

// Only what the tooltip needs so far: a borderless, transient popup window that sizes to its child.
class PopupPanel : public Window {
	ZMCLASS(PopupPanel, Window);

public:
	PopupPanel();
};
