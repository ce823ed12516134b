// The Callable methods as scripts call them: calls with any arguments, bound and unbound arguments,
// calls of null callables, and callables made for a value's own methods.
#include "core/math/vector2.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/counting_callable.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BuiltinMethodsCallable, BoundArgumentsFollowTheCallersOnes) {
	Array received;
	const Callable target = make_counting_callable([&received](const Variant **p_args, int p_count) {
		received.clear();
		for (int i = 0; i < p_count; i++) {
			received.push_back(*p_args[i]);
		}
		return Variant(p_count);
	});
	CallableCallError error;
	const Variant bound = call_builtin_with_error(target, "bind", { 1, 2 }, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	expect_same_value(call_builtin_with_error(bound, "call", { 0 }, error), 3);
	expect_same_value(received, Array({ 0, 1, 2 }));
	expect_same_value(call_builtin(bound, "get_bound_arguments"), Array({ 1, 2 }));
	expect_same_value(call_builtin(target, "bindv", { Array() }), target);
	expect_same_value(call_builtin(target, "callv", { Array({ "a", "b" }) }), 2);
	expect_same_value(received, Array({ "a", "b" }));
	EXPECT_EQ(int64_t(call_builtin(call_builtin_with_error(target, "bind", {}, error), "get_bound_arguments_count")), 0);

	const Variant unbound = call_builtin(target, "unbind", { 1 });
	expect_same_value(call_builtin_with_error(unbound, "call", { "a", "b" }, error), 1);
	expect_same_value(received, Array({ "a" }));
	ReportCapture capture;
	expect_same_value(call_builtin(target, "unbind", { 0 }), target);
	EXPECT_EQ(capture.only().message, "Amount of unbind() arguments must be 1 or greater.");
}

TEST(BuiltinMethodsCallable, NullCallablesAndValueMethods) {
	CallableCallError error;
	EXPECT_EQ(call_builtin_with_error(Callable(), "call", { 1 }, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);
	expect_same_value(call_builtin(Callable(), "callv", { Array() }), Variant());
	expect_method_cases({
			{ Callable(), "is_null", {}, true },
			{ Callable(), "is_valid", {}, false },
			{ Callable(), "get_object_id", {}, 0 },
	});
	EXPECT_EQ(call_builtin(Callable(), "get_object").get_validated_object(), nullptr);

	const Variant length = call_builtin_static(Variant::CALLABLE, "create", { Vector2(3, 4), StringName("length") });
	expect_method_cases({
			{ length, "is_custom", {}, true },
			{ length, "is_standard", {}, false },
			{ length, "get_method", {}, StringName("length") },
	});
	expect_same_value(call_builtin_with_error(length, "call", {}, error), 5.0);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);

	const Variant named = call_builtin_static(Variant::CALLABLE, "create", { Variant(), StringName("go") });
	expect_method_cases({ { named, "is_standard", {}, true }, { named, "is_null", {}, false }, { named, "is_valid", {}, false } });
	ReportCapture capture;
	expect_same_value(call_builtin_static(Variant::CALLABLE, "create", { Variant(), StringName() }), Callable());
	EXPECT_EQ(capture.only().message, "Method argument to Callable::create method must be a non-empty string.");
}

TEST(BuiltinMethodsCallable, RpcIdWantsAnIntegerPeerFirst) {
	CallableCallError error;
	call_builtin_with_error(Callable(), "rpc_id", {}, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 1);
	call_builtin_with_error(Callable(), "rpc_id", { "peer" }, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(error.expected, int(Variant::INT));
}

} // namespace
