// Test support: a Callable over a C++ function that counts its calls.
#pragma once

#include "core/os/memory.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <functional>
#include <utility>

// A Callable over a C++ function that counts its calls.
class CountingFunctionCallable : public CallableCustom {
public:
	using Function = std::function<Variant(const Variant **, int)>;

	CountingFunctionCallable(Function p_function, int *p_calls) : function(std::move(p_function)), calls(p_calls) {}

	uint32_t hash() const override { return 0; }
	String get_as_text() const override { return "CountingFunctionCallable"; }
	CompareEqualFunc get_equal_compare_func() const override { return compare_equal; }
	CompareLessFunc get_less_compare_func() const override { return compare_less; }
	bool is_valid() const override { return true; }
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		if (calls) {
			(*calls)++;
		}
		r_call_error.error = Callable::CallError::CALL_OK;
		r_return_value = function(p_arguments, p_argcount);
	}

private:
	static bool compare_equal(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool compare_less(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }

	Function function;
	int *calls = nullptr;
};

inline Callable make_counting_callable(CountingFunctionCallable::Function p_function, int *p_calls = nullptr) {
	return Callable(memnew<CountingFunctionCallable>(std::move(p_function), p_calls));
}

