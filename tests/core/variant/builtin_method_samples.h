// Test support: a base of each type with built-in methods and an argument of each declared type,
// for running every method with ordinary values.
#pragma once

#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"

// The base each method runs on.
inline Variant sample_base(Variant::Type p_type) {
	switch (p_type) {
		case Variant::STRING:
			return String("a,b");
		case Variant::STRING_NAME:
			return StringName("a,b");
		case Variant::VECTOR2:
			return Vector2(3, 4);
		case Variant::VECTOR2I:
			return Vector2i(3, -4);
		case Variant::RECT2:
			return Rect2(1, 2, 3, 4);
		case Variant::RECT2I:
			return Rect2i(1, 2, 3, 4);
		case Variant::VECTOR3:
			return Vector3(1, 2, 3);
		case Variant::VECTOR3I:
			return Vector3i(1, -2, 3);
		case Variant::VECTOR4:
			return Vector4(1, 2, 3, 4);
		case Variant::VECTOR4I:
			return Vector4i(1, -2, 3, -4);
		case Variant::PLANE:
			return Plane(Vector3(0, 0, 1), 1);
		case Variant::QUATERNION:
			return Quaternion(0, 0.6f, 0, 0.8f);
		case Variant::COLOR:
			return Color(0.2f, 0.4f, 0.6f, 0.8f);
		default:
			return Variant();
	}
}

// An argument of the declared type; NIL stands for any value.
inline Variant sample_argument(Variant::Type p_type) {
	switch (p_type) {
		case Variant::NIL:
			return Array({ "x", 1 });
		case Variant::BOOL:
			return true;
		case Variant::INT:
			return 2;
		case Variant::FLOAT:
			return 0.1;
		case Variant::STRING:
			return String("b");
		case Variant::PACKED_STRING_ARRAY: {
			PackedStringArray parts;
			parts.push_back("p");
			parts.push_back("q");
			return parts;
		}
		case Variant::VECTOR2:
			return Vector2(1, -1);
		case Variant::VECTOR2I:
			return Vector2i(1, -1);
		case Variant::RECT2:
			return Rect2(0, 0, 2, 2);
		case Variant::RECT2I:
			return Rect2i(0, 0, 2, 2);
		case Variant::VECTOR3:
			return Vector3(1, -1, 0.5f);
		case Variant::VECTOR3I:
			return Vector3i(1, -1, 2);
		case Variant::VECTOR4:
			return Vector4(1, -1, 0.5f, 2);
		case Variant::VECTOR4I:
			return Vector4i(1, -1, 2, 5);
		case Variant::PLANE:
			return Plane(Vector3(1, 0, 0), 2);
		case Variant::QUATERNION:
			return Quaternion(0, 0, 0.6f, 0.8f);
		case Variant::COLOR:
			return Color(1, 0.5f, 0, 1);
		default:
			return Variant();
	}
}

