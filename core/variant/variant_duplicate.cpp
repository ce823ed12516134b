// Copies of Variant values that do not share their containers with the original.
#include "core/variant/variant.h"

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_payload.h"

namespace {

// A new holder over the same elements: the buffer stays shared copy-on-write, so later writes to
// either value stay private to it.
template <typename T>
Variant with_new_holder(const Variant::PackedArrayRefBase *p_holder) {
	return Variant(static_cast<const Variant::PackedArrayRef<T> *>(p_holder)->array);
}

} // namespace

Variant Variant::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, DEEP_DUPLICATE_NONE, 0);
}

Variant Variant::recursive_duplicate(bool p_deep, DeepDuplicateMode p_deep_subresources_mode,
		int p_recursion_count) const {
	switch (type) {
		case DICTIONARY:
			return variant_payload<Dictionary>(_data._mem)->recursive_duplicate(p_deep, p_deep_subresources_mode,
					p_recursion_count);
		case ARRAY:
			return variant_payload<Array>(_data._mem)->recursive_duplicate(p_deep, p_deep_subresources_mode,
					p_recursion_count);
		case PACKED_BYTE_ARRAY:
			return with_new_holder<uint8_t>(_data.packed_array);
		case PACKED_INT32_ARRAY:
			return with_new_holder<int32_t>(_data.packed_array);
		case PACKED_INT64_ARRAY:
			return with_new_holder<int64_t>(_data.packed_array);
		case PACKED_FLOAT32_ARRAY:
			return with_new_holder<float>(_data.packed_array);
		case PACKED_FLOAT64_ARRAY:
			return with_new_holder<double>(_data.packed_array);
		case PACKED_STRING_ARRAY:
			return with_new_holder<String>(_data.packed_array);
		case PACKED_VECTOR2_ARRAY:
			return with_new_holder<Vector2>(_data.packed_array);
		case PACKED_VECTOR3_ARRAY:
			return with_new_holder<Vector3>(_data.packed_array);
		case PACKED_COLOR_ARRAY:
			return with_new_holder<Color>(_data.packed_array);
		case PACKED_VECTOR4_ARRAY:
			return with_new_holder<Vector4>(_data.packed_array);
		default:
			// Objects are shared until resources, the only objects that duplicate, exist.
			return *this;
	}
}
