// Object: construction and registration, the post-initialize and pre-delete protocol, notifications
// and the per-language instance bindings.
#include "core/object/object.h"

#include "core/object/object_db.h"
#include "core/object/script_instance.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string.h"

#include <bit>

void Object::_construct_object(bool p_ref_counted) {
	object_flags = FLAG_CAN_TRANSLATE | (p_ref_counted ? CLASS_KIND_REF_COUNTED : 0u);
	// Registration happens here, before any derived constructor runs, so the id is known throughout.
	instance_id = ObjectDB::add_instance(this);
}

Object::Object() {
	_construct_object(false);
}

Object::Object(bool p_ref_counted) {
	_construct_object(p_ref_counted);
}

Object::~Object() {
	if (_has_flag(FLAG_EMITTING)) {
		ERR_PRINT(String("Object '") + to_string() +
				"' was freed or unreferenced while a signal is being emitted from it. Try connecting to the signal "
				"using 'CONNECT_DEFERRED' flag, or use queue_free() to free the object (if this object is a Node) "
				"to avoid this error and potential crashes.");
	}

	if (instance_id != ObjectID()) {
		ObjectDB::remove_instance(instance_id);
		instance_id = ObjectID();
	}
	_set_flag(FLAG_DELETION_ALLOWED, true);

	if (_instance_bindings != nullptr) {
		// A free callback may free other bindings, so the count is read again after each call.
		for (uint32_t i = 0; i < binding_count; i++) {
			if (_instance_bindings[i].free_callback) {
				_instance_bindings[i].free_callback(_instance_bindings[i].token, this, _instance_bindings[i].binding);
			}
		}
		Memory::free_static(_instance_bindings);
		_instance_bindings = nullptr;
	}

	if (signal_mutex) {
		memdelete(signal_mutex);
		signal_mutex = nullptr;
	}
	// The script instance and the extension instance are gone already: pre_delete freed them.
}

void Object::init_class_type() {
	ensure_class_initialized();
}

void Object::post_initialize() {
	if (needs_signal_mutex()) {
		signal_mutex = memnew<std::recursive_mutex>();
	}
	notification(NOTIFICATION_POSTINITIALIZE);
}

bool Object::pre_delete() {
	_set_flag(FLAG_DELETION_ALLOWED, true);
	notification(NOTIFICATION_PREDELETE, true);
	if (!_has_flag(FLAG_DELETION_ALLOWED)) {
		return false;
	}
	// From here on class-name queries cannot use the cached record.
	type_record = nullptr;
	notification(NOTIFICATION_PREDELETE_FINAL, true);
	if (script_instance) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
	extension_class = nullptr;
	extension_instance = nullptr;
	return true;
}

void Object::notification_forward(int p_what) {
	notification_forward_chain(p_what);
	if (script_instance) {
		script_instance->notification(p_what, false);
	}
}

void Object::notification_reversed(int p_what) {
	if (script_instance) {
		script_instance->notification(p_what, true);
	}
	notification_reverse_chain(p_what);
}

void Object::notification(int p_what, bool p_reversed) {
	if (p_reversed) {
		notification_reversed(p_what);
	} else {
		notification_forward(p_what);
	}
}

StringName Object::get_class_name() const {
	return StringName(get_class_name_text());
}

String Object::get_class_for_saving() const {
	return String(get_class_name_text());
}

String Object::_to_string() {
	// The id prints signed, so a reference-counted object's id (top bit set) shows as negative.
	return String("<") + get_class_name_text() + "#" + int_to_string(static_cast<int64_t>(instance_id)) + ">";
}

String Object::to_string() {
	if (script_instance) {
		bool valid = false;
		String text = script_instance->to_string(&valid);
		if (valid) {
			return text;
		}
	}
	return _to_string();
}

Variant Object::callp(const StringName &p_method, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	r_error.error = CallableCallError::CALL_OK;
	if (script_instance) {
		Variant result = script_instance->callp(p_method, p_args, p_argcount, r_error);
		// Any outcome but a missing method or instance means the script owns the method.
		if (r_error.error != CallableCallError::CALL_METHOD_NOT_FOUND &&
				r_error.error != CallableCallError::CALL_NULL_INSTANCE) {
			return result;
		}
	}
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
	return Variant();
}

bool Object::has_method(const StringName &p_method) const {
	if (p_method == "free") {
		return true;
	}
	return script_instance != nullptr && script_instance->has_method(p_method);
}

int32_t Object::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	if (p_method == "free") {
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
	if (r_is_valid) {
		*r_is_valid = false;
	}
	return 0;
}

Variant Object::callp_const(const StringName &p_method, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) const {
	r_error.error = CallableCallError::CALL_OK;
	if (script_instance) {
		Variant result = script_instance->call_const(p_method, p_args, p_argcount, r_error);
		if (r_error.error != CallableCallError::CALL_METHOD_NOT_FOUND &&
				r_error.error != CallableCallError::CALL_NULL_INSTANCE &&
				r_error.error != CallableCallError::CALL_NOT_CONST) {
			return result;
		}
	}
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
	return Variant();
}

void Object::set_script_instance(ScriptInstance *p_instance) {
	if (script_instance == p_instance) {
		return;
	}
	if (script_instance) {
		memdelete(script_instance);
	}
	script_instance = p_instance;
}

void Object::set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks) {
	// Only the language that creates the object may bind first, and only once.
	ERR_FAIL_COND(_instance_bindings != nullptr && _instance_bindings[0].binding != nullptr);
	if (_instance_bindings == nullptr) {
		_instance_bindings = static_cast<InstanceBinding *>(Memory::alloc_static(sizeof(InstanceBinding)));
		binding_count = 1;
	}
	_instance_bindings[0].binding = p_binding;
	_instance_bindings[0].token = p_token;
	_instance_bindings[0].free_callback = p_callbacks ? p_callbacks->free : nullptr;
	_instance_bindings[0].reference_callback = p_callbacks ? p_callbacks->reference : nullptr;
}

void *Object::get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks) {
	std::lock_guard<std::mutex> lock(binding_mutex);
	for (uint32_t i = 0; i < binding_count; i++) {
		if (_instance_bindings[i].token == p_token) {
			return _instance_bindings[i].binding;
		}
	}
	if (p_callbacks == nullptr) {
		return nullptr;
	}
	// The capacity is the used count rounded up to a power of two, so a count that is itself a
	// power of two (or 0) means the array is full.
	if (binding_count == 0 || std::has_single_bit(binding_count)) {
		const uint32_t capacity = binding_count == 0 ? 1 : binding_count * 2;
		_instance_bindings = static_cast<InstanceBinding *>(
				Memory::realloc_static(_instance_bindings, sizeof(InstanceBinding) * capacity));
	}
	InstanceBinding &record = _instance_bindings[binding_count];
	record.token = p_token;
	record.free_callback = p_callbacks->free;
	record.reference_callback = p_callbacks->reference;
	record.binding = p_callbacks->create ? p_callbacks->create(p_token, this) : nullptr;
	binding_count++;
	return record.binding;
}

void Object::free_instance_binding(void *p_token) {
	std::lock_guard<std::mutex> lock(binding_mutex);
	for (uint32_t i = 0; i < binding_count; i++) {
		InstanceBinding &record = _instance_bindings[i];
		if (record.token != p_token) {
			continue;
		}
		if (record.free_callback) {
			record.free_callback(record.token, this, record.binding);
		}
		for (uint32_t j = i; j + 1 < binding_count; j++) {
			_instance_bindings[j] = _instance_bindings[j + 1];
		}
		_instance_bindings[binding_count - 1] = InstanceBinding();
		binding_count--;
		return;
	}
}

void object_post_initialize(Object *p_object) {
	p_object->init_class_type();
	p_object->post_initialize();
}

bool object_pre_delete(Object *p_object) {
	return p_object->pre_delete();
}
