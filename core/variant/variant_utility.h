// The registry record of a global utility function and the templates that derive its entry points.
#pragma once

#include "core/object/type_info.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

struct UtilityFunctionInfo {
	using CheckedCall = void (*)(Variant *r_ret, const Variant **p_args, int p_argcount, CallableCallError &r_error);
	using ArgumentTypeGetter = Variant::Type (*)(int p_arg);

	CheckedCall call = nullptr;
	Variant::ValidatedUtilityFunction validated_call = nullptr;
	Variant::PTRUtilityFunction ptr_call = nullptr;
	Vector<String> argnames;
	bool is_vararg = false;
	bool returns_value = false;
	int32_t argcount = 0;
	ArgumentTypeGetter get_argument_type = nullptr;
	Variant::Type return_type = Variant::NIL;
	Variant::UtilityFunctionCategory category = Variant::CATEGORY_MATH;
};

namespace utility_binding {

template <typename T>
using Bare = std::remove_cvref_t<T>;

// How a parameter is taken from a Variant argument: a Variant parameter sees the argument itself,
// every other type goes through the Variant's conversion, which never fails.
template <typename P>
decltype(auto) from_variant(const Variant &p_arg) {
	if constexpr (std::is_same_v<Bare<P>, Variant>) {
		return static_cast<const Variant &>(p_arg);
	} else {
		return static_cast<Bare<P>>(p_arg);
	}
}

template <typename P>
const Bare<P> &from_pointer(const void *p_arg) {
	return *static_cast<const Bare<P> *>(p_arg);
}

template <typename R>
constexpr Variant::Type return_type_of() {
	if constexpr (std::is_void_v<R>) {
		return Variant::NIL;
	} else {
		return GetTypeInfo<Bare<R>>::VARIANT_TYPE;
	}
}

template <typename... P>
Variant::Type argument_type_at(int p_arg) {
	constexpr uint32_t count = sizeof...(P);
	if constexpr (count == 0) {
		return Variant::NIL;
	} else {
		static constexpr Variant::Type types[count] = { GetTypeInfo<Bare<P>>::VARIANT_TYPE... };
		// Unsigned, so that negative indexes fall outside too.
		return uint32_t(p_arg) < count ? types[p_arg] : Variant::NIL;
	}
}

inline Variant::Type no_argument_type(int) {
	return Variant::NIL;
}

// A body with typed parameters and a typed result (or none).
template <auto F>
struct Typed;

template <typename R, typename... P, R (*F)(P...)>
struct Typed<F> {
	static constexpr int ARGCOUNT = sizeof...(P);

	template <size_t... I>
	static void run(Variant *r_ret, const Variant **p_args, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			F(from_variant<P>(*p_args[I])...);
		} else {
			*r_ret = Variant(F(from_variant<P>(*p_args[I])...));
		}
	}

	template <size_t... I>
	static void run_ptr(void *r_ret, const void **p_args, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			F(from_pointer<P>(p_args[I])...);
		} else {
			*static_cast<Bare<R> *>(r_ret) = F(from_pointer<P>(p_args[I])...);
		}
	}

	static void call(Variant *r_ret, const Variant **p_args, int, CallableCallError &r_error) {
		r_error.error = CallableCallError::CALL_OK;
		run(r_ret, p_args, std::index_sequence_for<P...>{});
	}
	static void validated_call(Variant *r_ret, const Variant **p_args, int) {
		run(r_ret, p_args, std::index_sequence_for<P...>{});
	}
	static void ptr_call(void *r_ret, const void **p_args, int) {
		run_ptr(r_ret, p_args, std::index_sequence_for<P...>{});
	}

	static UtilityFunctionInfo info() {
		UtilityFunctionInfo info;
		info.call = &call;
		info.validated_call = &validated_call;
		info.ptr_call = &ptr_call;
		info.returns_value = !std::is_void_v<R>;
		info.argcount = ARGCOUNT;
		info.get_argument_type = &argument_type_at<P...>;
		info.return_type = return_type_of<R>();
		return info;
	}
};

// A body that reports argument errors itself: it takes the error record first. The checked call
// hands it the caller's record, the other two a scratch record whose content is dropped.
template <auto F>
struct Checked;

template <typename R, typename... P, R (*F)(CallableCallError &, P...)>
struct Checked<F> {
	static constexpr int ARGCOUNT = sizeof...(P);

	template <size_t... I>
	static void run(Variant *r_ret, const Variant **p_args, CallableCallError &r_error, std::index_sequence<I...>) {
		*r_ret = Variant(F(r_error, from_variant<P>(*p_args[I])...));
	}

	template <size_t... I>
	static void run_ptr(void *r_ret, const void **p_args, std::index_sequence<I...>) {
		CallableCallError scratch;
		*static_cast<Bare<R> *>(r_ret) = F(scratch, from_pointer<P>(p_args[I])...);
	}

	static void call(Variant *r_ret, const Variant **p_args, int, CallableCallError &r_error) {
		r_error.error = CallableCallError::CALL_OK;
		run(r_ret, p_args, r_error, std::index_sequence_for<P...>{});
	}
	static void validated_call(Variant *r_ret, const Variant **p_args, int) {
		CallableCallError scratch;
		run(r_ret, p_args, scratch, std::index_sequence_for<P...>{});
	}
	static void ptr_call(void *r_ret, const void **p_args, int) {
		run_ptr(r_ret, p_args, std::index_sequence_for<P...>{});
	}

	static UtilityFunctionInfo info() {
		static_assert(!std::is_void_v<R>, "a checked body returns its value or its message");
		UtilityFunctionInfo info;
		info.call = &call;
		info.validated_call = &validated_call;
		info.ptr_call = &ptr_call;
		info.returns_value = true;
		info.argcount = ARGCOUNT;
		info.get_argument_type = &argument_type_at<P...>;
		info.return_type = return_type_of<R>();
		return info;
	}
};

// A body that takes any number of Variant arguments. `ARGCOUNT` is the count its declaration names;
// nothing enforces it here.
template <auto F, int ARGCOUNT>
struct Vararg;

template <typename R, R (*F)(const Variant **, int, CallableCallError &), int ARGCOUNT>
struct Vararg<F, ARGCOUNT> {
	static void store(Variant *r_ret, const Variant **p_args, int p_argcount, CallableCallError &r_error) {
		if constexpr (std::is_void_v<R>) {
			F(p_args, p_argcount, r_error);
		} else {
			*r_ret = Variant(F(p_args, p_argcount, r_error));
		}
	}

	static void call(Variant *r_ret, const Variant **p_args, int p_argcount, CallableCallError &r_error) {
		r_error.error = CallableCallError::CALL_OK;
		store(r_ret, p_args, p_argcount, r_error);
	}
	static void validated_call(Variant *r_ret, const Variant **p_args, int p_argcount) {
		CallableCallError scratch;
		store(r_ret, p_args, p_argcount, scratch);
	}
	// Raw arguments are Variants too; the body gets pointers to copies of them.
	static void ptr_call(void *r_ret, const void **p_args, int p_argcount) {
		const int count = p_argcount > 0 ? p_argcount : 0;
		Vector<Variant> copies;
		copies.resize(count);
		Vector<const Variant *> pointers;
		pointers.resize(count);
		Variant *copy = copies.ptrw();
		const Variant **pointer = pointers.ptrw();
		for (int i = 0; i < count; i++) {
			copy[i] = *static_cast<const Variant *>(p_args[i]);
			pointer[i] = &copy[i];
		}
		CallableCallError scratch;
		if constexpr (std::is_void_v<R>) {
			F(pointer, count, scratch);
		} else {
			*static_cast<Bare<R> *>(r_ret) = F(pointer, count, scratch);
		}
	}

	static UtilityFunctionInfo info() {
		UtilityFunctionInfo info;
		info.call = &call;
		info.validated_call = &validated_call;
		info.ptr_call = &ptr_call;
		info.is_vararg = true;
		info.returns_value = !std::is_void_v<R>;
		info.argcount = ARGCOUNT;
		info.get_argument_type = &no_argument_type;
		info.return_type = return_type_of<R>();
		return info;
	}
};

} // namespace utility_binding

// The registration step of one function: refused, with a report, when the name is taken or the
// argument names do not match a fixed argument count.
void register_utility_function(const char *p_declared_name, std::initializer_list<const char *> p_argnames,
		const UtilityFunctionInfo &p_info, Variant::UtilityFunctionCategory p_category);

template <auto F>
void register_typed_utility(const char *p_name, std::initializer_list<const char *> p_argnames,
		Variant::UtilityFunctionCategory p_category) {
	register_utility_function(p_name, p_argnames, utility_binding::Typed<F>::info(), p_category);
}

template <auto F>
void register_checked_utility(const char *p_name, std::initializer_list<const char *> p_argnames,
		Variant::UtilityFunctionCategory p_category) {
	register_utility_function(p_name, p_argnames, utility_binding::Checked<F>::info(), p_category);
}

template <auto F, int ARGCOUNT>
void register_vararg_utility(const char *p_name, Variant::UtilityFunctionCategory p_category) {
	register_utility_function(p_name, {}, utility_binding::Vararg<F, ARGCOUNT>::info(), p_category);
}

// The families, each registering its functions in registration order.
void register_utility_functions_math();
void register_utility_functions_interpolation();
void register_utility_functions_ranges();
void register_utility_functions_random();
void register_utility_functions_types();
void register_utility_functions_strings();
void register_utility_functions_print();
void register_utility_functions_serialize();
void register_utility_functions_objects();

// Truncation toward zero; NaN and values beyond the 64-bit range give the smallest integer, as the
// hardware conversion does, instead of the undefined behaviour of a plain cast.
inline int64_t truncate_to_int64(double p_value) {
	if (!(p_value >= -9223372036854775808.0 && p_value < 9223372036854775808.0)) {
		return INT64_MIN;
	}
	return int64_t(p_value);
}

// Reports made for a utility function name that function and the subsystem's main source file,
// whichever family file asks for them.
void report_utility_error(const char *p_function, const String &p_text, ErrorType p_type);
void report_utility_index_error(const char *p_function, int64_t p_index, int64_t p_size, const char *p_index_text,
		const char *p_size_text, const char *p_message);

// The text forms of the arguments, joined by the separator.
String join_utility_arguments(const Variant **p_args, int p_argcount, const char *p_separator);
