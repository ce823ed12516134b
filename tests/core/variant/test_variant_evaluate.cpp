// Variant operators: names, the range checks of evaluate, which operand pairs have an evaluator,
// and the comparison and logical results.
#include "core/variant/variant.h"

#include "core/math/color.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double NAN_DOUBLE = std::numeric_limits<double>::quiet_NaN();

class VariantEvaluate : public testing::Test {
protected:
	static void SetUpTestSuite() { StringName::setup(); }
	static void TearDownTestSuite() { StringName::cleanup(); }
};

std::string describe(Variant::Operator p_operator, const Variant &p_a, const Variant &p_b) {
	return text_of(p_a.stringify()) + " " + text_of(Variant::get_operator_name(p_operator)) + " " +
			text_of(p_b.stringify()) + " (" + text_of(Variant::get_type_name(p_a.get_type())) + ", " +
			text_of(Variant::get_type_name(p_b.get_type())) + ")";
}

TEST_F(VariantEvaluate, OperatorNames) {
	const char *const names[Variant::OP_MAX] = { "==", "!=", "<", "<=", ">", ">=", "+", "-", "*", "/", "unary-",
		"unary+", "%", "**", "<<", ">>", "&", "|", "^", "~", "and", "or", "xor", "not", "in" };
	for (int number = 0; number < Variant::OP_MAX; number++) {
		EXPECT_EQ(text_of(Variant::get_operator_name(Variant::Operator(number))), names[number]) << number;
	}
}

TEST_F(VariantEvaluate, OperatorNameOutOfRangeIsReported) {
	for (int number : { int(Variant::OP_MAX), -1 }) {
		ReportCapture capture;
		EXPECT_TRUE(Variant::get_operator_name(Variant::Operator(number)).is_empty());
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "get_operator_name");
		EXPECT_EQ(capture.only().error,
				"Index p_op = " + std::to_string(number) + " is out of bounds (OP_MAX = 25).");
	}
}

TEST_F(VariantEvaluate, OperatorOutOfRangeLeavesResultAndFlagUntouched) {
	for (int number : { int(Variant::OP_MAX), -1 }) {
		Variant result = String("kept");
		bool valid = true;
		ReportCapture capture;
		Variant::evaluate(Variant::Operator(number), Variant(int64_t(1)), Variant(int64_t(1)), result, valid);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "evaluate");
		EXPECT_EQ(capture.only().file, "core/variant/variant_op");
		EXPECT_EQ(capture.only().error,
				"Index p_op = " + std::to_string(number) + " is out of bounds (Variant::OP_MAX = 25).");
		EXPECT_TRUE(valid);
		EXPECT_EQ(text_of(result), "kept");
	}
}

TEST_F(VariantEvaluate, PairWithoutEvaluatorGivesNilAndInvalid) {
	Array held;
	held.push_back(int64_t(1));
	Variant result = held;
	bool valid = true;
	Variant::evaluate(Variant::OP_ADD, Variant(int64_t(1)), Variant(String("a")), result, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	// The result's old Array was released, not written to.
	EXPECT_EQ(held.size(), 1);

	// A unary operator takes nil on the right; any other right operand has no evaluator.
	valid = true;
	Variant::evaluate(Variant::OP_NOT, Variant(int64_t(0)), Variant(int64_t(0)), result, valid);
	EXPECT_FALSE(valid);
}

// The comparison and logical operators are registered for exactly these numbers of type pairs.
TEST_F(VariantEvaluate, RegisteredPairsPerOperator) {
	struct Case {
		Variant::Operator op;
		int pairs;
	};
	const Case cases[] = {
		{ Variant::OP_EQUAL, 119 },
		{ Variant::OP_NOT_EQUAL, 119 },
		{ Variant::OP_LESS, 15 },
		{ Variant::OP_GREATER, 15 },
		{ Variant::OP_LESS_EQUAL, 14 },
		{ Variant::OP_GREATER_EQUAL, 14 },
		{ Variant::OP_OR, 25 },
		{ Variant::OP_AND, 24 },
		{ Variant::OP_XOR, 24 },
		{ Variant::OP_NOT, 39 },
	};
	for (const Case &test_case : cases) {
		int pairs = 0;
		for (int left = 0; left < Variant::VARIANT_MAX; left++) {
			for (int right = 0; right < Variant::VARIANT_MAX; right++) {
				Variant result;
				bool valid = false;
				Variant::evaluate(test_case.op, Variant::make_default(Variant::Type(left)),
						Variant::make_default(Variant::Type(right)), result, valid);
				if (valid) {
					pairs++;
					EXPECT_EQ(result.get_type(), Variant::BOOL);
				} else {
					EXPECT_EQ(result.get_type(), Variant::NIL);
				}
			}
		}
		EXPECT_EQ(pairs, test_case.pairs) << text_of(Variant::get_operator_name(test_case.op));
	}
}

struct OperatorCase {
	Variant::Operator op;
	Variant a;
	Variant b;
	bool expected;
};

void expect_results(std::initializer_list<OperatorCase> p_cases) {
	for (const OperatorCase &test_case : p_cases) {
		Variant result = Array();
		bool valid = false;
		Variant::evaluate(test_case.op, test_case.a, test_case.b, result, valid);
		EXPECT_TRUE(valid) << describe(test_case.op, test_case.a, test_case.b);
		EXPECT_EQ(result.get_type(), Variant::BOOL) << describe(test_case.op, test_case.a, test_case.b);
		EXPECT_EQ(bool(result), test_case.expected) << describe(test_case.op, test_case.a, test_case.b);
	}
}

Array array_of(std::initializer_list<Variant> p_elements) {
	Array array;
	for (const Variant &element : p_elements) {
		array.push_back(element);
	}
	return array;
}

TEST_F(VariantEvaluate, Equality) {
	expect_results({
			{ Variant::OP_EQUAL, Variant(), Variant(), true },
			{ Variant::OP_NOT_EQUAL, Variant(), Variant(), false },
			{ Variant::OP_EQUAL, Variant(), Variant(int64_t(0)), false },
			{ Variant::OP_EQUAL, Variant(String()), Variant(), false },
			{ Variant::OP_NOT_EQUAL, Variant(int64_t(0)), Variant(), true },
			{ Variant::OP_EQUAL, Variant(int64_t(1)), Variant(1.0), true },
			{ Variant::OP_EQUAL, Variant(1.0), Variant(int64_t(1)), true },
			{ Variant::OP_NOT_EQUAL, Variant(1.5), Variant(int64_t(1)), true },
			{ Variant::OP_EQUAL, Variant(NAN_DOUBLE), Variant(NAN_DOUBLE), false },
			{ Variant::OP_NOT_EQUAL, Variant(NAN_DOUBLE), Variant(NAN_DOUBLE), true },
			{ Variant::OP_EQUAL, Variant(0.0), Variant(-0.0), true },
			{ Variant::OP_EQUAL, Variant(true), Variant(true), true },
			{ Variant::OP_NOT_EQUAL, Variant(true), Variant(false), true },
			{ Variant::OP_EQUAL, Variant(String("a")), Variant(StringName("a")), true },
			{ Variant::OP_EQUAL, Variant(StringName("a")), Variant(String("a")), true },
			{ Variant::OP_NOT_EQUAL, Variant(StringName("a")), Variant(String("b")), true },
			{ Variant::OP_EQUAL, Variant(StringName("a")), Variant(StringName("a")), true },
			{ Variant::OP_EQUAL, Variant(Vector2(1, 2)), Variant(Vector2(1, 2)), true },
			{ Variant::OP_EQUAL, Variant(Vector2i(1, 2)), Variant(Vector2i(2, 1)), false },
			{ Variant::OP_EQUAL, Variant(Color(1, 0, 0)), Variant(Color(1, 0, 0)), true },
			{ Variant::OP_EQUAL, Variant(Transform2D()), Variant(Transform2D()), true },
			{ Variant::OP_EQUAL, Variant(NodePath("a")), Variant(NodePath("a")), true },
			{ Variant::OP_EQUAL, Variant(RID::from_uint64(1)), Variant(RID::from_uint64(2)), false },
			{ Variant::OP_EQUAL, Variant(array_of({ int64_t(1) })), Variant(array_of({ int64_t(1) })), true },
			{ Variant::OP_NOT_EQUAL, Variant(array_of({ int64_t(1) })), Variant(array_of({ int64_t(2) })), true },
			{ Variant::OP_EQUAL, Variant(Dictionary()), Variant(Dictionary()), true },
			{ Variant::OP_EQUAL, Variant(PackedByteArray{ 1 }), Variant(PackedByteArray{ 1 }), true },
			{ Variant::OP_EQUAL, Variant(PackedStringArray{ String("a") }), Variant(PackedStringArray()), false },
	});
}

TEST_F(VariantEvaluate, ObjectsCompareByTheLiveObjectTheyName) {
	Object *first = memnew<Object>();
	Object *second = memnew<Object>();
	const Variant first_value(first);
	const Variant second_value(second);
	const Variant null_object(static_cast<Object *>(nullptr));
	expect_results({
			{ Variant::OP_EQUAL, first_value, Variant(first), true },
			{ Variant::OP_EQUAL, first_value, second_value, false },
			{ Variant::OP_EQUAL, first_value, Variant(), false },
			{ Variant::OP_NOT_EQUAL, Variant(), first_value, true },
			{ Variant::OP_EQUAL, null_object, Variant(), true },
			{ Variant::OP_EQUAL, Variant(), null_object, true },
	});
	memdelete(first);
	memdelete(second);
	// Freed objects name nothing: they equal nil and each other.
	expect_results({
			{ Variant::OP_EQUAL, first_value, Variant(), true },
			{ Variant::OP_EQUAL, first_value, second_value, true },
			{ Variant::OP_NOT_EQUAL, Variant(), second_value, false },
	});
}

TEST_F(VariantEvaluate, Ordering) {
	expect_results({
			{ Variant::OP_LESS, Variant(false), Variant(true), true },
			{ Variant::OP_GREATER, Variant(false), Variant(true), false },
			{ Variant::OP_LESS, Variant(int64_t(1)), Variant(1.5), true },
			{ Variant::OP_LESS_EQUAL, Variant(2.0), Variant(int64_t(2)), true },
			{ Variant::OP_GREATER_EQUAL, Variant(int64_t(-1)), Variant(int64_t(0)), false },
			{ Variant::OP_GREATER, Variant(int64_t(INT64_MAX)), Variant(int64_t(INT64_MAX - 1)), true },
			{ Variant::OP_LESS, Variant(NAN_DOUBLE), Variant(1.0), false },
			{ Variant::OP_LESS, Variant(String("ab")), Variant(String("b")), true },
			{ Variant::OP_GREATER_EQUAL, Variant(String("b")), Variant(String("b")), true },
			{ Variant::OP_LESS, Variant(StringName("a")), Variant(StringName("b")), true },
			{ Variant::OP_GREATER, Variant(StringName("a")), Variant(StringName("b")), false },
			{ Variant::OP_LESS_EQUAL, Variant(Vector2i(1, 2)), Variant(Vector2i(1, 2)), true },
			{ Variant::OP_GREATER, Variant(Vector3(1, 2, 3)), Variant(Vector3(1, 2, 2)), true },
			{ Variant::OP_LESS, Variant(Vector4i(0, 0, 0, 1)), Variant(Vector4i(0, 0, 1, 0)), true },
			{ Variant::OP_LESS, Variant(RID::from_uint64(1)), Variant(RID::from_uint64(2)), true },
			{ Variant::OP_GREATER_EQUAL, Variant(array_of({ int64_t(2) })), Variant(array_of({ int64_t(1), int64_t(5) })),
					true },
	});

	// Bools have only strict ordering; strings and names do not order against each other.
	for (const OperatorCase &absent : {
				 OperatorCase{ Variant::OP_LESS_EQUAL, Variant(false), Variant(true), false },
				 OperatorCase{ Variant::OP_LESS, Variant(String("a")), Variant(StringName("b")), false },
				 OperatorCase{ Variant::OP_LESS, Variant(Color()), Variant(Color()), false },
				 OperatorCase{ Variant::OP_GREATER, Variant(Rect2()), Variant(Rect2()), false },
		 }) {
		Variant result;
		bool valid = true;
		Variant::evaluate(absent.op, absent.a, absent.b, result, valid);
		EXPECT_FALSE(valid) << describe(absent.op, absent.a, absent.b);
	}
}

TEST_F(VariantEvaluate, LogicalOperatorsUseTruthValues) {
	Object *object = memnew<Object>();
	const Variant live(object);
	expect_results({
			{ Variant::OP_AND, Variant(true), Variant(int64_t(2)), true },
			{ Variant::OP_AND, Variant(NAN_DOUBLE), Variant(int64_t(0)), false },
			{ Variant::OP_AND, live, Variant(1.0), true },
			{ Variant::OP_OR, Variant(), Variant(), false },
			{ Variant::OP_OR, Variant(), Variant(-0.0), false },
			{ Variant::OP_OR, Variant(NAN_DOUBLE), Variant(), true },
			{ Variant::OP_XOR, Variant(true), Variant(int64_t(5)), false },
			{ Variant::OP_XOR, Variant(), live, true },
			{ Variant::OP_NOT, Variant(), Variant(), true },
			{ Variant::OP_NOT, Variant(Array()), Variant(), true },
			{ Variant::OP_NOT, Variant(String("x")), Variant(), false },
			{ Variant::OP_NOT, Variant(Color(0, 0, 0, 1)), Variant(), true },
	});
	memdelete(object);
	expect_results({ { Variant::OP_OR, live, Variant(false), false } });

	// Logical operators take no strings.
	Variant result;
	bool valid = true;
	Variant::evaluate(Variant::OP_AND, Variant(String("x")), Variant(true), result, valid);
	EXPECT_FALSE(valid);
}

TEST_F(VariantEvaluate, ShortFormReturnsTheResult) {
	const Variant result = Variant::evaluate(Variant::OP_LESS, Variant(int64_t(1)), Variant(int64_t(2)));
	EXPECT_EQ(result.get_type(), Variant::BOOL);
	EXPECT_TRUE(bool(result));
	EXPECT_EQ(Variant::evaluate(Variant::OP_ADD, Variant(), Variant(Array())).get_type(), Variant::NIL);
}

TEST_F(VariantEvaluate, TruthValues) {
	Transform2D moved;
	moved.columns[2] = Vector2(1, 0);
	Object *object = memnew<Object>();
	const Variant live(object);
	struct Case {
		Variant value;
		bool truthy;
	};
	const Case cases[] = {
		{ Variant(), false },
		{ Variant(0.0), false },
		{ Variant(-0.0), false },
		{ Variant(NAN_DOUBLE), true },
		{ Variant(Color(0, 0, 0, 1)), false },
		{ Variant(Color(0, 0, 0, 0)), true },
		{ Variant(Quaternion()), false },
		{ Variant(Quaternion(0, 0, 0, 0)), true },
		{ Variant(Transform2D()), false },
		{ Variant(moved), true },
		{ Variant(Array()), false },
		{ Variant(array_of({ Variant() })), true },
		{ Variant(PackedFloat32Array()), false },
		{ Variant(PackedFloat32Array{ 0 }), true },
		{ live, true },
	};
	for (const Case &test_case : cases) {
		EXPECT_EQ(Variant::is_truthy(test_case.value), test_case.truthy)
				<< text_of(Variant::get_type_name(test_case.value.get_type())) << " "
				<< text_of(test_case.value.stringify());
	}
	memdelete(object);
	EXPECT_FALSE(Variant::is_truthy(live));
}

} // namespace
