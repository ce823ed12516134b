// Viewport: its base window and the handled flag of the event being routed.
#include "scene/main/viewport.h"

#include "core/object/method_bind_templates.h"

#include "scene/main/window.h"

void Viewport::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_input_as_handled"), &Viewport::set_input_as_handled);
	ClassDB::bind_method(D_METHOD("is_input_handled"), &Viewport::is_input_handled);
}

Window *Viewport::get_base_window() const {
	for (const Node *walk = this; walk; walk = walk->get_parent()) {
		if (Window *window = Object::cast_to<Window>(const_cast<Node *>(walk))) {
			return window;
		}
	}
	return nullptr;
}

bool Viewport::is_input_handled() const {
	ERR_FAIL_COND_V(!is_inside_tree(), false);
	return input_handled;
}

void Viewport::set_positional_shadow_atlas_quadrant_subdiv(int p_quadrant, int p_subdiv) {
	ERR_FAIL_INDEX(p_quadrant, 4);
	render_settings.positional_shadow_atlas_quadrant_subdiv[p_quadrant] = p_subdiv;
}
