// How bound methods receive their arguments and hand back their results on each call path: Variant
// conversion for checked calls, payload access for validated calls, native values for pointer calls.
#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"

#include <cstdint>
#include <type_traits>

namespace binder_detail {

template <typename T>
struct IsBitField : std::false_type {};
template <typename E>
struct IsBitField<BitField<E>> : std::true_type {};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

template <typename T>
inline constexpr bool is_object_pointer =
		std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

// Carried in an INT payload or a 64-bit pointer-call slot.
template <typename T>
inline constexpr bool is_integer_like = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> ||
		IsBitField<T>::value;

template <typename T>
T *object_cast(Object *p_object) {
	return Object::cast_to<std::remove_cv_t<T>>(p_object);
}

} // namespace binder_detail

// The checked path: any Variant converts, to the conversion operators' neutral value when it
// cannot. No type check is made here; callers that need one make it before calling.
template <typename P>
struct VariantCaster {
	using Value = std::remove_cvref_t<P>;

	static Value cast(const Variant &p_variant) {
		if constexpr (std::is_same_v<Value, Variant>) {
			return p_variant;
		} else if constexpr (std::is_enum_v<Value>) {
			return static_cast<Value>(static_cast<int64_t>(p_variant));
		} else if constexpr (binder_detail::IsBitField<Value>::value) {
			return Value(static_cast<int64_t>(p_variant));
		} else if constexpr (binder_detail::is_object_pointer<Value>) {
			return binder_detail::object_cast<std::remove_pointer_t<Value>>(static_cast<Object *>(p_variant));
		} else if constexpr (binder_detail::IsRef<Value>::value) {
			return Value(p_variant);
		} else {
			return static_cast<Value>(p_variant);
		}
	}
};

// Results of the checked path: integers, enumerations and Error become 64-bit INT values.
template <typename R>
Variant make_result_variant(const R &p_value) {
	if constexpr (binder_detail::is_integer_like<R>) {
		return Variant(static_cast<int64_t>(p_value));
	} else if constexpr (binder_detail::is_object_pointer<R>) {
		return Variant(static_cast<const Object *>(p_value));
	} else {
		return Variant(p_value);
	}
}

// The validated path: the caller has proven each argument's type, so the payload is read in place.
template <typename P>
struct ValidatedArg {
	using Value = std::remove_cvref_t<P>;

	static decltype(auto) get(const Variant *p_variant) {
		if constexpr (std::is_same_v<Value, Variant>) {
			return static_cast<const Variant &>(*p_variant);
		} else if constexpr (std::is_same_v<Value, bool>) {
			return *VariantInternal::get<bool>(p_variant);
		} else if constexpr (binder_detail::is_integer_like<Value>) {
			return static_cast<Value>(*VariantInternal::get<int64_t>(p_variant));
		} else if constexpr (std::is_floating_point_v<Value>) {
			return static_cast<Value>(*VariantInternal::get<double>(p_variant));
		} else if constexpr (binder_detail::is_object_pointer<Value>) {
			return binder_detail::object_cast<std::remove_pointer_t<Value>>(
					VariantInternal::get_object_data(p_variant)->obj);
		} else if constexpr (binder_detail::IsRef<Value>::value) {
			return Value(*p_variant);
		} else {
			return static_cast<const Value &>(*VariantInternal::get<Value>(p_variant));
		}
	}

	static void set(Variant *r_variant, const Value &p_value) {
		if constexpr (std::is_same_v<Value, Variant>) {
			*r_variant = p_value;
		} else if constexpr (std::is_same_v<Value, bool>) {
			VariantInternal::assign<bool>(r_variant, p_value);
		} else if constexpr (binder_detail::is_integer_like<Value>) {
			VariantInternal::assign<int64_t>(r_variant, static_cast<int64_t>(p_value));
		} else if constexpr (std::is_floating_point_v<Value>) {
			VariantInternal::assign<double>(r_variant, static_cast<double>(p_value));
		} else if constexpr (binder_detail::is_object_pointer<Value> || binder_detail::IsRef<Value>::value) {
			// Object payloads carry a reference count, so they go through Variant's own assignment.
			*r_variant = make_result_variant(p_value);
		} else {
			VariantInternal::assign<Value>(r_variant, p_value);
		}
	}
};

// The pointer path: native values; integers and enumerations travel in 64-bit slots, floats as
// doubles, booleans as one byte, everything else as an object of the parameter's type.
template <typename P>
struct PtrToArg {
	using Value = std::remove_cvref_t<P>;

	static decltype(auto) convert(const void *p_ptr) {
		if constexpr (std::is_same_v<Value, bool>) {
			return *static_cast<const bool *>(p_ptr);
		} else if constexpr (binder_detail::is_integer_like<Value>) {
			return static_cast<Value>(*static_cast<const int64_t *>(p_ptr));
		} else if constexpr (std::is_floating_point_v<Value>) {
			return static_cast<Value>(*static_cast<const double *>(p_ptr));
		} else if constexpr (binder_detail::is_object_pointer<Value>) {
			return *static_cast<const Value *>(p_ptr);
		} else {
			return static_cast<const Value &>(*static_cast<const Value *>(p_ptr));
		}
	}

	static void encode(const Value &p_value, void *r_ptr) {
		if constexpr (std::is_same_v<Value, bool>) {
			*static_cast<bool *>(r_ptr) = p_value;
		} else if constexpr (binder_detail::is_integer_like<Value>) {
			*static_cast<int64_t *>(r_ptr) = static_cast<int64_t>(p_value);
		} else if constexpr (std::is_floating_point_v<Value>) {
			*static_cast<double *>(r_ptr) = static_cast<double>(p_value);
		} else {
			*static_cast<Value *>(r_ptr) = p_value;
		}
	}
};
