// Bind and unbind wrappers: the argument lists reaching the target through nested layers, the bound
// and unbound counts they report, and the identity they share with the Callable they wrap.
#include "core/variant/callable_bind.h"

#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"
#include "tests/core/variant/call_target.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CallableBindTest : public CallTargetTest {
protected:
	Callable record_callable() { return Callable(make_target(), StringName("record")); }

	// Calls with the given integers and gives the integers that reached the target.
	std::vector<int64_t> reached(const Callable &p_callable, const std::vector<int64_t> &p_arguments) {
		std::vector<Variant> values(p_arguments.begin(), p_arguments.end());
		std::vector<const Variant *> pointers;
		for (const Variant &value : values) {
			pointers.push_back(&value);
		}
		log.clear();
		Variant result;
		Callable::CallError error;
		p_callable.callp(pointers.data(), int(pointers.size()), result, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		return only_call_integers();
	}
};

Callable bind_values(const Callable &p_callable, const std::vector<int64_t> &p_values) {
	std::vector<Variant> values(p_values.begin(), p_values.end());
	std::vector<const Variant *> pointers;
	for (const Variant &value : values) {
		pointers.push_back(&value);
	}
	return p_callable.bindp(pointers.data(), int(pointers.size()));
}

std::vector<int64_t> integers_of(const Array &p_array) {
	std::vector<int64_t> values;
	for (int i = 0; i < p_array.size(); i++) {
		values.push_back(int64_t(p_array[i]));
	}
	return values;
}

TEST_F(CallableBindTest, LayersAdjustTheArgumentsAndTheCounts) {
	const int64_t a = 101;
	const int64_t b = 102;
	struct Case {
		const char *name;
		std::function<Callable(const Callable &)> derive;
		std::vector<int64_t> call_with;
		std::vector<int64_t> reaches;
		int bound_count;
		int unbound_count;
		std::vector<int64_t> bound_arguments;
	};
	const Case cases[] = {
		{ "bind (1)", [](const Callable &c) { return bind_values(c, { 1 }); }, { 9 }, { 9, 1 }, 1, 0, { 1 } },
		{ "bind (1) then (2)", [](const Callable &c) { return bind_values(bind_values(c, { 1 }), { 2 }); }, { 9 },
				{ 9, 2, 1 }, 2, 0, { 2, 1 } },
		{ "bind (a, b) then unbind 1", [&](const Callable &c) { return bind_values(c, { a, b }).unbind(1); },
				{ 9, 8 }, { 9, a, b }, 2, 1, { a, b } },
		{ "unbind 2 then bind (a, b)", [&](const Callable &c) { return bind_values(c.unbind(2), { a, b }); }, { 9 },
				{ 9 }, 0, 0, {} },
		{ "unbind 2 then bind (a)", [&](const Callable &c) { return bind_values(c.unbind(2), { a }); }, { 9, 8 },
				{ 9 }, 0, 1, {} },
		{ "unbind 1 then bind (a, b)", [&](const Callable &c) { return bind_values(c.unbind(1), { a, b }); }, { 9 },
				{ 9, a }, 1, 0, { a } },
		{ "bind (1), unbind 1, bind (a, b)",
				[&](const Callable &c) { return bind_values(bind_values(c, { 1 }).unbind(1), { a, b }); }, { 9 },
				{ 9, a, 1 }, 2, 0, { a, 1 } },
		{ "unbind 1 then unbind 2", [](const Callable &c) { return c.unbind(1).unbind(2); }, { 9, 8, 7, 6 }, { 9 },
				0, 3, {} },
	};
	const Callable target = record_callable();
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const Callable derived = c.derive(target);
		EXPECT_EQ(reached(derived, c.call_with), c.reaches);
		EXPECT_EQ(derived.get_bound_arguments_count(), c.bound_count);
		EXPECT_EQ(derived.get_unbound_arguments_count(), c.unbound_count);
		EXPECT_EQ(integers_of(derived.get_bound_arguments()), c.bound_arguments);
	}
}

TEST_F(CallableBindTest, UnbindWithTooFewArgumentsLeavesTheResult) {
	const Callable callable = record_callable().unbind(2);
	const Variant only = int64_t(1);
	const Variant *arguments[] = { &only };
	Variant result = int64_t(77);
	Callable::CallError error;
	error.argument = 5;
	callable.callp(arguments, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 2);
	EXPECT_EQ(error.argument, 5);
	EXPECT_EQ(int64_t(result), 77);
	EXPECT_TRUE(log.empty());

	error = Callable::CallError();
	EXPECT_EQ(callable.rpcp(1, arguments, 1, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 2);
}

TEST_F(CallableBindTest, DegenerateDerivations) {
	const Callable source = record_callable();

	ReportCapture capture;
	const Callable unbound_none = source.unbind(0);
	EXPECT_TRUE(unbound_none == source);
	EXPECT_TRUE(unbound_none.is_standard());
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "unbind");
	EXPECT_EQ(report.file, "core/variant/callable");
	EXPECT_EQ(report.error, "Condition \"p_argcount <= 0\" is true. Returning: Callable(*this)");
	EXPECT_EQ(report.message, "Amount of unbind() arguments must be 1 or greater.");

	const Callable from_empty_array = source.bindv(Array());
	EXPECT_TRUE(from_empty_array == source);
	EXPECT_TRUE(from_empty_array.is_standard());

	const Callable bound_nothing = source.bindp(nullptr, 0);
	EXPECT_TRUE(bound_nothing.is_custom());
	EXPECT_TRUE(bound_nothing != source);
	EXPECT_EQ(bound_nothing.get_bound_arguments_count(), 0);
}

TEST_F(CallableBindTest, BindvTakesTheArrayElementsInOrder) {
	const Callable callable = record_callable().bindv(Array({ int64_t(3), int64_t(4) }));
	EXPECT_EQ(reached(callable, { 1 }), (std::vector<int64_t>{ 1, 3, 4 }));
	EXPECT_EQ(integers_of(callable.get_bound_arguments()), (std::vector<int64_t>{ 3, 4 }));
}

TEST_F(CallableBindTest, BoundValuesCountButAreNotCompared) {
	const Callable source = record_callable();
	const Callable with_one = bind_values(source, { 1 });
	const Callable with_two = bind_values(source, { 2 });
	const Callable with_pair = bind_values(source, { 1, 2 });
	EXPECT_TRUE(with_one == with_two);
	EXPECT_EQ(with_one.hash(), with_two.hash());
	EXPECT_TRUE(with_one != with_pair);
	EXPECT_TRUE(with_one < with_pair);
	EXPECT_FALSE(with_pair < with_one);
	EXPECT_FALSE(with_one < with_two);

	EXPECT_TRUE(source.unbind(1) == source.unbind(1));
	EXPECT_TRUE(source.unbind(1) != source.unbind(2));
	EXPECT_TRUE(source.unbind(1) < source.unbind(2));
	// Binds and unbinds are different families: never equal, ordered one way only.
	EXPECT_TRUE(with_one != source.unbind(1));
	EXPECT_NE(with_one < source.unbind(1), source.unbind(1) < with_one);
}

TEST_F(CallableBindTest, WrappersOfDifferentTargetsFollowTheTargetsOrder) {
	const Callable first = record_callable();
	const Callable second = record_callable();
	ASSERT_TRUE(first < second);
	EXPECT_TRUE(bind_values(first, { 1, 2 }) < bind_values(second, { 1 }));
	EXPECT_FALSE(bind_values(second, { 1 }) < bind_values(first, { 1, 2 }));
	EXPECT_TRUE(first.unbind(3) < second.unbind(1));
}

TEST_F(CallableBindTest, QueriesAnswerThroughTheLayers) {
	Object *target = make_target();
	const Callable source(target, StringName("record"));
	const Callable stack = bind_values(bind_values(source, { 1 }).unbind(2), { 5, 6, 7 });

	EXPECT_EQ(stack.hash(), source.hash());
	EXPECT_EQ(text_of(stack), text_of(source));
	EXPECT_TRUE(stack.get_method() == StringName("record"));
	EXPECT_EQ(stack.get_object(), target);
	EXPECT_EQ(stack.get_object_id(), target->get_instance_id());
	EXPECT_TRUE(stack.is_valid());
	EXPECT_TRUE(*stack.get_comparison_base() == source);
	EXPECT_TRUE(*source.unbind(1).get_comparison_base() == source);
}

TEST_F(CallableBindTest, ArgumentCountsAreNotClamped) {
	const Callable source = record_callable();
	bool valid = false;
	EXPECT_EQ(bind_values(source, { 1, 2, 3 }).get_argument_count(&valid), -2);
	EXPECT_TRUE(valid);
	EXPECT_EQ(source.unbind(2).get_argument_count(), 3);
	EXPECT_EQ(bind_values(source.unbind(2), { 1 }).get_argument_count(), 2);

	const Callable missing = Callable(make_target(), StringName("missing"));
	valid = true;
	EXPECT_EQ(bind_values(missing, { 1 }).get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
	EXPECT_EQ(missing.unbind(1).get_argument_count(), 0);
}

TEST_F(CallableBindTest, WrappersOfAFreedTargetAreInvalidAndCallNothing) {
	Object *target = make_target();
	const Callable stack = bind_values(Callable(target, StringName("record")), { 1 }).unbind(1);
	free_target(target);
	EXPECT_FALSE(stack.is_valid());
	EXPECT_EQ(stack.get_object(), nullptr);
	EXPECT_EQ(text_of(stack), "null::record");

	const Variant argument = int64_t(1);
	const Variant *arguments[] = { &argument };
	Variant result = int64_t(3);
	Callable::CallError error;
	stack.callp(arguments, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_NULL_INSTANCE);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_TRUE(log.empty());
}

TEST_F(CallableBindTest, RpcAppendsBoundValuesToo) {
	Object *target = make_target(true);
	rpc_result = int64_t(OK);
	const Callable callable = bind_values(Callable(target, StringName("record")), { 4 }).unbind(1);
	const Variant first = int64_t(1);
	const Variant dropped = int64_t(2);
	const Variant *arguments[] = { &first, &dropped };
	Callable::CallError error;
	EXPECT_EQ(callable.rpcp(5, arguments, 2, error), OK);
	ASSERT_EQ(log.size(), 1u);
	ASSERT_EQ(log[0].arguments.size(), 4u);
	EXPECT_EQ(int64_t(log[0].arguments[0]), 5);
	EXPECT_EQ(int64_t(log[0].arguments[2]), 1);
	EXPECT_EQ(int64_t(log[0].arguments[3]), 4);
}

TEST_F(CallableBindTest, SourceOutlivesAndSurvivesItsWrappers) {
	Callable source = record_callable();
	{
		Callable stack = bind_values(source, { 1 });
		for (int i = 0; i < 10; i++) {
			stack = bind_values(stack.unbind(1), { i });
		}
		// The outer wrapper is replaced by one that holds it: nothing may be freed too early.
		stack = bind_values(stack, { 99 });
		EXPECT_EQ(reached(stack, { 0 }).size(), 3u);
	}
	EXPECT_EQ(reached(source, { 5 }), (std::vector<int64_t>{ 5 }));
}

TEST_F(CallableBindTest, BoundValuesAreSharedNotCopied) {
	Array shared;
	const Variant value = shared;
	const Variant *arguments[] = { &value };
	const Callable callable = record_callable().bindp(arguments, 1);
	shared.push_back(int64_t(1));
	const Array bound = callable.get_bound_arguments()[0];
	EXPECT_EQ(bound.size(), 1);
}

} // namespace
