// Variant's conversion operators and the two tables of which conversions are meaningful.
#include "core/variant/variant.h"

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
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_packed.h"
#include "core/variant/variant_payload.h"

#include <cstdint>
#include <initializer_list>

namespace {

// Out-of-range and NaN inputs give what the processor's truncating conversion gives (the "integer
// indefinite" value), instead of undefined behaviour.
int64_t truncate_to_int64(double p_value) {
	if (!(p_value >= -9223372036854775808.0 && p_value < 9223372036854775808.0)) {
		return INT64_MIN;
	}
	return int64_t(p_value);
}

uint64_t truncate_to_uint64(double p_value) {
	if (p_value >= 0.0 && p_value < 18446744073709551616.0) {
		return uint64_t(p_value);
	}
	return uint64_t(truncate_to_int64(p_value));
}

// A float's magnitude above 2^24 loses its low bits here, on purpose: it is how integer vectors
// narrow into Vector2i.
int32_t through_float32(int32_t p_value) {
	return Math::truncate_to_int32(float(p_value));
}

Transform3D transform3d_of_2d(const Transform2D &p_transform) {
	const Vector2 &x = p_transform.columns[0];
	const Vector2 &y = p_transform.columns[1];
	const Vector2 &origin = p_transform.columns[2];
	return Transform3D(Basis(x.x, y.x, 0, x.y, y.y, 0, 0, 0, 1), Vector3(origin.x, origin.y, 0));
}

bool listed(std::initializer_list<Variant::Type> p_types, Variant::Type p_type) {
	for (Variant::Type listed_type : p_types) {
		if (listed_type == p_type) {
			return true;
		}
	}
	return false;
}

bool is_packed_array(Variant::Type p_type) {
	return p_type >= Variant::PACKED_BYTE_ARRAY && p_type <= Variant::PACKED_VECTOR4_ARRAY;
}

// The rows that both tables share; `p_strict` only narrows the scalar and String rows.
bool convertible(Variant::Type p_from, Variant::Type p_to, bool p_strict) {
	if (p_from == p_to || p_to == Variant::NIL) {
		return true;
	}
	if (p_from == Variant::NIL) {
		return p_to == Variant::OBJECT;
	}
	using V = Variant;
	switch (p_to) {
		case V::BOOL:
			return p_strict ? listed({ V::INT, V::FLOAT }, p_from) : listed({ V::INT, V::FLOAT, V::STRING }, p_from);
		case V::INT:
			return p_strict ? listed({ V::BOOL, V::FLOAT }, p_from) : listed({ V::BOOL, V::FLOAT, V::STRING }, p_from);
		case V::FLOAT:
			return p_strict ? listed({ V::BOOL, V::INT }, p_from) : listed({ V::BOOL, V::INT, V::STRING }, p_from);
		case V::STRING:
			return p_strict ? listed({ V::NODE_PATH, V::STRING_NAME }, p_from) : p_from != V::OBJECT;
		case V::VECTOR2:
			return p_from == V::VECTOR2I;
		case V::VECTOR2I:
			return p_from == V::VECTOR2;
		case V::RECT2:
			return p_from == V::RECT2I;
		case V::RECT2I:
			return p_from == V::RECT2;
		case V::VECTOR3:
			return p_from == V::VECTOR3I;
		case V::VECTOR3I:
			return p_from == V::VECTOR3;
		case V::TRANSFORM2D:
			return p_from == V::TRANSFORM3D;
		case V::VECTOR4:
			return p_from == V::VECTOR4I;
		case V::VECTOR4I:
			return p_from == V::VECTOR4;
		case V::QUATERNION:
			return p_from == V::BASIS;
		case V::BASIS:
			return p_from == V::QUATERNION;
		case V::TRANSFORM3D:
			return listed({ V::TRANSFORM2D, V::QUATERNION, V::BASIS, V::PROJECTION }, p_from);
		case V::PROJECTION:
			return p_from == V::TRANSFORM3D;
		case V::COLOR:
			return listed({ V::STRING, V::INT }, p_from);
		case V::STRING_NAME:
		case V::NODE_PATH:
			return p_from == V::STRING;
		case V::RID:
			return p_from == V::OBJECT;
		case V::ARRAY:
			return is_packed_array(p_from);
		case V::PACKED_BYTE_ARRAY:
		case V::PACKED_INT32_ARRAY:
		case V::PACKED_INT64_ARRAY:
		case V::PACKED_FLOAT32_ARRAY:
		case V::PACKED_FLOAT64_ARRAY:
		case V::PACKED_STRING_ARRAY:
		case V::PACKED_VECTOR2_ARRAY:
		case V::PACKED_VECTOR3_ARRAY:
		case V::PACKED_COLOR_ARRAY:
		case V::PACKED_VECTOR4_ARRAY:
			return p_from == V::ARRAY;
		default:
			// PLANE, AABB, OBJECT, CALLABLE, SIGNAL, DICTIONARY and numbers outside the enumeration.
			return false;
	}
}

template <typename T>
const Vector<T> &holder_array(const Variant::PackedArrayRefBase *p_holder) {
	return static_cast<const Variant::PackedArrayRef<T> *>(p_holder)->array;
}

} // namespace

bool Variant::can_convert(Type p_from, Type p_to) {
	return convertible(p_from, p_to, false);
}

bool Variant::can_convert_strict(Type p_from, Type p_to) {
	return convertible(p_from, p_to, true);
}

// Scalars.

Variant::operator bool() const {
	// The truth value conditions use.
	return !is_zero();
}

Variant::operator int64_t() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1 : 0;
		case INT:
			return _data._int;
		case FLOAT:
			return truncate_to_int64(_data._float);
		case STRING:
			return variant_payload<String>(_data._mem)->to_int();
		default:
			return 0;
	}
}

// The narrow widths truncate a float through a 32-bit integer, then keep the low bits like an integer.
Variant::operator int32_t() const {
	return type == FLOAT ? Math::truncate_to_int32(_data._float) : int32_t(operator int64_t());
}

Variant::operator int16_t() const {
	return type == FLOAT ? int16_t(Math::truncate_to_int32(_data._float)) : int16_t(operator int64_t());
}

Variant::operator int8_t() const {
	return type == FLOAT ? int8_t(Math::truncate_to_int32(_data._float)) : int8_t(operator int64_t());
}

Variant::operator uint64_t() const {
	return type == FLOAT ? truncate_to_uint64(_data._float) : uint64_t(operator int64_t());
}

// A float goes through a 64-bit integer, so -1.0 gives 4294967295.
Variant::operator uint32_t() const {
	return uint32_t(operator int64_t());
}

Variant::operator uint16_t() const {
	return type == FLOAT ? uint16_t(Math::truncate_to_int32(_data._float)) : uint16_t(operator int64_t());
}

Variant::operator uint8_t() const {
	return type == FLOAT ? uint8_t(Math::truncate_to_int32(_data._float)) : uint8_t(operator int64_t());
}

Variant::operator char32_t() const {
	return char32_t(operator uint32_t());
}

Variant::operator double() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1.0 : 0.0;
		case INT:
			return double(_data._int);
		case FLOAT:
			return _data._float;
		case STRING:
			return variant_payload<String>(_data._mem)->to_float();
		default:
			return 0.0;
	}
}

Variant::operator float() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1.0f : 0.0f;
		case INT:
			// Directly from the 64-bit integer: going through double could round twice.
			return float(_data._int);
		case FLOAT:
			return float(_data._float);
		case STRING:
			return float(variant_payload<String>(_data._mem)->to_float());
		default:
			return 0.0f;
	}
}

Variant::operator ObjectID() const {
	if (type == INT) {
		return ObjectID(_data._int);
	}
	if (type == OBJECT) {
		return variant_payload<ObjectData>(_data._mem)->id;
	}
	return ObjectID();
}

// Strings.

Variant::operator String() const {
	return stringify(0);
}

Variant::operator StringName() const {
	if (type == STRING_NAME) {
		return *variant_payload<StringName>(_data._mem);
	}
	if (type == STRING) {
		return StringName(*variant_payload<String>(_data._mem));
	}
	return StringName();
}

// Vectors: float targets take integer components as the nearest float, integer targets truncate.

Variant::operator Vector2() const {
	switch (type) {
		case VECTOR2:
			return *variant_payload<Vector2>(_data._mem);
		case VECTOR2I:
			return Vector2(*variant_payload<Vector2i>(_data._mem));
		case VECTOR3: {
			const Vector3 &v = *variant_payload<Vector3>(_data._mem);
			return Vector2(v.x, v.y);
		}
		case VECTOR3I: {
			const Vector3i &v = *variant_payload<Vector3i>(_data._mem);
			return Vector2(real_t(v.x), real_t(v.y));
		}
		case VECTOR4: {
			const Vector4 &v = *variant_payload<Vector4>(_data._mem);
			return Vector2(v.x, v.y);
		}
		case VECTOR4I: {
			const Vector4i &v = *variant_payload<Vector4i>(_data._mem);
			return Vector2(real_t(v.x), real_t(v.y));
		}
		default:
			return Vector2();
	}
}

Variant::operator Vector2i() const {
	switch (type) {
		case VECTOR2I:
			return *variant_payload<Vector2i>(_data._mem);
		case VECTOR2:
			return Vector2i(*variant_payload<Vector2>(_data._mem));
		case VECTOR3: {
			const Vector3 &v = *variant_payload<Vector3>(_data._mem);
			return Vector2i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y));
		}
		case VECTOR3I: {
			const Vector3i &v = *variant_payload<Vector3i>(_data._mem);
			return Vector2i(through_float32(v.x), through_float32(v.y));
		}
		case VECTOR4: {
			const Vector4 &v = *variant_payload<Vector4>(_data._mem);
			return Vector2i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y));
		}
		case VECTOR4I: {
			const Vector4i &v = *variant_payload<Vector4i>(_data._mem);
			return Vector2i(through_float32(v.x), through_float32(v.y));
		}
		default:
			return Vector2i();
	}
}

Variant::operator Vector3() const {
	switch (type) {
		case VECTOR3:
			return *variant_payload<Vector3>(_data._mem);
		case VECTOR2: {
			const Vector2 &v = *variant_payload<Vector2>(_data._mem);
			return Vector3(v.x, v.y, 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *variant_payload<Vector2i>(_data._mem);
			return Vector3(real_t(v.x), real_t(v.y), 0);
		}
		case VECTOR3I:
			return Vector3(*variant_payload<Vector3i>(_data._mem));
		case VECTOR4: {
			const Vector4 &v = *variant_payload<Vector4>(_data._mem);
			return Vector3(v.x, v.y, v.z);
		}
		case VECTOR4I: {
			const Vector4i &v = *variant_payload<Vector4i>(_data._mem);
			return Vector3(real_t(v.x), real_t(v.y), real_t(v.z));
		}
		default:
			return Vector3();
	}
}

Variant::operator Vector3i() const {
	switch (type) {
		case VECTOR3I:
			return *variant_payload<Vector3i>(_data._mem);
		case VECTOR2: {
			const Vector2 &v = *variant_payload<Vector2>(_data._mem);
			return Vector3i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y), 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *variant_payload<Vector2i>(_data._mem);
			return Vector3i(v.x, v.y, 0);
		}
		case VECTOR3: {
			const Vector3 &v = *variant_payload<Vector3>(_data._mem);
			return Vector3i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y), Math::truncate_to_int32(v.z));
		}
		case VECTOR4: {
			const Vector4 &v = *variant_payload<Vector4>(_data._mem);
			return Vector3i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y), Math::truncate_to_int32(v.z));
		}
		case VECTOR4I: {
			const Vector4i &v = *variant_payload<Vector4i>(_data._mem);
			return Vector3i(v.x, v.y, v.z);
		}
		default:
			return Vector3i();
	}
}

Variant::operator Vector4() const {
	switch (type) {
		case VECTOR4:
			return *variant_payload<Vector4>(_data._mem);
		case VECTOR2: {
			const Vector2 &v = *variant_payload<Vector2>(_data._mem);
			return Vector4(v.x, v.y, 0, 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *variant_payload<Vector2i>(_data._mem);
			return Vector4(real_t(v.x), real_t(v.y), 0, 0);
		}
		case VECTOR3: {
			const Vector3 &v = *variant_payload<Vector3>(_data._mem);
			return Vector4(v.x, v.y, v.z, 0);
		}
		case VECTOR3I: {
			const Vector3i &v = *variant_payload<Vector3i>(_data._mem);
			return Vector4(real_t(v.x), real_t(v.y), real_t(v.z), 0);
		}
		case VECTOR4I:
			return Vector4(*variant_payload<Vector4i>(_data._mem));
		default:
			return Vector4();
	}
}

Variant::operator Vector4i() const {
	switch (type) {
		case VECTOR4I:
			return *variant_payload<Vector4i>(_data._mem);
		case VECTOR2: {
			const Vector2 &v = *variant_payload<Vector2>(_data._mem);
			return Vector4i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y), 0, 0);
		}
		case VECTOR2I: {
			const Vector2i &v = *variant_payload<Vector2i>(_data._mem);
			return Vector4i(v.x, v.y, 0, 0);
		}
		case VECTOR3: {
			const Vector3 &v = *variant_payload<Vector3>(_data._mem);
			return Vector4i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y), Math::truncate_to_int32(v.z), 0);
		}
		case VECTOR3I: {
			const Vector3i &v = *variant_payload<Vector3i>(_data._mem);
			return Vector4i(v.x, v.y, v.z, 0);
		}
		case VECTOR4: {
			const Vector4 &v = *variant_payload<Vector4>(_data._mem);
			return Vector4i(Math::truncate_to_int32(v.x), Math::truncate_to_int32(v.y), Math::truncate_to_int32(v.z),
					Math::truncate_to_int32(v.w));
		}
		default:
			return Vector4i();
	}
}

// Other math types.

Variant::operator Rect2() const {
	if (type == RECT2) {
		return *variant_payload<Rect2>(_data._mem);
	}
	if (type == RECT2I) {
		return Rect2(*variant_payload<Rect2i>(_data._mem));
	}
	return Rect2();
}

Variant::operator Rect2i() const {
	if (type == RECT2I) {
		return *variant_payload<Rect2i>(_data._mem);
	}
	if (type == RECT2) {
		return Rect2i(*variant_payload<Rect2>(_data._mem));
	}
	return Rect2i();
}

Variant::operator Transform2D() const {
	if (type == TRANSFORM2D) {
		return *_data._transform2d;
	}
	if (type == TRANSFORM3D) {
		const Transform3D &t = *_data._transform3d;
		return Transform2D(t.basis.rows[0][0], t.basis.rows[1][0], t.basis.rows[0][1], t.basis.rows[1][1], t.origin.x,
				t.origin.y);
	}
	return Transform2D();
}

Variant::operator Plane() const {
	return type == PLANE ? *variant_payload<Plane>(_data._mem) : Plane();
}

Variant::operator ::AABB() const {
	return type == AABB ? *_data._aabb : ::AABB();
}

Variant::operator Quaternion() const {
	switch (type) {
		case QUATERNION:
			return *variant_payload<Quaternion>(_data._mem);
		case BASIS:
			return Quaternion(*_data._basis);
		case TRANSFORM3D:
			return Quaternion(_data._transform3d->basis);
		default:
			return Quaternion();
	}
}

Variant::operator Basis() const {
	switch (type) {
		case BASIS:
			return *_data._basis;
		case TRANSFORM3D:
			return _data._transform3d->basis;
		case QUATERNION:
			return Basis(*variant_payload<Quaternion>(_data._mem));
		default:
			return Basis();
	}
}

Variant::operator Transform3D() const {
	switch (type) {
		case TRANSFORM3D:
			return *_data._transform3d;
		case TRANSFORM2D:
			return transform3d_of_2d(*_data._transform2d);
		case BASIS:
			return Transform3D(*_data._basis, Vector3());
		case QUATERNION:
			return Transform3D(Basis(*variant_payload<Quaternion>(_data._mem)), Vector3());
		case PROJECTION:
			return Transform3D(*_data._projection);
		default:
			return Transform3D();
	}
}

Variant::operator Projection() const {
	switch (type) {
		case PROJECTION:
			return *_data._projection;
		case TRANSFORM3D:
		case TRANSFORM2D:
		case BASIS:
		case QUATERNION:
			return Projection(operator Transform3D());
		default:
			return Projection();
	}
}

Variant::operator Color() const {
	switch (type) {
		case COLOR:
			return *variant_payload<Color>(_data._mem);
		case INT:
			return Color::hex(uint32_t(_data._int));
		case STRING: {
			const String &text = *variant_payload<String>(_data._mem);
			return Color::html_is_valid(text) ? Color::html(text) : Color::named(text);
		}
		default:
			return Color(0, 0, 0, 1);
	}
}

// References and handles.

Variant::operator NodePath() const {
	if (type == NODE_PATH) {
		return *variant_payload<NodePath>(_data._mem);
	}
	if (type == STRING) {
		return NodePath(*variant_payload<String>(_data._mem));
	}
	return NodePath();
}

Variant::operator ::RID() const {
	if (type == RID) {
		return *variant_payload<::RID>(_data._mem);
	}
	if (type != OBJECT) {
		return ::RID();
	}
	Object *object = variant_payload<ObjectData>(_data._mem)->obj;
	if (object == nullptr) {
		return ::RID();
	}
	CallableCallError error;
	const Variant result = object->callp(StringName("get_rid"), nullptr, 0, error);
	if (error.error == CallableCallError::CALL_OK && result.type == RID) {
		return *variant_payload<::RID>(result._data._mem);
	}
	return ::RID();
}

Variant::operator Object *() const {
	return type == OBJECT ? variant_payload<ObjectData>(_data._mem)->obj : nullptr;
}

Variant::operator Dictionary() const {
	return type == DICTIONARY ? *variant_payload<Dictionary>(_data._mem) : Dictionary();
}

Variant::operator Callable() const {
	return type == CALLABLE ? *variant_payload<Callable>(_data._mem) : Callable();
}

Variant::operator Signal() const {
	return type == SIGNAL ? *variant_payload<Signal>(_data._mem) : Signal();
}

// Containers: the own type hands out its shared data, anything else is converted element-wise.

Variant::operator Array() const {
	return type == ARRAY ? *variant_payload<Array>(_data._mem) : convert_array<Array>(*this);
}

#define VARIANT_PACKED_CONVERSION(m_array, m_type, m_element)                   \
	Variant::operator m_array() const {                                       \
		return type == m_type ? holder_array<m_element>(_data.packed_array) \
							  : convert_array<m_array>(*this);              \
	}

VARIANT_PACKED_CONVERSION(PackedByteArray, PACKED_BYTE_ARRAY, uint8_t)
VARIANT_PACKED_CONVERSION(PackedInt32Array, PACKED_INT32_ARRAY, int32_t)
VARIANT_PACKED_CONVERSION(PackedInt64Array, PACKED_INT64_ARRAY, int64_t)
VARIANT_PACKED_CONVERSION(PackedFloat32Array, PACKED_FLOAT32_ARRAY, float)
VARIANT_PACKED_CONVERSION(PackedFloat64Array, PACKED_FLOAT64_ARRAY, double)
VARIANT_PACKED_CONVERSION(PackedStringArray, PACKED_STRING_ARRAY, String)
VARIANT_PACKED_CONVERSION(PackedVector2Array, PACKED_VECTOR2_ARRAY, Vector2)
VARIANT_PACKED_CONVERSION(PackedVector3Array, PACKED_VECTOR3_ARRAY, Vector3)
VARIANT_PACKED_CONVERSION(PackedColorArray, PACKED_COLOR_ARRAY, Color)
VARIANT_PACKED_CONVERSION(PackedVector4Array, PACKED_VECTOR4_ARRAY, Vector4)

#undef VARIANT_PACKED_CONVERSION

Variant::operator Vector<::RID>() const {
	const Array array = operator Array();
	Vector<::RID> result;
	const int count = array.size();
	result.resize(count);
	for (int i = 0; i < count; i++) {
		result.set(i, array[i].operator ::RID());
	}
	return result;
}

Variant::operator Vector<Plane>() const {
	const Array array = operator Array();
	Vector<Plane> result;
	const int count = array.size();
	result.resize(count);
	for (int i = 0; i < count; i++) {
		result.set(i, array[i].operator Plane());
	}
	return result;
}

Variant::operator Vector<Variant>() const {
	const Array array = operator Array();
	Vector<Variant> result;
	const int count = array.size();
	result.resize(count);
	for (int i = 0; i < count; i++) {
		result.set(i, array[i]);
	}
	return result;
}

Variant::operator Vector<StringName>() const {
	const PackedStringArray texts = operator PackedStringArray();
	Vector<StringName> result;
	const int64_t count = texts.size();
	result.resize(count);
	for (int64_t i = 0; i < count; i++) {
		result.set(i, StringName(texts[i]));
	}
	return result;
}
