// Rect2 overlap test against a transformed rectangle, integer conversion and text form.
#include "core/math/rect2.h"

#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/string/string.h"

bool Rect2::overlaps_transformed(const Transform2D &p_transform, const Rect2 &p_rect) const {
	const Vector2 corners[4] = {
		p_transform.xform(p_rect.position),
		p_transform.xform(p_rect.position + Vector2(p_rect.size.x, 0)),
		p_transform.xform(p_rect.position + Vector2(0, p_rect.size.y)),
		p_transform.xform(p_rect.position + p_rect.size),
	};

	// Cheap rejections along this rectangle's own axes first; strict, so touching edges do not count.
	bool found = false;
	for (const Vector2 &corner : corners) {
		found = found || corner.y > position.y;
	}
	if (!found) {
		return false;
	}
	found = false;
	for (const Vector2 &corner : corners) {
		found = found || corner.y < position.y + size.y;
	}
	if (!found) {
		return false;
	}
	found = false;
	for (const Vector2 &corner : corners) {
		found = found || corner.x > position.x;
	}
	if (!found) {
		return false;
	}
	found = false;
	for (const Vector2 &corner : corners) {
		found = found || corner.x < position.x + size.x;
	}
	if (!found) {
		return false;
	}

	// Then the transformed rectangle's axes.
	const Vector2 own_corners[4] = {
		position,
		position + Vector2(size.x, 0),
		position + Vector2(0, size.y),
		position + size,
	};
	for (int axis_index = 0; axis_index < 2; axis_index++) {
		const Vector2 &axis = p_transform.columns[axis_index];
		real_t min_a = own_corners[0].dot(axis);
		real_t max_a = min_a;
		real_t min_b = corners[0].dot(axis);
		real_t max_b = min_b;
		for (int i = 1; i < 4; i++) {
			const real_t a = own_corners[i].dot(axis);
			min_a = a < min_a ? a : min_a;
			max_a = a > max_a ? a : max_a;
			const real_t b = corners[i].dot(axis);
			min_b = b < min_b ? b : min_b;
			max_b = b > max_b ? b : max_b;
		}
		if (min_a > max_b || min_b > max_a) {
			return false;
		}
	}
	return true;
}

Rect2::operator Rect2i() const {
	return Rect2i(Vector2i(position), Vector2i(size));
}

Rect2::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}
