// Utility callables: identity is the function's name, calls go to the language's body or the engine.
#include "modules/zmscript/zmscript_utility_callable.h"

#include "core/os/error_macros.h"
#include "core/variant/variant.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript_callable_compare.h"

ZMScriptUtilityCallable::ZMScriptUtilityCallable(const StringName &p_name) : function_name(p_name) {
	if (ZMScriptUtilityFunctions::function_exists(p_name)) {
		type = UTILITY_FUNCTION_LANGUAGE;
		script_function = ZMScriptUtilityFunctions::get_function(p_name);
		const MethodInfo info = ZMScriptUtilityFunctions::get_function_info(p_name);
		required_argument_count = info.arguments.size() - info.default_arguments.size();
	} else if (Variant::has_utility_function(p_name)) {
		type = UTILITY_FUNCTION_GLOBAL;
	} else {
		ERR_PRINT(vformat("Unknown utility function \"%s\".", p_name));
	}
	h = p_name.hash();
}

CallableCustom::CompareEqualFunc ZMScriptUtilityCallable::get_equal_compare_func() const {
	return zmscript_callable_hash_equal;
}

CallableCustom::CompareLessFunc ZMScriptUtilityCallable::get_less_compare_func() const {
	return zmscript_callable_hash_less;
}

String ZMScriptUtilityCallable::get_as_text() const {
	const char *scope = "<invalid scope>";
	if (type == UTILITY_FUNCTION_LANGUAGE) {
		scope = "@ZMScript";
	} else if (type == UTILITY_FUNCTION_GLOBAL) {
		scope = "@GlobalScope";
	}
	return vformat("%s::%s", scope, function_name);
}

void ZMScriptUtilityCallable::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	switch (type) {
		case UTILITY_FUNCTION_LANGUAGE:
			if (p_argcount < required_argument_count) {
				r_call_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
				r_call_error.argument = 0;
				r_call_error.expected = required_argument_count;
				return;
			}
			script_function(&r_return_value, p_arguments, p_argcount, r_call_error);
			return;
		case UTILITY_FUNCTION_GLOBAL:
			Variant::call_utility_function(function_name, &r_return_value, p_arguments, p_argcount, r_call_error);
			return;
		case UTILITY_FUNCTION_INVALID:
			break;
	}
	r_return_value = vformat("Trying to call invalid utility function \"%s\".", function_name);
	r_call_error.error = Callable::CallError::CALL_METHOD_NOT_FOUND;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
}

int ZMScriptUtilityCallable::get_argument_count(bool &r_is_valid) const {
	switch (type) {
		case UTILITY_FUNCTION_LANGUAGE:
			r_is_valid = true;
			return ZMScriptUtilityFunctions::get_function_argument_count(function_name);
		case UTILITY_FUNCTION_GLOBAL:
			r_is_valid = true;
			return Variant::get_utility_function_argument_count(function_name);
		case UTILITY_FUNCTION_INVALID:
			break;
	}
	r_is_valid = false;
	return 0;
}
