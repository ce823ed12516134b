// MethodBind: identity, the argument-type table, checked argument descriptions and the signature hash.
#include "core/object/method_bind.h"

#include "core/os/memory.h"

MethodBind::MethodBind() {
	method_id = method_id_counter++;
}

MethodBind::~MethodBind() {
	if (argument_types) {
		memdelete_arr(argument_types);
	}
}

void MethodBind::set_argument_count(int32_t p_count) {
	Variant::Type *types = memnew_arr<Variant::Type>(uint64_t(p_count) + 1);
	if (types) {
		types[0] = gen_argument_type(-1);
		for (int32_t i = 0; i < p_count; i++) {
			types[i + 1] = gen_argument_type(i);
		}
	}
	set_argument_types(p_count, types);
}

void MethodBind::set_argument_types(int32_t p_count, Variant::Type *p_types) {
	argument_count = p_count;
	if (argument_types) {
		memdelete_arr(argument_types);
	}
	argument_types = p_types;
}

PropertyInfo MethodBind::get_argument_info(int32_t p_argument) const {
	ERR_FAIL_INDEX_V(p_argument, get_argument_count(), PropertyInfo());
	return gen_argument_type_info(p_argument);
}

void MethodBind::set_default_arguments(const Vector<Variant> &p_defaults) {
	default_arguments = p_defaults;
	default_argument_count = default_arguments.size();
}

uint32_t MethodBind::get_hash() const {
	MethodInfo info;
	info.return_val = gen_argument_type_info(-1);
	info.flags = get_method_flags();
	for (int32_t i = 0; i < argument_count; i++) {
		info.arguments.push_back(gen_argument_type_info(i));
	}
	info.default_arguments = default_arguments;
	return info.compute_signature_hash();
}
