// The readable texts of failed calls by name and of failed Callable calls.
#include "core/object/object.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

String Variant::get_call_error_text(Object *p_base, const StringName &p_method, const Variant **p_argptrs,
		int p_argcount, const CallableCallError &p_error) {
	String error_text;
	switch (p_error.error) {
		case CallableCallError::CALL_OK:
			return "Call OK";
		case CallableCallError::CALL_METHOD_NOT_FOUND:
			error_text = "Method not found";
			break;
		case CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE: {
			// The record is trusted to name an argument that exists.
			const String from = p_argptrs ? get_type_name(p_argptrs[p_error.argument]->get_type())
										  : String("[missing argptr, type unknown]");
			error_text = "Cannot convert argument " + int_to_string(int64_t(p_error.argument) + 1) + " from " + from +
					" to " + get_type_name(Type(p_error.expected));
		} break;
		case CallableCallError::CALL_TOO_MANY_ARGS:
		case CallableCallError::CALL_TOO_FEW_ARGS:
			error_text = "Method expected " + int_to_string(p_error.expected) + " argument(s), but called with " +
					int_to_string(p_argcount);
			break;
		case CallableCallError::CALL_NULL_INSTANCE:
			error_text = "Instance is null";
			break;
		case CallableCallError::CALL_NOT_CONST:
			error_text = "Method not const in const instance";
			break;
	}

	// Objects cannot carry scripts yet, so the base names the class alone.
	String base_text;
	if (p_base) {
		base_text = String(p_base->get_class_name()) + "::";
	}
	return "'" + base_text + String(p_method) + "': " + error_text;
}

String Variant::get_call_error_text(const StringName &p_method, const Variant **p_argptrs, int p_argcount,
		const CallableCallError &p_error) {
	return get_call_error_text(nullptr, p_method, p_argptrs, p_argcount, p_error);
}

String Variant::get_callable_error_text(const Callable &p_callable, const Variant **p_argptrs, int p_argcount,
		const CallableCallError &p_error) {
	Vector<Variant> bound_arguments;
	p_callable.collect_bound_arguments(bound_arguments);
	const int unbound_count = p_callable.get_unbound_arguments_count();

	const int received_count = p_argcount - unbound_count;
	if (received_count < 0) {
		return "Callable unbinds " + int_to_string(unbound_count) + " arguments, but called with " +
				int_to_string(p_argcount);
	}

	// The target saw the arguments left after unbinding, then the bound ones.
	const int total = received_count + int(bound_arguments.size());
	Vector<const Variant *> arguments;
	arguments.resize(total);
	const Variant **write = arguments.ptrw();
	for (int i = 0; i < received_count; i++) {
		write[i] = p_argptrs[i];
	}
	for (int i = 0; i < int(bound_arguments.size()); i++) {
		write[received_count + i] = &bound_arguments[i];
	}
	return get_call_error_text(p_callable.get_object(), p_callable.get_method(), total > 0 ? write : nullptr, total,
			p_error);
}
