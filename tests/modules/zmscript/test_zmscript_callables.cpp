// Utility functions and remote-call methods as Callable values: identity, text, validity and calls.
#include "core/object/ref_counted.h"
#include "core/variant/callable.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_rpc_callable.h"
#include "modules/zmscript/zmscript_utility_callable.h"
#include "tests/modules/zmscript/zmscript_runtime_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZMScriptCallablesTest : public testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;

	static Callable utility(const char *p_name) { return Callable(memnew<ZMScriptUtilityCallable>(StringName(p_name))); }

	static Variant call(const Callable &p_callable, const std::vector<Variant> &p_args, CallableCallError &r_error) {
		std::vector<const Variant *> pointers;
		for (const Variant &argument : p_args) {
			pointers.push_back(&argument);
		}
		Variant result;
		p_callable.callp(pointers.data(), int(pointers.size()), result, r_error);
		return result;
	}

	// An invalid callable still answers its text, an invalid argument count and a direct call.
	static void expect_unusable(const Callable &p_callable, const char *p_text, Variant &r_result,
			CallableCallError &r_error) {
		const CallableCustom *custom = p_callable.get_custom();
		ASSERT_NE(custom, nullptr);
		EXPECT_FALSE(p_callable.is_valid());
		EXPECT_EQ(custom->get_as_text(), String(p_text));
		bool valid = true;
		EXPECT_EQ(custom->get_argument_count(valid), 0);
		EXPECT_FALSE(valid);
		custom->call(nullptr, 0, r_result, r_error);
	}
};

TEST_F(ZMScriptCallablesTest, UtilityCallablesOfBothScopes) {
	struct Case {
		const char *name;
		const char *text;
		int argument_count;
	};
	for (const Case &c : { Case{ "abs", "@GlobalScope::abs", 1 }, Case{ "len", "@ZMScript::len", 1 },
				 Case{ "range", "@ZMScript::range", 0 }, Case{ "Color8", "@ZMScript::Color8", 4 },
				 Case{ "char", "@ZMScript::char", 1 } }) {
		SCOPED_TRACE(c.name);
		const Callable callable = utility(c.name);
		EXPECT_TRUE(callable.is_valid());
		EXPECT_EQ(String(Variant(callable)), String(c.text));
		EXPECT_EQ(callable.get_method(), StringName(c.name));
		EXPECT_EQ(callable.get_object_id(), ObjectID());
		EXPECT_EQ(callable.get_argument_count(), c.argument_count);
		EXPECT_TRUE(callable == utility(c.name));
		EXPECT_EQ(callable.hash(), utility(c.name).hash());
	}
	EXPECT_FALSE(utility("abs") == utility("len"));

	CallableCallError error;
	EXPECT_EQ(call(utility("abs"), { -3 }, error), Variant(3));
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(call(utility("len"), { "four" }, error), Variant(4));
	EXPECT_EQ(call(utility("Color8"), { 0, 255, 0 }, error), Variant(Color(0, 1, 0, 1)));
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
}

TEST_F(ZMScriptCallablesTest, LanguageUtilityCallableRefusesTooFewArgumentsBeforeTheBodyReadsThem) {
	struct Case {
		const char *name;
		std::vector<Variant> args;
		int expected;
	};
	for (const Case &c : { Case{ "len", {}, 1 }, Case{ "is_instance_of", { 5 }, 2 }, Case{ "Color8", { 1, 2 }, 3 },
				 Case{ "convert", { 1 }, 2 } }) {
		SCOPED_TRACE(c.name);
		CallableCallError error;
		call(utility(c.name), c.args, error);
		EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
		EXPECT_EQ(error.expected, c.expected);
	}
	// The variadic ones take any count; extra arguments are not read.
	CallableCallError error;
	EXPECT_EQ(call(utility("range"), {}, error), Variant());
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(call(utility("len"), { "ab", 1, 2 }, error), Variant(2));
	// The engine's functions check their own counts.
	call(utility("abs"), {}, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
}

TEST_F(ZMScriptCallablesTest, UnknownUtilityNameMakesAnInvalidCallable) {
	ReportCapture capture;
	const Callable callable(memnew<ZMScriptUtilityCallable>(StringName("no_such_function")));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Unknown utility function \"no_such_function\".");
	EXPECT_EQ(capture.only().type, ERROR_TYPE_ERROR);
	Variant result;
	CallableCallError error;
	expect_unusable(callable, "<invalid scope>::no_such_function", result, error);
	EXPECT_EQ(result, Variant("Trying to call invalid utility function \"no_such_function\"."));
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);
}

TEST_F(ZMScriptCallablesTest, UtilityNamesUsedAsValuesFoldToUtilityCallables) {
	Error error = OK;
	const Ref<ZMScript> script =
			zm_runtime_script("extends RefCounted\nfunc values():\n\treturn [abs, len, abs]\n", &error);
	ASSERT_EQ(error, OK);
	CallableCallError call_error;
	const Variant made = script->_new(nullptr, 0, call_error);
	const Array values = made.get_validated_object()->callp(StringName("values"), nullptr, 0, call_error);
	ASSERT_EQ(values.size(), 3);
	const Callable first = values[0];
	ASSERT_TRUE(first.is_custom());
	EXPECT_NE(dynamic_cast<ZMScriptUtilityCallable *>(first.get_custom()), nullptr);
	EXPECT_EQ(String(values[1]), "@ZMScript::len");
	EXPECT_EQ(values[0], values[2]);
}

const char *const zmcallables_rpc_source = R"(extends RefCounted
var jumps = 0
@rpc
func jump(height):
	jumps += height
	return jumps
func walk():
	pass
@rpc("any_peer")
static func shout():
	return "shout"
)";

TEST_F(ZMScriptCallablesTest, RpcMethodReadAsValueCallsLocallyAndRefusesRemoteCallsOffNodes) {
	ReportCapture capture;
	Error error = OK;
	const Ref<ZMScript> script = zm_runtime_script(zmcallables_rpc_source, &error);
	ASSERT_EQ(error, OK);
	script->set_path("res://player.zm");
	CallableCallError call_error;
	const Variant made = script->_new(nullptr, 0, call_error);
	Object *object = made.get_validated_object();
	capture.clear();

	const Callable jump = object->get(StringName("jump"));
	ASSERT_TRUE(jump.is_custom());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Parameter \"node\" is null.");
	EXPECT_EQ(capture.only().message, "RPC can only be defined on class that extends Node.");
	EXPECT_EQ(String(Variant(jump)), "RefCounted(player.zm)::jump (rpc)");
	EXPECT_EQ(jump.get_method(), StringName("jump"));
	EXPECT_EQ(jump.get_object_id(), object->get_instance_id());
	EXPECT_EQ(jump.get_argument_count(), 1);
	EXPECT_TRUE(jump.is_valid());
	EXPECT_EQ(call(jump, { 3 }, call_error), Variant(3));
	EXPECT_EQ(call(jump, { 4 }, call_error), Variant(7));

	const Variant peer_args[1] = { 5 };
	const Variant *peer_pointers[1] = { &peer_args[0] };
	EXPECT_EQ(jump.rpcp(0, peer_pointers, 1, call_error), ERR_UNCONFIGURED);
	EXPECT_EQ(call_error.error, CallableCallError::CALL_NULL_INSTANCE);

	const Callable again = object->get(StringName("jump"));
	EXPECT_TRUE(jump == again);
	EXPECT_EQ(jump.hash(), again.hash());
	const Variant other = script->_new(nullptr, 0, call_error);
	EXPECT_FALSE(jump == Callable(other.get_validated_object()->get(StringName("jump"))));
	EXPECT_TRUE(Callable(object->get(StringName("walk"))).is_standard());

	script->global_name = StringName("Player");
	EXPECT_EQ(String(object->get(StringName("jump"))), "RefCounted(Player)::jump (rpc)");

	const Callable shout = Variant(script.ptr()).get_validated_object()->get(StringName("shout"));
	ASSERT_TRUE(shout.is_custom());
	EXPECT_EQ(call(shout, {}, call_error), Variant("shout"));
}

TEST_F(ZMScriptCallablesTest, RpcCallableOutlivesItsObjectSafely) {
	ReportCapture capture;
	Object *object = memnew<Object>();
	const ObjectID id = object->get_instance_id();
	const Callable callable(memnew<ZMScriptRPCCallable>(object, StringName("get_class")));
	EXPECT_EQ(String(Variant(callable)), "Object::get_class (rpc)");
	memdelete(object);
	EXPECT_EQ(callable.get_object_id(), id);
	Variant result;
	CallableCallError error;
	expect_unusable(callable, "::get_class (rpc)", result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);

	capture.clear();
	const Callable on_null(memnew<ZMScriptRPCCallable>(nullptr, StringName("jump")));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Parameter \"p_object\" is null.");
	EXPECT_FALSE(on_null.is_valid());
}

} // namespace
