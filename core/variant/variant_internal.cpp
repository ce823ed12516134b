// Retyping a Variant in place and finding the native value behind its payload.
#include "core/variant/variant_internal.h"

#include "core/os/memory.h"

#include <new>

namespace {

template <typename T>
Variant::PackedArrayRefBase *new_empty_holder() {
	return memnew<Variant::PackedArrayRef<T>>(Vector<T>());
}

} // namespace

void VariantInternal::initialize(Variant *v, Variant::Type p_type) {
	if (Variant::needs_release(v->type)) {
		v->release_payload();
	}
	v->type = p_type;
	v->_clear_payload();

	uint8_t *mem = v->_data._mem;
	switch (p_type) {
		case Variant::STRING:
			new (mem) String();
			break;
		case Variant::QUATERNION:
			new (mem) Quaternion();
			break;
		case Variant::COLOR:
			new (mem) Color();
			break;
		case Variant::TRANSFORM2D:
			v->_data._transform2d = new (Variant::alloc_small_cell()) Transform2D();
			break;
		case Variant::AABB:
			v->_data._aabb = new (Variant::alloc_small_cell())::AABB();
			break;
		case Variant::BASIS:
			v->_data._basis = new (Variant::alloc_medium_cell()) Basis();
			break;
		case Variant::TRANSFORM3D:
			v->_data._transform3d = new (Variant::alloc_medium_cell()) Transform3D();
			break;
		case Variant::PROJECTION:
			v->_data._projection = new (Variant::alloc_large_cell()) Projection();
			break;
		case Variant::STRING_NAME:
			new (mem) StringName();
			break;
		case Variant::NODE_PATH:
			new (mem) NodePath();
			break;
		case Variant::RID:
			new (mem)::RID();
			break;
		case Variant::OBJECT:
			new (mem) Variant::ObjectData();
			break;
		case Variant::CALLABLE:
			new (mem) Callable();
			break;
		case Variant::SIGNAL:
			new (mem) Signal();
			break;
		case Variant::DICTIONARY:
			new (mem) Dictionary();
			break;
		case Variant::ARRAY:
			new (mem) Array();
			break;
		case Variant::PACKED_BYTE_ARRAY:
			v->_data.packed_array = new_empty_holder<uint8_t>();
			break;
		case Variant::PACKED_INT32_ARRAY:
			v->_data.packed_array = new_empty_holder<int32_t>();
			break;
		case Variant::PACKED_INT64_ARRAY:
			v->_data.packed_array = new_empty_holder<int64_t>();
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
			v->_data.packed_array = new_empty_holder<float>();
			break;
		case Variant::PACKED_FLOAT64_ARRAY:
			v->_data.packed_array = new_empty_holder<double>();
			break;
		case Variant::PACKED_STRING_ARRAY:
			v->_data.packed_array = new_empty_holder<String>();
			break;
		case Variant::PACKED_VECTOR2_ARRAY:
			v->_data.packed_array = new_empty_holder<Vector2>();
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			v->_data.packed_array = new_empty_holder<Vector3>();
			break;
		case Variant::PACKED_COLOR_ARRAY:
			v->_data.packed_array = new_empty_holder<Color>();
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			v->_data.packed_array = new_empty_holder<Vector4>();
			break;
		default:
			// Numbers and the inline vectors: the zero payload is their default value.
			break;
	}
}

void *VariantInternal::get_opaque_pointer(Variant *v) {
	switch (v->type) {
		case Variant::NIL:
			return nullptr;
		case Variant::TRANSFORM2D:
			return v->_data._transform2d;
		case Variant::AABB:
			return v->_data._aabb;
		case Variant::BASIS:
			return v->_data._basis;
		case Variant::TRANSFORM3D:
			return v->_data._transform3d;
		case Variant::PROJECTION:
			return v->_data._projection;
		case Variant::OBJECT:
			return &get_object_data(v)->obj;
		case Variant::PACKED_BYTE_ARRAY:
			return get<PackedByteArray>(v);
		case Variant::PACKED_INT32_ARRAY:
			return get<PackedInt32Array>(v);
		case Variant::PACKED_INT64_ARRAY:
			return get<PackedInt64Array>(v);
		case Variant::PACKED_FLOAT32_ARRAY:
			return get<PackedFloat32Array>(v);
		case Variant::PACKED_FLOAT64_ARRAY:
			return get<PackedFloat64Array>(v);
		case Variant::PACKED_STRING_ARRAY:
			return get<PackedStringArray>(v);
		case Variant::PACKED_VECTOR2_ARRAY:
			return get<PackedVector2Array>(v);
		case Variant::PACKED_VECTOR3_ARRAY:
			return get<PackedVector3Array>(v);
		case Variant::PACKED_COLOR_ARRAY:
			return get<PackedColorArray>(v);
		case Variant::PACKED_VECTOR4_ARRAY:
			return get<PackedVector4Array>(v);
		default:
			return v->_data._mem;
	}
}
