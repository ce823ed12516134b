// The built-in methods of Rect2 and Rect2i.
#include "core/variant/variant_builtin_methods_math.h"

namespace {

using Rect2Method = BuiltinMethodKind<Variant::RECT2, true>;
using Rect2iMethod = BuiltinMethodKind<Variant::RECT2I, true>;

// Sides as the global Side enumeration numbers them.
constexpr int32_t RECT_SIDE_LEFT = 0;
constexpr int32_t RECT_SIDE_TOP = 1;
constexpr int32_t RECT_SIDE_RIGHT = 2;
constexpr int32_t RECT_SIDE_BOTTOM = 3;

// The amounts of one side, the others 0; any other side number grows nothing.
template <typename T>
void rect_side_amounts(int32_t p_side, T p_amount, T r_amounts[4]) {
	for (int i = 0; i < 4; i++) {
		r_amounts[i] = T(0);
	}
	if (p_side >= RECT_SIDE_LEFT && p_side <= RECT_SIDE_BOTTOM) {
		r_amounts[p_side] = p_amount;
	}
}

Rect2 rect2_grow_individual(const Rect2 &p_rect, real_t p_left, real_t p_top, real_t p_right, real_t p_bottom) {
	return Rect2(p_rect.position - Vector2(p_left, p_top), p_rect.size + Vector2(p_left + p_right, p_top + p_bottom));
}

Rect2i rect2i_grow_individual(const Rect2i &p_rect, int32_t p_left, int32_t p_top, int32_t p_right,
		int32_t p_bottom) {
	const Vector2i grown(Math::wrapping_add(p_left, p_right), Math::wrapping_add(p_top, p_bottom));
	return Rect2i(p_rect.position - Vector2i(p_left, p_top), p_rect.size + grown);
}

struct Rect2GetCenter : Rect2Method {
	static constexpr const char *name = "get_center";
	static Vector2 op(const Rect2 &p_self) { return p_self.get_center(); }
};
struct Rect2GetArea : Rect2Method {
	static constexpr const char *name = "get_area";
	static real_t op(const Rect2 &p_self) { return p_self.get_area(); }
};
struct Rect2HasArea : Rect2Method {
	static constexpr const char *name = "has_area";
	static bool op(const Rect2 &p_self) { return p_self.has_area(); }
};
struct Rect2HasPoint : Rect2Method {
	static constexpr const char *name = "has_point";
	static bool op(const Rect2 &p_self, const Vector2 &p_point) { return p_self.has_point(p_point); }
};
struct Rect2IsEqualApprox : Rect2Method {
	static constexpr const char *name = "is_equal_approx";
	static bool op(const Rect2 &p_self, const Rect2 &p_other) { return p_self.is_equal_approx(p_other); }
};
struct Rect2IsFinite : Rect2Method {
	static constexpr const char *name = "is_finite";
	static bool op(const Rect2 &p_self) { return p_self.is_finite(); }
};
struct Rect2Intersects : Rect2Method {
	static constexpr const char *name = "intersects";
	static bool op(const Rect2 &p_self, const Rect2 &p_other, bool p_include_borders) {
		return p_self.intersects(p_other, p_include_borders);
	}
};
struct Rect2Encloses : Rect2Method {
	static constexpr const char *name = "encloses";
	static bool op(const Rect2 &p_self, const Rect2 &p_other) { return p_self.encloses(p_other); }
};
struct Rect2Intersection : Rect2Method {
	static constexpr const char *name = "intersection";
	static Rect2 op(const Rect2 &p_self, const Rect2 &p_other) { return p_self.intersection(p_other); }
};
struct Rect2Merge : Rect2Method {
	static constexpr const char *name = "merge";
	static Rect2 op(const Rect2 &p_self, const Rect2 &p_other) { return p_self.merge(p_other); }
};
struct Rect2Expand : Rect2Method {
	static constexpr const char *name = "expand";
	static Rect2 op(const Rect2 &p_self, const Vector2 &p_to) { return p_self.expand(p_to); }
};
// The corner furthest along the direction; a zero component keeps the position's side.
struct Rect2GetSupport : Rect2Method {
	static constexpr const char *name = "get_support";
	static Vector2 op(const Rect2 &p_self, const Vector2 &p_direction) {
		Vector2 support = p_self.position;
		if (p_direction.x > 0) {
			support.x += p_self.size.x;
		}
		if (p_direction.y > 0) {
			support.y += p_self.size.y;
		}
		return support;
	}
};
struct Rect2Grow : Rect2Method {
	static constexpr const char *name = "grow";
	static Rect2 op(const Rect2 &p_self, real_t p_amount) { return p_self.grow(p_amount); }
};
struct Rect2GrowSide : Rect2Method {
	static constexpr const char *name = "grow_side";
	static Rect2 op(const Rect2 &p_self, int32_t p_side, real_t p_amount) {
		real_t amounts[4];
		rect_side_amounts(p_side, p_amount, amounts);
		return rect2_grow_individual(p_self, amounts[0], amounts[1], amounts[2], amounts[3]);
	}
};
struct Rect2GrowIndividual : Rect2Method {
	static constexpr const char *name = "grow_individual";
	static Rect2 op(const Rect2 &p_self, real_t p_left, real_t p_top, real_t p_right, real_t p_bottom) {
		return rect2_grow_individual(p_self, p_left, p_top, p_right, p_bottom);
	}
};
struct Rect2Abs : Rect2Method {
	static constexpr const char *name = "abs";
	static Rect2 op(const Rect2 &p_self) { return p_self.abs(); }
};

// Rect2i.

// The size's halves truncate toward zero.
struct Rect2iGetCenter : Rect2iMethod {
	static constexpr const char *name = "get_center";
	static Vector2i op(const Rect2i &p_self) { return p_self.position + Vector2i(p_self.size.x / 2, p_self.size.y / 2); }
};
// The product is exact in every call form: a 32-bit product would wrap for large rectangles.
struct Rect2iGetArea : Rect2iMethod {
	static constexpr const char *name = "get_area";
	static int64_t op(const Rect2i &p_self) { return p_self.get_area(); }
};
struct Rect2iHasArea : Rect2iMethod {
	static constexpr const char *name = "has_area";
	static bool op(const Rect2i &p_self) { return p_self.has_area(); }
};
struct Rect2iHasPoint : Rect2iMethod {
	static constexpr const char *name = "has_point";
	static bool op(const Rect2i &p_self, const Vector2i &p_point) { return p_self.has_point(p_point); }
};
struct Rect2iIntersects : Rect2iMethod {
	static constexpr const char *name = "intersects";
	static bool op(const Rect2i &p_self, const Rect2i &p_other) { return p_self.intersects(p_other); }
};
struct Rect2iEncloses : Rect2iMethod {
	static constexpr const char *name = "encloses";
	static bool op(const Rect2i &p_self, const Rect2i &p_other) { return p_self.encloses(p_other); }
};
struct Rect2iIntersection : Rect2iMethod {
	static constexpr const char *name = "intersection";
	static Rect2i op(const Rect2i &p_self, const Rect2i &p_other) { return p_self.intersection(p_other); }
};
struct Rect2iMerge : Rect2iMethod {
	static constexpr const char *name = "merge";
	static Rect2i op(const Rect2i &p_self, const Rect2i &p_other) { return p_self.merge(p_other); }
};
struct Rect2iExpand : Rect2iMethod {
	static constexpr const char *name = "expand";
	static Rect2i op(const Rect2i &p_self, const Vector2i &p_to) { return p_self.expand(p_to); }
};
struct Rect2iGrow : Rect2iMethod {
	static constexpr const char *name = "grow";
	static Rect2i op(const Rect2i &p_self, int32_t p_amount) { return p_self.grow(p_amount); }
};
struct Rect2iGrowSide : Rect2iMethod {
	static constexpr const char *name = "grow_side";
	static Rect2i op(const Rect2i &p_self, int32_t p_side, int32_t p_amount) {
		int32_t amounts[4];
		rect_side_amounts(p_side, p_amount, amounts);
		return rect2i_grow_individual(p_self, amounts[0], amounts[1], amounts[2], amounts[3]);
	}
};
struct Rect2iGrowIndividual : Rect2iMethod {
	static constexpr const char *name = "grow_individual";
	static Rect2i op(const Rect2i &p_self, int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom) {
		return rect2i_grow_individual(p_self, p_left, p_top, p_right, p_bottom);
	}
};
struct Rect2iAbs : Rect2iMethod {
	static constexpr const char *name = "abs";
	static Rect2i op(const Rect2i &p_self) { return p_self.abs(); }
};

} // namespace

void register_builtin_methods_rect2() {
	register_math_method<Rect2GetCenter>();
	register_math_method<Rect2GetArea>();
	register_math_method<Rect2HasArea>();
	register_math_method<Rect2HasPoint>();
	register_math_method<Rect2IsEqualApprox>();
	register_math_method<Rect2IsFinite>();
	register_math_method<Rect2Intersects>(variant_vector_of(false));
	register_math_method<Rect2Encloses>();
	register_math_method<Rect2Intersection>();
	register_math_method<Rect2Merge>();
	register_math_method<Rect2Expand>();
	register_math_method<Rect2GetSupport>();
	register_math_method<Rect2Grow>();
	register_math_method<Rect2GrowSide>();
	register_math_method<Rect2GrowIndividual>();
	register_math_method<Rect2Abs>();
}

void register_builtin_methods_rect2i() {
	register_math_method<Rect2iGetCenter>();
	register_math_method<Rect2iGetArea>();
	register_math_method<Rect2iHasArea>();
	register_math_method<Rect2iHasPoint>();
	register_math_method<Rect2iIntersects>();
	register_math_method<Rect2iEncloses>();
	register_math_method<Rect2iIntersection>();
	register_math_method<Rect2iMerge>();
	register_math_method<Rect2iExpand>();
	register_math_method<Rect2iGrow>();
	register_math_method<Rect2iGrowSide>();
	register_math_method<Rect2iGrowIndividual>();
	register_math_method<Rect2iAbs>();
}
