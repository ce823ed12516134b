// The global utility functions: the registry, the call by name and the queries that describe a function.
#include "core/variant/variant_utility.h"

#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/string/string_name.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/variant_format.h"

namespace {

// Written only while the engine starts and stops; every thread reads it in between without a lock.
AHashMap<StringName, UtilityFunctionInfo> utility_function_table;
List<StringName> utility_function_names;

const UtilityFunctionInfo *find_utility_function(const StringName &p_name) {
	return utility_function_table.getptr(p_name);
}

} // namespace

void register_utility_function(const char *p_declared_name, std::initializer_list<const char *> p_argnames,
		const UtilityFunctionInfo &p_info, Variant::UtilityFunctionCategory p_category) {
	String name = String(p_declared_name);
	Vector<String> argnames;
	for (const char *argname : p_argnames) {
		argnames.push_back(String(argname));
	}
	// Declarations that would clash with C++ names carry a leading underscore that scripts do not see.
	if (name.begins_with("_")) {
		name = name.substr(1);
	}
	const StringName sname(name);
	ERR_FAIL_COND(utility_function_table.has(sname));

	UtilityFunctionInfo bfi = p_info;
	bfi.argnames = argnames;
	bfi.category = p_category;
	// A variadic function names no arguments, whatever count its declaration gives.
	if (!bfi.is_vararg) {
		ERR_FAIL_COND_MSG(argnames.size() != bfi.argcount,
				vformat("Wrong number of arguments binding utility function: '%s'.", name));
	}

	utility_function_table.insert_new(sname, bfi);
	utility_function_names.push_back(sname);
}

void report_utility_error(const char *p_function, const String &p_text, ErrorType p_type) {
	::report_error(p_function, ERR_SOURCE_PATH, __LINE__, p_text, false, p_type);
}

void report_utility_index_error(const char *p_function, int64_t p_index, int64_t p_size, const char *p_index_text,
		const char *p_size_text, const char *p_message) {
	::report_index_error(p_function, ERR_SOURCE_PATH, __LINE__, p_index, p_size, p_index_text, p_size_text, p_message);
}

String join_utility_arguments(const Variant **p_args, int p_argcount, const char *p_separator) {
	String text;
	for (int i = 0; i < p_argcount; i++) {
		if (i > 0) {
			text += p_separator;
		}
		text += p_args[i]->stringify();
	}
	return text;
}

// The families run in the order that fixes each function's position in the table.
void Variant::register_utility_functions() {
	register_utility_functions_math();
	register_utility_functions_interpolation();
	register_utility_functions_ranges();
	register_utility_functions_random();
	register_utility_functions_types();
	register_utility_functions_strings();
	register_utility_functions_print();
	register_utility_functions_serialize();
	register_utility_functions_objects();
}

// The table keeps its arrays, so a later registration does not grow it again.
void Variant::unregister_utility_functions() {
	utility_function_table.clear();
	while (utility_function_names.front() != nullptr) {
		utility_function_names.pop_front();
	}
}

void Variant::call_utility_function(const StringName &p_name, Variant *r_ret, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	if (bfi == nullptr) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		r_error.argument = 0;
		r_error.expected = 0;
		return;
	}
	if (!bfi->is_vararg && p_argcount != bfi->argcount) {
		r_error.error = p_argcount < bfi->argcount ? CallableCallError::CALL_TOO_FEW_ARGS
												   : CallableCallError::CALL_TOO_MANY_ARGS;
		r_error.expected = bfi->argcount;
		return;
	}
	bfi->call(r_ret, p_args, p_argcount, r_error);
}

bool Variant::has_utility_function(const StringName &p_name) {
	return find_utility_function(p_name) != nullptr;
}

Variant::ValidatedUtilityFunction Variant::get_validated_utility_function(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr ? bfi->validated_call : nullptr;
}

Variant::PTRUtilityFunction Variant::get_ptr_utility_function(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr ? bfi->ptr_call : nullptr;
}

Variant::UtilityFunctionCategory Variant::get_utility_function_category(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr ? bfi->category : CATEGORY_MATH;
}

MethodInfo Variant::get_utility_function_info(const StringName &p_name) {
	MethodInfo info;
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	if (bfi == nullptr) {
		return info;
	}
	info.name = p_name;
	info.return_val.type = bfi->return_type;
	// A Variant result must not read as "no result".
	if (bfi->returns_value && bfi->return_type == NIL) {
		info.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
	}
	if (bfi->is_vararg) {
		info.flags |= METHOD_FLAG_VARARG;
	}
	for (int i = 0; i < bfi->argnames.size(); i++) {
		PropertyInfo argument;
		argument.name = bfi->argnames[i];
		argument.type = bfi->get_argument_type(i);
		info.arguments.push_back(argument);
	}
	return info;
}

int Variant::get_utility_function_argument_count(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr ? bfi->argcount : 0;
}

Variant::Type Variant::get_utility_function_argument_type(const StringName &p_name, int p_arg) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr ? bfi->get_argument_type(p_arg) : NIL;
}

bool Variant::has_utility_function_return_value(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr && bfi->returns_value;
}

Variant::Type Variant::get_utility_function_return_type(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr ? bfi->return_type : NIL;
}

bool Variant::is_utility_function_vararg(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	return bfi != nullptr && bfi->is_vararg;
}

// Names and the category stay out of the hash: extensions bind by name and check only the shape.
uint32_t Variant::get_utility_function_hash(const StringName &p_name) {
	const UtilityFunctionInfo *bfi = find_utility_function(p_name);
	ERR_FAIL_NULL_V(bfi, 0);

	uint32_t hash = hash_murmur3_one_32(bfi->is_vararg ? 1 : 0);
	hash = hash_murmur3_one_32(bfi->returns_value ? 1 : 0, hash);
	if (bfi->returns_value) {
		hash = hash_murmur3_one_32(uint32_t(bfi->return_type), hash);
	}
	hash = hash_murmur3_one_32(uint32_t(bfi->argcount), hash);
	for (int i = 0; i < bfi->argcount; i++) {
		hash = hash_murmur3_one_32(uint32_t(bfi->get_argument_type(i)), hash);
	}
	return hash_fmix32(hash);
}

void Variant::get_utility_function_list(List<StringName> *r_functions) {
	for (const StringName &name : utility_function_names) {
		r_functions->push_back(name);
	}
}

int Variant::get_utility_function_count() {
	return utility_function_names.size();
}
