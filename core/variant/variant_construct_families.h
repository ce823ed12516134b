// The constructor families behind the Variant constructor lists: each class gives one constructor's
// checked, validated and pointer forms and its argument-type getter.
#pragma once

#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

// How one argument of a native type is read in each form. The checked form converts any Variant
// (the strict test has already picked the constructor); the validated form trusts the payload;
// the pointer form reads the raw value.
template <typename T>
struct ConstructArgument {
	static constexpr Variant::Type TYPE = variant_type_of<T>;

	static T checked(const Variant &p_value) { return p_value.operator T(); }
	static const T &validated(const Variant *p_value) { return *VariantInternal::get<T>(p_value); }
	static const T &pointer(const void *p_value) { return *static_cast<const T *>(p_value); }
};

// A checked bool is the argument's truth value, and a raw bool is any non-zero byte: foreign callers
// do not always store exactly 0 or 1.
template <>
struct ConstructArgument<bool> {
	static constexpr Variant::Type TYPE = Variant::BOOL;

	static bool checked(const Variant &p_value) { return Variant::is_truthy(p_value); }
	static bool validated(const Variant *p_value) { return *VariantInternal::get<bool>(p_value); }
	static bool pointer(const void *p_value) { return *static_cast<const uint8_t *>(p_value) != 0; }
};

// Converting an object to an RID calls into it, so a freed object must be caught before the call.
template <>
struct ConstructArgument<::RID> {
	static constexpr Variant::Type TYPE = Variant::RID;

	static ::RID checked(const Variant &p_value) {
		if (p_value.get_type() == Variant::OBJECT && p_value.get_validated_object() == nullptr) {
			return ::RID();
		}
		return p_value.operator ::RID();
	}
	static const ::RID &validated(const Variant *p_value) { return *VariantInternal::get<::RID>(p_value); }
	static const ::RID &pointer(const void *p_value) { return *static_cast<const ::RID *>(p_value); }
};

// Records a refused argument; the result is left as it was.
inline void construct_refuse_argument(Callable::CallError &r_error, int p_argument, Variant::Type p_expected) {
	r_error.error = Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
	r_error.argument = p_argument;
	r_error.expected = p_expected;
}

// The common family: a value of T computed by BUILD from the arguments, read in argument order.
// Empty, copy, conversion and component constructors differ only in BUILD and the argument types.
template <typename T, auto BUILD, typename... Args>
class ConstructorBuild {
	static constexpr Variant::Type argument_types[sizeof...(Args) + 1] = { ConstructArgument<Args>::TYPE...,
		Variant::NIL };

	template <std::size_t... I>
	static T build_checked(const Variant **p_args, std::index_sequence<I...>) {
		// A braced list converts the arguments in order, as the conversions may report.
		std::tuple<Args...> arguments{ ConstructArgument<Args>::checked(*p_args[I])... };
		return BUILD(std::get<I>(arguments)...);
	}

	template <std::size_t... I>
	static T build_validated(const Variant **p_args, std::index_sequence<I...>) {
		return BUILD(ConstructArgument<Args>::validated(p_args[I])...);
	}

	template <std::size_t... I>
	static T build_pointer(const void **p_args, std::index_sequence<I...>) {
		return BUILD(ConstructArgument<Args>::pointer(p_args[I])...);
	}

public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		VariantInternal::ensure_type(&r_base, variant_type_of<T>);
		*VariantInternal::get<T>(&r_base) = build_checked(p_args, std::index_sequence_for<Args...>());
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		VariantInternal::ensure_type(r_base, variant_type_of<T>);
		*VariantInternal::get<T>(r_base) = build_validated(p_args, std::index_sequence_for<Args...>());
	}

	static void ptr_construct(void *r_base, const void **p_args) {
		new (r_base) T(build_pointer(p_args, std::index_sequence_for<Args...>()));
	}

	static int get_argument_count() { return int(sizeof...(Args)); }

	static Variant::Type get_argument_type(int p_arg) {
		if (p_arg < 0 || p_arg >= int(sizeof...(Args))) {
			return Variant::NIL;
		}
		return argument_types[p_arg];
	}

	static Variant::Type get_base_type() { return variant_type_of<T>; }
};

// int and float from a text. The strict test also lets a NodePath through, which is refused here.
template <typename T, T (*PARSE)(const String &)>
class ConstructorFromString {
public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		const Variant::Type from_type = p_args[0]->get_type();
		if (from_type != Variant::STRING && from_type != Variant::STRING_NAME) {
			construct_refuse_argument(r_error, 0, Variant::STRING);
			return;
		}
		VariantInternal::ensure_type(&r_base, variant_type_of<T>);
		*VariantInternal::get<T>(&r_base) = PARSE(p_args[0]->operator String());
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		VariantInternal::ensure_type(r_base, variant_type_of<T>);
		*VariantInternal::get<T>(r_base) = PARSE(*VariantInternal::get<String>(p_args[0]));
	}

	static void ptr_construct(void *r_base, const void **p_args) {
		new (r_base) T(PARSE(*static_cast<const String *>(p_args[0])));
	}

	static int get_argument_count() { return 1; }
	static Variant::Type get_argument_type(int) { return Variant::STRING; }
	static Variant::Type get_base_type() { return variant_type_of<T>; }
};

// The raw form of an object argument is a pointer to an object pointer; a missing one is null.
inline Object *construct_object_pointer(const void *p_arg) {
	return p_arg == nullptr ? nullptr : *static_cast<Object *const *>(p_arg);
}

// Releases what the result held, even an object: the slot starts over empty.
inline void construct_null_object(Variant &r_base) {
	VariantInternal::initialize(&r_base, Variant::OBJECT);
}

class ConstructorObjectEmpty {
public:
	static void construct(Variant &r_base, const Variant **, Callable::CallError &r_error) {
		r_base = Variant(static_cast<const Object *>(nullptr));
		r_error.error = Callable::CallError::CALL_OK;
	}
	static void validated_construct(Variant *r_base, const Variant **) {
		*r_base = Variant(static_cast<const Object *>(nullptr));
	}
	static void ptr_construct(void *r_base, const void **) { new (r_base) Object *(nullptr); }

	static int get_argument_count() { return 0; }
	static Variant::Type get_argument_type(int) { return Variant::NIL; }
	static Variant::Type get_base_type() { return Variant::OBJECT; }
};

// The one-argument object constructor takes an object or nil; its getter answers OBJECT for every
// index.
class ConstructorObjectFrom {
public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		switch (p_args[0]->get_type()) {
			case Variant::OBJECT:
				VariantInternal::ensure_type(&r_base, Variant::OBJECT);
				VariantInternal::get_object_data(&r_base)->ref(*VariantInternal::get_object_data(p_args[0]));
				r_error.error = Callable::CallError::CALL_OK;
				return;
			case Variant::NIL:
				construct_null_object(r_base);
				r_error.error = Callable::CallError::CALL_OK;
				return;
			default:
				r_base.clear();
				construct_refuse_argument(r_error, 0, Variant::OBJECT);
				return;
		}
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		VariantInternal::ensure_type(r_base, Variant::OBJECT);
		VariantInternal::get_object_data(r_base)->ref(*VariantInternal::get_object_data(p_args[0]));
	}

	// A raw object pointer owns nothing, so no reference is taken.
	static void ptr_construct(void *r_base, const void **p_args) {
		new (r_base) Object *(construct_object_pointer(p_args[0]));
	}

	static int get_argument_count() { return 1; }
	static Variant::Type get_argument_type(int) { return Variant::OBJECT; }
	static Variant::Type get_base_type() { return Variant::OBJECT; }
};

// The null object from nil. A refused argument still leaves the null object behind.
class ConstructorObjectFromNil {
public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		if (p_args[0]->get_type() != Variant::NIL) {
			construct_refuse_argument(r_error, 0, Variant::NIL);
		}
		construct_null_object(r_base);
	}
	static void validated_construct(Variant *r_base, const Variant **) { construct_null_object(*r_base); }
	static void ptr_construct(void *r_base, const void **) { new (r_base) Object *(nullptr); }

	static int get_argument_count() { return 1; }
	static Variant::Type get_argument_type(int) { return Variant::NIL; }
	static Variant::Type get_base_type() { return Variant::OBJECT; }
};

// Reads the (object, name) pair of the Callable and Signal constructors: the object must be nil or an
// object (only its id is kept, the object is not looked up), the name a String or a StringName.
inline bool construct_object_and_name(const Variant **p_args, ObjectID &r_object, StringName &r_name,
		Callable::CallError &r_error) {
	const Variant::Type object_type = p_args[0]->get_type();
	if (object_type != Variant::NIL && object_type != Variant::OBJECT) {
		construct_refuse_argument(r_error, 0, Variant::OBJECT);
		return false;
	}
	r_object = object_type == Variant::NIL ? ObjectID() : VariantInternal::get_object_data(p_args[0])->id;

	const Variant::Type name_type = p_args[1]->get_type();
	if (name_type == Variant::STRING) {
		r_name = StringName(*VariantInternal::get<String>(p_args[1]));
	} else if (name_type == Variant::STRING_NAME) {
		r_name = *VariantInternal::get<StringName>(p_args[1]);
	} else {
		construct_refuse_argument(r_error, 1, Variant::STRING_NAME);
		return false;
	}
	return true;
}

// Callable (object, method) and Signal (object, signal). The getters answer OBJECT for index 0 and
// STRING_NAME for every other index.
template <typename T>
class ConstructorObjectMember {
public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		ObjectID object;
		StringName name;
		if (!construct_object_and_name(p_args, object, name, r_error)) {
			return;
		}
		VariantInternal::ensure_type(&r_base, variant_type_of<T>);
		*VariantInternal::get<T>(&r_base) = T(object, name);
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		const T value(VariantInternal::get_object_data(p_args[0])->id, *VariantInternal::get<StringName>(p_args[1]));
		VariantInternal::ensure_type(r_base, variant_type_of<T>);
		*VariantInternal::get<T>(r_base) = value;
	}

	// From the raw pointer the value type checks the object itself.
	static void ptr_construct(void *r_base, const void **p_args) {
		const T value(construct_object_pointer(p_args[0]), *static_cast<const StringName *>(p_args[1]));
		new (r_base) T(value);
	}

	static int get_argument_count() { return 2; }
	static Variant::Type get_argument_type(int p_arg) { return p_arg == 0 ? Variant::OBJECT : Variant::STRING_NAME; }
	static Variant::Type get_base_type() { return variant_type_of<T>; }
};

// A typed Array holding the elements of a base Array. The type is passed on unchecked; the Array
// itself reports what it cannot take.
class ConstructorTypedArray {
	static constexpr Variant::Type argument_types[4] = { Variant::ARRAY, Variant::INT, Variant::STRING_NAME,
		Variant::NIL };

public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		if (p_args[0]->get_type() != Variant::ARRAY) {
			construct_refuse_argument(r_error, 0, Variant::ARRAY);
			return;
		}
		if (p_args[1]->get_type() != Variant::INT) {
			construct_refuse_argument(r_error, 1, Variant::INT);
			return;
		}
		const Variant::Type class_name_type = p_args[2]->get_type();
		if (class_name_type != Variant::STRING && class_name_type != Variant::STRING_NAME) {
			construct_refuse_argument(r_error, 2, Variant::STRING_NAME);
			return;
		}
		const Array array(*VariantInternal::get<Array>(p_args[0]), Variant::Type(p_args[1]->operator uint32_t()),
				p_args[2]->operator StringName(), *p_args[3]);
		r_base = Variant(array);
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		const Array array(*VariantInternal::get<Array>(p_args[0]),
				Variant::Type(uint32_t(*VariantInternal::get<int64_t>(p_args[1]))),
				*VariantInternal::get<StringName>(p_args[2]), *p_args[3]);
		*r_base = Variant(array);
	}

	static void ptr_construct(void *r_base, const void **p_args) {
		new (r_base) Array(*static_cast<const Array *>(p_args[0]),
				Variant::Type(uint32_t(*static_cast<const int64_t *>(p_args[1]))),
				*static_cast<const StringName *>(p_args[2]), *static_cast<const Variant *>(p_args[3]));
	}

	static int get_argument_count() { return 4; }
	static Variant::Type get_argument_type(int p_arg) {
		return p_arg < 0 || p_arg >= 4 ? Variant::NIL : argument_types[p_arg];
	}
	static Variant::Type get_base_type() { return Variant::ARRAY; }
};

// A typed Dictionary holding the entries of a base Dictionary. Unlike the Array, the class names must
// already be StringNames.
class ConstructorTypedDictionary {
	static constexpr Variant::Type argument_types[7] = { Variant::DICTIONARY, Variant::INT, Variant::STRING_NAME,
		Variant::NIL, Variant::INT, Variant::STRING_NAME, Variant::NIL };

	static Dictionary build(const Dictionary &p_base, int64_t p_key_type, const StringName &p_key_class_name,
			const Variant &p_key_script, int64_t p_value_type, const StringName &p_value_class_name,
			const Variant &p_value_script) {
		return Dictionary(p_base, Variant::Type(uint32_t(p_key_type)), p_key_class_name, p_key_script,
				Variant::Type(uint32_t(p_value_type)), p_value_class_name, p_value_script);
	}

public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		// Arguments 3 and 6 are the scripts, passed on as they are.
		static constexpr int tested[5] = { 0, 1, 2, 4, 5 };
		for (const int index : tested) {
			if (p_args[index]->get_type() != argument_types[index]) {
				construct_refuse_argument(r_error, index, argument_types[index]);
				return;
			}
		}
		validated_construct(&r_base, p_args);
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		*r_base = Variant(build(*VariantInternal::get<Dictionary>(p_args[0]), *VariantInternal::get<int64_t>(p_args[1]),
				*VariantInternal::get<StringName>(p_args[2]), *p_args[3], *VariantInternal::get<int64_t>(p_args[4]),
				*VariantInternal::get<StringName>(p_args[5]), *p_args[6]));
	}

	static void ptr_construct(void *r_base, const void **p_args) {
		new (r_base) Dictionary(build(*static_cast<const Dictionary *>(p_args[0]),
				*static_cast<const int64_t *>(p_args[1]), *static_cast<const StringName *>(p_args[2]),
				*static_cast<const Variant *>(p_args[3]), *static_cast<const int64_t *>(p_args[4]),
				*static_cast<const StringName *>(p_args[5]), *static_cast<const Variant *>(p_args[6])));
	}

	static int get_argument_count() { return 7; }
	static Variant::Type get_argument_type(int p_arg) {
		return p_arg < 0 || p_arg >= 7 ? Variant::NIL : argument_types[p_arg];
	}
	static Variant::Type get_base_type() { return Variant::DICTIONARY; }
};

// Bytes widen to INT rather than to the narrowest integer Variant constructor.
template <typename E>
Variant construct_element_variant(const E &p_element) {
	if constexpr (std::is_same_v<E, uint8_t>) {
		return Variant(int64_t(p_element));
	} else {
		return Variant(p_element);
	}
}

// An untyped Array of a packed array's elements, each as a Variant of its own type. The getter answers
// the packed type for every index.
template <typename P>
class ConstructorArrayFromPacked {
	static Array build(const P &p_packed) {
		Array array;
		const int count = int(p_packed.size());
		array.resize(count);
		const auto *elements = p_packed.ptr();
		for (int i = 0; i < count; i++) {
			array[i] = construct_element_variant(elements[i]);
		}
		return array;
	}

public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		if (p_args[0]->get_type() != variant_type_of<P>) {
			construct_refuse_argument(r_error, 0, variant_type_of<P>);
			return;
		}
		r_base = Variant(build(*VariantInternal::get<P>(p_args[0])));
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		*r_base = Variant(build(*VariantInternal::get<P>(p_args[0])));
	}

	static void ptr_construct(void *r_base, const void **p_args) {
		// The local copy holds a reference on the buffer while the elements are read.
		const P packed(*static_cast<const P *>(p_args[0]));
		new (r_base) Array(build(packed));
	}

	static int get_argument_count() { return 1; }
	static Variant::Type get_argument_type(int) { return variant_type_of<P>; }
	static Variant::Type get_base_type() { return Variant::ARRAY; }
};

// The packed arrays always get a holder of their own: one shared with other Variants must keep its
// array, so the result's old holder is released and a new one made.
template <typename P>
P &construct_fresh_packed(Variant &r_base) {
	VariantInternal::initialize(&r_base, variant_type_of<P>);
	return *VariantInternal::get<P>(&r_base);
}

template <typename P>
class ConstructorPackedEmpty {
public:
	static void construct(Variant &r_base, const Variant **, Callable::CallError &r_error) {
		construct_fresh_packed<P>(r_base);
		r_error.error = Callable::CallError::CALL_OK;
	}
	static void validated_construct(Variant *r_base, const Variant **) { construct_fresh_packed<P>(*r_base); }
	static void ptr_construct(void *r_base, const void **) { new (r_base) P(); }

	static int get_argument_count() { return 0; }
	static Variant::Type get_argument_type(int) { return Variant::NIL; }
	static Variant::Type get_base_type() { return variant_type_of<P>; }
};

// Shares the source's buffer; the first write to either array copies it.
template <typename P>
class ConstructorPackedCopy {
public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		P &array = construct_fresh_packed<P>(r_base);
		r_error.error = Callable::CallError::CALL_OK;
		array = p_args[0]->operator P();
	}
	static void validated_construct(Variant *r_base, const Variant **p_args) {
		construct_fresh_packed<P>(*r_base) = *VariantInternal::get<P>(p_args[0]);
	}
	static void ptr_construct(void *r_base, const void **p_args) { new (r_base) P(*static_cast<const P *>(p_args[0])); }

	static int get_argument_count() { return 1; }
	static Variant::Type get_argument_type(int p_arg) { return p_arg == 0 ? variant_type_of<P> : Variant::NIL; }
	static Variant::Type get_base_type() { return variant_type_of<P>; }
};

// Converts each element of an Array with the element type's Variant conversion. The getter answers
// ARRAY for every index.
template <typename P>
class ConstructorPackedFromArray {
	using Element = std::remove_cvref_t<decltype(*std::declval<P>().ptr())>;

	// Sized once, so the new buffer is unshared and every element is written in place.
	static void fill(P &r_array, const Array &p_from) {
		const int count = p_from.size();
		r_array.resize(count);
		if (r_array.size() != count) {
			return;
		}
		Element *elements = r_array.ptrw();
		for (int i = 0; i < count; i++) {
			elements[i] = p_from[i].operator Element();
		}
	}

public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		if (p_args[0]->get_type() != Variant::ARRAY) {
			construct_refuse_argument(r_error, 0, Variant::ARRAY);
			return;
		}
		fill(construct_fresh_packed<P>(r_base), *VariantInternal::get<Array>(p_args[0]));
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		fill(construct_fresh_packed<P>(*r_base), *VariantInternal::get<Array>(p_args[0]));
	}

	static void ptr_construct(void *r_base, const void **p_args) {
		const Array from(*static_cast<const Array *>(p_args[0]));
		P array;
		fill(array, from);
		new (r_base) P(array);
	}

	static int get_argument_count() { return 1; }
	static Variant::Type get_argument_type(int) { return Variant::ARRAY; }
	static Variant::Type get_base_type() { return variant_type_of<P>; }
};
