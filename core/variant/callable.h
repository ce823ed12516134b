// Callable: a value naming a method of an object or a self-calling custom object; CallableCustom, the
// base of the latter; CallableSortComparator, the adapter that lets a Callable order Variants.
#pragma once

#include "core/object/object_id.h"
#include "core/os/error_list.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/call_error.h"

#include <atomic>
#include <cstdint>

class Array;
class CallableCustom;
class Object;
class String;
class Variant;

// Two words: the method name, and either the target's object id or (with an empty name) a custom
// callable. A standard Callable never holds its object, so a freed target makes it invalid, not
// dangling.
class Callable {
	StringName method;
	union {
		uint64_t object = 0;
		CallableCustom *custom;
	};

	// Takes a reference on the custom of a copy source; fails when the custom is being destroyed.
	static bool _take_custom_reference(CallableCustom *p_custom);
	static void _release_custom(CallableCustom *p_custom);

public:
	using CallError = CallableCallError;

	Callable() {}
	Callable(const Object *p_object, const StringName &p_method);
	Callable(ObjectID p_object, const StringName &p_method);
	explicit Callable(CallableCustom *p_custom);
	Callable(const Callable &p_callable);
	Callable &operator=(const Callable &p_callable);
	~Callable();

	static Callable create(const Variant &p_variant, const StringName &p_method);

	bool is_null() const { return method.data_unique_pointer() == nullptr && object == 0; }
	bool is_custom() const { return method.data_unique_pointer() == nullptr && custom != nullptr; }
	bool is_standard() const { return method.data_unique_pointer() != nullptr; }
	bool is_valid() const;

	Object *get_object() const;
	ObjectID get_object_id() const;
	StringName get_method() const;
	CallableCustom *get_custom() const;

	int get_argument_count(bool *r_is_valid = nullptr) const;
	int get_bound_arguments_count() const;
	int get_unbound_arguments_count() const;
	void collect_bound_arguments(Vector<Variant> &r_arguments) const;
	Array get_bound_arguments() const;

	// What connections are keyed by: the innermost Callable beneath any bind or unbind layers.
	const Callable *get_comparison_base() const;
	// The object model's name for the same query.
	const Callable *get_base_comparator() const { return get_comparison_base(); }

	void callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value, CallError &r_call_error) const;
	Variant callv(const Array &p_arguments) const;
	// Queued on the calling thread's call queue, or the main one; a failure is reported at the flush.
	void call_deferredp(const Variant **p_arguments, int p_argcount) const;
	Error rpcp(int p_peer_id, const Variant **p_arguments, int p_argcount, CallError &r_call_error) const;

	Callable bindp(const Variant **p_arguments, int p_argcount) const;
	Callable bindv(const Array &p_arguments) const;
	Callable unbind(int p_argcount) const;

	uint32_t hash() const;
	operator String() const;

	bool operator==(const Callable &p_callable) const;
	bool operator!=(const Callable &p_callable) const;
	bool operator<(const Callable &p_callable) const;
};

// A callable that implements calling itself. Made with memnew, adopted by exactly one Callable,
// shared by its copies and destroyed by whichever copy lets go last.
class CallableCustom {
	friend class Callable;

	std::atomic<uint32_t> refcount{ 1 };
	bool referenced = false;

public:
	// Called only with two customs that both returned this very function.
	using CompareEqualFunc = bool (*)(const CallableCustom *p_a, const CallableCustom *p_b);
	using CompareLessFunc = bool (*)(const CallableCustom *p_a, const CallableCustom *p_b);

	virtual uint32_t hash() const = 0;
	virtual String get_as_text() const = 0;
	virtual CompareEqualFunc get_equal_compare_func() const = 0;
	virtual CompareLessFunc get_less_compare_func() const = 0;
	virtual bool is_valid() const;
	virtual StringName get_method() const;
	virtual ObjectID get_object() const = 0;
	virtual void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const = 0;
	virtual Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
			Callable::CallError &r_call_error) const;
	virtual const Callable *get_comparison_base() const;
	virtual int get_argument_count(bool &r_is_valid) const;
	virtual int get_bound_arguments_count() const;
	virtual void get_bound_arguments(Vector<Variant> &r_arguments) const;
	virtual int get_unbound_arguments_count() const;

	CallableCustom() = default;
	CallableCustom(const CallableCustom &) = delete;
	CallableCustom &operator=(const CallableCustom &) = delete;
	virtual ~CallableCustom() = default;
};

// Orders Variants by calling a script-provided "less than" Callable with (first, second).
struct CallableSortComparator {
	const Callable &func;

	bool operator()(const Variant &p_l, const Variant &p_r) const;
};
