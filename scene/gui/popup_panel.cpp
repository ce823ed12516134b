// PopupPanel: the popup set-up of the window.
#include "scene/gui/popup_panel.h"

PopupPanel::PopupPanel() {
	set_wrap_controls(true);
	set_transient(true);
	set_flag(FLAG_BORDERLESS, true);
	set_flag(FLAG_POPUP, true);
	set_visible(false);
}
