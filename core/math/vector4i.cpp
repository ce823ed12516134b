// Vector4i snapping and text form.
#include "core/math/vector4i.h"

#include "core/string/string.h"

Vector4i Vector4i::snapped(const Vector4i &p_step) const {
	return Vector4i(Math::truncate_to_int32(Math::snapped(x, p_step.x)),
			Math::truncate_to_int32(Math::snapped(y, p_step.y)), Math::truncate_to_int32(Math::snapped(z, p_step.z)),
			Math::truncate_to_int32(Math::snapped(w, p_step.w)));
}

Vector4i::operator String() const {
	return "(" + int_to_string(x) + ", " + int_to_string(y) + ", " + int_to_string(z) + ", " + int_to_string(w) + ")";
}
