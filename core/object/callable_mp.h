// Callables over native method pointers: callable_mp for member functions, callable_mp_static for
// plain functions.
#pragma once

#include "core/object/binder_common.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "core/variant/callable.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// The identity of every method-pointer callable is a short run of 32-bit words (object, id, function
// pointer), so callables of any signature compare and hash alike without knowing each other's types.
class CallableCustomMethodPointerBase : public CallableCustom {
	const uint32_t *identity_words = nullptr;
	uint32_t identity_word_count = 0;
	uint32_t identity_hash = 0;

	static bool compare_equal(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool compare_less(const CallableCustom *p_a, const CallableCustom *p_b);

protected:
	// Called once by each constructor after its data record is filled; the record must outlive the
	// callable (it is a member of the derived class).
	void setup_identity(const void *p_record, uint32_t p_size);

	// Fewer or more arguments than the function takes are refused before anything is converted.
	static bool check_argument_count(int p_argcount, int p_expected, Callable::CallError &r_call_error);

public:
	uint32_t hash() const override { return identity_hash; }
	String get_as_text() const override { return String(); }
	CompareEqualFunc get_equal_compare_func() const override { return compare_equal; }
	CompareLessFunc get_less_compare_func() const override { return compare_less; }
	StringName get_method() const override { return StringName(); }

	uint32_t get_identity_word_count() const { return identity_word_count; }
};

namespace callable_mp_detail {

template <typename R, typename Function, typename... P, size_t... Is>
void call_with_variants(Function p_function, const Variant **p_arguments, Variant &r_return_value,
		std::index_sequence<Is...>) {
	if constexpr (std::is_void_v<R>) {
		p_function(VariantCaster<P>::cast(*p_arguments[Is])...);
	} else {
		r_return_value = make_result_variant<std::remove_cvref_t<R>>(p_function(VariantCaster<P>::cast(*p_arguments[Is])...));
	}
}

// The member kinds differ only in the constness of the function pointer.
template <typename T, typename MethodPointer, typename R, typename... P>
class MemberPointerCallable : public CallableCustomMethodPointerBase {
	struct Data {
		T *instance;
		uint64_t object_id;
		MethodPointer method;
	} data;

public:
	// The base's answer, with one registry lookup instead of two: emission asks it of every listener.
	bool is_valid() const override { return ObjectDB::get_instance(ObjectID(data.object_id)) != nullptr; }

	ObjectID get_object() const override {
		if (ObjectDB::get_instance(ObjectID(data.object_id)) == nullptr) {
			return ObjectID();
		}
		return ObjectID(data.object_id);
	}

	int get_argument_count(bool &r_is_valid) const override {
		r_is_valid = true;
		return int(sizeof...(P));
	}

	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		ERR_FAIL_NULL_MSG(ObjectDB::get_instance(ObjectID(data.object_id)),
				"Invalid Object id '" + uint_to_string(data.object_id) + "', can't call method.");
		r_call_error.error = Callable::CallError::CALL_OK;
		if (!check_argument_count(p_argcount, int(sizeof...(P)), r_call_error)) {
			return;
		}
		T *instance = data.instance;
		const MethodPointer method = data.method;
		auto function = [instance, method](auto &&...p_values) -> R {
			return (instance->*method)(std::forward<decltype(p_values)>(p_values)...);
		};
		call_with_variants<R, decltype(function), P...>(function, p_arguments, r_return_value,
				std::index_sequence_for<P...>());
	}

	MemberPointerCallable(T *p_instance, MethodPointer p_method) {
		std::memset(static_cast<void *>(&data), 0, sizeof(Data));
		data.instance = p_instance;
		data.object_id = uint64_t(p_instance->get_instance_id());
		data.method = p_method;
		setup_identity(&data, sizeof(Data));
	}
};

} // namespace callable_mp_detail

template <typename T, typename R, typename... P>
class CallableCustomMethodPointer
		: public callable_mp_detail::MemberPointerCallable<T, R (T::*)(P...), R, P...> {
public:
	using callable_mp_detail::MemberPointerCallable<T, R (T::*)(P...), R, P...>::MemberPointerCallable;
};

template <typename T, typename R, typename... P>
class CallableCustomMethodPointerC
		: public callable_mp_detail::MemberPointerCallable<T, R (T::*)(P...) const, R, P...> {
public:
	using callable_mp_detail::MemberPointerCallable<T, R (T::*)(P...) const, R, P...>::MemberPointerCallable;
};

template <typename R, typename... P>
class CallableCustomStaticMethodPointer : public CallableCustomMethodPointerBase {
	struct Data {
		R (*method)(P...);
	} data;

public:
	bool is_valid() const override { return true; }
	ObjectID get_object() const override { return ObjectID(); }

	int get_argument_count(bool &r_is_valid) const override {
		r_is_valid = true;
		return int(sizeof...(P));
	}

	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		r_call_error.error = Callable::CallError::CALL_OK;
		if (!check_argument_count(p_argcount, int(sizeof...(P)), r_call_error)) {
			return;
		}
		callable_mp_detail::call_with_variants<R, R (*)(P...), P...>(data.method, p_arguments, r_return_value,
				std::index_sequence_for<P...>());
	}

	explicit CallableCustomStaticMethodPointer(R (*p_method)(P...)) {
		std::memset(static_cast<void *>(&data), 0, sizeof(Data));
		data.method = p_method;
		setup_identity(&data, sizeof(Data));
	}
};

// The instance may be of a class derived from the one that declares the method.
template <typename C, typename T, typename R, typename... P>
Callable create_custom_callable_function_pointer(C *p_instance, R (T::*p_method)(P...)) {
	static_assert(std::is_base_of_v<T, C>, "The method must belong to the instance's class or an ancestor.");
	return Callable(memnew<CallableCustomMethodPointer<T, R, P...>>(static_cast<T *>(p_instance), p_method));
}

template <typename C, typename T, typename R, typename... P>
Callable create_custom_callable_function_pointer(C *p_instance, R (T::*p_method)(P...) const) {
	static_assert(std::is_base_of_v<T, C>, "The method must belong to the instance's class or an ancestor.");
	return Callable(memnew<CallableCustomMethodPointerC<T, R, P...>>(static_cast<T *>(p_instance), p_method));
}

template <typename R, typename... P>
Callable create_custom_callable_static_function_pointer(R (*p_method)(P...)) {
	return Callable(memnew<CallableCustomStaticMethodPointer<R, P...>>(p_method));
}

#define callable_mp(m_instance, m_method) create_custom_callable_function_pointer(m_instance, m_method)
#define callable_mp_static(m_method) create_custom_callable_static_function_pointer(m_method)
