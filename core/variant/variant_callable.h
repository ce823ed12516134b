// VariantCallable: a Callable that stands for a built-in method of a copy of a plain value.
#pragma once

#include "core/string/string_name.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

class VariantCallable : public CallableCustom {
	Variant value;
	StringName method;
	uint32_t call_hash = 0;

	static bool compare_equal(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool compare_less(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	uint32_t hash() const override;
	String get_as_text() const override;
	CompareEqualFunc get_equal_compare_func() const override;
	CompareLessFunc get_less_compare_func() const override;
	bool is_valid() const override;
	StringName get_method() const override;
	ObjectID get_object() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	int get_argument_count(bool &r_is_valid) const override;

	// Does not check that the type has the method: is_valid answers that.
	VariantCallable(const Variant &p_value, const StringName &p_method);
};
