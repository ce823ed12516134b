// A utility function (the language's own or the engine's) used as a Callable value.
#pragma once

#include "core/string/string_name.h"
#include "core/variant/callable.h"
#include "modules/zmscript/zmscript_utility_functions.h"

class ZMScriptUtilityCallable : public CallableCustom {
public:
	enum UtilityFunctionType : int32_t {
		UTILITY_FUNCTION_INVALID,
		UTILITY_FUNCTION_GLOBAL,
		UTILITY_FUNCTION_LANGUAGE,
	};

private:
	StringName function_name;
	UtilityFunctionType type = UTILITY_FUNCTION_INVALID;
	ZMScriptUtilityFunctions::FunctionPtr script_function = nullptr;
	uint32_t h = 0;
	// The language's bodies read their declared arguments unchecked: fewer than this are refused.
	int required_argument_count = 0;

public:
	uint32_t hash() const override { return h; }
	String get_as_text() const override;
	CompareEqualFunc get_equal_compare_func() const override;
	CompareLessFunc get_less_compare_func() const override;
	bool is_valid() const override { return type != UTILITY_FUNCTION_INVALID; }
	StringName get_method() const override { return function_name; }
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	int get_argument_count(bool &r_is_valid) const override;

	UtilityFunctionType get_type() const { return type; }

	explicit ZMScriptUtilityCallable(const StringName &p_name);
};
