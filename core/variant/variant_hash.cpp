// Variant hashing, identity and the string-like key relations of Variant-keyed maps.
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
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_payload.h"

namespace {

// Murmur3 block steps over float components, started from the seed; finish() finalises.
class FloatChain {
	uint32_t hash = HASH_MURMUR3_SEED;

public:
	void add(float p_value) { hash = hash_murmur3_one_float(p_value, hash); }
	void add(const Vector2 &p_value) {
		add(p_value.x);
		add(p_value.y);
	}
	void add(const Vector3 &p_value) {
		add(p_value.x);
		add(p_value.y);
		add(p_value.z);
	}
	void add(const Vector4 &p_value) {
		add(p_value.x);
		add(p_value.y);
		add(p_value.z);
		add(p_value.w);
	}
	void add(const Quaternion &p_value) {
		add(p_value.x);
		add(p_value.y);
		add(p_value.z);
		add(p_value.w);
	}
	void add(const Color &p_value) {
		add(p_value.r);
		add(p_value.g);
		add(p_value.b);
		add(p_value.a);
	}
	void add(const Rect2 &p_value) {
		add(p_value.position);
		add(p_value.size);
	}
	void add(const Plane &p_value) {
		add(p_value.normal);
		add(p_value.d);
	}
	void add(const AABB &p_value) {
		add(p_value.position);
		add(p_value.size);
	}
	void add(const Transform2D &p_value) {
		for (const Vector2 &column : p_value.columns) {
			add(column);
		}
	}
	void add(const Basis &p_value) {
		for (const Vector3 &row : p_value.rows) {
			add(row);
		}
	}
	void add(const Transform3D &p_value) {
		add(p_value.basis);
		add(p_value.origin);
	}
	void add(const Projection &p_value) {
		for (const Vector4 &column : p_value.columns) {
			add(column);
		}
	}

	uint32_t finish() const { return hash_fmix32(hash); }
};

template <typename T>
uint32_t hash_floats(const T &p_value) {
	FloatChain chain;
	chain.add(p_value);
	return chain.finish();
}

// Murmur3 block steps over 32-bit integer components, started from the seed and finalised.
template <typename... TInts>
uint32_t hash_ints(TInts... p_values) {
	uint32_t hash = HASH_MURMUR3_SEED;
	((hash = hash_murmur3_one_32(static_cast<uint32_t>(p_values), hash)), ...);
	return hash_fmix32(hash);
}

// An empty element array hashes as a 64-bit zero mixed into the seed, not as an empty buffer.
template <typename T>
uint32_t hash_integer_array(const Vector<T> &p_array) {
	if (p_array.is_empty()) {
		return hash_murmur3_one_64(0);
	}
	return hash_murmur3_buffer(p_array.ptr(), int(p_array.size() * int64_t(sizeof(T))));
}

// The vector-element arrays: an empty array gives the seed itself, unfinalised.
template <typename T>
uint32_t hash_float_element_array(const Vector<T> &p_array) {
	if (p_array.is_empty()) {
		return HASH_MURMUR3_SEED;
	}
	FloatChain chain;
	for (const T &element : p_array) {
		chain.add(element);
	}
	return chain.finish();
}

uint32_t hash_float32_array(const PackedFloat32Array &p_array) {
	if (p_array.is_empty()) {
		return hash_murmur3_one_float(0.0f);
	}
	FloatChain chain;
	for (float element : p_array) {
		chain.add(element);
	}
	return chain.finish();
}

uint32_t hash_float64_array(const PackedFloat64Array &p_array) {
	if (p_array.is_empty()) {
		return hash_murmur3_one_double(0.0);
	}
	uint32_t hash = HASH_MURMUR3_SEED;
	for (double element : p_array) {
		hash = hash_murmur3_one_double(element, hash);
	}
	return hash_fmix32(hash);
}

uint32_t hash_string_array(const PackedStringArray &p_array) {
	uint32_t hash = HASH_MURMUR3_SEED;
	if (p_array.is_empty()) {
		return hash;
	}
	for (const String &element : p_array) {
		hash = hash_murmur3_one_32(element.hash(), hash);
	}
	return hash_fmix32(hash);
}

} // namespace

uint32_t Variant::hash() const {
	return recursive_hash(0);
}

uint32_t Variant::recursive_hash(int p_recursion_count) const {
	switch (type) {
		case NIL:
			return 0;
		case BOOL:
			return _data._bool ? 1 : 0;
		case INT:
			return hash_one_uint64(uint64_t(_data._int));
		case FLOAT:
			return hash_murmur3_one_double(_data._float);
		case STRING:
			return variant_payload<String>(_data._mem)->hash();
		case VECTOR2:
			return hash_floats(*variant_payload<Vector2>(_data._mem));
		case VECTOR2I: {
			const Vector2i &value = *variant_payload<Vector2i>(_data._mem);
			return hash_ints(value.x, value.y);
		}
		case RECT2:
			return hash_floats(*variant_payload<Rect2>(_data._mem));
		case RECT2I: {
			const Rect2i &value = *variant_payload<Rect2i>(_data._mem);
			return hash_ints(value.position.x, value.position.y, value.size.x, value.size.y);
		}
		case VECTOR3:
			return hash_floats(*variant_payload<Vector3>(_data._mem));
		case VECTOR3I: {
			const Vector3i &value = *variant_payload<Vector3i>(_data._mem);
			return hash_ints(value.x, value.y, value.z);
		}
		case TRANSFORM2D:
			return hash_floats(*_data._transform2d);
		case VECTOR4:
			return hash_floats(*variant_payload<Vector4>(_data._mem));
		case VECTOR4I: {
			const Vector4i &value = *variant_payload<Vector4i>(_data._mem);
			return hash_ints(value.x, value.y, value.z, value.w);
		}
		case PLANE:
			return hash_floats(*variant_payload<Plane>(_data._mem));
		case QUATERNION:
			return hash_floats(*variant_payload<Quaternion>(_data._mem));
		case AABB:
			return hash_floats(*_data._aabb);
		case BASIS:
			return hash_floats(*_data._basis);
		case TRANSFORM3D:
			return hash_floats(*_data._transform3d);
		case PROJECTION:
			return hash_floats(*_data._projection);
		case COLOR:
			return hash_floats(*variant_payload<Color>(_data._mem));
		case STRING_NAME:
			return variant_payload<StringName>(_data._mem)->hash();
		case NODE_PATH:
			return variant_payload<NodePath>(_data._mem)->hash();
		case RID:
			return hash_one_uint64(variant_payload<::RID>(_data._mem)->get_id());
		case OBJECT:
			// By address, so it differs from run to run; a null object hashes as the integer 0.
			return hash_one_uint64(reinterpret_cast<uintptr_t>(variant_payload<ObjectData>(_data._mem)->obj));
		case CALLABLE:
			return variant_payload<Callable>(_data._mem)->hash();
		case SIGNAL: {
			const Signal &signal = *variant_payload<Signal>(_data._mem);
			const uint64_t object_id = uint64_t(signal.get_object_id());
			uint32_t hash = signal.get_name().hash();
			hash = hash_murmur3_one_32(uint32_t(object_id), hash);
			return hash_murmur3_one_32(uint32_t(object_id >> 32), hash);
		}
		case DICTIONARY:
			return variant_payload<Dictionary>(_data._mem)->recursive_hash(p_recursion_count);
		case ARRAY:
			return variant_payload<Array>(_data._mem)->recursive_hash(p_recursion_count);
		case PACKED_BYTE_ARRAY:
			return hash_integer_array(static_cast<const PackedArrayRef<uint8_t> *>(_data.packed_array)->array);
		case PACKED_INT32_ARRAY:
			return hash_integer_array(static_cast<const PackedArrayRef<int32_t> *>(_data.packed_array)->array);
		case PACKED_INT64_ARRAY:
			return hash_integer_array(static_cast<const PackedArrayRef<int64_t> *>(_data.packed_array)->array);
		case PACKED_FLOAT32_ARRAY:
			return hash_float32_array(static_cast<const PackedArrayRef<float> *>(_data.packed_array)->array);
		case PACKED_FLOAT64_ARRAY:
			return hash_float64_array(static_cast<const PackedArrayRef<double> *>(_data.packed_array)->array);
		case PACKED_STRING_ARRAY:
			return hash_string_array(static_cast<const PackedArrayRef<String> *>(_data.packed_array)->array);
		case PACKED_VECTOR2_ARRAY:
			return hash_float_element_array(static_cast<const PackedArrayRef<Vector2> *>(_data.packed_array)->array);
		case PACKED_VECTOR3_ARRAY:
			return hash_float_element_array(static_cast<const PackedArrayRef<Vector3> *>(_data.packed_array)->array);
		case PACKED_COLOR_ARRAY:
			return hash_float_element_array(static_cast<const PackedArrayRef<Color> *>(_data.packed_array)->array);
		case PACKED_VECTOR4_ARRAY:
			return hash_float_element_array(static_cast<const PackedArrayRef<Vector4> *>(_data.packed_array)->array);
		case VARIANT_MAX:
			break;
	}
	return 0;
}

bool Variant::identity_compare(const Variant &p_other) const {
	if (type != p_other.type) {
		return false;
	}
	switch (type) {
		case OBJECT:
			return variant_payload<ObjectData>(_data._mem)->id == variant_payload<ObjectData>(p_other._data._mem)->id;
		case DICTIONARY:
			return variant_payload<Dictionary>(_data._mem)->is_same_instance(*variant_payload<Dictionary>(p_other._data._mem));
		case ARRAY:
			return variant_payload<Array>(_data._mem)->is_same_instance(*variant_payload<Array>(p_other._data._mem));
		VARIANT_PACKED_ARRAY_CASES:
			return _data.packed_array == p_other._data.packed_array;
		default:
			return hash_compare(p_other);
	}
}

bool Variant::string_like_key_equal(const Variant &p_a, const Variant &p_b) {
	if (p_a.hash_compare(p_b)) {
		return true;
	}
	if (p_a.type == STRING_NAME && p_b.type == STRING) {
		return *variant_payload<StringName>(p_a._data._mem) == *variant_payload<String>(p_b._data._mem);
	}
	if (p_a.type == STRING && p_b.type == STRING_NAME) {
		return *variant_payload<String>(p_a._data._mem) == *variant_payload<StringName>(p_b._data._mem);
	}
	return false;
}

bool Variant::string_like_key_less(const Variant &p_a, const Variant &p_b) {
	const bool a_is_text = p_a.type == STRING || p_a.type == STRING_NAME;
	const bool b_is_text = p_b.type == STRING || p_b.type == STRING_NAME;
	if (a_is_text && b_is_text) {
		// Copies share the text buffers; the empty name reads as the empty String.
		const auto text_of = [](const Variant &p_value) -> String {
			if (p_value.type == STRING) {
				return *variant_payload<String>(p_value._data._mem);
			}
			return *variant_payload<StringName>(p_value._data._mem);
		};
		return text_of(p_a) < text_of(p_b);
	}
	return p_a < p_b;
}

bool Variant::is_ref_counted() const {
	return type == OBJECT && variant_payload<ObjectData>(_data._mem)->id.is_ref_counted();
}

bool Variant::is_type_shared(Type p_type) {
	switch (p_type) {
		case OBJECT:
		case DICTIONARY:
		case ARRAY:
		VARIANT_PACKED_ARRAY_CASES:
			return true;
		default:
			return false;
	}
}

bool Variant::is_shared() const {
	return is_type_shared(type);
}
