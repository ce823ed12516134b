// Variant's lifecycle: construction, copying, assignment, reset and release, the object slot and the type names.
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
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_payload.h"
#include "core/variant/variant_pools.h"

#include <climits>

static_assert(sizeof(Variant) == 24, "A Variant is a 32-bit type tag and a 16-byte payload.");
static_assert(sizeof(Transform2D) <= 24 && sizeof(AABB) <= 24);
static_assert(sizeof(Basis) <= 48 && sizeof(Transform3D) <= 48);
static_assert(sizeof(Projection) <= 64);
static_assert(sizeof(String) <= 16 && sizeof(StringName) <= 16 && sizeof(NodePath) <= 16);
static_assert(sizeof(Callable) <= 16 && sizeof(Signal) <= 16 && sizeof(Array) <= 16 && sizeof(Dictionary) <= 16);
static_assert(sizeof(Variant::ObjectData) <= 16);

namespace {

// The counted reference dies with its last holder; deletion can still be refused by the object.
void drop_object_reference(ObjectID p_id, Object *p_object) {
	if (!p_id.is_ref_counted() || p_object == nullptr) {
		return;
	}
	RefCounted *counted = static_cast<RefCounted *>(p_object);
	if (counted->unreference()) {
		memdelete(counted);
	}
}

// A holder whose count already reached 0 is being destroyed by another thread and must not be revived.
bool take_holder_reference(Variant::PackedArrayRefBase *p_holder) {
	uint32_t count = p_holder->refcount.load(std::memory_order_acquire);
	while (count != 0 && count != UINT32_MAX) {
		if (p_holder->refcount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
			return true;
		}
	}
	return false;
}

void drop_holder_reference(Variant::PackedArrayRefBase *p_holder) {
	if (p_holder->refcount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		memdelete(p_holder);
	}
}

// Clears the pointer too, so a payload released twice frees its cell once.
template <typename T>
void free_pool_cell(T *&r_cell, void (*p_free)(void *)) {
	if (r_cell == nullptr) {
		return;
	}
	p_free(r_cell);
	r_cell = nullptr;
}

template <typename T>
Variant::PackedArrayRefBase *new_holder(const Vector<T> &p_array) {
	return memnew<Variant::PackedArrayRef<T>>(p_array);
}

// The fallback when a shared holder cannot be referenced: a holder of the same element type, empty.
Variant::PackedArrayRefBase *new_empty_holder(Variant::Type p_type) {
	switch (p_type) {
		case Variant::PACKED_BYTE_ARRAY:
			return new_holder(PackedByteArray());
		case Variant::PACKED_INT32_ARRAY:
			return new_holder(PackedInt32Array());
		case Variant::PACKED_INT64_ARRAY:
			return new_holder(PackedInt64Array());
		case Variant::PACKED_FLOAT32_ARRAY:
			return new_holder(PackedFloat32Array());
		case Variant::PACKED_FLOAT64_ARRAY:
			return new_holder(PackedFloat64Array());
		case Variant::PACKED_STRING_ARRAY:
			return new_holder(PackedStringArray());
		case Variant::PACKED_VECTOR2_ARRAY:
			return new_holder(PackedVector2Array());
		case Variant::PACKED_VECTOR3_ARRAY:
			return new_holder(PackedVector3Array());
		case Variant::PACKED_COLOR_ARRAY:
			return new_holder(PackedColorArray());
		case Variant::PACKED_VECTOR4_ARRAY:
			return new_holder(PackedVector4Array());
		default:
			return nullptr;
	}
}

template <typename T>
T *new_small_cell(const T &p_value) {
	return new (Variant::alloc_small_cell()) T(p_value);
}

template <typename T>
T *new_medium_cell(const T &p_value) {
	return new (Variant::alloc_medium_cell()) T(p_value);
}

template <typename T>
T *new_large_cell(const T &p_value) {
	return new (Variant::alloc_large_cell()) T(p_value);
}

const char *const type_names[Variant::VARIANT_MAX] = {
	"Nil",
	"bool",
	"int",
	"float",
	"String",
	"Vector2",
	"Vector2i",
	"Rect2",
	"Rect2i",
	"Vector3",
	"Vector3i",
	"Transform2D",
	"Vector4",
	"Vector4i",
	"Plane",
	"Quaternion",
	"AABB",
	"Basis",
	"Transform3D",
	"Projection",
	"Color",
	"StringName",
	"NodePath",
	"RID",
	"Object",
	"Callable",
	"Signal",
	"Dictionary",
	"Array",
	"PackedByteArray",
	"PackedInt32Array",
	"PackedInt64Array",
	"PackedFloat32Array",
	"PackedFloat64Array",
	"PackedStringArray",
	"PackedVector2Array",
	"PackedVector3Array",
	"PackedColorArray",
	"PackedVector4Array",
};

} // namespace

// Object slot.

void Variant::ObjectData::ref(const ObjectData &p_from) {
	if (p_from.id == id) {
		return;
	}
	const ObjectID old_id = id;
	Object *old_obj = obj;
	id = p_from.id;
	obj = p_from.obj;
	if (id.is_ref_counted() && (obj == nullptr || !static_cast<RefCounted *>(obj)->reference())) {
		id = ObjectID();
		obj = nullptr;
	}
	drop_object_reference(old_id, old_obj);
}

void Variant::ObjectData::ref_pointer(Object *p_object) {
	if (p_object == obj) {
		return;
	}
	const ObjectID old_id = id;
	Object *old_obj = obj;
	id = ObjectID();
	obj = nullptr;
	if (p_object != nullptr) {
		id = p_object->get_instance_id();
		obj = p_object;
		if (p_object->is_ref_counted() && !static_cast<RefCounted *>(p_object)->init_ref()) {
			id = ObjectID();
			obj = nullptr;
		}
	}
	drop_object_reference(old_id, old_obj);
}

void Variant::ObjectData::unref() {
	drop_object_reference(id, obj);
	id = ObjectID();
	obj = nullptr;
}

// Copy, move, assignment.

Variant::Variant(const Variant &p_other) {
	_clear_payload();
	reference(p_other);
}

Variant::Variant(Variant &&p_other) noexcept {
	// Every payload type is trivially relocatable, so moving is a byte copy that leaves the source NIL.
	type = p_other.type;
	_data = p_other._data;
	p_other.type = NIL;
	p_other._clear_payload();
}

Variant &Variant::operator=(Variant &&p_other) noexcept {
	if (this == &p_other) {
		return *this;
	}
	// Take the value out before releasing ours: the source may live inside our own payload.
	const Type other_type = p_other.type;
	const Payload other_data = p_other._data;
	p_other.type = NIL;
	p_other._clear_payload();
	if (needs_release(type)) {
		release_payload();
	}
	type = other_type;
	_data = other_data;
	return *this;
}

void Variant::reference(const Variant &p_other) {
	if (this == &p_other) {
		return;
	}
	if (type == OBJECT && p_other.type == OBJECT) {
		variant_payload<ObjectData>(_data._mem)->ref(*variant_payload<ObjectData>(p_other._data._mem));
		return;
	}
	if (type == ARRAY || type == DICTIONARY || type == CALLABLE || type == OBJECT) {
		// Our payload may own the other value (an element of our own Array, a bound argument, an
		// object's property): copy it out before the release can destroy it.
		Variant copy(p_other);
		*this = static_cast<Variant &&>(copy);
		return;
	}
	if (needs_release(type)) {
		release_payload();
	}
	type = NIL;
	_clear_payload();
	type = p_other.type;

	const uint8_t *from = p_other._data._mem;
	switch (p_other.type) {
		case STRING:
			new (_data._mem) String(*variant_payload<String>(from));
			break;
		case TRANSFORM2D:
			_data._transform2d = new_small_cell(*p_other._data._transform2d);
			break;
		case AABB:
			_data._aabb = new_small_cell(*p_other._data._aabb);
			break;
		case BASIS:
			_data._basis = new_medium_cell(*p_other._data._basis);
			break;
		case TRANSFORM3D:
			_data._transform3d = new_medium_cell(*p_other._data._transform3d);
			break;
		case PROJECTION:
			_data._projection = new_large_cell(*p_other._data._projection);
			break;
		case STRING_NAME:
			new (_data._mem) StringName(*variant_payload<StringName>(from));
			break;
		case NODE_PATH:
			new (_data._mem) NodePath(*variant_payload<NodePath>(from));
			break;
		case OBJECT:
			new (_data._mem) ObjectData();
			variant_payload<ObjectData>(_data._mem)->ref(*variant_payload<ObjectData>(from));
			break;
		case CALLABLE:
			new (_data._mem) Callable(*variant_payload<Callable>(from));
			break;
		case SIGNAL:
			new (_data._mem) Signal(*variant_payload<Signal>(from));
			break;
		case DICTIONARY:
			new (_data._mem) Dictionary(*variant_payload<Dictionary>(from));
			break;
		case ARRAY:
			new (_data._mem) Array(*variant_payload<Array>(from));
			break;
		VARIANT_PACKED_ARRAY_CASES:
			if (take_holder_reference(p_other._data.packed_array)) {
				_data.packed_array = p_other._data.packed_array;
			} else {
				_data.packed_array = new_empty_holder(type);
			}
			break;
		default:
			// Plain bytes; the unused ones are zero on both sides.
			_data = p_other._data;
			break;
	}
}

Variant &Variant::operator=(const Variant &p_other) {
	if (this == &p_other) {
		return *this;
	}
	if (type != p_other.type) {
		reference(p_other);
		return *this;
	}

	const uint8_t *from = p_other._data._mem;
	switch (type) {
		case NIL:
			break;
		case STRING:
			*variant_payload<String>(_data._mem) = *variant_payload<String>(from);
			break;
		case TRANSFORM2D:
			*_data._transform2d = *p_other._data._transform2d;
			break;
		case AABB:
			*_data._aabb = *p_other._data._aabb;
			break;
		case BASIS:
			*_data._basis = *p_other._data._basis;
			break;
		case TRANSFORM3D:
			*_data._transform3d = *p_other._data._transform3d;
			break;
		case PROJECTION:
			*_data._projection = *p_other._data._projection;
			break;
		case STRING_NAME:
			*variant_payload<StringName>(_data._mem) = *variant_payload<StringName>(from);
			break;
		case NODE_PATH:
			*variant_payload<NodePath>(_data._mem) = *variant_payload<NodePath>(from);
			break;
		case OBJECT:
			variant_payload<ObjectData>(_data._mem)->ref(*variant_payload<ObjectData>(from));
			break;
		case CALLABLE:
			*variant_payload<Callable>(_data._mem) = *variant_payload<Callable>(from);
			break;
		case SIGNAL:
			*variant_payload<Signal>(_data._mem) = *variant_payload<Signal>(from);
			break;
		case DICTIONARY:
			*variant_payload<Dictionary>(_data._mem) = *variant_payload<Dictionary>(from);
			break;
		case ARRAY:
			*variant_payload<Array>(_data._mem) = *variant_payload<Array>(from);
			break;
		VARIANT_PACKED_ARRAY_CASES:
			// When the other holder cannot be referenced, this value keeps its own.
			if (_data.packed_array != p_other._data.packed_array && take_holder_reference(p_other._data.packed_array)) {
				drop_holder_reference(_data.packed_array);
				_data.packed_array = p_other._data.packed_array;
			}
			break;
		default:
			_data = p_other._data;
			break;
	}
	return *this;
}

// Reset and release.

void Variant::zero() {
	switch (type) {
		case NIL:
			return;
		case BOOL:
		case INT:
		case FLOAT:
		case VECTOR2:
		case VECTOR2I:
		case VECTOR3:
		case VECTOR3I:
		case RECT2:
		case RECT2I:
		case VECTOR4:
		case VECTOR4I:
		case PLANE:
			_clear_payload();
			return;
		case QUATERNION:
			new (_data._mem) Quaternion(0, 0, 0, 1);
			return;
		case COLOR:
			new (_data._mem) Color(0, 0, 0, 1);
			return;
		default: {
			// Shared payloads get a fresh default value; their other holders keep the old one.
			const Type current = type;
			clear();
			CallableCallError error;
			construct(current, *this, nullptr, 0, error);
		} break;
	}
}

void Variant::clear() {
	if (needs_release(type)) {
		release_payload();
	}
	type = NIL;
	_clear_payload();
}

void Variant::release_payload() {
	switch (type) {
		case STRING:
			variant_payload<String>(_data._mem)->~String();
			break;
		case TRANSFORM2D:
			free_pool_cell(_data._transform2d, VariantPools::free_24);
			break;
		case AABB:
			free_pool_cell(_data._aabb, VariantPools::free_24);
			break;
		case BASIS:
			free_pool_cell(_data._basis, VariantPools::free_48);
			break;
		case TRANSFORM3D:
			free_pool_cell(_data._transform3d, VariantPools::free_48);
			break;
		case PROJECTION:
			free_pool_cell(_data._projection, VariantPools::free_64);
			break;
		case STRING_NAME:
			variant_payload<StringName>(_data._mem)->~StringName();
			break;
		case NODE_PATH:
			variant_payload<NodePath>(_data._mem)->~NodePath();
			break;
		case OBJECT:
			variant_payload<ObjectData>(_data._mem)->unref();
			break;
		case CALLABLE:
			variant_payload<Callable>(_data._mem)->~Callable();
			break;
		case SIGNAL:
			variant_payload<Signal>(_data._mem)->~Signal();
			break;
		case DICTIONARY:
			variant_payload<Dictionary>(_data._mem)->~Dictionary();
			break;
		case ARRAY:
			variant_payload<Array>(_data._mem)->~Array();
			break;
		VARIANT_PACKED_ARRAY_CASES:
			if (_data.packed_array != nullptr) {
				drop_holder_reference(_data.packed_array);
				_data.packed_array = nullptr;
			}
			break;
		default:
			break;
	}
}

// Object access.

bool Variant::is_null() const {
	return type != OBJECT || variant_payload<ObjectData>(_data._mem)->obj == nullptr;
}

Object *Variant::get_validated_object() const {
	if (type != OBJECT) {
		return nullptr;
	}
	return ObjectDB::get_instance(variant_payload<ObjectData>(_data._mem)->id);
}

Object *Variant::get_validated_object_with_check(bool &r_previously_freed) const {
	r_previously_freed = false;
	if (type != OBJECT) {
		return nullptr;
	}
	const ObjectID id = variant_payload<ObjectData>(_data._mem)->id;
	Object *object = ObjectDB::get_instance(id);
	r_previously_freed = object == nullptr && id.is_valid();
	return object;
}

// Type names.

String Variant::get_type_name(Type p_type) {
	if (p_type < NIL || p_type >= VARIANT_MAX) {
		return String();
	}
	return String(type_names[p_type]);
}

Variant::Type Variant::get_type_by_name(const String &p_name) {
	// Built once; a function-local static is initialised safely when several threads ask first.
	static const HashMap<String, Type> types_by_name = [] {
		HashMap<String, Type> map;
		for (int i = 0; i < VARIANT_MAX; i++) {
			map.insert(String(type_names[i]), Type(i));
		}
		return map;
	}();
	const Type *found = types_by_name.getptr(p_name);
	return found ? *found : VARIANT_MAX;
}

// Construction.

template <typename T>
void Variant::_construct_inline(Type p_type, const T &p_value) {
	_clear_payload();
	type = p_type;
	new (_data._mem) T(p_value);
}

Variant::Variant(bool p_bool) {
	_clear_payload();
	type = BOOL;
	_data._bool = p_bool;
}

Variant::Variant(int64_t p_int) {
	_clear_payload();
	type = INT;
	_data._int = p_int;
}

Variant::Variant(int32_t p_int) :
		Variant(int64_t(p_int)) {}

Variant::Variant(uint32_t p_int) :
		Variant(int64_t(p_int)) {}

Variant::Variant(uint64_t p_int) {
	_clear_payload();
	type = INT;
	_data._int = int64_t(p_int);
}

Variant::Variant(float p_float) :
		Variant(double(p_float)) {}

Variant::Variant(double p_float) {
	_clear_payload();
	type = FLOAT;
	_data._float = p_float;
}

Variant::Variant(ObjectID p_id) {
	_clear_payload();
	type = INT;
	_data._int = int64_t(p_id);
}

Variant::Variant(const String &p_string) {
	_clear_payload();
	type = STRING;
	new (_data._mem) String(p_string);
}

Variant::Variant(const StringName &p_name) {
	_clear_payload();
	type = STRING_NAME;
	new (_data._mem) StringName(p_name);
}

Variant::Variant(const char *p_text) {
	_clear_payload();
	type = STRING;
	new (_data._mem) String(p_text == nullptr ? String() : String(p_text));
}

Variant::Variant(const char32_t *p_text) {
	_clear_payload();
	type = STRING;
	new (_data._mem) String(p_text == nullptr ? String() : String(p_text));
}

Variant::Variant(const Vector2 &p_value) {
	_construct_inline(VECTOR2, p_value);
}

Variant::Variant(const Vector2i &p_value) {
	_construct_inline(VECTOR2I, p_value);
}

Variant::Variant(const Rect2 &p_value) {
	_construct_inline(RECT2, p_value);
}

Variant::Variant(const Rect2i &p_value) {
	_construct_inline(RECT2I, p_value);
}

Variant::Variant(const Vector3 &p_value) {
	_construct_inline(VECTOR3, p_value);
}

Variant::Variant(const Vector3i &p_value) {
	_construct_inline(VECTOR3I, p_value);
}

Variant::Variant(const Transform2D &p_value) {
	_clear_payload();
	type = TRANSFORM2D;
	_data._transform2d = new_small_cell(p_value);
}

Variant::Variant(const Vector4 &p_value) {
	_construct_inline(VECTOR4, p_value);
}

Variant::Variant(const Vector4i &p_value) {
	_construct_inline(VECTOR4I, p_value);
}

Variant::Variant(const Plane &p_value) {
	_construct_inline(PLANE, p_value);
}

Variant::Variant(const Quaternion &p_value) {
	_construct_inline(QUATERNION, p_value);
}

Variant::Variant(const ::AABB &p_value) {
	_clear_payload();
	type = AABB;
	_data._aabb = new_small_cell(p_value);
}

Variant::Variant(const Basis &p_value) {
	_clear_payload();
	type = BASIS;
	_data._basis = new_medium_cell(p_value);
}

Variant::Variant(const Transform3D &p_value) {
	_clear_payload();
	type = TRANSFORM3D;
	_data._transform3d = new_medium_cell(p_value);
}

Variant::Variant(const Projection &p_value) {
	_clear_payload();
	type = PROJECTION;
	_data._projection = new_large_cell(p_value);
}

Variant::Variant(const Color &p_value) {
	_construct_inline(COLOR, p_value);
}

Variant::Variant(const NodePath &p_value) {
	_construct_inline(NODE_PATH, p_value);
}

Variant::Variant(const ::RID &p_value) {
	_clear_payload();
	type = RID;
	new (_data._mem) ::RID(p_value);
}

Variant::Variant(const Object *p_object) {
	_clear_payload();
	type = OBJECT;
	new (_data._mem) ObjectData();
	variant_payload<ObjectData>(_data._mem)->ref_pointer(const_cast<Object *>(p_object));
}

Variant::Variant(const Callable &p_value) {
	_construct_inline(CALLABLE, p_value);
}

Variant::Variant(const Signal &p_value) {
	_construct_inline(SIGNAL, p_value);
}

Variant::Variant(const Dictionary &p_value) {
	_construct_inline(DICTIONARY, p_value);
}

Variant::Variant(const Array &p_value) {
	_construct_inline(ARRAY, p_value);
}

// Each packed array gets a holder of its own, shared by the copies of this value.
#define VARIANT_PACKED_CONSTRUCTOR(m_array, m_type) \
	Variant::Variant(const m_array &p_value) {       \
		_clear_payload();                            \
		type = m_type;                               \
		_data.packed_array = new_holder(p_value);    \
	}

VARIANT_PACKED_CONSTRUCTOR(PackedByteArray, PACKED_BYTE_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedInt32Array, PACKED_INT32_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedInt64Array, PACKED_INT64_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedStringArray, PACKED_STRING_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedVector2Array, PACKED_VECTOR2_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedVector3Array, PACKED_VECTOR3_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedColorArray, PACKED_COLOR_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedVector4Array, PACKED_VECTOR4_ARRAY)

#undef VARIANT_PACKED_CONSTRUCTOR

Variant::Variant(const Vector<Plane> &p_value) {
	_clear_payload();
	type = ARRAY;
	Array *array = new (_data._mem) Array();
	const int count = int(p_value.size());
	array->resize(count);
	for (int i = 0; i < count; i++) {
		array->set(i, Variant(p_value[i]));
	}
}

Variant::Variant(const Vector<Variant> &p_value) {
	_clear_payload();
	type = ARRAY;
	Array *array = new (_data._mem) Array();
	const int count = int(p_value.size());
	array->resize(count);
	for (int i = 0; i < count; i++) {
		array->set(i, p_value[i]);
	}
}

Variant::Variant(const Vector<StringName> &p_value) {
	_clear_payload();
	type = PACKED_STRING_ARRAY;
	PackedStringArray texts;
	const int64_t count = p_value.size();
	texts.resize(count);
	String *text = texts.ptrw();
	for (int64_t i = 0; i < count; i++) {
		text[i] = String(p_value[i]);
	}
	_data.packed_array = new_holder(texts);
}
