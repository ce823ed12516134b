// Variant operators: the evaluator table keyed by (operator, left type, right type), and truth values.
#include "core/variant/variant.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"

namespace {

using OperatorEvaluator = void (*)(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid);

// The operands of an evaluator always hold the registered types, so the conversion reads the
// value unchanged.
template <typename T>
T value_of(const Variant &p_value) {
	return p_value.operator T();
}

// StringNames and Strings meet as texts; the empty name reads as the empty text.
String text_of(const Variant &p_value) {
	if (p_value.get_type() == Variant::STRING_NAME) {
		return p_value.operator StringName();
	}
	return p_value.operator String();
}

void store_bool(bool p_value, Variant &r_result, bool &r_valid) {
	r_result = p_value;
	r_valid = true;
}

template <bool VALUE>
void evaluate_constant(const Variant &, const Variant &, Variant &r_result, bool &r_valid) {
	store_bool(VALUE, r_result, r_valid);
}

template <typename A, typename B = A>
void evaluate_equal(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(value_of<A>(p_left) == value_of<B>(p_right), r_result, r_valid);
}

template <typename A, typename B = A>
void evaluate_not_equal(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(!(value_of<A>(p_left) == value_of<B>(p_right)), r_result, r_valid);
}

void evaluate_text_equal(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(text_of(p_left) == text_of(p_right), r_result, r_valid);
}

void evaluate_text_not_equal(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(text_of(p_left) != text_of(p_right), r_result, r_valid);
}

// Objects compare by the live objects their ids name, so two freed objects are equal, and a
// freed object equals nil.
void evaluate_object_equal(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(p_left.get_validated_object() == p_right.get_validated_object(), r_result, r_valid);
}

void evaluate_object_not_equal(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(p_left.get_validated_object() != p_right.get_validated_object(), r_result, r_valid);
}

enum class Relation {
	LESS,
	LESS_EQUAL,
	GREATER,
	GREATER_EQUAL,
};

template <Relation RELATION, typename A, typename B>
bool relate(const A &p_a, const B &p_b) {
	if constexpr (RELATION == Relation::LESS) {
		return p_a < p_b;
	} else if constexpr (RELATION == Relation::LESS_EQUAL) {
		return p_a <= p_b;
	} else if constexpr (RELATION == Relation::GREATER) {
		return p_a > p_b;
	} else {
		return p_a >= p_b;
	}
}

template <Relation RELATION, typename A, typename B = A>
void evaluate_relation(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(relate<RELATION>(value_of<A>(p_left), value_of<B>(p_right)), r_result, r_valid);
}

template <Relation RELATION>
void evaluate_name_relation(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(relate<RELATION>(text_of(p_left), text_of(p_right)), r_result, r_valid);
}

void evaluate_and(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(Variant::is_truthy(p_left) && Variant::is_truthy(p_right), r_result, r_valid);
}

void evaluate_or(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(Variant::is_truthy(p_left) || Variant::is_truthy(p_right), r_result, r_valid);
}

void evaluate_xor(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
	store_bool(Variant::is_truthy(p_left) != Variant::is_truthy(p_right), r_result, r_valid);
}

void evaluate_not(const Variant &p_left, const Variant &, Variant &r_result, bool &r_valid) {
	store_bool(!Variant::is_truthy(p_left), r_result, r_valid);
}

class OperatorTable {
	OperatorEvaluator evaluators[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX] = {};

	void add(Variant::Operator p_operator, Variant::Type p_left, Variant::Type p_right, OperatorEvaluator p_evaluator) {
		evaluators[p_operator][p_left][p_right] = p_evaluator;
	}

	template <typename T>
	void add_equality(Variant::Type p_type) {
		add(Variant::OP_EQUAL, p_type, p_type, evaluate_equal<T>);
		add(Variant::OP_NOT_EQUAL, p_type, p_type, evaluate_not_equal<T>);
	}

	template <typename A, typename B>
	void add_ordering(Variant::Type p_left, Variant::Type p_right, bool p_with_or_equal = true) {
		add(Variant::OP_LESS, p_left, p_right, evaluate_relation<Relation::LESS, A, B>);
		add(Variant::OP_GREATER, p_left, p_right, evaluate_relation<Relation::GREATER, A, B>);
		if (p_with_or_equal) {
			add(Variant::OP_LESS_EQUAL, p_left, p_right, evaluate_relation<Relation::LESS_EQUAL, A, B>);
			add(Variant::OP_GREATER_EQUAL, p_left, p_right, evaluate_relation<Relation::GREATER_EQUAL, A, B>);
		}
	}

	void register_equality();
	void register_ordering();
	void register_logic();

public:
	OperatorTable() {
		register_equality();
		register_ordering();
		register_logic();
	}

	OperatorEvaluator get(Variant::Operator p_operator, Variant::Type p_left, Variant::Type p_right) const {
		return evaluators[p_operator][p_left][p_right];
	}
};

void OperatorTable::register_equality() {
	add(Variant::OP_EQUAL, Variant::NIL, Variant::NIL, evaluate_constant<true>);
	add(Variant::OP_NOT_EQUAL, Variant::NIL, Variant::NIL, evaluate_constant<false>);
	add_equality<bool>(Variant::BOOL);
	add_equality<int64_t>(Variant::INT);
	add_equality<double>(Variant::FLOAT);
	add_equality<String>(Variant::STRING);
	add_equality<Vector2>(Variant::VECTOR2);
	add_equality<Vector2i>(Variant::VECTOR2I);
	add_equality<Rect2>(Variant::RECT2);
	add_equality<Rect2i>(Variant::RECT2I);
	add_equality<Vector3>(Variant::VECTOR3);
	add_equality<Vector3i>(Variant::VECTOR3I);
	add_equality<Transform2D>(Variant::TRANSFORM2D);
	add_equality<Vector4>(Variant::VECTOR4);
	add_equality<Vector4i>(Variant::VECTOR4I);
	add_equality<Plane>(Variant::PLANE);
	add_equality<Quaternion>(Variant::QUATERNION);
	add_equality<AABB>(Variant::AABB);
	add_equality<Basis>(Variant::BASIS);
	add_equality<Transform3D>(Variant::TRANSFORM3D);
	add_equality<Projection>(Variant::PROJECTION);
	add_equality<Color>(Variant::COLOR);
	add_equality<StringName>(Variant::STRING_NAME);
	add_equality<NodePath>(Variant::NODE_PATH);
	add_equality<RID>(Variant::RID);
	add_equality<Callable>(Variant::CALLABLE);
	add_equality<Signal>(Variant::SIGNAL);
	add_equality<Dictionary>(Variant::DICTIONARY);
	add_equality<Array>(Variant::ARRAY);
	add_equality<PackedByteArray>(Variant::PACKED_BYTE_ARRAY);
	add_equality<PackedInt32Array>(Variant::PACKED_INT32_ARRAY);
	add_equality<PackedInt64Array>(Variant::PACKED_INT64_ARRAY);
	add_equality<PackedFloat32Array>(Variant::PACKED_FLOAT32_ARRAY);
	add_equality<PackedFloat64Array>(Variant::PACKED_FLOAT64_ARRAY);
	add_equality<PackedStringArray>(Variant::PACKED_STRING_ARRAY);
	add_equality<PackedVector2Array>(Variant::PACKED_VECTOR2_ARRAY);
	add_equality<PackedVector3Array>(Variant::PACKED_VECTOR3_ARRAY);
	add_equality<PackedColorArray>(Variant::PACKED_COLOR_ARRAY);
	add_equality<PackedVector4Array>(Variant::PACKED_VECTOR4_ARRAY);

	add(Variant::OP_EQUAL, Variant::OBJECT, Variant::OBJECT, evaluate_object_equal);
	add(Variant::OP_NOT_EQUAL, Variant::OBJECT, Variant::OBJECT, evaluate_object_not_equal);
	add(Variant::OP_EQUAL, Variant::OBJECT, Variant::NIL, evaluate_object_equal);
	add(Variant::OP_NOT_EQUAL, Variant::OBJECT, Variant::NIL, evaluate_object_not_equal);
	add(Variant::OP_EQUAL, Variant::NIL, Variant::OBJECT, evaluate_object_equal);
	add(Variant::OP_NOT_EQUAL, Variant::NIL, Variant::OBJECT, evaluate_object_not_equal);

	// Nil is never equal to a value of another type; only an object can stand for nothing.
	for (int other = Variant::BOOL; other < Variant::VARIANT_MAX; other++) {
		if (other == Variant::OBJECT) {
			continue;
		}
		const Variant::Type type = Variant::Type(other);
		add(Variant::OP_EQUAL, Variant::NIL, type, evaluate_constant<false>);
		add(Variant::OP_EQUAL, type, Variant::NIL, evaluate_constant<false>);
		add(Variant::OP_NOT_EQUAL, Variant::NIL, type, evaluate_constant<true>);
		add(Variant::OP_NOT_EQUAL, type, Variant::NIL, evaluate_constant<true>);
	}

	add(Variant::OP_EQUAL, Variant::INT, Variant::FLOAT, evaluate_equal<double>);
	add(Variant::OP_EQUAL, Variant::FLOAT, Variant::INT, evaluate_equal<double>);
	add(Variant::OP_NOT_EQUAL, Variant::INT, Variant::FLOAT, evaluate_not_equal<double>);
	add(Variant::OP_NOT_EQUAL, Variant::FLOAT, Variant::INT, evaluate_not_equal<double>);

	add(Variant::OP_EQUAL, Variant::STRING, Variant::STRING_NAME, evaluate_text_equal);
	add(Variant::OP_EQUAL, Variant::STRING_NAME, Variant::STRING, evaluate_text_equal);
	add(Variant::OP_NOT_EQUAL, Variant::STRING, Variant::STRING_NAME, evaluate_text_not_equal);
	add(Variant::OP_NOT_EQUAL, Variant::STRING_NAME, Variant::STRING, evaluate_text_not_equal);
}

void OperatorTable::register_ordering() {
	// false orders before true; bools have no or-equal forms.
	add_ordering<bool, bool>(Variant::BOOL, Variant::BOOL, false);

	// Mixed pairs promote the integer to a double.
	add_ordering<int64_t, int64_t>(Variant::INT, Variant::INT);
	add_ordering<double, double>(Variant::INT, Variant::FLOAT);
	add_ordering<double, double>(Variant::FLOAT, Variant::INT);
	add_ordering<double, double>(Variant::FLOAT, Variant::FLOAT);

	add_ordering<String, String>(Variant::STRING, Variant::STRING);
	add_ordering<Vector2, Vector2>(Variant::VECTOR2, Variant::VECTOR2);
	add_ordering<Vector2i, Vector2i>(Variant::VECTOR2I, Variant::VECTOR2I);
	add_ordering<Vector3, Vector3>(Variant::VECTOR3, Variant::VECTOR3);
	add_ordering<Vector3i, Vector3i>(Variant::VECTOR3I, Variant::VECTOR3I);
	add_ordering<Vector4, Vector4>(Variant::VECTOR4, Variant::VECTOR4);
	add_ordering<Vector4i, Vector4i>(Variant::VECTOR4I, Variant::VECTOR4I);
	add_ordering<RID, RID>(Variant::RID, Variant::RID);
	add_ordering<Array, Array>(Variant::ARRAY, Variant::ARRAY);

	// Names order by their texts, so the order does not depend on interning.
	add(Variant::OP_LESS, Variant::STRING_NAME, Variant::STRING_NAME, evaluate_name_relation<Relation::LESS>);
	add(Variant::OP_LESS_EQUAL, Variant::STRING_NAME, Variant::STRING_NAME, evaluate_name_relation<Relation::LESS_EQUAL>);
	add(Variant::OP_GREATER, Variant::STRING_NAME, Variant::STRING_NAME, evaluate_name_relation<Relation::GREATER>);
	add(Variant::OP_GREATER_EQUAL, Variant::STRING_NAME, Variant::STRING_NAME,
			evaluate_name_relation<Relation::GREATER_EQUAL>);
}

void OperatorTable::register_logic() {
	static constexpr Variant::Type logic_types[] = { Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT,
		Variant::OBJECT };
	for (Variant::Type left : logic_types) {
		for (Variant::Type right : logic_types) {
			add(Variant::OP_OR, left, right, evaluate_or);
			if (left == Variant::NIL && right == Variant::NIL) {
				continue;
			}
			add(Variant::OP_AND, left, right, evaluate_and);
			add(Variant::OP_XOR, left, right, evaluate_xor);
		}
	}

	for (int type = Variant::NIL; type < Variant::VARIANT_MAX; type++) {
		add(Variant::OP_NOT, Variant::Type(type), Variant::NIL, evaluate_not);
	}
}

const OperatorTable &operator_table() {
	static const OperatorTable table;
	return table;
}

const char *const operator_names[Variant::OP_MAX] = {
	"==",
	"!=",
	"<",
	"<=",
	">",
	">=",
	"+",
	"-",
	"*",
	"/",
	"unary-",
	"unary+",
	"%",
	"**",
	"<<",
	">>",
	"&",
	"|",
	"^",
	"~",
	"and",
	"or",
	"xor",
	"not",
	"in",
};

} // namespace

void Variant::evaluate(Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_result, bool &r_valid) {
	ERR_FAIL_INDEX(p_op, Variant::OP_MAX);
	const Type type_a = p_a.get_type();
	const Type type_b = p_b.get_type();
	ERR_FAIL_INDEX(type_a, Variant::VARIANT_MAX);
	ERR_FAIL_INDEX(type_b, Variant::VARIANT_MAX);

	const OperatorEvaluator evaluator = operator_table().get(p_op, type_a, type_b);
	if (evaluator == nullptr) {
		r_valid = false;
		r_result = Variant();
		return;
	}
	evaluator(p_a, p_b, r_result, r_valid);
}

Variant Variant::evaluate(Operator p_op, const Variant &p_a, const Variant &p_b) {
	bool valid = true;
	Variant result;
	evaluate(p_op, p_a, p_b, result, valid);
	return result;
}

bool Variant::is_truthy(const Variant &p_value) {
	return !p_value.is_zero();
}

String Variant::get_operator_name(Operator p_op) {
	ERR_FAIL_INDEX_V(p_op, OP_MAX, String());
	return String(operator_names[p_op]);
}
