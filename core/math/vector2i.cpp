// Vector2i snapping and text form.
#include "core/math/vector2i.h"

#include "core/string/string.h"

Vector2i Vector2i::snapped(const Vector2i &p_step) const {
	return Vector2i(Math::truncate_to_int32(Math::snapped(x, p_step.x)),
			Math::truncate_to_int32(Math::snapped(y, p_step.y)));
}

Vector2i::operator String() const {
	return "(" + int_to_string(x) + ", " + int_to_string(y) + ")";
}
