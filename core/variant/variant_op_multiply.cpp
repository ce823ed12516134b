// Multiplication: products of numbers and vectors, scaling by a scalar, compositions of transforms,
// and transforms applied to points, rectangles, boxes, planes and packed arrays of points.
#include "core/variant/variant_op_evaluators.h"

namespace {

// Numbers: INT products wrap; an INT meeting a FLOAT becomes a double.

int64_t multiply(int64_t p_a, int64_t p_b) {
	return int_operand::multiply(p_a, p_b);
}
double multiply(int64_t p_a, double p_b) {
	return double(p_a) * p_b;
}
double multiply(double p_a, int64_t p_b) {
	return p_a * double(p_b);
}
double multiply(double p_a, double p_b) {
	return p_a * p_b;
}

template <typename A, typename B, typename R>
struct NumberProduct {
	using Left = A;
	using Right = B;
	using Result = R;
	static R compute(A p_a, B p_b) { return multiply(p_a, p_b); }
};

// Component by component for vectors and colours; composition for transforms, bases, projections
// and quaternions (the right one applied first).
template <typename T>
struct Product {
	using Left = T;
	using Right = T;
	using Result = T;
	static T compute(const T &p_a, const T &p_b) { return p_a * p_b; }
};

// A scalar becomes a 32-bit float before it scales: an INT with a single rounding.
inline real_t scalar_of(int64_t p_scalar) {
	return real_t(p_scalar);
}
inline real_t scalar_of(double p_scalar) {
	return real_t(p_scalar);
}

template <typename T>
T scaled(const T &p_value, real_t p_scalar) {
	return p_value * p_scalar;
}
Transform3D scaled(const Transform3D &p_value, real_t p_scalar) {
	return Transform3D(p_value.basis * p_scalar, p_value.origin * p_scalar);
}

template <typename T, typename S>
struct ScaledByRight {
	using Left = T;
	using Right = S;
	using Result = T;
	static T compute(const T &p_value, S p_scalar) { return scaled(p_value, scalar_of(p_scalar)); }
};

template <typename S, typename T>
struct ScaledByLeft {
	using Left = S;
	using Right = T;
	using Result = T;
	static T compute(S p_scalar, const T &p_value) { return scaled(p_value, scalar_of(p_scalar)); }
};

// Integer vectors take an INT as its low 32 bits and wrap; a FLOAT turns them into float vectors.
template <typename V>
struct IntVectorScaledByRight {
	using Left = V;
	using Right = int64_t;
	using Result = V;
	static V compute(const V &p_value, int64_t p_scalar) { return p_value * int_operand::low_32_bits(p_scalar); }
};

template <typename V>
struct IntVectorScaledByLeft {
	using Left = int64_t;
	using Right = V;
	using Result = V;
	static V compute(int64_t p_scalar, const V &p_value) { return p_value * int_operand::low_32_bits(p_scalar); }
};

template <typename V, typename F>
struct IntVectorByFloatRight {
	using Left = V;
	using Right = double;
	using Result = F;
	static F compute(const V &p_value, double p_scalar) { return F(p_value) * real_t(p_scalar); }
};

template <typename V, typename F>
struct IntVectorByFloatLeft {
	using Left = double;
	using Right = V;
	using Result = F;
	static F compute(double p_scalar, const V &p_value) { return F(p_value) * real_t(p_scalar); }
};

// Transforms applied to values. On the left a transform applies its forward operation; on the right
// the inverse side, which uses the transposed basis (or the conjugate quaternion) rather than a true
// inverse, except for a plane.

Rect2 xform(const Transform2D &p_transform, const Rect2 &p_rect) {
	const Vector2 x = p_transform.columns[0] * p_rect.size.x;
	const Vector2 y = p_transform.columns[1] * p_rect.size.y;
	const Vector2 position = p_transform.xform(p_rect.position);
	Rect2 result(position, Vector2());
	result = result.expand(position + x);
	result = result.expand(position + y);
	result = result.expand(position + x + y);
	return result;
}

Rect2 xform_inv(const Transform2D &p_transform, const Rect2 &p_rect) {
	const Vector2 &position = p_rect.position;
	const Vector2 end = position + p_rect.size;
	Rect2 result(p_transform.xform_inv(position), Vector2());
	result = result.expand(p_transform.xform_inv(Vector2(position.x, end.y)));
	result = result.expand(p_transform.xform_inv(Vector2(end.x, end.y)));
	result = result.expand(p_transform.xform_inv(Vector2(end.x, position.y)));
	return result;
}

AABB xform(const Transform3D &p_transform, const AABB &p_box) {
	const Vector3 min = p_box.position;
	const Vector3 max = p_box.position + p_box.size;
	Vector3 new_min;
	Vector3 new_max;
	for (int i = 0; i < 3; i++) {
		new_min[i] = p_transform.origin[i];
		new_max[i] = p_transform.origin[i];
		for (int j = 0; j < 3; j++) {
			const real_t e = p_transform.basis[i][j] * min[j];
			const real_t f = p_transform.basis[i][j] * max[j];
			if (e < f) {
				new_min[i] += e;
				new_max[i] += f;
			} else {
				new_min[i] += f;
				new_max[i] += e;
			}
		}
	}
	return AABB(new_min, new_max - new_min);
}

AABB xform_inv(const Transform3D &p_transform, const AABB &p_box) {
	const Vector3 &p = p_box.position;
	const Vector3 e = p_box.position + p_box.size;
	const Vector3 corners[8] = {
		Vector3(e.x, e.y, e.z),
		Vector3(e.x, e.y, p.z),
		Vector3(e.x, p.y, e.z),
		Vector3(e.x, p.y, p.z),
		Vector3(p.x, e.y, e.z),
		Vector3(p.x, e.y, p.z),
		Vector3(p.x, p.y, e.z),
		Vector3(p.x, p.y, p.z),
	};
	AABB result(p_transform.xform_inv(corners[0]), Vector3());
	for (int i = 1; i < 8; i++) {
		result.expand_to(p_transform.xform_inv(corners[i]));
	}
	return result;
}

// A plane's normal goes through the inverse transpose of the basis; a normal that cannot be
// normalized becomes zero, and the distance follows from a transformed point of the plane.
Plane xform(const Transform3D &p_transform, const Plane &p_plane) {
	Basis normal_basis = p_transform.basis.inverse();
	normal_basis.transpose();
	const Vector3 normal = normal_basis.xform(p_plane.normal).normalized();
	const Vector3 point = p_transform.xform(p_plane.normal * p_plane.d);
	return Plane(normal, normal.dot(point));
}

Plane xform_inv(const Transform3D &p_transform, const Plane &p_plane) {
	const Transform3D inverse = p_transform.affine_inverse();
	const Vector3 normal = p_transform.basis.transposed().xform(p_plane.normal).normalized();
	const Vector3 point = inverse.xform(p_plane.normal * p_plane.d);
	return Plane(normal, normal.dot(point));
}

// The new array is sized once and filled in one pass; the operand is left as it was.
template <typename T, typename P, typename Apply>
Vector<P> xform_points(const T &p_transform, const Vector<P> &p_points, Apply p_apply) {
	Vector<P> result;
	result.resize(p_points.size());
	const int64_t count = result.size();
	const P *from = p_points.ptr();
	P *to = result.ptrw();
	for (int64_t i = 0; i < count; i++) {
		to[i] = p_apply(p_transform, from[i]);
	}
	return result;
}

Vector2 xform(const Transform2D &p_transform, const Vector2 &p_point) {
	return p_transform.xform(p_point);
}
Vector2 xform_inv(const Transform2D &p_transform, const Vector2 &p_point) {
	return p_transform.xform_inv(p_point);
}
Vector3 xform(const Transform3D &p_transform, const Vector3 &p_point) {
	return p_transform.xform(p_point);
}
Vector3 xform_inv(const Transform3D &p_transform, const Vector3 &p_point) {
	return p_transform.xform_inv(p_point);
}
Vector3 xform(const Basis &p_basis, const Vector3 &p_vector) {
	return p_basis.xform(p_vector);
}
Vector3 xform_inv(const Basis &p_basis, const Vector3 &p_vector) {
	return p_basis.xform_inv(p_vector);
}
Vector3 xform(const Quaternion &p_rotation, const Vector3 &p_vector) {
	return p_rotation.xform(p_vector);
}
Vector3 xform_inv(const Quaternion &p_rotation, const Vector3 &p_vector) {
	return p_rotation.xform_inv(p_vector);
}
Vector4 xform(const Projection &p_projection, const Vector4 &p_vector) {
	return p_projection.xform(p_vector);
}
Vector4 xform_inv(const Projection &p_projection, const Vector4 &p_vector) {
	return p_projection.xform_inv(p_vector);
}
template <typename T, typename P>
Vector<P> xform(const T &p_transform, const Vector<P> &p_points) {
	return xform_points(p_transform, p_points, [](const T &p_t, const P &p_point) { return xform(p_t, p_point); });
}
template <typename T, typename P>
Vector<P> xform_inv(const T &p_transform, const Vector<P> &p_points) {
	return xform_points(p_transform, p_points, [](const T &p_t, const P &p_point) { return xform_inv(p_t, p_point); });
}

// Transform on the left: the forward operation.
template <typename T, typename V>
struct Transformed {
	using Left = T;
	using Right = V;
	using Result = V;
	static V compute(const T &p_transform, const V &p_value) { return xform(p_transform, p_value); }
};

// Transform on the right: the inverse side.
template <typename V, typename T>
struct InverseTransformed {
	using Left = V;
	using Right = T;
	using Result = V;
	static V compute(const V &p_value, const T &p_transform) { return xform_inv(p_transform, p_value); }
};

template <typename T, typename V>
void register_application() {
	register_rule<Transformed<T, V>>(Variant::OP_MULTIPLY);
	register_rule<InverseTransformed<V, T>>(Variant::OP_MULTIPLY);
}

// Scaled by a scalar in both orders.
template <typename T>
void register_scaling_both_orders() {
	register_rule<ScaledByRight<T, int64_t>>(Variant::OP_MULTIPLY);
	register_rule<ScaledByRight<T, double>>(Variant::OP_MULTIPLY);
	register_rule<ScaledByLeft<int64_t, T>>(Variant::OP_MULTIPLY);
	register_rule<ScaledByLeft<double, T>>(Variant::OP_MULTIPLY);
}

// Transforms and bases take their scalar on the right only.
template <typename T>
void register_scaling_on_right() {
	register_rule<ScaledByRight<T, int64_t>>(Variant::OP_MULTIPLY);
	register_rule<ScaledByRight<T, double>>(Variant::OP_MULTIPLY);
}

template <typename V, typename F>
void register_int_vector_products() {
	register_rule<Product<V>>(Variant::OP_MULTIPLY);
	register_rule<IntVectorScaledByRight<V>>(Variant::OP_MULTIPLY);
	register_rule<IntVectorScaledByLeft<V>>(Variant::OP_MULTIPLY);
	register_rule<IntVectorByFloatRight<V, F>>(Variant::OP_MULTIPLY);
	register_rule<IntVectorByFloatLeft<V, F>>(Variant::OP_MULTIPLY);
}

} // namespace

void register_multiplication_operators() {
	register_rule<NumberProduct<int64_t, int64_t, int64_t>>(Variant::OP_MULTIPLY);
	register_rule<NumberProduct<int64_t, double, double>>(Variant::OP_MULTIPLY);
	register_rule<NumberProduct<double, int64_t, double>>(Variant::OP_MULTIPLY);
	register_rule<NumberProduct<double, double, double>>(Variant::OP_MULTIPLY);

	register_rule<Product<Vector2>>(Variant::OP_MULTIPLY);
	register_rule<Product<Vector3>>(Variant::OP_MULTIPLY);
	register_rule<Product<Vector4>>(Variant::OP_MULTIPLY);
	register_rule<Product<Quaternion>>(Variant::OP_MULTIPLY);
	register_rule<Product<Color>>(Variant::OP_MULTIPLY);
	register_scaling_both_orders<Vector2>();
	register_scaling_both_orders<Vector3>();
	register_scaling_both_orders<Vector4>();
	register_scaling_both_orders<Quaternion>();
	register_scaling_both_orders<Color>();

	register_int_vector_products<Vector2i, Vector2>();
	register_int_vector_products<Vector3i, Vector3>();
	register_int_vector_products<Vector4i, Vector4>();

	register_rule<Product<Transform2D>>(Variant::OP_MULTIPLY);
	register_rule<Product<Transform3D>>(Variant::OP_MULTIPLY);
	register_rule<Product<Basis>>(Variant::OP_MULTIPLY);
	register_rule<Product<Projection>>(Variant::OP_MULTIPLY);
	register_scaling_on_right<Transform2D>();
	register_scaling_on_right<Transform3D>();
	register_scaling_on_right<Basis>();

	register_application<Transform2D, Vector2>();
	register_application<Transform2D, Rect2>();
	register_application<Transform2D, PackedVector2Array>();
	register_application<Transform3D, Vector3>();
	register_application<Transform3D, AABB>();
	register_application<Transform3D, Plane>();
	register_application<Transform3D, PackedVector3Array>();
	register_application<Basis, Vector3>();
	register_application<Quaternion, Vector3>();
	register_application<Projection, Vector4>();
}
