// Rect2: an axis-aligned 2D rectangle of reals, a corner and a size.
#pragma once

#include "core/math/vector2.h"

class String;
struct Rect2i;
struct Transform2D;

struct Rect2 {
	// The corner with the smallest coordinates when the size is positive.
	Vector2 position;
	Vector2 size;

	constexpr Rect2() = default;
	constexpr Rect2(const Vector2 &p_position, const Vector2 &p_size) :
			position(p_position), size(p_size) {}
	constexpr Rect2(real_t p_x, real_t p_y, real_t p_width, real_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}

	constexpr Vector2 get_end() const { return position + size; }
	constexpr void set_end(const Vector2 &p_end) { size = p_end - position; }
	constexpr Vector2 get_center() const { return position + size * 0.5f; }
	constexpr real_t get_area() const { return size.x * size.y; }
	constexpr bool has_area() const { return size.x > 0 && size.y > 0; }

	// The start edges belong to the rectangle, the end edges do not. The tests reject, so a NaN
	// coordinate passes the tests of its axis.
	constexpr bool has_point(const Vector2 &p_point) const {
		if (p_point.x < position.x || p_point.y < position.y) {
			return false;
		}
		return !(p_point.x >= position.x + size.x || p_point.y >= position.y + size.y);
	}
	// Rectangles that only touch intersect only when borders are included. Rejecting tests, as in
	// has_point.
	constexpr bool intersects(const Rect2 &p_other, bool p_include_borders = false) const {
		const Vector2 end = get_end();
		const Vector2 other_end = p_other.get_end();
		if (p_include_borders) {
			return !(position.x > other_end.x || p_other.position.x > end.x || position.y > other_end.y ||
					p_other.position.y > end.y);
		}
		return !(position.x >= other_end.x || p_other.position.x >= end.x || position.y >= other_end.y ||
				p_other.position.y >= end.y);
	}
	constexpr bool encloses(const Rect2 &p_other) const {
		const Vector2 end = get_end();
		const Vector2 other_end = p_other.get_end();
		return p_other.position.x >= position.x && p_other.position.y >= position.y && other_end.x <= end.x &&
				other_end.y <= end.y;
	}
	// The zero rectangle when they do not intersect.
	constexpr Rect2 intersection(const Rect2 &p_other) const {
		if (!intersects(p_other)) {
			return Rect2();
		}
		const Vector2 new_position = position.max(p_other.position);
		return Rect2(new_position, get_end().min(p_other.get_end()) - new_position);
	}
	constexpr Rect2 merge(const Rect2 &p_other) const {
		const Vector2 new_position = position.min(p_other.position);
		return Rect2(new_position, get_end().max(p_other.get_end()) - new_position);
	}
	constexpr Rect2 expand(const Vector2 &p_point) const {
		const Vector2 new_position = position.min(p_point);
		return Rect2(new_position, get_end().max(p_point) - new_position);
	}
	constexpr Rect2 grow(real_t p_amount) const {
		return Rect2(position - Vector2(p_amount, p_amount), size + Vector2(p_amount, p_amount) * 2.0f);
	}
	// The same area with a non-negative size.
	Rect2 abs() const { return Rect2(position + size.min(Vector2()), size.abs()); }

	bool is_equal_approx(const Rect2 &p_other) const {
		return position.is_equal_approx(p_other.position) && size.is_equal_approx(p_other.size);
	}
	bool is_finite() const { return position.is_finite() && size.is_finite(); }
	// Separating-axis test against p_rect placed by p_transform; touching edges do not overlap.
	bool overlaps_transformed(const Transform2D &p_transform, const Rect2 &p_rect) const;

	constexpr bool operator==(const Rect2 &p_other) const {
		return position == p_other.position && size == p_other.size;
	}
	constexpr bool operator!=(const Rect2 &p_other) const { return !(*this == p_other); }

	// Every component truncated toward zero.
	explicit operator Rect2i() const;
	operator String() const;
};
