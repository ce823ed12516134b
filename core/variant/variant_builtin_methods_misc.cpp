// The built-in methods of RID, NodePath, Callable, Signal, the transforms, Basis, AABB, Projection and
// Dictionary, type by type.
#include "core/variant/variant_builtin_methods.h"

void register_builtin_methods_misc() {
	register_builtin_methods_rid();
	register_builtin_methods_node_path();
	register_builtin_methods_callable();
	register_builtin_methods_signal();
	register_builtin_methods_transform2d();
	register_builtin_methods_basis();
	register_builtin_methods_aabb();
	register_builtin_methods_transform3d();
	register_builtin_methods_projection();
	register_builtin_methods_dictionary();
}
