// The built-in methods of the vector, rectangle, plane, quaternion and colour types.
#include "core/variant/variant_builtin_methods.h"

namespace {

struct Vector2Angle : BuiltinMethodKind<Variant::VECTOR2, true> {
	static constexpr const char *name = "angle";
	static real_t op(const Vector2 &p_self) { return p_self.angle(); }
};

struct Vector2Length : BuiltinMethodKind<Variant::VECTOR2, true> {
	static constexpr const char *name = "length";
	static real_t op(const Vector2 &p_self) { return p_self.length(); }
};

struct Vector2LimitLength : BuiltinMethodKind<Variant::VECTOR2, true> {
	static constexpr const char *name = "limit_length";
	static Vector2 op(const Vector2 &p_self, real_t p_length) { return p_self.limit_length(p_length); }
};

struct Vector2Normalized : BuiltinMethodKind<Variant::VECTOR2, true> {
	static constexpr const char *name = "normalized";
	static Vector2 op(const Vector2 &p_self) { return p_self.normalized(); }
};

struct Vector2Dot : BuiltinMethodKind<Variant::VECTOR2, true> {
	static constexpr const char *name = "dot";
	static real_t op(const Vector2 &p_self, const Vector2 &p_with) { return p_self.dot(p_with); }
};

struct Vector2FromAngle : BuiltinMethodKind<Variant::VECTOR2, false, true> {
	static constexpr const char *name = "from_angle";
	static Vector2 op(real_t p_angle) { return Vector2::from_angle(p_angle); }
};

} // namespace

void register_builtin_methods_math() {
	register_builtin_method<Vector2Angle>(Vector<String>(), Vector<Variant>());
	register_builtin_method<Vector2Length>(Vector<String>(), Vector<Variant>());
	register_builtin_method<Vector2LimitLength>(Vector<String>(), variant_vector_of(1.0));
	register_builtin_method<Vector2Normalized>(Vector<String>(), Vector<Variant>());
	register_builtin_method<Vector2Dot>(Vector<String>(), Vector<Variant>());
	register_builtin_method<Vector2FromAngle>(Vector<String>(), Vector<Variant>());
}
