// The built-in methods of Transform2D, Basis, Transform3D and Projection: each hands its work to the
// math type's own operation.
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/variant/variant_builtin_methods.h"

namespace {

using Transform2DConst = BuiltinMethodKind<Variant::TRANSFORM2D, true>;
using BasisConst = BuiltinMethodKind<Variant::BASIS, true>;
using BasisStatic = BuiltinMethodKind<Variant::BASIS, false, true>;
using Transform3DConst = BuiltinMethodKind<Variant::TRANSFORM3D, true>;
using ProjectionConst = BuiltinMethodKind<Variant::PROJECTION, true>;
using ProjectionStatic = BuiltinMethodKind<Variant::PROJECTION, false, true>;

#define TRANSFORM_METHOD(m_struct, m_kind, m_name, m_returns, m_signature, m_body) \
	struct m_struct : m_kind {                                                       \
		static constexpr const char *name = m_name;                                  \
		static m_returns op m_signature { return m_body; }                           \
	};

// ---- Transform2D ----
TRANSFORM_METHOD(T2Inverse, Transform2DConst, "inverse", Transform2D, (const Transform2D &p_self), p_self.inverse())
TRANSFORM_METHOD(T2AffineInverse, Transform2DConst, "affine_inverse", Transform2D, (const Transform2D &p_self), p_self.affine_inverse())
TRANSFORM_METHOD(T2GetRotation, Transform2DConst, "get_rotation", real_t, (const Transform2D &p_self), p_self.get_rotation())
TRANSFORM_METHOD(T2GetOrigin, Transform2DConst, "get_origin", Vector2, (const Transform2D &p_self), p_self.get_origin())
TRANSFORM_METHOD(T2GetScale, Transform2DConst, "get_scale", Vector2, (const Transform2D &p_self), p_self.get_scale())
TRANSFORM_METHOD(T2GetSkew, Transform2DConst, "get_skew", real_t, (const Transform2D &p_self), p_self.get_skew())
TRANSFORM_METHOD(T2Orthonormalized, Transform2DConst, "orthonormalized", Transform2D, (const Transform2D &p_self), p_self.orthonormalized())
TRANSFORM_METHOD(T2Rotated, Transform2DConst, "rotated", Transform2D, (const Transform2D &p_self, real_t p_angle), p_self.rotated(p_angle))
TRANSFORM_METHOD(T2RotatedLocal, Transform2DConst, "rotated_local", Transform2D, (const Transform2D &p_self, real_t p_angle),
		p_self.rotated_local(p_angle))
TRANSFORM_METHOD(T2Scaled, Transform2DConst, "scaled", Transform2D, (const Transform2D &p_self, const Vector2 &p_scale), p_self.scaled(p_scale))
TRANSFORM_METHOD(T2ScaledLocal, Transform2DConst, "scaled_local", Transform2D, (const Transform2D &p_self, const Vector2 &p_scale),
		p_self.scaled_local(p_scale))
TRANSFORM_METHOD(T2Translated, Transform2DConst, "translated", Transform2D, (const Transform2D &p_self, const Vector2 &p_offset),
		p_self.translated(p_offset))
TRANSFORM_METHOD(T2TranslatedLocal, Transform2DConst, "translated_local", Transform2D,
		(const Transform2D &p_self, const Vector2 &p_offset), p_self.translated_local(p_offset))
TRANSFORM_METHOD(T2Determinant, Transform2DConst, "determinant", real_t, (const Transform2D &p_self), p_self.determinant())
TRANSFORM_METHOD(T2BasisXform, Transform2DConst, "basis_xform", Vector2, (const Transform2D &p_self, const Vector2 &p_vector),
		p_self.basis_xform(p_vector))
TRANSFORM_METHOD(T2BasisXformInv, Transform2DConst, "basis_xform_inv", Vector2, (const Transform2D &p_self, const Vector2 &p_vector),
		p_self.basis_xform_inv(p_vector))
TRANSFORM_METHOD(T2InterpolateWith, Transform2DConst, "interpolate_with", Transform2D,
		(const Transform2D &p_self, const Transform2D &p_other, real_t p_weight), p_self.interpolate_with(p_other, p_weight))
TRANSFORM_METHOD(T2IsConformal, Transform2DConst, "is_conformal", bool, (const Transform2D &p_self), p_self.is_conformal())
TRANSFORM_METHOD(T2IsEqualApprox, Transform2DConst, "is_equal_approx", bool, (const Transform2D &p_self, const Transform2D &p_other),
		p_self.is_equal_approx(p_other))
TRANSFORM_METHOD(T2IsFinite, Transform2DConst, "is_finite", bool, (const Transform2D &p_self), p_self.is_finite())
TRANSFORM_METHOD(T2LookingAt, Transform2DConst, "looking_at", Transform2D, (const Transform2D &p_self, const Vector2 &p_target),
		p_self.looking_at(p_target))

// ---- Basis ----
TRANSFORM_METHOD(BInverse, BasisConst, "inverse", Basis, (const Basis &p_self), p_self.inverse())
TRANSFORM_METHOD(BTransposed, BasisConst, "transposed", Basis, (const Basis &p_self), p_self.transposed())
TRANSFORM_METHOD(BOrthonormalized, BasisConst, "orthonormalized", Basis, (const Basis &p_self), p_self.orthonormalized())
TRANSFORM_METHOD(BDeterminant, BasisConst, "determinant", real_t, (const Basis &p_self), p_self.determinant())
TRANSFORM_METHOD(BRotated, BasisConst, "rotated", Basis, (const Basis &p_self, const Vector3 &p_axis, real_t p_angle),
		p_self.rotated(p_axis, p_angle))
TRANSFORM_METHOD(BScaled, BasisConst, "scaled", Basis, (const Basis &p_self, const Vector3 &p_scale), p_self.scaled(p_scale))
TRANSFORM_METHOD(BScaledLocal, BasisConst, "scaled_local", Basis, (const Basis &p_self, const Vector3 &p_scale), p_self.scaled_local(p_scale))
TRANSFORM_METHOD(BGetScale, BasisConst, "get_scale", Vector3, (const Basis &p_self), p_self.get_scale())
TRANSFORM_METHOD(BGetEuler, BasisConst, "get_euler", Vector3, (const Basis &p_self, int64_t p_order),
		p_self.get_euler(EulerOrder(int(p_order))))
TRANSFORM_METHOD(BTdotx, BasisConst, "tdotx", real_t, (const Basis &p_self, const Vector3 &p_vector), p_self.tdotx(p_vector))
TRANSFORM_METHOD(BTdoty, BasisConst, "tdoty", real_t, (const Basis &p_self, const Vector3 &p_vector), p_self.tdoty(p_vector))
TRANSFORM_METHOD(BTdotz, BasisConst, "tdotz", real_t, (const Basis &p_self, const Vector3 &p_vector), p_self.tdotz(p_vector))
TRANSFORM_METHOD(BSlerp, BasisConst, "slerp", Basis, (const Basis &p_self, const Basis &p_to, real_t p_weight), p_self.slerp(p_to, p_weight))
TRANSFORM_METHOD(BIsConformal, BasisConst, "is_conformal", bool, (const Basis &p_self), p_self.is_conformal())
TRANSFORM_METHOD(BIsEqualApprox, BasisConst, "is_equal_approx", bool, (const Basis &p_self, const Basis &p_other),
		p_self.is_equal_approx(p_other))
TRANSFORM_METHOD(BIsFinite, BasisConst, "is_finite", bool, (const Basis &p_self), p_self.is_finite())
TRANSFORM_METHOD(BIsOrthonormal, BasisConst, "is_orthonormal", bool, (const Basis &p_self), p_self.is_orthonormal())
TRANSFORM_METHOD(BGetRotationQuaternion, BasisConst, "get_rotation_quaternion", Quaternion, (const Basis &p_self),
		p_self.get_rotation_quaternion())
TRANSFORM_METHOD(BLookingAt, BasisStatic, "looking_at", Basis, (const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front),
		Basis::looking_at(p_target, p_up, p_use_model_front))
TRANSFORM_METHOD(BFromScale, BasisStatic, "from_scale", Basis, (const Vector3 &p_scale), Basis::from_scale(p_scale))
TRANSFORM_METHOD(BFromEuler, BasisStatic, "from_euler", Basis, (const Vector3 &p_angles, int64_t p_order),
		Basis::from_euler(p_angles, EulerOrder(int(p_order))))

// ---- Transform3D ----
TRANSFORM_METHOD(T3Inverse, Transform3DConst, "inverse", Transform3D, (const Transform3D &p_self), p_self.inverse())
TRANSFORM_METHOD(T3AffineInverse, Transform3DConst, "affine_inverse", Transform3D, (const Transform3D &p_self), p_self.affine_inverse())
TRANSFORM_METHOD(T3Orthonormalized, Transform3DConst, "orthonormalized", Transform3D, (const Transform3D &p_self), p_self.orthonormalized())
TRANSFORM_METHOD(T3Rotated, Transform3DConst, "rotated", Transform3D, (const Transform3D &p_self, const Vector3 &p_axis, real_t p_angle),
		p_self.rotated(p_axis, p_angle))
TRANSFORM_METHOD(T3RotatedLocal, Transform3DConst, "rotated_local", Transform3D,
		(const Transform3D &p_self, const Vector3 &p_axis, real_t p_angle), p_self.rotated_local(p_axis, p_angle))
TRANSFORM_METHOD(T3Scaled, Transform3DConst, "scaled", Transform3D, (const Transform3D &p_self, const Vector3 &p_scale), p_self.scaled(p_scale))
TRANSFORM_METHOD(T3ScaledLocal, Transform3DConst, "scaled_local", Transform3D, (const Transform3D &p_self, const Vector3 &p_scale),
		p_self.scaled_local(p_scale))
TRANSFORM_METHOD(T3Translated, Transform3DConst, "translated", Transform3D, (const Transform3D &p_self, const Vector3 &p_offset),
		p_self.translated(p_offset))
TRANSFORM_METHOD(T3TranslatedLocal, Transform3DConst, "translated_local", Transform3D,
		(const Transform3D &p_self, const Vector3 &p_offset), p_self.translated_local(p_offset))
TRANSFORM_METHOD(T3LookingAt, Transform3DConst, "looking_at", Transform3D,
		(const Transform3D &p_self, const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front),
		p_self.looking_at(p_target, p_up, p_use_model_front))
TRANSFORM_METHOD(T3InterpolateWith, Transform3DConst, "interpolate_with", Transform3D,
		(const Transform3D &p_self, const Transform3D &p_to, real_t p_weight), p_self.interpolate_with(p_to, p_weight))
TRANSFORM_METHOD(T3IsEqualApprox, Transform3DConst, "is_equal_approx", bool, (const Transform3D &p_self, const Transform3D &p_other),
		p_self.is_equal_approx(p_other))
TRANSFORM_METHOD(T3IsFinite, Transform3DConst, "is_finite", bool, (const Transform3D &p_self), p_self.is_finite())

// ---- Projection ----
TRANSFORM_METHOD(PCreateDepthCorrection, ProjectionStatic, "create_depth_correction", Projection, (bool p_flip_y),
		Projection::create_depth_correction(p_flip_y))
TRANSFORM_METHOD(PCreateLightAtlasRect, ProjectionStatic, "create_light_atlas_rect", Projection, (const Rect2 &p_rect),
		Projection::create_light_atlas_rect(p_rect))
TRANSFORM_METHOD(PCreatePerspective, ProjectionStatic, "create_perspective", Projection,
		(real_t p_fovy, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov),
		Projection::create_perspective(p_fovy, p_aspect, p_z_near, p_z_far, p_flip_fov))
TRANSFORM_METHOD(PCreatePerspectiveHmd, ProjectionStatic, "create_perspective_hmd", Projection,
		(real_t p_fovy, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int64_t p_eye, real_t p_intraocular,
				real_t p_convergence),
		Projection::create_perspective_hmd(p_fovy, p_aspect, p_z_near, p_z_far, p_flip_fov, int(p_eye), p_intraocular, p_convergence))
TRANSFORM_METHOD(PCreateForHmd, ProjectionStatic, "create_for_hmd", Projection,
		(int64_t p_eye, real_t p_aspect, real_t p_intraocular, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample,
				real_t p_z_near, real_t p_z_far),
		Projection::create_for_hmd(int(p_eye), p_aspect, p_intraocular, p_display_width, p_display_to_lens, p_oversample, p_z_near, p_z_far))
TRANSFORM_METHOD(PCreateOrthogonal, ProjectionStatic, "create_orthogonal", Projection,
		(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far),
		Projection::create_orthogonal(p_left, p_right, p_bottom, p_top, p_z_near, p_z_far))
TRANSFORM_METHOD(PCreateOrthogonalAspect, ProjectionStatic, "create_orthogonal_aspect", Projection,
		(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov),
		Projection::create_orthogonal_aspect(p_size, p_aspect, p_z_near, p_z_far, p_flip_fov))
TRANSFORM_METHOD(PCreateFrustum, ProjectionStatic, "create_frustum", Projection,
		(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far),
		Projection::create_frustum(p_left, p_right, p_bottom, p_top, p_z_near, p_z_far))
TRANSFORM_METHOD(PCreateFrustumAspect, ProjectionStatic, "create_frustum_aspect", Projection,
		(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_z_near, real_t p_z_far, bool p_flip_fov),
		Projection::create_frustum_aspect(p_size, p_aspect, p_offset, p_z_near, p_z_far, p_flip_fov))
TRANSFORM_METHOD(PCreateFitAabb, ProjectionStatic, "create_fit_aabb", Projection, (const AABB &p_box), Projection::create_fit_aabb(p_box))
TRANSFORM_METHOD(PDeterminant, ProjectionConst, "determinant", real_t, (const Projection &p_self), p_self.determinant())
TRANSFORM_METHOD(PPerspectiveZnearAdjusted, ProjectionConst, "perspective_znear_adjusted", Projection,
		(const Projection &p_self, real_t p_new_znear), p_self.perspective_znear_adjusted(p_new_znear))
TRANSFORM_METHOD(PFlippedY, ProjectionConst, "flipped_y", Projection, (const Projection &p_self), p_self.flipped_y())
TRANSFORM_METHOD(PJitterOffseted, ProjectionConst, "jitter_offseted", Projection, (const Projection &p_self, const Vector2 &p_offset),
		p_self.jitter_offseted(p_offset))
TRANSFORM_METHOD(PGetFovy, ProjectionStatic, "get_fovy", real_t, (real_t p_fovx, real_t p_aspect), Projection::get_fovy(p_fovx, p_aspect))
TRANSFORM_METHOD(PGetZFar, ProjectionConst, "get_z_far", real_t, (const Projection &p_self), p_self.get_z_far())
TRANSFORM_METHOD(PGetZNear, ProjectionConst, "get_z_near", real_t, (const Projection &p_self), p_self.get_z_near())
TRANSFORM_METHOD(PGetAspect, ProjectionConst, "get_aspect", real_t, (const Projection &p_self), p_self.get_aspect())
TRANSFORM_METHOD(PGetFov, ProjectionConst, "get_fov", real_t, (const Projection &p_self), p_self.get_fov())
TRANSFORM_METHOD(PIsOrthogonal, ProjectionConst, "is_orthogonal", bool, (const Projection &p_self), p_self.is_orthogonal())
TRANSFORM_METHOD(PGetViewportHalfExtents, ProjectionConst, "get_viewport_half_extents", Vector2, (const Projection &p_self),
		p_self.get_viewport_half_extents())
TRANSFORM_METHOD(PGetFarPlaneHalfExtents, ProjectionConst, "get_far_plane_half_extents", Vector2, (const Projection &p_self),
		p_self.get_far_plane_half_extents())
TRANSFORM_METHOD(PInverse, ProjectionConst, "inverse", Projection, (const Projection &p_self), p_self.inverse())
TRANSFORM_METHOD(PGetPixelsPerMeter, ProjectionConst, "get_pixels_per_meter", int64_t, (const Projection &p_self, int64_t p_width),
		p_self.get_pixels_per_meter(int(p_width)))
TRANSFORM_METHOD(PGetLodMultiplier, ProjectionConst, "get_lod_multiplier", real_t, (const Projection &p_self), p_self.get_lod_multiplier())

struct PGetProjectionPlane : ProjectionConst {
	static constexpr const char *name = "get_projection_plane";
	// The number is the plane enumeration's 32 bits, read unsigned; any other than the six gives the
	// zero plane, without a report.
	static Plane op(const Projection &p_self, int64_t p_plane) {
		const uint32_t plane = uint32_t(p_plane);
		if (plane > uint32_t(Projection::PLANE_BOTTOM)) {
			return Plane();
		}
		return p_self.get_projection_plane(Projection::Planes(plane));
	}
};

#undef TRANSFORM_METHOD

template <typename... Methods>
void register_transform_methods() {
	(register_builtin_method<Methods>(Vector<String>(), Vector<Variant>()), ...);
}

template <typename M, typename... Defaults>
void register_transform_method_with(const Defaults &...p_defaults) {
	register_builtin_method<M>(Vector<String>(), variant_vector_of(p_defaults...));
}

} // namespace

void register_builtin_methods_transform2d() {
	register_transform_methods<T2Inverse, T2AffineInverse, T2GetRotation, T2GetOrigin, T2GetScale, T2GetSkew,
			T2Orthonormalized, T2Rotated, T2RotatedLocal, T2Scaled, T2ScaledLocal, T2Translated, T2TranslatedLocal,
			T2Determinant, T2BasisXform, T2BasisXformInv, T2InterpolateWith, T2IsConformal, T2IsEqualApprox, T2IsFinite>();
	register_transform_method_with<T2LookingAt>(Vector2());
}

void register_builtin_methods_basis() {
	register_transform_methods<BInverse, BTransposed, BOrthonormalized, BDeterminant, BRotated, BScaled, BScaledLocal,
			BGetScale>();
	register_transform_method_with<BGetEuler>(int64_t(EULER_ORDER_YXZ));
	register_transform_methods<BTdotx, BTdoty, BTdotz, BSlerp, BIsConformal, BIsEqualApprox, BIsFinite, BIsOrthonormal,
			BGetRotationQuaternion>();
	register_transform_method_with<BLookingAt>(Vector3(0, 1, 0), false);
	register_transform_methods<BFromScale>();
	register_transform_method_with<BFromEuler>(int64_t(EULER_ORDER_YXZ));
}

void register_builtin_methods_transform3d() {
	register_transform_methods<T3Inverse, T3AffineInverse, T3Orthonormalized, T3Rotated, T3RotatedLocal, T3Scaled,
			T3ScaledLocal, T3Translated, T3TranslatedLocal>();
	register_transform_method_with<T3LookingAt>(Vector3(0, 1, 0), false);
	register_transform_methods<T3InterpolateWith, T3IsEqualApprox, T3IsFinite>();
}

void register_builtin_methods_projection() {
	register_transform_methods<PCreateDepthCorrection, PCreateLightAtlasRect>();
	register_transform_method_with<PCreatePerspective>(false);
	register_transform_methods<PCreatePerspectiveHmd, PCreateForHmd, PCreateOrthogonal>();
	register_transform_method_with<PCreateOrthogonalAspect>(false);
	register_transform_methods<PCreateFrustum>();
	register_transform_method_with<PCreateFrustumAspect>(false);
	register_transform_methods<PCreateFitAabb, PDeterminant, PPerspectiveZnearAdjusted, PGetProjectionPlane, PFlippedY,
			PJitterOffseted, PGetFovy, PGetZFar, PGetZNear, PGetAspect, PGetFov, PIsOrthogonal, PGetViewportHalfExtents,
			PGetFarPlaneHalfExtents, PInverse, PGetPixelsPerMeter, PGetLodMultiplier>();
}
