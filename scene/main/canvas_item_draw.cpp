// CanvasItem: the drawing commands, accepted only during the item's draw step.
#include "scene/main/canvas_item.h"

#include "core/math/math_funcs.h"
#include "servers/rendering/rendering_server.h"

#include <algorithm>
#include <cmath>

#define CANVAS_ITEM_DRAW_GUARD()                                                                                 \
	ERR_FAIL_COND_MSG(!drawing, "Drawing is only allowed inside this node's `_draw()`, functions connected to its " \
								"`draw` signal, or when it receives NOTIFICATION_DRAW.")

namespace {

Vector<Color> canvas_item_single_color(const Color &p_color) {
	Vector<Color> colors;
	colors.push_back(p_color);
	return colors;
}

// Far more points than any outline needs; a larger count is a caller's mistake, not an allocation to attempt.
constexpr int CANVAS_ITEM_MAX_ARC_POINTS = 1 << 20;

} // namespace

void CanvasItem::draw_line(const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, float p_width,
		bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	RenderingServer::get_singleton()->canvas_item_add_line(canvas_item, p_from, p_to, p_color, p_width, p_antialiased);
}

void CanvasItem::draw_dashed_line(const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, float p_width,
		float p_dash, bool p_aligned, bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	ERR_FAIL_COND(p_dash <= 0.0);
	const float length = (p_to - p_from).length();
	const Vector2 step = (p_to - p_from).normalized() * p_dash;
	if (length < p_dash || step == Vector2()) {
		RenderingServer::get_singleton()->canvas_item_add_line(canvas_item, p_from, p_to, p_color, p_width,
				p_antialiased);
		return;
	}
	const float dashes = p_aligned ? std::ceil(length / p_dash) : std::floor(length / p_dash);
	// A dash far shorter than the line would ask for more points than can be held.
	ERR_FAIL_COND(!(dashes <= float(CANVAS_ITEM_MAX_ARC_POINTS)));
	const int count = int(dashes);
	const int point_count = count + (count % 2);
	const int segments = point_count - 1;
	Vector2 offset = p_from;
	if (p_aligned) {
		offset += (p_to - p_from).normalized() * (length - segments * p_dash) * 0.5f;
	}
	Vector<Vector2> points;
	points.resize(point_count);
	Vector2 *write = points.ptrw();
	write[0] = p_from;
	for (int i = 0; i < segments; i += 2) {
		if (i > 0) {
			write[i] = offset;
		}
		write[i + 1] = (p_aligned && i == segments - 1) ? p_to : offset + step;
		offset += step * 2;
	}
	RenderingServer::get_singleton()->canvas_item_add_multiline(canvas_item, points, canvas_item_single_color(p_color),
			p_width, p_antialiased);
}

void CanvasItem::draw_polyline(const Vector<Vector2> &p_points, const Color &p_color, float p_width,
		bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	RenderingServer::get_singleton()->canvas_item_add_polyline(canvas_item, p_points,
			canvas_item_single_color(p_color), p_width, p_antialiased);
}

void CanvasItem::draw_polyline_colors(const Vector<Vector2> &p_points, const Vector<Color> &p_colors, float p_width,
		bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	RenderingServer::get_singleton()->canvas_item_add_polyline(canvas_item, p_points, p_colors, p_width, p_antialiased);
}

void CanvasItem::draw_multiline(const Vector<Vector2> &p_points, const Color &p_color, float p_width,
		bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	RenderingServer::get_singleton()->canvas_item_add_multiline(canvas_item, p_points,
			canvas_item_single_color(p_color), p_width, p_antialiased);
}

void CanvasItem::draw_multiline_colors(const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
		float p_width, bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	RenderingServer::get_singleton()->canvas_item_add_multiline(canvas_item, p_points, p_colors, p_width,
			p_antialiased);
}

void CanvasItem::draw_rect(const Rect2 &p_rect, const Color &p_color, bool p_filled, float p_width,
		bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	const Rect2 rect = p_rect.abs();
	RenderingServer *server = RenderingServer::get_singleton();
	if (p_filled) {
		if (p_width != -1.0f) {
			WARN_PRINT("The draw_rect() \"width\" argument has no effect when \"filled\" is \"true\".");
		}
		server->canvas_item_add_rect(canvas_item, rect, p_color, p_antialiased);
		return;
	}
	if (p_width >= rect.size.x || p_width >= rect.size.y) {
		const Rect2 grown(rect.position - Vector2(p_width, p_width) * 0.5f, rect.size + Vector2(p_width, p_width));
		server->canvas_item_add_rect(canvas_item, grown, p_color, p_antialiased);
		return;
	}
	Vector<Vector2> points;
	points.push_back(rect.position);
	points.push_back(rect.position + Vector2(rect.size.x, 0));
	points.push_back(rect.position + rect.size);
	points.push_back(rect.position + Vector2(0, rect.size.y));
	points.push_back(rect.position);
	server->canvas_item_add_polyline(canvas_item, points, canvas_item_single_color(p_color), p_width, p_antialiased);
}

void CanvasItem::draw_circle(const Vector2 &p_pos, float p_radius, const Color &p_color, bool p_filled,
		float p_width, bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	draw_ellipse(p_pos, p_radius, p_radius, p_color, p_filled, p_width, p_antialiased);
}

void CanvasItem::draw_ellipse(const Vector2 &p_pos, float p_major, float p_minor, const Color &p_color,
		bool p_filled, float p_width, bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	RenderingServer *server = RenderingServer::get_singleton();
	if (p_filled) {
		if (p_width != -1.0f) {
			WARN_PRINT("The \"width\" argument has no effect when \"filled\" is \"true\".");
		}
		server->canvas_item_add_ellipse(canvas_item, p_pos, p_major, p_minor, p_color, p_antialiased);
		return;
	}
	if (p_width >= 2.0f * std::max(p_major, p_minor)) {
		server->canvas_item_add_ellipse(canvas_item, p_pos, p_major + p_width * 0.5f, p_minor + p_width * 0.5f, p_color,
				p_antialiased);
		return;
	}
	constexpr int segments = 64;
	const float angle_step = float(Math::TAU_64 / segments);
	Vector<Vector2> points;
	points.resize(segments + 1);
	Vector2 *write = points.ptrw();
	for (int i = 0; i < segments; i++) {
		const float angle = float(i) * angle_step;
		write[i] = p_pos + Vector2(std::cos(angle) * p_major, std::sin(angle) * p_minor);
	}
	write[segments] = write[0];
	server->canvas_item_add_polyline(canvas_item, points, canvas_item_single_color(p_color), p_width, p_antialiased);
}

void CanvasItem::draw_arc(const Vector2 &p_center, float p_radius, float p_start_angle, float p_end_angle,
		int p_point_count, const Color &p_color, float p_width, bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	draw_ellipse_arc(p_center, p_radius, p_radius, p_start_angle, p_end_angle, p_point_count, p_color, p_width,
			p_antialiased);
}

void CanvasItem::draw_ellipse_arc(const Vector2 &p_center, float p_major, float p_minor, float p_start_angle,
		float p_end_angle, int p_point_count, const Color &p_color, float p_width, bool p_antialiased) {
	CANVAS_ITEM_DRAW_GUARD();
	ERR_FAIL_COND(p_point_count > CANVAS_ITEM_MAX_ARC_POINTS);
	Vector<Vector2> points;
	if (p_point_count > 0) {
		points.resize(p_point_count);
	} else {
		ERR_FAIL_COND(p_point_count < 0);
	}
	const float sweep = std::clamp(p_end_angle - p_start_angle, -Math::TAU, Math::TAU);
	Vector2 *write = points.ptrw();
	for (int i = 0; i < p_point_count; i++) {
		const float theta = (float(i) / float(p_point_count - 1)) * sweep + p_start_angle;
		write[i] = p_center + Vector2(std::cos(theta) * p_major, std::sin(theta) * p_minor);
	}
	draw_polyline(points, p_color, p_width, p_antialiased);
}

void CanvasItem::draw_colored_polygon(const Vector<Vector2> &p_points, const Color &p_color,
		const Vector<Vector2> &p_uvs) {
	CANVAS_ITEM_DRAW_GUARD();
	RenderingServer::get_singleton()->canvas_item_add_polygon(canvas_item, p_points, canvas_item_single_color(p_color),
			p_uvs);
}

#undef CANVAS_ITEM_DRAW_GUARD
