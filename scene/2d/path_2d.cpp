// Path2D and PathFollow2D: a curve change re-places the direct PathFollow2D children; nothing is drawn.
#include "scene/2d/path_2d.h"

#include "core/object/callable_mp.h"
#include "core/object/method_bind_templates.h"
#include "scene/resources/curve.h"

#include <cmath>

Path2D::Path2D() = default;

Path2D::~Path2D() = default;

Ref<Curve2D> Path2D::get_curve() const {
	return curve;
}

void Path2D::set_curve(const Ref<Curve2D> &p_curve) {
	if (curve.is_valid()) {
		curve->disconnect_changed(callable_mp(this, &Path2D::_handle_curve_change));
	}
	curve = p_curve;
	if (curve.is_valid()) {
		curve->connect_changed(callable_mp(this, &Path2D::_handle_curve_change));
	}
	_handle_curve_change();
}

void Path2D::_handle_curve_change() {
	if (!is_inside_tree()) {
		return;
	}
	for (int index = 0; index < get_child_count(true); index++) {
		if (PathFollow2D *follow = Object::cast_to<PathFollow2D>(get_child(index, true))) {
			follow->_place_on_path();
		}
	}
}

void Path2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_curve", "curve"), &Path2D::set_curve);
	ClassDB::bind_method(D_METHOD("get_curve"), &Path2D::get_curve);
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "curve", PROPERTY_HINT_RESOURCE_TYPE, "Curve2D",
						 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_EDITOR_INSTANTIATE_OBJECT),
			"set_curve", "get_curve");
}

void PathFollow2D::_place_on_path() {
	if (path == nullptr) {
		return;
	}
	const Ref<Curve2D> curve = path->get_curve();
	if (curve.is_null()) {
		return;
	}
	if (curve->get_baked_length() == 0.0f) {
		return;
	}
	if (rotates) {
		Transform2D frame = curve->sample_baked_with_rotation(progress, cubic);
		frame.columns[2] += frame.columns[0] * h_offset + frame.columns[1] * v_offset;
		set_rotation(frame.columns[0].angle());
		set_position(frame.columns[2]);
		return;
	}
	const Vector2 point = curve->sample_baked(progress, cubic);
	set_position(Vector2(point.x + h_offset, point.y + v_offset));
}

void PathFollow2D::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE:
			path = Object::cast_to<Path2D>(get_parent());
			if (path != nullptr) {
				_place_on_path();
			}
			break;
		case NOTIFICATION_EXIT_TREE:
			path = nullptr;
			break;
		default:
			break;
	}
}

void PathFollow2D::set_progress(float p_progress) {
	ERR_FAIL_COND(!std::isfinite(p_progress));
	progress = p_progress;
	if (path == nullptr) {
		return;
	}
	const Ref<Curve2D> curve = path->get_curve();
	if (curve.is_valid()) {
		const float length = curve->get_baked_length();
		if (loop && length != 0.0f) {
			float wrapped = std::fmod(progress, length);
			if (wrapped < 0) {
				wrapped += length;
			}
			wrapped += 0.0f;
			// A non-zero progress on a whole number of laps stands at the end, not the start.
			progress = (std::abs(p_progress) >= 0.00001f && std::abs(wrapped) < 0.00001f) ? length : wrapped;
		} else {
			progress = p_progress < 0 ? 0 : (p_progress > length ? length : p_progress);
		}
	}
	_place_on_path();
}

void PathFollow2D::set_h_offset(float p_h_offset) {
	h_offset = p_h_offset;
	if (path != nullptr) {
		_place_on_path();
	}
}

void PathFollow2D::set_v_offset(float p_v_offset) {
	v_offset = p_v_offset;
	if (path != nullptr) {
		_place_on_path();
	}
}

float PathFollow2D::get_progress_ratio() const {
	if (path == nullptr || path->get_curve().is_null()) {
		return 0.0f;
	}
	const float length = path->get_curve()->get_baked_length();
	return length != 0.0f ? progress / length : 0.0f;
}

void PathFollow2D::set_progress_ratio(float p_ratio) {
	ERR_FAIL_NULL_MSG(path, "Can only set progress ratio on a PathFollow2D that is the child of a Path2D which is "
							"itself part of the scene tree.");
	ERR_FAIL_COND_MSG(path->get_curve().is_null(), "Can't set progress ratio on a PathFollow2D that does not have a Curve.");
	ERR_FAIL_COND_MSG(!path->get_curve()->get_baked_length(),
			"Can't set progress ratio on a PathFollow2D that has a 0 length curve.");
	set_progress(p_ratio * path->get_curve()->get_baked_length());
}

void PathFollow2D::set_rotates(bool p_rotates) {
	rotates = p_rotates;
	_place_on_path();
}

Vector<String> PathFollow2D::get_configuration_warnings() const {
	Vector<String> warnings = CanvasItem::get_configuration_warnings();
	if (is_visible_in_tree() && is_inside_tree() && Object::cast_to<Path2D>(get_parent()) == nullptr) {
		warnings.push_back(_translated("PathFollow2D only works when set as a child of a Path2D node."));
	}
	return warnings;
}

void PathFollow2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_progress", "progress"), &PathFollow2D::set_progress);
	ClassDB::bind_method(D_METHOD("get_progress"), &PathFollow2D::get_progress);
	ClassDB::bind_method(D_METHOD("set_h_offset", "h_offset"), &PathFollow2D::set_h_offset);
	ClassDB::bind_method(D_METHOD("get_h_offset"), &PathFollow2D::get_h_offset);
	ClassDB::bind_method(D_METHOD("set_v_offset", "v_offset"), &PathFollow2D::set_v_offset);
	ClassDB::bind_method(D_METHOD("get_v_offset"), &PathFollow2D::get_v_offset);
	ClassDB::bind_method(D_METHOD("set_progress_ratio", "ratio"), &PathFollow2D::set_progress_ratio);
	ClassDB::bind_method(D_METHOD("get_progress_ratio"), &PathFollow2D::get_progress_ratio);
	ClassDB::bind_method(D_METHOD("set_rotates", "enabled"), &PathFollow2D::set_rotates);
	ClassDB::bind_method(D_METHOD("is_rotating"), &PathFollow2D::is_rotating);
	ClassDB::bind_method(D_METHOD("set_cubic_interpolation", "enabled"), &PathFollow2D::set_cubic_interpolation);
	ClassDB::bind_method(D_METHOD("get_cubic_interpolation"), &PathFollow2D::get_cubic_interpolation);
	ClassDB::bind_method(D_METHOD("set_loop", "loop"), &PathFollow2D::set_loop);
	ClassDB::bind_method(D_METHOD("has_loop"), &PathFollow2D::has_loop);

	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "progress", PROPERTY_HINT_RANGE,
						 "0,10000,0.01,or_less,or_greater,suffix:px"),
			"set_progress", "get_progress");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "progress_ratio", PROPERTY_HINT_RANGE, "0,1,0.0001,or_less,or_greater",
						 PROPERTY_USAGE_EDITOR),
			"set_progress_ratio", "get_progress_ratio");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "h_offset"), "set_h_offset", "get_h_offset");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "v_offset"), "set_v_offset", "get_v_offset");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "rotates"), "set_rotates", "is_rotating");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "cubic_interp"), "set_cubic_interpolation", "get_cubic_interpolation");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "loop"), "set_loop", "has_loop");
}
