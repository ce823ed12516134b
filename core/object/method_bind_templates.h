// The typed method binders and the ClassDB templates that create and file them; included by every
// file that binds methods.
#pragma once

#include "core/object/binder_common.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/zmtype.h"
#include "core/os/memory.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

// What every typed binder shares: the description of its parameters and result, and the three
// call paths over the derived binder's `invoke`.
template <typename Derived, typename R, typename... P>
class MethodBindTyped : public MethodBind {
	static constexpr int32_t ARGUMENT_COUNT = int32_t(sizeof...(P));

	const Derived &derived() const { return static_cast<const Derived &>(*this); }

	template <size_t... Is>
	Variant _call_with_sources(Object *p_object, const Variant *const *p_sources, std::index_sequence<Is...>) const {
		if constexpr (std::is_void_v<R>) {
			derived().invoke(p_object, VariantCaster<P>::cast(*p_sources[Is])...);
			return Variant();
		} else {
			return make_result_variant<std::remove_cvref_t<R>>(derived().invoke(p_object, VariantCaster<P>::cast(*p_sources[Is])...));
		}
	}

	template <size_t... Is>
	void _validated_call(Object *p_object, const Variant **p_args, Variant *r_ret, std::index_sequence<Is...>) const {
		if constexpr (std::is_void_v<R>) {
			derived().invoke(p_object, ValidatedArg<P>::get(p_args[Is])...);
		} else {
			ValidatedArg<R>::set(r_ret, derived().invoke(p_object, ValidatedArg<P>::get(p_args[Is])...));
		}
	}

	template <size_t... Is>
	void _ptrcall(Object *p_object, const void **p_args, void *r_ret, std::index_sequence<Is...>) const {
		if constexpr (std::is_void_v<R>) {
			derived().invoke(p_object, PtrToArg<P>::convert(p_args[Is])...);
		} else {
			PtrToArg<R>::encode(derived().invoke(p_object, PtrToArg<P>::convert(p_args[Is])...), r_ret);
		}
	}

protected:
	// Called by the derived constructor once it holds its function, so that the type table can be built.
	void _initialize(bool p_const, bool p_static) {
		set_returns(!std::is_void_v<R>);
		set_const(p_const);
		set_static(p_static);
		set_argument_count(ARGUMENT_COUNT);
	}

public:
	Variant::Type gen_argument_type(int32_t p_argument) const override {
		if (p_argument >= 0 && p_argument < ARGUMENT_COUNT) {
			static constexpr Variant::Type types[ARGUMENT_COUNT + 1] = { TypeInfoOf<P>::VARIANT_TYPE..., Variant::NIL };
			return types[p_argument];
		}
		return GetTypeInfo<std::conditional_t<std::is_void_v<R>, void, std::remove_cvref_t<R>>>::VARIANT_TYPE;
	}

	PropertyInfo gen_argument_type_info(int32_t p_argument) const override {
		if (p_argument >= 0 && p_argument < ARGUMENT_COUNT) {
			PropertyInfo info;
			int32_t index = 0;
			((index++ == p_argument ? (void)(info = TypeInfoOf<P>::get_class_info()) : (void)0), ...);
			return info;
		}
		return GetTypeInfo<std::conditional_t<std::is_void_v<R>, void, std::remove_cvref_t<R>>>::get_class_info();
	}

	Variant call(Object *p_object, const Variant **p_args, int32_t p_arg_count,
			CallableCallError &r_error) const override {
		r_error.error = CallableCallError::CALL_OK;
		if constexpr (ARGUMENT_COUNT == 0) {
			return _call_with_sources(p_object, nullptr, std::index_sequence<>());
		} else {
			if (p_arg_count >= ARGUMENT_COUNT) {
				// Extra arguments are ignored.
				return _call_with_sources(p_object, p_args, std::index_sequence_for<P...>());
			}
			// Missing trailing arguments take their defaults, read in place.
			std::array<const Variant *, ARGUMENT_COUNT> sources;
			for (int32_t i = 0; i < ARGUMENT_COUNT; i++) {
				if (i < p_arg_count) {
					sources[i] = p_args[i];
					continue;
				}
				sources[i] = get_default_argument_ptr(i);
				if (sources[i] == nullptr) {
					r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
					r_error.expected = ARGUMENT_COUNT - get_default_argument_count();
					return Variant();
				}
			}
			return _call_with_sources(p_object, sources.data(), std::index_sequence_for<P...>());
		}
	}

	void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const override {
		_validated_call(p_object, p_args, r_ret, std::index_sequence_for<P...>());
	}

	void ptrcall(Object *p_object, const void **p_args, void *r_ret) const override {
		_ptrcall(p_object, p_args, r_ret, std::index_sequence_for<P...>());
	}
};

// Member functions: a pointer to member of T, which may name a virtual function, so that calls
// reach the object's override.

template <typename T, typename... P>
class MethodBindT : public MethodBindTyped<MethodBindT<T, P...>, void, P...> {
	void (T::*method)(P...);

public:
	explicit MethodBindT(void (T::*p_method)(P...)) : method(p_method) {
		this->_initialize(false, false);
		this->set_instance_class(T::get_class_name_static());
	}
	template <typename... A>
	void invoke(Object *p_object, A &&...p_args) const {
		(static_cast<T *>(p_object)->*method)(std::forward<A>(p_args)...);
	}
};

template <typename T, typename... P>
class MethodBindTC : public MethodBindTyped<MethodBindTC<T, P...>, void, P...> {
	void (T::*method)(P...) const;

public:
	explicit MethodBindTC(void (T::*p_method)(P...) const) : method(p_method) {
		this->_initialize(true, false);
		this->set_instance_class(T::get_class_name_static());
	}
	template <typename... A>
	void invoke(Object *p_object, A &&...p_args) const {
		(static_cast<const T *>(p_object)->*method)(std::forward<A>(p_args)...);
	}
};

template <typename T, typename R, typename... P>
class MethodBindTR : public MethodBindTyped<MethodBindTR<T, R, P...>, R, P...> {
	R (T::*method)(P...);

public:
	explicit MethodBindTR(R (T::*p_method)(P...)) : method(p_method) {
		this->_initialize(false, false);
		this->set_instance_class(T::get_class_name_static());
	}
	template <typename... A>
	R invoke(Object *p_object, A &&...p_args) const {
		return (static_cast<T *>(p_object)->*method)(std::forward<A>(p_args)...);
	}
};

template <typename T, typename R, typename... P>
class MethodBindTRC : public MethodBindTyped<MethodBindTRC<T, R, P...>, R, P...> {
	R (T::*method)(P...) const;

public:
	explicit MethodBindTRC(R (T::*p_method)(P...) const) : method(p_method) {
		this->_initialize(true, false);
		this->set_instance_class(T::get_class_name_static());
	}
	template <typename... A>
	R invoke(Object *p_object, A &&...p_args) const {
		return (static_cast<const T *>(p_object)->*method)(std::forward<A>(p_args)...);
	}
};

// Static functions: the object argument of every call path is ignored.

template <typename... P>
class MethodBindTS : public MethodBindTyped<MethodBindTS<P...>, void, P...> {
	void (*function)(P...);

public:
	explicit MethodBindTS(void (*p_function)(P...)) : function(p_function) { this->_initialize(false, true); }
	template <typename... A>
	void invoke(Object *, A &&...p_args) const {
		function(std::forward<A>(p_args)...);
	}
};

template <typename R, typename... P>
class MethodBindTRS : public MethodBindTyped<MethodBindTRS<R, P...>, R, P...> {
	R (*function)(P...);

public:
	explicit MethodBindTRS(R (*p_function)(P...)) : function(p_function) { this->_initialize(false, true); }
	template <typename... A>
	R invoke(Object *, A &&...p_args) const {
		return function(std::forward<A>(p_args)...);
	}
};

// One binder per method shape.

template <typename T, typename... P>
MethodBind *create_method_bind(void (T::*p_method)(P...)) {
	return memnew<MethodBindT<T, P...>>(p_method);
}

template <typename T, typename... P>
MethodBind *create_method_bind(void (T::*p_method)(P...) const) {
	return memnew<MethodBindTC<T, P...>>(p_method);
}

template <typename T, typename R, typename... P>
MethodBind *create_method_bind(R (T::*p_method)(P...)) {
	return memnew<MethodBindTR<T, R, P...>>(p_method);
}

template <typename T, typename R, typename... P>
MethodBind *create_method_bind(R (T::*p_method)(P...) const) {
	return memnew<MethodBindTRC<T, R, P...>>(p_method);
}

template <typename... P>
MethodBind *create_static_method_bind(void (*p_function)(P...)) {
	return memnew<MethodBindTS<P...>>(p_function);
}

template <typename R, typename... P>
MethodBind *create_static_method_bind(R (*p_function)(P...)) {
	return memnew<MethodBindTRS<R, P...>>(p_function);
}

template <typename T>
MethodBind *create_vararg_method_bind(void (T::*p_method)(const Variant **, int32_t, CallableCallError &),
		const MethodInfo &p_info, bool p_return_nil_is_variant) {
	MethodBind *bind = memnew<MethodBindVarArgT<T>>(p_method, p_info, p_return_nil_is_variant);
	bind->set_instance_class(T::get_class_name_static());
	return bind;
}

template <typename T, typename R>
MethodBind *create_vararg_method_bind(R (T::*p_method)(const Variant **, int32_t, CallableCallError &),
		const MethodInfo &p_info, bool p_return_nil_is_variant) {
	MethodBind *bind = memnew<MethodBindVarArgTR<T, R>>(p_method, p_info, p_return_nil_is_variant);
	bind->set_instance_class(T::get_class_name_static());
	return bind;
}

namespace binder_detail {

template <typename... Defaults>
MethodBind *file_method_bind(MethodBind *p_bind, bool p_compatibility, const char *p_name,
		const Defaults &...p_defaults) {
	if constexpr (sizeof...(Defaults) == 0) {
		return ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, p_bind, p_compatibility, p_name, nullptr, 0);
	} else {
		const Variant values[] = { Variant(p_defaults)... };
		const Variant *pointers[sizeof...(Defaults)];
		for (size_t i = 0; i < sizeof...(Defaults); i++) {
			pointers[i] = &values[i];
		}
		return ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, p_bind, p_compatibility, p_name, pointers,
				int32_t(sizeof...(Defaults)));
	}
}

} // namespace binder_detail

template <typename M, typename... Defaults>
MethodBind *ClassDB::bind_method(const char *p_name, M p_method, const Defaults &...p_defaults) {
	return binder_detail::file_method_bind(create_method_bind(p_method), false, p_name, p_defaults...);
}

template <typename M, typename... Defaults>
MethodBind *ClassDB::bind_compatibility_method(const char *p_name, M p_method, const Defaults &...p_defaults) {
	return binder_detail::file_method_bind(create_method_bind(p_method), true, p_name, p_defaults...);
}

template <typename M, typename... Defaults>
MethodBind *ClassDB::bind_static_method(const StringName &p_class, const char *p_name, M p_method,
		const Defaults &...p_defaults) {
	MethodBind *bind = create_static_method_bind(p_method);
	bind->set_instance_class(p_class);
	return binder_detail::file_method_bind(bind, false, p_name, p_defaults...);
}

template <typename M>
MethodBind *ClassDB::bind_vararg_method(const StringName &p_name, M p_method, const MethodInfo &p_info,
		bool p_return_nil_is_variant) {
	Lock lock(LOCK_WRITE);
	MethodBind *bind = create_vararg_method_bind(p_method, p_info, p_return_nil_is_variant);
	return _bind_vararg_method(bind, p_name, Vector<Variant>(), false);
}
