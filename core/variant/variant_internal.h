// Direct access to a Variant's payload for callers that have proven its type: the validated and
// pointer call paths, the accessor tables and the built-in method trampolines.
#pragma once

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant.h"
#include "core/variant/variant_payload.h"

#include <cstdint>
#include <type_traits>

// The Variant type that holds a native value type.
template <typename T>
struct VariantTypeOf;

#define VARIANT_TYPE_OF(m_type, m_variant_type)                              \
	template <>                                                              \
	struct VariantTypeOf<m_type> {                                           \
		static constexpr Variant::Type value = Variant::m_variant_type;      \
	};

VARIANT_TYPE_OF(bool, BOOL)
VARIANT_TYPE_OF(int64_t, INT)
VARIANT_TYPE_OF(double, FLOAT)
VARIANT_TYPE_OF(String, STRING)
VARIANT_TYPE_OF(Vector2, VECTOR2)
VARIANT_TYPE_OF(Vector2i, VECTOR2I)
VARIANT_TYPE_OF(Rect2, RECT2)
VARIANT_TYPE_OF(Rect2i, RECT2I)
VARIANT_TYPE_OF(Vector3, VECTOR3)
VARIANT_TYPE_OF(Vector3i, VECTOR3I)
VARIANT_TYPE_OF(Transform2D, TRANSFORM2D)
VARIANT_TYPE_OF(Vector4, VECTOR4)
VARIANT_TYPE_OF(Vector4i, VECTOR4I)
VARIANT_TYPE_OF(Plane, PLANE)
VARIANT_TYPE_OF(Quaternion, QUATERNION)
VARIANT_TYPE_OF(::AABB, AABB)
VARIANT_TYPE_OF(Basis, BASIS)
VARIANT_TYPE_OF(Transform3D, TRANSFORM3D)
VARIANT_TYPE_OF(Projection, PROJECTION)
VARIANT_TYPE_OF(Color, COLOR)
VARIANT_TYPE_OF(StringName, STRING_NAME)
VARIANT_TYPE_OF(NodePath, NODE_PATH)
VARIANT_TYPE_OF(::RID, RID)
VARIANT_TYPE_OF(Callable, CALLABLE)
VARIANT_TYPE_OF(Signal, SIGNAL)
VARIANT_TYPE_OF(Dictionary, DICTIONARY)
VARIANT_TYPE_OF(Array, ARRAY)
VARIANT_TYPE_OF(PackedByteArray, PACKED_BYTE_ARRAY)
VARIANT_TYPE_OF(PackedInt32Array, PACKED_INT32_ARRAY)
VARIANT_TYPE_OF(PackedInt64Array, PACKED_INT64_ARRAY)
VARIANT_TYPE_OF(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
VARIANT_TYPE_OF(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
VARIANT_TYPE_OF(PackedStringArray, PACKED_STRING_ARRAY)
VARIANT_TYPE_OF(PackedVector2Array, PACKED_VECTOR2_ARRAY)
VARIANT_TYPE_OF(PackedVector3Array, PACKED_VECTOR3_ARRAY)
VARIANT_TYPE_OF(PackedColorArray, PACKED_COLOR_ARRAY)
VARIANT_TYPE_OF(PackedVector4Array, PACKED_VECTOR4_ARRAY)

#undef VARIANT_TYPE_OF

template <typename T>
inline constexpr Variant::Type variant_type_of = VariantTypeOf<T>::value;

class VariantInternal {
	template <typename T>
	static constexpr bool is_packed_array = std::is_same_v<T, PackedByteArray> ||
			std::is_same_v<T, PackedInt32Array> || std::is_same_v<T, PackedInt64Array> ||
			std::is_same_v<T, PackedFloat32Array> || std::is_same_v<T, PackedFloat64Array> ||
			std::is_same_v<T, PackedStringArray> || std::is_same_v<T, PackedVector2Array> ||
			std::is_same_v<T, PackedVector3Array> || std::is_same_v<T, PackedColorArray> ||
			std::is_same_v<T, PackedVector4Array>;

	template <typename T>
	struct PackedElement;
	template <typename E>
	struct PackedElement<Vector<E>> {
		using type = E;
	};

public:
	static Variant::Type get_type(const Variant *v) { return v->type; }

	// The payload of a Variant that holds T, in place. Pooled values live in their cell, packed
	// arrays inside their shared holder.
	template <typename T>
	static T *get(Variant *v) {
		if constexpr (std::is_same_v<T, bool>) {
			return &v->_data._bool;
		} else if constexpr (std::is_same_v<T, int64_t>) {
			return &v->_data._int;
		} else if constexpr (std::is_same_v<T, double>) {
			return &v->_data._float;
		} else if constexpr (std::is_same_v<T, Transform2D>) {
			return v->_data._transform2d;
		} else if constexpr (std::is_same_v<T, ::AABB>) {
			return v->_data._aabb;
		} else if constexpr (std::is_same_v<T, Basis>) {
			return v->_data._basis;
		} else if constexpr (std::is_same_v<T, Transform3D>) {
			return v->_data._transform3d;
		} else if constexpr (std::is_same_v<T, Projection>) {
			return v->_data._projection;
		} else if constexpr (is_packed_array<T>) {
			return &static_cast<Variant::PackedArrayRef<typename PackedElement<T>::type> *>(v->_data.packed_array)->array;
		} else {
			return variant_payload<T>(v->_data._mem);
		}
	}

	template <typename T>
	static const T *get(const Variant *v) {
		return get<T>(const_cast<Variant *>(v));
	}

	static Variant::ObjectData *get_object_data(Variant *v) { return variant_payload<Variant::ObjectData>(v->_data._mem); }
	static const Variant::ObjectData *get_object_data(const Variant *v) {
		return variant_payload<Variant::ObjectData>(v->_data._mem);
	}

	// What the pointer forms take as the base: the value itself, or for an object the slot's
	// object pointer.
	static void *get_opaque_pointer(Variant *v);
	static const void *get_opaque_pointer(const Variant *v) { return get_opaque_pointer(const_cast<Variant *>(v)); }

	// Makes `v` hold the default value of `p_type`, releasing what it held first: a zero payload,
	// a fresh pooled cell (the identity for the matrices) or an empty shared value.
	static void initialize(Variant *v, Variant::Type p_type);

	// Retypes only when needed: a Variant that already holds `p_type` keeps its payload, so a
	// following payload write reuses its cell or buffer.
	static void ensure_type(Variant *v, Variant::Type p_type) {
		if (v->type != p_type) {
			initialize(v, p_type);
		}
	}

	// Stores `p_value` as the Variant's payload, which must already hold T.
	template <typename T>
	static void write(Variant *v, const T &p_value) {
		*get<T>(v) = p_value;
	}

	// Writes `p_value` into `v`, retyping it first when it holds another type.
	template <typename T>
	static void assign(Variant *v, const T &p_value) {
		ensure_type(v, variant_type_of<T>);
		write<T>(v, p_value);
	}
};
