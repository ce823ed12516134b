// Variant comparisons: the key equality of hashed containers, the sort order and the zero test.
#include "core/variant/variant.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/math_funcs.h"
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
#include "core/variant/variant_payload.h"

#include <cmath>

namespace {

// Element-wise sameness: NaN matches NaN, whatever the caller's semantic flag, so that arrays of
// floats and vectors found by value can be found again.
template <typename T>
bool same_elements(const Vector<T> &p_a, const Vector<T> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	const T *a = p_a.ptr();
	const T *b = p_b.ptr();
	for (int64_t i = 0; i < p_a.size(); i++) {
		if constexpr (std::is_floating_point_v<T>) {
			if (!Math::is_same(a[i], b[i])) {
				return false;
			}
		} else {
			if (!a[i].is_same(b[i])) {
				return false;
			}
		}
	}
	return true;
}

// Rect2 and AABB: position and size.
template <typename T>
bool same_box(const T &p_a, const T &p_b) {
	return p_a.position.is_same(p_b.position) && p_a.size.is_same(p_b.size);
}

// The element count of a packed array of any element type; an empty holder counts 0.
int64_t packed_size(Variant::Type p_type, const Variant::PackedArrayRefBase *p_holder) {
	switch (p_type) {
		case Variant::PACKED_BYTE_ARRAY:
			return packed_of<uint8_t>(p_holder).size();
		case Variant::PACKED_INT32_ARRAY:
			return packed_of<int32_t>(p_holder).size();
		case Variant::PACKED_INT64_ARRAY:
			return packed_of<int64_t>(p_holder).size();
		case Variant::PACKED_FLOAT32_ARRAY:
			return packed_of<float>(p_holder).size();
		case Variant::PACKED_FLOAT64_ARRAY:
			return packed_of<double>(p_holder).size();
		case Variant::PACKED_STRING_ARRAY:
			return packed_of<String>(p_holder).size();
		case Variant::PACKED_VECTOR2_ARRAY:
			return packed_of<Vector2>(p_holder).size();
		case Variant::PACKED_VECTOR3_ARRAY:
			return packed_of<Vector3>(p_holder).size();
		case Variant::PACKED_COLOR_ARRAY:
			return packed_of<Color>(p_holder).size();
		case Variant::PACKED_VECTOR4_ARRAY:
			return packed_of<Vector4>(p_holder).size();
		default:
			return 0;
	}
}

} // namespace

bool Variant::hash_compare(const Variant &p_other, int p_recursion_count, bool p_semantic) const {
	if (type != p_other.type) {
		return false;
	}
	const uint8_t *mem = _data._mem;
	const uint8_t *other_mem = p_other._data._mem;
	switch (type) {
		case INT:
			return _data._int == p_other._data._int;
		case FLOAT: {
			const double a = _data._float;
			const double b = p_other._data._float;
			return a == b || (p_semantic && std::isnan(a) && std::isnan(b));
		}
		case STRING:
			return *variant_payload<String>(mem) == *variant_payload<String>(other_mem);
		case STRING_NAME:
			return *variant_payload<StringName>(mem) == *variant_payload<StringName>(other_mem);
		case VECTOR2I:
			return *variant_payload<Vector2i>(mem) == *variant_payload<Vector2i>(other_mem);
		case VECTOR3I:
			return *variant_payload<Vector3i>(mem) == *variant_payload<Vector3i>(other_mem);
		case VECTOR4I:
			return *variant_payload<Vector4i>(mem) == *variant_payload<Vector4i>(other_mem);
		case RECT2I:
			return *variant_payload<Rect2i>(mem) == *variant_payload<Rect2i>(other_mem);
		case VECTOR2:
			return variant_payload<Vector2>(mem)->is_same(*variant_payload<Vector2>(other_mem));
		case VECTOR3:
			return variant_payload<Vector3>(mem)->is_same(*variant_payload<Vector3>(other_mem));
		case VECTOR4:
			return variant_payload<Vector4>(mem)->is_same(*variant_payload<Vector4>(other_mem));
		case RECT2:
			return same_box(*variant_payload<Rect2>(mem), *variant_payload<Rect2>(other_mem));
		case PLANE:
			return variant_payload<Plane>(mem)->is_same(*variant_payload<Plane>(other_mem));
		case QUATERNION:
			return variant_payload<Quaternion>(mem)->is_same(*variant_payload<Quaternion>(other_mem));
		case COLOR:
			return variant_payload<Color>(mem)->is_same(*variant_payload<Color>(other_mem));
		case TRANSFORM2D:
			return _data._transform2d->is_same(*p_other._data._transform2d);
		case AABB:
			return same_box(*_data._aabb, *p_other._data._aabb);
		case BASIS:
			return _data._basis->is_same(*p_other._data._basis);
		case TRANSFORM3D:
			return _data._transform3d->is_same(*p_other._data._transform3d);
		case PROJECTION:
			return _data._projection->is_same(*p_other._data._projection);
		case PACKED_FLOAT32_ARRAY:
			return same_elements(packed_of<float>(_data.packed_array), packed_of<float>(p_other._data.packed_array));
		case PACKED_FLOAT64_ARRAY:
			return same_elements(packed_of<double>(_data.packed_array), packed_of<double>(p_other._data.packed_array));
		case PACKED_VECTOR2_ARRAY:
			return same_elements(packed_of<Vector2>(_data.packed_array), packed_of<Vector2>(p_other._data.packed_array));
		case PACKED_VECTOR3_ARRAY:
			return same_elements(packed_of<Vector3>(_data.packed_array), packed_of<Vector3>(p_other._data.packed_array));
		case PACKED_COLOR_ARRAY:
			return same_elements(packed_of<Color>(_data.packed_array), packed_of<Color>(p_other._data.packed_array));
		case PACKED_VECTOR4_ARRAY:
			return same_elements(packed_of<Vector4>(_data.packed_array), packed_of<Vector4>(p_other._data.packed_array));
		case ARRAY:
			return variant_payload<Array>(mem)->recursive_equal(*variant_payload<Array>(other_mem), p_recursion_count + 1);
		case DICTIONARY:
			return variant_payload<Dictionary>(mem)->recursive_equal(*variant_payload<Dictionary>(other_mem),
					p_recursion_count + 1);
		default: {
			bool valid = false;
			Variant result;
			evaluate(OP_EQUAL, *this, p_other, result, valid);
			return valid && is_truthy(result);
		}
	}
}

bool Variant::operator==(const Variant &p_other) const {
	return hash_compare(p_other);
}

bool Variant::operator!=(const Variant &p_other) const {
	return !hash_compare(p_other);
}

bool Variant::operator<(const Variant &p_other) const {
	if (type != p_other.type) {
		return type < p_other.type;
	}
	bool valid = false;
	Variant result;
	evaluate(OP_LESS, *this, p_other, result, valid);
	return valid && is_truthy(result);
}

bool Variant::is_zero() const {
	switch (type) {
		case NIL:
			return true;
		case BOOL:
			return !_data._bool;
		case INT:
			return _data._int == 0;
		case FLOAT:
			return _data._float == 0.0;
		case STRING:
			return variant_payload<String>(_data._mem)->is_empty();
		case VECTOR2:
			return *variant_payload<Vector2>(_data._mem) == Vector2();
		case VECTOR2I:
			return *variant_payload<Vector2i>(_data._mem) == Vector2i();
		case RECT2:
			return *variant_payload<Rect2>(_data._mem) == Rect2();
		case RECT2I:
			return *variant_payload<Rect2i>(_data._mem) == Rect2i();
		case VECTOR3:
			return *variant_payload<Vector3>(_data._mem) == Vector3();
		case VECTOR3I:
			return *variant_payload<Vector3i>(_data._mem) == Vector3i();
		case TRANSFORM2D:
			return *_data._transform2d == Transform2D();
		case VECTOR4:
			return *variant_payload<Vector4>(_data._mem) == Vector4();
		case VECTOR4I:
			return *variant_payload<Vector4i>(_data._mem) == Vector4i();
		case PLANE:
			return *variant_payload<Plane>(_data._mem) == Plane();
		case QUATERNION:
			return *variant_payload<Quaternion>(_data._mem) == Quaternion();
		case AABB:
			return *_data._aabb == ::AABB();
		case BASIS:
			return *_data._basis == Basis();
		case TRANSFORM3D:
			return *_data._transform3d == Transform3D();
		case PROJECTION:
			return *_data._projection == Projection();
		case COLOR:
			return *variant_payload<Color>(_data._mem) == Color();
		case STRING_NAME:
			return variant_payload<StringName>(_data._mem)->data_unique_pointer() == nullptr;
		case NODE_PATH:
			return variant_payload<NodePath>(_data._mem)->is_empty();
		case RID:
			return variant_payload<::RID>(_data._mem)->get_id() == 0;
		case OBJECT:
			return get_validated_object() == nullptr;
		case CALLABLE:
			return variant_payload<Callable>(_data._mem)->is_null();
		case SIGNAL:
			return variant_payload<Signal>(_data._mem)->is_null();
		case DICTIONARY:
			return variant_payload<Dictionary>(_data._mem)->is_empty();
		case ARRAY:
			return variant_payload<Array>(_data._mem)->is_empty();
		VARIANT_PACKED_ARRAY_CASES:
			return packed_size(type, _data.packed_array) == 0;
		case VARIANT_MAX:
			break;
	}
	return true;
}
