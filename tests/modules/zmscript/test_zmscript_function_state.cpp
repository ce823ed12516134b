// Calls suspended by await: the saved frame, resumption by the signal, the completed chain,
// cancellation with the instance, and lambda callables with their captures.
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"
#include "tests/modules/zmscript/zmscript_runtime_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZMScriptFunctionStateTest : public testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;
	Ref<ZMScript> script;
	Ref<RefCounted> owner;

	void attach(const std::string &p_source) {
		Error error = OK;
		script = zm_runtime_script(p_source, &error);
		ASSERT_EQ(error, OK) << p_source;
		owner.instantiate();
		owner->set_script(Variant(script.ptr()));
		ASSERT_NE(owner->get_script_instance(), nullptr);
	}

	Variant call(const char *p_method, const Vector<Variant> &p_args = Vector<Variant>()) {
		Vector<const Variant *> pointers;
		for (const Variant &argument : p_args) {
			pointers.push_back(&argument);
		}
		CallableCallError error;
		return owner->callp(StringName(p_method), pointers.ptrw(), pointers.size(), error);
	}

	std::string text_of(const char *p_member) { return String(owner->get(p_member)).utf8().get_data(); }
};

const char *const zmstate_source = R"(extends RefCounted
signal ping
var log = []
func waiter():
	var value = await ping
	log.append(value)
	return "done"
func twice():
	var first = await ping
	var second = await ping
	log.append([first, second])
	return first + second
func outer():
	var inner_result = await twice()
	log.append("outer got " + str(inner_result))
	return inner_result
func plain():
	var value = await 5
	return value + 1
func on_completed(result):
	log.append("completed " + str(result))
)";

TEST_F(ZMScriptFunctionStateTest, AwaitValueFollowsTheSignalsArguments) {
	attach(zmstate_source);
	struct Case {
		Vector<Variant> emitted;
		const char *logged;
	};
	const Case cases[] = {
		{ {}, "[<null>]" },
		{ { 7 }, "[7]" },
		{ { 1, "b" }, "[[1, \"b\"]]" },
	};
	for (const Case &test : cases) {
		owner->set("log", Array());
		const Variant state = call("waiter");
		ASSERT_NE(Object::cast_to<ZMScriptFunctionState>(state.get_validated_object()), nullptr);
		Vector<const Variant *> pointers;
		for (const Variant &argument : test.emitted) {
			pointers.push_back(&argument);
		}
		owner->emit_signalp("ping", pointers.ptrw(), pointers.size());
		EXPECT_EQ(text_of("log"), test.logged);
		EXPECT_FALSE(owner->has_signal("ping") && Signal(owner.ptr(), "ping").has_connections())
				<< "the connection is one-shot";
	}
}

TEST_F(ZMScriptFunctionStateTest, ChainCompletesOnceWithTheFinalResult) {
	attach(zmstate_source);
	const Variant first_state = call("outer");
	ZMScriptFunctionState *outer_state = Object::cast_to<ZMScriptFunctionState>(first_state.get_validated_object());
	ASSERT_NE(outer_state, nullptr);
	EXPECT_TRUE(outer_state->is_valid(true));
	outer_state->connect("completed", Callable(owner.ptr(), "on_completed"));
	const Variant one = 1, two = 2;
	const Variant *arg_one = &one, *arg_two = &two;
	owner->emit_signalp("ping", &arg_one, 1);
	EXPECT_EQ(text_of("log"), "[]");
	owner->emit_signalp("ping", &arg_two, 1);
	EXPECT_EQ(text_of("log"), "[[1, 2], \"outer got 3\", \"completed 3\"]") << "one completed for the chain";
	EXPECT_FALSE(outer_state->is_valid()) << "a resumed state cannot resume again";
	ReportCapture capture;
	EXPECT_EQ(outer_state->resume(0).get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Parameter \"function\" is null.");
}

TEST_F(ZMScriptFunctionStateTest, AwaitingAPlainValueDoesNotSuspend) {
	attach(zmstate_source);
	EXPECT_EQ(int(call("plain")), 6);
}

TEST_F(ZMScriptFunctionStateTest, FreedInstanceCancelsItsPendingStates) {
	attach(zmstate_source);
	const Variant state_value = call("waiter");
	Ref<ZMScriptFunctionState> state(Object::cast_to<ZMScriptFunctionState>(state_value.get_validated_object()));
	ASSERT_TRUE(state.is_valid());
	Ref<RefCounted> emitter = owner;
	owner->set_script(Variant());
	EXPECT_TRUE(state->is_valid(false));
	EXPECT_FALSE(state->is_valid(true));
	EXPECT_EQ(state->state.stack_size, 0) << "the saved frame was released";
	EXPECT_FALSE(Signal(emitter.ptr(), "ping").has_connections());
	EXPECT_EQ(state->resume(1).get_type(), Variant::NIL);
}

TEST_F(ZMScriptFunctionStateTest, SignalCallbackArgumentErrors) {
	Ref<ZMScriptFunctionState> state;
	state.instantiate();
	CallableCallError error;
	state->_signal_callback(nullptr, 0, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 1);
	const Variant a = 1, b = 2;
	const Variant *arguments[] = { &a, &b };
	state->_signal_callback(arguments, 2, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(error.argument, 1);
	EXPECT_EQ(error.expected, int(Variant::OBJECT));
}

const char *const zmlambda_source = R"(extends RefCounted
var member = 10
func make():
	var a = 1
	var b = 2
	return func(x): return [a, b, x]
func make_self():
	return func(): return member
func make_shared():
	var list = []
	var add = func(v): list.append(v)
	add.call(1)
	add.call(2)
	return list
)";

TEST_F(ZMScriptFunctionStateTest, LambdaCapturesComeFirstAndErrorsCountTheCallersArguments) {
	attach(zmlambda_source);
	const Callable lambda = call("make");
	ASSERT_TRUE(lambda.is_valid());
	bool valid = false;
	EXPECT_EQ(lambda.get_custom()->get_argument_count(valid), 1);
	EXPECT_TRUE(valid);
	const Variant nine = 9;
	const Variant *argument = &nine;
	Variant result;
	CallableCallError error;
	lambda.callp(&argument, 1, result, error);
	EXPECT_EQ(String(result).utf8().get_data(), std::string("[1, 2, 9]"));
	lambda.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 1);
	EXPECT_EQ(lambda.get_custom()->get_as_text(), "<anonymous lambda>(lambda)") << "the compiler names anonymous lambdas";

	const Callable again = call("make");
	EXPECT_FALSE(again == lambda) << "each evaluation makes its own callable";
	const Callable copy = lambda;
	EXPECT_TRUE(copy == lambda);
	EXPECT_EQ(String(Variant(call("make_shared"))).utf8().get_data(), std::string("[1, 2]"));
}

TEST_F(ZMScriptFunctionStateTest, SelfLambdaRunsOnTheOwnerAndKeepsItAlive) {
	attach(zmlambda_source);
	Callable lambda = call("make_self");
	ASSERT_TRUE(lambda.is_valid());
	EXPECT_EQ(lambda.get_custom()->get_as_text(), "<anonymous lambda>(self lambda)");
	owner->set("member", 33);
	Variant result;
	CallableCallError error;
	lambda.callp(nullptr, 0, result, error);
	EXPECT_EQ(int(result), 33);
	const ObjectID id = owner->get_instance_id();
	owner = Ref<RefCounted>();
	EXPECT_NE(ObjectDB::get_instance(id), nullptr) << "the self lambda holds its reference-counted owner";
	lambda = Callable();
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST_F(ZMScriptFunctionStateTest, LambdaOfAReloadedScriptBecomesInvalidWhenItsFunctionIsGone) {
	attach(zmlambda_source);
	const Callable lambda = call("make");
	owner->set_script(Variant());
	script->set_source_code("extends RefCounted\nfunc make():\n\treturn 0\n");
	ASSERT_EQ(script->reload(), OK);
	EXPECT_FALSE(lambda.is_valid());
	EXPECT_EQ(lambda.get_custom()->get_as_text(), "<invalid lambda>");
	Variant result;
	CallableCallError error;
	lambda.get_custom()->call(nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);
}

} // namespace
