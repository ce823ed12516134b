// Building Variant values from a type and arguments: default values, copies and strict conversions.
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
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"

namespace {

// The value of `p_type` that `p_from` converts to; the caller has checked that the conversion is
// a strict one, so no information the target can hold is lost.
Variant convert_to(Variant::Type p_type, const Variant &p_from) {
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return p_from.operator bool();
		case Variant::INT:
			return p_from.operator int64_t();
		case Variant::FLOAT:
			return p_from.operator double();
		case Variant::STRING:
			return p_from.operator String();
		case Variant::VECTOR2:
			return p_from.operator Vector2();
		case Variant::VECTOR2I:
			return p_from.operator Vector2i();
		case Variant::RECT2:
			return p_from.operator Rect2();
		case Variant::RECT2I:
			return p_from.operator Rect2i();
		case Variant::VECTOR3:
			return p_from.operator Vector3();
		case Variant::VECTOR3I:
			return p_from.operator Vector3i();
		case Variant::TRANSFORM2D:
			return p_from.operator Transform2D();
		case Variant::VECTOR4:
			return p_from.operator Vector4();
		case Variant::VECTOR4I:
			return p_from.operator Vector4i();
		case Variant::PLANE:
			return p_from.operator Plane();
		case Variant::QUATERNION:
			return p_from.operator Quaternion();
		case Variant::AABB:
			return p_from.operator ::AABB();
		case Variant::BASIS:
			return p_from.operator Basis();
		case Variant::TRANSFORM3D:
			return p_from.operator Transform3D();
		case Variant::PROJECTION:
			return p_from.operator Projection();
		case Variant::COLOR:
			return p_from.operator Color();
		case Variant::STRING_NAME:
			return p_from.operator StringName();
		case Variant::NODE_PATH:
			return p_from.operator NodePath();
		case Variant::RID:
			return p_from.operator ::RID();
		case Variant::OBJECT:
			return p_from.operator Object *();
		case Variant::CALLABLE:
			return p_from.operator Callable();
		case Variant::SIGNAL:
			return p_from.operator Signal();
		case Variant::DICTIONARY:
			return p_from.operator Dictionary();
		case Variant::ARRAY:
			return p_from.operator Array();
		case Variant::PACKED_BYTE_ARRAY:
			return p_from.operator PackedByteArray();
		case Variant::PACKED_INT32_ARRAY:
			return p_from.operator PackedInt32Array();
		case Variant::PACKED_INT64_ARRAY:
			return p_from.operator PackedInt64Array();
		case Variant::PACKED_FLOAT32_ARRAY:
			return p_from.operator PackedFloat32Array();
		case Variant::PACKED_FLOAT64_ARRAY:
			return p_from.operator PackedFloat64Array();
		case Variant::PACKED_STRING_ARRAY:
			return p_from.operator PackedStringArray();
		case Variant::PACKED_VECTOR2_ARRAY:
			return p_from.operator PackedVector2Array();
		case Variant::PACKED_VECTOR3_ARRAY:
			return p_from.operator PackedVector3Array();
		case Variant::PACKED_COLOR_ARRAY:
			return p_from.operator PackedColorArray();
		case Variant::PACKED_VECTOR4_ARRAY:
			return p_from.operator PackedVector4Array();
		case Variant::VARIANT_MAX:
			break;
	}
	return Variant();
}

} // namespace

void Variant::construct(Type p_type, Variant &r_base, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);

	if (p_argcount == 0) {
		r_base = make_default(p_type);
		r_error.error = CallableCallError::CALL_OK;
		return;
	}
	if (p_argcount != 1) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return;
	}

	const Variant &from = *p_args[0];
	// Nil's one-argument form accepts any argument, then takes only nil.
	if (p_type == NIL) {
		if (from.get_type() != NIL) {
			r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
			r_error.argument = 0;
			r_error.expected = NIL;
			return;
		}
		r_base = Variant();
		r_error.error = CallableCallError::CALL_OK;
		return;
	}
	if (from.get_type() == p_type) {
		r_base = from;
		r_error.error = CallableCallError::CALL_OK;
		return;
	}
	if (!can_convert_strict(from.get_type(), p_type)) {
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return;
	}
	r_base = convert_to(p_type, from);
	r_error.error = CallableCallError::CALL_OK;
}

Variant Variant::make_default(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant());
	switch (p_type) {
		case NIL:
			return Variant();
		case BOOL:
			return false;
		case INT:
			return int64_t(0);
		case FLOAT:
			return 0.0;
		case STRING:
			return String();
		case VECTOR2:
			return Vector2();
		case VECTOR2I:
			return Vector2i();
		case RECT2:
			return Rect2();
		case RECT2I:
			return Rect2i();
		case VECTOR3:
			return Vector3();
		case VECTOR3I:
			return Vector3i();
		case TRANSFORM2D:
			return Transform2D();
		case VECTOR4:
			return Vector4();
		case VECTOR4I:
			return Vector4i();
		case PLANE:
			return Plane();
		case QUATERNION:
			return Quaternion();
		case AABB:
			return ::AABB();
		case BASIS:
			return Basis();
		case TRANSFORM3D:
			return Transform3D();
		case PROJECTION:
			return Projection();
		case COLOR:
			return Color();
		case STRING_NAME:
			return StringName();
		case NODE_PATH:
			return NodePath();
		case RID:
			return ::RID();
		case OBJECT:
			return static_cast<Object *>(nullptr);
		case CALLABLE:
			return Callable();
		case SIGNAL:
			return Signal();
		case DICTIONARY:
			return Dictionary();
		case ARRAY:
			return Array();
		case PACKED_BYTE_ARRAY:
			return PackedByteArray();
		case PACKED_INT32_ARRAY:
			return PackedInt32Array();
		case PACKED_INT64_ARRAY:
			return PackedInt64Array();
		case PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array();
		case PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array();
		case PACKED_STRING_ARRAY:
			return PackedStringArray();
		case PACKED_VECTOR2_ARRAY:
			return PackedVector2Array();
		case PACKED_VECTOR3_ARRAY:
			return PackedVector3Array();
		case PACKED_COLOR_ARRAY:
			return PackedColorArray();
		case PACKED_VECTOR4_ARRAY:
			return PackedVector4Array();
		case VARIANT_MAX:
			break;
	}
	return Variant();
}
