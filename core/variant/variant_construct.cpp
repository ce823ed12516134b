// The Variant constructor lists: their registration at start-up, the choice of a constructor for an
// argument list, and the lookups by index that compiled callers use.
#include "core/variant/variant_construct.h"

#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_construct_families.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

struct ConstructorRecord {
	void (*construct)(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) = nullptr;
	Variant::ValidatedConstructorFunc validated_construct = nullptr;
	Variant::PtrConstructorFunc ptr_construct = nullptr;
	Variant::Type (*get_argument_type)(int p_arg) = nullptr;
	int argument_count = 0;
	Vector<String> arg_names;
};

// Indexed by type; a record's position in its list is the constructor index callers hold on to.
LocalVector<ConstructorRecord> construct_data[Variant::VARIANT_MAX];

const ConstructorRecord &constructor_record(Variant::Type p_type, int p_constructor) {
	return construct_data[p_type].ptr()[p_constructor];
}

// Registration runs once, before any reader exists. A record whose names do not match its arguments
// is left out rather than registered with a wrong signature.
template <typename T>
void add_constructor(const Vector<String> &arg_names) {
	ERR_FAIL_COND_MSG(arg_names.size() != T::get_argument_count(),
			"Argument names size mismatch for '" + Variant::get_type_name(T::get_base_type()) + "'.");

	ConstructorRecord record;
	record.construct = T::construct;
	record.validated_construct = T::validated_construct;
	record.ptr_construct = T::ptr_construct;
	record.get_argument_type = T::get_argument_type;
	record.argument_count = T::get_argument_count();
	record.arg_names = arg_names;
	construct_data[T::get_base_type()].push_back(std::move(record));
}

// Nil: the empty constructor has no raw value to build, the one-argument form takes only nil.
class ConstructorNil {
public:
	static void construct(Variant &r_base, const Variant **, Callable::CallError &r_error) {
		r_base.clear();
		r_error.error = Callable::CallError::CALL_OK;
	}
	static void validated_construct(Variant *r_base, const Variant **) { r_base->clear(); }
	static void ptr_construct(void *, const void **) { ERR_FAIL_MSG("Cannot ptrcall nil constructor"); }

	static int get_argument_count() { return 0; }
	static Variant::Type get_argument_type(int) { return Variant::NIL; }
	static Variant::Type get_base_type() { return Variant::NIL; }
};

class ConstructorNilFrom {
public:
	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		if (p_args[0]->get_type() != Variant::NIL) {
			construct_refuse_argument(r_error, 0, Variant::NIL);
			return;
		}
		r_base.clear();
		r_error.error = Callable::CallError::CALL_OK;
	}
	static void validated_construct(Variant *r_base, const Variant **) { r_base->clear(); }
	static void ptr_construct(void *r_base, const void **) { new (r_base) Variant(); }

	static int get_argument_count() { return 1; }
	static Variant::Type get_argument_type(int) { return Variant::NIL; }
	static Variant::Type get_base_type() { return Variant::NIL; }
};

// What the common family builds. Number and component arguments arrive as Variant numbers: doubles
// round to the 32-bit components, integers keep their low 32 bits.

template <typename T>
T empty_value() {
	return T();
}

template <typename T>
T copy_value(const T &p_value) {
	return p_value;
}

template <typename To, typename... From>
To converted_value(const From &...p_values) {
	return To(p_values...);
}

bool bool_from_int(int64_t p_value) {
	return p_value != 0;
}

bool bool_from_float(double p_value) {
	return p_value != 0.0;
}

// NaN and values beyond the 64-bit range give the minimum, as the processor's truncating conversion does.
int64_t int_from_float(double p_value) {
	if (!(p_value >= -9223372036854775808.0 && p_value < 9223372036854775808.0)) {
		return INT64_MIN;
	}
	return int64_t(p_value);
}

int64_t int_from_bool(bool p_value) {
	return p_value ? 1 : 0;
}

int64_t int_from_string(const String &p_text) {
	return p_text.to_int();
}

double float_from_int(int64_t p_value) {
	return double(p_value);
}

double float_from_bool(bool p_value) {
	return p_value ? 1.0 : 0.0;
}

double float_from_string(const String &p_text) {
	return p_text.to_float();
}

Vector2 vector2_from_components(double p_x, double p_y) {
	return Vector2(real_t(p_x), real_t(p_y));
}

Vector2i vector2i_from_components(int64_t p_x, int64_t p_y) {
	return Vector2i(int32_t(p_x), int32_t(p_y));
}

Rect2 rect2_from_components(double p_x, double p_y, double p_width, double p_height) {
	return Rect2(real_t(p_x), real_t(p_y), real_t(p_width), real_t(p_height));
}

Rect2i rect2i_from_components(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height) {
	return Rect2i(int32_t(p_x), int32_t(p_y), int32_t(p_width), int32_t(p_height));
}

Vector3 vector3_from_components(double p_x, double p_y, double p_z) {
	return Vector3(real_t(p_x), real_t(p_y), real_t(p_z));
}

Vector3i vector3i_from_components(int64_t p_x, int64_t p_y, int64_t p_z) {
	return Vector3i(int32_t(p_x), int32_t(p_y), int32_t(p_z));
}

Vector4 vector4_from_components(double p_x, double p_y, double p_z, double p_w) {
	return Vector4(real_t(p_x), real_t(p_y), real_t(p_z), real_t(p_w));
}

Vector4i vector4i_from_components(int64_t p_x, int64_t p_y, int64_t p_z, int64_t p_w) {
	return Vector4i(int32_t(p_x), int32_t(p_y), int32_t(p_z), int32_t(p_w));
}

Transform2D transform2d_from_rotation(double p_rotation, const Vector2 &p_position) {
	return Transform2D(real_t(p_rotation), p_position);
}

Transform2D transform2d_from_rotation_scale_skew(double p_rotation, const Vector2 &p_scale, double p_skew,
		const Vector2 &p_position) {
	return Transform2D(real_t(p_rotation), p_scale, real_t(p_skew), p_position);
}

Transform2D transform2d_from_axes(const Vector2 &p_x_axis, const Vector2 &p_y_axis, const Vector2 &p_origin) {
	return Transform2D(p_x_axis, p_y_axis, p_origin);
}

Plane plane_from_normal(const Vector3 &p_normal) {
	return Plane(p_normal, real_t(0));
}

Plane plane_from_normal_d(const Vector3 &p_normal, double p_d) {
	return Plane(p_normal, real_t(p_d));
}

Plane plane_from_normal_point(const Vector3 &p_normal, const Vector3 &p_point) {
	return Plane(p_normal, p_point);
}

// The normal points to the side from which the points appear clockwise; collinear points and a cross
// product that is not finite give the zero normal.
Plane plane_from_points(const Vector3 &p_point1, const Vector3 &p_point2, const Vector3 &p_point3) {
	const Vector3 normal = (p_point1 - p_point3).cross(p_point1 - p_point2).normalized();
	return Plane(normal, normal.dot(p_point1));
}

Plane plane_from_components(double p_a, double p_b, double p_c, double p_d) {
	return Plane(real_t(p_a), real_t(p_b), real_t(p_c), real_t(p_d));
}

Quaternion quaternion_from_axis_angle(const Vector3 &p_axis, double p_angle) {
	return Quaternion(p_axis, real_t(p_angle));
}

// The shortest rotation taking one direction to the other. Nearly opposite directions have no unique
// arc, so the half turn is made about an axis perpendicular to the first direction.
Quaternion quaternion_from_arc(const Vector3 &p_arc_from, const Vector3 &p_arc_to) {
	const Vector3 from = p_arc_from.normalized();
	const Vector3 to = p_arc_to.normalized();
	const real_t d = from.dot(to);
	constexpr real_t alignment = 1.0f - 0x1p-22f;

	Quaternion arc;
	if (std::fabs(d) > alignment) {
		if (d >= 0) {
			return Quaternion();
		}
		const bool x_smallest = std::fabs(from.x) <= std::fabs(from.y) && std::fabs(from.x) <= std::fabs(from.z);
		const Vector3 axis = from.cross(x_smallest ? Vector3(1, 0, 0) : Vector3(0, 1, 0)).normalized();
		arc = Quaternion(axis.x, axis.y, axis.z, 0);
	} else {
		const Vector3 c = from.cross(to);
		const real_t s = std::sqrt((d + 1.0f) * 2.0f);
		const real_t rs = 1.0f / s;
		arc = Quaternion(c.x * rs, c.y * rs, c.z * rs, s * 0.5f);
	}
	return arc.normalized();
}

Quaternion quaternion_from_components(double p_x, double p_y, double p_z, double p_w) {
	return Quaternion(real_t(p_x), real_t(p_y), real_t(p_z), real_t(p_w));
}

AABB aabb_from_position_size(const Vector3 &p_position, const Vector3 &p_size) {
	return AABB(p_position, p_size);
}

Basis basis_from_axis_angle(const Vector3 &p_axis, double p_angle) {
	return Basis(p_axis, real_t(p_angle));
}

Basis basis_from_axes(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) {
	return Basis::from_columns(p_x_axis, p_y_axis, p_z_axis);
}

Transform3D transform3d_from_basis_origin(const Basis &p_basis, const Vector3 &p_origin) {
	return Transform3D(p_basis, p_origin);
}

Transform3D transform3d_from_axes(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis,
		const Vector3 &p_origin) {
	return Transform3D(p_x_axis, p_y_axis, p_z_axis, p_origin);
}

Projection projection_from_axes(const Vector4 &p_x_axis, const Vector4 &p_y_axis, const Vector4 &p_z_axis,
		const Vector4 &p_w_axis) {
	return Projection(p_x_axis, p_y_axis, p_z_axis, p_w_axis);
}

Color color_from_color_alpha(const Color &p_color, double p_alpha) {
	return Color(p_color, float(p_alpha));
}

Color color_from_rgb(double p_r, double p_g, double p_b) {
	return Color(float(p_r), float(p_g), float(p_b));
}

Color color_from_rgba(double p_r, double p_g, double p_b, double p_a) {
	return Color(float(p_r), float(p_g), float(p_b), float(p_a));
}

// An HTML colour code when the text is one, a colour name otherwise.
Color color_from_code(const String &p_code) {
	return Color::html_is_valid(p_code) ? Color::html(p_code) : Color::named(p_code);
}

// The alpha argument wins over alpha digits in the code.
Color color_from_code_alpha(const String &p_code, double p_alpha) {
	Color color = color_from_code(p_code);
	color.a = float(p_alpha);
	return color;
}

template <typename T>
using ConstructorEmpty = ConstructorBuild<T, &empty_value<T>>;
template <typename T>
using ConstructorCopy = ConstructorBuild<T, &copy_value<T>, T>;
template <typename To, typename From>
using ConstructorConvert = ConstructorBuild<To, &converted_value<To, From>, From>;

template <typename P>
void add_packed_array_constructors(const Vector<String> &p_from) {
	add_constructor<ConstructorPackedEmpty<P>>(Vector<String>());
	add_constructor<ConstructorPackedCopy<P>>(p_from);
	add_constructor<ConstructorPackedFromArray<P>>(p_from);
}

} // namespace

void register_variant_constructors() {
	const Vector<String> none;
	const Vector<String> from = { "from" };
	const Vector<String> xy = { "x", "y" };
	const Vector<String> xyz = { "x", "y", "z" };
	const Vector<String> xyzw = { "x", "y", "z", "w" };
	const Vector<String> position_size = { "position", "size" };
	const Vector<String> rectangle = { "x", "y", "width", "height" };
	const Vector<String> axis_angle = { "axis", "angle" };

	add_constructor<ConstructorNil>(none);
	add_constructor<ConstructorNilFrom>(from);

	add_constructor<ConstructorEmpty<bool>>(none);
	add_constructor<ConstructorCopy<bool>>(from);
	add_constructor<ConstructorBuild<bool, &bool_from_int, int64_t>>(from);
	add_constructor<ConstructorBuild<bool, &bool_from_float, double>>(from);

	add_constructor<ConstructorEmpty<int64_t>>(none);
	add_constructor<ConstructorCopy<int64_t>>(from);
	add_constructor<ConstructorBuild<int64_t, &int_from_float, double>>(from);
	add_constructor<ConstructorBuild<int64_t, &int_from_bool, bool>>(from);
	add_constructor<ConstructorFromString<int64_t, &int_from_string>>(from);

	add_constructor<ConstructorEmpty<double>>(none);
	add_constructor<ConstructorCopy<double>>(from);
	add_constructor<ConstructorBuild<double, &float_from_int, int64_t>>(from);
	add_constructor<ConstructorBuild<double, &float_from_bool, bool>>(from);
	add_constructor<ConstructorFromString<double, &float_from_string>>(from);

	add_constructor<ConstructorEmpty<String>>(none);
	add_constructor<ConstructorCopy<String>>(from);
	add_constructor<ConstructorConvert<String, StringName>>(from);
	add_constructor<ConstructorConvert<String, NodePath>>(from);

	add_constructor<ConstructorEmpty<Vector2>>(none);
	add_constructor<ConstructorCopy<Vector2>>(from);
	add_constructor<ConstructorConvert<Vector2, Vector2i>>(from);
	add_constructor<ConstructorBuild<Vector2, &vector2_from_components, double, double>>(xy);

	add_constructor<ConstructorEmpty<Vector2i>>(none);
	add_constructor<ConstructorCopy<Vector2i>>(from);
	add_constructor<ConstructorConvert<Vector2i, Vector2>>(from);
	add_constructor<ConstructorBuild<Vector2i, &vector2i_from_components, int64_t, int64_t>>(xy);

	add_constructor<ConstructorEmpty<Rect2>>(none);
	add_constructor<ConstructorCopy<Rect2>>(from);
	add_constructor<ConstructorConvert<Rect2, Rect2i>>(from);
	add_constructor<ConstructorBuild<Rect2, &converted_value<Rect2, Vector2, Vector2>, Vector2, Vector2>>(
			position_size);
	add_constructor<ConstructorBuild<Rect2, &rect2_from_components, double, double, double, double>>(rectangle);

	add_constructor<ConstructorEmpty<Rect2i>>(none);
	add_constructor<ConstructorCopy<Rect2i>>(from);
	add_constructor<ConstructorConvert<Rect2i, Rect2>>(from);
	add_constructor<ConstructorBuild<Rect2i, &converted_value<Rect2i, Vector2i, Vector2i>, Vector2i, Vector2i>>(
			position_size);
	add_constructor<ConstructorBuild<Rect2i, &rect2i_from_components, int64_t, int64_t, int64_t, int64_t>>(rectangle);

	add_constructor<ConstructorEmpty<Vector3>>(none);
	add_constructor<ConstructorCopy<Vector3>>(from);
	add_constructor<ConstructorConvert<Vector3, Vector3i>>(from);
	add_constructor<ConstructorBuild<Vector3, &vector3_from_components, double, double, double>>(xyz);

	add_constructor<ConstructorEmpty<Vector3i>>(none);
	add_constructor<ConstructorCopy<Vector3i>>(from);
	add_constructor<ConstructorConvert<Vector3i, Vector3>>(from);
	add_constructor<ConstructorBuild<Vector3i, &vector3i_from_components, int64_t, int64_t, int64_t>>(xyz);

	add_constructor<ConstructorEmpty<Vector4>>(none);
	add_constructor<ConstructorCopy<Vector4>>(from);
	add_constructor<ConstructorConvert<Vector4, Vector4i>>(from);
	add_constructor<ConstructorBuild<Vector4, &vector4_from_components, double, double, double, double>>(xyzw);

	add_constructor<ConstructorEmpty<Vector4i>>(none);
	add_constructor<ConstructorCopy<Vector4i>>(from);
	add_constructor<ConstructorConvert<Vector4i, Vector4>>(from);
	add_constructor<ConstructorBuild<Vector4i, &vector4i_from_components, int64_t, int64_t, int64_t, int64_t>>(xyzw);

	add_constructor<ConstructorEmpty<Transform2D>>(none);
	add_constructor<ConstructorCopy<Transform2D>>(from);
	add_constructor<ConstructorBuild<Transform2D, &transform2d_from_rotation, double, Vector2>>(
			{ "rotation", "position" });
	add_constructor<ConstructorBuild<Transform2D, &transform2d_from_rotation_scale_skew, double, Vector2, double,
			Vector2>>({ "rotation", "scale", "skew", "position" });
	add_constructor<ConstructorBuild<Transform2D, &transform2d_from_axes, Vector2, Vector2, Vector2>>(
			{ "x_axis", "y_axis", "origin" });

	add_constructor<ConstructorEmpty<Plane>>(none);
	add_constructor<ConstructorCopy<Plane>>(from);
	add_constructor<ConstructorBuild<Plane, &plane_from_normal, Vector3>>({ "normal" });
	add_constructor<ConstructorBuild<Plane, &plane_from_normal_d, Vector3, double>>({ "normal", "d" });
	add_constructor<ConstructorBuild<Plane, &plane_from_normal_point, Vector3, Vector3>>({ "normal", "point" });
	add_constructor<ConstructorBuild<Plane, &plane_from_points, Vector3, Vector3, Vector3>>(
			{ "point1", "point2", "point3" });
	add_constructor<ConstructorBuild<Plane, &plane_from_components, double, double, double, double>>(
			{ "a", "b", "c", "d" });

	add_constructor<ConstructorEmpty<Quaternion>>(none);
	add_constructor<ConstructorCopy<Quaternion>>(from);
	add_constructor<ConstructorConvert<Quaternion, Basis>>(from);
	add_constructor<ConstructorBuild<Quaternion, &quaternion_from_axis_angle, Vector3, double>>(axis_angle);
	add_constructor<ConstructorBuild<Quaternion, &quaternion_from_arc, Vector3, Vector3>>({ "arc_from", "arc_to" });
	add_constructor<ConstructorBuild<Quaternion, &quaternion_from_components, double, double, double, double>>(xyzw);

	add_constructor<ConstructorEmpty<AABB>>(none);
	add_constructor<ConstructorCopy<AABB>>(from);
	add_constructor<ConstructorBuild<AABB, &aabb_from_position_size, Vector3, Vector3>>(position_size);

	add_constructor<ConstructorEmpty<Basis>>(none);
	add_constructor<ConstructorCopy<Basis>>(from);
	add_constructor<ConstructorConvert<Basis, Quaternion>>(from);
	add_constructor<ConstructorBuild<Basis, &basis_from_axis_angle, Vector3, double>>(axis_angle);
	add_constructor<ConstructorBuild<Basis, &basis_from_axes, Vector3, Vector3, Vector3>>(
			{ "x_axis", "y_axis", "z_axis" });

	add_constructor<ConstructorEmpty<Transform3D>>(none);
	add_constructor<ConstructorCopy<Transform3D>>(from);
	add_constructor<ConstructorBuild<Transform3D, &transform3d_from_basis_origin, Basis, Vector3>>(
			{ "basis", "origin" });
	add_constructor<ConstructorBuild<Transform3D, &transform3d_from_axes, Vector3, Vector3, Vector3, Vector3>>(
			{ "x_axis", "y_axis", "z_axis", "origin" });
	add_constructor<ConstructorConvert<Transform3D, Projection>>(from);

	add_constructor<ConstructorEmpty<Projection>>(none);
	add_constructor<ConstructorCopy<Projection>>(from);
	add_constructor<ConstructorConvert<Projection, Transform3D>>(from);
	add_constructor<ConstructorBuild<Projection, &projection_from_axes, Vector4, Vector4, Vector4, Vector4>>(
			{ "x_axis", "y_axis", "z_axis", "w_axis" });

	add_constructor<ConstructorEmpty<Color>>(none);
	add_constructor<ConstructorCopy<Color>>(from);
	add_constructor<ConstructorBuild<Color, &color_from_color_alpha, Color, double>>({ "from", "alpha" });
	add_constructor<ConstructorBuild<Color, &color_from_rgb, double, double, double>>({ "r", "g", "b" });
	add_constructor<ConstructorBuild<Color, &color_from_rgba, double, double, double, double>>({ "r", "g", "b", "a" });
	add_constructor<ConstructorBuild<Color, &color_from_code, String>>({ "code" });
	add_constructor<ConstructorBuild<Color, &color_from_code_alpha, String, double>>({ "code", "alpha" });

	add_constructor<ConstructorEmpty<StringName>>(none);
	add_constructor<ConstructorCopy<StringName>>(from);
	add_constructor<ConstructorConvert<StringName, String>>(from);

	add_constructor<ConstructorEmpty<NodePath>>(none);
	add_constructor<ConstructorCopy<NodePath>>(from);
	add_constructor<ConstructorConvert<NodePath, String>>(from);

	add_constructor<ConstructorEmpty<::RID>>(none);
	add_constructor<ConstructorCopy<::RID>>(from);

	add_constructor<ConstructorObjectEmpty>(none);
	add_constructor<ConstructorObjectFrom>(from);
	add_constructor<ConstructorObjectFromNil>(from);

	add_constructor<ConstructorEmpty<Callable>>(none);
	add_constructor<ConstructorCopy<Callable>>(from);
	add_constructor<ConstructorObjectMember<Callable>>({ "object", "method" });

	add_constructor<ConstructorEmpty<Signal>>(none);
	add_constructor<ConstructorCopy<Signal>>(from);
	add_constructor<ConstructorObjectMember<Signal>>({ "object", "signal" });

	add_constructor<ConstructorEmpty<Dictionary>>(none);
	add_constructor<ConstructorCopy<Dictionary>>(from);
	add_constructor<ConstructorTypedDictionary>({ "base", "key_type", "key_class_name", "key_script", "value_type",
			"value_class_name", "value_script" });

	add_constructor<ConstructorEmpty<Array>>(none);
	add_constructor<ConstructorCopy<Array>>(from);
	add_constructor<ConstructorTypedArray>({ "base", "type", "class_name", "script" });
	add_constructor<ConstructorArrayFromPacked<PackedByteArray>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedInt32Array>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedInt64Array>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedFloat32Array>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedFloat64Array>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedStringArray>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedVector2Array>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedVector3Array>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedColorArray>>(from);
	add_constructor<ConstructorArrayFromPacked<PackedVector4Array>>(from);

	add_packed_array_constructors<PackedByteArray>(from);
	add_packed_array_constructors<PackedInt32Array>(from);
	add_packed_array_constructors<PackedInt64Array>(from);
	add_packed_array_constructors<PackedFloat32Array>(from);
	add_packed_array_constructors<PackedFloat64Array>(from);
	add_packed_array_constructors<PackedStringArray>(from);
	add_packed_array_constructors<PackedVector2Array>(from);
	add_packed_array_constructors<PackedVector3Array>(from);
	add_packed_array_constructors<PackedColorArray>(from);
	add_packed_array_constructors<PackedVector4Array>(from);
}

// No scoring: the first record whose declared types accept the arguments under the strict test wins,
// even when a later one would match exactly.
void Variant::construct(Type p_type, Variant &r_base, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);

	for (const ConstructorRecord &record : construct_data[p_type]) {
		if (record.argument_count != p_argcount) {
			continue;
		}
		bool accepted = true;
		for (int i = 0; i < p_argcount; i++) {
			if (!can_convert_strict(p_args[i]->get_type(), record.get_argument_type(i))) {
				accepted = false;
				break;
			}
		}
		if (accepted) {
			record.construct(r_base, p_args, r_error);
			return;
		}
	}
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
}

Variant Variant::make_default(Type p_type) {
	Variant value;
	CallableCallError error;
	construct(p_type, value, nullptr, 0, error);
	return value;
}

int Variant::get_constructor_count(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	return int(construct_data[p_type].size());
}

Variant::ValidatedConstructorFunc Variant::get_validated_constructor(Type p_type, int p_constructor) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), nullptr);
	return constructor_record(p_type, p_constructor).validated_construct;
}

Variant::PtrConstructorFunc Variant::get_ptr_constructor(Type p_type, int p_constructor) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), nullptr);
	return constructor_record(p_type, p_constructor).ptr_construct;
}

int Variant::get_constructor_argument_count(Type p_type, int p_constructor) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), -1);
	return constructor_record(p_type, p_constructor).argument_count;
}

Variant::Type Variant::get_constructor_argument_type(Type p_type, int p_constructor, int p_argument) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), Variant::VARIANT_MAX);
	return constructor_record(p_type, p_constructor).get_argument_type(p_argument);
}

// The argument index is the caller's to keep below the argument count.
String Variant::get_constructor_argument_name(Type p_type, int p_constructor, int p_argument) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, String());
	ERR_FAIL_INDEX_V(p_constructor, (int)construct_data[p_type].size(), String());
	return constructor_record(p_type, p_constructor).arg_names[p_argument];
}

void Variant::get_constructor_list(Type p_type, List<MethodInfo> *r_list) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);

	MethodInfo info;
	info.name = get_type_name(p_type);
	info.return_val.type = p_type;
	info.flags = METHOD_FLAG_NORMAL;

	for (const ConstructorRecord &record : construct_data[p_type]) {
		info.arguments.clear();
		for (int i = 0; i < record.argument_count; i++) {
			PropertyInfo argument;
			argument.type = record.get_argument_type(i);
			argument.name = record.arg_names[i];
			info.arguments.push_back(argument);
		}
		r_list->push_back(info);
	}
}
