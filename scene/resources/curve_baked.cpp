// Curve2D: the baked cache measured by arc length and everything that addresses the curve by distance.
#include "scene/resources/curve.h"

#include "core/math/math_funcs.h"

#include <cfloat>
#include <cmath>

Vector2 Curve2D::_segment_tangent(const Vector2 &p_a, const Vector2 &p_c1, const Vector2 &p_c2, const Vector2 &p_b,
		float p_t) {
	if (std::abs(p_t) < 0.00001f && p_c1.is_equal_approx(p_a)) {
		return p_c1.is_equal_approx(p_c2) ? (p_b - p_a).normalized() : (p_c2 - p_a).normalized();
	}
	if (!(std::abs(p_t) < 0.00001f) && std::abs(p_t - 1.0f) < 0.00001f && p_c2.is_equal_approx(p_b)) {
		return p_c2.is_equal_approx(p_c1) ? (p_b - p_a).normalized() : (p_b - p_c1).normalized();
	}
	if (p_c1.is_equal_approx(p_b) && p_c2.is_equal_approx(p_a)) {
		return (p_b - p_a).normalized();
	}
	const float omt = 1.0f - p_t;
	const Vector2 derivative = (p_c1 - p_a) * (3.0f * omt * omt) + (p_c2 - p_c1) * (6.0f * omt * p_t) +
			(p_b - p_c2) * (3.0f * p_t * p_t);
	return derivative.normalized();
}

void Curve2D::_update_baked_cache() const {
	if (!baked_cache_dirty) {
		return;
	}
	baked_length = 0.0f;
	baked_cache_dirty = false;
	if (points.is_empty()) {
		baked_point_cache.clear();
		baked_forward_cache.clear();
		baked_distance_cache.clear();
		return;
	}
	if (points.size() == 1) {
		baked_point_cache.resize(1);
		baked_point_cache.ptrw()[0] = points[0].position;
		baked_distance_cache.resize(1);
		baked_distance_cache.ptrw()[0] = 0.0f;
		baked_forward_cache.resize(1);
		baked_forward_cache.ptrw()[0] = Vector2();
		return;
	}
	const LocalVector<Midpoints> midpoints = _tessellate_even_length(10, bake_interval);
	uint32_t pc = 1;
	for (const Midpoints &map : midpoints) {
		pc += map.size() + 1;
	}
	baked_point_cache.resize(pc);
	baked_forward_cache.resize(pc);
	baked_distance_cache.resize(pc);
	Vector2 *point_write = baked_point_cache.ptrw();
	Vector2 *forward_write = baked_forward_cache.ptrw();
	float *distance_write = baked_distance_cache.ptrw();

	const auto segment_tangent = [this](uint32_t p_segment, float p_t) {
		const Point &from = points[p_segment];
		const Point &to = points[p_segment + 1];
		return _segment_tangent(from.position, from.position + from.out, to.position + to.in, to.position, p_t);
	};
	uint32_t next = 0;
	point_write[next] = points[0].position;
	forward_write[next++] = segment_tangent(0, 0.0f);
	for (uint32_t segment = 0; segment < midpoints.size(); segment++) {
		for (const Midpoint &midpoint : midpoints[segment]) {
			point_write[next] = midpoint.point;
			forward_write[next++] = segment_tangent(segment, midpoint.t);
		}
		point_write[next] = points[segment + 1].position;
		forward_write[next++] = segment_tangent(segment, 1.0f);
	}
	distance_write[0] = 0.0f;
	for (uint32_t k = 1; k < pc; k++) {
		distance_write[k] = distance_write[k - 1] + point_write[k - 1].distance_to(point_write[k]);
	}
	baked_length = distance_write[pc - 1];
}

Curve2D::BakedInterval Curve2D::_find_interval(float p_offset) const {
	BakedInterval interval;
	ERR_FAIL_COND_V_MSG(baked_cache_dirty, interval, "Backed cache is dirty");
	const int64_t pc = baked_point_cache.size();
	ERR_FAIL_COND_V_MSG(pc < 2, interval, "Less than two points in cache");
	const float *distances = baked_distance_cache.ptr();
	int64_t start = 0;
	int64_t end = pc;
	int64_t idx = pc / 2;
	while (start < idx) {
		if (p_offset <= distances[idx]) {
			end = idx;
		} else {
			start = idx;
		}
		idx = (start + end) / 2;
	}
	// Non-finite distances can end the search on the last point, which has no following entry.
	ERR_FAIL_COND_V_MSG(idx + 1 >= pc, interval, "Offset out of range.");
	const float offset_begin = distances[idx];
	const float offset_end = distances[idx + 1];
	ERR_FAIL_COND_V_MSG(p_offset < offset_begin || p_offset > offset_end, interval, "Offset out of range.");
	interval.idx = int32_t(idx);
	if (offset_end - offset_begin < FLT_EPSILON) {
		interval.fraction = 0.5f;
		ERR_FAIL_V_MSG(interval, "Zero length interval.");
	}
	interval.fraction = (p_offset - offset_begin) / (offset_end - offset_begin);
	return interval;
}

Vector2 Curve2D::_sample_baked(BakedInterval p_interval, bool p_cubic) const {
	const int64_t pc = baked_point_cache.size();
	ERR_FAIL_INDEX_V_MSG(p_interval.idx, baked_point_cache.size(), Vector2(), "Invalid interval");
	const Vector2 *read = baked_point_cache.ptr();
	const int32_t idx = p_interval.idx;
	const Vector2 p1 = read[idx];
	// The last baked point has no interval of its own; it samples as itself.
	const Vector2 p2 = idx + 1 < pc ? read[idx + 1] : p1;
	const float w = p_interval.fraction;
	if (!p_cubic) {
		return p1 + (p2 - p1) * w;
	}
	const Vector2 p0 = idx > 0 ? read[idx - 1] : p1;
	const Vector2 p3 = idx < pc - 2 ? read[idx + 2] : p2;
	return (p1 * 2.0f + (p2 - p0) * w + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (w * w) +
				   (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * (w * w * w)) *
			0.5f;
}

Transform2D Curve2D::_sample_posture(BakedInterval p_interval) const {
	const int64_t pc = baked_point_cache.size();
	ERR_FAIL_INDEX_V_MSG(p_interval.idx, baked_point_cache.size(), Transform2D(), "Invalid interval");
	const Vector2 *forward = baked_forward_cache.ptr();
	const int32_t idx = p_interval.idx;
	const Vector2 f0 = forward[idx];
	const Vector2 f1 = idx + 1 < pc ? forward[idx + 1] : f0;
	const float w = p_interval.fraction;
	Vector2 v;
	if (f0.length_squared() == 0.0f || f1.length_squared() == 0.0f) {
		v = f0 + (f1 - f0) * w;
	} else {
		const float l0 = f0.length();
		const float l1 = f1.length();
		const float l = l0 + (l1 - l0) * w;
		v = f0.rotated(f0.angle_to(f1) * w) * (l / l0);
	}
	const Vector2 x = v.normalized();
	return Transform2D(x, Vector2(-x.y, x.x), Vector2());
}

float Curve2D::get_baked_length() const {
	_update_baked_cache();
	return baked_length;
}

PackedVector2Array Curve2D::get_baked_points() const {
	_update_baked_cache();
	return baked_point_cache;
}

Vector2 Curve2D::sample_baked(float p_offset, bool p_cubic) const {
	ERR_FAIL_COND_V_MSG(!Math::is_finite(p_offset), Vector2(), "Offset is non-finite");
	_update_baked_cache();
	const int64_t pc = baked_point_cache.size();
	ERR_FAIL_COND_V_MSG(pc == 0, Vector2(), "No points in Curve2D.");
	if (pc == 1) {
		return baked_point_cache[0];
	}
	p_offset = p_offset < 0 ? 0 : (p_offset > baked_length ? baked_length : p_offset);
	return _sample_baked(_find_interval(p_offset), p_cubic);
}

Transform2D Curve2D::sample_baked_with_rotation(float p_offset, bool p_cubic) const {
	ERR_FAIL_COND_V_MSG(!Math::is_finite(p_offset), Transform2D(), "Offset is non-finite");
	_update_baked_cache();
	const int64_t point_count = baked_point_cache.size();
	ERR_FAIL_COND_V_MSG(point_count == 0, Transform2D(), "No points in Curve2D.");
	if (point_count == 1) {
		Transform2D t;
		t.set_origin(baked_point_cache[0]);
		ERR_FAIL_V_MSG(t, "Only 1 point in Curve2D.");
	}
	p_offset = p_offset < 0 ? 0 : (p_offset > baked_length ? baked_length : p_offset);
	const BakedInterval interval = _find_interval(p_offset);
	const Vector2 position = _sample_baked(interval, p_cubic);
	Transform2D frame = _sample_posture(interval);
	frame.set_origin(position);
	return frame;
}

namespace {

struct Curve2DClosest {
	Vector2 point;
	float offset = 0.0f;
};

// Projects onto every baked interval; of two equally near ones the earlier wins.
Curve2DClosest curve_2d_closest(const PackedVector2Array &p_points, const PackedFloat32Array &p_distances,
		const Vector2 &p_to_point) {
	const Vector2 *read = p_points.ptr();
	const float *distances = p_distances.ptr();
	Curve2DClosest closest;
	float best = -1.0f;
	for (int64_t i = 0; i + 1 < p_points.size(); i++) {
		const float length = distances[i + 1] - distances[i];
		const Vector2 origin = read[i];
		const Vector2 direction = (read[i + 1] - origin) / length;
		float s = (p_to_point - origin).dot(direction);
		s = s > length ? length : (s < 0 ? 0 : s);
		const Vector2 projection = origin + direction * s;
		const float q = projection.distance_squared_to(p_to_point);
		if (best < 0 || q < best) {
			closest.point = projection;
			closest.offset = distances[i] + s;
			best = q;
		}
	}
	return closest;
}

} // namespace

Vector2 Curve2D::get_closest_point(const Vector2 &p_to_point) const {
	_update_baked_cache();
	const int64_t pc = baked_point_cache.size();
	ERR_FAIL_COND_V_MSG(pc == 0, Vector2(), "No points in Curve2D.");
	if (pc == 1) {
		return baked_point_cache[0];
	}
	return curve_2d_closest(baked_point_cache, baked_distance_cache, p_to_point).point;
}

float Curve2D::get_closest_offset(const Vector2 &p_to_point) const {
	_update_baked_cache();
	const int64_t pc = baked_point_cache.size();
	ERR_FAIL_COND_V_MSG(pc == 0, 0.0f, "No points in Curve2D.");
	if (pc == 1) {
		return 0.0f;
	}
	return curve_2d_closest(baked_point_cache, baked_distance_cache, p_to_point).offset;
}
