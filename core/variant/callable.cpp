// Callable: construction and reference handling, calls, queries, comparison, hashing and text form;
// CallableCustom's default answers; CallableSortComparator.
#include "core/variant/callable.h"

#include "core/object/message_queue.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/callable_bind.h"
#include "core/variant/variant.h"
#include "core/variant/variant_callable.h"

#include <alloca.h>

// Construction, copy and release.

Callable::Callable(const Object *p_object, const StringName &p_method) {
	if (p_method.data_unique_pointer() == nullptr) {
		ERR_FAIL_MSG("Method argument to Callable constructor must be a non-empty string.");
	}
	if (p_object == nullptr) {
		ERR_FAIL_MSG("Object argument to Callable constructor must be non-null.");
	}
	object = uint64_t(p_object->get_instance_id());
	method = p_method;
}

Callable::Callable(ObjectID p_object, const StringName &p_method) {
	if (p_method.data_unique_pointer() == nullptr) {
		ERR_FAIL_MSG("Method argument to Callable constructor must be a non-empty string.");
	}
	object = uint64_t(p_object);
	method = p_method;
}

Callable::Callable(CallableCustom *p_custom) {
	if (p_custom == nullptr) {
		return;
	}
	// A second adopter would free the custom a second time; the refused custom stays its maker's.
	if (p_custom->referenced) {
		ERR_FAIL_MSG("Callable custom is already referenced.");
	}
	p_custom->referenced = true;
	custom = p_custom;
}

bool Callable::_take_custom_reference(CallableCustom *p_custom) {
	uint32_t count = p_custom->refcount.load(std::memory_order_relaxed);
	while (count != 0) {
		if (p_custom->refcount.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
					std::memory_order_relaxed)) {
			return true;
		}
	}
	return false;
}

void Callable::_release_custom(CallableCustom *p_custom) {
	if (p_custom->refcount.fetch_sub(1, std::memory_order_acq_rel) != 1) {
		return;
	}
	p_custom->~CallableCustom();
	Memory::free_static(p_custom, false);
}

Callable::Callable(const Callable &p_callable) {
	if (p_callable.is_custom()) {
		if (_take_custom_reference(p_callable.custom)) {
			custom = p_callable.custom;
		}
		return;
	}
	method = p_callable.method;
	object = p_callable.object;
}

Callable &Callable::operator=(const Callable &p_callable) {
	CallableCustom *old_custom = is_custom() ? custom : nullptr;
	if (p_callable.is_custom()) {
		if (old_custom == p_callable.custom) {
			return *this;
		}
		// The source may live inside the old custom (a wrapper's inner Callable), so the new content
		// is taken before the old custom can be destroyed.
		method = StringName();
		object = 0;
		if (_take_custom_reference(p_callable.custom)) {
			custom = p_callable.custom;
		}
	} else {
		method = p_callable.method;
		object = p_callable.object;
	}
	if (old_custom != nullptr) {
		_release_custom(old_custom);
	}
	return *this;
}

Callable::~Callable() {
	if (is_custom()) {
		_release_custom(custom);
	}
}

Callable Callable::create(const Variant &p_variant, const StringName &p_method) {
	ERR_FAIL_COND_V_MSG(p_method == StringName(), Callable(),
			"Method argument to Callable::create method must be a non-empty string.");
	switch (p_variant.get_type()) {
		case Variant::NIL:
			return Callable(ObjectID(), p_method);
		case Variant::OBJECT:
			return Callable(p_variant.operator ObjectID(), p_method);
		default:
			return Callable(memnew<VariantCallable>(p_variant, p_method));
	}
}

// Queries.

bool Callable::is_valid() const {
	if (is_custom()) {
		return custom->is_valid();
	}
	if (is_null()) {
		return false;
	}
	const Object *target = ObjectDB::get_instance(ObjectID(object));
	return target != nullptr && target->has_method(method);
}

Object *Callable::get_object() const {
	if (is_custom()) {
		return ObjectDB::get_instance(custom->get_object());
	}
	if (is_null()) {
		return nullptr;
	}
	return ObjectDB::get_instance(ObjectID(object));
}

ObjectID Callable::get_object_id() const {
	if (is_custom()) {
		return custom->get_object();
	}
	return ObjectID(object);
}

StringName Callable::get_method() const {
	if (is_custom()) {
		return custom->get_method();
	}
	return method;
}

CallableCustom *Callable::get_custom() const {
	ERR_FAIL_COND_V_MSG(!is_custom(), nullptr,
			String("Can't get custom on non-CallableCustom \"") + operator String() + "\".");
	return custom;
}

int Callable::get_argument_count(bool *r_is_valid) const {
	if (is_custom()) {
		bool local_is_valid = false;
		return custom->get_argument_count(r_is_valid != nullptr ? *r_is_valid : local_is_valid);
	}
	if (is_valid()) {
		return get_object()->get_method_argument_count(method, r_is_valid);
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return 0;
}

int Callable::get_bound_arguments_count() const {
	return is_custom() ? custom->get_bound_arguments_count() : 0;
}

int Callable::get_unbound_arguments_count() const {
	return is_custom() ? custom->get_unbound_arguments_count() : 0;
}

void Callable::collect_bound_arguments(Vector<Variant> &r_arguments) const {
	if (is_custom()) {
		custom->get_bound_arguments(r_arguments);
		return;
	}
	r_arguments.clear();
}

Array Callable::get_bound_arguments() const {
	Vector<Variant> arguments;
	if (is_custom()) {
		custom->get_bound_arguments(arguments);
	}
	Array result;
	result.resize(arguments.size());
	for (int i = 0; i < arguments.size(); i++) {
		result[i] = arguments[i];
	}
	return result;
}

const Callable *Callable::get_comparison_base() const {
	if (is_custom()) {
		const Callable *base = custom->get_comparison_base();
		if (base != nullptr) {
			return base;
		}
	}
	return this;
}

// Calls.

void Callable::callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		CallError &r_call_error) const {
	if (is_custom()) {
		if (custom->is_valid()) {
			custom->call(p_arguments, p_argcount, r_return_value, r_call_error);
			return;
		}
	} else if (!is_null()) {
		Object *target = ObjectDB::get_instance(ObjectID(object));
		if (target != nullptr) {
			r_return_value = target->callp(method, p_arguments, p_argcount, r_call_error);
			return;
		}
	}
	r_call_error.error = CallError::CALL_NULL_INSTANCE;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
	r_return_value = Variant();
}

Variant Callable::callv(const Array &p_arguments) const {
	const int argcount = p_arguments.size();
	const Variant **arguments = static_cast<const Variant **>(alloca(sizeof(Variant *) * (argcount + 1)));
	for (int i = 0; i < argcount; i++) {
		arguments[i] = &p_arguments[i];
	}
	Variant result;
	CallError call_error;
	callp(arguments, argcount, result, call_error);
	return result;
}

void Callable::call_deferredp(const Variant **p_arguments, int p_argcount) const {
	CallQueue *call_queue = MessageQueue::get_singleton();
	ERR_FAIL_NULL(call_queue);
	call_queue->push_callablep(*this, p_arguments, p_argcount, true);
}

Error Callable::rpcp(int p_peer_id, const Variant **p_arguments, int p_argcount, CallError &r_call_error) const {
	if (is_custom()) {
		return custom->rpc(p_peer_id, p_arguments, p_argcount, r_call_error);
	}
	Object *target = is_null() ? nullptr : ObjectDB::get_instance(ObjectID(object));
	if (target == nullptr) {
		r_call_error.error = CallError::CALL_NULL_INSTANCE;
		r_call_error.argument = 0;
		r_call_error.expected = 0;
		return ERR_UNCONFIGURED;
	}

	// Interned per call rather than cached: remote calls are rare, and a cached name would dangle
	// across a reset of the name table.
	const StringName rpc_id_name("rpc_id");
	const Variant peer_id = p_peer_id;
	const Variant method_name = method;
	const Variant **arguments = static_cast<const Variant **>(alloca(sizeof(Variant *) * (p_argcount + 2)));
	arguments[0] = &peer_id;
	arguments[1] = &method_name;
	for (int i = 0; i < p_argcount; i++) {
		arguments[i + 2] = p_arguments[i];
	}
	CallError local_error;
	const Variant result = target->callp(rpc_id_name, arguments, p_argcount + 2, local_error);
	r_call_error.error = CallError::CALL_OK;
	return Error(int64_t(result));
}

// Derivations.

Callable Callable::bindp(const Variant **p_arguments, int p_argcount) const {
	Vector<Variant> binds;
	binds.resize(p_argcount);
	for (int i = 0; i < p_argcount; i++) {
		binds.write[i] = *p_arguments[i];
	}
	return Callable(memnew<CallableCustomBind>(*this, binds));
}

Callable Callable::bindv(const Array &p_arguments) const {
	if (p_arguments.is_empty()) {
		return *this;
	}
	Vector<Variant> binds;
	binds.resize(p_arguments.size());
	for (int i = 0; i < p_arguments.size(); i++) {
		binds.write[i] = p_arguments[i];
	}
	return Callable(memnew<CallableCustomBind>(*this, binds));
}

Callable Callable::unbind(int p_argcount) const {
	ERR_FAIL_COND_V_MSG(p_argcount <= 0, Callable(*this), "Amount of unbind() arguments must be 1 or greater.");
	return Callable(memnew<CallableCustomUnbind>(*this, p_argcount));
}

// Identity.

uint32_t Callable::hash() const {
	if (is_custom()) {
		return custom->hash();
	}
	return hash_fmix32(hash_murmur3_one_64(object, method.hash()));
}

Callable::operator String() const {
	if (is_custom()) {
		return custom->get_as_text();
	}
	if (is_null()) {
		return "null::null";
	}
	const Object *target = ObjectDB::get_instance(ObjectID(object));
	if (target == nullptr) {
		return String("null::") + String(method);
	}
	// Scripted targets add the script's name in parentheses once scripts can be attached.
	return String(target->get_class_name()) + "::" + String(method);
}

bool Callable::operator==(const Callable &p_callable) const {
	const bool custom_a = is_custom();
	const bool custom_b = p_callable.is_custom();
	if (!custom_a && !custom_b) {
		return object == p_callable.object && method == p_callable.method;
	}
	if (custom_a != custom_b) {
		return false;
	}
	if (custom == p_callable.custom) {
		return true;
	}
	const CallableCustom::CompareEqualFunc equal_a = custom->get_equal_compare_func();
	const CallableCustom::CompareEqualFunc equal_b = p_callable.custom->get_equal_compare_func();
	if (equal_a != equal_b) {
		return false;
	}
	return equal_a(custom, p_callable.custom);
}

bool Callable::operator!=(const Callable &p_callable) const {
	return !(*this == p_callable);
}

bool Callable::operator<(const Callable &p_callable) const {
	const bool custom_a = is_custom();
	const bool custom_b = p_callable.is_custom();
	if (!custom_a && !custom_b) {
		if (object != p_callable.object) {
			return object < p_callable.object;
		}
		return reinterpret_cast<uintptr_t>(method.data_unique_pointer()) <
				reinterpret_cast<uintptr_t>(p_callable.method.data_unique_pointer());
	}
	if (custom_a != custom_b) {
		return custom_b;
	}
	if (custom == p_callable.custom) {
		return false;
	}
	const CallableCustom::CompareLessFunc less_a = custom->get_less_compare_func();
	const CallableCustom::CompareLessFunc less_b = p_callable.custom->get_less_compare_func();
	if (less_a != less_b) {
		return reinterpret_cast<uintptr_t>(less_a) < reinterpret_cast<uintptr_t>(less_b);
	}
	return less_a(custom, p_callable.custom);
}

// CallableCustom's answers for the operations a custom may leave alone.

bool CallableCustom::is_valid() const {
	return ObjectDB::get_instance(get_object()) != nullptr;
}

StringName CallableCustom::get_method() const {
	ERR_FAIL_V_MSG(StringName(), String("Can't get method on CallableCustom \"") + get_as_text() + "\".");
}

Error CallableCustom::rpc(int, const Variant **, int, Callable::CallError &r_call_error) const {
	r_call_error.error = Callable::CallError::CALL_METHOD_NOT_FOUND;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
	return ERR_UNCONFIGURED;
}

const Callable *CallableCustom::get_comparison_base() const {
	return nullptr;
}

int CallableCustom::get_argument_count(bool &r_is_valid) const {
	r_is_valid = false;
	return 0;
}

int CallableCustom::get_bound_arguments_count() const {
	return 0;
}

void CallableCustom::get_bound_arguments(Vector<Variant> &r_arguments) const {
	r_arguments.clear();
}

int CallableCustom::get_unbound_arguments_count() const {
	return 0;
}

// Sorting through a Callable.

bool CallableSortComparator::operator()(const Variant &p_l, const Variant &p_r) const {
	const Variant *arguments[2] = { &p_l, &p_r };
	Variant result;
	Callable::CallError err;
	func.callp(arguments, 2, result, err);
	ERR_FAIL_COND_V_MSG(err.error != Callable::CallError::CALL_OK, false,
			String("Error calling compare method: ") + Variant::get_callable_error_text(func, arguments, 2, err));
	return Variant::is_truthy(result);
}
