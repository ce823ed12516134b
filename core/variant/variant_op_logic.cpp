// Logical operators: and, or, xor over the truth values of nil, bools, numbers and objects, and not of
// every type.
#include "core/variant/variant_op_evaluators.h"

namespace {

// Truth values of the operands of the binary operators. NaN is true and -0.0 false; an object is
// true while its id names a live object (in the pointer form, while the pointer is set).
bool truth(NilOperand) {
	return false;
}
bool truth(bool p_value) {
	return p_value;
}
bool truth(int64_t p_value) {
	return p_value != 0;
}
bool truth(double p_value) {
	return p_value != 0.0;
}
bool truth(Object *p_object) {
	return p_object != nullptr;
}

// Both operands are converted before they are combined: the operators never short-circuit.
template <typename A, typename B>
struct LogicOr {
	using Left = A;
	using Right = B;
	using Result = bool;
	static bool compute(const A &p_a, const B &p_b) {
		const bool a = truth(p_a);
		const bool b = truth(p_b);
		return a || b;
	}
};

template <typename A, typename B>
struct LogicAnd {
	using Left = A;
	using Right = B;
	using Result = bool;
	static bool compute(const A &p_a, const B &p_b) {
		const bool a = truth(p_a);
		const bool b = truth(p_b);
		return a && b;
	}
};

template <typename A, typename B>
struct LogicXor {
	using Left = A;
	using Right = B;
	using Result = bool;
	static bool compute(const A &p_a, const B &p_b) {
		const bool a = truth(p_a);
		const bool b = truth(p_b);
		return a != b;
	}
};

// With a nil operand `and` is false. The Variant and validated forms still convert the other
// operand, as every logical cell does; the pointer form reads neither.
template <typename A, typename B>
class OperatorEvaluatorAndWithNil {
	using Rule = LogicAnd<A, B>;

public:
	static constexpr Variant::Type left_type = Operand<A>::type;
	static constexpr Variant::Type right_type = Operand<B>::type;
	static constexpr Variant::Type return_type = Variant::BOOL;

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		OperatorEvaluatorRule<Rule>::evaluate(p_left, p_right, r_result, r_valid);
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		OperatorEvaluatorRule<Rule>::validated_evaluate(p_left, p_right, r_result);
	}
	static void ptr_evaluate(const void *, const void *, void *r_result) { *static_cast<bool *>(r_result) = false; }
};

template <typename A, typename B>
void register_logic_pair() {
	if constexpr (std::is_same_v<A, NilOperand> && std::is_same_v<B, NilOperand>) {
		register_operator<ConstFalseEvaluator>(Variant::OP_OR, Variant::NIL, Variant::NIL);
	} else {
		register_rule<LogicOr<A, B>>(Variant::OP_OR);
		register_rule<LogicXor<A, B>>(Variant::OP_XOR);
		if constexpr (std::is_same_v<A, NilOperand> || std::is_same_v<B, NilOperand>) {
			register_operator<OperatorEvaluatorAndWithNil<A, B>>(Variant::OP_AND);
		} else {
			register_rule<LogicAnd<A, B>>(Variant::OP_AND);
		}
	}
}

template <typename A, typename... B>
void register_logic_pairs_with() {
	(register_logic_pair<A, B>(), ...);
}

template <typename... T>
void register_logic_pairs() {
	(register_logic_pairs_with<T, T...>(), ...);
}

// `not` asks whether the operand is its type's default value: for nil, bools, numbers and objects
// that is the negated truth value, for the rest an empty, zero or identity value.
bool is_default(bool p_value) {
	return !p_value;
}
bool is_default(int64_t p_value) {
	return p_value == 0;
}
bool is_default(double p_value) {
	return p_value == 0.0;
}
bool is_default(Object *p_object) {
	return p_object == nullptr;
}
bool is_default(const StringName &p_name) {
	return p_name.data_unique_pointer() == nullptr;
}
bool is_default(const RID &p_rid) {
	return p_rid.get_id() == 0;
}
bool is_default(const Dictionary &p_dictionary) {
	return p_dictionary.is_empty();
}
bool is_default(const Array &p_array) {
	return p_array.is_empty();
}
template <typename E>
bool is_default(const Vector<E> &p_array) {
	return p_array.size() == 0;
}
// Math values compare exactly with their default (zero, or the identity), as do strings, paths,
// callables and signals.
template <typename T>
bool is_default(const T &p_value) {
	return p_value == T();
}

template <typename T>
struct LogicNot {
	using Left = T;
	using Right = NilOperand;
	using Result = bool;
	static bool compute(const T &p_value, NilOperand) { return is_default(p_value); }
};

template <typename... T>
void register_not() {
	(register_rule<LogicNot<T>>(Variant::OP_NOT), ...);
}

} // namespace

void register_logic_operators() {
	register_logic_pairs<NilOperand, bool, int64_t, double, Object *>();

	register_operator<ConstTrueEvaluator>(Variant::OP_NOT, Variant::NIL, Variant::NIL);
	register_not<bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3, Vector3i, Transform2D,
			Vector4, Vector4i, Plane, Quaternion, AABB, Basis, Transform3D, Projection, Color, StringName, NodePath, RID,
			Object *, Callable, Signal, Dictionary, Array>();
	register_not<PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array, PackedFloat64Array,
			PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray, PackedVector4Array>();
}
