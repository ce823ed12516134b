// RPC callables: local calls through the object, remote ones through the node's "rpc_id".
#include "modules/zmscript/zmscript_rpc_callable.h"

#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/variant.h"
#include "modules/zmscript/zmscript_callable_compare.h"

ZMScriptRPCCallable::ZMScriptRPCCallable(Object *p_object, const StringName &p_method) {
	ERR_FAIL_NULL(p_object);
	object = p_object;
	method = p_method;
	object_id = p_object->get_instance_id();
	const uint64_t id = uint64_t(object_id);
	h = hash_murmur3_one_32(uint32_t(id >> 32), hash_murmur3_one_32(uint32_t(id), method.hash()));
	if (p_object->is_class("Node")) {
		node = p_object;
	}
	ERR_FAIL_NULL_MSG(node, "RPC can only be defined on class that extends Node.");
}

Object *ZMScriptRPCCallable::live_object() const {
	return object ? ObjectDB::get_instance(object_id) : nullptr;
}

CallableCustom::CompareEqualFunc ZMScriptRPCCallable::get_equal_compare_func() const {
	return zmscript_callable_hash_equal;
}

CallableCustom::CompareLessFunc ZMScriptRPCCallable::get_less_compare_func() const {
	return zmscript_callable_hash_less;
}

String ZMScriptRPCCallable::get_as_text() const {
	Object *target = live_object();
	if (target == nullptr) {
		return "::" + String(method) + " (rpc)";
	}
	String text = String(target->get_class_name());
	Ref<Script> script(target->get_script());
	if (script.is_valid()) {
		if (!String(script->get_global_name()).is_empty()) {
			text += "(" + String(script->get_global_name()) + ")";
		} else if (script->get_path().is_resource_file()) {
			text += "(" + script->get_path().get_file() + ")";
		}
	}
	return text + "::" + String(method) + " (rpc)";
}

void ZMScriptRPCCallable::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	Object *target = live_object();
	if (target == nullptr) {
		r_call_error.error = Callable::CallError::CALL_NULL_INSTANCE;
		return;
	}
	r_return_value = target->callp(method, p_arguments, p_argcount, r_call_error);
}

Error ZMScriptRPCCallable::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
		Callable::CallError &r_call_error) const {
	Object *target = node ? live_object() : nullptr;
	if (target == nullptr) {
		r_call_error.error = Callable::CallError::CALL_NULL_INSTANCE;
		return ERR_UNCONFIGURED;
	}
	// A standard callable of the node sends through the node's own "rpc_id", which reaches the scene
	// tree's multiplayer: the scene layer sits above this module.
	return Callable(target, method).rpcp(p_peer_id, p_arguments, p_argcount, r_call_error);
}

int ZMScriptRPCCallable::get_argument_count(bool &r_is_valid) const {
	Object *target = live_object();
	if (target == nullptr) {
		r_is_valid = false;
		return 0;
	}
	return target->get_method_argument_count(method, &r_is_valid);
}
