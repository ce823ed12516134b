// Named members of the value types: the member table, its lookups, and get_named/set_named.
#include "core/variant/variant_setget.h"

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_callable.h"
#include "core/variant/variant_internal.h"
#include "core/variant/variant_setget_accept.h"

#include <algorithm>
#include <type_traits>

namespace {

// Entry i of a type's names names entry i of its accessors; both follow registration order, which
// is also the order of the value's property list.
LocalVector<MemberAccessors> member_accessors[Variant::VARIANT_MAX];
LocalVector<StringName> member_names[Variant::VARIANT_MAX];

// Members store 32-bit floats and integers.
template <typename V>
bool accept_member_value(const Variant *p_value, V &r_value) {
	using variant_setget::NumberStorage;
	constexpr NumberStorage storage = std::is_same_v<V, double> ? NumberStorage::FLOAT32 : NumberStorage::INT32;
	return variant_setget::accept_written_value<V, storage>(p_value, r_value);
}

// The six accessor forms of one member, from its read and write rules. Numbers travel as 64-bit
// integers and doubles and are narrowed to the stored 32-bit component on writing.
template <typename M>
struct MemberFamily {
	using Base = typename M::Base;
	using Value = typename M::Value;

	static void setter(Variant *p_base, const Variant *p_value, bool &r_valid) {
		Value value;
		if (!accept_member_value(p_value, value)) {
			r_valid = false;
			return;
		}
		M::set(*VariantInternal::get<Base>(p_base), value);
		r_valid = true;
	}

	static void getter(const Variant *p_base, Variant *r_value) {
		VariantInternal::ensure_type(r_value, M::member_type);
		validated_getter(p_base, r_value);
	}

	static Variant value_getter(const Variant *p_base) {
		return Variant(M::get(*VariantInternal::get<Base>(p_base)));
	}

	static void validated_setter(Variant *p_base, const Variant *p_value) {
		M::set(*VariantInternal::get<Base>(p_base), *VariantInternal::get<Value>(p_value));
	}

	static void validated_getter(const Variant *p_base, Variant *r_value) {
		*VariantInternal::get<Value>(r_value) = M::get(*VariantInternal::get<Base>(p_base));
	}

	static void ptr_setter(void *p_base, const void *p_value) {
		M::set(*static_cast<Base *>(p_base), *static_cast<const Value *>(p_value));
	}

	static void ptr_getter(const void *p_base, void *r_value) {
		*static_cast<Value *>(r_value) = M::get(*static_cast<const Base *>(p_base));
	}
};

#define VARIANT_MEMBER(m_base, m_member, m_value, m_variant_type, m_get, m_set) \
	struct Member_##m_base##_##m_member {                                      \
		using Base = m_base;                                                   \
		using Value = m_value;                                                 \
		static constexpr Variant::Type member_type = Variant::m_variant_type;  \
		static constexpr const char *name = #m_member;                         \
		static Value get(const Base &b) {                                      \
			return m_get;                                                      \
		}                                                                      \
		static void set(Base &b, const Value &v) {                             \
			m_set;                                                             \
		}                                                                      \
	};

#define VARIANT_MEMBER_REAL(m_base, m_member) \
	VARIANT_MEMBER(m_base, m_member, double, FLOAT, double(b.m_member), b.m_member = real_t(v))
#define VARIANT_MEMBER_INT(m_base, m_member) \
	VARIANT_MEMBER(m_base, m_member, int64_t, INT, int64_t(b.m_member), b.m_member = int32_t(v))

VARIANT_MEMBER_REAL(Vector2, x)
VARIANT_MEMBER_REAL(Vector2, y)
VARIANT_MEMBER_INT(Vector2i, x)
VARIANT_MEMBER_INT(Vector2i, y)
VARIANT_MEMBER_REAL(Vector3, x)
VARIANT_MEMBER_REAL(Vector3, y)
VARIANT_MEMBER_REAL(Vector3, z)
VARIANT_MEMBER_INT(Vector3i, x)
VARIANT_MEMBER_INT(Vector3i, y)
VARIANT_MEMBER_INT(Vector3i, z)
VARIANT_MEMBER_REAL(Vector4, x)
VARIANT_MEMBER_REAL(Vector4, y)
VARIANT_MEMBER_REAL(Vector4, z)
VARIANT_MEMBER_REAL(Vector4, w)
VARIANT_MEMBER_INT(Vector4i, x)
VARIANT_MEMBER_INT(Vector4i, y)
VARIANT_MEMBER_INT(Vector4i, z)
VARIANT_MEMBER_INT(Vector4i, w)

VARIANT_MEMBER(Rect2, position, Vector2, VECTOR2, b.position, b.position = v)
VARIANT_MEMBER(Rect2, size, Vector2, VECTOR2, b.size, b.size = v)
VARIANT_MEMBER(Rect2, end, Vector2, VECTOR2, b.get_end(), b.set_end(v))
VARIANT_MEMBER(Rect2i, position, Vector2i, VECTOR2I, b.position, b.position = v)
VARIANT_MEMBER(Rect2i, size, Vector2i, VECTOR2I, b.size, b.size = v)
VARIANT_MEMBER(Rect2i, end, Vector2i, VECTOR2I, b.position + b.size, b.set_end(v))
VARIANT_MEMBER(AABB, position, Vector3, VECTOR3, b.position, b.position = v)
VARIANT_MEMBER(AABB, size, Vector3, VECTOR3, b.size, b.size = v)
VARIANT_MEMBER(AABB, end, Vector3, VECTOR3, b.get_end(), b.set_end(v))

VARIANT_MEMBER(Transform2D, x, Vector2, VECTOR2, b.columns[0], b.columns[0] = v)
VARIANT_MEMBER(Transform2D, y, Vector2, VECTOR2, b.columns[1], b.columns[1] = v)
VARIANT_MEMBER(Transform2D, origin, Vector2, VECTOR2, b.columns[2], b.columns[2] = v)

VARIANT_MEMBER(Plane, x, double, FLOAT, double(b.normal.x), b.normal.x = real_t(v))
VARIANT_MEMBER(Plane, y, double, FLOAT, double(b.normal.y), b.normal.y = real_t(v))
VARIANT_MEMBER(Plane, z, double, FLOAT, double(b.normal.z), b.normal.z = real_t(v))
VARIANT_MEMBER_REAL(Plane, d)
VARIANT_MEMBER(Plane, normal, Vector3, VECTOR3, b.normal, b.normal = v)

VARIANT_MEMBER_REAL(Quaternion, x)
VARIANT_MEMBER_REAL(Quaternion, y)
VARIANT_MEMBER_REAL(Quaternion, z)
VARIANT_MEMBER_REAL(Quaternion, w)

// A basis is stored by rows; its members are the columns (the axes).
VARIANT_MEMBER(Basis, x, Vector3, VECTOR3, b.get_column(0), b.set_column(0, v))
VARIANT_MEMBER(Basis, y, Vector3, VECTOR3, b.get_column(1), b.set_column(1, v))
VARIANT_MEMBER(Basis, z, Vector3, VECTOR3, b.get_column(2), b.set_column(2, v))

VARIANT_MEMBER(Transform3D, basis, Basis, BASIS, b.basis, b.basis = v)
VARIANT_MEMBER(Transform3D, origin, Vector3, VECTOR3, b.origin, b.origin = v)

VARIANT_MEMBER(Projection, x, Vector4, VECTOR4, b.columns[0], b.columns[0] = v)
VARIANT_MEMBER(Projection, y, Vector4, VECTOR4, b.columns[1], b.columns[1] = v)
VARIANT_MEMBER(Projection, z, Vector4, VECTOR4, b.columns[2], b.columns[2] = v)
VARIANT_MEMBER(Projection, w, Vector4, VECTOR4, b.columns[3], b.columns[3] = v)

// The 8-bit channels round half away from zero in single precision (the constant is the float just
// below one half, so that exact halves still round up) and saturate to 0..255.
int64_t channel_to_8bit(float p_channel) {
	const float scaled = p_channel * 255.0f;
	const float rounded = scaled + std::copysign(0.49999997f, scaled);
	if (!(rounded > 0.0f)) {
		return 0;
	}
	return int64_t(std::min(rounded, 255.0f));
}

float channel_from_8bit(int64_t p_value) {
	return float(std::clamp(int32_t(p_value), 0, 255)) / 255.0f;
}

VARIANT_MEMBER_REAL(Color, r)
VARIANT_MEMBER_REAL(Color, g)
VARIANT_MEMBER_REAL(Color, b)
VARIANT_MEMBER_REAL(Color, a)
VARIANT_MEMBER(Color, r8, int64_t, INT, channel_to_8bit(b.r), b.r = channel_from_8bit(v))
VARIANT_MEMBER(Color, g8, int64_t, INT, channel_to_8bit(b.g), b.g = channel_from_8bit(v))
VARIANT_MEMBER(Color, b8, int64_t, INT, channel_to_8bit(b.b), b.b = channel_from_8bit(v))
VARIANT_MEMBER(Color, a8, int64_t, INT, channel_to_8bit(b.a), b.a = channel_from_8bit(v))
VARIANT_MEMBER(Color, h, double, FLOAT, double(b.get_h()), b.set_h(float(v)))
VARIANT_MEMBER(Color, s, double, FLOAT, double(b.get_s()), b.set_s(float(v)))
VARIANT_MEMBER(Color, v, double, FLOAT, double(b.get_v()), b.set_v(float(v)))
VARIANT_MEMBER(Color, ok_hsl_h, double, FLOAT, double(b.get_ok_hsl_h()), b.set_ok_hsl_h(float(v)))
VARIANT_MEMBER(Color, ok_hsl_s, double, FLOAT, double(b.get_ok_hsl_s()), b.set_ok_hsl_s(float(v)))
VARIANT_MEMBER(Color, ok_hsl_l, double, FLOAT, double(b.get_ok_hsl_l()), b.set_ok_hsl_l(float(v)))

#undef VARIANT_MEMBER_INT
#undef VARIANT_MEMBER_REAL
#undef VARIANT_MEMBER

template <typename M>
void register_member() {
	using Family = MemberFamily<M>;
	MemberAccessors accessors;
	accessors.setter = &Family::setter;
	accessors.getter = &Family::getter;
	accessors.value_getter = &Family::value_getter;
	accessors.validated_setter = &Family::validated_setter;
	accessors.validated_getter = &Family::validated_getter;
	accessors.ptr_setter = &Family::ptr_setter;
	accessors.ptr_getter = &Family::ptr_getter;
	accessors.member_type = M::member_type;

	constexpr Variant::Type base_type = variant_type_of<typename M::Base>;
	member_accessors[base_type].push_back(accessors);
	member_names[base_type].push_back(StringName(M::name));
}

// Names are interned, so a member is found by comparing name pointers; the longest list has 14.
inline int find_member(Variant::Type p_type, const StringName &p_member) {
	const LocalVector<StringName> &names = member_names[p_type];
	for (uint32_t i = 0; i < names.size(); i++) {
		if (names[i] == p_member) {
			return int(i);
		}
	}
	return -1;
}

inline const MemberAccessors *find_member_accessors(Variant::Type p_type, const StringName &p_member) {
	const int index = find_member(p_type, p_member);
	return index < 0 ? nullptr : &member_accessors[p_type][index];
}

} // namespace

void register_member_table() {
	register_member<Member_Vector2_x>();
	register_member<Member_Vector2_y>();
	register_member<Member_Vector2i_x>();
	register_member<Member_Vector2i_y>();
	register_member<Member_Vector3_x>();
	register_member<Member_Vector3_y>();
	register_member<Member_Vector3_z>();
	register_member<Member_Vector3i_x>();
	register_member<Member_Vector3i_y>();
	register_member<Member_Vector3i_z>();
	register_member<Member_Vector4_x>();
	register_member<Member_Vector4_y>();
	register_member<Member_Vector4_z>();
	register_member<Member_Vector4_w>();
	register_member<Member_Vector4i_x>();
	register_member<Member_Vector4i_y>();
	register_member<Member_Vector4i_z>();
	register_member<Member_Vector4i_w>();

	register_member<Member_Rect2_position>();
	register_member<Member_Rect2_size>();
	register_member<Member_Rect2_end>();
	register_member<Member_Rect2i_position>();
	register_member<Member_Rect2i_size>();
	register_member<Member_Rect2i_end>();
	register_member<Member_AABB_position>();
	register_member<Member_AABB_size>();
	register_member<Member_AABB_end>();

	register_member<Member_Transform2D_x>();
	register_member<Member_Transform2D_y>();
	register_member<Member_Transform2D_origin>();

	register_member<Member_Plane_x>();
	register_member<Member_Plane_y>();
	register_member<Member_Plane_z>();
	register_member<Member_Plane_d>();
	register_member<Member_Plane_normal>();

	register_member<Member_Quaternion_x>();
	register_member<Member_Quaternion_y>();
	register_member<Member_Quaternion_z>();
	register_member<Member_Quaternion_w>();

	register_member<Member_Basis_x>();
	register_member<Member_Basis_y>();
	register_member<Member_Basis_z>();

	register_member<Member_Transform3D_basis>();
	register_member<Member_Transform3D_origin>();

	register_member<Member_Projection_x>();
	register_member<Member_Projection_y>();
	register_member<Member_Projection_z>();
	register_member<Member_Projection_w>();

	register_member<Member_Color_r>();
	register_member<Member_Color_g>();
	register_member<Member_Color_b>();
	register_member<Member_Color_a>();
	register_member<Member_Color_r8>();
	register_member<Member_Color_g8>();
	register_member<Member_Color_b8>();
	register_member<Member_Color_a8>();
	register_member<Member_Color_h>();
	register_member<Member_Color_s>();
	register_member<Member_Color_v>();
	register_member<Member_Color_ok_hsl_h>();
	register_member<Member_Color_ok_hsl_s>();
	register_member<Member_Color_ok_hsl_l>();
}

// The buffers stay until the process exits; the names are released now, while the name table
// still exists (a name outliving the table does nothing when it is destroyed).
void unregister_member_table() {
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		member_accessors[i].clear();
		member_names[i].clear();
	}
}

void register_value_accessors() {
	register_member_table();
	register_index_table();
	register_keyed_table();
	register_iteration_names();
}

void unregister_value_accessors() {
	unregister_member_table();
	unregister_iteration_names();
}

// Lookups.

bool Variant::has_member(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return find_member(p_type, p_member) >= 0;
}

Variant::Type Variant::get_member_type(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	const MemberAccessors *accessors = find_member_accessors(p_type, p_member);
	return accessors ? accessors->member_type : NIL;
}

Variant::ValidatedSetter Variant::get_member_validated_setter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberAccessors *accessors = find_member_accessors(p_type, p_member);
	return accessors ? accessors->validated_setter : nullptr;
}

Variant::ValidatedGetter Variant::get_member_validated_getter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberAccessors *accessors = find_member_accessors(p_type, p_member);
	return accessors ? accessors->validated_getter : nullptr;
}

Variant::PTRSetter Variant::get_member_ptr_setter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberAccessors *accessors = find_member_accessors(p_type, p_member);
	return accessors ? accessors->ptr_setter : nullptr;
}

Variant::PTRGetter Variant::get_member_ptr_getter(Type p_type, const StringName &p_member) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberAccessors *accessors = find_member_accessors(p_type, p_member);
	return accessors ? accessors->ptr_getter : nullptr;
}

// Access by name on a value.

void Variant::set_named(const StringName &p_member, const Variant &p_value, bool &r_valid) {
	if (!member_accessors[type].is_empty()) {
		const MemberAccessors *accessors = find_member_accessors(type, p_member);
		if (accessors == nullptr) {
			r_valid = false;
			return;
		}
		accessors->setter(this, &p_value, r_valid);
		return;
	}
	if (type == DICTIONARY) {
		r_valid = VariantInternal::get<Dictionary>(this)->set(Variant(p_member), p_value);
		return;
	}
	if (type == OBJECT) {
		Object *object = get_validated_object();
		if (object == nullptr) {
			r_valid = false;
			return;
		}
		object->set(p_member, p_value, &r_valid);
		return;
	}
	r_valid = false;
}

Variant Variant::get_named(const StringName &p_member, bool &r_valid) const {
	// The member is built straight into the caller's result: a getter writing into a local that is
	// then moved would have the move read back, in a wider load, the value just stored.
	const MemberAccessors *accessors = find_member_accessors(type, p_member);
	if (accessors != nullptr) {
		r_valid = true;
		return accessors->value_getter(this);
	}
	if (type == DICTIONARY) {
		const Variant *value = VariantInternal::get<Dictionary>(this)->getptr(Variant(p_member));
		r_valid = value != nullptr;
		return value != nullptr ? *value : Variant();
	}
	if (type == OBJECT) {
		Object *object = get_validated_object();
		if (object == nullptr) {
			r_valid = false;
			return "Instance base is null.";
		}
		return object->get(p_member, &r_valid);
	}
	if (has_builtin_method(type, p_member)) {
		r_valid = true;
		return Callable(memnew<VariantCallable>(*this, p_member));
	}
	r_valid = false;
	return Variant();
}

// Property lists.

void Variant::get_property_list(List<PropertyInfo> *p_list) const {
	if (type == OBJECT) {
		Object *obj = get_validated_object();
		ERR_FAIL_NULL(obj);
		obj->get_property_list(p_list, false);
		return;
	}
	if (type == DICTIONARY) {
		for (const KeyValue<Variant, Variant> &entry : *VariantInternal::get<Dictionary>(this)) {
			const Type key_type = entry.key.get_type();
			if (key_type == STRING || key_type == STRING_NAME) {
				p_list->push_back(PropertyInfo(entry.value.get_type(), String(entry.key)));
			}
		}
		return;
	}
	const LocalVector<MemberAccessors> &accessors = member_accessors[type];
	const LocalVector<StringName> &names = member_names[type];
	for (uint32_t i = 0; i < names.size(); i++) {
		p_list->push_back(PropertyInfo(accessors[i].member_type, String(names[i])));
	}
}
