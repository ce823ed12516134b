// Constants and enumerations that belong to a value type ("ZERO" of Vector2, "Axis" of Vector3), and
// their queries.
#include "core/variant/variant.h"

#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/variant_builtin_methods.h"
#include "core/variant/variant_internal.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct BuiltinConstants {
	HashMap<StringName, Variant> values;
};

// An enumeration's values live only here, never among the constants.
struct BuiltinEnums {
	HashMap<StringName, HashMap<StringName, int32_t>> enums;
	HashMap<StringName, StringName> enumeration_to_enum;
};

BuiltinConstants *builtin_constants = nullptr;
BuiltinEnums *builtin_enums = nullptr;

void add_constant(Variant::Type p_type, const StringName &p_name, const Variant &p_value) {
	builtin_constants[p_type].values[p_name] = p_value;
}

void add_enumeration(Variant::Type p_type, const char *p_enum, const char *p_enumeration, int32_t p_value) {
	const StringName enum_name(p_enum);
	const StringName enumeration(p_enumeration);
	builtin_enums[p_type].enums[enum_name][enumeration] = p_value;
	builtin_enums[p_type].enumeration_to_enum[enumeration] = enum_name;
}

void add_axis_enum(Variant::Type p_type, int p_axes) {
	static const char *const axis_names[4] = { "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_W" };
	for (int i = 0; i < p_axes; i++) {
		add_enumeration(p_type, "Axis", axis_names[i], i);
	}
}

} // namespace

void allocate_builtin_constant_tables() {
	builtin_constants = memnew_arr<BuiltinConstants>(Variant::VARIANT_MAX);
	builtin_enums = memnew_arr<BuiltinEnums>(Variant::VARIANT_MAX);
}

void unregister_builtin_constants() {
	if (builtin_constants != nullptr) {
		memdelete_arr(builtin_constants);
		builtin_constants = nullptr;
	}
	if (builtin_enums != nullptr) {
		memdelete_arr(builtin_enums);
		builtin_enums = nullptr;
	}
}

void register_builtin_constants() {
	for (int i = 0; i < Color::get_named_color_count(); i++) {
		add_constant(Variant::COLOR, StringName(Color::get_named_color_name(i)), Color::get_named_color(i));
	}

	const real_t inf = std::numeric_limits<real_t>::infinity();
	const int32_t int_min = std::numeric_limits<int32_t>::min();
	const int32_t int_max = std::numeric_limits<int32_t>::max();

	add_axis_enum(Variant::VECTOR3, 3);
	add_constant(Variant::VECTOR3, "ZERO", Vector3(0, 0, 0));
	add_constant(Variant::VECTOR3, "ONE", Vector3(1, 1, 1));
	add_constant(Variant::VECTOR3, "INF", Vector3(inf, inf, inf));
	add_constant(Variant::VECTOR3, "LEFT", Vector3(-1, 0, 0));
	add_constant(Variant::VECTOR3, "RIGHT", Vector3(1, 0, 0));
	add_constant(Variant::VECTOR3, "UP", Vector3(0, 1, 0));
	add_constant(Variant::VECTOR3, "DOWN", Vector3(0, -1, 0));
	add_constant(Variant::VECTOR3, "FORWARD", Vector3(0, 0, -1));
	add_constant(Variant::VECTOR3, "BACK", Vector3(0, 0, 1));
	add_constant(Variant::VECTOR3, "MODEL_LEFT", Vector3(1, 0, 0));
	add_constant(Variant::VECTOR3, "MODEL_RIGHT", Vector3(-1, 0, 0));
	add_constant(Variant::VECTOR3, "MODEL_TOP", Vector3(0, 1, 0));
	add_constant(Variant::VECTOR3, "MODEL_BOTTOM", Vector3(0, -1, 0));
	add_constant(Variant::VECTOR3, "MODEL_FRONT", Vector3(0, 0, 1));
	add_constant(Variant::VECTOR3, "MODEL_REAR", Vector3(0, 0, -1));

	add_axis_enum(Variant::VECTOR4, 4);
	add_constant(Variant::VECTOR4, "ZERO", Vector4(0, 0, 0, 0));
	add_constant(Variant::VECTOR4, "ONE", Vector4(1, 1, 1, 1));
	add_constant(Variant::VECTOR4, "INF", Vector4(inf, inf, inf, inf));

	add_axis_enum(Variant::VECTOR3I, 3);

	add_axis_enum(Variant::VECTOR4I, 4);
	add_constant(Variant::VECTOR4I, "ZERO", Vector4i(0, 0, 0, 0));
	add_constant(Variant::VECTOR4I, "ONE", Vector4i(1, 1, 1, 1));
	add_constant(Variant::VECTOR4I, "MIN", Vector4i(int_min, int_min, int_min, int_min));
	add_constant(Variant::VECTOR4I, "MAX", Vector4i(int_max, int_max, int_max, int_max));

	add_constant(Variant::VECTOR3I, "ZERO", Vector3i(0, 0, 0));
	add_constant(Variant::VECTOR3I, "ONE", Vector3i(1, 1, 1));
	add_constant(Variant::VECTOR3I, "MIN", Vector3i(int_min, int_min, int_min));
	add_constant(Variant::VECTOR3I, "MAX", Vector3i(int_max, int_max, int_max));
	add_constant(Variant::VECTOR3I, "LEFT", Vector3i(-1, 0, 0));
	add_constant(Variant::VECTOR3I, "RIGHT", Vector3i(1, 0, 0));
	add_constant(Variant::VECTOR3I, "UP", Vector3i(0, 1, 0));
	add_constant(Variant::VECTOR3I, "DOWN", Vector3i(0, -1, 0));
	add_constant(Variant::VECTOR3I, "FORWARD", Vector3i(0, 0, -1));
	add_constant(Variant::VECTOR3I, "BACK", Vector3i(0, 0, 1));

	add_axis_enum(Variant::VECTOR2, 2);
	add_axis_enum(Variant::VECTOR2I, 2);

	add_constant(Variant::VECTOR2, "ZERO", Vector2(0, 0));
	add_constant(Variant::VECTOR2, "ONE", Vector2(1, 1));
	add_constant(Variant::VECTOR2, "INF", Vector2(inf, inf));
	add_constant(Variant::VECTOR2, "LEFT", Vector2(-1, 0));
	add_constant(Variant::VECTOR2, "RIGHT", Vector2(1, 0));
	add_constant(Variant::VECTOR2, "UP", Vector2(0, -1));
	add_constant(Variant::VECTOR2, "DOWN", Vector2(0, 1));

	add_constant(Variant::VECTOR2I, "ZERO", Vector2i(0, 0));
	add_constant(Variant::VECTOR2I, "ONE", Vector2i(1, 1));
	add_constant(Variant::VECTOR2I, "MIN", Vector2i(int_min, int_min));
	add_constant(Variant::VECTOR2I, "MAX", Vector2i(int_max, int_max));
	add_constant(Variant::VECTOR2I, "LEFT", Vector2i(-1, 0));
	add_constant(Variant::VECTOR2I, "RIGHT", Vector2i(1, 0));
	add_constant(Variant::VECTOR2I, "UP", Vector2i(0, -1));
	add_constant(Variant::VECTOR2I, "DOWN", Vector2i(0, 1));

	add_constant(Variant::TRANSFORM2D, "IDENTITY", Transform2D());
	add_constant(Variant::TRANSFORM2D, "FLIP_X", Transform2D(-1, 0, 0, 1, 0, 0));
	add_constant(Variant::TRANSFORM2D, "FLIP_Y", Transform2D(1, 0, 0, -1, 0, 0));

	add_constant(Variant::TRANSFORM3D, "IDENTITY", Transform3D());
	add_constant(Variant::TRANSFORM3D, "FLIP_X", Transform3D(Basis(-1, 0, 0, 0, 1, 0, 0, 0, 1), Vector3()));
	add_constant(Variant::TRANSFORM3D, "FLIP_Y", Transform3D(Basis(1, 0, 0, 0, -1, 0, 0, 0, 1), Vector3()));
	add_constant(Variant::TRANSFORM3D, "FLIP_Z", Transform3D(Basis(1, 0, 0, 0, 1, 0, 0, 0, -1), Vector3()));

	add_constant(Variant::BASIS, "IDENTITY", Basis());
	add_constant(Variant::BASIS, "FLIP_X", Basis(-1, 0, 0, 0, 1, 0, 0, 0, 1));
	add_constant(Variant::BASIS, "FLIP_Y", Basis(1, 0, 0, 0, -1, 0, 0, 0, 1));
	add_constant(Variant::BASIS, "FLIP_Z", Basis(1, 0, 0, 0, 1, 0, 0, 0, -1));

	add_constant(Variant::PLANE, "PLANE_YZ", Plane(Vector3(1, 0, 0), 0));
	add_constant(Variant::PLANE, "PLANE_XZ", Plane(Vector3(0, 1, 0), 0));
	add_constant(Variant::PLANE, "PLANE_XY", Plane(Vector3(0, 0, 1), 0));

	add_constant(Variant::QUATERNION, "IDENTITY", Quaternion(0, 0, 0, 1));

	add_enumeration(Variant::PROJECTION, "Planes", "PLANE_NEAR", 0);
	add_enumeration(Variant::PROJECTION, "Planes", "PLANE_FAR", 1);
	add_enumeration(Variant::PROJECTION, "Planes", "PLANE_LEFT", 2);
	add_enumeration(Variant::PROJECTION, "Planes", "PLANE_TOP", 3);
	add_enumeration(Variant::PROJECTION, "Planes", "PLANE_RIGHT", 4);
	add_enumeration(Variant::PROJECTION, "Planes", "PLANE_BOTTOM", 5);
	add_constant(Variant::PROJECTION, "IDENTITY", Projection());
	add_constant(Variant::PROJECTION, "ZERO",
			Projection(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0)));
}

// Queries.

bool Variant::has_constant(Type p_type, const StringName &p_value) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return builtin_constants != nullptr && builtin_constants[p_type].values.has(p_value);
}

Variant Variant::get_constant_value(Type p_type, const StringName &p_value, bool *r_valid) {
	if (r_valid) {
		*r_valid = false;
	}
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, 0);
	const Variant *value = builtin_constants ? builtin_constants[p_type].values.getptr(p_value) : nullptr;
	if (value == nullptr) {
		return -1;
	}
	if (r_valid) {
		*r_valid = true;
	}
	return *value;
}

bool Variant::has_enum(Type p_type, const StringName &p_enum_name) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return builtin_enums != nullptr && builtin_enums[p_type].enums.has(p_enum_name);
}

int Variant::get_enum_value(Type p_type, const StringName &p_enum_name, const StringName &p_enumeration,
		bool *r_valid) {
	if (r_valid) {
		*r_valid = false;
	}
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	if (builtin_enums == nullptr) {
		return -1;
	}
	const HashMap<StringName, int32_t> *values = builtin_enums[p_type].enums.getptr(p_enum_name);
	if (values == nullptr) {
		return -1;
	}
	const int32_t *value = values->getptr(p_enumeration);
	if (value == nullptr) {
		return -1;
	}
	if (r_valid) {
		*r_valid = true;
	}
	return *value;
}

void Variant::get_enumerations_for_enum(Type p_type, const StringName &p_enum_name,
		List<StringName> *p_enumerations) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	if (builtin_enums == nullptr) {
		return;
	}
	const HashMap<StringName, int32_t> *values = builtin_enums[p_type].enums.getptr(p_enum_name);
	if (values == nullptr) {
		return;
	}
	for (const KeyValue<StringName, int32_t> &entry : *values) {
		p_enumerations->push_back(entry.key);
	}
}

StringName Variant::get_enum_for_enumeration(Type p_type, const StringName &p_enumeration) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, StringName());
	if (builtin_enums == nullptr) {
		return StringName();
	}
	const StringName *enum_name = builtin_enums[p_type].enumeration_to_enum.getptr(p_enumeration);
	return enum_name ? *enum_name : StringName();
}
