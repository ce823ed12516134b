// A script method with a remote-call configuration read as a value: called locally, or sent as an RPC.
#pragma once

#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/variant/callable.h"

class Object;

class ZMScriptRPCCallable : public CallableCustom {
	Object *object = nullptr;
	// The same object when it is a node, else null: only nodes send remote calls.
	Object *node = nullptr;
	StringName method;
	uint32_t h = 0;
	// The object is not held: every read goes through a check of this id first.
	ObjectID object_id;

	Object *live_object() const;

public:
	uint32_t hash() const override { return h; }
	String get_as_text() const override;
	CompareEqualFunc get_equal_compare_func() const override;
	CompareLessFunc get_less_compare_func() const override;
	StringName get_method() const override { return method; }
	ObjectID get_object() const override { return object_id; }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
			Callable::CallError &r_call_error) const override;
	int get_argument_count(bool &r_is_valid) const override;

	ZMScriptRPCCallable(Object *p_object, const StringName &p_method);
};
