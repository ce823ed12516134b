// The pointer destructors of the Variant types whose raw values own a resource; the native extension
// interface hands them out to release values built by the pointer constructors.
#include "core/variant/variant_destruct.h"

#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_internal.h"

namespace {

// Null where the raw value owns nothing: the numbers, the math values and the bare object pointer.
Variant::PtrDestructorFunc ptr_destructor_table[Variant::VARIANT_MAX] = {};

template <typename T>
void destruct_in_place(void *p_base) {
	static_cast<T *>(p_base)->~T();
}

template <typename T>
void add_destructor() {
	ptr_destructor_table[variant_type_of<T>] = &destruct_in_place<T>;
}

} // namespace

void register_variant_destructors() {
	add_destructor<String>();
	add_destructor<StringName>();
	add_destructor<NodePath>();
	add_destructor<Callable>();
	add_destructor<Signal>();
	add_destructor<Dictionary>();
	add_destructor<Array>();
	add_destructor<PackedByteArray>();
	add_destructor<PackedInt32Array>();
	add_destructor<PackedInt64Array>();
	add_destructor<PackedFloat32Array>();
	add_destructor<PackedFloat64Array>();
	add_destructor<PackedStringArray>();
	add_destructor<PackedVector2Array>();
	add_destructor<PackedVector3Array>();
	add_destructor<PackedColorArray>();
	add_destructor<PackedVector4Array>();
}

Variant::PtrDestructorFunc Variant::get_ptr_destructor(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return ptr_destructor_table[p_type];
}
