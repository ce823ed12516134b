// JSON: the typed encoding of native values as JSON-compatible trees, and its decoder.
#include "core/io/json.h"

#include "core/io/resource_loader.h"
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
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_format.h"
#include "core/variant/variant_internal.h"

#include <cmath>
#include <limits>

namespace {

Variant json_from_native(const Variant &p_variant, bool p_full_objects, int p_depth);
Variant json_to_native(const Variant &p_json, bool p_allow_objects, int p_depth);

Dictionary type_dictionary(Variant::Type p_type) {
	Dictionary ret;
	ret["type"] = Variant::get_type_name(p_type);
	return ret;
}

Dictionary with_args(Variant::Type p_type, const Array &p_args) {
	Dictionary ret = type_dictionary(p_type);
	ret["args"] = p_args;
	return ret;
}

// The components of a value stored as consecutive 32-bit numbers.
template <typename T, typename E>
Array component_args(const T &p_value) {
	const E *components = reinterpret_cast<const E *>(&p_value);
	Array args;
	for (size_t i = 0; i < sizeof(T) / sizeof(E); i++) {
		if constexpr (std::is_floating_point_v<E>) {
			args.push_back(double(components[i]));
		} else {
			args.push_back(int64_t(components[i]));
		}
	}
	return args;
}

template <typename T, typename E>
Array packed_component_args(const Vector<T> &p_array) {
	Array args;
	const E *components = reinterpret_cast<const E *>(p_array.ptr());
	const int64_t count = p_array.size() * int64_t(sizeof(T) / sizeof(E));
	for (int64_t i = 0; i < count; i++) {
		if constexpr (std::is_floating_point_v<E>) {
			args.push_back(double(components[i]));
		} else {
			args.push_back(int64_t(components[i]));
		}
	}
	return args;
}

Array basis_args(const Basis &p_basis) {
	Array args;
	for (int column = 0; column < 3; column++) {
		for (int row = 0; row < 3; row++) {
			args.push_back(double(p_basis.rows[row][column]));
		}
	}
	return args;
}

bool _encode_container_type(Dictionary &r_dict, const String &p_key, const ContainerElementType &p_type,
		bool p_full_objects) {
	if (p_type.builtin == Variant::NIL) {
		return true;
	}
	if (p_type.script.is_valid()) {
		ERR_FAIL_COND_V(!p_full_objects, false);
		const Ref<Resource> script = p_type.script;
		const String path = script.is_valid() ? script->get_path() : String();
		ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), false,
				"Failed to encode a path to a custom script for a container type.");
		r_dict[p_key] = path;
		return true;
	}
	if (p_type.class_name != StringName()) {
		ERR_FAIL_COND_V(!p_full_objects, false);
		r_dict[p_key] = String(p_type.class_name);
		return true;
	}
	r_dict[p_key] = Variant::get_type_name(p_type.builtin);
	return true;
}

[[gnu::noinline]] Variant encode_object(const Variant &p_variant, bool p_full_objects, int p_depth) {
	ERR_FAIL_COND_V(!p_full_objects, Variant());
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, Variant(), "Variant is too deep. Bailing.");
	Object *obj = p_variant.get_validated_object();
	if (obj == nullptr) {
		return Variant();
	}
	if (!ClassDB::can_instantiate(obj->get_class_name())) {
		ERR_REPORT("Condition \"!ClassDB::can_instantiate(obj->get_class())\" is true. Returning: Variant()");
		return Variant();
	}
	List<PropertyInfo> properties;
	obj->get_property_list(&properties);
	Array props;
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		Variant value;
		if (property.name == "script") {
			const Ref<Resource> script = obj->get_script();
			if (script.is_valid()) {
				const String path = script->get_path();
				ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), Variant(),
						"Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = obj->get(property.name);
		}
		props.push_back(property.name);
		props.push_back(json_from_native(value, true, p_depth + 1));
	}
	Dictionary ret;
	ret["type"] = String(obj->get_class_name());
	ret["props"] = props;
	return ret;
}

[[gnu::noinline]] Variant encode_dictionary(const Dictionary &p_dictionary, bool p_full_objects, int p_depth) {
	Dictionary ret = type_dictionary(Variant::DICTIONARY);
	if (!_encode_container_type(ret, "key_type", p_dictionary.key_element_type(), p_full_objects) ||
			!_encode_container_type(ret, "value_type", p_dictionary.value_element_type(), p_full_objects)) {
		return Variant();
	}
	Array args;
	ret["args"] = args;
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");
	for (const KeyValue<Variant, Variant> &entry : p_dictionary) {
		args.push_back(json_from_native(entry.key, p_full_objects, p_depth + 1));
		args.push_back(json_from_native(entry.value, p_full_objects, p_depth + 1));
	}
	return ret;
}

// The type dictionary of a typed array around its element list; null when the type is refused.
[[gnu::noinline]] Variant typed_array_wrapper(const Array &p_array, const Array &p_args, bool p_full_objects) {
	Dictionary typed = type_dictionary(Variant::ARRAY);
	if (!_encode_container_type(typed, "elem_type", p_array.get_element_type(), p_full_objects)) {
		return Variant();
	}
	typed["args"] = p_args;
	return typed;
}

[[gnu::noinline]] Variant encode_array(const Array &p_array, bool p_full_objects, int p_depth) {
	Array args;
	Variant ret = args;
	if (p_array.is_typed()) {
		ret = typed_array_wrapper(p_array, args, p_full_objects);
		if (ret.get_type() == Variant::NIL) {
			return ret;
		}
	}
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");
	for (const Variant &element : p_array) {
		args.push_back(json_from_native(element, p_full_objects, p_depth + 1));
	}
	return ret;
}

// Everything but arrays, dictionaries and objects; out of line so that the recursive path keeps
// small frames (deep values recurse on engine threads, whose stacks are 1 MiB).
[[gnu::noinline]] Variant json_from_native_leaf(const Variant &p_variant) {
	const Variant *v = &p_variant;
	switch (p_variant.get_type()) {
		case Variant::NIL:
		case Variant::BOOL:
			return p_variant;
		case Variant::INT:
			return "i:" + String(p_variant);
		case Variant::FLOAT:
			return "f:" + String(p_variant);
		case Variant::STRING:
			return "s:" + String(p_variant);
		case Variant::STRING_NAME:
			return "sn:" + String(p_variant);
		case Variant::NODE_PATH:
			return "np:" + String(p_variant);
		case Variant::VECTOR2: return with_args(Variant::VECTOR2, component_args<Vector2, float>(*VariantInternal::get<Vector2>(v)));
		case Variant::VECTOR2I: return with_args(Variant::VECTOR2I, component_args<Vector2i, int32_t>(*VariantInternal::get<Vector2i>(v)));
		case Variant::RECT2: return with_args(Variant::RECT2, component_args<Rect2, float>(*VariantInternal::get<Rect2>(v)));
		case Variant::RECT2I: return with_args(Variant::RECT2I, component_args<Rect2i, int32_t>(*VariantInternal::get<Rect2i>(v)));
		case Variant::VECTOR3: return with_args(Variant::VECTOR3, component_args<Vector3, float>(*VariantInternal::get<Vector3>(v)));
		case Variant::VECTOR3I: return with_args(Variant::VECTOR3I, component_args<Vector3i, int32_t>(*VariantInternal::get<Vector3i>(v)));
		case Variant::TRANSFORM2D: return with_args(Variant::TRANSFORM2D, component_args<Transform2D, float>(*VariantInternal::get<Transform2D>(v)));
		case Variant::VECTOR4: return with_args(Variant::VECTOR4, component_args<Vector4, float>(*VariantInternal::get<Vector4>(v)));
		case Variant::VECTOR4I: return with_args(Variant::VECTOR4I, component_args<Vector4i, int32_t>(*VariantInternal::get<Vector4i>(v)));
		case Variant::PLANE: return with_args(Variant::PLANE, component_args<Plane, float>(*VariantInternal::get<Plane>(v)));
		case Variant::QUATERNION: return with_args(Variant::QUATERNION, component_args<Quaternion, float>(*VariantInternal::get<Quaternion>(v)));
		case Variant::AABB: return with_args(Variant::AABB, component_args<::AABB, float>(*VariantInternal::get<::AABB>(v)));
		case Variant::BASIS: return with_args(Variant::BASIS, basis_args(*VariantInternal::get<Basis>(v)));
		case Variant::TRANSFORM3D: {
			const Transform3D &transform = *VariantInternal::get<Transform3D>(v);
			Array args = basis_args(transform.basis);
			args.push_back(double(transform.origin.x));
			args.push_back(double(transform.origin.y));
			args.push_back(double(transform.origin.z));
			return with_args(Variant::TRANSFORM3D, args);
		}
		case Variant::PROJECTION: return with_args(Variant::PROJECTION, component_args<Projection, float>(*VariantInternal::get<Projection>(v)));
		case Variant::COLOR: return with_args(Variant::COLOR, component_args<Color, float>(*VariantInternal::get<Color>(v)));
		case Variant::RID:
		case Variant::CALLABLE:
		case Variant::SIGNAL:
			return type_dictionary(p_variant.get_type());
		case Variant::OBJECT:
		case Variant::DICTIONARY:
		case Variant::ARRAY:
			break;
		case Variant::PACKED_BYTE_ARRAY: return with_args(Variant::PACKED_BYTE_ARRAY, packed_component_args<uint8_t, uint8_t>(*VariantInternal::get<PackedByteArray>(v)));
		case Variant::PACKED_INT32_ARRAY: return with_args(Variant::PACKED_INT32_ARRAY, packed_component_args<int32_t, int32_t>(*VariantInternal::get<PackedInt32Array>(v)));
		case Variant::PACKED_INT64_ARRAY: return with_args(Variant::PACKED_INT64_ARRAY, packed_component_args<int64_t, int64_t>(*VariantInternal::get<PackedInt64Array>(v)));
		case Variant::PACKED_FLOAT32_ARRAY: return with_args(Variant::PACKED_FLOAT32_ARRAY, packed_component_args<float, float>(*VariantInternal::get<PackedFloat32Array>(v)));
		case Variant::PACKED_FLOAT64_ARRAY: return with_args(Variant::PACKED_FLOAT64_ARRAY, packed_component_args<double, double>(*VariantInternal::get<PackedFloat64Array>(v)));
		case Variant::PACKED_STRING_ARRAY: return with_args(Variant::PACKED_STRING_ARRAY, Array(p_variant));
		case Variant::PACKED_VECTOR2_ARRAY: return with_args(Variant::PACKED_VECTOR2_ARRAY, packed_component_args<Vector2, float>(*VariantInternal::get<PackedVector2Array>(v)));
		case Variant::PACKED_VECTOR3_ARRAY: return with_args(Variant::PACKED_VECTOR3_ARRAY, packed_component_args<Vector3, float>(*VariantInternal::get<PackedVector3Array>(v)));
		case Variant::PACKED_COLOR_ARRAY: return with_args(Variant::PACKED_COLOR_ARRAY, packed_component_args<Color, float>(*VariantInternal::get<PackedColorArray>(v)));
		case Variant::PACKED_VECTOR4_ARRAY: return with_args(Variant::PACKED_VECTOR4_ARRAY, packed_component_args<Vector4, float>(*VariantInternal::get<PackedVector4Array>(v)));
		case Variant::VARIANT_MAX:
			break;
	}
	ERR_FAIL_V_MSG(Variant(), vformat("Unhandled Variant type \"%s\".", Variant::get_type_name(p_variant.get_type())));
}

Variant json_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	switch (p_variant.get_type()) {
		case Variant::OBJECT:
			return encode_object(p_variant, p_full_objects, p_depth);
		case Variant::DICTIONARY:
			return encode_dictionary(*VariantInternal::get<Dictionary>(&p_variant), p_full_objects, p_depth);
		case Variant::ARRAY:
			return encode_array(*VariantInternal::get<Array>(&p_variant), p_full_objects, p_depth);
		default:
			return json_from_native_leaf(p_variant);
	}
}

// ---- Decoding ----

bool _decode_container_type(const Dictionary &p_dict, const String &p_key, ContainerElementType &r_type,
		bool p_allow_objects) {
	if (!p_dict.has(p_key)) {
		return true;
	}
	const String type_name = p_dict[p_key];
	const Variant::Type builtin = Variant::get_type_by_name(type_name);
	if (builtin != Variant::VARIANT_MAX && builtin != Variant::OBJECT) {
		r_type.builtin = builtin;
		return true;
	}
	if (builtin == Variant::OBJECT || ClassDB::class_exists(StringName(type_name))) {
		ERR_FAIL_COND_V(!p_allow_objects, false);
		r_type.builtin = Variant::OBJECT;
		r_type.class_name = StringName(type_name);
		return true;
	}
	if (type_name.begins_with("res://")) {
		ERR_FAIL_COND_V(!p_allow_objects, false);
		ERR_FAIL_COND_V_MSG(!ResourceLoader::exists(type_name, "Script"), false,
				vformat("Invalid script path \"%s\".", type_name));
		const Ref<Script> script = ResourceLoader::load(type_name, "Script");
		ERR_FAIL_COND_V_MSG(script.is_null(), false, vformat("Can't load script at path \"%s\".", type_name));
		r_type.builtin = Variant::OBJECT;
		r_type.class_name = script->get_instance_base_type();
		r_type.script = script;
		return true;
	}
	ERR_FAIL_V_MSG(false, vformat("Invalid type \"%s\".", type_name));
}

template <typename T, typename E>
Variant decode_components(const Array &args) {
	T value;
	E *components = reinterpret_cast<E *>(&value);
	for (size_t i = 0; i < sizeof(T) / sizeof(E); i++) {
		components[i] = E(args[int(i)]);
	}
	return value;
}

template <typename T, typename E>
Variant decode_packed(const Array &args) {
	constexpr int group = int(sizeof(T) / sizeof(E));
	Vector<T> array;
	array.resize(args.size() / group);
	E *components = reinterpret_cast<E *>(array.ptrw());
	for (int i = 0; i < args.size(); i++) {
		if constexpr (std::is_same_v<E, uint8_t>) {
			components[i] = uint8_t(int64_t(args[i]));
		} else {
			components[i] = E(args[i]);
		}
	}
	return array;
}

Basis decode_basis(const Array &args, int p_offset) {
	Basis basis;
	for (int column = 0; column < 3; column++) {
		for (int row = 0; row < 3; row++) {
			basis.rows[row][column] = float(args[p_offset + column * 3 + row]);
		}
	}
	return basis;
}

// The math types: exactly the component count of the type.
#define JSON_DECODE_FIXED(m_type, m_count, m_expression)     \
	{                                                        \
		ERR_FAIL_COND_V(!dict.has("args"), Variant());       \
		const Array args = dict["args"];                     \
		ERR_FAIL_COND_V(args.size() != (m_count), Variant()); \
		return m_expression;                                 \
	}

#define JSON_DECODE_GROUPED(m_group, m_expression)              \
	{                                                           \
		ERR_FAIL_COND_V(!dict.has("args"), Variant());          \
		const Array args = dict["args"];                        \
		ERR_FAIL_COND_V(args.size() % (m_group) != 0, Variant()); \
		return m_expression;                                    \
	}

[[gnu::noinline]] Variant decode_object(const Dictionary &dict, const String &p_type_name, bool p_allow_objects,
		int p_depth) {
	ERR_FAIL_COND_V_MSG(!ClassDB::class_exists(StringName(p_type_name)), Variant(),
			vformat("Invalid type \"%s\".", p_type_name));
	ERR_FAIL_COND_V(!p_allow_objects, Variant());
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, Variant(), "Variant is too deep. Bailing.");
	ERR_FAIL_COND_V(!dict.has("props"), Variant());
	const Array props = dict["props"];
	ERR_FAIL_COND_V(props.size() % 2 != 0, Variant());
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(dict["type"]), Variant());
	Object *obj = ClassDB::instantiate(StringName(p_type_name));
	ERR_FAIL_NULL_V(obj, Variant());

	Ref<RefCounted> reference;
	Variant ret;
	if (obj->is_ref_counted()) {
		reference = Ref<RefCounted>(static_cast<RefCounted *>(obj));
		ret = reference;
	} else {
		ret = obj;
	}
	auto abandon = [&]() {
		if (reference.is_null()) {
			memdelete(obj);
		}
		return Variant();
	};
	for (int i = 0; i < props.size() / 2; i++) {
		const StringName name = props[i * 2];
		const Variant value = json_to_native(props[i * 2 + 1], true, p_depth + 1);
		if (name != StringName("script") || value.get_type() == Variant::NIL) {
			obj->set(name, value);
			continue;
		}
		const String path = value;
		if (path.is_empty() || !path.begins_with("res://") || !ResourceLoader::exists(path, "Script")) {
			ERR_REPORT("Condition \"path.is_empty() || !path.begins_with(\"res://\") || !ResourceLoader::exists(path, "
					   "\"Script\")\" is true. Returning: Variant()",
					vformat("Invalid script path \"%s\".", path));
			return abandon();
		}
		const Ref<Script> script = ResourceLoader::load(path, "Script");
		if (script.is_null()) {
			ERR_REPORT("Condition \"script.is_null()\" is true. Returning: Variant()",
					vformat("Can't load script at path \"%s\".", path));
			return abandon();
		}
		obj->set_script(Variant(script.ptr()));
	}
	return ret;
}

[[gnu::noinline]] Variant decode_typed_container(const Dictionary &dict, Variant::Type p_type, bool p_allow_objects,
		int p_depth) {
	ERR_FAIL_COND_V(!dict.has("args"), Variant());
	const Array args = dict["args"];
	if (p_type == Variant::DICTIONARY) {
		ERR_FAIL_COND_V(args.size() % (2) != 0, Variant());
		ContainerElementType key_type;
		ContainerElementType value_type;
		if (!_decode_container_type(dict, "key_type", key_type, p_allow_objects) ||
				!_decode_container_type(dict, "value_type", value_type, p_allow_objects)) {
			return Variant();
		}
		Dictionary ret;
		if (key_type.builtin != Variant::NIL || value_type.builtin != Variant::NIL) {
			ret.set_typed(key_type, value_type);
		}
		ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");
		for (int i = 0; i < args.size() / 2; i++) {
			ret[json_to_native(args[i * 2], p_allow_objects, p_depth + 1)] =
					json_to_native(args[i * 2 + 1], p_allow_objects, p_depth + 1);
		}
		return ret;
	}
	ContainerElementType element_type;
	if (!_decode_container_type(dict, "elem_type", element_type, p_allow_objects)) {
		return Variant();
	}
	Array ret;
	if (element_type.builtin != Variant::NIL) {
		ret.set_typed(element_type);
	}
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");
	ret.resize(args.size());
	for (int i = 0; i < args.size(); i++) {
		ret[i] = json_to_native(args[i], p_allow_objects, p_depth + 1);
	}
	return ret;
}

[[gnu::noinline]] Variant decode_type_dictionary(const Dictionary &dict, bool p_allow_objects, int p_depth) {
	ERR_FAIL_COND_V(!dict.has("type"), Variant());
	const String type_name = dict["type"];
	const Variant::Type type = Variant::get_type_by_name(type_name);
	switch (type) {
		case Variant::NIL:
		case Variant::BOOL:
			ERR_FAIL_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" is JSON-compliant.", "type", type_name));
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::STRING:
		case Variant::STRING_NAME:
		case Variant::NODE_PATH:
			ERR_FAIL_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" must be represented as a string.",
											  "type", type_name));
		case Variant::VECTOR2: JSON_DECODE_FIXED(Vector2, 2, (decode_components<Vector2, float>(args)))
		case Variant::VECTOR2I: JSON_DECODE_FIXED(Vector2i, 2, (decode_components<Vector2i, int32_t>(args)))
		case Variant::RECT2: JSON_DECODE_FIXED(Rect2, 4, (decode_components<Rect2, float>(args)))
		case Variant::RECT2I: JSON_DECODE_FIXED(Rect2i, 4, (decode_components<Rect2i, int32_t>(args)))
		case Variant::VECTOR3: JSON_DECODE_FIXED(Vector3, 3, (decode_components<Vector3, float>(args)))
		case Variant::VECTOR3I: JSON_DECODE_FIXED(Vector3i, 3, (decode_components<Vector3i, int32_t>(args)))
		case Variant::TRANSFORM2D: JSON_DECODE_FIXED(Transform2D, 6, (decode_components<Transform2D, float>(args)))
		case Variant::VECTOR4: JSON_DECODE_FIXED(Vector4, 4, (decode_components<Vector4, float>(args)))
		case Variant::VECTOR4I: JSON_DECODE_FIXED(Vector4i, 4, (decode_components<Vector4i, int32_t>(args)))
		case Variant::PLANE: JSON_DECODE_FIXED(Plane, 4, (decode_components<Plane, float>(args)))
		case Variant::QUATERNION: JSON_DECODE_FIXED(Quaternion, 4, (decode_components<Quaternion, float>(args)))
		case Variant::AABB: JSON_DECODE_FIXED(::AABB, 6, (decode_components<::AABB, float>(args)))
		case Variant::BASIS: JSON_DECODE_FIXED(Basis, 9, Variant(decode_basis(args, 0)))
		case Variant::TRANSFORM3D:
			JSON_DECODE_FIXED(Transform3D, 12,
					Variant(Transform3D(decode_basis(args, 0), Vector3(float(args[9]), float(args[10]), float(args[11])))))
		case Variant::PROJECTION: JSON_DECODE_FIXED(Projection, 16, (decode_components<Projection, float>(args)))
		case Variant::COLOR: JSON_DECODE_FIXED(Color, 4, (decode_components<Color, float>(args)))
		case Variant::RID:
			return ::RID();
		case Variant::CALLABLE:
			return Callable();
		case Variant::SIGNAL:
			return Signal();
		case Variant::DICTIONARY:
		case Variant::ARRAY:
			return decode_typed_container(dict, type, p_allow_objects, p_depth);
		case Variant::PACKED_BYTE_ARRAY: JSON_DECODE_GROUPED(1, (decode_packed<uint8_t, uint8_t>(args)))
		case Variant::PACKED_INT32_ARRAY: JSON_DECODE_GROUPED(1, (decode_packed<int32_t, int32_t>(args)))
		case Variant::PACKED_INT64_ARRAY: JSON_DECODE_GROUPED(1, (decode_packed<int64_t, int64_t>(args)))
		case Variant::PACKED_FLOAT32_ARRAY: JSON_DECODE_GROUPED(1, (decode_packed<float, float>(args)))
		case Variant::PACKED_FLOAT64_ARRAY: JSON_DECODE_GROUPED(1, (decode_packed<double, double>(args)))
		case Variant::PACKED_STRING_ARRAY: {
			ERR_FAIL_COND_V(!dict.has("args"), Variant());
			const Array args = dict["args"];
			PackedStringArray strings;
			for (const Variant &element : args) {
				strings.push_back(String(element));
			}
			return strings;
		}
		case Variant::PACKED_VECTOR2_ARRAY: JSON_DECODE_GROUPED(2, (decode_packed<Vector2, float>(args)))
		case Variant::PACKED_VECTOR3_ARRAY: JSON_DECODE_GROUPED(3, (decode_packed<Vector3, float>(args)))
		case Variant::PACKED_COLOR_ARRAY: JSON_DECODE_GROUPED(4, (decode_packed<Color, float>(args)))
		case Variant::PACKED_VECTOR4_ARRAY: JSON_DECODE_GROUPED(4, (decode_packed<Vector4, float>(args)))
		default:
			return decode_object(dict, type_name, p_allow_objects, p_depth);
	}
}

Variant decode_prefixed_string(const String &p_string) {
	if (p_string.begins_with("i:")) {
		return String::to_int(p_string.get_data() + 2);
	}
	if (p_string.begins_with("f:")) {
		const String number = p_string.substr(2);
		if (number == "inf") {
			return std::numeric_limits<double>::infinity();
		}
		if (number == "-inf") {
			return -std::numeric_limits<double>::infinity();
		}
		if (number == "nan") {
			return std::numeric_limits<double>::quiet_NaN();
		}
		return number.to_float();
	}
	if (p_string.begins_with("s:")) {
		return p_string.substr(2);
	}
	if (p_string.begins_with("sn:")) {
		return StringName(p_string.substr(3));
	}
	if (p_string.begins_with("np:")) {
		return NodePath(p_string.substr(3));
	}
	ERR_FAIL_V_MSG(Variant(), "Invalid string, the type prefix is not recognized.");
}

[[gnu::noinline]] Variant decode_plain_array(const Array &p_source, bool p_allow_objects, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, Array(), "Variant is too deep. Bailing.");
	Array ret;
	ret.resize(p_source.size());
	for (int i = 0; i < p_source.size(); i++) {
		ret[i] = json_to_native(p_source[i], p_allow_objects, p_depth + 1);
	}
	return ret;
}

// Containers go straight to their decoder, past the large switch of the other types.
[[gnu::noinline]] Variant decode_dictionary_form(const Dictionary &dict, bool p_allow_objects, int p_depth) {
	const Variant *type = dict.getptr("type");
	if (type != nullptr && type->get_type() == Variant::STRING) {
		const String &name = *VariantInternal::get<String>(type);
		if (name == "Dictionary") {
			return decode_typed_container(dict, Variant::DICTIONARY, p_allow_objects, p_depth);
		}
		if (name == "Array") {
			return decode_typed_container(dict, Variant::ARRAY, p_allow_objects, p_depth);
		}
	}
	return decode_type_dictionary(dict, p_allow_objects, p_depth);
}

Variant json_to_native(const Variant &p_json, bool p_allow_objects, int p_depth) {
	switch (p_json.get_type()) {
		case Variant::NIL:
		case Variant::BOOL:
			return p_json;
		case Variant::STRING:
			return decode_prefixed_string(*VariantInternal::get<String>(&p_json));
		case Variant::ARRAY:
			return decode_plain_array(*VariantInternal::get<Array>(&p_json), p_allow_objects, p_depth);
		case Variant::DICTIONARY:
			return decode_dictionary_form(*VariantInternal::get<Dictionary>(&p_json), p_allow_objects, p_depth);
		default:
			ERR_FAIL_V_MSG(Variant(),
					vformat("Variant type \"%s\" is not JSON-compliant.", Variant::get_type_name(p_json.get_type())));
	}
}

} // namespace

Variant JSON::from_native(const Variant &p_variant, bool p_full_objects) {
	return json_from_native(p_variant, p_full_objects, 0);
}

Variant JSON::to_native(const Variant &p_json, bool p_allow_objects) {
	return json_to_native(p_json, p_allow_objects, 0);
}
