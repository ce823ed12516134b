// Iteration over values: what a script's for loop walks for each iterable type.
#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_internal.h"
#include "core/variant/variant_setget.h"

namespace {

// The names of the three methods an object implements to be iterable, interned with the other
// tables at start-up: every iteration step over an object calls one of them.
LocalVector<StringName> iter_method_names;

enum IterMethod {
	ITER_INIT,
	ITER_NEXT,
	ITER_GET,
};

// The object's method gets a one-element Array holding the iterator and may replace that element.
bool object_iter_step(Object *p_object, IterMethod p_method, Variant &r_iter, bool &r_valid) {
	Array reference;
	reference.push_back(r_iter);
	const Variant argument = reference;
	const Variant *arguments[1] = { &argument };
	CallableCallError error;
	const Variant result = p_object->callp(iter_method_names[p_method], arguments, 1, error);
	if (reference.size() != 1 || error.error != CallableCallError::CALL_OK) {
		r_valid = false;
		return false;
	}
	r_iter = reference[0];
	return Variant::is_truthy(result);
}

template <typename T>
bool packed_iter_init(const Variant *p_value, Variant &r_iter) {
	if (VariantInternal::get<T>(p_value)->size() == 0) {
		return false;
	}
	r_iter = 0;
	return true;
}

template <typename T>
bool packed_iter_next(const Variant *p_value, Variant &r_iter) {
	const int64_t next = int64_t(r_iter.operator int32_t()) + 1;
	if (next >= int64_t(VariantInternal::get<T>(p_value)->size())) {
		return false;
	}
	r_iter = next;
	return true;
}

// The element as a value of the element type; an index outside the array (the array shrank
// under the loop) gives nil rather than reading outside it.
template <typename T>
Variant packed_iter_get(const Variant *p_value, int64_t p_index) {
	const T &array = *VariantInternal::get<T>(p_value);
	if (p_index < 0 || p_index >= int64_t(array.size())) {
		return Variant();
	}
	return Variant(array[p_index]);
}

} // namespace

void register_iteration_names() {
	iter_method_names.clear();
	iter_method_names.push_back(StringName("_iter_init"));
	iter_method_names.push_back(StringName("_iter_next"));
	iter_method_names.push_back(StringName("_iter_get"));
}

// A name outliving the name table does nothing when destroyed, so this is safe after its clean-up.
void unregister_iteration_names() {
	iter_method_names.clear();
}

bool Variant::iter_init(Variant &r_iter, bool &r_valid) const {
	r_valid = true;
	switch (type) {
		case INT:
			r_iter = int64_t(0);
			return _data._int > 0;
		case FLOAT:
			r_iter = 0.0;
			return 0.0 < _data._float;
		case STRING:
			if (VariantInternal::get<String>(this)->length() < 1) {
				return false;
			}
			r_iter = 0;
			return true;
		case VECTOR2: {
			const Vector2 &range = *VariantInternal::get<Vector2>(this);
			r_iter = double(range.x);
			return range.x < range.y;
		}
		case VECTOR2I: {
			const Vector2i &range = *VariantInternal::get<Vector2i>(this);
			r_iter = int64_t(range.x);
			return range.x < range.y;
		}
		case VECTOR3: {
			const Vector3 &range = *VariantInternal::get<Vector3>(this);
			r_iter = double(range.x);
			if (range.x == range.y) {
				return false;
			}
			return range.x < range.y ? range.z > 0 : range.z < 0;
		}
		case VECTOR3I: {
			const Vector3i &range = *VariantInternal::get<Vector3i>(this);
			r_iter = int64_t(range.x);
			if (range.x == range.y) {
				return false;
			}
			return range.x < range.y ? range.z > 0 : range.z < 0;
		}
		case DICTIONARY: {
			const Variant *first = VariantInternal::get<Dictionary>(this)->next(nullptr);
			if (first == nullptr) {
				return false;
			}
			r_iter = *first;
			return true;
		}
		case ARRAY:
			if (VariantInternal::get<Array>(this)->is_empty()) {
				return false;
			}
			r_iter = 0;
			return true;
		case PACKED_BYTE_ARRAY:
			return packed_iter_init<PackedByteArray>(this, r_iter);
		case PACKED_INT32_ARRAY:
			return packed_iter_init<PackedInt32Array>(this, r_iter);
		case PACKED_INT64_ARRAY:
			return packed_iter_init<PackedInt64Array>(this, r_iter);
		case PACKED_FLOAT32_ARRAY:
			return packed_iter_init<PackedFloat32Array>(this, r_iter);
		case PACKED_FLOAT64_ARRAY:
			return packed_iter_init<PackedFloat64Array>(this, r_iter);
		case PACKED_STRING_ARRAY:
			return packed_iter_init<PackedStringArray>(this, r_iter);
		case PACKED_VECTOR2_ARRAY:
			return packed_iter_init<PackedVector2Array>(this, r_iter);
		case PACKED_VECTOR3_ARRAY:
			return packed_iter_init<PackedVector3Array>(this, r_iter);
		case PACKED_COLOR_ARRAY:
			return packed_iter_init<PackedColorArray>(this, r_iter);
		case PACKED_VECTOR4_ARRAY:
			return packed_iter_init<PackedVector4Array>(this, r_iter);
		case OBJECT: {
			// A freed object is looked up rather than called into, and cannot be iterated.
			Object *object = get_validated_object();
			if (object == nullptr) {
				r_valid = false;
				return false;
			}
			return object_iter_step(object, ITER_INIT, r_iter, r_valid);
		}
		default:
			r_valid = false;
			return false;
	}
}

bool Variant::iter_next(Variant &r_iter, bool &r_valid) const {
	r_valid = true;
	switch (type) {
		case INT: {
			const int64_t next = r_iter.operator int64_t() + 1;
			if (next >= _data._int) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case FLOAT: {
			const double next = r_iter.operator double() + 1.0;
			if (_data._float <= next) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case STRING: {
			const int64_t next = int64_t(r_iter.operator int32_t()) + 1;
			if (next >= VariantInternal::get<String>(this)->length()) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case VECTOR2: {
			const double next = r_iter.operator double() + 1.0;
			if (!(next < double(VariantInternal::get<Vector2>(this)->y))) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case VECTOR2I: {
			const int64_t next = r_iter.operator int64_t() + 1;
			if (!(next < int64_t(VariantInternal::get<Vector2i>(this)->y))) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case VECTOR3: {
			const Vector3 &range = *VariantInternal::get<Vector3>(this);
			const double step = double(range.z);
			const double next = r_iter.operator double() + step;
			if ((step < 0 && next <= double(range.y)) || (step > 0 && next >= double(range.y))) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case VECTOR3I: {
			const Vector3i &range = *VariantInternal::get<Vector3i>(this);
			const int64_t step = range.z;
			const int64_t next = r_iter.operator int64_t() + step;
			if ((step < 0 && next <= range.y) || (step > 0 && next >= range.y)) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case DICTIONARY: {
			const Variant *next = VariantInternal::get<Dictionary>(this)->next(&r_iter);
			if (next == nullptr) {
				return false;
			}
			r_iter = *next;
			return true;
		}
		case ARRAY: {
			const int64_t next = int64_t(r_iter.operator int32_t()) + 1;
			if (next >= VariantInternal::get<Array>(this)->size()) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case PACKED_BYTE_ARRAY:
			return packed_iter_next<PackedByteArray>(this, r_iter);
		case PACKED_INT32_ARRAY:
			return packed_iter_next<PackedInt32Array>(this, r_iter);
		case PACKED_INT64_ARRAY: {
			// The only packed array whose index may pass 32 bits.
			const int64_t next = r_iter.operator int64_t() + 1;
			if (next >= VariantInternal::get<PackedInt64Array>(this)->size()) {
				return false;
			}
			r_iter = next;
			return true;
		}
		case PACKED_FLOAT32_ARRAY:
			return packed_iter_next<PackedFloat32Array>(this, r_iter);
		case PACKED_FLOAT64_ARRAY:
			return packed_iter_next<PackedFloat64Array>(this, r_iter);
		case PACKED_STRING_ARRAY:
			return packed_iter_next<PackedStringArray>(this, r_iter);
		case PACKED_VECTOR2_ARRAY:
			return packed_iter_next<PackedVector2Array>(this, r_iter);
		case PACKED_VECTOR3_ARRAY:
			return packed_iter_next<PackedVector3Array>(this, r_iter);
		case PACKED_COLOR_ARRAY:
			return packed_iter_next<PackedColorArray>(this, r_iter);
		case PACKED_VECTOR4_ARRAY:
			return packed_iter_next<PackedVector4Array>(this, r_iter);
		case OBJECT: {
			Object *object = get_validated_object();
			if (object == nullptr) {
				r_valid = false;
				return false;
			}
			return object_iter_step(object, ITER_NEXT, r_iter, r_valid);
		}
		default:
			r_valid = false;
			return false;
	}
}

Variant Variant::iter_get(const Variant &r_iter, bool &r_valid) const {
	r_valid = true;
	switch (type) {
		case INT:
		case FLOAT:
		case VECTOR2:
		case VECTOR2I:
		case VECTOR3:
		case VECTOR3I:
		case DICTIONARY:
			return r_iter;
		case STRING:
			return VariantInternal::get<String>(this)->substr(r_iter.operator int32_t(), 1);
		case ARRAY: {
			const Array &array = *VariantInternal::get<Array>(this);
			const int32_t index = r_iter.operator int32_t();
			if (index < 0 || index >= array.size()) {
				return Variant();
			}
			return array.get(index);
		}
		case PACKED_BYTE_ARRAY:
			return packed_iter_get<PackedByteArray>(this, r_iter.operator int32_t());
		case PACKED_INT32_ARRAY:
			return packed_iter_get<PackedInt32Array>(this, r_iter.operator int32_t());
		case PACKED_INT64_ARRAY:
			return packed_iter_get<PackedInt64Array>(this, r_iter.operator int64_t());
		case PACKED_FLOAT32_ARRAY:
			return packed_iter_get<PackedFloat32Array>(this, r_iter.operator int32_t());
		case PACKED_FLOAT64_ARRAY:
			return packed_iter_get<PackedFloat64Array>(this, r_iter.operator int32_t());
		case PACKED_STRING_ARRAY:
			return packed_iter_get<PackedStringArray>(this, r_iter.operator int32_t());
		case PACKED_VECTOR2_ARRAY:
			return packed_iter_get<PackedVector2Array>(this, r_iter.operator int32_t());
		case PACKED_VECTOR3_ARRAY:
			return packed_iter_get<PackedVector3Array>(this, r_iter.operator int32_t());
		case PACKED_COLOR_ARRAY:
			return packed_iter_get<PackedColorArray>(this, r_iter.operator int32_t());
		case PACKED_VECTOR4_ARRAY:
			return packed_iter_get<PackedVector4Array>(this, r_iter.operator int32_t());
		case OBJECT: {
			Object *object = get_validated_object();
			if (object == nullptr) {
				r_valid = false;
				return Variant();
			}
			const Variant *arguments[1] = { &r_iter };
			CallableCallError error;
			Variant result = object->callp(iter_method_names[ITER_GET], arguments, 1, error);
			if (error.error != CallableCallError::CALL_OK) {
				r_valid = false;
				return Variant();
			}
			return result;
		}
		default:
			r_valid = false;
			return Variant();
	}
}
