// VariantCallable: calls go through the built-in method table on a temporary copy of the value.
#include "core/variant/variant_callable.h"

#include "core/string/string.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/variant_format.h"

// Only the hashes are compared, so two methods with the same signature traits on equal values are
// one callable as far as comparison goes.
bool VariantCallable::compare_equal(const CallableCustom *p_a, const CallableCustom *p_b) {
	return p_a->hash() == p_b->hash();
}

bool VariantCallable::compare_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	return p_a->hash() < p_b->hash();
}

uint32_t VariantCallable::hash() const {
	return call_hash;
}

String VariantCallable::get_as_text() const {
	return vformat("%s::%s", Variant::get_type_name(value.get_type()), method);
}

CallableCustom::CompareEqualFunc VariantCallable::get_equal_compare_func() const {
	return compare_equal;
}

CallableCustom::CompareLessFunc VariantCallable::get_less_compare_func() const {
	return compare_less;
}

bool VariantCallable::is_valid() const {
	return Variant::has_builtin_method(value.get_type(), method);
}

StringName VariantCallable::get_method() const {
	return method;
}

ObjectID VariantCallable::get_object() const {
	return ObjectID();
}

// The method runs on a copy: a plain value never changes, while a shared container's data does.
void VariantCallable::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	Variant base = value;
	base.callp(method, p_arguments, p_argcount, r_return_value, r_call_error);
}

int VariantCallable::get_argument_count(bool &r_is_valid) const {
	if (!Variant::has_builtin_method(value.get_type(), method)) {
		r_is_valid = false;
		return 0;
	}
	r_is_valid = true;
	return Variant::get_builtin_method_argument_count(value.get_type(), method);
}

VariantCallable::VariantCallable(const Variant &p_value, const StringName &p_method) :
		value(p_value), method(p_method) {
	const uint32_t value_hash = value.hash();
	const uint32_t method_hash = Variant::get_builtin_method_hash(value.get_type(), method);
	call_hash = hash_murmur3_one_64(method_hash, value_hash);
}
