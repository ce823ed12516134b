// Variant operator tables: names, the range checks of evaluation and lookups, the complete list of
// registered cells with their return types, the result's type change, and truth values.
#include "core/math/color.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "tests/core/variant/operator_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Type = Variant::Type;
using Op = Variant::Operator;

TEST(VariantOp, OperatorNames) {
	const char *const names[Variant::OP_MAX] = { "==", "!=", "<", "<=", ">", ">=", "+", "-", "*", "/", "unary-",
		"unary+", "%", "**", "<<", ">>", "&", "|", "^", "~", "and", "or", "xor", "not", "in" };
	for (int number = 0; number < Variant::OP_MAX; number++) {
		EXPECT_EQ(text_of(Variant::get_operator_name(Op(number))), names[number]) << number;
	}
}

TEST(VariantOp, OperatorNameOutOfRangeIsReported) {
	for (int number : { int(Variant::OP_MAX), -1 }) {
		ReportCapture capture;
		EXPECT_TRUE(Variant::get_operator_name(Op(number)).is_empty());
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "get_operator_name");
		EXPECT_EQ(capture.only().error, "Index p_op = " + std::to_string(number) + " is out of bounds (OP_MAX = 25).");
	}
}

// Out of range, evaluate reports and leaves both the result and the flag as they were.
TEST(VariantOp, EvaluateOutOfRangeLeavesResultAndFlagUntouched) {
	struct Case {
		int op;
		Type left_type;
		std::string error;
	};
	const Case cases[] = {
		{ Variant::OP_MAX, Variant::INT, "Index p_op = 25 is out of bounds (Variant::OP_MAX = 25)." },
		{ -1, Variant::INT, "Index p_op = -1 is out of bounds (Variant::OP_MAX = 25)." },
	};
	for (const Case &test_case : cases) {
		for (bool flag : { true, false }) {
			Variant result = String("kept");
			bool valid = flag;
			ReportCapture capture;
			Variant::evaluate(Op(test_case.op), Variant(int64_t(1)), Variant(int64_t(1)), result, valid);
			ASSERT_EQ(capture.count(), 1u);
			EXPECT_EQ(capture.only().function, "evaluate");
			EXPECT_EQ(capture.only().file, "core/variant/variant_op");
			EXPECT_EQ(capture.only().error, test_case.error);
			EXPECT_EQ(valid, flag);
			EXPECT_EQ(text_of(result), "kept");
		}
	}
}

TEST(VariantOp, LookupsOutOfRangeAreReported) {
	struct Case {
		int op;
		int left;
		int right;
		std::string error;
	};
	const Case cases[] = {
		{ 25, 0, 0, "Index p_operator = 25 is out of bounds (Variant::OP_MAX = 25)." },
		{ -1, 0, 0, "Index p_operator = -1 is out of bounds (Variant::OP_MAX = 25)." },
		{ 0, 39, 0, "Index p_type_a = 39 is out of bounds (Variant::VARIANT_MAX = 39)." },
		{ 0, 0, -3, "Index p_type_b = -3 is out of bounds (Variant::VARIANT_MAX = 39)." },
	};
	for (const Case &test_case : cases) {
		const Op op = Op(test_case.op);
		const Type left = Type(test_case.left);
		const Type right = Type(test_case.right);
		ReportCapture capture;
		EXPECT_EQ(Variant::get_operator_return_type(op, left, right), Variant::NIL);
		EXPECT_EQ(Variant::get_validated_operator_evaluator(op, left, right), nullptr);
		EXPECT_EQ(Variant::get_ptr_operator_evaluator(op, left, right), nullptr);
		ASSERT_EQ(capture.count(), 3u);
		const char *const functions[] = { "get_operator_return_type", "get_validated_operator_evaluator",
			"get_ptr_operator_evaluator" };
		for (size_t i = 0; i < 3; i++) {
			EXPECT_EQ(capture.reports()[i].function, functions[i]);
			EXPECT_EQ(capture.reports()[i].file, "core/variant/variant_op");
			EXPECT_EQ(capture.reports()[i].error, test_case.error);
		}
	}
}

// The registered cells, written out from the list of operators and their operand types.
class ExpectedCells {
public:
	Type cells[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX] = {};

	ExpectedCells() {
		const Type all[] = { Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::STRING, Variant::VECTOR2,
			Variant::VECTOR2I, Variant::RECT2, Variant::RECT2I, Variant::VECTOR3, Variant::VECTOR3I, Variant::TRANSFORM2D,
			Variant::VECTOR4, Variant::VECTOR4I, Variant::PLANE, Variant::QUATERNION, Variant::AABB, Variant::BASIS,
			Variant::TRANSFORM3D, Variant::PROJECTION, Variant::COLOR, Variant::STRING_NAME, Variant::NODE_PATH,
			Variant::RID, Variant::OBJECT, Variant::CALLABLE, Variant::SIGNAL, Variant::DICTIONARY, Variant::ARRAY,
			Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,
			Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY,
			Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY,
			Variant::PACKED_VECTOR4_ARRAY };
		const Type packed[] = { Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,
			Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY,
			Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY,
			Variant::PACKED_VECTOR4_ARRAY };
		const Type vectors[] = { Variant::VECTOR2, Variant::VECTOR3, Variant::VECTOR4, Variant::VECTOR2I,
			Variant::VECTOR3I, Variant::VECTOR4I };
		const Type int_vectors[] = { Variant::VECTOR2I, Variant::VECTOR3I, Variant::VECTOR4I };
		const Type texts[] = { Variant::STRING, Variant::STRING_NAME };
		const Type logic_types[] = { Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::OBJECT };

		// Addition and subtraction.
		numbers(Variant::OP_ADD);
		for (Type a : texts) {
			for (Type b : texts) {
				set(Variant::OP_ADD, a, b, Variant::STRING);
			}
		}
		for (Type t : vectors) {
			same(Variant::OP_ADD, t);
			same(Variant::OP_SUBTRACT, t);
		}
		for (Type t : { Variant::QUATERNION, Variant::COLOR }) {
			same(Variant::OP_ADD, t);
			same(Variant::OP_SUBTRACT, t);
		}
		same(Variant::OP_ADD, Variant::ARRAY);
		for (Type t : packed) {
			same(Variant::OP_ADD, t);
		}
		numbers(Variant::OP_SUBTRACT);

		// Multiplication.
		numbers(Variant::OP_MULTIPLY);
		for (Type v : vectors) {
			same(Variant::OP_MULTIPLY, v);
			set(Variant::OP_MULTIPLY, v, Variant::INT, v);
			set(Variant::OP_MULTIPLY, Variant::INT, v, v);
			set(Variant::OP_MULTIPLY, v, Variant::FLOAT, float_counterpart(v));
			set(Variant::OP_MULTIPLY, Variant::FLOAT, v, float_counterpart(v));
		}
		for (Type q : { Variant::QUATERNION, Variant::COLOR }) {
			same(Variant::OP_MULTIPLY, q);
			for (Type s : { Variant::INT, Variant::FLOAT }) {
				set(Variant::OP_MULTIPLY, q, s, q);
				set(Variant::OP_MULTIPLY, s, q, q);
			}
		}
		for (Type m : { Variant::TRANSFORM2D, Variant::TRANSFORM3D, Variant::BASIS }) {
			same(Variant::OP_MULTIPLY, m);
			set(Variant::OP_MULTIPLY, m, Variant::INT, m);
			set(Variant::OP_MULTIPLY, m, Variant::FLOAT, m);
		}
		both_orders(Variant::OP_MULTIPLY, Variant::TRANSFORM2D, Variant::VECTOR2);
		both_orders(Variant::OP_MULTIPLY, Variant::TRANSFORM2D, Variant::RECT2);
		both_orders(Variant::OP_MULTIPLY, Variant::TRANSFORM2D, Variant::PACKED_VECTOR2_ARRAY);
		both_orders(Variant::OP_MULTIPLY, Variant::TRANSFORM3D, Variant::VECTOR3);
		both_orders(Variant::OP_MULTIPLY, Variant::TRANSFORM3D, Variant::AABB);
		both_orders(Variant::OP_MULTIPLY, Variant::TRANSFORM3D, Variant::PLANE);
		both_orders(Variant::OP_MULTIPLY, Variant::TRANSFORM3D, Variant::PACKED_VECTOR3_ARRAY);
		both_orders(Variant::OP_MULTIPLY, Variant::BASIS, Variant::VECTOR3);
		both_orders(Variant::OP_MULTIPLY, Variant::QUATERNION, Variant::VECTOR3);
		same(Variant::OP_MULTIPLY, Variant::PROJECTION);
		both_orders(Variant::OP_MULTIPLY, Variant::PROJECTION, Variant::VECTOR4);

		// Division.
		numbers(Variant::OP_DIVIDE);
		for (Type v : vectors) {
			same(Variant::OP_DIVIDE, v);
			set(Variant::OP_DIVIDE, v, Variant::INT, v);
			set(Variant::OP_DIVIDE, v, Variant::FLOAT, float_counterpart(v));
		}
		for (Type m : { Variant::TRANSFORM2D, Variant::TRANSFORM3D, Variant::BASIS, Variant::QUATERNION, Variant::COLOR }) {
			set(Variant::OP_DIVIDE, m, Variant::INT, m);
			set(Variant::OP_DIVIDE, m, Variant::FLOAT, m);
		}
		same(Variant::OP_DIVIDE, Variant::COLOR);

		// Remainder and formatting.
		set(Variant::OP_MODULE, Variant::INT, Variant::INT, Variant::INT);
		for (Type v : int_vectors) {
			same(Variant::OP_MODULE, v);
			set(Variant::OP_MODULE, v, Variant::INT, v);
		}
		for (Type format : texts) {
			for (Type t : all) {
				set(Variant::OP_MODULE, format, t, Variant::STRING);
			}
		}

		// Power, sign, shift and bitwise.
		numbers(Variant::OP_POWER);
		for (Type t : { Variant::INT, Variant::FLOAT, Variant::VECTOR2, Variant::VECTOR2I, Variant::VECTOR3,
					 Variant::VECTOR3I, Variant::VECTOR4, Variant::VECTOR4I, Variant::QUATERNION, Variant::PLANE,
					 Variant::COLOR }) {
			set(Variant::OP_NEGATE, t, Variant::NIL, t);
			set(Variant::OP_POSITIVE, t, Variant::NIL, t);
		}
		for (Op op : { Variant::OP_SHIFT_LEFT, Variant::OP_SHIFT_RIGHT, Variant::OP_BIT_AND, Variant::OP_BIT_OR,
					 Variant::OP_BIT_XOR }) {
			set(op, Variant::INT, Variant::INT, Variant::INT);
		}
		set(Variant::OP_BIT_NEGATE, Variant::INT, Variant::NIL, Variant::INT);

		// Equality: every type with itself, nil with everything, the number and text pairs.
		for (Op op : { Variant::OP_EQUAL, Variant::OP_NOT_EQUAL }) {
			for (Type t : all) {
				set(op, t, t, Variant::BOOL);
				set(op, Variant::NIL, t, Variant::BOOL);
				set(op, t, Variant::NIL, Variant::BOOL);
			}
			set(op, Variant::INT, Variant::FLOAT, Variant::BOOL);
			set(op, Variant::FLOAT, Variant::INT, Variant::BOOL);
			set(op, Variant::STRING, Variant::STRING_NAME, Variant::BOOL);
			set(op, Variant::STRING_NAME, Variant::STRING, Variant::BOOL);
		}

		// Orderings.
		for (Op op : { Variant::OP_LESS, Variant::OP_LESS_EQUAL, Variant::OP_GREATER, Variant::OP_GREATER_EQUAL }) {
			numbers(op, Variant::BOOL);
			for (Type t : { Variant::STRING, Variant::STRING_NAME, Variant::VECTOR2, Variant::VECTOR2I, Variant::VECTOR3,
						 Variant::VECTOR3I, Variant::VECTOR4, Variant::VECTOR4I, Variant::RID, Variant::ARRAY }) {
				set(op, t, t, Variant::BOOL);
			}
		}
		set(Variant::OP_LESS, Variant::BOOL, Variant::BOOL, Variant::BOOL);
		set(Variant::OP_GREATER, Variant::BOOL, Variant::BOOL, Variant::BOOL);

		// Logic.
		for (Type a : logic_types) {
			for (Type b : logic_types) {
				set(Variant::OP_OR, a, b, Variant::BOOL);
				if (a != Variant::NIL || b != Variant::NIL) {
					set(Variant::OP_AND, a, b, Variant::BOOL);
					set(Variant::OP_XOR, a, b, Variant::BOOL);
				}
			}
		}
		for (Type t : all) {
			set(Variant::OP_NOT, t, Variant::NIL, Variant::BOOL);
		}

		// Containment.
		for (Type a : texts) {
			for (Type b : texts) {
				set(Variant::OP_IN, a, b, Variant::BOOL);
			}
			set(Variant::OP_IN, a, Variant::PACKED_STRING_ARRAY, Variant::BOOL);
			set(Variant::OP_IN, a, Variant::OBJECT, Variant::BOOL);
		}
		for (Type t : all) {
			set(Variant::OP_IN, t, Variant::DICTIONARY, Variant::BOOL);
			set(Variant::OP_IN, t, Variant::ARRAY, Variant::BOOL);
		}
		for (Type array : { Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,
					 Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY }) {
			set(Variant::OP_IN, Variant::INT, array, Variant::BOOL);
			set(Variant::OP_IN, Variant::FLOAT, array, Variant::BOOL);
		}
		set(Variant::OP_IN, Variant::VECTOR2, Variant::PACKED_VECTOR2_ARRAY, Variant::BOOL);
		set(Variant::OP_IN, Variant::VECTOR3, Variant::PACKED_VECTOR3_ARRAY, Variant::BOOL);
		set(Variant::OP_IN, Variant::COLOR, Variant::PACKED_COLOR_ARRAY, Variant::BOOL);
		set(Variant::OP_IN, Variant::VECTOR4, Variant::PACKED_VECTOR4_ARRAY, Variant::BOOL);
	}

	int count(Op p_op) const {
		int total = 0;
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				total += cells[p_op][a][b] != Variant::NIL;
			}
		}
		return total;
	}

private:
	void set(Op p_op, Type p_a, Type p_b, Type p_result) { cells[p_op][p_a][p_b] = p_result; }
	void same(Op p_op, Type p_type) { set(p_op, p_type, p_type, p_type); }
	void both_orders(Op p_op, Type p_a, Type p_b) {
		set(p_op, p_a, p_b, p_b);
		set(p_op, p_b, p_a, p_b);
	}
	// The number pairs: INT with INT gives INT (or the given type), every other pair FLOAT.
	void numbers(Op p_op, Type p_result_type = Variant::NIL) {
		const bool comparison = p_result_type != Variant::NIL;
		set(p_op, Variant::INT, Variant::INT, comparison ? p_result_type : Variant::INT);
		set(p_op, Variant::INT, Variant::FLOAT, comparison ? p_result_type : Variant::FLOAT);
		set(p_op, Variant::FLOAT, Variant::INT, comparison ? p_result_type : Variant::FLOAT);
		set(p_op, Variant::FLOAT, Variant::FLOAT, comparison ? p_result_type : Variant::FLOAT);
	}
	static Type float_counterpart(Type p_vector) {
		switch (p_vector) {
			case Variant::VECTOR2I:
				return Variant::VECTOR2;
			case Variant::VECTOR3I:
				return Variant::VECTOR3;
			case Variant::VECTOR4I:
				return Variant::VECTOR4;
			default:
				return p_vector;
		}
	}
};

// Every (operator, left, right) triple: registered with exactly the listed return type and all three
// evaluators, or not at all.
TEST(VariantOp, RegisteredCellsAndReturnTypesAreExactlyTheList) {
	static const ExpectedCells expected;
	int registered = 0;
	for (int op = 0; op < Variant::OP_MAX; op++) {
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				const Type want = expected.cells[op][a][b];
				const Type got = Variant::get_operator_return_type(Op(op), Type(a), Type(b));
				const bool has_validated = Variant::get_validated_operator_evaluator(Op(op), Type(a), Type(b)) != nullptr;
				const bool has_pointer = Variant::get_ptr_operator_evaluator(Op(op), Type(a), Type(b)) != nullptr;
				const std::string cell = text_of(Variant::get_operator_name(Op(op))) + " (" +
						text_of(Variant::get_type_name(Type(a))) + ", " + text_of(Variant::get_type_name(Type(b))) + ")";
				EXPECT_EQ(text_of(Variant::get_type_name(got)), text_of(Variant::get_type_name(want))) << cell;
				EXPECT_EQ(has_validated, want != Variant::NIL) << cell;
				EXPECT_EQ(has_pointer, want != Variant::NIL) << cell;
				registered += got != Variant::NIL;
			}
		}
	}
	EXPECT_EQ(registered, 771);

	struct Count {
		Op op;
		int cells;
	};
	const Count counts[] = {
		{ Variant::OP_ADD, 27 },
		{ Variant::OP_SUBTRACT, 12 },
		{ Variant::OP_MULTIPLY, 74 },
		{ Variant::OP_DIVIDE, 33 },
		{ Variant::OP_MODULE, 85 },
		{ Variant::OP_POWER, 4 },
		{ Variant::OP_NEGATE, 11 },
		{ Variant::OP_POSITIVE, 11 },
		{ Variant::OP_SHIFT_LEFT, 1 },
		{ Variant::OP_BIT_NEGATE, 1 },
		{ Variant::OP_EQUAL, 119 },
		{ Variant::OP_NOT_EQUAL, 119 },
		{ Variant::OP_LESS, 15 },
		{ Variant::OP_LESS_EQUAL, 14 },
		{ Variant::OP_OR, 25 },
		{ Variant::OP_AND, 24 },
		{ Variant::OP_NOT, 39 },
		{ Variant::OP_IN, 100 },
	};
	for (const Count &count : counts) {
		EXPECT_EQ(expected.count(count.op), count.cells) << text_of(Variant::get_operator_name(count.op));
	}
}

TEST(VariantOp, ReturnTypesOfMixedPairs) {
	struct Case {
		Op op;
		Type left;
		Type right;
		Type result;
	};
	const Case cases[] = {
		{ Variant::OP_MULTIPLY, Variant::INT, Variant::VECTOR2I, Variant::VECTOR2I },
		{ Variant::OP_MULTIPLY, Variant::FLOAT, Variant::VECTOR2I, Variant::VECTOR2 },
		{ Variant::OP_DIVIDE, Variant::VECTOR2I, Variant::FLOAT, Variant::VECTOR2 },
		{ Variant::OP_DIVIDE, Variant::VECTOR2I, Variant::INT, Variant::VECTOR2I },
		{ Variant::OP_POWER, Variant::INT, Variant::INT, Variant::INT },
		{ Variant::OP_POWER, Variant::INT, Variant::FLOAT, Variant::FLOAT },
		{ Variant::OP_ADD, Variant::STRING_NAME, Variant::STRING_NAME, Variant::STRING },
		{ Variant::OP_MODULE, Variant::STRING_NAME, Variant::OBJECT, Variant::STRING },
		{ Variant::OP_MULTIPLY, Variant::INT, Variant::TRANSFORM2D, Variant::NIL },
		{ Variant::OP_MULTIPLY, Variant::FLOAT, Variant::BASIS, Variant::NIL },
		{ Variant::OP_MULTIPLY, Variant::PROJECTION, Variant::FLOAT, Variant::NIL },
		{ Variant::OP_DIVIDE, Variant::INT, Variant::VECTOR2, Variant::NIL },
		{ Variant::OP_MODULE, Variant::FLOAT, Variant::FLOAT, Variant::NIL },
		{ Variant::OP_LESS_EQUAL, Variant::BOOL, Variant::BOOL, Variant::NIL },
		{ Variant::OP_LESS, Variant::STRING, Variant::STRING_NAME, Variant::NIL },
		{ Variant::OP_AND, Variant::NIL, Variant::NIL, Variant::NIL },
		{ Variant::OP_IN, Variant::STRING, Variant::PACKED_BYTE_ARRAY, Variant::NIL },
		{ Variant::OP_IN, Variant::VECTOR2I, Variant::PACKED_VECTOR2_ARRAY, Variant::NIL },
		{ Variant::OP_NEGATE, Variant::RECT2, Variant::NIL, Variant::NIL },
		{ Variant::OP_NEGATE, Variant::PLANE, Variant::NIL, Variant::PLANE },
	};
	for (const Case &test_case : cases) {
		ReportCapture capture;
		EXPECT_EQ(Variant::get_operator_return_type(test_case.op, test_case.left, test_case.right), test_case.result)
				<< text_of(Variant::get_operator_name(test_case.op)) << " "
				<< text_of(Variant::get_type_name(test_case.left)) << " " << text_of(Variant::get_type_name(test_case.right));
		EXPECT_EQ(capture.count(), 0u);
	}
}

TEST(VariantOp, UnregisteredPairGivesNilAndInvalidWithoutReport) {
	Array held;
	held.push_back(int64_t(1));
	Variant result = held;
	bool valid = true;
	ReportCapture capture;
	Variant::evaluate(Variant::OP_ADD, Variant(int64_t(1)), Variant(String("a")), result, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_EQ(capture.count(), 0u);
	// The result's Array was released, not written to.
	EXPECT_EQ(held.size(), 1);
}

// A unary operator is evaluated with nil on the right; any other right operand has no cell.
TEST(VariantOp, UnaryOperatorsTakeNilOnTheRight) {
	expect_in_all_forms({ Variant::OP_NEGATE, Variant(int64_t(5)), Variant(), Variant(int64_t(-5)) });
	expect_unregistered(Variant::OP_NEGATE, Variant(int64_t(5)), Variant(int64_t(5)));
	expect_unregistered(Variant::OP_NOT, Variant(int64_t(0)), Variant(int64_t(0)));
}

TEST(VariantOp, ShortFormReturnsTheResult) {
	const Variant result = Variant::evaluate(Variant::OP_LESS, Variant(int64_t(1)), Variant(int64_t(2)));
	EXPECT_EQ(result.get_type(), Variant::BOOL);
	EXPECT_TRUE(bool(result));
	EXPECT_EQ(Variant::evaluate(Variant::OP_ADD, Variant(), Variant(Array())).get_type(), Variant::NIL);
}

// The Variant form gives the result its type first: what it held is released, a result already of
// that type keeps its payload, and a packed-array result gets a holder of its own.
TEST(VariantOp, VariantFormChangesTheResultType) {
	Array previous;
	previous.push_back(int64_t(1));
	const String text("text");
	for (const Variant &before : { Variant(previous), Variant(text), Variant(Transform2D()), Variant(int64_t(3)),
				 Variant(Vector3(1, 2, 3)), Variant(Color(1, 0, 0)), Variant(false) }) {
		Variant result = before;
		bool valid = false;
		Variant::evaluate(Variant::OP_LESS, Variant(int64_t(1)), Variant(int64_t(2)), result, valid);
		EXPECT_TRUE(valid);
		EXPECT_EQ(result.get_type(), Variant::BOOL);
		EXPECT_TRUE(bool(result));
	}
	EXPECT_EQ(previous.size(), 1);
	EXPECT_EQ(text_of(text), "text");

	const PackedInt32Array shared_array = { 1, 2 };
	const Variant shared(shared_array);
	Variant result = shared;
	bool valid = false;
	Variant::evaluate(Variant::OP_ADD, Variant(PackedInt32Array{ 7 }), Variant(PackedInt32Array{ 8 }), result, valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(PackedInt32Array(result), (PackedInt32Array{ 7, 8 }));
	EXPECT_EQ(PackedInt32Array(shared), (PackedInt32Array{ 1, 2 }));

	// A quaternion or colour result starts from its own default before the value is stored.
	result = Vector2(1, 1);
	Variant::evaluate(Variant::OP_ADD, Variant(Color(0, 0, 0, 0)), Variant(Color(0.5, 0, 0, 0)), result, valid);
	EXPECT_EQ(Color(result), Color(0.5, 0, 0, 0));
}

// The validated form writes only the value, into the payload of the type the result already holds.
TEST(VariantOp, ValidatedFormWritesOnlyTheValue) {
	const Variant::ValidatedOperatorEvaluator add =
			Variant::get_validated_operator_evaluator(Variant::OP_ADD, Variant::INT, Variant::INT);
	ASSERT_NE(add, nullptr);
	Variant result = int64_t(0);
	const Variant left(int64_t(40));
	const Variant right(int64_t(2));
	add(&left, &right, &result);
	EXPECT_EQ(result.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(result), 42);

	const Variant::ValidatedOperatorEvaluator less =
			Variant::get_validated_operator_evaluator(Variant::OP_LESS, Variant::INT, Variant::INT);
	result = false;
	less(&right, &left, &result);
	EXPECT_EQ(result.get_type(), Variant::BOOL);
	EXPECT_TRUE(bool(result));
}

TEST(VariantOp, PointerFormWorksOnRawValues) {
	const Variant::PtrOperatorEvaluator multiply =
			Variant::get_ptr_operator_evaluator(Variant::OP_MULTIPLY, Variant::VECTOR2, Variant::FLOAT);
	ASSERT_NE(multiply, nullptr);
	const Vector2 vector(1, 2);
	const double scale = 3;
	Vector2 product;
	multiply(&vector, &scale, &product);
	EXPECT_EQ(product, Vector2(3, 6));

	// A bool result is one byte; a unary operator needs no right operand.
	const Variant::PtrOperatorEvaluator logical_not =
			Variant::get_ptr_operator_evaluator(Variant::OP_NOT, Variant::INT, Variant::NIL);
	const int64_t zero = 0;
	uint8_t bytes[2] = { 0xAA, 0xAA };
	logical_not(&zero, nullptr, bytes);
	EXPECT_EQ(bytes[0], 1);
	EXPECT_EQ(bytes[1], 0xAA);
}

TEST(VariantOp, TruthValues) {
	constexpr double nan = std::numeric_limits<double>::quiet_NaN();
	Transform2D moved;
	moved.columns[2] = Vector2(1, 0);
	Array holding_nil;
	holding_nil.push_back(Variant());
	Object *object = memnew<Object>();
	const Variant live(object);
	struct Case {
		Variant value;
		bool truthy;
	};
	const Case cases[] = {
		{ Variant(), false },
		{ Variant(false), false },
		{ Variant(int64_t(0)), false },
		{ Variant(int64_t(-1)), true },
		{ Variant(0.0), false },
		{ Variant(-0.0), false },
		{ Variant(nan), true },
		{ Variant(String()), false },
		{ Variant(String("0")), true },
		{ Variant(Vector2(0, -0.0f)), false },
		{ Variant(Vector2(float(nan), 0)), true },
		{ Variant(Vector3i(0, 0, 1)), true },
		{ Variant(Color(0, 0, 0, 1)), false },
		{ Variant(Color(0, 0, 0, 0)), true },
		{ Variant(Quaternion()), false },
		{ Variant(Quaternion(0, 0, 0, 0)), true },
		{ Variant(Transform2D()), false },
		{ Variant(moved), true },
		{ Variant(StringName()), false },
		{ Variant(StringName("a")), true },
		{ Variant(Array()), false },
		{ Variant(holding_nil), true },
		{ Variant(PackedFloat32Array()), false },
		{ Variant(PackedFloat32Array{ 0 }), true },
		{ live, true },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(Variant::is_truthy(test_case.value), test_case.truthy)
				<< text_of(Variant::get_type_name(test_case.value.get_type())) << " " << text_of(test_case.value.stringify());
	}
	memdelete(object);
	EXPECT_FALSE(Variant::is_truthy(live));
}

} // namespace
