// Variant's human-readable text form: bare at the top level, quoted inside containers.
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
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_payload.h"

// The text form is reported as part of the value's own source.
#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "core/variant/variant"

namespace {

String stringify_array_elements(const Array &p_array, int p_recursion_count) {
	String text = "[";
	for (int i = 0; i < p_array.size(); i++) {
		if (i > 0) {
			text += ", ";
		}
		text += Variant::stringify_quoted(p_array[i], p_recursion_count);
	}
	text += "]";
	return text;
}

// Packed elements are plain values, so they add no recursion level.
template <typename T>
String stringify_packed_array(const Vector<T> &p_array, int p_recursion_count) {
	String text = "[";
	for (int64_t i = 0; i < p_array.size(); i++) {
		if (i > 0) {
			text += ", ";
		}
		text += Variant::stringify_quoted(Variant(p_array[i]), p_recursion_count);
	}
	text += "]";
	return text;
}

String stringify_object(const Variant::ObjectData &p_object) {
	if (p_object.obj == nullptr) {
		return "<Object#null>";
	}
	// A counted reference keeps its object alive; anything else may have been freed behind our back.
	if (p_object.id.is_ref_counted() || ObjectDB::get_instance(p_object.id) != nullptr) {
		return p_object.obj->to_string();
	}
	return "<Freed Object>";
}

} // namespace

String Variant::stringify(int p_recursion_count) const {
	// The name the recursion checks report.
	const int recursion_count = p_recursion_count;
	switch (type) {
		case NIL:
			return "<null>";
		case BOOL:
			return _data._bool ? "true" : "false";
		case INT:
			return int_to_string(_data._int);
		case FLOAT:
			return String::num_decimal(_data._float, true);
		case STRING:
			return *variant_payload<String>(_data._mem);
		case VECTOR2:
			return *variant_payload<Vector2>(_data._mem);
		case VECTOR2I:
			return *variant_payload<Vector2i>(_data._mem);
		case RECT2:
			return *variant_payload<Rect2>(_data._mem);
		case RECT2I:
			return *variant_payload<Rect2i>(_data._mem);
		case VECTOR3:
			return *variant_payload<Vector3>(_data._mem);
		case VECTOR3I:
			return *variant_payload<Vector3i>(_data._mem);
		case TRANSFORM2D:
			return *_data._transform2d;
		case VECTOR4:
			return *variant_payload<Vector4>(_data._mem);
		case VECTOR4I:
			return *variant_payload<Vector4i>(_data._mem);
		case PLANE:
			return *variant_payload<Plane>(_data._mem);
		case QUATERNION:
			return *variant_payload<Quaternion>(_data._mem);
		case AABB:
			return *_data._aabb;
		case BASIS:
			return *_data._basis;
		case TRANSFORM3D:
			return *_data._transform3d;
		case PROJECTION:
			return *_data._projection;
		case COLOR:
			return *variant_payload<Color>(_data._mem);
		case STRING_NAME:
			return *variant_payload<StringName>(_data._mem);
		case NODE_PATH:
			return *variant_payload<NodePath>(_data._mem);
		case RID:
			return "RID(" + String::num_uint64(variant_payload<::RID>(_data._mem)->get_id()) + ")";
		case OBJECT:
			return stringify_object(*variant_payload<ObjectData>(_data._mem));
		case CALLABLE:
			return *variant_payload<Callable>(_data._mem);
		case SIGNAL:
			return *variant_payload<Signal>(_data._mem);
		case DICTIONARY: {
			// Containers nested deeper than 100 print a placeholder, which also ends self-containment.
			ERR_FAIL_COND_V_MSG(recursion_count > 100, "{ ... }", "Maximum dictionary recursion reached!");
			const Dictionary &dictionary = *variant_payload<Dictionary>(_data._mem);
			String text = "{ ";
			bool first = true;
			for (const KeyValue<Variant, Variant> &entry : dictionary) {
				if (!first) {
					text += ", ";
				}
				first = false;
				text += stringify_quoted(entry.key, recursion_count + 1);
				text += ": ";
				text += stringify_quoted(entry.value, recursion_count + 1);
			}
			text += " }";
			return text;
		}
		case ARRAY: {
			ERR_FAIL_COND_V_MSG(recursion_count > 100, "[...]", "Maximum array recursion reached!");
			return stringify_array_elements(*variant_payload<Array>(_data._mem), recursion_count + 1);
		}
		case PACKED_BYTE_ARRAY:
			return stringify_packed_array(packed_of<uint8_t>(_data.packed_array), recursion_count);
		case PACKED_INT32_ARRAY:
			return stringify_packed_array(packed_of<int32_t>(_data.packed_array), recursion_count);
		case PACKED_INT64_ARRAY:
			return stringify_packed_array(packed_of<int64_t>(_data.packed_array), recursion_count);
		case PACKED_FLOAT32_ARRAY:
			return stringify_packed_array(packed_of<float>(_data.packed_array), recursion_count);
		case PACKED_FLOAT64_ARRAY:
			return stringify_packed_array(packed_of<double>(_data.packed_array), recursion_count);
		case PACKED_STRING_ARRAY:
			return stringify_packed_array(packed_of<String>(_data.packed_array), recursion_count);
		case PACKED_VECTOR2_ARRAY:
			return stringify_packed_array(packed_of<Vector2>(_data.packed_array), recursion_count);
		case PACKED_VECTOR3_ARRAY:
			return stringify_packed_array(packed_of<Vector3>(_data.packed_array), recursion_count);
		case PACKED_COLOR_ARRAY:
			return stringify_packed_array(packed_of<Color>(_data.packed_array), recursion_count);
		case PACKED_VECTOR4_ARRAY:
			return stringify_packed_array(packed_of<Vector4>(_data.packed_array), recursion_count);
		case VARIANT_MAX:
			break;
	}
	return String();
}

String Variant::stringify_quoted(const Variant &p_value, int p_recursion_count) {
	const String text = p_value.stringify(p_recursion_count);
	switch (p_value.type) {
		case STRING:
			return "\"" + text.c_escape() + "\"";
		case STRING_NAME:
			return "&\"" + text.c_escape() + "\"";
		case NODE_PATH:
			return "^\"" + text.c_escape() + "\"";
		default:
			return text;
	}
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
