// Projection: the 4x4 matrix of camera projections, stored as four columns.
#pragma once

#include "core/math/plane.h"
#include "core/math/vector4.h"

#include <array>

class String;
struct AABB;
struct Rect2;
struct Transform3D;
struct Vector2;

struct Projection {
	// The frustum planes, in the order get_projection_planes lists them.
	enum Planes {
		PLANE_NEAR,
		PLANE_FAR,
		PLANE_LEFT,
		PLANE_TOP,
		PLANE_RIGHT,
		PLANE_BOTTOM,
	};

	// columns[c][r] is the element in row r, column c; the matrix acts on column vectors. Clip
	// space is OpenGL's: view space looks down -Z and depth runs from -1 (near) to +1 (far).
	Vector4 columns[4] = { Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1) };

	constexpr Projection() = default;
	constexpr Projection(const Vector4 &p_x, const Vector4 &p_y, const Vector4 &p_z, const Vector4 &p_w) :
			columns{ p_x, p_y, p_z, p_w } {}
	explicit Projection(const Transform3D &p_transform);
	explicit operator Transform3D() const;

	constexpr Vector4 &operator[](int p_column) { return columns[p_column]; }
	constexpr const Vector4 &operator[](int p_column) const { return columns[p_column]; }

	constexpr void set_identity() { *this = Projection(); }
	constexpr void set_zero() { *this = Projection(Vector4(), Vector4(), Vector4(), Vector4()); }

	// Setters. Fields of view are in degrees; eye 1 is the left eye, 2 the right, others mono.
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov,
			int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	void set_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
			real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	void set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear, real_t p_zfar);
	void set_orthogonal(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar, bool p_flip_fov = false);
	void set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far);
	void set_frustum(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far,
			bool p_flip_fov = false);
	// Maps clip depth [-1, 1] to [0, 1] (or [1, 0] reversed) with remap, and can flip Y.
	void set_depth_correction(bool p_flip_y = true, bool p_reverse_z = true, bool p_remap_z = true);
	void set_light_atlas_rect(const Rect2 &p_rect);
	// Maps [-1, 1] to [0, 1] on all three axes.
	void set_light_bias();
	void scale_translate_to_fit(const AABB &p_aabb);
	void adjust_perspective_znear(real_t p_new_znear);
	void add_jitter_offset(const Vector2 &p_offset);

	static Projection create_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
			bool p_flip_fov = false);
	static Projection create_perspective_hmd(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far,
			bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	static Projection create_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
			real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	static Projection create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear,
			real_t p_zfar);
	static Projection create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar,
			bool p_flip_fov = false);
	static Projection create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near,
			real_t p_far);
	static Projection create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near,
			real_t p_far, bool p_flip_fov = false);
	static Projection create_depth_correction(bool p_flip_y);
	static Projection create_light_atlas_rect(const Rect2 &p_rect);
	static Projection create_fit_aabb(const AABB &p_aabb);

	// Vertical field of view for a horizontal one, in degrees.
	static real_t get_fovy(real_t p_fovx_degrees, real_t p_aspect);

	// Queries.
	real_t get_z_near() const;
	real_t get_z_far() const;
	real_t get_aspect() const;
	// Horizontal field of view in degrees.
	real_t get_fov() const;
	constexpr bool is_orthogonal() const { return columns[2][3] == 0.0f; }
	real_t get_lod_multiplier() const;
	Vector2 get_viewport_half_extents() const;
	Vector2 get_far_plane_half_extents() const;
	int get_pixels_per_meter(int p_for_pixel_width) const;

	// A frustum plane with its normal pointing out of the frustum; zero for a bad index.
	Plane get_projection_plane(Planes p_plane) const;
	// The six planes in Planes order, moved by the transform.
	std::array<Plane, 6> get_projection_planes(const Transform3D &p_transform) const;
	// The eight corners: far then near, each left-top, left-bottom, right-top, right-bottom.
	bool get_endpoints(const Transform3D &p_transform, Vector3 *r_8points) const;

	real_t determinant() const;
	// Gauss-Jordan with partial pivoting; a singular matrix is reported and left unchanged.
	void invert();
	Projection inverse() const;

	Projection flipped_y() const;
	Projection jitter_offseted(const Vector2 &p_offset) const;
	Projection perspective_znear_adjusted(real_t p_new_znear) const;

	constexpr Vector4 xform(const Vector4 &p_vector) const {
		return columns[0] * p_vector.x + columns[1] * p_vector.y + columns[2] * p_vector.z + columns[3] * p_vector.w;
	}
	// The dot product with each column: the vector times the matrix.
	constexpr Vector4 xform_inv(const Vector4 &p_vector) const {
		return Vector4(columns[0].dot(p_vector), columns[1].dot(p_vector), columns[2].dot(p_vector),
				columns[3].dot(p_vector));
	}

	Projection operator*(const Projection &p_other) const;
	constexpr bool operator==(const Projection &p_other) const {
		return columns[0] == p_other.columns[0] && columns[1] == p_other.columns[1] &&
				columns[2] == p_other.columns[2] && columns[3] == p_other.columns[3];
	}
	constexpr bool operator!=(const Projection &p_other) const { return !(*this == p_other); }
	bool is_same(const Projection &p_other) const {
		return columns[0].is_same(p_other.columns[0]) && columns[1].is_same(p_other.columns[1]) &&
				columns[2].is_same(p_other.columns[2]) && columns[3].is_same(p_other.columns[3]);
	}

	operator String() const;
};
