// Lambdas as callable values: with their captures, run without an instance or on an owner's.
#pragma once

#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "modules/zmscript/zmscript.h"

// What both lambda forms share: the function that follows reloads, the captures and the identity
// (two lambda callables are equal only when they are one object).
class ZMScriptLambdaCallableBase : public CallableCustom {
protected:
	ZMScript::UpdatableFuncPtr function;
	uint32_t h = 0;
	Vector<Variant> captures;

	// Runs the function with the captures ahead of the arguments; argument errors are given back
	// in the caller's terms.
	void invoke(ZMScriptInstance *p_instance, const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const;
	String text(const char *p_invalid, const char *p_anonymous, const char *p_suffix) const;

public:
	uint32_t hash() const override { return h; }
	CompareEqualFunc get_equal_compare_func() const override;
	CompareLessFunc get_less_compare_func() const override;
	StringName get_method() const override;
	int get_argument_count(bool &r_is_valid) const override;

	ZMScriptLambdaCallableBase(ZMScriptFunction *p_function, const Vector<Variant> &p_captures);
};

class ZMScriptLambdaCallable : public ZMScriptLambdaCallableBase {
	Ref<ZMScript> script;

public:
	String get_as_text() const override;
	bool is_valid() const override { return function.function != nullptr; }
	ObjectID get_object() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;

	ZMScriptLambdaCallable(const Ref<ZMScript> &p_script, ZMScriptFunction *p_function,
			const Vector<Variant> &p_captures);
	~ZMScriptLambdaCallable() override;
};

// The owner is kept by a reference when it is reference-counted; otherwise only its id answers
// for it once it is freed.
class ZMScriptLambdaSelfCallable : public ZMScriptLambdaCallableBase {
	Ref<RefCounted> reference;
	Object *object = nullptr;
	ObjectID object_id;

public:
	String get_as_text() const override;
	bool is_valid() const override;
	ObjectID get_object() const override { return object_id; }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;

	ZMScriptLambdaSelfCallable(const Ref<RefCounted> &p_self, ZMScriptFunction *p_function,
			const Vector<Variant> &p_captures);
	ZMScriptLambdaSelfCallable(Object *p_self, ZMScriptFunction *p_function, const Vector<Variant> &p_captures);
	~ZMScriptLambdaSelfCallable() override;
};
