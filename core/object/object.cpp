// Object: construction and registration, the post-initialize and pre-delete protocol, notifications
// and the per-language instance bindings.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/object/object_zmextension.h"
#include "core/object/script_instance.h"
#include "core/object/zmtype.h"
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

	_disconnect_all();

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
	type_record = get_class_zmtype();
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

const StringName &Object::get_class_name() const {
	return (type_record ? type_record : get_class_zmtype())->get_name();
}

bool Object::is_class(const StringName &p_class) const {
	return (type_record ? type_record : get_class_zmtype())->has_in_name_chain(p_class);
}

String Object::get_class_for_saving() const {
	return get_class_name();
}

String Object::_to_string() {
	// The id prints signed, so a reference-counted object's id (top bit set) shows as negative.
	return String("<") + String(get_class_name()) + "#" + int_to_string(static_cast<int64_t>(instance_id)) + ">";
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

// ---- Class machinery ----

ZMType *Object::get_zmtype_static() {
	static ZMType *type_record = nullptr;
	static std::atomic<bool> created{ false };
	if (created.load(std::memory_order_acquire)) {
		return type_record;
	}
	static std::mutex type_mutex;
	std::lock_guard<std::mutex> lock(type_mutex);
	if (!created.load(std::memory_order_relaxed)) {
		type_record = _new_type_record(nullptr, "Object", &type_record);
		created.store(true, std::memory_order_release);
	}
	return type_record;
}

void Object::ensure_class_initialized_static() {
	static std::atomic<bool> initialized{ false };
	if (initialized.load(std::memory_order_acquire)) {
		return;
	}
	static std::mutex init_mutex;
	std::lock_guard<std::mutex> lock(init_mutex);
	if (initialized.load(std::memory_order_relaxed)) {
		return;
	}
	// The root: no parent to initialize and no parent record.
	ClassDB::_add_class(get_zmtype_static(), nullptr);
	get_zmtype_static()->initialize();
	_run_binding_steps<Object>();
	initialized.store(true, std::memory_order_release);
}

ZMType *Object::_new_type_record(ZMType *p_parent, const char *p_class_name, ZMType **p_slot) {
	ZMType *record = memnew<ZMType>(p_parent, StringName(p_class_name));
	// The class database's clean-up frees the record and clears the slot.
	ZMType::autorelease(p_slot);
	return record;
}

const StringName &Object::_type_record_name(const ZMType *p_type) {
	return p_type->get_name();
}

void Object::_initialize_type_record(ZMType *p_type) {
	p_type->initialize();
}

Object *Object::_finish_created_object(Object *p_object, bool p_notify_postinitialize) {
	p_object->init_class_type();
	if (p_notify_postinitialize) {
		p_object->post_initialize();
	}
	return p_object;
}

void Object::list_class_properties(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance,
		const Object *p_validator) {
	ClassDB::get_property_list(p_class, p_list, p_no_inheritance, p_validator);
}

void Object::queue_deferred_call(const StringName &p_method, const Variant **p_args, int p_argcount) {
	CallQueue *queue = MessageQueue::get_singleton();
	ERR_FAIL_NULL(queue);
	queue->push_callp(this, p_method, p_args, p_argcount);
}

StringName Object::get_extension_class_name(const void *p_library) const {
	if (extension_class != nullptr && extension_class->library == p_library) {
		return extension_class->class_name;
	}
	for (StringName name = get_class_name(); name != StringName(); name = ClassDB::get_parent_class_nocheck(name)) {
		if (ClassDB::class_exists(name) && ClassDB::is_class_exposed(name)) {
			return name;
		}
	}
	return StringName("Object");
}
