// Overridable virtual methods: the parts shared by every declared virtual.
#include "core/object/zmvirtual.h"

#include "core/os/error_macros.h"

void ZMVirtualDeclaration::report_missing(const Object *p_object) {
	// The flag goes up before the report is built, so a report raised from inside it cannot repeat it.
	if (warned.exchange(1, std::memory_order_relaxed) != 0) {
		return;
	}
	report_error(wrapper_name, file, line,
			String("Required virtual method ") + String(p_object->get_class_name()) + "::" + String(name) +
					" must be overridden before calling.");
}

uint32_t ZMVirtualDeclaration::signature_hash(const PropertyInfo &p_return, int32_t p_return_metadata,
		const Vector<PropertyInfo> &p_arguments, const Vector<int32_t> &p_argument_metadata) {
	MethodInfo description(p_return, String(name));
	description.flags = METHOD_FLAG_VIRTUAL | (is_const ? METHOD_FLAG_CONST : 0u) |
			(required ? METHOD_FLAG_VIRTUAL_REQUIRED : 0u);
	description.arguments = p_arguments;
	description.return_val_metadata = p_return_metadata;
	description.arguments_metadata = p_argument_metadata;
	const uint32_t value = description.compute_signature_hash();
	hash.store(value, std::memory_order_relaxed);
	hash_ready.store(true, std::memory_order_release);
	return value;
}
