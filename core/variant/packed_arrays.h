// The packed array types: copy-on-write vectors of plain values.
#pragma once

#include "core/templates/vector.h"

#include <cstdint>

class String;
struct Vector2;
struct Vector3;
struct Vector4;
struct Color;

using PackedByteArray = Vector<uint8_t>;
using PackedInt32Array = Vector<int32_t>;
using PackedInt64Array = Vector<int64_t>;
using PackedFloat32Array = Vector<float>;
using PackedFloat64Array = Vector<double>;
using PackedStringArray = Vector<String>;
using PackedVector2Array = Vector<Vector2>;
using PackedVector3Array = Vector<Vector3>;
using PackedColorArray = Vector<Color>;
using PackedVector4Array = Vector<Vector4>;
