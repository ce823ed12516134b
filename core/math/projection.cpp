// Projection: the camera projection constructors, plane and corner queries, inversion and the
// text form.
#include "core/math/projection.h"

#include "core/math/aabb.h"
#include "core/math/rect2.h"
#include "core/math/transform_3d.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"

#include <utility>

Projection::Projection(const Transform3D &p_transform) {
	const Basis &basis = p_transform.basis;
	for (int c = 0; c < 3; c++) {
		columns[c] = Vector4(basis[0][c], basis[1][c], basis[2][c], 0);
	}
	columns[3] = Vector4(p_transform.origin.x, p_transform.origin.y, p_transform.origin.z, 1);
}

Projection::operator Transform3D() const {
	return Transform3D(Vector3(columns[0].x, columns[0].y, columns[0].z), Vector3(columns[1].x, columns[1].y, columns[1].z),
			Vector3(columns[2].x, columns[2].y, columns[2].z), Vector3(columns[3].x, columns[3].y, columns[3].z));
}

real_t Projection::get_fovy(real_t p_fovx_degrees, real_t p_aspect) {
	return real_t(2.0 * std::atan(std::tan(double(p_fovx_degrees) * Math::PI_64 / 360.0) / double(p_aspect)) *
			57.29577951308232);
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov) {
	if (p_flip_fov) {
		p_fovy_degrees = get_fovy(p_fovy_degrees, p_aspect);
	}
	const real_t radians = Math::deg_to_rad(p_fovy_degrees / 2.0f);
	const real_t delta_z = p_z_far - p_z_near;
	const real_t sine = std::sin(radians);
	if (delta_z == 0 || sine == 0 || p_aspect == 0) {
		return;
	}
	const real_t cotangent = std::cos(radians) / sine;

	set_zero();
	columns[0][0] = cotangent / p_aspect;
	columns[1][1] = cotangent;
	columns[2][2] = -(p_z_far + p_z_near) / delta_z;
	columns[2][3] = -1;
	columns[3][2] = -2 * p_z_near * p_z_far / delta_z;
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist) {
	if (p_flip_fov) {
		p_fovy_degrees = get_fovy(p_fovy_degrees, p_aspect);
	}
	const real_t ymax = p_z_near * std::tan(Math::deg_to_rad(p_fovy_degrees / 2.0f));
	const real_t xmax = ymax * p_aspect;
	// The frusta of both eyes converge at the convergence distance.
	const real_t frustum_shift = (p_intraocular_dist / 2.0f) * p_z_near / p_convergence_dist;

	real_t left;
	real_t right;
	real_t model_translation;
	switch (p_eye) {
		case 1:
			left = -xmax + frustum_shift;
			right = xmax + frustum_shift;
			model_translation = p_intraocular_dist / 2.0f;
			break;
		case 2:
			left = -xmax - frustum_shift;
			right = xmax - frustum_shift;
			model_translation = -p_intraocular_dist / 2.0f;
			break;
		default:
			left = -xmax;
			right = xmax;
			model_translation = 0;
			break;
	}
	set_frustum(left, right, -ymax, ymax, p_z_near, p_z_far);

	// Move the eye sideways.
	Projection eye_shift;
	eye_shift.columns[3][0] = model_translation;
	*this = *this * eye_shift;
}

void Projection::set_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
		real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	// Tangents of the half angles towards the nose, away from it, and up and down.
	real_t f1 = (p_intraocular_dist * 0.5f) / p_display_to_lens;
	real_t f2 = ((p_display_width - p_intraocular_dist) * 0.5f) / p_display_to_lens;
	real_t f3 = (p_display_width / 4.0f) / p_display_to_lens;

	// Oversampling widens both sides alike; the height follows the aspect.
	const real_t add = (f1 + f2) * (p_oversample - 1.0f) / 2.0f;
	f1 += add;
	f2 += add;
	f3 *= p_oversample / p_aspect;

	switch (p_eye) {
		case 1:
			set_frustum(-f2 * p_z_near, f1 * p_z_near, -f3 * p_z_near, f3 * p_z_near, p_z_near, p_z_far);
			break;
		case 2:
			set_frustum(-f1 * p_z_near, f2 * p_z_near, -f3 * p_z_near, f3 * p_z_near, p_z_near, p_z_far);
			break;
		default:
			break;
	}
}

void Projection::set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear,
		real_t p_zfar) {
	set_identity();
	columns[0][0] = 2.0f / (p_right - p_left);
	columns[3][0] = -((p_right + p_left) / (p_right - p_left));
	columns[1][1] = 2.0f / (p_top - p_bottom);
	columns[3][1] = -((p_top + p_bottom) / (p_top - p_bottom));
	columns[2][2] = -2.0f / (p_zfar - p_znear);
	columns[3][2] = -((p_zfar + p_znear) / (p_zfar - p_znear));
	columns[3][3] = 1.0f;
}

void Projection::set_orthogonal(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar, bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	set_orthogonal(-p_size / 2, p_size / 2, -p_size / p_aspect / 2, p_size / p_aspect / 2, p_znear, p_zfar);
}

void Projection::set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near,
		real_t p_far) {
	ERR_FAIL_COND(p_right <= p_left);
	ERR_FAIL_COND(p_top <= p_bottom);
	ERR_FAIL_COND(p_far <= p_near);

	set_zero();
	columns[0][0] = 2 * p_near / (p_right - p_left);
	columns[1][1] = 2 * p_near / (p_top - p_bottom);
	columns[2][0] = (p_right + p_left) / (p_right - p_left);
	columns[2][1] = (p_top + p_bottom) / (p_top - p_bottom);
	columns[2][2] = -(p_far + p_near) / (p_far - p_near);
	columns[2][3] = -1;
	columns[3][2] = -2 * p_far * p_near / (p_far - p_near);
}

void Projection::set_frustum(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far,
		bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	set_frustum(-p_size / 2 + p_offset.x, +p_size / 2 + p_offset.x, -p_size / p_aspect / 2 + p_offset.y,
			+p_size / p_aspect / 2 + p_offset.y, p_near, p_far);
}

void Projection::set_depth_correction(bool p_flip_y, bool p_reverse_z, bool p_remap_z) {
	set_zero();
	columns[0][0] = 1;
	columns[1][1] = p_flip_y ? -1 : 1;
	if (p_remap_z) {
		columns[2][2] = p_reverse_z ? -0.5f : 0.5f;
		columns[3][2] = 0.5f;
	} else {
		columns[2][2] = p_reverse_z ? -1.0f : 1.0f;
		columns[3][2] = 0;
	}
	columns[3][3] = 1;
}

void Projection::set_light_atlas_rect(const Rect2 &p_rect) {
	set_identity();
	columns[0][0] = p_rect.size.x;
	columns[1][1] = p_rect.size.y;
	columns[3][0] = p_rect.position.x;
	columns[3][1] = p_rect.position.y;
}

void Projection::set_light_bias() {
	set_zero();
	columns[0][0] = 0.5f;
	columns[1][1] = 0.5f;
	columns[2][2] = 0.5f;
	columns[3][0] = 0.5f;
	columns[3][1] = 0.5f;
	columns[3][2] = 0.5f;
	columns[3][3] = 1;
}

void Projection::scale_translate_to_fit(const AABB &p_aabb) {
	const Vector3 min = p_aabb.position;
	const Vector3 max = p_aabb.position + p_aabb.size;
	set_zero();
	columns[0][0] = 2 / (max.x - min.x);
	columns[3][0] = -(max.x + min.x) / (max.x - min.x);
	columns[1][1] = 2 / (max.y - min.y);
	columns[3][1] = -(max.y + min.y) / (max.y - min.y);
	columns[2][2] = 2 / (max.z - min.z);
	columns[3][2] = -(max.z + min.z) / (max.z - min.z);
	columns[3][3] = 1;
}

void Projection::adjust_perspective_znear(real_t p_new_znear) {
	const real_t zfar = get_z_far();
	const real_t znear = p_new_znear;
	const real_t delta_z = zfar - znear;
	columns[2][2] = -(zfar + znear) / delta_z;
	columns[3][2] = -2 * znear * zfar / delta_z;
}

void Projection::add_jitter_offset(const Vector2 &p_offset) {
	columns[3][0] += p_offset.x;
	columns[3][1] += p_offset.y;
}

Projection Projection::create_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov) {
	Projection projection;
	projection.set_perspective(p_fovy_degrees, p_aspect, p_z_near, p_z_far, p_flip_fov);
	return projection;
}

Projection Projection::create_perspective_hmd(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
		bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist) {
	Projection projection;
	projection.set_perspective(p_fovy_degrees, p_aspect, p_z_near, p_z_far, p_flip_fov, p_eye, p_intraocular_dist,
			p_convergence_dist);
	return projection;
}

Projection Projection::create_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
		real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	Projection projection;
	projection.set_for_hmd(p_eye, p_aspect, p_intraocular_dist, p_display_width, p_display_to_lens, p_oversample,
			p_z_near, p_z_far);
	return projection;
}

Projection Projection::create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear,
		real_t p_zfar) {
	Projection projection;
	projection.set_orthogonal(p_left, p_right, p_bottom, p_top, p_znear, p_zfar);
	return projection;
}

Projection Projection::create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar,
		bool p_flip_fov) {
	Projection projection;
	projection.set_orthogonal(p_size, p_aspect, p_znear, p_zfar, p_flip_fov);
	return projection;
}

Projection Projection::create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near,
		real_t p_far) {
	Projection projection;
	projection.set_frustum(p_left, p_right, p_bottom, p_top, p_near, p_far);
	return projection;
}

Projection Projection::create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near,
		real_t p_far, bool p_flip_fov) {
	Projection projection;
	projection.set_frustum(p_size, p_aspect, p_offset, p_near, p_far, p_flip_fov);
	return projection;
}

Projection Projection::create_depth_correction(bool p_flip_y) {
	Projection projection;
	projection.set_depth_correction(p_flip_y, true, true);
	return projection;
}

Projection Projection::create_light_atlas_rect(const Rect2 &p_rect) {
	Projection projection;
	projection.set_light_atlas_rect(p_rect);
	return projection;
}

Projection Projection::create_fit_aabb(const AABB &p_aabb) {
	Projection projection;
	projection.scale_translate_to_fit(p_aabb);
	return projection;
}

real_t Projection::get_z_near() const {
	return (columns[3][3] + columns[3][2]) / (columns[2][3] + columns[2][2]);
}

real_t Projection::get_z_far() const {
	return (columns[3][3] - columns[3][2]) / (columns[2][3] - columns[2][2]);
}

real_t Projection::get_aspect() const {
	return columns[1][1] / columns[0][0];
}

real_t Projection::get_fov() const {
	if (columns[2][0] == 0) {
		return Math::rad_to_deg(2 * std::atan2(1.0f, columns[0][0]));
	}
	// An off-centre frustum: the angles of its two sides differ.
	return Math::rad_to_deg(std::atan2(columns[2][0] + 1, columns[0][0]) - std::atan2(columns[2][0] - 1, columns[0][0]));
}

real_t Projection::get_lod_multiplier() const {
	return 2 / columns[0][0];
}

namespace {

// Half the width and height of the view volume at the distance `p_distance` from the eye.
Vector2 half_extents_at(const Projection &p_projection, real_t p_distance) {
	const real_t w = p_projection.columns[3][3] - p_distance * p_projection.columns[2][3];
	return Vector2(w / p_projection.columns[0][0], w / p_projection.columns[1][1]);
}

} // namespace

Vector2 Projection::get_viewport_half_extents() const {
	return half_extents_at(*this, get_z_near());
}

Vector2 Projection::get_far_plane_half_extents() const {
	return half_extents_at(*this, get_z_far());
}

int Projection::get_pixels_per_meter(int p_for_pixel_width) const {
	const real_t width = get_viewport_half_extents().x * 2;
	return Math::truncate_to_int32(double(real_t(p_for_pixel_width) / width));
}

Plane Projection::get_projection_plane(Planes p_plane) const {
	const auto element = [this](int p_index) { return columns[p_index / 4][p_index % 4]; };
	// Each plane is the last row of the matrix plus or minus one of the other rows.
	int row;
	real_t sign;
	switch (p_plane) {
		case PLANE_NEAR:
			row = 2, sign = 1;
			break;
		case PLANE_FAR:
			row = 2, sign = -1;
			break;
		case PLANE_LEFT:
			row = 0, sign = 1;
			break;
		case PLANE_TOP:
			row = 1, sign = -1;
			break;
		case PLANE_RIGHT:
			row = 0, sign = -1;
			break;
		case PLANE_BOTTOM:
			row = 1, sign = 1;
			break;
		default:
			return Plane();
	}
	const auto combined = [&](int p_column) {
		const real_t last = element(4 * p_column + 3);
		const real_t other = element(4 * p_column + row);
		return sign > 0 ? last + other : last - other;
	};
	Plane plane(-combined(0), -combined(1), -combined(2), combined(3));
	plane.normalize();
	return plane;
}

std::array<Plane, 6> Projection::get_projection_planes(const Transform3D &p_transform) const {
	// Normals move with the inverse transpose of the basis.
	const Basis normal_basis = p_transform.basis.inverse().transposed();
	std::array<Plane, 6> planes;
	for (int i = 0; i < 6; i++) {
		const Plane plane = get_projection_plane(Planes(i));
		const Vector3 point = p_transform.xform(plane.normal * plane.d);
		const Vector3 normal = normal_basis.xform(plane.normal).normalized();
		planes[i] = Plane(normal, normal.dot(point));
	}
	return planes;
}

bool Projection::get_endpoints(const Transform3D &p_transform, Vector3 *r_8points) const {
	const std::array<Plane, 6> planes = get_projection_planes(Transform3D());
	static constexpr Planes corners[8][3] = {
		{ PLANE_FAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_FAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_BOTTOM },
	};
	for (int i = 0; i < 8; i++) {
		Vector3 point;
		const bool res = planes[corners[i][0]].intersect_3(planes[corners[i][1]], planes[corners[i][2]], &point);
		ERR_FAIL_COND_V(!res, false);
		r_8points[i] = p_transform.xform(point);
	}
	return true;
}

real_t Projection::determinant() const {
	const auto m = [this](int p_row, int p_column) { return columns[p_column][p_row]; };
	// Laplace expansion by 2x2 minors of the first two and the last two rows.
	const real_t s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
	const real_t s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
	const real_t s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3);
	const real_t s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
	const real_t s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3);
	const real_t s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
	const real_t c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
	const real_t c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
	const real_t c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
	const real_t c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
	const real_t c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
	const real_t c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);
	return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

namespace {

// Swaps two rows of the augmented matrix when the lower one has the larger pivot candidate;
// ties keep the upper row.
void pivot_rows(float *&r_upper, float *&r_lower, int p_column) {
	if (std::fabs(r_lower[p_column]) > std::fabs(r_upper[p_column])) {
		std::swap(r_upper, r_lower);
	}
}

// Subtracts the multiple of the pivot row that clears p_column from the row.
void eliminate(const float *p_pivot_row, float *r_row, int p_column) {
	const float factor = r_row[p_column] / p_pivot_row[p_column];
	for (int j = p_column + 1; j < 8; j++) {
		const float s = p_pivot_row[j];
		// Zeros of the identity half change nothing; skipping them also keeps an infinite factor
		// from turning them into NaN.
		if (j >= 4 && s == 0) {
			continue;
		}
		r_row[j] -= factor * s;
	}
}

} // namespace

void Projection::invert() {
	// The augmented matrix [M | I], one row per matrix row.
	float augmented[4][8];
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			augmented[r][c] = columns[c][r];
			augmented[r][c + 4] = r == c ? 1.0f : 0.0f;
		}
	}
	float *r0 = augmented[0];
	float *r1 = augmented[1];
	float *r2 = augmented[2];
	float *r3 = augmented[3];

	pivot_rows(r2, r3, 0);
	pivot_rows(r1, r2, 0);
	pivot_rows(r0, r1, 0);
	ERR_FAIL_COND(0.0 == r0[0]);
	eliminate(r0, r1, 0);
	eliminate(r0, r2, 0);
	eliminate(r0, r3, 0);

	pivot_rows(r2, r3, 1);
	pivot_rows(r1, r2, 1);
	ERR_FAIL_COND(0.0 == r1[1]);
	eliminate(r1, r2, 1);
	eliminate(r1, r3, 1);

	pivot_rows(r2, r3, 2);
	ERR_FAIL_COND(0.0 == r2[2]);
	eliminate(r2, r3, 2);

	ERR_FAIL_COND(0.0 == r3[3]);

	// Back substitution, bottom row first, on the right half only.
	float *rows[4] = { r0, r1, r2, r3 };
	for (int p = 3; p >= 0; p--) {
		float *row = rows[p];
		for (int q = 3; q > p; q--) {
			const float factor = row[q];
			for (int j = 4; j < 8; j++) {
				row[j] -= rows[q][j] * factor;
			}
		}
		const float s = 1.0f / row[p];
		for (int j = 4; j < 8; j++) {
			row[j] *= s;
		}
	}

	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			columns[c][r] = rows[r][c + 4];
		}
	}
}

Projection Projection::inverse() const {
	Projection projection = *this;
	projection.invert();
	return projection;
}

Projection Projection::flipped_y() const {
	Projection projection = *this;
	projection.columns[1] = -projection.columns[1];
	return projection;
}

Projection Projection::jitter_offseted(const Vector2 &p_offset) const {
	Projection projection = *this;
	projection.add_jitter_offset(p_offset);
	return projection;
}

Projection Projection::perspective_znear_adjusted(real_t p_new_znear) const {
	Projection projection = *this;
	projection.adjust_perspective_znear(p_new_znear);
	return projection;
}

Projection Projection::operator*(const Projection &p_other) const {
	Projection result;
	for (int j = 0; j < 4; j++) {
		for (int i = 0; i < 4; i++) {
			real_t sum = 0;
			for (int k = 0; k < 4; k++) {
				sum += columns[k][i] * p_other.columns[j][k];
			}
			result.columns[j][i] = sum;
		}
	}
	return result;
}

Projection::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", Z: " + String(columns[2]) + ", W: " +
			String(columns[3]) + "]";
}
