// Marker2D: keeps its gizmo size and draws nothing.
#include "scene/2d/marker_2d.h"

#include "core/object/method_bind_templates.h"

Marker2D::Marker2D() {
	hide_clip_children = true;
}

void Marker2D::_notification(int p_what) {
	if (p_what == NOTIFICATION_ENTER_TREE) {
		queue_redraw();
	}
}

void Marker2D::set_gizmo_extents(float p_extents) {
	gizmo_extents = p_extents;
	queue_redraw();
}

void Marker2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_gizmo_extents", "extents"), &Marker2D::set_gizmo_extents);
	ClassDB::bind_method(D_METHOD("get_gizmo_extents"), &Marker2D::get_gizmo_extents);
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "gizmo_extents", PROPERTY_HINT_RANGE, "0,1000,0.1,or_greater,suffix:px"),
			"set_gizmo_extents", "get_gizmo_extents");
}
