// Rect2i: an axis-aligned rectangle of 32-bit integers, a corner and a size.
#pragma once

#include "core/math/rect2.h"
#include "core/math/vector2i.h"

class String;

struct Rect2i {
	Vector2i position;
	Vector2i size;

	constexpr Rect2i() = default;
	constexpr Rect2i(const Vector2i &p_position, const Vector2i &p_size) :
			position(p_position), size(p_size) {}
	constexpr Rect2i(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}

	constexpr Vector2i get_end() const { return position + size; }
	constexpr void set_end(const Vector2i &p_end) { size = p_end - position; }
	constexpr int64_t get_area() const { return int64_t(size.x) * size.y; }
	constexpr bool has_area() const { return size.x > 0 && size.y > 0; }

	// The start edges belong to the rectangle, the end edges do not.
	constexpr bool has_point(const Vector2i &p_point) const {
		const Vector2i end = get_end();
		return p_point.x >= position.x && p_point.y >= position.y && p_point.x < end.x && p_point.y < end.y;
	}
	// Rectangles that only touch do not intersect.
	constexpr bool intersects(const Rect2i &p_other) const {
		const Vector2i end = get_end();
		const Vector2i other_end = p_other.get_end();
		return position.x < other_end.x && p_other.position.x < end.x && position.y < other_end.y &&
				p_other.position.y < end.y;
	}
	constexpr bool encloses(const Rect2i &p_other) const {
		const Vector2i end = get_end();
		const Vector2i other_end = p_other.get_end();
		return p_other.position.x >= position.x && p_other.position.y >= position.y && other_end.x <= end.x &&
				other_end.y <= end.y;
	}
	// The zero rectangle when they do not intersect.
	constexpr Rect2i intersection(const Rect2i &p_other) const {
		if (!intersects(p_other)) {
			return Rect2i();
		}
		const Vector2i new_position = position.max(p_other.position);
		return Rect2i(new_position, get_end().min(p_other.get_end()) - new_position);
	}
	constexpr Rect2i merge(const Rect2i &p_other) const {
		const Vector2i new_position = position.min(p_other.position);
		return Rect2i(new_position, get_end().max(p_other.get_end()) - new_position);
	}
	constexpr Rect2i expand(const Vector2i &p_point) const {
		const Vector2i new_position = position.min(p_point);
		return Rect2i(new_position, get_end().max(p_point) - new_position);
	}
	constexpr Rect2i grow(int32_t p_amount) const {
		return Rect2i(position - Vector2i(p_amount, p_amount), size + Vector2i(p_amount, p_amount) * 2);
	}
	constexpr Rect2i abs() const { return Rect2i(position + size.min(Vector2i()), size.abs()); }

	constexpr bool operator==(const Rect2i &p_other) const {
		return position == p_other.position && size == p_other.size;
	}
	constexpr bool operator!=(const Rect2i &p_other) const { return !(*this == p_other); }

	constexpr explicit operator Rect2() const { return Rect2(Vector2(position), Vector2(size)); }
	operator String() const;
};
