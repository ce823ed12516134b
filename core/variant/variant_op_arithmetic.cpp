// Arithmetic operators: sums and concatenations, differences, quotients, integer remainders, powers
// and the sign operators.
#include "core/variant/variant_op_evaluators.h"

#include "core/variant/container_type_validate.h"

#include <cmath>

namespace {

// Sums and differences. An INT meeting a FLOAT is converted to a double first.

int64_t add(int64_t p_a, int64_t p_b) {
	return int_operand::add(p_a, p_b);
}
double add(int64_t p_a, double p_b) {
	return double(p_a) + p_b;
}
double add(double p_a, int64_t p_b) {
	return p_a + double(p_b);
}
template <typename T>
T add(const T &p_a, const T &p_b) {
	return p_a + p_b;
}

// Names meet texts as their texts, and their sum is never a name.
String add(const String &p_a, const StringName &p_b) {
	return p_a + String(p_b);
}
String add(const StringName &p_a, const String &p_b) {
	return String(p_a) + p_b;
}
String add(const StringName &p_a, const StringName &p_b) {
	return String(p_a) + String(p_b);
}

template <typename E>
Vector<E> add(const Vector<E> &p_a, const Vector<E> &p_b) {
	Vector<E> sum = p_a;
	sum.append_array(p_b);
	return sum;
}

int64_t subtract(int64_t p_a, int64_t p_b) {
	return int_operand::subtract(p_a, p_b);
}
double subtract(int64_t p_a, double p_b) {
	return double(p_a) - p_b;
}
double subtract(double p_a, int64_t p_b) {
	return p_a - double(p_b);
}
template <typename T>
T subtract(const T &p_a, const T &p_b) {
	return p_a - p_b;
}

template <typename A, typename B, typename R>
struct Sum {
	using Left = A;
	using Right = B;
	using Result = R;
	static R compute(const A &p_a, const B &p_b) { return add(p_a, p_b); }
};

template <typename A, typename B, typename R>
struct Difference {
	using Left = A;
	using Right = B;
	using Result = R;
	static R compute(const A &p_a, const B &p_b) { return subtract(p_a, p_b); }
};

// Array concatenation keeps the element type only when both sides share it. The result is a new
// Array: it never shares storage with an operand, and it is writable even when they are not.
class OperatorEvaluatorArrayConcatenation {
	static void concatenate(const Array &p_left, const Array &p_right, Array &r_sum) {
		const int left_size = p_left.size();
		const int right_size = p_right.size();
		if (p_left.is_typed() && p_left.is_same_typed(p_right)) {
			r_sum.set_typed(p_left.get_element_type());
		}
		r_sum.resize(left_size + right_size);
		for (int i = 0; i < left_size; i++) {
			r_sum[i] = p_left[i];
		}
		for (int i = 0; i < right_size; i++) {
			r_sum[left_size + i] = p_right[i];
		}
	}

public:
	static constexpr Variant::Type left_type = Variant::ARRAY;
	static constexpr Variant::Type right_type = Variant::ARRAY;
	static constexpr Variant::Type return_type = Variant::ARRAY;

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		validated_evaluate(&p_left, &p_right, &r_result);
		r_valid = true;
	}

	// Sets the result's type itself: the new Array replaces whatever the result held.
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		VariantInternal::initialize(r_result, Variant::ARRAY);
		concatenate(*VariantInternal::get<Array>(p_left), *VariantInternal::get<Array>(p_right),
				*VariantInternal::get<Array>(r_result));
	}

	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		Array sum;
		concatenate(*static_cast<const Array *>(p_left), *static_cast<const Array *>(p_right), sum);
		*static_cast<Array *>(r_result) = sum;
	}
};

// Quotients. Float quotients follow IEEE arithmetic (a zero divisor gives infinities or NaN); a
// scalar divisor of the float types is converted once to a 32-bit float.

double divide(double p_a, double p_b) {
	return p_a / p_b;
}
double divide(int64_t p_a, double p_b) {
	return double(p_a) / p_b;
}
double divide(double p_a, int64_t p_b) {
	return p_a / double(p_b);
}
template <typename T>
T divide(const T &p_a, const T &p_b) {
	return p_a / p_b;
}
template <typename T>
T divide(const T &p_a, double p_b) {
	return p_a / real_t(p_b);
}
template <typename T>
T divide(const T &p_a, int64_t p_b) {
	return p_a / real_t(p_b);
}
Transform2D divide_transform(const Transform2D &p_a, real_t p_b) {
	return Transform2D(p_a.columns[0] / p_b, p_a.columns[1] / p_b, p_a.columns[2] / p_b);
}
Transform2D divide(const Transform2D &p_a, double p_b) {
	return divide_transform(p_a, real_t(p_b));
}
Transform2D divide(const Transform2D &p_a, int64_t p_b) {
	return divide_transform(p_a, real_t(p_b));
}
Transform3D divide_transform(const Transform3D &p_a, real_t p_b) {
	return Transform3D(p_a.basis / p_b, p_a.origin / p_b);
}
Transform3D divide(const Transform3D &p_a, double p_b) {
	return divide_transform(p_a, real_t(p_b));
}
Transform3D divide(const Transform3D &p_a, int64_t p_b) {
	return divide_transform(p_a, real_t(p_b));
}
// A quaternion is scaled by the reciprocal, computed once.
Quaternion divide_quaternion(const Quaternion &p_a, real_t p_b) {
	return p_a * (1.0f / p_b);
}
Quaternion divide(const Quaternion &p_a, double p_b) {
	return divide_quaternion(p_a, real_t(p_b));
}
Quaternion divide(const Quaternion &p_a, int64_t p_b) {
	return divide_quaternion(p_a, real_t(p_b));
}

template <typename A, typename B, typename R>
struct Quotient {
	using Left = A;
	using Right = B;
	using Result = R;
	static R compute(const A &p_a, const B &p_b) { return divide(p_a, p_b); }
};

// Integer quotients and remainders, whose Variant forms refuse a zero divisor (any zero component of
// a vector divisor). The validated and pointer forms test nothing: a zero divisor gives 0 there.
template <typename Rule>
class OperatorEvaluatorGuarded {
	using Left = typename Rule::Left;
	using Right = typename Rule::Right;
	using Result = typename Rule::Result;

public:
	static constexpr Variant::Type left_type = Operand<Left>::type;
	static constexpr Variant::Type right_type = Operand<Right>::type;
	static constexpr Variant::Type return_type = variant_type_of<Result>;

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		const Right &divisor = Operand<Right>::of(p_right);
		if (Rule::is_zero(divisor)) {
			r_result = Variant(Rule::zero_divisor_message);
			r_valid = false;
			return;
		}
		r_result = Variant(Rule::compute(Operand<Left>::of(p_left), divisor));
		r_valid = true;
	}

	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		if constexpr (Rule::validated_sets_type) {
			VariantInternal::ensure_type(r_result, return_type);
		}
		*VariantInternal::get<Result>(r_result) = Rule::compute(Operand<Left>::of(*p_left), Operand<Right>::of(*p_right));
	}

	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		*static_cast<Result *>(r_result) = Rule::compute(Operand<Left>::of_raw(p_left), Operand<Right>::of_raw(p_right));
	}
};

constexpr const char *DIVISION_BY_ZERO = "Division by zero error";
constexpr const char *MODULO_BY_ZERO = "Modulo by zero error";

template <typename V>
bool has_zero_component(const V &p_vector) {
	for (int i = 0; i < int(sizeof(V) / sizeof(int32_t)); i++) {
		if (p_vector[i] == 0) {
			return true;
		}
	}
	return false;
}

struct IntQuotient {
	using Left = int64_t;
	using Right = int64_t;
	using Result = int64_t;
	static constexpr const char *zero_divisor_message = DIVISION_BY_ZERO;
	static constexpr bool validated_sets_type = false;
	static bool is_zero(int64_t p_divisor) { return p_divisor == 0; }
	static int64_t compute(int64_t p_a, int64_t p_b) { return int_operand::divide(p_a, p_b); }
};

template <typename V>
struct IntVectorQuotient {
	using Left = V;
	using Right = V;
	using Result = V;
	static constexpr const char *zero_divisor_message = DIVISION_BY_ZERO;
	static constexpr bool validated_sets_type = true;
	static bool is_zero(const V &p_divisor) { return has_zero_component(p_divisor); }
	static V compute(const V &p_a, const V &p_b) { return p_a / p_b; }
};

template <typename V>
struct IntVectorByIntQuotient {
	using Left = V;
	using Right = int64_t;
	using Result = V;
	static constexpr const char *zero_divisor_message = DIVISION_BY_ZERO;
	static constexpr bool validated_sets_type = false;
	static bool is_zero(int64_t p_divisor) { return int_operand::low_32_bits(p_divisor) == 0; }
	static V compute(const V &p_a, int64_t p_b) { return p_a / int_operand::low_32_bits(p_b); }
};

// The quotient is a float vector; only an exact zero divisor is refused (NaN is not zero, and a
// divisor that only becomes zero in 32 bits passes).
template <typename V, typename F>
struct IntVectorByFloatQuotient {
	using Left = V;
	using Right = double;
	using Result = F;
	static constexpr const char *zero_divisor_message = DIVISION_BY_ZERO;
	static constexpr bool validated_sets_type = false;
	static bool is_zero(double p_divisor) { return p_divisor == 0.0; }
	static F compute(const V &p_a, double p_b) { return F(p_a) / real_t(p_b); }
};

// Remainders of truncating division: zero or of the dividend's sign.
struct IntRemainder {
	using Left = int64_t;
	using Right = int64_t;
	using Result = int64_t;
	static constexpr const char *zero_divisor_message = MODULO_BY_ZERO;
	static constexpr bool validated_sets_type = false;
	static bool is_zero(int64_t p_divisor) { return p_divisor == 0; }
	static int64_t compute(int64_t p_a, int64_t p_b) { return int_operand::remainder(p_a, p_b); }
};

template <typename V>
struct IntVectorRemainder {
	using Left = V;
	using Right = V;
	using Result = V;
	static constexpr const char *zero_divisor_message = MODULO_BY_ZERO;
	static constexpr bool validated_sets_type = true;
	static bool is_zero(const V &p_divisor) { return has_zero_component(p_divisor); }
	static V compute(const V &p_a, const V &p_b) { return p_a % p_b; }
};

template <typename V>
struct IntVectorByIntRemainder {
	using Left = V;
	using Right = int64_t;
	using Result = V;
	static constexpr const char *zero_divisor_message = MODULO_BY_ZERO;
	static constexpr bool validated_sets_type = false;
	static bool is_zero(int64_t p_divisor) { return int_operand::low_32_bits(p_divisor) == 0; }
	static V compute(const V &p_a, int64_t p_b) { return p_a % int_operand::low_32_bits(p_b); }
};

// Powers go through the C library's double pow, also for two INTs: the result is truncated back,
// so negative exponents give the truncated fraction and out-of-range results the most negative value.
template <typename A, typename B, typename R>
struct Power {
	using Left = A;
	using Right = B;
	using Result = R;
	static R compute(const A &p_a, const B &p_b) {
		const double power = std::pow(double(p_a), double(p_b));
		if constexpr (std::is_same_v<R, int64_t>) {
			return int_operand::truncate(power);
		} else {
			return power;
		}
	}
};

// Negation flips the sign bits of floats (so 0.0 becomes -0.0), wraps integers, and inverts colours,
// alpha included.
int64_t negate(int64_t p_value) {
	return int_operand::negate(p_value);
}
Color negate(const Color &p_value) {
	return Color(1.0f - p_value.r, 1.0f - p_value.g, 1.0f - p_value.b, 1.0f - p_value.a);
}
template <typename T>
T negate(const T &p_value) {
	return -p_value;
}

template <typename T>
struct Negation {
	using Left = T;
	using Right = NilOperand;
	using Result = T;
	static T compute(const T &p_value, NilOperand) { return negate(p_value); }
};

template <typename T>
struct Identity {
	using Left = T;
	using Right = NilOperand;
	using Result = T;
	static T compute(const T &p_value, NilOperand) { return p_value; }
};

template <template <typename, typename, typename> class Rule>
void register_number_pairs(Variant::Operator p_operator) {
	register_rule<Rule<int64_t, int64_t, int64_t>>(p_operator);
	register_rule<Rule<int64_t, double, double>>(p_operator);
	register_rule<Rule<double, int64_t, double>>(p_operator);
	register_rule<Rule<double, double, double>>(p_operator);
}

template <template <typename, typename, typename> class Rule, typename... T>
void register_same_type(Variant::Operator p_operator) {
	(register_rule<Rule<T, T, T>>(p_operator), ...);
}

template <typename... T>
void register_sign_operators() {
	(register_rule<Negation<T>>(Variant::OP_NEGATE), ...);
	(register_rule<Identity<T>>(Variant::OP_POSITIVE), ...);
}

template <typename V, typename F>
void register_int_vector_quotients() {
	register_operator<OperatorEvaluatorGuarded<IntVectorQuotient<V>>>(Variant::OP_DIVIDE);
	register_operator<OperatorEvaluatorGuarded<IntVectorByIntQuotient<V>>>(Variant::OP_DIVIDE);
	register_operator<OperatorEvaluatorGuarded<IntVectorByFloatQuotient<V, F>>>(Variant::OP_DIVIDE);
	register_operator<OperatorEvaluatorGuarded<IntVectorRemainder<V>>>(Variant::OP_MODULE);
	register_operator<OperatorEvaluatorGuarded<IntVectorByIntRemainder<V>>>(Variant::OP_MODULE);
}

template <typename T>
void register_scalar_quotients() {
	register_rule<Quotient<T, int64_t, T>>(Variant::OP_DIVIDE);
	register_rule<Quotient<T, double, T>>(Variant::OP_DIVIDE);
}

} // namespace

void register_arithmetic_operators() {
	register_number_pairs<Sum>(Variant::OP_ADD);
	register_rule<Sum<String, String, String>>(Variant::OP_ADD);
	register_rule<Sum<String, StringName, String>>(Variant::OP_ADD);
	register_rule<Sum<StringName, String, String>>(Variant::OP_ADD);
	register_rule<Sum<StringName, StringName, String>>(Variant::OP_ADD);
	register_same_type<Sum, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i, Quaternion, Color>(Variant::OP_ADD);
	register_operator<OperatorEvaluatorArrayConcatenation>(Variant::OP_ADD);
	register_same_type<Sum, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
			PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray,
			PackedVector4Array>(Variant::OP_ADD);

	register_number_pairs<Difference>(Variant::OP_SUBTRACT);
	register_same_type<Difference, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i, Quaternion, Color>(
			Variant::OP_SUBTRACT);

	register_operator<OperatorEvaluatorGuarded<IntQuotient>>(Variant::OP_DIVIDE);
	register_rule<Quotient<int64_t, double, double>>(Variant::OP_DIVIDE);
	register_rule<Quotient<double, int64_t, double>>(Variant::OP_DIVIDE);
	register_rule<Quotient<double, double, double>>(Variant::OP_DIVIDE);
	register_same_type<Quotient, Vector2, Vector3, Vector4, Color>(Variant::OP_DIVIDE);
	register_scalar_quotients<Vector2>();
	register_scalar_quotients<Vector3>();
	register_scalar_quotients<Vector4>();
	register_scalar_quotients<Color>();
	register_scalar_quotients<Transform2D>();
	register_scalar_quotients<Basis>();
	register_scalar_quotients<Transform3D>();
	register_scalar_quotients<Quaternion>();

	register_operator<OperatorEvaluatorGuarded<IntRemainder>>(Variant::OP_MODULE);
	register_int_vector_quotients<Vector2i, Vector2>();
	register_int_vector_quotients<Vector3i, Vector3>();
	register_int_vector_quotients<Vector4i, Vector4>();

	register_number_pairs<Power>(Variant::OP_POWER);

	register_sign_operators<int64_t, double, Vector2, Vector2i, Vector3, Vector3i, Vector4, Vector4i, Quaternion, Plane,
			Color>();
}
