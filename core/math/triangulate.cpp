// Triangulate: the ear search runs strict first, then relaxed once the strict pass stalls.
#include "core/math/triangulate.h"

#include "core/templates/local_vector.h"

namespace {

constexpr float EAR_TOLERANCE = 0.00001f;

float signed_area(const Vector<Vector2> &p_contour) {
	const int n = int(p_contour.size());
	const Vector2 *points = p_contour.ptr();
	float area = 0.0f;
	for (int p = n - 1, q = 0; q < n; p = q++) {
		area += points[p].cross(points[q]);
	}
	return area * 0.5f;
}

} // namespace

bool Triangulate::is_ear(const Vector<Vector2> &p_contour, int p_u, int p_v, int p_w, int p_count, const int *p_order,
		bool p_relaxed) {
	const Vector2 *points = p_contour.ptr();
	const Vector2 a = points[p_order[p_u]];
	const Vector2 b = points[p_order[p_v]];
	const Vector2 c = points[p_order[p_w]];

	const float threshold = p_relaxed ? -EAR_TOLERANCE : EAR_TOLERANCE;
	if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < threshold) {
		return false;
	}

	for (int p = 0; p < p_count; p++) {
		if (p == p_u || p == p_v || p == p_w) {
			continue;
		}
		const Vector2 point = points[p_order[p]];
		const float edge_ab = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
		const float edge_bc = (c.x - b.x) * (point.y - b.y) - (c.y - b.y) * (point.x - b.x);
		const float edge_ca = (a.x - c.x) * (point.y - c.y) - (a.y - c.y) * (point.x - c.x);
		const bool blocks = p_relaxed ? (edge_ab > 0 && edge_bc > 0 && edge_ca > 0)
									  : (edge_ab >= 0 && edge_bc >= 0 && edge_ca >= 0);
		if (blocks) {
			return false;
		}
	}
	return true;
}

bool Triangulate::triangulate_contour(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result) {
	const int n = int(p_contour.size());
	if (n < 3) {
		return false;
	}

	// The working order always runs with positive area, whatever the contour's winding.
	LocalVector<int> order;
	order.resize(n);
	const bool positive = signed_area(p_contour) > 0;
	for (int i = 0; i < n; i++) {
		order[i] = positive ? i : n - 1 - i;
	}

	bool relaxed = false;
	int remaining = n;
	int budget = 2 * remaining;
	int v = remaining - 1;
	while (remaining > 2) {
		if (budget <= 0) {
			// A full round without an ear: retry accepting flat ears, then give up.
			if (relaxed) {
				return false;
			}
			relaxed = true;
			budget = 2 * remaining;
		} else {
			budget--;
		}

		const int u = v < remaining ? v : 0;
		v = u + 1 < remaining ? u + 1 : 0;
		const int w = v + 1 < remaining ? v + 1 : 0;

		if (is_ear(p_contour, u, v, w, remaining, order.ptr(), relaxed)) {
			r_result.push_back(order[u]);
			r_result.push_back(order[v]);
			r_result.push_back(order[w]);
			for (int s = v, t = v + 1; t < remaining; s++, t++) {
				order[s] = order[t];
			}
			remaining--;
			budget = 2 * remaining;
		}
	}
	return true;
}
