// MethodBind: one native method reachable by name, with the variadic binders built on it.
#pragma once

#include "core/object/property_info.h"
#include "core/object/type_info.h"
#include "core/os/error_macros.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/call_error.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <type_traits>

class Object;

class MethodBind {
	int32_t method_id = 0;
	uint32_t hint_flags = METHOD_FLAGS_DEFAULT;
	StringName name;
	StringName instance_class;
	Vector<Variant> default_arguments;
	int32_t default_argument_count = 0;
	int32_t argument_count = 0;
	bool static_flag = false;
	bool const_flag = false;
	bool returns_flag = false;
	// Entry 0 is the result's type, entry i + 1 argument i's.
	Variant::Type *argument_types = nullptr;

	// Bindings are made while classes register, on one thread at a time.
	static inline int32_t method_id_counter = 0;

protected:
	void set_const(bool p_const) { const_flag = p_const; }
	void set_static(bool p_static) { static_flag = p_static; }
	void set_returns(bool p_returns) { returns_flag = p_returns; }
	// Fills the type table from gen_argument_type, so a binder calls it once its own fields are set.
	void set_argument_count(int32_t p_count);
	// For binders that compute their own table: the count and a table from memnew_arr.
	void set_argument_types(int32_t p_count, Variant::Type *p_types);

public:
	MethodBind();
	MethodBind(const MethodBind &) = delete;
	MethodBind &operator=(const MethodBind &) = delete;

	// Index -1 is the result.
	virtual Variant::Type gen_argument_type(int32_t p_argument) const = 0;
	virtual PropertyInfo gen_argument_type_info(int32_t p_argument) const = 0;
	virtual Variant call(Object *p_object, const Variant **p_args, int32_t p_arg_count,
			CallableCallError &r_error) const = 0;
	// For callers that proved every argument's type against the table and gave `r_ret` the result type.
	virtual void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const = 0;
	// For callers that pass native values of exactly the parameter types.
	virtual void ptrcall(Object *p_object, const void **p_args, void *r_ret) const = 0;
	virtual bool is_vararg() const { return false; }
	virtual ~MethodBind();

	StringName get_name() const { return name; }
	void set_name(const StringName &p_name) { name = p_name; }
	const StringName &get_instance_class() const { return instance_class; }
	void set_instance_class(const StringName &p_class) { instance_class = p_class; }
	int32_t get_method_id() const { return method_id; }

	int32_t get_argument_count() const { return argument_count; }
	Variant::Type get_argument_type(int32_t p_argument) const {
		return argument_types ? argument_types[p_argument + 1] : Variant::NIL;
	}
	PropertyInfo get_argument_info(int32_t p_argument) const;
	PropertyInfo get_return_info() const { return gen_argument_type_info(-1); }

	void set_default_arguments(const Vector<Variant> &p_defaults);
	const Vector<Variant> &get_default_arguments() const { return default_arguments; }
	int32_t get_default_argument_count() const { return default_argument_count; }
	// The default of argument p_argument, or null when it has none.
	const Variant *get_default_argument_ptr(int32_t p_argument) const {
		const int32_t index = p_argument - (argument_count - default_argument_count);
		return index >= 0 && index < default_argument_count ? &default_arguments.ptr()[index] : nullptr;
	}

	uint32_t get_hint_flags() const { return hint_flags; }
	void set_hint_flags(uint32_t p_flags) { hint_flags = p_flags; }
	// The flags every description reports: the given ones plus what the binding's kind implies.
	uint32_t get_method_flags() const {
		return hint_flags | (const_flag ? METHOD_FLAG_CONST : 0u) | (is_vararg() ? METHOD_FLAG_VARARG : 0u) |
				(static_flag ? METHOD_FLAG_STATIC : 0u);
	}
	bool is_const() const { return const_flag; }
	bool is_static() const { return static_flag; }
	bool has_return() const { return returns_flag; }

	// The signature hash of the binding's argument and result descriptions, flags and defaults.
	uint32_t get_hash() const;
};

// The variadic binders: the method takes the whole argument list and reports its own call errors,
// and its leading arguments are described by a MethodInfo.
template <typename T, typename R, bool should_returns>
class MethodBindVarArgBase : public MethodBind {
public:
	using Method = std::conditional_t<should_returns, R, void> (T::*)(const Variant **, int32_t, CallableCallError &);

protected:
	Method method;
	MethodInfo method_info;

	Variant _wrap_result(const Variant **p_args, int32_t p_arg_count, T *p_instance, CallableCallError &r_error) const {
		if constexpr (!should_returns) {
			(p_instance->*method)(p_args, p_arg_count, r_error);
			return Variant();
		} else if constexpr (std::is_enum_v<R>) {
			return Variant(static_cast<int64_t>((p_instance->*method)(p_args, p_arg_count, r_error)));
		} else {
			return Variant((p_instance->*method)(p_args, p_arg_count, r_error));
		}
	}

public:
	MethodBindVarArgBase(Method p_method, const MethodInfo &p_info, bool p_return_nil_is_variant) :
			method(p_method), method_info(p_info) {
		const int32_t count = method_info.arguments.size();
		// Without a table (allocation failed) the binding still calls; only type queries answer NIL.
		Variant::Type *types = memnew_arr<Variant::Type>(uint64_t(count) + 1);
		if (types) {
			types[0] = GetTypeInfo<std::conditional_t<should_returns, R, void>>::VARIANT_TYPE;
			for (int32_t i = 0; i < count; i++) {
				types[i + 1] = method_info.arguments[i].type;
			}
		}
		set_argument_types(count, types);
		if (p_return_nil_is_variant) {
			method_info.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
		if constexpr (should_returns) {
			set_returns(true);
		}
	}

	Variant::Type gen_argument_type(int32_t p_argument) const override { return gen_argument_type_info(p_argument).type; }

	PropertyInfo gen_argument_type_info(int32_t p_argument) const override {
		if (p_argument < 0) {
			return GetTypeInfo<std::conditional_t<should_returns, R, void>>::get_class_info();
		}
		if (p_argument < method_info.arguments.size()) {
			return method_info.arguments[p_argument];
		}
		return PropertyInfo(Variant::NIL, String("arg_") + int_to_string(p_argument), PROPERTY_HINT_NONE, String(),
				PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT);
	}

	Variant call(Object *p_object, const Variant **p_args, int32_t p_arg_count,
			CallableCallError &r_error) const override {
		r_error.error = CallableCallError::CALL_OK;
		return _wrap_result(p_args, p_arg_count, static_cast<T *>(p_object), r_error);
	}

	void validated_call(Object *, const Variant **, Variant *) const override {
		ERR_FAIL_MSG("Validated call can't be used with vararg methods. This is a bug.");
	}

	void ptrcall(Object *, const void **, void *) const override {
		ERR_FAIL_MSG("ptrcall can't be used with vararg methods. This is a bug.");
	}

	bool is_vararg() const override { return true; }
	// Hides MethodBind::is_const: a variadic binding never counts as const.
	bool is_const() const { return false; }
	const MethodInfo &get_method_info() const { return method_info; }
};

template <typename T>
class MethodBindVarArgT : public MethodBindVarArgBase<T, void, false> {
public:
	using MethodBindVarArgBase<T, void, false>::MethodBindVarArgBase;
};

template <typename T, typename R>
class MethodBindVarArgTR : public MethodBindVarArgBase<T, R, true> {
public:
	using MethodBindVarArgBase<T, R, true>::MethodBindVarArgBase;
};
