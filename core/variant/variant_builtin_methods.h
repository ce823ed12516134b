// Built-in methods of the value types: the method record, the registration operations the method
// groups run at start-up, and the templates that generate a method's entry points.
#pragma once

#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

// One built-in method of one value type, with its three call forms.
struct BuiltinMethodRecord {
	// The generic call: converts every argument to its declared type and takes missing trailing ones
	// from `p_defaults`.
	using Call = void (*)(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, CallableCallError &r_error);
	using ArgumentType = Variant::Type (*)(int p_argument);

	Call call = nullptr;
	Variant::ValidatedBuiltInMethod validated_call = nullptr;
	Variant::PTRBuiltInMethod ptrcall = nullptr;
	Vector<Variant> default_arguments;
	// Argument names are not kept; descriptions number the arguments instead.
	Vector<String> argument_names;
	bool is_const = false;
	bool is_static = false;
	bool has_return_type = false;
	bool is_vararg = false;
	// With has_return_type, NIL means a result of any type.
	Variant::Type return_type = Variant::NIL;
	int32_t argument_count = 0;
	ArgumentType get_argument_type = nullptr;
};

// The table's registration steps. The first method registered for a type under a name wins; a second
// one is reported and dropped. An older signature may only be added under a registered name.
void register_builtin_method(Variant::Type p_type, const StringName &p_name, const BuiltinMethodRecord &p_record);
void register_builtin_compat_method(Variant::Type p_type, const StringName &p_name,
		const BuiltinMethodRecord &p_record);

// Creates the empty method, constant and enumeration tables; the first method group runs it.
void allocate_builtin_method_tables();
// The method groups, then the constants and enumerations; run once by Variant::register_types.
void register_builtin_methods_all();
void unregister_builtin_methods();

void register_builtin_methods_string();
void register_builtin_methods_math();
void register_builtin_methods_misc();
void register_builtin_methods_array();
// The packed-array groups of the Array routine: element access for the ten types, the common methods
// of PackedByteArray, its byte methods, then the common methods of the nine other types.
void register_builtin_methods_packed_access();
void register_builtin_methods_packed_byte_common();
void register_builtin_methods_packed_byte();
void register_builtin_methods_packed_other();
void register_builtin_methods_dictionary();
void register_builtin_methods_rid();
void register_builtin_methods_callable();
void register_builtin_methods_signal();
void register_builtin_methods_node_path();
void register_builtin_methods_transform2d();
void register_builtin_methods_basis();
void register_builtin_methods_aabb();
void register_builtin_methods_transform3d();
void register_builtin_methods_projection();
// The constant and enumeration tables: created with the method tables, filled after every method
// group, freed after the method tables.
void allocate_builtin_constant_tables();
void register_builtin_constants();
void unregister_builtin_constants();

// The kind of a method description: its base type and its const and static marks.
template <Variant::Type TYPE, bool CONST, bool STATIC = false>
struct BuiltinMethodKind {
	static constexpr Variant::Type base_type = TYPE;
	static constexpr bool is_const = CONST;
	static constexpr bool is_static = STATIC;
};

// The default arguments of a registration, one Variant per value, in argument order.
template <typename... Values>
Vector<Variant> variant_vector_of(const Values &...p_values) {
	Vector<Variant> result;
	result.reserve(sizeof...(Values));
	(result.push_back(Variant(p_values)), ...);
	return result;
}

// How a native parameter or result type travels through the three call forms. `Payload` is what a
// Variant's payload and the pointer form hold (numbers as 64-bit integers or doubles), `type` the
// Variant type a validated caller must pass, and `from_variant` the conversion of the generic call.
template <typename T>
struct BuiltinValue {
	using Payload = T;
	static constexpr Variant::Type type = variant_type_of<T>;
	static T from_variant(const Variant &p_value) { return p_value.operator T(); }
	static const T &from_payload(const Payload &p_payload) { return p_payload; }
};

template <>
struct BuiltinValue<Variant> {
	using Payload = Variant;
	static constexpr Variant::Type type = Variant::NIL;
	static Variant from_variant(const Variant &p_value) { return p_value; }
	static const Variant &from_payload(const Variant &p_payload) { return p_payload; }
};

template <>
struct BuiltinValue<bool> {
	using Payload = bool;
	static constexpr Variant::Type type = Variant::BOOL;
	static bool from_variant(const Variant &p_value) { return Variant::is_truthy(p_value); }
	static bool from_payload(bool p_payload) { return p_payload; }
};

// An object result: a Variant in the checked and validated forms, the raw pointer in the pointer form.
template <>
struct BuiltinValue<Object *> {
	using Payload = Variant;
	static constexpr Variant::Type type = Variant::OBJECT;
	static Object *from_variant(const Variant &p_value) { return p_value.get_validated_object(); }
};

template <typename T>
	requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct BuiltinValue<T> {
	using Payload = int64_t;
	static constexpr Variant::Type type = Variant::INT;
	static T from_variant(const Variant &p_value) { return p_value.operator T(); }
	// A narrower parameter takes the low bits.
	static T from_payload(int64_t p_payload) { return T(p_payload); }
};

template <typename T>
	requires std::is_floating_point_v<T>
struct BuiltinValue<T> {
	using Payload = double;
	static constexpr Variant::Type type = Variant::FLOAT;
	static T from_variant(const Variant &p_value) { return p_value.operator T(); }
	static T from_payload(double p_payload) { return T(p_payload); }
};

namespace builtin_method_detail {

template <typename T>
using Plain = std::remove_cvref_t<T>;

template <typename P>
const P &payload_of(const Variant *p_value) {
	if constexpr (std::is_same_v<P, Variant>) {
		return *p_value;
	} else {
		return *VariantInternal::get<P>(p_value);
	}
}

// The generic call's source of argument i: the argument given, or its default.
inline const Variant &argument_source(const Variant **p_args, int p_argcount, const Vector<Variant> &p_defaults,
		int p_count, int p_index) {
	if (p_index < p_argcount) {
		return *p_args[p_index];
	}
	return p_defaults[int64_t(p_defaults.size()) - p_count + p_index];
}

// Calls M::op with the base (unless static) and the prepared arguments.
template <typename M, typename Base, typename... Args>
decltype(auto) invoke(Base *p_base, Args &&...p_args) {
	if constexpr (M::is_static) {
		return M::op(std::forward<Args>(p_args)...);
	} else {
		return M::op(*p_base, std::forward<Args>(p_args)...);
	}
}

} // namespace builtin_method_detail

// The four entry points of method M. M gives `name`, `base_type`, `is_const`, `is_static` and a static
// `op` whose first parameter is the base unless the method is static; `Base` is that parameter's type
// (void for static methods) and `Args` the declared argument types. A String base on a StringName
// method runs on the name's text.
template <typename M, typename R, typename Base, typename... Args>
struct BuiltinMethodEntries {
	static constexpr int argument_count = int(sizeof...(Args));
	static constexpr bool has_return = !std::is_void_v<R>;

	// The base as the operation takes it: in place, or a String made from a StringName's text.
	struct BaseHolder {
		static constexpr bool from_name = std::is_same_v<Base, String> && M::base_type == Variant::STRING_NAME;
		std::conditional_t<from_name, String, Base *> value;

		explicit BaseHolder(void *p_base)
			requires(!from_name)
				: value(static_cast<Base *>(p_base)) {}
		explicit BaseHolder(void *p_base)
			requires(from_name)
				: value(*static_cast<const StringName *>(p_base)) {}

		Base *get() {
			if constexpr (from_name) {
				return &value;
			} else {
				return value;
			}
		}
	};

	static void *variant_base(Variant *p_base) {
		if constexpr (M::is_static) {
			return nullptr;
		} else if constexpr (BaseHolder::from_name) {
			return VariantInternal::get<StringName>(p_base);
		} else {
			return VariantInternal::get<Base>(p_base);
		}
	}

	template <typename Holder>
	static Base *base_pointer(Holder &p_holder) {
		if constexpr (M::is_static) {
			return nullptr;
		} else {
			return p_holder.get();
		}
	}

	struct NoBase {
		explicit NoBase(void *) {}
	};
	using Holder = std::conditional_t<M::is_static, NoBase, BaseHolder>;

	template <size_t... I>
	static void call_with(Variant *p_base, [[maybe_unused]] const Variant **p_args, [[maybe_unused]] int p_argcount,
			Variant &r_ret, [[maybe_unused]] const Vector<Variant> &p_defaults, std::index_sequence<I...>) {
		// Braced initialisation converts the arguments in order.
		std::tuple<Args...> arguments{ BuiltinValue<Args>::from_variant(builtin_method_detail::argument_source(
				p_args, p_argcount, p_defaults, argument_count, int(I)))... };
		Holder holder(variant_base(p_base));
		if constexpr (has_return) {
			// The result is complete before the return value is touched: it may be the base itself.
			Variant result(builtin_method_detail::invoke<M>(base_pointer(holder), std::get<I>(arguments)...));
			r_ret = static_cast<Variant &&>(result);
		} else {
			builtin_method_detail::invoke<M>(base_pointer(holder), std::get<I>(arguments)...);
			r_ret.clear();
		}
	}

	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, CallableCallError &r_error) {
		if (int64_t(p_argcount) + int64_t(p_defaults.size()) < argument_count) {
			r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
			r_error.expected = argument_count;
			return;
		}
		r_error.error = CallableCallError::CALL_OK;
		call_with(p_base, p_args, p_argcount, r_ret, p_defaults, std::index_sequence_for<Args...>());
	}

	template <size_t... I>
	static void validated_with(Variant *p_base, [[maybe_unused]] const Variant **p_args, Variant *r_ret,
			std::index_sequence<I...>) {
		Holder holder(variant_base(p_base));
		if constexpr (has_return) {
			using Payload = typename BuiltinValue<R>::Payload;
			Payload result(builtin_method_detail::invoke<M>(base_pointer(holder),
					BuiltinValue<Args>::from_payload(
							builtin_method_detail::payload_of<typename BuiltinValue<Args>::Payload>(p_args[I]))...));
			if constexpr (std::is_same_v<Payload, Variant>) {
				*r_ret = static_cast<Variant &&>(result);
			} else {
				*VariantInternal::get<Payload>(r_ret) = static_cast<Payload &&>(result);
			}
		} else {
			builtin_method_detail::invoke<M>(base_pointer(holder),
					BuiltinValue<Args>::from_payload(
							builtin_method_detail::payload_of<typename BuiltinValue<Args>::Payload>(p_args[I]))...);
		}
	}

	static void validated_call(Variant *p_base, const Variant **p_args, int, Variant *r_ret) {
		validated_with(p_base, p_args, r_ret, std::index_sequence_for<Args...>());
	}

	template <size_t... I>
	static void ptr_with(void *p_base, [[maybe_unused]] const void **p_args, void *r_ret, std::index_sequence<I...>) {
		Holder holder(p_base);
		if constexpr (std::is_same_v<R, Object *>) {
			*static_cast<Object **>(r_ret) = builtin_method_detail::invoke<M>(base_pointer(holder),
					BuiltinValue<Args>::from_payload(
							*static_cast<const typename BuiltinValue<Args>::Payload *>(p_args[I]))...);
		} else if constexpr (has_return) {
			using Payload = typename BuiltinValue<R>::Payload;
			*static_cast<Payload *>(r_ret) = Payload(builtin_method_detail::invoke<M>(base_pointer(holder),
					BuiltinValue<Args>::from_payload(
							*static_cast<const typename BuiltinValue<Args>::Payload *>(p_args[I]))...));
		} else {
			builtin_method_detail::invoke<M>(base_pointer(holder),
					BuiltinValue<Args>::from_payload(
							*static_cast<const typename BuiltinValue<Args>::Payload *>(p_args[I]))...);
		}
	}

	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int) {
		ptr_with(p_base, p_args, r_ret, std::index_sequence_for<Args...>());
	}

	static Variant::Type get_argument_type(int p_argument) {
		static constexpr Variant::Type types[] = { BuiltinValue<Args>::type..., Variant::NIL };
		if (p_argument < 0 || p_argument >= argument_count) {
			return Variant::NIL;
		}
		return types[p_argument];
	}

	static BuiltinMethodRecord make_record(const Vector<String> &p_argument_names,
			const Vector<Variant> &p_default_arguments) {
		BuiltinMethodRecord record;
		record.call = &call;
		record.validated_call = &validated_call;
		record.ptrcall = &ptrcall;
		record.default_arguments = p_default_arguments;
		record.argument_names = p_argument_names;
		record.is_const = M::is_const;
		record.is_static = M::is_static;
		record.has_return_type = has_return;
		record.is_vararg = false;
		if constexpr (has_return) {
			record.return_type = BuiltinValue<R>::type;
		}
		record.argument_count = argument_count;
		record.get_argument_type = &get_argument_type;
		return record;
	}
};

namespace builtin_method_detail {

template <typename M, typename R, typename Base, typename Tuple>
struct EntriesOf;

template <typename M, typename R, typename Base, typename... Args>
struct EntriesOf<M, R, Base, std::tuple<Args...>> {
	using Type = BuiltinMethodEntries<M, R, Base, Args...>;
};

// Splits an operation's parameters into the base and the declared arguments.
template <bool IS_STATIC, typename... P>
struct SplitParameters;

template <typename... P>
struct SplitParameters<true, P...> {
	using Base = void;
	using Arguments = std::tuple<Plain<P>...>;
};

template <typename First, typename... Rest>
struct SplitParameters<false, First, Rest...> {
	using Base = Plain<First>;
	using Arguments = std::tuple<Plain<Rest>...>;
};

template <typename M, typename F = decltype(&M::op)>
struct Entries;

template <typename M, typename R, typename... P>
struct Entries<M, R (*)(P...)> {
	using Split = SplitParameters<M::is_static, P...>;
	using Type = typename EntriesOf<M, R, typename Split::Base, typename Split::Arguments>::Type;
};

} // namespace builtin_method_detail

// Registers method M for its base type through the table's registration step.
template <typename M>
void register_builtin_method(const Vector<String> &p_argument_names, const Vector<Variant> &p_default_arguments) {
	using Entries = typename builtin_method_detail::Entries<M>::Type;
	const BuiltinMethodRecord record = Entries::make_record(p_argument_names, p_default_arguments);
	register_builtin_method(M::base_type, StringName(M::name), record);
}

// Registers an older signature M under the name of a method already registered for its base type.
template <typename M>
void register_builtin_compat_method(const Vector<String> &p_argument_names,
		const Vector<Variant> &p_default_arguments) {
	using Entries = typename builtin_method_detail::Entries<M>::Type;
	const BuiltinMethodRecord record = Entries::make_record(p_argument_names, p_default_arguments);
	register_builtin_compat_method(M::base_type, StringName(M::name), record);
}
