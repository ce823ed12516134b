// Expression: the language's values, grouping, calls and failures, seen through parse and execute.
#include "core/math/expression.h"

#include "core/math/vector2.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

// A base instance with a property, a const method, a setter, and calls that leave a trace.
class ExprProbe : public Object {
	ZMCLASS(ExprProbe, Object);

public:
	int64_t position = 7;
	std::vector<int64_t> trace;

	int64_t get_position() const { return position; }
	void set_position(int64_t p_position) { position = p_position; }
	int64_t twice(int64_t p_value) const { return p_value * 2; }
	// Records its argument and hands it back, to show the order of evaluation.
	int64_t mark(int64_t p_value) {
		trace.push_back(p_value);
		return p_value;
	}

protected:
	static void _bind_methods();
};

} // namespace

void ExprProbe::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_position"), &ExprProbe::get_position);
	ClassDB::bind_method(D_METHOD("set_position", "position"), &ExprProbe::set_position);
	ClassDB::bind_method(D_METHOD("twice", "value"), &ExprProbe::twice);
	ClassDB::bind_method(D_METHOD("mark", "value"), &ExprProbe::mark);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "position"), "set_position", "get_position");
}

namespace {

Vector<String> names_of(std::initializer_list<const char *> p_names) {
	Vector<String> names;
	for (const char *name : p_names) {
		names.push_back(String::utf8(name));
	}
	return names;
}

struct Outcome {
	Error parse_error = OK;
	Variant value;
	bool failed = false;
	std::string error_text;
};

// Parses and, when that works, executes without a report; the error text is the parse's or the run's.
Outcome run(const String &p_text, const Vector<String> &p_names = Vector<String>(), const Array &p_inputs = Array(),
		Object *p_base = nullptr, bool p_const_calls_only = false) {
	Ref<Expression> expression(memnew<Expression>());
	Outcome outcome;
	outcome.parse_error = expression->parse(p_text, p_names);
	if (outcome.parse_error == OK) {
		outcome.value = expression->execute(p_inputs, p_base, false, p_const_calls_only);
		outcome.failed = expression->has_execute_failed();
	}
	outcome.error_text = text_of(expression->get_error_text());
	return outcome;
}

// Same type and same value (NaN matching NaN), with both shown on failure.
void expect_same_result(const Variant &p_actual, const Variant &p_expected) {
	EXPECT_EQ(text_of(Variant::get_type_name(p_actual.get_type())), text_of(Variant::get_type_name(p_expected.get_type())))
			<< text_of(p_actual);
	EXPECT_TRUE(p_actual.hash_compare(p_expected)) << text_of(p_actual) << " vs " << text_of(p_expected);
}

class ExpressionTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ClassDB::register_class<Expression>();
		ClassDB::register_class<ExprProbe>();
	}
};

struct ValueRow {
	const char *text;
	Variant expected;
};

void expect_values(const std::vector<ValueRow> &p_rows) {
	for (const ValueRow &row : p_rows) {
		SCOPED_TRACE(row.text);
		const Outcome outcome = run(String::utf8(row.text));
		ASSERT_EQ(outcome.parse_error, OK) << outcome.error_text;
		ASSERT_FALSE(outcome.failed) << outcome.error_text;
		expect_same_result(outcome.value, row.expected);
	}
}

TEST_F(ExpressionTest, LiteralsReadAsTheirValues) {
	expect_values({
			{ "42", int64_t(42) },
			{ "0x1F", int64_t(31) },
			{ "0xfF", int64_t(255) },
			{ "0b101", int64_t(5) },
			// The base-2 digits stop at the first other digit; the rest is left unread.
			{ "0b102", int64_t(2) },
			{ "1e3", 1000.0 },
			{ ".5", 0.5 },
			{ "2.", 2.0 },
			{ "1.5e-2", 0.015 },
			{ "1e+5e", 100000.0 },
			{ "1e5+1", 100001.0 },
			{ "1_000", int64_t(1) },
			{ "true", true },
			{ "false", false },
			{ "null", Variant() },
			{ "PI", 3.141592653589793 },
			{ "TAU", 6.283185307179586 },
			{ "INF", std::numeric_limits<double>::infinity() },
			{ "-INF", -std::numeric_limits<double>::infinity() },
			{ "NAN", std::numeric_limits<double>::quiet_NaN() },
			{ " \t\r\n 3 \x01\x1f", int64_t(3) },
			{ "'single \"inner\"'", String("single \"inner\"") },
			{ "\"double 'inner'\"", String("double 'inner'") },
			{ "'a\\tb\\nc'", String("a\tb\nc") },
			{ "'\\b\\f\\r'", String("\b\f\r") },
			{ "'\\\\ \\' \\\" \\q'", String("\\ ' \" q") },
			{ "'line\nbreak'", String("line\nbreak") },
			{ "'\\u00e9'", String::utf8("é") },
			{ "'\\U01F600'", String::utf8("😀") },
			{ "'\\uD83D\\uDE00'", String::utf8("😀") },
			{ "'\\ud83d\\ude00!'", String::utf8("😀!") },
			{ "''", String() },
	});
}

// A prefix without digits is still a number: whatever the hexadecimal conversion makes of it.
TEST_F(ExpressionTest, BareHexPrefixIsConvertedAsItIs) {
	ReportCapture capture;
	const Outcome outcome = run("0x");
	ASSERT_EQ(outcome.parse_error, OK);
	expect_same_result(outcome.value, String("0x").hex_to_int());
}

TEST_F(ExpressionTest, OperatorsGroupByPriorityThenFromTheLeft) {
	expect_values({
			{ "1 + 2 * 3", int64_t(7) },
			{ "(1 + 2) * 3", int64_t(9) },
			{ "10 - 4 - 3", int64_t(3) },
			{ "100 / 10 / 5", int64_t(2) },
			{ "7 % 4 * 2", int64_t(6) },
			{ "-2 ** 2", int64_t(-4) },
			{ "2 ** 3 ** 2", int64_t(64) },
			{ "2 * 3 ** 2", int64_t(18) },
			{ "--3", int64_t(3) },
			{ "- -3", int64_t(3) },
			{ "1 << 2 + 1", int64_t(8) },
			{ "6 & 3 ^ 1 | 8", int64_t(11) },
			{ "1 | 2 ^ 3 & 1", int64_t(3) },
			{ "1 < 2 == true", true },
			{ "not 1 == 2", true },
			{ "not 1 in [1, 2]", false },
			{ "!false && !false", true },
			{ "true or false and false", true },
			{ "false and false or true", true },
			{ "true || false && false", true },
			{ "1 != 2 and 2 <= 2 and 3 >= 4 == false and 5 > 4", true },
			{ "true and not false", true },
			{ "-Vector2(3, 4).x", -3.0 },
			{ "8 >> 1 >> 1", int64_t(2) },
			{ "2 in [1, 2] or false", true },
	});
}

TEST_F(ExpressionTest, ContainersCallsAndConstructors) {
	Dictionary dictionary;
	dictionary[Variant(int64_t(1))] = "one";
	dictionary[Variant("two")] = int64_t(2);

	Dictionary replaced;
	replaced[Variant(int64_t(1))] = "second";

	expect_values({
			{ "[1, 'a', [2]]", array_of({ int64_t(1), "a", array_of({ int64_t(2) }) }) },
			{ "[1, 2,]", array_of({ int64_t(1), int64_t(2) }) },
			{ "[]", Array() },
			{ "{1: 'one', 'two': 2}", dictionary },
			{ "{1: 'one', 'two': 2,}", dictionary },
			{ "{1: 'first', 1: 'second'}", replaced },
			{ "{}", Dictionary() },
			{ "[10, 20, 30][1]", int64_t(20) },
			{ "{'k': [5, 6]}['k'][1]", int64_t(6) },
			{ "{'k': 5}.k", int64_t(5) },
			// A utility function's name after a period is an ordinary member name.
			{ "{'max': 4}.max", int64_t(4) },
			{ "Vector2(1, 2)", Vector2(1, 2) },
			{ "Vector2(1, 2).x", 1.0 },
			{ "Vector2(3, 4).length()", 5.0 },
			{ "Vector2(1, 2,)", Vector2(1, 2) },
			{ "'abcdef'.substr(2, 3)", String("cde") },
			{ "'abcdef'.substr(2,)", String("cdef") },
			{ "[{'k': [10, 20, 30]}][0].get('k')[2]", int64_t(30) },
			{ "abs(-3)", int64_t(3) },
			{ "max(1, 5, 3)", int64_t(5) },
			{ "max(1, 5, 3, 9, 2)", int64_t(9) },
			{ "Vector2(0, 2).normalized().normalized().y", 1.0 },
	});
}

TEST_F(ExpressionTest, InputsAreFoundByNameOrPosition) {
	const Outcome named = run("x * y + 1", names_of({ "x", "y" }), array_of({ int64_t(2), int64_t(3) }));
	ASSERT_EQ(named.parse_error, OK);
	expect_same_result(named.value, int64_t(7));

	const Outcome positional = run("$0 + $1", Vector<String>(), array_of({ int64_t(1), int64_t(2) }));
	expect_same_result(positional.value, int64_t(3));

	// The first of two equal names wins.
	const Outcome repeated = run("a", names_of({ "a", "a" }), array_of({ "first", "second" }));
	expect_same_result(repeated.value, "first");

	// Identifiers may use letters beyond ASCII.
	const Outcome unicode = run(String::utf8("größe * 2"), names_of({ "größe" }),
			array_of({ int64_t(21) }));
	expect_same_result(unicode.value, int64_t(42));

	const Outcome members = run("v.x + s.length() + d.key + list[1]", names_of({ "v", "s", "d", "list" }),
			array_of({ Vector2(1, 2), "abcd", Dictionary(), array_of({ int64_t(0), int64_t(100) }) }));
	// `d.key` on an empty dictionary is not a readable member.
	EXPECT_TRUE(members.failed);
	EXPECT_EQ(members.error_text, "Invalid named index 'key' for base type Dictionary");

	// A name the tokenizer classifies as a function, type or keyword never reaches the input names.
	for (const char *name : { "sin", "int", "true" }) {
		SCOPED_TRACE(name);
		const Outcome by_name = run(name, names_of({ name }), array_of({ int64_t(5) }));
		EXPECT_EQ(by_name.parse_error, name == std::string("true") ? OK : ERR_INVALID_PARAMETER);
		const Outcome by_position = run("$0 + 1", names_of({ name }), array_of({ int64_t(5) }));
		expect_same_result(by_position.value, int64_t(6));
	}
	EXPECT_EQ(run("sin", names_of({ "sin" }), array_of({ 1.0 })).error_text, "Expected '('");
}

TEST_F(ExpressionTest, TrailingTextAfterACompleteExpressionIsIgnored) {
	expect_same_result(run("1 2").value, int64_t(1));
	expect_same_result(run("a b", names_of({ "a" }), array_of({ "A" })).value, "A");
	expect_same_result(run("[1] ]").value, array_of({ int64_t(1) }));
	expect_same_result(run("1 + 2) * 10").value, int64_t(3));
}

struct ErrorRow {
	const char *text;
	const char *error;
};

TEST_F(ExpressionTest, ParseErrorsNameTheirCause) {
	const std::vector<ErrorRow> rows = {
		{ "", "Expected expression." },
		{ "   ", "Expected expression." },
		{ "a=b", "Expected '='" },
		{ "a = = b", "Expected '='" },
		{ "$", "Expected number after '$'" },
		{ "$x", "Expected number after '$'" },
		{ "'abc", "Unterminated String" },
		{ "\"abc'", "Unterminated String" },
		{ "'abc\\", "Unterminated String" },
		{ "'\\u12", "Unterminated String" },
		{ "'\\u12G4'", "Malformed hex constant in string" },
		{ "'\\U01F6x0'", "Malformed hex constant in string" },
		{ "'\\uD83D'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uD83Dx'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uD83D\\n'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uD83D\\uD83D'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uD83D\\u0041'", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ "'\\uDE00'", "Invalid UTF-16 sequence in string, unpaired trail surrogate" },
		{ "'a\\uDE00\\uD83D'", "Invalid UTF-16 sequence in string, unpaired trail surrogate" },
		{ "#", "Unexpected character." },
		{ "1 ? 2", "Unexpected character." },
		{ "1;", "Unexpected character." },
		{ "\\", "Unexpected character." },
		{ "`x`", "Unexpected character." },
		{ "[1 2]", "Expected ',' or ']'" },
		{ "[1", "Expected ',' or ']'" },
		{ "[,]", "Expected expression." },
		{ "{1 2}", "Expected ':'" },
		{ "{1: 2 3}", "Expected ',' or '}'" },
		{ "{1: 2", "Expected ',' or '}'" },
		{ "{,}", "Expected expression." },
		{ "(1", "Expected ')'" },
		{ "(1 2)", "Expected ')'" },
		{ "()", "Expected expression." },
		{ "f(1 2)", "Expected ',' or ')'" },
		{ "Vector2(1", "Expected ',' or ')'" },
		{ "f(,)", "Expected expression." },
		{ "int", "Expected '('" },
		{ "int 1", "Expected '('" },
		{ "abs", "Expected '('" },
		{ "sin(1, 2)", "Builtin func 'sin' expects 1 argument(s)." },
		{ "sin()", "Builtin func 'sin' expects 1 argument(s)." },
		{ "[1][0", "Expected ']' at end of index." },
		{ "[1][0 1]", "Expected ']' at end of index." },
		{ "[1][]", "Expected expression." },
		{ "x.int", "Expected identifier after '.'" },
		{ "x.'a'", "Expected identifier after '.'" },
		{ "x.", "Expected identifier after '.'" },
		{ "1 + not 2", "Unexpected two consecutive operators." },
		{ "1 in not 2", "Unexpected two consecutive operators." },
		{ "2 * -3 ** 2 + not 1", "Unexpected two consecutive operators." },
		{ "~1", "Expected expression." },
		{ "+1", "Expected expression." },
		{ "1 +", "Expected expression." },
		{ "1 * * 2", "Expected expression." },
		{ ")", "Expected expression." },
		{ "]", "Expected expression." },
		{ "}", "Expected expression." },
		{ ":", "Expected expression." },
		{ ",", "Expected expression." },
		{ ".", "Expected expression." },
		// Only the first message of a parse survives.
		{ "[1 2 'abc", "Expected ',' or ']'" },
		{ "(1 + $", "Expected number after '$'" },
		{ "sin(1, 2) + 'open", "Builtin func 'sin' expects 1 argument(s)." },
	};
	for (const ErrorRow &row : rows) {
		SCOPED_TRACE(row.text);
		const Outcome outcome = run(row.text);
		EXPECT_EQ(outcome.parse_error, ERR_INVALID_PARAMETER);
		EXPECT_EQ(outcome.error_text, row.error);
	}
}

// A unary operator where an operator is expected leaves two operands side by side, which the
// reduction cannot join: an internal check that also reports.
TEST_F(ExpressionTest, StrayUnaryOperatorBetweenOperandsIsReported) {
	for (const char *text : { "1 not 2", "1 ~ 2", "a ~ b ~ c" }) {
		SCOPED_TRACE(text);
		ReportCapture capture;
		const Outcome outcome = run(text);
		EXPECT_EQ(outcome.parse_error, ERR_INVALID_PARAMETER);
		EXPECT_EQ(outcome.error_text, "Yet another parser bug....");
		EXPECT_EQ(capture.only().error, "Method/function failed. Returning: nullptr");
		EXPECT_EQ(capture.only().message, "Yet another parser bug....");
	}
}

struct ExecutionErrorRow {
	const char *text;
	Array inputs;
	const char *error;
};

TEST_F(ExpressionTest, ExecutionErrorsNameTheirCause) {
	const std::vector<ExecutionErrorRow> rows = {
		{ "x * y + 1", array_of({ int64_t(2) }), "Invalid input 1 (not passed) in expression" },
		{ "$3", array_of({ int64_t(1) }), "Invalid input 3 (not passed) in expression" },
		// An index too large for 32 bits stays out of range rather than wrapping onto a passed input.
		{ "$4294967296", array_of({ int64_t(1) }), "Invalid input 2147483647 (not passed) in expression" },
		{ "self", Array(), "self can't be used because instance is null (not passed)" },
		{ "position", Array(), "self can't be used because instance is null (not passed)" },
		{ "f(1)", Array(), "self can't be used because instance is null (not passed)" },
		{ "'a' + 1", Array(), "Invalid operands to operator +, String and int." },
		{ "-'a'", Array(), "Invalid operands to operator unary-, String and Nil." },
		{ "not [1] % 2", Array(), "Invalid operands to operator %, Array and int." },
		{ "[1, 2][5]", Array(), "Invalid index of type int for base type Array" },
		{ "[1, 2]['a']", Array(), "Invalid index of type String for base type Array" },
		{ "Vector2(1, 2).z", Array(), "Invalid named index 'z' for base type Vector2" },
		{ "Vector2(1, 2).sin", Array(), "Invalid named index 'sin' for base type Vector2" },
		{ "Vector2(1, 2, 3)", Array(), "Invalid arguments to construct 'Vector2'" },
		{ "Color('not a colour', [])", Array(), "Invalid arguments to construct 'Color'" },
		{ "Vector2(1, 2).nope()", Array(), "On call to 'nope':" },
		{ "'abc'.substr()", Array(), "On call to 'substr':" },
		// The first failure ends the walk: later parts are not evaluated.
		{ "[$9, 'a' + 1]", array_of({ int64_t(0) }), "Invalid input 9 (not passed) in expression" },
	};
	for (const ExecutionErrorRow &row : rows) {
		SCOPED_TRACE(row.text);
		const Outcome outcome = run(row.text, names_of({ "x", "y" }), row.inputs);
		ASSERT_EQ(outcome.parse_error, OK) << outcome.error_text;
		EXPECT_TRUE(outcome.failed);
		EXPECT_EQ(outcome.error_text, row.error);
		expect_same_result(outcome.value, Variant());
	}
}

// The detail after the prefix is the call-error text of the failed call; a failing root step's own
// output is what a quiet execution returns.
TEST_F(ExpressionTest, FailedUtilityCallCarriesTheCallErrorText) {
	struct CallRow {
		const char *text;
		const char *function;
		std::vector<Variant> arguments;
	};
	const std::vector<CallRow> rows = {
		{ "max(1)", "max", { int64_t(1) } },
		{ "abs('a')", "abs", { "a" } },
	};
	for (const CallRow &row : rows) {
		SCOPED_TRACE(row.text);
		const Outcome outcome = run(row.text);
		ASSERT_EQ(outcome.parse_error, OK);
		EXPECT_TRUE(outcome.failed);

		std::vector<const Variant *> arguments;
		for (const Variant &argument : row.arguments) {
			arguments.push_back(&argument);
		}
		Variant direct;
		CallableCallError error;
		Variant::call_utility_function(row.function, &direct, arguments.data(), int(arguments.size()), error);
		ASSERT_NE(error.error, CallableCallError::CALL_OK);
		const std::string detail =
				text_of(Variant::get_call_error_text(row.function, arguments.data(), int(arguments.size()), error));
		EXPECT_FALSE(detail.empty());
		EXPECT_EQ(outcome.error_text, "Builtin call failed: " + detail);
		expect_same_result(outcome.value, direct);
	}
}

TEST_F(ExpressionTest, BaseInstanceServesNamesCallsAndSelf) {
	ExprProbe *probe = memnew<ExprProbe>();
	probe->position = 21;

	expect_same_result(run("position * 2", Vector<String>(), Array(), probe).value, int64_t(42));
	expect_same_result(run("self.position", Vector<String>(), Array(), probe).value, int64_t(21));
	expect_same_result(run("twice(position)", Vector<String>(), Array(), probe).value, int64_t(42));
	expect_same_result(run("self.twice(4)", Vector<String>(), Array(), probe).value, int64_t(8));
	expect_same_result(run("self", Vector<String>(), Array(), probe).value, Variant(probe));

	// An input of the same name hides the member.
	expect_same_result(run("position", names_of({ "position" }), array_of({ "input" }), probe).value, "input");

	// A method that changes its base is refused when only const calls are allowed.
	const Outcome refused = run("set_position(5)", Vector<String>(), Array(), probe, true);
	EXPECT_TRUE(refused.failed);
	EXPECT_EQ(refused.error_text, "On call to 'set_position':");
	EXPECT_EQ(probe->position, 21);
	const Outcome allowed = run("set_position(5)", Vector<String>(), Array(), probe, false);
	EXPECT_FALSE(allowed.failed) << allowed.error_text;
	EXPECT_EQ(probe->position, 5);
	// A const method still runs under the restriction.
	expect_same_result(run("twice(3)", Vector<String>(), Array(), probe, true).value, int64_t(6));

	memdelete(probe);
}

TEST_F(ExpressionTest, EvaluationIsDepthFirstLeftToRightWithoutShortCircuit) {
	struct OrderRow {
		const char *text;
		std::vector<int64_t> trace;
	};
	const std::vector<OrderRow> rows = {
		{ "mark(1) + mark(2) * mark(3)", { 1, 2, 3 } },
		{ "mark(1) * mark(2) + mark(3)", { 1, 2, 3 } },
		{ "mark(0) and mark(2)", { 0, 2 } },
		{ "mark(1) or mark(2)", { 1, 2 } },
		{ "{mark(1): mark(2), mark(3): mark(4)}", { 1, 2, 3, 4 } },
		{ "[mark(1), mark(2)][mark(0)]", { 1, 2, 0 } },
		{ "Vector2(mark(1), mark(2)).x + max(mark(3), mark(4))", { 1, 2, 3, 4 } },
		// The first failure stops the walk.
		{ "[mark(1), $5, mark(2)]", { 1 } },
		{ "mark(1) + 'a' + mark(2)", { 1 } },
	};
	for (const OrderRow &row : rows) {
		SCOPED_TRACE(row.text);
		ExprProbe *probe = memnew<ExprProbe>();
		run(row.text, Vector<String>(), Array(), probe);
		EXPECT_EQ(probe->trace, row.trace);
		memdelete(probe);
	}
}

TEST_F(ExpressionTest, ExecuteReportsAndRemembersFailures) {
	Ref<Expression> expression(memnew<Expression>());

	// Never parsed: refused, and the refusal is not an execution failure.
	{
		ReportCapture capture;
		expect_same_result(expression->execute(), Variant());
		EXPECT_EQ(capture.only().error, "Condition \"error_set\" is true. Returning: Variant()");
		EXPECT_EQ(capture.only().message, "There was previously a parse error: .");
		EXPECT_FALSE(expression->has_execute_failed());
	}

	ASSERT_EQ(expression->parse("$0 * 2"), OK);
	{
		ReportCapture capture;
		expect_same_result(expression->execute(), Variant());
		EXPECT_TRUE(expression->has_execute_failed());
		EXPECT_EQ(capture.only().error, "Condition \"p_show_error\" is true. Returning: Variant()");
		EXPECT_EQ(capture.only().message, "Invalid input 0 (not passed) in expression");
	}
	{
		ReportCapture capture;
		expression->execute(Array(), nullptr, false);
		EXPECT_EQ(capture.count(), 0u);
		EXPECT_TRUE(expression->has_execute_failed());
	}

	// A later success clears the flag but leaves the last message readable.
	expect_same_result(expression->execute(array_of({ int64_t(4) })), int64_t(8));
	EXPECT_FALSE(expression->has_execute_failed());
	EXPECT_EQ(text_of(expression->get_error_text()), "Invalid input 0 (not passed) in expression");

	// A parse clears the message but not the failure flag.
	expression->execute(Array(), nullptr, false);
	ASSERT_EQ(expression->parse("1"), OK);
	EXPECT_TRUE(expression->has_execute_failed());
	EXPECT_EQ(text_of(expression->get_error_text()), "");

	// A failed parse refuses execution again, naming the parse error.
	ASSERT_EQ(expression->parse("(1"), ERR_INVALID_PARAMETER);
	{
		ReportCapture capture;
		expect_same_result(expression->execute(), Variant());
		EXPECT_EQ(capture.only().message, "There was previously a parse error: Expected ')'.");
	}

	// And a good parse after it works again with the new tree.
	ASSERT_EQ(expression->parse("'again'"), OK);
	expect_same_result(expression->execute(), "again");
}

TEST_F(ExpressionTest, OneParseServesManyExecutions) {
	Ref<Expression> expression(memnew<Expression>());
	ASSERT_EQ(expression->parse("a * b - 1", names_of({ "a", "b" })), OK);
	for (int64_t a = -3; a <= 3; a++) {
		const Variant result = expression->execute(array_of({ a, int64_t(5) }), nullptr, false);
		expect_same_result(result, a * 5 - 1);
	}
	// Values of another type go through the same tree.
	expect_same_result(expression->execute(array_of({ 0.5, 4.0 }), nullptr, false), 1.0);
}

TEST_F(ExpressionTest, ScriptInterfaceIsRegistered) {
	struct MethodRow {
		const char *name;
		int arguments;
		bool is_const;
		std::vector<Variant> defaults;
	};
	const std::vector<MethodRow> rows = {
		{ "parse", 2, false, { PackedStringArray() } },
		{ "execute", 4, false, { Array(), Variant(), true, false } },
		{ "has_execute_failed", 0, true, {} },
		{ "get_error_text", 0, true, {} },
	};
	List<MethodInfo> methods;
	ClassDB::get_method_list("Expression", &methods, true);
	std::vector<std::string> names;
	for (const MethodInfo &method : methods) {
		names.push_back(text_of(method.name));
	}
	EXPECT_EQ(names, (std::vector<std::string>{ "parse", "execute", "has_execute_failed", "get_error_text" }));
	EXPECT_EQ(text_of(ClassDB::get_parent_class("Expression")), "RefCounted");

	for (const MethodRow &row : rows) {
		SCOPED_TRACE(row.name);
		MethodBind *bind = ClassDB::get_method("Expression", row.name);
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_argument_count(), row.arguments);
		EXPECT_EQ(bind->is_const(), row.is_const);
		ASSERT_EQ(bind->get_default_argument_count(), int32_t(row.defaults.size()));
		for (size_t i = 0; i < row.defaults.size(); i++) {
			const Variant *value = bind->get_default_argument_ptr(row.arguments - int(row.defaults.size()) + int(i));
			ASSERT_NE(value, nullptr);
			expect_same_result(*value, row.defaults[i]);
		}
	}

	// Called by name as a script would, relying on the defaults.
	Object *object = ClassDB::instantiate("Expression");
	ASSERT_NE(object, nullptr);
	Ref<Expression> expression(Object::cast_to<Expression>(object));
	ASSERT_TRUE(expression.is_valid());
	CallableCallError error;
	const Variant text("x + 1");
	const Variant input_names(names_of({ "x" }));
	const Variant *parse_arguments[] = { &text, &input_names };
	expect_same_result(object->callp("parse", parse_arguments, 2, error), int64_t(OK));
	ASSERT_EQ(error.error, CallableCallError::CALL_OK);
	const Variant inputs(array_of({ int64_t(41) }));
	const Variant *execute_arguments[] = { &inputs };
	expect_same_result(object->callp("execute", execute_arguments, 1, error), int64_t(42));
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	expect_same_result(object->callp("has_execute_failed", nullptr, 0, error), false);
}

// Inputs far beyond what anyone types must still give a value or an error, never a crash.
TEST_F(ExpressionTest, DeepNestingAndLongChainsAreHandled) {
	constexpr int DEPTH = 100000;
	std::string parens(DEPTH, '(');
	parens += "1";
	parens += std::string(DEPTH, ')');
	expect_same_result(run(parens.c_str()).value, int64_t(1));

	std::string minuses(DEPTH + 1, '-');
	minuses += "1";
	expect_same_result(run(minuses.c_str()).value, int64_t(-1));

	// A long flat chain of mixed priorities folds in time linear in its length.
	constexpr int CHAIN = 50000;
	std::string sum = "0";
	int64_t expected = 0;
	for (int i = 0; i < CHAIN; i++) {
		sum += "+3*2-8/4";
		expected += 3 * 2 - 8 / 4;
	}
	expect_same_result(run(sum.c_str()).value, expected);

	std::string calls;
	for (int i = 0; i < DEPTH; i++) {
		calls += "abs(";
	}
	calls += "-5";
	calls += std::string(DEPTH, ')');
	expect_same_result(run(calls.c_str()).value, int64_t(5));

	const std::string unclosed(DEPTH, '[');
	const Outcome open = run(unclosed.c_str());
	EXPECT_EQ(open.parse_error, ERR_INVALID_PARAMETER);
	EXPECT_EQ(open.error_text, "Expected expression.");

	constexpr int ARRAY_DEPTH = 2000;
	std::string nested = std::string(ARRAY_DEPTH, '[') + std::string(ARRAY_DEPTH, ']');
	const Outcome arrays = run(nested.c_str());
	EXPECT_FALSE(arrays.failed);
	EXPECT_EQ(arrays.value.get_type(), Variant::ARRAY);
}

// Arbitrary code points (controls, quotes, surrogates, 0) give a tree or one of the known messages.
TEST_F(ExpressionTest, ArbitraryTextGivesAValueOrAKnownError) {
	const std::vector<std::string> known = {
		"Expected '='",
		"Expected number after '$'",
		"Unterminated String",
		"Malformed hex constant in string",
		"Invalid UTF-16 sequence in string, unpaired lead surrogate",
		"Invalid UTF-16 sequence in string, unpaired trail surrogate",
		"Unexpected character.",
		"Expected ':'",
		"Expected ',' or '}'",
		"Expected ',' or ']'",
		"Expected ')'",
		"Expected ',' or ')'",
		"Expected '('",
		"Expected expression.",
		"Expected ']' at end of index.",
		"Expected identifier after '.'",
		"Unexpected two consecutive operators.",
		"Yet another parser bug....",
	};
	// The pieces bias the text towards what the tokenizer and parser react to.
	const std::vector<std::u32string> pieces = {
		U"(", U")", U"[", U"]", U"{", U"}", U",", U":", U".", U"+", U"-", U"*", U"**", U"/", U"%", U"<",
		U"<<", U">=", U"==", U"=", U"!", U"&&", U"|", U"^", U"~", U"$", U"$1", U"'", U"\"", U"\\", U"\\u",
		U"\\uD83D", U"\\uDE00", U"0x", U"0b", U"1", U"2.5", U"1e", U"e", U"a", U"x", U"self", U"not", U"in",
		U"and", U"or", U"null", U"NAN", U"int", U"Vector2", U"abs", U"max", U"sin", U" ", U"\t",
		U"\x01", U"#", U"\u00e9", U"\U0001F600", U"\xD800",
	};
	uint64_t state = 0x9E3779B97F4A7C15ull;
	const auto next_random = [&state]() {
		state ^= state << 13;
		state ^= state >> 7;
		state ^= state << 17;
		return state;
	};

	// Some conversions of number texts report; keep them off the test output.
	ReportCapture capture;
	for (int round = 0; round < 3000; round++) {
		std::u32string text;
		const int length = int(next_random() % 24);
		for (int i = 0; i < length; i++) {
			text += pieces[next_random() % pieces.size()];
		}
		Ref<Expression> expression(memnew<Expression>());
		const Error error = expression->parse(String(text.c_str()), names_of({ "x" }));
		if (error != OK) {
			EXPECT_EQ(error, ERR_INVALID_PARAMETER);
			const std::string message = text_of(expression->get_error_text());
			EXPECT_NE(std::find(known.begin(), known.end(), message), known.end()) << message;
			continue;
		}
		expression->execute(array_of({ int64_t(3) }), nullptr, false);
		if (expression->has_execute_failed()) {
			EXPECT_FALSE(expression->get_error_text().is_empty());
		}
	}
}

} // namespace
