// Comparison operators: equality of every type with itself and with nil, and the orderings.
#include "core/variant/variant_op_evaluators.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Equality. Math types compare every component by IEEE equality, with no tolerance.

template <typename T>
bool equal(const T &p_a, const T &p_b) {
	return p_a == p_b;
}
bool equal(int64_t p_a, double p_b) {
	return double(p_a) == p_b;
}
bool equal(double p_a, int64_t p_b) {
	return p_a == double(p_b);
}
bool equal(const String &p_a, const StringName &p_b) {
	return p_b == p_a;
}
bool equal(const StringName &p_a, const String &p_b) {
	return p_a == p_b;
}

// Packed arrays of numbers compare their bytes, so a NaN equals the same NaN and 0.0 differs from
// -0.0; the other packed arrays compare element by element.
template <typename E>
bool equal(const Vector<E> &p_a, const Vector<E> &p_b) {
	if constexpr (std::is_arithmetic_v<E>) {
		const int64_t count = p_a.size();
		if (count != p_b.size()) {
			return false;
		}
		if (count == 0) {
			return true;
		}
		return std::memcmp(p_a.ptr(), p_b.ptr(), size_t(count) * sizeof(E)) == 0;
	} else {
		return p_a == p_b;
	}
}

// Objects compare as the live objects their ids name: a freed object equals nil and every other
// freed object. The pointer form compares the pointers it is given.
bool equal(Object *p_a, Object *p_b) {
	return p_a == p_b;
}
bool equal(Object *p_a, NilOperand) {
	return p_a == nullptr;
}
bool equal(NilOperand, Object *p_b) {
	return p_b == nullptr;
}

template <typename A, typename B, bool EQUAL>
struct Equality {
	using Left = A;
	using Right = B;
	using Result = bool;
	static bool compute(const A &p_a, const B &p_b) { return equal(p_a, p_b) == EQUAL; }
};

template <typename A, typename B = A>
void register_equality() {
	register_rule<Equality<A, B, true>>(Variant::OP_EQUAL);
	register_rule<Equality<A, B, false>>(Variant::OP_NOT_EQUAL);
}

template <typename... T>
void register_equality_with_itself() {
	(register_equality<T>(), ...);
}

// Orderings.

enum class Order {
	LESS,
	LESS_EQUAL,
	GREATER,
	GREATER_EQUAL,
};

template <Order ORDER, typename A, typename B>
bool ordered(const A &p_a, const B &p_b) {
	if constexpr (ORDER == Order::LESS) {
		return p_a < p_b;
	} else if constexpr (ORDER == Order::LESS_EQUAL) {
		return p_a <= p_b;
	} else if constexpr (ORDER == Order::GREATER) {
		return p_a > p_b;
	} else {
		return p_a >= p_b;
	}
}

// false orders before true; bools have only the strict orderings.
template <Order ORDER>
bool ordered(bool p_a, bool p_b) {
	static_assert(ORDER == Order::LESS || ORDER == Order::GREATER);
	return ORDER == Order::LESS ? (!p_a && p_b) : (p_a && !p_b);
}

// An INT meeting a FLOAT becomes a double.
template <Order ORDER>
bool ordered(int64_t p_a, double p_b) {
	return ordered<ORDER>(double(p_a), p_b);
}

template <Order ORDER>
bool ordered(double p_a, int64_t p_b) {
	return ordered<ORDER>(p_a, double(p_b));
}

// Names order by the identity of their interned entries, never by their texts: one pointer
// comparison, stable while both names live, with the empty name first.
template <Order ORDER>
bool ordered(const StringName &p_a, const StringName &p_b) {
	return ordered<ORDER>(uintptr_t(p_a.data_unique_pointer()), uintptr_t(p_b.data_unique_pointer()));
}

template <Order ORDER, typename A, typename B>
struct Ordering {
	using Left = A;
	using Right = B;
	using Result = bool;
	static bool compute(const A &p_a, const B &p_b) { return ordered<ORDER>(p_a, p_b); }
};

template <typename A, typename B = A>
void register_ordering() {
	register_rule<Ordering<Order::LESS, A, B>>(Variant::OP_LESS);
	register_rule<Ordering<Order::LESS_EQUAL, A, B>>(Variant::OP_LESS_EQUAL);
	register_rule<Ordering<Order::GREATER, A, B>>(Variant::OP_GREATER);
	register_rule<Ordering<Order::GREATER_EQUAL, A, B>>(Variant::OP_GREATER_EQUAL);
}

} // namespace

void register_comparison_operators() {
	register_operator<ConstTrueEvaluator>(Variant::OP_EQUAL, Variant::NIL, Variant::NIL);
	register_operator<ConstFalseEvaluator>(Variant::OP_NOT_EQUAL, Variant::NIL, Variant::NIL);
	// Nil is never equal to a value of another type; only an object can stand for nothing.
	for (int type = Variant::BOOL; type < Variant::VARIANT_MAX; type++) {
		if (type == Variant::OBJECT) {
			continue;
		}
		const Variant::Type other = Variant::Type(type);
		register_operator<ConstFalseEvaluator>(Variant::OP_EQUAL, Variant::NIL, other);
		register_operator<ConstFalseEvaluator>(Variant::OP_EQUAL, other, Variant::NIL);
		register_operator<ConstTrueEvaluator>(Variant::OP_NOT_EQUAL, Variant::NIL, other);
		register_operator<ConstTrueEvaluator>(Variant::OP_NOT_EQUAL, other, Variant::NIL);
	}
	register_equality<Object *, NilOperand>();
	register_equality<NilOperand, Object *>();
	register_equality<Object *>();

	register_equality_with_itself<bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3, Vector3i,
			Transform2D, Vector4, Vector4i, Plane, Quaternion, AABB, Basis, Transform3D, Projection, Color, StringName,
			NodePath, RID, Callable, Signal, Dictionary, Array>();
	register_equality_with_itself<PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
			PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray,
			PackedVector4Array>();
	register_equality<int64_t, double>();
	register_equality<double, int64_t>();
	register_equality<String, StringName>();
	register_equality<StringName, String>();

	register_rule<Ordering<Order::LESS, bool, bool>>(Variant::OP_LESS);
	register_rule<Ordering<Order::GREATER, bool, bool>>(Variant::OP_GREATER);
	register_ordering<int64_t>();
	register_ordering<int64_t, double>();
	register_ordering<double, int64_t>();
	register_ordering<double>();
	register_ordering<String>();
	register_ordering<StringName>();
	register_ordering<Vector2>();
	register_ordering<Vector2i>();
	register_ordering<Vector3>();
	register_ordering<Vector3i>();
	register_ordering<Vector4>();
	register_ordering<Vector4i>();
	register_ordering<RID>();
	register_ordering<Array>();
}
