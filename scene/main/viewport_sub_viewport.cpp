// SubViewport: sizing through the viewport's size update, update and clear modes, and its place on screen.
#include "scene/main/viewport.h"

#include "core/math/math_funcs.h"
#include "scene/gui/subviewport_container.h"
#include "servers/rendering/rendering_server.h"

#include <cmath>

namespace RSE = RenderingServerEnums;

SubViewport::SubViewport() {
	if (RenderingServer *rs = _server()) {
		const Vector2i initial = get_internal_size();
		rs->viewport_set_size(get_viewport_rid(), initial.x, initial.y, get_internal_view_count());
	}
}

void SubViewport::_notification(int p_what) {
	RenderingServer *rs = _server();
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE:
			if (rs != nullptr) {
				rs->viewport_set_active(get_viewport_rid(), true);
			}
			break;
		case NOTIFICATION_EXIT_TREE:
			if (rs != nullptr) {
				rs->viewport_set_active(get_viewport_rid(), false);
			}
			break;
		default:
			break;
	}
}

void SubViewport::_update_container() {
	if (SubViewportContainer *container = Object::cast_to<SubViewportContainer>(get_parent())) {
		container->queue_redraw();
	}
}

void SubViewport::_internal_set_size(const Vector2i &p_size, int32_t p_view_count, bool p_force) {
	SubViewportContainer *container = Object::cast_to<SubViewportContainer>(get_parent());
	if (container != nullptr && container->is_stretch_enabled() && !p_force) {
		return;
	}
	_apply_size(p_size, p_view_count, get_internal_size_2d_override(), true);
	_update_container();
}

void SubViewport::set_size(const Vector2i &p_size) {
	_internal_set_size(p_size, get_internal_view_count(), false);
}

void SubViewport::set_view_count(int p_view_count) {
	_internal_set_size(get_internal_size(), p_view_count, false);
}

void SubViewport::set_size_force(const Vector2i &p_size) {
	_internal_set_size(p_size, get_internal_view_count(), true);
}

void SubViewport::set_size_2d_override(const Vector2i &p_size) {
	_apply_size(get_internal_size(), get_internal_view_count(), Vector2(p_size), true);
}

Vector2i SubViewport::get_size_2d_override() const {
	const Vector2 override_size = get_internal_size_2d_override();
	return Vector2i(Math::truncate_to_int32(std::floor(double(override_size.x) + 0.5)),
			Math::truncate_to_int32(std::floor(double(override_size.y) + 0.5)));
}

void SubViewport::set_size_2d_override_stretch(bool p_enable) {
	if (size_2d_override_stretch == p_enable) {
		return;
	}
	size_2d_override_stretch = p_enable;
	_apply_size(get_internal_size(), get_internal_view_count(), get_internal_size_2d_override(), true);
}

void SubViewport::set_update_mode(UpdateMode p_mode) {
	update_mode = p_mode;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_update_mode(get_viewport_rid(), RSE::ViewportUpdateMode(p_mode));
	}
}

void SubViewport::set_clear_mode(ClearMode p_mode) {
	clear_mode = p_mode;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_clear_mode(get_viewport_rid(), p_mode);
	}
}

static Transform2D sub_viewport_shrink_scale(const SubViewportContainer *p_container) {
	if (!p_container->is_stretch_enabled()) {
		return Transform2D();
	}
	const real_t shrink = real_t(p_container->get_stretch_shrink());
	return Transform2D().scaled(Vector2(shrink, shrink));
}

Transform2D SubViewport::get_screen_transform_internal(bool p_absolute_position) const {
	Transform2D container_transform;
	SubViewportContainer *container = Object::cast_to<SubViewportContainer>(get_parent());
	if (container != nullptr && container->get_viewport() != nullptr) {
		container_transform = container->get_viewport()->get_screen_transform_internal(p_absolute_position) *
				container->get_global_transform_with_canvas() * sub_viewport_shrink_scale(container);
	} else {
		WARN_PRINT_ONCE("SubViewport is not a child of a SubViewportContainer. get_screen_transform doesn't return the actual screen position.");
	}
	return container_transform * get_final_transform();
}

Transform2D SubViewport::get_popup_anchor_transform() const {
	if (is_embedding_subwindows()) {
		return Transform2D();
	}
	SubViewportContainer *container = Object::cast_to<SubViewportContainer>(get_parent());
	if (container == nullptr) {
		return get_final_transform();
	}
	return container->get_screen_transform() * sub_viewport_shrink_scale(container) * get_final_transform();
}

Viewport *SubViewport::get_gui_section_root() const {
	SubViewportContainer *container = Object::cast_to<SubViewportContainer>(get_parent());
	if (container != nullptr && container->get_viewport() != nullptr) {
		return container->get_viewport()->get_gui_section_root();
	}
	return const_cast<SubViewport *>(this);
}

bool SubViewport::is_nested_in_viewport() const {
	return Object::cast_to<SubViewportContainer>(get_parent()) != nullptr;
}
