// Test support: running one Variant constructor in its checked, validated and pointer forms, and
// comparing the values they build.
#pragma once

#include "core/object/object.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

// One constructor by index, with arguments of exactly its declared types.
struct FormCase {
	Variant::Type type;
	int constructor;
	std::vector<Variant> arguments;
};

// Through Variant::construct, which picks the constructor itself.
inline Variant construct_checked(Variant::Type p_type, const std::vector<Variant> &p_arguments,
		CallableCallError &r_error, const Variant &p_initial = Variant()) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Variant result = p_initial;
	Variant::construct(p_type, result, pointers.data(), int(pointers.size()), r_error);
	return result;
}

inline Variant construct_validated(const FormCase &p_case, const Variant &p_initial = Variant()) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_case.arguments) {
		pointers.push_back(&argument);
	}
	Variant result = p_initial;
	Variant::get_validated_constructor(p_case.type, p_case.constructor)(&result, pointers.data());
	return result;
}

// The raw values behind the arguments: a declared Nil argument (a script) is passed as the Variant itself.
inline std::vector<const void *> raw_arguments(const FormCase &p_case) {
	std::vector<const void *> raw;
	for (int i = 0; i < int(p_case.arguments.size()); i++) {
		const Variant &argument = p_case.arguments[i];
		const bool whole_variant =
				Variant::get_constructor_argument_type(p_case.type, p_case.constructor, i) == Variant::NIL;
		raw.push_back(whole_variant ? static_cast<const void *>(&argument)
									: VariantInternal::get_opaque_pointer(&argument));
	}
	return raw;
}

// Builds the raw value in fresh storage, wraps it in a Variant and destroys the raw value again.
template <typename T>
Variant construct_pointer_as(const FormCase &p_case) {
	const std::vector<const void *> raw = raw_arguments(p_case);
	alignas(T) unsigned char storage[sizeof(T)];
	Variant::get_ptr_constructor(p_case.type, p_case.constructor)(storage, const_cast<const void **>(raw.data()));
	T *value = std::launder(reinterpret_cast<T *>(storage));
	Variant wrapped(*value);
	value->~T();
	return wrapped;
}

inline Variant construct_pointer(const FormCase &p_case) {
	switch (p_case.type) {
		case Variant::NIL:
			return construct_pointer_as<Variant>(p_case);
		case Variant::BOOL:
			return construct_pointer_as<bool>(p_case);
		case Variant::INT:
			return construct_pointer_as<int64_t>(p_case);
		case Variant::FLOAT:
			return construct_pointer_as<double>(p_case);
		case Variant::STRING:
			return construct_pointer_as<String>(p_case);
		case Variant::VECTOR2:
			return construct_pointer_as<Vector2>(p_case);
		case Variant::VECTOR2I:
			return construct_pointer_as<Vector2i>(p_case);
		case Variant::RECT2:
			return construct_pointer_as<Rect2>(p_case);
		case Variant::RECT2I:
			return construct_pointer_as<Rect2i>(p_case);
		case Variant::VECTOR3:
			return construct_pointer_as<Vector3>(p_case);
		case Variant::VECTOR3I:
			return construct_pointer_as<Vector3i>(p_case);
		case Variant::TRANSFORM2D:
			return construct_pointer_as<Transform2D>(p_case);
		case Variant::VECTOR4:
			return construct_pointer_as<Vector4>(p_case);
		case Variant::VECTOR4I:
			return construct_pointer_as<Vector4i>(p_case);
		case Variant::PLANE:
			return construct_pointer_as<Plane>(p_case);
		case Variant::QUATERNION:
			return construct_pointer_as<Quaternion>(p_case);
		case Variant::AABB:
			return construct_pointer_as<AABB>(p_case);
		case Variant::BASIS:
			return construct_pointer_as<Basis>(p_case);
		case Variant::TRANSFORM3D:
			return construct_pointer_as<Transform3D>(p_case);
		case Variant::PROJECTION:
			return construct_pointer_as<Projection>(p_case);
		case Variant::COLOR:
			return construct_pointer_as<Color>(p_case);
		case Variant::STRING_NAME:
			return construct_pointer_as<StringName>(p_case);
		case Variant::NODE_PATH:
			return construct_pointer_as<NodePath>(p_case);
		case Variant::RID:
			return construct_pointer_as<RID>(p_case);
		case Variant::OBJECT: {
			const std::vector<const void *> raw = raw_arguments(p_case);
			Object *object = reinterpret_cast<Object *>(uintptr_t(0xdead));
			const Variant::PtrConstructorFunc construct = Variant::get_ptr_constructor(p_case.type, p_case.constructor);
			construct(&object, const_cast<const void **>(raw.data()));
			return Variant(object);
		}
		case Variant::CALLABLE:
			return construct_pointer_as<Callable>(p_case);
		case Variant::SIGNAL:
			return construct_pointer_as<Signal>(p_case);
		case Variant::DICTIONARY:
			return construct_pointer_as<Dictionary>(p_case);
		case Variant::ARRAY:
			return construct_pointer_as<Array>(p_case);
		case Variant::PACKED_BYTE_ARRAY:
			return construct_pointer_as<PackedByteArray>(p_case);
		case Variant::PACKED_INT32_ARRAY:
			return construct_pointer_as<PackedInt32Array>(p_case);
		case Variant::PACKED_INT64_ARRAY:
			return construct_pointer_as<PackedInt64Array>(p_case);
		case Variant::PACKED_FLOAT32_ARRAY:
			return construct_pointer_as<PackedFloat32Array>(p_case);
		case Variant::PACKED_FLOAT64_ARRAY:
			return construct_pointer_as<PackedFloat64Array>(p_case);
		case Variant::PACKED_STRING_ARRAY:
			return construct_pointer_as<PackedStringArray>(p_case);
		case Variant::PACKED_VECTOR2_ARRAY:
			return construct_pointer_as<PackedVector2Array>(p_case);
		case Variant::PACKED_VECTOR3_ARRAY:
			return construct_pointer_as<PackedVector3Array>(p_case);
		case Variant::PACKED_COLOR_ARRAY:
			return construct_pointer_as<PackedColorArray>(p_case);
		case Variant::PACKED_VECTOR4_ARRAY:
			return construct_pointer_as<PackedVector4Array>(p_case);
		case Variant::VARIANT_MAX:
			break;
	}
	ADD_FAILURE() << "no raw form for type " << int(p_case.type);
	return Variant();
}

// Equal values of the same type; containers also carry the same element typing.
inline bool same_typed_value(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type() || !p_a.hash_compare(p_b)) {
		return false;
	}
	if (p_a.get_type() == Variant::ARRAY) {
		return p_a.operator Array().is_same_typed(p_b.operator Array());
	}
	if (p_a.get_type() == Variant::DICTIONARY) {
		return p_a.operator Dictionary().is_same_typed(p_b.operator Dictionary());
	}
	return true;
}

inline std::string text(const Variant &p_value) {
	return text_of(p_value.stringify());
}

// The checked form, expected to succeed.
inline Variant checked(Variant::Type p_type, const std::vector<Variant> &p_arguments, const Variant &p_initial = Variant()) {
	CallableCallError error;
	const Variant result = construct_checked(p_type, p_arguments, error, p_initial);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << text_of(Variant::get_type_name(p_type));
	return result;
}
