// The math-type method groups and the per-component formulas their entry points share.
#pragma once

#include "core/math/math_funcs.h"
#include "core/variant/variant_builtin_methods.h"

// One registration step per type, run in the order of the types' method lists.
void register_builtin_methods_vector2();
void register_builtin_methods_vector2i();
void register_builtin_methods_rect2();
void register_builtin_methods_rect2i();
void register_builtin_methods_vector3();
void register_builtin_methods_vector3i();
void register_builtin_methods_vector4();
void register_builtin_methods_vector4i();
void register_builtin_methods_plane();
void register_builtin_methods_quaternion();
void register_builtin_methods_color();

// Math-type methods keep no argument names.
template <typename M>
void register_math_method(const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method<M>(Vector<String>(), p_defaults);
}

namespace BuiltinMathFormulas {

// Components of the float vector types, in order.
template <typename V>
inline constexpr int component_count = int(sizeof(V) / sizeof(real_t));

// The base's component only when strictly smaller (or greater), so a NaN in the base, or a tie, takes
// the argument's component.
template <typename V>
V componentwise_min(const V &p_self, const V &p_other) {
	V result;
	for (int i = 0; i < component_count<V>; i++) {
		result[i] = p_self[i] < p_other[i] ? p_self[i] : p_other[i];
	}
	return result;
}

template <typename V>
V componentwise_max(const V &p_self, const V &p_other) {
	V result;
	for (int i = 0; i < component_count<V>; i++) {
		result[i] = p_self[i] > p_other[i] ? p_self[i] : p_other[i];
	}
	return result;
}

template <typename V>
V splat(real_t p_value) {
	V result;
	for (int i = 0; i < component_count<V>; i++) {
		result[i] = p_value;
	}
	return result;
}

// The cubic Bezier curve from the base through two control points to the end point.
inline real_t bezier_interpolate(real_t p_start, real_t p_control_1, real_t p_control_2, real_t p_end, real_t p_t) {
	const real_t u = 1.0f - p_t;
	const real_t u2 = u * u;
	const real_t u3 = u2 * u;
	const real_t t2 = p_t * p_t;
	const real_t t3 = t2 * p_t;
	return p_start * u3 + p_control_1 * u2 * p_t * 3.0f + p_control_2 * u * t2 * 3.0f + p_end * t3;
}

inline real_t bezier_derivative(real_t p_start, real_t p_control_1, real_t p_control_2, real_t p_end, real_t p_t) {
	const real_t u = 1.0f - p_t;
	const real_t u2 = u * u;
	const real_t t2 = p_t * p_t;
	return (p_control_1 - p_start) * 3.0f * u2 + (p_control_2 - p_control_1) * 6.0f * u * p_t +
			(p_end - p_control_2) * 3.0f * t2;
}

// Per-component forms of the interpolations, for every float vector type.
template <typename V>
V bezier_interpolate(const V &p_start, const V &p_control_1, const V &p_control_2, const V &p_end, real_t p_t) {
	V result;
	for (int i = 0; i < component_count<V>; i++) {
		result[i] = bezier_interpolate(p_start[i], p_control_1[i], p_control_2[i], p_end[i], p_t);
	}
	return result;
}

template <typename V>
V bezier_derivative(const V &p_start, const V &p_control_1, const V &p_control_2, const V &p_end, real_t p_t) {
	V result;
	for (int i = 0; i < component_count<V>; i++) {
		result[i] = bezier_derivative(p_start[i], p_control_1[i], p_control_2[i], p_end[i], p_t);
	}
	return result;
}

template <typename V>
V cubic_interpolate(const V &p_from, const V &p_to, const V &p_pre, const V &p_post, real_t p_weight) {
	V result;
	for (int i = 0; i < component_count<V>; i++) {
		result[i] = Math::cubic_interpolate(p_from[i], p_to[i], p_pre[i], p_post[i], p_weight);
	}
	return result;
}

template <typename V>
V cubic_interpolate_in_time(const V &p_from, const V &p_to, const V &p_pre, const V &p_post, real_t p_weight,
		real_t p_to_t, real_t p_pre_t, real_t p_post_t) {
	V result;
	for (int i = 0; i < component_count<V>; i++) {
		result[i] = Math::cubic_interpolate_in_time(p_from[i], p_to[i], p_pre[i], p_post[i], p_weight, p_to_t, p_pre_t,
				p_post_t);
	}
	return result;
}

} // namespace BuiltinMathFormulas
