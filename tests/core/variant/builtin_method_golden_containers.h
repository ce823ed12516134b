// The method lists of the transforms, Basis, AABB, Projection, Dictionary, Array and the packed arrays, row by row in registration order:
// name, flags, result, argument types and default values, and the older signatures kept by hash.
#pragma once

#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <vector>

enum GoldenContainerKind {
	CONTAINER_CONST,
	CONTAINER_WRITE,
	CONTAINER_STATIC,
};

struct GoldenContainerRow {
	Variant::Type type;
	const char *name;
	GoldenContainerKind kind;
	bool has_return;
	// With has_return, NIL: a result of any type.
	Variant::Type returns;
	std::vector<Variant::Type> arguments;
	std::vector<Variant> defaults;
	bool vararg = false;
};

inline constexpr Variant::Type NO_RESULT = Variant::NIL;

inline std::vector<GoldenContainerRow> golden_dictionary_rows() {
	const Variant::Type D = Variant::DICTIONARY;
	return {
		{ D, "size", CONTAINER_CONST, true, Variant::INT, {}, {} },
		{ D, "is_empty", CONTAINER_CONST, true, Variant::BOOL, {}, {} },
		{ D, "clear", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ D, "assign", CONTAINER_WRITE, false, NO_RESULT, { D }, {} },
		{ D, "sort", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ D, "merge", CONTAINER_WRITE, false, NO_RESULT, { D, Variant::BOOL }, { false } },
		{ D, "merged", CONTAINER_CONST, true, D, { D, Variant::BOOL }, { false } },
		{ D, "has", CONTAINER_CONST, true, Variant::BOOL, { Variant::NIL }, {} },
		{ D, "has_all", CONTAINER_CONST, true, Variant::BOOL, { Variant::ARRAY }, {} },
		{ D, "find_key", CONTAINER_CONST, true, Variant::NIL, { Variant::NIL }, {} },
		{ D, "erase", CONTAINER_WRITE, true, Variant::BOOL, { Variant::NIL }, {} },
		{ D, "hash", CONTAINER_CONST, true, Variant::INT, {}, {} },
		{ D, "keys", CONTAINER_CONST, true, Variant::ARRAY, {}, {} },
		{ D, "values", CONTAINER_CONST, true, Variant::ARRAY, {}, {} },
		{ D, "duplicate", CONTAINER_CONST, true, D, { Variant::BOOL }, { false } },
		{ D, "duplicate_deep", CONTAINER_CONST, true, D, { Variant::INT }, { int64_t(1) } },
		{ D, "get", CONTAINER_CONST, true, Variant::NIL, { Variant::NIL, Variant::NIL }, { Variant() } },
		{ D, "get_or_add", CONTAINER_WRITE, true, Variant::NIL, { Variant::NIL, Variant::NIL }, { Variant() } },
		{ D, "set", CONTAINER_WRITE, true, Variant::BOOL, { Variant::NIL, Variant::NIL }, {} },
		{ D, "is_typed", CONTAINER_CONST, true, Variant::BOOL, {}, {} },
		{ D, "is_typed_key", CONTAINER_CONST, true, Variant::BOOL, {}, {} },
		{ D, "is_typed_value", CONTAINER_CONST, true, Variant::BOOL, {}, {} },
		{ D, "is_same_typed", CONTAINER_CONST, true, Variant::BOOL, { D }, {} },
		{ D, "is_same_typed_key", CONTAINER_CONST, true, Variant::BOOL, { D }, {} },
		{ D, "is_same_typed_value", CONTAINER_CONST, true, Variant::BOOL, { D }, {} },
		{ D, "get_typed_key_builtin", CONTAINER_CONST, true, Variant::INT, {}, {} },
		{ D, "get_typed_value_builtin", CONTAINER_CONST, true, Variant::INT, {}, {} },
		{ D, "get_typed_key_class_name", CONTAINER_CONST, true, Variant::STRING_NAME, {}, {} },
		{ D, "get_typed_value_class_name", CONTAINER_CONST, true, Variant::STRING_NAME, {}, {} },
		{ D, "get_typed_key_script", CONTAINER_CONST, true, Variant::NIL, {}, {} },
		{ D, "get_typed_value_script", CONTAINER_CONST, true, Variant::NIL, {}, {} },
		{ D, "make_read_only", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ D, "is_read_only", CONTAINER_CONST, true, Variant::BOOL, {}, {} },
		{ D, "recursive_equal", CONTAINER_CONST, true, Variant::BOOL, { D, Variant::INT }, {} },
	};
}

inline std::vector<GoldenContainerRow> golden_array_rows() {
	const Variant::Type A = Variant::ARRAY;
	const Variant::Type C = Variant::CALLABLE;
	const Variant::Type I = Variant::INT;
	const Variant::Type B = Variant::BOOL;
	const Variant::Type V = Variant::NIL;
	return {
		{ A, "size", CONTAINER_CONST, true, I, {}, {} },
		{ A, "is_empty", CONTAINER_CONST, true, B, {}, {} },
		{ A, "clear", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ A, "hash", CONTAINER_CONST, true, I, {}, {} },
		{ A, "assign", CONTAINER_WRITE, false, NO_RESULT, { A }, {} },
		{ A, "get", CONTAINER_CONST, true, V, { I }, {} },
		{ A, "set", CONTAINER_WRITE, false, NO_RESULT, { I, V }, {} },
		{ A, "push_back", CONTAINER_WRITE, false, NO_RESULT, { V }, {} },
		{ A, "push_front", CONTAINER_WRITE, false, NO_RESULT, { V }, {} },
		{ A, "append", CONTAINER_WRITE, false, NO_RESULT, { V }, {} },
		{ A, "append_array", CONTAINER_WRITE, false, NO_RESULT, { A }, {} },
		{ A, "resize", CONTAINER_WRITE, true, I, { I }, {} },
		{ A, "insert", CONTAINER_WRITE, true, I, { I, V }, {} },
		{ A, "remove_at", CONTAINER_WRITE, false, NO_RESULT, { I }, {} },
		{ A, "fill", CONTAINER_WRITE, false, NO_RESULT, { V }, {} },
		{ A, "erase", CONTAINER_WRITE, false, NO_RESULT, { V }, {} },
		{ A, "front", CONTAINER_CONST, true, V, {}, {} },
		{ A, "back", CONTAINER_CONST, true, V, {}, {} },
		{ A, "pick_random", CONTAINER_CONST, true, V, {}, {} },
		{ A, "find", CONTAINER_CONST, true, I, { V, I }, { int64_t(0) } },
		{ A, "find_custom", CONTAINER_CONST, true, I, { C, I }, { int64_t(0) } },
		{ A, "rfind", CONTAINER_CONST, true, I, { V, I }, { int64_t(-1) } },
		{ A, "rfind_custom", CONTAINER_CONST, true, I, { C, I }, { int64_t(-1) } },
		{ A, "count", CONTAINER_CONST, true, I, { V }, {} },
		{ A, "has", CONTAINER_CONST, true, B, { V }, {} },
		{ A, "pop_back", CONTAINER_WRITE, true, V, {}, {} },
		{ A, "pop_front", CONTAINER_WRITE, true, V, {}, {} },
		{ A, "pop_at", CONTAINER_WRITE, true, V, { I }, {} },
		{ A, "sort", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ A, "sort_custom", CONTAINER_WRITE, false, NO_RESULT, { C }, {} },
		{ A, "shuffle", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ A, "bsearch", CONTAINER_CONST, true, I, { V, B }, { true } },
		{ A, "bsearch_custom", CONTAINER_CONST, true, I, { V, C, B }, { true } },
		{ A, "reverse", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ A, "duplicate", CONTAINER_CONST, true, A, { B }, { false } },
		{ A, "duplicate_deep", CONTAINER_CONST, true, A, { I }, { int64_t(1) } },
		{ A, "slice", CONTAINER_CONST, true, A, { I, I, I, B }, { int64_t(2147483647), int64_t(1), false } },
		{ A, "filter", CONTAINER_CONST, true, A, { C }, {} },
		{ A, "map", CONTAINER_CONST, true, A, { C }, {} },
		{ A, "reduce", CONTAINER_CONST, true, V, { C, V }, { Variant() } },
		{ A, "any", CONTAINER_CONST, true, B, { C }, {} },
		{ A, "all", CONTAINER_CONST, true, B, { C }, {} },
		{ A, "max", CONTAINER_CONST, true, V, {}, {} },
		{ A, "min", CONTAINER_CONST, true, V, {}, {} },
		{ A, "is_typed", CONTAINER_CONST, true, B, {}, {} },
		{ A, "is_same_typed", CONTAINER_CONST, true, B, { A }, {} },
		{ A, "get_typed_builtin", CONTAINER_CONST, true, I, {}, {} },
		{ A, "get_typed_class_name", CONTAINER_CONST, true, Variant::STRING_NAME, {}, {} },
		{ A, "get_typed_script", CONTAINER_CONST, true, V, {}, {} },
		{ A, "make_read_only", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ A, "is_read_only", CONTAINER_CONST, true, B, {}, {} },
	};
}

// The ten packed types by type number, and the script type of one element of each.
inline constexpr Variant::Type golden_packed_types[] = { Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY,
	Variant::PACKED_INT64_ARRAY, Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY,
	Variant::PACKED_STRING_ARRAY, Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY,
	Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY };

inline Variant::Type golden_packed_element(Variant::Type p_type) {
	switch (p_type) {
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
			return Variant::INT;
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
			return Variant::FLOAT;
		case Variant::PACKED_STRING_ARRAY:
			return Variant::STRING;
		case Variant::PACKED_VECTOR2_ARRAY:
			return Variant::VECTOR2;
		case Variant::PACKED_VECTOR3_ARRAY:
			return Variant::VECTOR3;
		case Variant::PACKED_COLOR_ARRAY:
			return Variant::COLOR;
		default:
			return Variant::VECTOR4;
	}
}

// get, set, then the common methods; PackedByteArray has no to_byte_array but its own byte methods.
inline std::vector<GoldenContainerRow> golden_packed_common_rows(Variant::Type p_type) {
	const Variant::Type E = golden_packed_element(p_type);
	const Variant::Type I = Variant::INT;
	const Variant::Type B = Variant::BOOL;
	std::vector<GoldenContainerRow> rows = {
		{ p_type, "get", CONTAINER_CONST, true, E, { I }, {} },
		{ p_type, "set", CONTAINER_WRITE, false, NO_RESULT, { I, E }, {} },
		{ p_type, "size", CONTAINER_CONST, true, I, {}, {} },
		{ p_type, "is_empty", CONTAINER_CONST, true, B, {}, {} },
		{ p_type, "push_back", CONTAINER_WRITE, true, B, { E }, {} },
		{ p_type, "append", CONTAINER_WRITE, true, B, { E }, {} },
		{ p_type, "append_array", CONTAINER_WRITE, false, NO_RESULT, { p_type }, {} },
		{ p_type, "remove_at", CONTAINER_WRITE, false, NO_RESULT, { I }, {} },
		{ p_type, "insert", CONTAINER_WRITE, true, I, { I, E }, {} },
		{ p_type, "fill", CONTAINER_WRITE, false, NO_RESULT, { E }, {} },
		{ p_type, "resize", CONTAINER_WRITE, true, I, { I }, {} },
		{ p_type, "clear", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ p_type, "has", CONTAINER_CONST, true, B, { E }, {} },
		{ p_type, "reverse", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ p_type, "slice", CONTAINER_CONST, true, p_type, { I, I }, { int64_t(2147483647) } },
	};
	if (p_type != Variant::PACKED_BYTE_ARRAY) {
		rows.push_back({ p_type, "to_byte_array", CONTAINER_CONST, true, Variant::PACKED_BYTE_ARRAY, {}, {} });
	}
	const std::vector<GoldenContainerRow> tail = {
		{ p_type, "sort", CONTAINER_WRITE, false, NO_RESULT, {}, {} },
		{ p_type, "bsearch", CONTAINER_CONST, true, I, { E, B }, { true } },
		{ p_type, "duplicate", CONTAINER_CONST, true, p_type, {}, {} },
		{ p_type, "find", CONTAINER_CONST, true, I, { E, I }, { int64_t(0) } },
		{ p_type, "rfind", CONTAINER_CONST, true, I, { E, I }, { int64_t(-1) } },
		{ p_type, "count", CONTAINER_CONST, true, I, { E }, {} },
		{ p_type, "erase", CONTAINER_WRITE, true, B, { E }, {} },
	};
	rows.insert(rows.end(), tail.begin(), tail.end());
	return rows;
}

// The byte methods in their order after the common ones.
inline std::vector<GoldenContainerRow> golden_packed_byte_rows() {
	const Variant::Type P = Variant::PACKED_BYTE_ARRAY;
	const Variant::Type I = Variant::INT;
	const Variant::Type F = Variant::FLOAT;
	const Variant::Type B = Variant::BOOL;
	const Variant::Type S = Variant::STRING;
	std::vector<GoldenContainerRow> rows = {
		{ P, "get_string_from_ascii", CONTAINER_CONST, true, S, {}, {} },
		{ P, "get_string_from_utf8", CONTAINER_CONST, true, S, {}, {} },
		{ P, "get_string_from_utf16", CONTAINER_CONST, true, S, {}, {} },
		{ P, "get_string_from_utf32", CONTAINER_CONST, true, S, {}, {} },
		{ P, "get_string_from_wchar", CONTAINER_CONST, true, S, {}, {} },
		{ P, "get_string_from_multibyte_char", CONTAINER_CONST, true, S, { S }, { String() } },
		{ P, "hex_encode", CONTAINER_CONST, true, S, {}, {} },
		{ P, "compress", CONTAINER_CONST, true, P, { I }, { int64_t(0) } },
		{ P, "decompress", CONTAINER_CONST, true, P, { I, I }, { int64_t(0) } },
		{ P, "decompress_dynamic", CONTAINER_CONST, true, P, { I, I }, { int64_t(0) } },
	};
	for (const char *name : { "decode_u8", "decode_s8", "decode_u16", "decode_s16", "decode_u32", "decode_s32",
				 "decode_u64", "decode_s64" }) {
		rows.push_back({ P, name, CONTAINER_CONST, true, I, { I }, {} });
	}
	for (const char *name : { "decode_half", "decode_float", "decode_double" }) {
		rows.push_back({ P, name, CONTAINER_CONST, true, F, { I }, {} });
	}
	rows.push_back({ P, "has_encoded_var", CONTAINER_CONST, true, B, { I, B }, { false } });
	rows.push_back({ P, "decode_var", CONTAINER_CONST, true, Variant::NIL, { I, B }, { false } });
	rows.push_back({ P, "decode_var_size", CONTAINER_CONST, true, I, { I, B }, { false } });
	const std::pair<const char *, Variant::Type> reinterpretations[] = { { "to_int32_array", Variant::PACKED_INT32_ARRAY },
		{ "to_int64_array", Variant::PACKED_INT64_ARRAY }, { "to_float32_array", Variant::PACKED_FLOAT32_ARRAY },
		{ "to_float64_array", Variant::PACKED_FLOAT64_ARRAY }, { "to_vector2_array", Variant::PACKED_VECTOR2_ARRAY },
		{ "to_vector3_array", Variant::PACKED_VECTOR3_ARRAY }, { "to_vector4_array", Variant::PACKED_VECTOR4_ARRAY },
		{ "to_color_array", Variant::PACKED_COLOR_ARRAY } };
	for (const auto &[name, result] : reinterpretations) {
		rows.push_back({ P, name, CONTAINER_CONST, true, result, {}, {} });
	}
	for (const char *name : { "bswap16", "bswap32", "bswap64" }) {
		rows.push_back({ P, name, CONTAINER_WRITE, false, NO_RESULT, { I, I }, { int64_t(0), int64_t(-1) } });
	}
	for (const char *name : { "encode_u8", "encode_s8", "encode_u16", "encode_s16", "encode_u32", "encode_s32",
				 "encode_u64", "encode_s64" }) {
		rows.push_back({ P, name, CONTAINER_WRITE, false, NO_RESULT, { I, I }, {} });
	}
	for (const char *name : { "encode_half", "encode_float", "encode_double" }) {
		rows.push_back({ P, name, CONTAINER_WRITE, false, NO_RESULT, { I, F }, {} });
	}
	rows.push_back({ P, "encode_var", CONTAINER_WRITE, true, I, { I, Variant::NIL, B }, { false } });
	return rows;
}

inline std::vector<GoldenContainerRow> golden_transform_rows(Variant::Type p_type) {
	const Variant::Type F = Variant::FLOAT;
	const Variant::Type I = Variant::INT;
	const Variant::Type B = Variant::BOOL;
	const Variant::Type V2 = Variant::VECTOR2;
	const Variant::Type V3 = Variant::VECTOR3;
	const GoldenContainerKind C = CONTAINER_CONST;
	const GoldenContainerKind S = CONTAINER_STATIC;
	if (p_type == Variant::TRANSFORM2D) {
		const Variant::Type T = Variant::TRANSFORM2D;
		return { { T, "inverse", C, true, T, {}, {} }, { T, "affine_inverse", C, true, T, {}, {} },
			{ T, "get_rotation", C, true, F, {}, {} }, { T, "get_origin", C, true, V2, {}, {} },
			{ T, "get_scale", C, true, V2, {}, {} }, { T, "get_skew", C, true, F, {}, {} },
			{ T, "orthonormalized", C, true, T, {}, {} }, { T, "rotated", C, true, T, { F }, {} },
			{ T, "rotated_local", C, true, T, { F }, {} }, { T, "scaled", C, true, T, { V2 }, {} },
			{ T, "scaled_local", C, true, T, { V2 }, {} }, { T, "translated", C, true, T, { V2 }, {} },
			{ T, "translated_local", C, true, T, { V2 }, {} }, { T, "determinant", C, true, F, {}, {} },
			{ T, "basis_xform", C, true, V2, { V2 }, {} }, { T, "basis_xform_inv", C, true, V2, { V2 }, {} },
			{ T, "interpolate_with", C, true, T, { T, F }, {} }, { T, "is_conformal", C, true, B, {}, {} },
			{ T, "is_equal_approx", C, true, B, { T }, {} }, { T, "is_finite", C, true, B, {}, {} },
			{ T, "looking_at", C, true, T, { V2 }, { Vector2() } } };
	}
	if (p_type == Variant::BASIS) {
		const Variant::Type T = Variant::BASIS;
		return { { T, "inverse", C, true, T, {}, {} }, { T, "transposed", C, true, T, {}, {} },
			{ T, "orthonormalized", C, true, T, {}, {} }, { T, "determinant", C, true, F, {}, {} },
			{ T, "rotated", C, true, T, { V3, F }, {} }, { T, "scaled", C, true, T, { V3 }, {} },
			{ T, "scaled_local", C, true, T, { V3 }, {} }, { T, "get_scale", C, true, V3, {}, {} },
			{ T, "get_euler", C, true, V3, { I }, { int64_t(2) } }, { T, "tdotx", C, true, F, { V3 }, {} },
			{ T, "tdoty", C, true, F, { V3 }, {} }, { T, "tdotz", C, true, F, { V3 }, {} },
			{ T, "slerp", C, true, T, { T, F }, {} }, { T, "is_conformal", C, true, B, {}, {} },
			{ T, "is_equal_approx", C, true, B, { T }, {} }, { T, "is_finite", C, true, B, {}, {} },
			{ T, "is_orthonormal", C, true, B, {}, {} }, { T, "get_rotation_quaternion", C, true, Variant::QUATERNION, {}, {} },
			{ T, "looking_at", S, true, T, { V3, V3, B }, { Vector3(0, 1, 0), false } },
			{ T, "from_scale", S, true, T, { V3 }, {} }, { T, "from_euler", S, true, T, { V3, I }, { int64_t(2) } } };
	}
	if (p_type == Variant::AABB) {
		const Variant::Type T = Variant::AABB;
		return { { T, "abs", C, true, T, {}, {} }, { T, "get_center", C, true, V3, {}, {} },
			{ T, "get_volume", C, true, F, {}, {} }, { T, "has_volume", C, true, B, {}, {} },
			{ T, "has_surface", C, true, B, {}, {} }, { T, "has_point", C, true, B, { V3 }, {} },
			{ T, "is_equal_approx", C, true, B, { T }, {} }, { T, "is_finite", C, true, B, {}, {} },
			{ T, "intersects", C, true, B, { T }, {} }, { T, "encloses", C, true, B, { T }, {} },
			{ T, "intersects_plane", C, true, B, { Variant::PLANE }, {} }, { T, "intersection", C, true, T, { T }, {} },
			{ T, "merge", C, true, T, { T }, {} }, { T, "expand", C, true, T, { V3 }, {} },
			{ T, "grow", C, true, T, { F }, {} }, { T, "get_support", C, true, V3, { V3 }, {} },
			{ T, "get_longest_axis", C, true, V3, {}, {} }, { T, "get_longest_axis_index", C, true, I, {}, {} },
			{ T, "get_longest_axis_size", C, true, F, {}, {} }, { T, "get_shortest_axis", C, true, V3, {}, {} },
			{ T, "get_shortest_axis_index", C, true, I, {}, {} }, { T, "get_shortest_axis_size", C, true, F, {}, {} },
			{ T, "get_endpoint", C, true, V3, { I }, {} }, { T, "intersects_segment", C, true, Variant::NIL, { V3, V3 }, {} },
			{ T, "intersects_ray", C, true, Variant::NIL, { V3, V3 }, {} } };
	}
	if (p_type == Variant::TRANSFORM3D) {
		const Variant::Type T = Variant::TRANSFORM3D;
		return { { T, "inverse", C, true, T, {}, {} }, { T, "affine_inverse", C, true, T, {}, {} },
			{ T, "orthonormalized", C, true, T, {}, {} }, { T, "rotated", C, true, T, { V3, F }, {} },
			{ T, "rotated_local", C, true, T, { V3, F }, {} }, { T, "scaled", C, true, T, { V3 }, {} },
			{ T, "scaled_local", C, true, T, { V3 }, {} }, { T, "translated", C, true, T, { V3 }, {} },
			{ T, "translated_local", C, true, T, { V3 }, {} },
			{ T, "looking_at", C, true, T, { V3, V3, B }, { Vector3(0, 1, 0), false } },
			{ T, "interpolate_with", C, true, T, { T, F }, {} }, { T, "is_equal_approx", C, true, B, { T }, {} },
			{ T, "is_finite", C, true, B, {}, {} } };
	}
	const Variant::Type T = Variant::PROJECTION;
	return { { T, "create_depth_correction", S, true, T, { B }, {} },
		{ T, "create_light_atlas_rect", S, true, T, { Variant::RECT2 }, {} },
		{ T, "create_perspective", S, true, T, { F, F, F, F, B }, { false } },
		{ T, "create_perspective_hmd", S, true, T, { F, F, F, F, B, I, F, F }, {} },
		{ T, "create_for_hmd", S, true, T, { I, F, F, F, F, F, F, F }, {} },
		{ T, "create_orthogonal", S, true, T, { F, F, F, F, F, F }, {} },
		{ T, "create_orthogonal_aspect", S, true, T, { F, F, F, F, B }, { false } },
		{ T, "create_frustum", S, true, T, { F, F, F, F, F, F }, {} },
		{ T, "create_frustum_aspect", S, true, T, { F, F, V2, F, F, B }, { false } },
		{ T, "create_fit_aabb", S, true, T, { Variant::AABB }, {} }, { T, "determinant", C, true, F, {}, {} },
		{ T, "perspective_znear_adjusted", C, true, T, { F }, {} },
		{ T, "get_projection_plane", C, true, Variant::PLANE, { I }, {} }, { T, "flipped_y", C, true, T, {}, {} },
		{ T, "jitter_offseted", C, true, T, { V2 }, {} }, { T, "get_fovy", S, true, F, { F, F }, {} },
		{ T, "get_z_far", C, true, F, {}, {} }, { T, "get_z_near", C, true, F, {}, {} },
		{ T, "get_aspect", C, true, F, {}, {} }, { T, "get_fov", C, true, F, {}, {} },
		{ T, "is_orthogonal", C, true, B, {}, {} }, { T, "get_viewport_half_extents", C, true, V2, {}, {} },
		{ T, "get_far_plane_half_extents", C, true, V2, {}, {} }, { T, "inverse", C, true, T, {}, {} },
		{ T, "get_pixels_per_meter", C, true, I, { I }, {} }, { T, "get_lod_multiplier", C, true, F, {}, {} } };
}

inline std::vector<GoldenContainerRow> golden_path_rows(Variant::Type p_type) {
	const Variant::Type I = Variant::INT;
	const Variant::Type B = Variant::BOOL;
	const Variant::Type N = Variant::STRING_NAME;
	const GoldenContainerKind C = CONTAINER_CONST;
	if (p_type == Variant::RID) {
		return { { p_type, "is_valid", C, true, B, {}, {} }, { p_type, "get_id", C, true, I, {}, {} } };
	}
	const Variant::Type P = Variant::NODE_PATH;
	return { { P, "is_absolute", C, true, B, {}, {} }, { P, "get_name_count", C, true, I, {}, {} },
		{ P, "get_name", C, true, N, { I }, {} }, { P, "get_subname_count", C, true, I, {}, {} },
		{ P, "hash", C, true, I, {}, {} }, { P, "get_subname", C, true, N, { I }, {} },
		{ P, "get_concatenated_names", C, true, N, {}, {} }, { P, "get_concatenated_subnames", C, true, N, {}, {} },
		{ P, "slice", C, true, P, { I, I }, { int64_t(2147483647) } }, { P, "get_as_property_path", C, true, P, {}, {} },
		{ P, "is_empty", C, true, B, {}, {} } };
}

inline std::vector<GoldenContainerRow> golden_callable_rows(Variant::Type p_type) {
	const Variant::Type I = Variant::INT;
	const Variant::Type B = Variant::BOOL;
	const Variant::Type N = Variant::STRING_NAME;
	const Variant::Type A = Variant::ARRAY;
	const Variant::Type O = Variant::OBJECT;
	const GoldenContainerKind C = CONTAINER_CONST;
	if (p_type == Variant::SIGNAL) {
		const Variant::Type S = Variant::SIGNAL;
		return { { S, "is_null", C, true, B, {}, {} }, { S, "get_object", C, true, O, {}, {} },
			{ S, "get_object_id", C, true, I, {}, {} }, { S, "get_name", C, true, N, {}, {} },
			{ S, "connect", CONTAINER_WRITE, true, I, { Variant::CALLABLE, I }, { int64_t(0) } },
			{ S, "disconnect", CONTAINER_WRITE, false, NO_RESULT, { Variant::CALLABLE }, {} },
			{ S, "is_connected", C, true, B, { Variant::CALLABLE }, {} }, { S, "get_connections", C, true, A, {}, {} },
			{ S, "has_connections", C, true, B, {}, {} }, { S, "emit", C, false, NO_RESULT, {}, {}, true } };
	}
	const Variant::Type K = Variant::CALLABLE;
	return { { K, "create", CONTAINER_STATIC, true, K, { Variant::NIL, N }, {} }, { K, "callv", C, true, Variant::NIL, { A }, {} },
		{ K, "is_null", C, true, B, {}, {} }, { K, "is_custom", C, true, B, {}, {} }, { K, "is_standard", C, true, B, {}, {} },
		{ K, "is_valid", C, true, B, {}, {} }, { K, "get_object", C, true, O, {}, {} },
		{ K, "get_object_id", C, true, I, {}, {} }, { K, "get_method", C, true, N, {}, {} },
		{ K, "get_argument_count", C, true, I, {}, {} }, { K, "get_bound_arguments_count", C, true, I, {}, {} },
		{ K, "get_bound_arguments", C, true, A, {}, {} }, { K, "get_unbound_arguments_count", C, true, I, {}, {} },
		{ K, "hash", C, true, I, {}, {} }, { K, "bindv", CONTAINER_WRITE, true, K, { A }, {} },
		{ K, "unbind", C, true, K, { I }, {} }, { K, "call", C, true, Variant::NIL, {}, {}, true },
		{ K, "call_deferred", C, false, NO_RESULT, {}, {}, true }, { K, "rpc", C, false, NO_RESULT, {}, {}, true },
		{ K, "rpc_id", C, false, NO_RESULT, { I }, {}, true }, { K, "bind", C, true, K, {}, {}, true } };
}

inline std::vector<GoldenContainerRow> golden_container_rows_of(Variant::Type p_type) {
	if (p_type == Variant::CALLABLE || p_type == Variant::SIGNAL) {
		return golden_callable_rows(p_type);
	}
	if (p_type == Variant::RID || p_type == Variant::NODE_PATH) {
		return golden_path_rows(p_type);
	}
	if (p_type == Variant::TRANSFORM2D || p_type == Variant::BASIS || p_type == Variant::AABB ||
			p_type == Variant::TRANSFORM3D || p_type == Variant::PROJECTION) {
		return golden_transform_rows(p_type);
	}
	if (p_type == Variant::DICTIONARY) {
		return golden_dictionary_rows();
	}
	if (p_type == Variant::ARRAY) {
		return golden_array_rows();
	}
	std::vector<GoldenContainerRow> rows = golden_packed_common_rows(p_type);
	if (p_type == Variant::PACKED_BYTE_ARRAY) {
		const std::vector<GoldenContainerRow> bytes = golden_packed_byte_rows();
		rows.insert(rows.end(), bytes.begin(), bytes.end());
	}
	return rows;
}

// The signature hash: the four flags, the result type when there is one, the count and each type.
inline uint32_t golden_container_hash(const GoldenContainerRow &p_row, bool p_const) {
	uint32_t hash = hash_murmur3_one_32(p_const);
	hash = hash_murmur3_one_32(p_row.kind == CONTAINER_STATIC, hash);
	hash = hash_murmur3_one_32(p_row.vararg, hash);
	hash = hash_murmur3_one_32(p_row.has_return, hash);
	if (p_row.has_return) {
		hash = hash_murmur3_one_32(uint32_t(p_row.returns), hash);
	}
	hash = hash_murmur3_one_32(uint32_t(p_row.arguments.size()), hash);
	for (Variant::Type argument : p_row.arguments) {
		hash = hash_murmur3_one_32(uint32_t(argument), hash);
	}
	return hash_fmix32(hash);
}

inline uint32_t golden_container_hash(const GoldenContainerRow &p_row) {
	return golden_container_hash(p_row, p_row.kind == CONTAINER_CONST);
}
