// SubViewportContainer: its SubViewport children share the container's input handling and follow its visibility.
#include "scene/gui/subviewport_container.h"

#include "scene/main/viewport.h"

void SubViewportContainer::_take_over_sub_viewports() {
	const bool shown = is_visible_in_tree();
	for (int index = 0; index < get_child_count(); index++) {
		SubViewport *child = Object::cast_to<SubViewport>(get_child(index));
		if (child == nullptr) {
			continue;
		}
		child->set_update_mode(shown ? SubViewport::UPDATE_ALWAYS : SubViewport::UPDATE_DISABLED);
		child->set_handle_input_locally(false);
	}
}

void SubViewportContainer::_notification(int p_what) {
	if (p_what == NOTIFICATION_ENTER_TREE || p_what == NOTIFICATION_VISIBILITY_CHANGED) {
		_take_over_sub_viewports();
	}
}
