// Calls on values by name, the built-in method table behind them, and the start-up registration of
// the per-type tables.
#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/variant_builtin_methods.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_destruct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_setget.h"

namespace {

// One map per type, keyed by interned name: a lookup compares the name's stored hash and then
// the name's identity, never its text.
AHashMap<StringName, BuiltinMethodRecord> *builtin_method_info = nullptr;
// The names of each type in registration order, for listings; null until the type's first method.
List<StringName> **builtin_method_order = nullptr;
// Older signatures still reachable by their hash (native extensions built against them).
AHashMap<StringName, Vector<BuiltinMethodRecord>> *builtin_compat_methods = nullptr;

const BuiltinMethodRecord *find_builtin_method(Variant::Type p_type, const StringName &p_method) {
	if (builtin_method_info == nullptr) {
		return nullptr;
	}
	return builtin_method_info[p_type].getptr(p_method);
}

// The signature traits of a record: the name and the default values do not enter it.
uint32_t record_hash(const BuiltinMethodRecord &p_record) {
	uint32_t hash = hash_murmur3_one_32(p_record.is_const);
	hash = hash_murmur3_one_32(p_record.is_static, hash);
	hash = hash_murmur3_one_32(p_record.is_vararg, hash);
	hash = hash_murmur3_one_32(p_record.has_return_type, hash);
	if (p_record.has_return_type) {
		hash = hash_murmur3_one_32(uint32_t(p_record.return_type), hash);
	}
	hash = hash_murmur3_one_32(uint32_t(p_record.argument_count), hash);
	for (int i = 0; i < p_record.argument_count; i++) {
		hash = hash_murmur3_one_32(uint32_t(p_record.get_argument_type(i)), hash);
	}
	return hash_fmix32(hash);
}

MethodInfo describe_method(const StringName &p_name, const BuiltinMethodRecord &p_record) {
	MethodInfo info;
	info.name = p_name;
	info.return_val.usage = PROPERTY_USAGE_DEFAULT;
	if (p_record.has_return_type) {
		info.return_val.type = p_record.return_type;
		if (p_record.return_type == Variant::NIL) {
			info.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
	}
	info.flags = METHOD_FLAG_NORMAL;
	if (p_record.is_const) {
		info.flags |= METHOD_FLAG_CONST;
	}
	if (p_record.is_vararg) {
		info.flags |= METHOD_FLAG_VARARG;
	}
	if (p_record.is_static) {
		info.flags |= METHOD_FLAG_STATIC;
	}
	info.id = 0;
	for (int i = 0; i < p_record.argument_count; i++) {
		PropertyInfo argument;
		argument.name = "arg" + int_to_string(i + 1);
		argument.type = p_record.get_argument_type(i);
		argument.usage = PROPERTY_USAGE_DEFAULT;
		if (argument.type == Variant::NIL) {
			argument.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
		info.arguments.push_back(argument);
	}
	info.default_arguments = p_record.default_arguments;
	return info;
}

} // namespace

// Registration.

void allocate_builtin_method_tables() {
	allocate_builtin_constant_tables();
	builtin_method_info = memnew_arr<AHashMap<StringName, BuiltinMethodRecord>>(Variant::VARIANT_MAX);
	builtin_method_order = memnew_arr<List<StringName> *>(Variant::VARIANT_MAX);
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		builtin_method_order[i] = nullptr;
	}
	builtin_compat_methods = memnew_arr<AHashMap<StringName, Vector<BuiltinMethodRecord>>>(Variant::VARIANT_MAX);
}

// The reports name the check as the registration templates state it, whose type parameter T gives
// the base type.
void register_builtin_method(Variant::Type p_type, const StringName &name, const BuiltinMethodRecord &p_record) {
	if (builtin_method_info[p_type].has(name)) [[unlikely]] {
		ERR_REPORT(ERR_CONDITION_TEXT(builtin_method_info[T::get_base_type()].has(name)));
		return;
	}
	builtin_method_info[p_type].insert_new(name, p_record);
	if (builtin_method_order[p_type] == nullptr) {
		builtin_method_order[p_type] = memnew<List<StringName>>();
	}
	builtin_method_order[p_type]->push_back(name);
}

void register_builtin_compat_method(Variant::Type p_type, const StringName &name,
		const BuiltinMethodRecord &p_record) {
	if (!builtin_method_info[p_type].has(name)) [[unlikely]] {
		ERR_REPORT(ERR_CONDITION_TEXT(!builtin_method_info[T::get_base_type()].has(name)));
		return;
	}
	builtin_compat_methods[p_type][name].push_back(p_record);
}

void register_builtin_methods_all() {
	register_builtin_methods_string();
	register_builtin_methods_math();
	register_builtin_methods_misc();
	register_builtin_methods_array();
	register_builtin_constants();
}

void unregister_builtin_methods() {
	if (builtin_method_order != nullptr) {
		for (int i = 0; i < Variant::VARIANT_MAX; i++) {
			if (builtin_method_order[i] != nullptr) {
				builtin_method_order[i]->clear();
				memdelete(builtin_method_order[i]);
			}
		}
		memdelete_arr(builtin_method_order);
		builtin_method_order = nullptr;
	}
	if (builtin_method_info != nullptr) {
		memdelete_arr(builtin_method_info);
		builtin_method_info = nullptr;
	}
	if (builtin_compat_methods != nullptr) {
		memdelete_arr(builtin_compat_methods);
		builtin_compat_methods = nullptr;
	}
	unregister_builtin_constants();
}

// Start-up and shutdown of the value tables. The operator, constructor and destructor tables hold
// nothing that needs releasing.
void Variant::register_types() {
	register_variant_operators();
	register_builtin_methods_all();
	register_value_accessors();
	register_variant_constructors();
	register_variant_destructors();
	register_utility_functions();
}

void Variant::unregister_types() {
	unregister_builtin_methods();
	unregister_value_accessors();
	unregister_utility_functions();
}

// Table queries.

bool Variant::has_builtin_method(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return find_builtin_method(p_type, p_method) != nullptr;
}

Variant::ValidatedBuiltInMethod Variant::get_validated_builtin_method(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	ERR_FAIL_NULL_V(method, nullptr);
	return method->validated_call;
}

Variant::PTRBuiltInMethod Variant::get_ptr_builtin_method_with_compatibility(Type p_type, const StringName &p_method,
		uint32_t p_hash) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	if (method != nullptr && record_hash(*method) == p_hash) {
		return method->ptrcall;
	}
	if (builtin_compat_methods == nullptr) {
		return nullptr;
	}
	const Vector<BuiltinMethodRecord> *older = builtin_compat_methods[p_type].getptr(p_method);
	if (older == nullptr) {
		return nullptr;
	}
	for (const BuiltinMethodRecord &record : *older) {
		if (record_hash(record) == p_hash) {
			return record.ptrcall;
		}
	}
	return nullptr;
}

MethodInfo Variant::get_builtin_method_info(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, MethodInfo());
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	ERR_FAIL_NULL_V(method, MethodInfo());
	return describe_method(p_method, *method);
}

int Variant::get_builtin_method_argument_count(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, 0);
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	ERR_FAIL_NULL_V(method, 0);
	return method->argument_count;
}

Variant::Type Variant::get_builtin_method_argument_type(Type p_type, const StringName &p_method, int p_argument) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::NIL);
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	ERR_FAIL_NULL_V(method, Variant::NIL);
	ERR_FAIL_INDEX_V(p_argument, method->argument_count, Variant::NIL);
	return method->get_argument_type(p_argument);
}

Variant::Type Variant::get_builtin_method_return_type(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::NIL);
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	ERR_FAIL_NULL_V(method, Variant::NIL);
	return method->return_type;
}

bool Variant::is_builtin_method_vararg(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	ERR_FAIL_NULL_V(method, false);
	return method->is_vararg;
}

uint32_t Variant::get_builtin_method_hash(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, 0);
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	ERR_FAIL_NULL_V(method, 0);
	return record_hash(*method);
}

void Variant::get_method_list(List<MethodInfo> *p_list) const {
	if (type == OBJECT) {
		const Object *object = get_validated_object();
		if (object != nullptr) {
			object->get_method_list(p_list);
		}
		return;
	}
	if (builtin_method_order == nullptr || builtin_method_order[type] == nullptr) {
		return;
	}
	for (const StringName &name : *builtin_method_order[type]) {
		const BuiltinMethodRecord *method = builtin_method_info[type].getptr(name);
		ERR_CONTINUE(!method);
		p_list->push_back(describe_method(name, *method));
	}
}

// Calls by name.

void Variant::callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
		CallableCallError &r_error) {
	if (type == OBJECT) {
		Object *object = VariantInternal::get_object_data(this)->obj;
		if (object == nullptr) {
			r_error.error = CallableCallError::CALL_NULL_INSTANCE;
			return;
		}
		r_ret = object->callp(p_method, p_args, p_argcount, r_error);
		return;
	}
	r_error.error = CallableCallError::CALL_OK;
	const BuiltinMethodRecord *method = find_builtin_method(type, p_method);
	if (method == nullptr) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return;
	}
	method->call(this, p_args, p_argcount, r_ret, method->default_arguments, r_error);
}

void Variant::call_const(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret,
		CallableCallError &r_error) const {
	if (type == OBJECT) {
		const Object *object = VariantInternal::get_object_data(this)->obj;
		if (object == nullptr) {
			r_error.error = CallableCallError::CALL_NULL_INSTANCE;
			return;
		}
		r_ret = object->callp_const(p_method, p_args, p_argcount, r_error);
		return;
	}
	r_error.error = CallableCallError::CALL_OK;
	const BuiltinMethodRecord *method = find_builtin_method(type, p_method);
	if (method == nullptr) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return;
	}
	if (!method->is_const) {
		r_error.error = CallableCallError::CALL_NOT_CONST;
		return;
	}
	// A const method leaves its base as it is.
	method->call(const_cast<Variant *>(this), p_args, p_argcount, r_ret, method->default_arguments, r_error);
}

void Variant::call_static(Type p_type, const StringName &p_method, const Variant **p_args, int p_argcount,
		Variant &r_ret, CallableCallError &r_error) {
	r_error.error = CallableCallError::CALL_OK;
	const BuiltinMethodRecord *method = find_builtin_method(p_type, p_method);
	if (method == nullptr) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return;
	}
	if (!method->is_static) {
		r_error.error = CallableCallError::CALL_NULL_INSTANCE;
		return;
	}
	method->call(nullptr, p_args, p_argcount, r_ret, method->default_arguments, r_error);
}

bool Variant::has_method(const StringName &p_method) const {
	if (type == OBJECT) {
		const Object *object = get_validated_object();
		return object != nullptr && object->has_method(p_method);
	}
	return find_builtin_method(type, p_method) != nullptr;
}
