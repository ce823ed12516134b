// The built-in methods of the vector, rectangle, plane, quaternion and colour types, type by type in
// the order of their method lists.
#include "core/variant/variant_builtin_methods_math.h"

void register_builtin_methods_math() {
	register_builtin_methods_vector2();
	register_builtin_methods_vector2i();
	register_builtin_methods_rect2();
	register_builtin_methods_rect2i();
	register_builtin_methods_vector3();
	register_builtin_methods_vector3i();
	register_builtin_methods_vector4();
	register_builtin_methods_vector4i();
	register_builtin_methods_plane();
	register_builtin_methods_quaternion();
	register_builtin_methods_color();
}
