// Conversions between Array and the packed arrays: every element passes through a Variant of its own type.
#include "core/variant/variant_packed.h"

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/string.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <type_traits>

namespace {

// The temporary Variant that carries one element: an Array element as it is, every packed element
// as the Variant of its natural type (bytes and integers as INT, floats widened exactly to FLOAT).
const Variant &natural_value(const Variant &p_element) {
	return p_element;
}

template <typename T>
Variant natural_value(const T &p_element) {
	if constexpr (std::is_integral_v<T>) {
		return Variant(int64_t(p_element));
	} else if constexpr (std::is_floating_point_v<T>) {
		return Variant(double(p_element));
	} else {
		return Variant(p_element);
	}
}

template <typename T>
struct PackedElement;

template <typename T>
struct PackedElement<Vector<T>> {
	using Type = T;
};

// The source is held by the caller's copy for the whole loop, so its size cannot change under us.
template <typename TTarget, typename TSource>
TTarget convert_from(const TSource &p_source) {
	const int64_t count = p_source.size();
	TTarget result;
	if constexpr (std::is_same_v<TTarget, Array>) {
		result.resize(int(count));
		for (int64_t i = 0; i < count; i++) {
			result.set(int(i), natural_value(p_source[i]));
		}
	} else {
		using Element = typename PackedElement<TTarget>::Type;
		result.resize(count);
		Element *elements = result.ptrw();
		for (int64_t i = 0; i < count; i++) {
			const Variant &element = natural_value(p_source[i]);
			elements[i] = element.operator Element();
		}
	}
	return result;
}

} // namespace

template <typename TTarget>
TTarget convert_array(const Variant &p_source) {
	switch (p_source.get_type()) {
		case Variant::ARRAY:
			return convert_from<TTarget>(p_source.operator Array());
		case Variant::PACKED_BYTE_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedByteArray());
		case Variant::PACKED_INT32_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedInt32Array());
		case Variant::PACKED_INT64_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedInt64Array());
		case Variant::PACKED_FLOAT32_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedFloat32Array());
		case Variant::PACKED_FLOAT64_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedFloat64Array());
		case Variant::PACKED_STRING_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedStringArray());
		case Variant::PACKED_VECTOR2_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedVector2Array());
		case Variant::PACKED_VECTOR3_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedVector3Array());
		case Variant::PACKED_COLOR_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedColorArray());
		case Variant::PACKED_VECTOR4_ARRAY:
			return convert_from<TTarget>(p_source.operator PackedVector4Array());
		default:
			return TTarget();
	}
}

template Array convert_array<Array>(const Variant &p_source);
template PackedByteArray convert_array<PackedByteArray>(const Variant &p_source);
template PackedInt32Array convert_array<PackedInt32Array>(const Variant &p_source);
template PackedInt64Array convert_array<PackedInt64Array>(const Variant &p_source);
template PackedFloat32Array convert_array<PackedFloat32Array>(const Variant &p_source);
template PackedFloat64Array convert_array<PackedFloat64Array>(const Variant &p_source);
template PackedStringArray convert_array<PackedStringArray>(const Variant &p_source);
template PackedVector2Array convert_array<PackedVector2Array>(const Variant &p_source);
template PackedVector3Array convert_array<PackedVector3Array>(const Variant &p_source);
template PackedColorArray convert_array<PackedColorArray>(const Variant &p_source);
template PackedVector4Array convert_array<PackedVector4Array>(const Variant &p_source);
