// GetTypeInfo: the Variant type and the description that a bound method reports for each native type.
#pragma once

#include "core/object/property_info.h"
#include "core/os/error_list.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <type_traits>

class Object;
template <typename T>
class Ref;

// The script-visible class name of an enumeration declared as "Class::Enum": the parts joined by
// dots, keeping only the last two when it is nested deeper.
StringName qualified_enum_to_class_info_name(const String &p_qualified_name);

// A set of flags of an enumeration, passed and returned as one integer.
template <typename E>
class BitField {
	int64_t value = 0;

public:
	BitField() = default;
	BitField(int64_t p_value) : value(p_value) {}
	BitField(E p_flag) : value(static_cast<int64_t>(p_flag)) {}
	operator int64_t() const { return value; }

	bool has_flag(E p_flag) const { return (value & static_cast<int64_t>(p_flag)) != 0; }
	BitField &set_flag(E p_flag) {
		value |= static_cast<int64_t>(p_flag);
		return *this;
	}
	BitField &clear_flag(E p_flag) {
		value &= ~static_cast<int64_t>(p_flag);
		return *this;
	}
};

// Every type a bound method takes or returns has a specialisation; a missing one is a compile
// error at the binding, which is where it must be fixed.
template <typename T, typename = void>
struct GetTypeInfo;

#define MAKE_TYPE_INFO(m_type, m_variant_type)                                             \
	template <>                                                                            \
	struct GetTypeInfo<m_type> {                                                           \
		static constexpr Variant::Type VARIANT_TYPE = m_variant_type;                      \
		static PropertyInfo get_class_info() { return PropertyInfo(VARIANT_TYPE, String()); } \
	};

MAKE_TYPE_INFO(bool, Variant::BOOL)
MAKE_TYPE_INFO(uint8_t, Variant::INT)
MAKE_TYPE_INFO(int8_t, Variant::INT)
MAKE_TYPE_INFO(uint16_t, Variant::INT)
MAKE_TYPE_INFO(int16_t, Variant::INT)
MAKE_TYPE_INFO(uint32_t, Variant::INT)
MAKE_TYPE_INFO(int32_t, Variant::INT)
MAKE_TYPE_INFO(uint64_t, Variant::INT)
MAKE_TYPE_INFO(int64_t, Variant::INT)
MAKE_TYPE_INFO(char32_t, Variant::INT)
MAKE_TYPE_INFO(float, Variant::FLOAT)
MAKE_TYPE_INFO(double, Variant::FLOAT)
MAKE_TYPE_INFO(String, Variant::STRING)
MAKE_TYPE_INFO(Vector2, Variant::VECTOR2)
MAKE_TYPE_INFO(Vector2i, Variant::VECTOR2I)
MAKE_TYPE_INFO(Rect2, Variant::RECT2)
MAKE_TYPE_INFO(Rect2i, Variant::RECT2I)
MAKE_TYPE_INFO(Vector3, Variant::VECTOR3)
MAKE_TYPE_INFO(Vector3i, Variant::VECTOR3I)
MAKE_TYPE_INFO(Transform2D, Variant::TRANSFORM2D)
MAKE_TYPE_INFO(Vector4, Variant::VECTOR4)
MAKE_TYPE_INFO(Vector4i, Variant::VECTOR4I)
MAKE_TYPE_INFO(Plane, Variant::PLANE)
MAKE_TYPE_INFO(Quaternion, Variant::QUATERNION)
MAKE_TYPE_INFO(::AABB, Variant::AABB)
MAKE_TYPE_INFO(Basis, Variant::BASIS)
MAKE_TYPE_INFO(Transform3D, Variant::TRANSFORM3D)
MAKE_TYPE_INFO(Projection, Variant::PROJECTION)
MAKE_TYPE_INFO(Color, Variant::COLOR)
MAKE_TYPE_INFO(StringName, Variant::STRING_NAME)
MAKE_TYPE_INFO(NodePath, Variant::NODE_PATH)
MAKE_TYPE_INFO(::RID, Variant::RID)
MAKE_TYPE_INFO(Callable, Variant::CALLABLE)
MAKE_TYPE_INFO(Signal, Variant::SIGNAL)
MAKE_TYPE_INFO(Dictionary, Variant::DICTIONARY)
MAKE_TYPE_INFO(Array, Variant::ARRAY)
MAKE_TYPE_INFO(PackedByteArray, Variant::PACKED_BYTE_ARRAY)
MAKE_TYPE_INFO(PackedInt32Array, Variant::PACKED_INT32_ARRAY)
MAKE_TYPE_INFO(PackedInt64Array, Variant::PACKED_INT64_ARRAY)
MAKE_TYPE_INFO(PackedFloat32Array, Variant::PACKED_FLOAT32_ARRAY)
MAKE_TYPE_INFO(PackedFloat64Array, Variant::PACKED_FLOAT64_ARRAY)
MAKE_TYPE_INFO(PackedStringArray, Variant::PACKED_STRING_ARRAY)
MAKE_TYPE_INFO(PackedVector2Array, Variant::PACKED_VECTOR2_ARRAY)
MAKE_TYPE_INFO(PackedVector3Array, Variant::PACKED_VECTOR3_ARRAY)
MAKE_TYPE_INFO(PackedColorArray, Variant::PACKED_COLOR_ARRAY)
MAKE_TYPE_INFO(PackedVector4Array, Variant::PACKED_VECTOR4_ARRAY)

#undef MAKE_TYPE_INFO

// No value: the description of a method's missing result.
template <>
struct GetTypeInfo<void> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::NIL;
	static PropertyInfo get_class_info() { return PropertyInfo(); }
};

// Any value: NIL, marked so that it is not mistaken for "nothing".
template <>
struct GetTypeInfo<Variant> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::NIL;
	static PropertyInfo get_class_info() {
		return PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(),
				PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT);
	}
};

template <>
struct GetTypeInfo<Error> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	static PropertyInfo get_class_info() {
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(),
				PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM, StringName("Error"));
	}
};

// Object pointers name the pointee's class through its type record.
template <typename T>
struct GetTypeInfo<T *, std::enable_if_t<std::is_base_of_v<Object, T>>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	static PropertyInfo get_class_info() {
		return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT,
				T::get_class_name_static());
	}
};

template <typename T>
struct GetTypeInfo<const T *, std::enable_if_t<std::is_base_of_v<Object, T>>> : GetTypeInfo<T *> {};

template <typename T>
struct GetTypeInfo<Ref<T>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	static PropertyInfo get_class_info() {
		return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT,
				T::get_class_name_static());
	}
};

// Declares an enumeration usable in bound methods under its qualified name ("Object::ConnectFlags").
#define VARIANT_ENUM_CAST(m_enum)                                                                 \
	template <>                                                                                   \
	struct GetTypeInfo<m_enum> {                                                                  \
		[[maybe_unused]] static constexpr Variant::Type VARIANT_TYPE = Variant::INT;              \
		static PropertyInfo get_class_info() {                                                    \
			return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(),             \
					PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM,                        \
					qualified_enum_to_class_info_name(#m_enum));                                  \
		}                                                                                         \
	};

// The same for a set of flags of an enumeration, passed as BitField<m_enum>.
#define VARIANT_BITFIELD_CAST(m_enum)                                                             \
	template <>                                                                                   \
	struct GetTypeInfo<BitField<m_enum>> {                                                        \
		[[maybe_unused]] static constexpr Variant::Type VARIANT_TYPE = Variant::INT;              \
		static PropertyInfo get_class_info() {                                                    \
			return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(),             \
					PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_BITFIELD,                    \
					qualified_enum_to_class_info_name(#m_enum));                                  \
		}                                                                                         \
	};

// Parameters are described by their value type: `const String &` is a String.
template <typename T>
using TypeInfoOf = GetTypeInfo<std::remove_cvref_t<T>>;

// The enumeration name that BIND_ENUM_CONSTANT and BIND_BITFIELD_FLAG file a constant under.
template <typename E>
StringName enum_class_name() {
	return GetTypeInfo<E>::get_class_info().class_name;
}

template <typename E>
StringName bitfield_class_name() {
	return GetTypeInfo<BitField<E>>::get_class_info().class_name;
}
