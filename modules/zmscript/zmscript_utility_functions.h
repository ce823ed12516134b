// The language's own utility functions (len, range, char ...) and the registry scripts reach them by.
#pragma once

#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/call_error.h"

class Variant;

class ZMScriptUtilityFunctions {
public:
	typedef void (*FunctionPtr)(Variant *r_ret, const Variant **p_args, int p_arg_count,
			CallableCallError &r_error);

	struct FunctionInfo {
		FunctionPtr function = nullptr;
		MethodInfo info;
		bool is_constant = false;
	};

	static void convert(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void type_exists(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void _char(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void ord(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void range(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void load(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void inst_to_dict(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void dict_to_inst(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void Color8(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void print_debug(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void print_stack(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void get_stack(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void len(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);
	static void is_instance_of(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &r_error);

	// Adds one entry; a name registered twice is refused and reported.
	static void _register_function(const StringName &p_name, const MethodInfo &p_info, FunctionPtr p_function,
			bool p_constant);
	static void register_functions();
	static void unregister_functions();

	static FunctionPtr get_function(const StringName &p_function_name);
	static int get_function_argument_count(const StringName &p_function_name);
	static bool is_function_constant(const StringName &p_function_name);
	static bool function_exists(const StringName &p_function_name);
	static void get_function_list(List<StringName> *r_functions);
	static MethodInfo get_function_info(const StringName &p_function_name);
};
