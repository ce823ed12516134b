// Object's calls by name: the script instance first, then the class database's bindings; the array
// and variadic forms, deferred calls and method queries.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind.h"
#include "core/object/object_zmextension.h"
#include "core/object/script_instance.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <alloca.h>

static const StringName &_free_name() {
	static const StringName name("free");
	return name;
}

Variant Object::callp(const StringName &p_method, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	r_error.error = CallableCallError::CALL_OK;

	if (p_method == _free_name()) {
		// Handles may still name a reference-counted object; it goes when the last of them does.
		if (is_ref_counted()) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			ERR_FAIL_V_MSG(Variant(), "Can't free a reference-counted object.");
		}
		memdelete(this);
		return Variant();
	}

	if (script_instance) {
		Variant result = script_instance->callp(p_method, p_args, p_argcount, r_error);
		// Any outcome but a missing method or instance means the script owns the method.
		if (r_error.error != CallableCallError::CALL_METHOD_NOT_FOUND &&
				r_error.error != CallableCallError::CALL_NULL_INSTANCE) {
			return result;
		}
	}

	MethodBind *method = ClassDB::get_method(get_class_name(), p_method);
	if (method == nullptr) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
	}
	r_error.error = CallableCallError::CALL_OK;
	return method->call(this, p_args, p_argcount, r_error);
}

Variant Object::callp_const(const StringName &p_method, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) const {
	r_error.error = CallableCallError::CALL_OK;

	if (p_method == _free_name()) {
		r_error.error = CallableCallError::CALL_NOT_CONST;
		return Variant();
	}

	if (script_instance) {
		Variant result = script_instance->call_const(p_method, p_args, p_argcount, r_error);
		if (r_error.error != CallableCallError::CALL_METHOD_NOT_FOUND &&
				r_error.error != CallableCallError::CALL_NULL_INSTANCE &&
				r_error.error != CallableCallError::CALL_NOT_CONST) {
			return result;
		}
	}

	MethodBind *method = ClassDB::get_method(get_class_name(), p_method);
	if (method == nullptr) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
	}
	if (!method->is_const()) {
		r_error.error = CallableCallError::CALL_NOT_CONST;
		return Variant();
	}
	r_error.error = CallableCallError::CALL_OK;
	// A const binding does not change the object.
	return method->call(const_cast<Object *>(this), p_args, p_argcount, r_error);
}

Variant Object::callv(const StringName &p_method, const Array &p_args) {
	const int argcount = p_args.size();
	const Variant **arguments = static_cast<const Variant **>(alloca(sizeof(Variant *) * (argcount + 1)));
	for (int i = 0; i < argcount; i++) {
		arguments[i] = &p_args[i];
	}
	Callable::CallError call_error;
	const Variant result = callp(p_method, arguments, argcount, call_error);
	if (call_error.error != Callable::CallError::CALL_OK) {
		ERR_FAIL_V_MSG(Variant(), "Error calling method from 'callv': " +
						Variant::get_call_error_text(this, p_method, arguments, argcount, call_error) + ".");
	}
	return result;
}

// The shared checks of the variadic script forms: the first argument names the method.
static bool _check_method_name_argument(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
		return false;
	}
	if (p_args[0]->get_type() != Variant::STRING_NAME && p_args[0]->get_type() != Variant::STRING) {
		r_error.error = Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		return false;
	}
	return true;
}

Variant Object::_call_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!_check_method_name_argument(p_args, p_argcount, r_error)) {
		return Variant();
	}
	const StringName method = *p_args[0];
	return callp(method, p_argcount > 1 ? &p_args[1] : nullptr, p_argcount - 1, r_error);
}

Variant Object::_call_deferred_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!_check_method_name_argument(p_args, p_argcount, r_error)) {
		return Variant();
	}
	r_error.error = Callable::CallError::CALL_OK;
	const StringName method = *p_args[0];
	CallQueue *call_queue = MessageQueue::get_singleton();
	ERR_FAIL_NULL_V(call_queue, Variant());
	call_queue->push_callp(this, method, p_argcount > 1 ? &p_args[1] : nullptr, p_argcount - 1, true);
	return Variant();
}

// Method queries.

bool Object::has_method(const StringName &p_method) const {
	if (p_method == _free_name()) {
		return true;
	}
	if (script_instance != nullptr && script_instance->has_method(p_method)) {
		return true;
	}
	return ClassDB::get_method(get_class_name(), p_method) != nullptr;
}

int32_t Object::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	if (p_method == _free_name()) {
		if (r_is_valid) {
			*r_is_valid = true;
		}
		return 0;
	}
	if (script_instance != nullptr) {
		bool valid = false;
		const int32_t count = script_instance->get_method_argument_count(p_method, &valid);
		if (valid) {
			if (r_is_valid) {
				*r_is_valid = true;
			}
			return count;
		}
	}
	bool valid = false;
	const int32_t count = ClassDB::get_method_argument_count(get_class_name(), p_method, &valid);
	if (r_is_valid) {
		*r_is_valid = valid;
	}
	return valid ? count : 0;
}

void Object::get_method_list(List<MethodInfo> *p_list) const {
	ClassDB::get_method_list(get_class_name(), p_list);
}

Array Object::_get_method_list_bind() const {
	List<MethodInfo> methods;
	get_method_list(&methods);
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (const MethodInfo &method : methods) {
		result.push_back(Dictionary(method));
	}
	return result;
}

String Object::to_string() {
	if (script_instance) {
		bool valid = false;
		String text = script_instance->to_string(&valid);
		if (valid) {
			return text;
		}
	}
	if (extension_class != nullptr && extension_class->to_string != nullptr) {
		bool valid = false;
		String text;
		extension_class->to_string(extension_instance, &valid, &text);
		if (valid) {
			return text;
		}
	}
	return _to_string();
}

// Extension overrides of virtual methods.

void Object::find_extension_virtual(uint32_t p_hash, void *&r_slot, const StringName &p_name,
		bool p_compatibility) const {
	r_slot = nullptr;
	const ObjectZMExtension *extension = extension_class;
	if (extension == nullptr) {
		r_slot = EXTENSION_VIRTUAL_ABSENT;
		return;
	}

	if (extension->get_virtual_call_data2 != nullptr && extension->call_virtual_with_data != nullptr) {
		r_slot = extension->get_virtual_call_data2(extension->class_userdata, &p_name, p_hash);
	} else if (extension->get_virtual2 != nullptr) {
		r_slot = extension->get_virtual2(extension->class_userdata, &p_name, p_hash);
	} else {
		// Without the hash an older lookup cannot tell which of a changed signature's forms the
		// extension implements.
		if (!p_compatibility && !ClassDB::get_virtual_method_compatibility_hashes(get_class_name(), p_name).is_empty()) {
			r_slot = EXTENSION_VIRTUAL_ABSENT;
			return;
		}
		if (extension->get_virtual_call_data != nullptr && extension->call_virtual_with_data != nullptr) {
			r_slot = extension->get_virtual_call_data(extension->class_userdata, &p_name);
		} else if (extension->get_virtual != nullptr) {
			r_slot = extension->get_virtual(extension->class_userdata, &p_name);
		}
	}
	if (r_slot == nullptr) {
		r_slot = EXTENSION_VIRTUAL_ABSENT;
	}
}

bool Object::call_extension_override(void *&r_slot, const StringName &p_name, uint32_t p_hash, const void **p_args,
		void *r_ret) const {
	if (extension_class == nullptr) {
		return false;
	}
	if (r_slot == nullptr) {
		find_extension_virtual(p_hash, r_slot, p_name);
	}
	if (r_slot == EXTENSION_VIRTUAL_ABSENT) {
		return false;
	}
	if (extension_class->call_virtual_with_data != nullptr) {
		extension_class->call_virtual_with_data(extension_instance, &p_name, r_slot, p_args, r_ret);
	} else {
		reinterpret_cast<ExtensionVirtualCall>(r_slot)(extension_instance, p_args, r_ret);
	}
	return true;
}
