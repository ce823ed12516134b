// Utility functions on any value: weak references, the type number of a value and type conversion.
#include "core/variant/variant_utility.h"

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
#include "core/object/ref_counted.h"
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"

namespace {

Variant utility_weakref(CallableCallError &r_error, const Variant &p_obj) {
	r_error.error = CallableCallError::CALL_OK;
	if (p_obj.get_type() != Variant::NIL && p_obj.get_type() != Variant::OBJECT) {
		r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 0;
		r_error.expected = Variant::OBJECT;
		return Variant();
	}
	Ref<WeakRef> weak_ref;
	weak_ref.instantiate();
	if (p_obj.get_type() == Variant::OBJECT) {
		// Only the object table is trusted: a freed object leaves the weak reference empty.
		Object *object = p_obj.get_validated_object();
		if (p_obj.is_ref_counted()) {
			Ref<RefCounted> strong;
			if (object != nullptr) {
				strong = p_obj;
			}
			if (strong.is_valid()) {
				weak_ref->set_ref(strong);
			}
		} else if (object != nullptr) {
			weak_ref->set_obj(object);
		}
	}
	return Variant(weak_ref);
}

int64_t utility_typeof(const Variant &p_variable) {
	return p_variable.get_type();
}

Variant convert_to_type(const Variant &p_variant, Variant::Type p_type) {
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return Variant(Variant::is_truthy(p_variant));
		case Variant::INT:
			return Variant(int64_t(p_variant));
		case Variant::FLOAT:
			return Variant(double(p_variant));
		case Variant::STRING:
			return Variant(String(p_variant));
		case Variant::VECTOR2:
			return Variant(Vector2(p_variant));
		case Variant::VECTOR2I:
			return Variant(Vector2i(p_variant));
		case Variant::RECT2:
			return Variant(Rect2(p_variant));
		case Variant::RECT2I:
			return Variant(Rect2i(p_variant));
		case Variant::VECTOR3:
			return Variant(Vector3(p_variant));
		case Variant::VECTOR3I:
			return Variant(Vector3i(p_variant));
		case Variant::TRANSFORM2D:
			return Variant(Transform2D(p_variant));
		case Variant::VECTOR4:
			return Variant(Vector4(p_variant));
		case Variant::VECTOR4I:
			return Variant(Vector4i(p_variant));
		case Variant::PLANE:
			return Variant(Plane(p_variant));
		case Variant::QUATERNION:
			return Variant(Quaternion(p_variant));
		case Variant::AABB:
			return Variant(::AABB(p_variant));
		case Variant::BASIS:
			return Variant(Basis(p_variant));
		case Variant::TRANSFORM3D:
			return Variant(Transform3D(p_variant));
		case Variant::PROJECTION:
			return Variant(Projection(p_variant));
		case Variant::COLOR:
			return Variant(Color(p_variant));
		case Variant::STRING_NAME:
			return Variant(StringName(p_variant));
		case Variant::NODE_PATH:
			return Variant(NodePath(p_variant));
		case Variant::RID:
			return Variant(::RID(p_variant));
		case Variant::OBJECT:
			// Never the stored pointer: a freed object converts to an empty object value.
			return Variant(static_cast<const Object *>(p_variant.get_validated_object()));
		case Variant::CALLABLE:
			return Variant(Callable(p_variant));
		case Variant::SIGNAL:
			return Variant(Signal(p_variant));
		case Variant::DICTIONARY:
			return Variant(Dictionary(p_variant));
		case Variant::ARRAY:
			return Variant(Array(p_variant));
		case Variant::PACKED_BYTE_ARRAY:
			return Variant(PackedByteArray(p_variant));
		case Variant::PACKED_INT32_ARRAY:
			return Variant(PackedInt32Array(p_variant));
		case Variant::PACKED_INT64_ARRAY:
			return Variant(PackedInt64Array(p_variant));
		case Variant::PACKED_FLOAT32_ARRAY:
			return Variant(PackedFloat32Array(p_variant));
		case Variant::PACKED_FLOAT64_ARRAY:
			return Variant(PackedFloat64Array(p_variant));
		case Variant::PACKED_STRING_ARRAY:
			return Variant(PackedStringArray(p_variant));
		case Variant::PACKED_VECTOR2_ARRAY:
			return Variant(PackedVector2Array(p_variant));
		case Variant::PACKED_VECTOR3_ARRAY:
			return Variant(PackedVector3Array(p_variant));
		case Variant::PACKED_COLOR_ARRAY:
			return Variant(PackedColorArray(p_variant));
		case Variant::PACKED_VECTOR4_ARRAY:
			return Variant(PackedVector4Array(p_variant));
		case Variant::VARIANT_MAX:
			break;
	}
	return p_variant;
}

Variant type_convert(const Variant &p_variant, int64_t p_type) {
	const uint32_t type = uint32_t(p_type);
	if (type == Variant::VARIANT_MAX) {
		ERR_PRINT("Invalid type argument to type_convert(), use the TYPE_* constants. Returning the unconverted "
				  "Variant.");
		return p_variant;
	}
	// Any other number outside the types passes the value through without a word.
	if (type > Variant::VARIANT_MAX) {
		return p_variant;
	}
	return convert_to_type(p_variant, Variant::Type(type));
}

} // namespace

void register_utility_functions_types() {
	constexpr Variant::UtilityFunctionCategory GENERAL = Variant::CATEGORY_GENERAL;

	register_checked_utility<utility_weakref>("weakref", { "obj" }, GENERAL);
	register_typed_utility<utility_typeof>("_typeof", { "variable" }, GENERAL);
	register_typed_utility<type_convert>("type_convert", { "variant", "type" }, GENERAL);
}
