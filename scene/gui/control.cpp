// Control: registration of the GUI base class.
#include "scene/gui/control.h"

#include "scene/theme/theme_owner.h"

void Control::_bind_methods() {
}

// ---- Window and theme hooks (begin) ----

Control::Control() {
	theme_owner = memnew<ThemeOwner>(this);
}

Control::~Control() {
	memdelete(theme_owner);
}

bool Control::has_theme_owner_node() const {
	return theme_owner->has_owner_node();
}

Node *Control::get_theme_owner_node() const {
	return theme_owner->get_owner_node();
}

void Control::set_theme_owner_node(Node *p_node) {
	theme_owner->set_owner_node(p_node);
}

// ---- Window and theme hooks (end) ----
