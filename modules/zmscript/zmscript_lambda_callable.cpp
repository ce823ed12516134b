// Lambda callables: captures passed ahead of the call's arguments, functions that follow reloads.
#include "modules/zmscript/zmscript_lambda_callable.h"

#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"

#include <alloca.h>

namespace {

bool zmscript_lambda_compare_equal(const CallableCustom *p_a, const CallableCustom *p_b) {
	return p_a == p_b;
}

bool zmscript_lambda_compare_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	return reinterpret_cast<uintptr_t>(p_a) < reinterpret_cast<uintptr_t>(p_b);
}

} // namespace

ZMScriptLambdaCallableBase::ZMScriptLambdaCallableBase(ZMScriptFunction *p_function,
		const Vector<Variant> &p_captures) :
		function(p_function), captures(p_captures) {
	const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(this));
	h = hash_murmur3_one_32(uint32_t(address >> 32), hash_murmur3_one_32(uint32_t(address), 0x7F07C65));
}

CallableCustom::CompareEqualFunc ZMScriptLambdaCallableBase::get_equal_compare_func() const {
	return zmscript_lambda_compare_equal;
}

CallableCustom::CompareLessFunc ZMScriptLambdaCallableBase::get_less_compare_func() const {
	return zmscript_lambda_compare_less;
}

StringName ZMScriptLambdaCallableBase::get_method() const {
	return function.function ? function.function->get_name() : StringName();
}

int ZMScriptLambdaCallableBase::get_argument_count(bool &r_is_valid) const {
	r_is_valid = function.function != nullptr;
	return r_is_valid ? function.function->get_argument_count() - captures.size() : 0;
}

String ZMScriptLambdaCallableBase::text(const char *p_invalid, const char *p_anonymous, const char *p_suffix) const {
	if (!function.function) {
		return p_invalid;
	}
	if (function.function->get_name() == StringName()) {
		return p_anonymous;
	}
	return String(function.function->get_name()) + p_suffix;
}

void ZMScriptLambdaCallableBase::invoke(ZMScriptInstance *p_instance, const Variant **p_arguments, int p_argcount,
		Variant &r_return_value, Callable::CallError &r_call_error) const {
	ZMScriptFunction *target = function.function;
	if (!target) {
		r_return_value = Variant();
		r_call_error.error = Callable::CallError::CALL_NULL_INSTANCE;
		return;
	}
	const int capture_count = captures.size();
	if (capture_count == 0) {
		r_return_value = target->call(p_instance, p_arguments, p_argcount, r_call_error);
		return;
	}
	static const Variant freed_capture_value;
	const Variant **arguments = static_cast<const Variant **>(alloca(sizeof(Variant *) * (capture_count + p_argcount)));
	for (int i = 0; i < capture_count; i++) {
		arguments[i] = &captures[i];
		if (captures[i].get_type() != Variant::OBJECT) {
			continue;
		}
		bool was_freed = false;
		captures[i].get_validated_object_with_check(was_freed);
		if (was_freed) {
			ERR_PRINT(vformat("Lambda capture at index %d was freed. Passed \"null\" instead.", i));
			arguments[i] = &freed_capture_value;
		}
	}
	for (int i = 0; i < p_argcount; i++) {
		arguments[capture_count + i] = p_arguments[i];
	}
	r_return_value = target->call(p_instance, arguments, capture_count + p_argcount, r_call_error);
	if (r_call_error.error == Callable::CallError::CALL_TOO_MANY_ARGS ||
			r_call_error.error == Callable::CallError::CALL_TOO_FEW_ARGS) {
		r_call_error.expected -= capture_count;
	} else if (r_call_error.error == Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE) {
		r_call_error.argument -= capture_count;
	}
}

ZMScriptLambdaCallable::ZMScriptLambdaCallable(const Ref<ZMScript> &p_script, ZMScriptFunction *p_function,
		const Vector<Variant> &p_captures) :
		ZMScriptLambdaCallableBase(p_function, p_captures) {
	ERR_FAIL_COND(p_script.is_null());
	ERR_FAIL_NULL(p_function);
	script = p_script;
}

ZMScriptLambdaCallable::~ZMScriptLambdaCallable() {
	captures = Vector<Variant>();
	script = Ref<ZMScript>();
}

String ZMScriptLambdaCallable::get_as_text() const {
	return text("<invalid lambda>", "(anonymous lambda)", "(lambda)");
}

ObjectID ZMScriptLambdaCallable::get_object() const {
	return script.is_valid() ? script->get_instance_id() : ObjectID();
}

void ZMScriptLambdaCallable::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	invoke(nullptr, p_arguments, p_argcount, r_return_value, r_call_error);
}

ZMScriptLambdaSelfCallable::ZMScriptLambdaSelfCallable(const Ref<RefCounted> &p_self, ZMScriptFunction *p_function,
		const Vector<Variant> &p_captures) :
		ZMScriptLambdaCallableBase(p_function, p_captures) {
	ERR_FAIL_COND(p_self.is_null());
	ERR_FAIL_NULL(p_function);
	reference = p_self;
	object = p_self.ptr();
	object_id = object->get_instance_id();
}

ZMScriptLambdaSelfCallable::ZMScriptLambdaSelfCallable(Object *p_self, ZMScriptFunction *p_function,
		const Vector<Variant> &p_captures) :
		ZMScriptLambdaCallableBase(p_function, p_captures) {
	ERR_FAIL_NULL(p_self);
	ERR_FAIL_NULL(p_function);
	object = p_self;
	object_id = p_self->get_instance_id();
}

ZMScriptLambdaSelfCallable::~ZMScriptLambdaSelfCallable() {
	captures = Vector<Variant>();
	reference = Ref<RefCounted>();
}

String ZMScriptLambdaSelfCallable::get_as_text() const {
	return text("<invalid self lambda>", "(anonymous self lambda)", "(self lambda)");
}

bool ZMScriptLambdaSelfCallable::is_valid() const {
	return function.function != nullptr && ObjectDB::get_instance(object_id) != nullptr;
}

void ZMScriptLambdaSelfCallable::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	// The owner is reached through its id: a plain object may have been freed since.
	Object *owner = ObjectDB::get_instance(object_id);
	if (!owner) {
		r_return_value = Variant();
		r_call_error.error = Callable::CallError::CALL_NULL_INSTANCE;
		return;
	}
	ZMScriptInstance *instance = dynamic_cast<ZMScriptInstance *>(owner->get_script_instance());
	invoke(instance, p_arguments, p_argcount, r_return_value, r_call_error);
}
