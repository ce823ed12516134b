// The bind and unbind wrappers: custom callables that append bound values to, or drop trailing
// values from, every call's arguments before calling the Callable they wrap.
#pragma once

#include "core/variant/callable.h"
#include "core/variant/variant.h"

// What both wrappers share: the wrapped Callable, which answers every question about identity.
class CallableCustomWrapper : public CallableCustom {
protected:
	Callable callable;

public:
	uint32_t hash() const override;
	String get_as_text() const override;
	bool is_valid() const override;
	StringName get_method() const override;
	ObjectID get_object() const override;
	const Callable *get_comparison_base() const override;

	explicit CallableCustomWrapper(const Callable &p_callable);
};

class CallableCustomBind : public CallableCustomWrapper {
	Vector<Variant> binds;

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	CompareEqualFunc get_equal_compare_func() const override;
	CompareLessFunc get_less_compare_func() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
			Callable::CallError &r_call_error) const override;
	int get_argument_count(bool &r_is_valid) const override;
	int get_bound_arguments_count() const override;
	void get_bound_arguments(Vector<Variant> &r_arguments) const override;
	int get_unbound_arguments_count() const override;

	CallableCustomBind(const Callable &p_callable, const Vector<Variant> &p_binds);
	~CallableCustomBind() override;
};

class CallableCustomUnbind : public CallableCustomWrapper {
	int argcount;

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	CompareEqualFunc get_equal_compare_func() const override;
	CompareLessFunc get_less_compare_func() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
			Callable::CallError &r_call_error) const override;
	int get_argument_count(bool &r_is_valid) const override;
	int get_bound_arguments_count() const override;
	void get_bound_arguments(Vector<Variant> &r_arguments) const override;
	int get_unbound_arguments_count() const override;

	CallableCustomUnbind(const Callable &p_callable, int p_argcount);
	~CallableCustomUnbind() override;
};
