// Vector3i snapping and text form.
#include "core/math/vector3i.h"

#include "core/string/string.h"

Vector3i Vector3i::snapped(const Vector3i &p_step) const {
	return Vector3i(Math::truncate_to_int32(Math::snapped(x, p_step.x)),
			Math::truncate_to_int32(Math::snapped(y, p_step.y)), Math::truncate_to_int32(Math::snapped(z, p_step.z)));
}

Vector3i::operator String() const {
	return "(" + int_to_string(x) + ", " + int_to_string(y) + ", " + int_to_string(z) + ")";
}
