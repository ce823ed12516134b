// RenderingServer: packing one surface's attribute arrays into the vertex, attribute, skin and index streams.
#include "servers/rendering/rendering_server.h"

#include "core/math/basis.h"
#include "servers/rendering/rendering_server_surface_encoding.h"
#include "core/math/rect2.h"
#include "core/os/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using namespace RenderingServerEnums;

// x · 65535 truncated into [0, 65535], in the precision of the source; NaN gives 0.
template <typename F>
uint16_t surface_pack_unorm16(F p_value) {
	const F scaled = p_value * F(65535);
	if (!(scaled > F(0))) {
		return 0;
	}
	if (scaled >= F(65535)) {
		return 65535;
	}
	return uint16_t(scaled);
}

uint8_t surface_pack_color_byte(float p_value) {
	const double scaled = double(p_value) * 255.0;
	if (!(scaled > 0.0)) {
		return 0;
	}
	return scaled >= 255.0 ? 255 : uint8_t(scaled);
}

// Non-finite or zero-length vectors become zero rather than NaN.
Vector3 surface_pack_normalize(const Vector3 &p_vector) {
	if (!std::isfinite(p_vector.x) || !std::isfinite(p_vector.y) || !std::isfinite(p_vector.z)) {
		return Vector3();
	}
	const real_t length = p_vector.length();
	if (length == 0) {
		return Vector3();
	}
	return p_vector / length;
}

// The tangent made up for a normal when the surface carries none.
Vector3 surface_pack_made_up_tangent(const Vector3 &p_normal) {
	const Vector3 other(p_normal.z, -p_normal.x, p_normal.y);
	return surface_pack_normalize(other.cross(surface_pack_normalize(p_normal)));
}

void surface_pack_write_u16_pair(uint8_t *p_to, uint16_t p_a, uint16_t p_b) {
	const uint16_t pair[2] = { p_a, p_b };
	std::memcpy(p_to, pair, sizeof(pair));
}

void surface_pack_octahedral(uint8_t *p_to, const Vector3 &p_direction) {
	const Vector2 code = p_direction.octahedron_encode();
	surface_pack_write_u16_pair(p_to, surface_pack_unorm16(code.x), surface_pack_unorm16(code.y));
}

void surface_pack_plain_tangent(uint8_t *p_to, const Vector3 &p_tangent, float p_sign) {
	const bool negative = p_sign < 0 || std::isnan(p_sign);
	const Vector2 code = p_tangent.octahedron_encode_with_sign(negative ? -1.0f : 1.0f);
	uint16_t x = surface_pack_unorm16(code.x);
	const uint16_t y = surface_pack_unorm16(code.y);
	if (x == 0 && y == 65535) {
		x = 65535; // (0, 65535) decodes to the same direction with the wrong sign
	}
	surface_pack_write_u16_pair(p_to, x, y);
}

// The tangent frame as an axis and the angle value that also carries the binormal sign.
float surface_pack_tangent_frame(const Vector3 &p_normal, const Vector3 &p_tangent, float p_sign, Vector3 &r_axis) {
	const Vector3 normal = surface_pack_normalize(p_normal);
	const Vector3 tangent = surface_pack_normalize(p_tangent);
	const Vector3 binormal = surface_pack_normalize(normal.cross(tangent));
	Basis frame;
	frame.rows[0] = tangent;
	frame.rows[1] = binormal;
	frame.rows[2] = normal;
	real_t angle = 0;
	frame.get_axis_angle(r_axis, angle);
	double value = double(angle) / std::numbers::pi;
	if (p_sign < 0) {
		value = std::clamp((1.0 - value) * 0.5, 0.0, 0.49999);
	} else {
		value = std::clamp(value * 0.5 + 0.5, 0.500008, 1.0);
	}
	return float(value);
}

// The largest absolute coordinate per component, and whether any lies below 0.
Vector2 surface_pack_uv_extent(const Vector<Vector2> &p_uvs, int p_count, bool &r_negative) {
	Vector2 maximum;
	Vector2 minimum;
	const int count = p_uvs.size() < p_count ? int(p_uvs.size()) : p_count;
	for (int i = 0; i < count; i++) {
		const Vector2 &uv = p_uvs[i];
		maximum.x = uv.x > maximum.x ? uv.x : maximum.x;
		maximum.y = uv.y > maximum.y ? uv.y : maximum.y;
		minimum.x = uv.x < minimum.x ? uv.x : minimum.x;
		minimum.y = uv.y < minimum.y ? uv.y : minimum.y;
	}
	r_negative = r_negative || minimum.x < 0 || minimum.y < 0;
	return Vector2(std::fmax(std::fabs(maximum.x), std::fabs(minimum.x)),
			std::fmax(std::fabs(maximum.y), std::fabs(minimum.y)));
}

bool surface_pack_out_of_unit(const Vector2 &p_extent) {
	return !(p_extent.x <= 1.0f) || !(p_extent.y <= 1.0f);
}

uint16_t surface_pack_uv_component(float p_value, float p_scale, bool p_scaled) {
	return p_scaled ? surface_pack_unorm16(p_value / p_scale + 0.5f) : surface_pack_unorm16(p_value);
}

} // namespace

Error RenderingServer::_surface_set_data(const Array &p_arrays, uint64_t p_format, const uint32_t *p_offsets,
		uint32_t p_vertex_stride, uint32_t p_normal_stride, uint32_t p_attrib_stride, uint32_t p_skin_stride,
		Vector<uint8_t> &r_vertex_array, Vector<uint8_t> &r_attrib_array, Vector<uint8_t> &r_skin_array,
		int p_vertex_array_len, Vector<uint8_t> &r_index_array, int p_index_array_len, AABB &r_aabb,
		Vector<AABB> &r_bone_aabb, Vector4 &r_uv_scale) const {
	uint8_t *vw = r_vertex_array.ptrw();
	uint8_t *aw = r_attrib_array.ptrw();
	uint8_t *sw = r_skin_array.ptrw();
	uint8_t *iw = r_index_array.is_empty() ? nullptr : r_index_array.ptrw();
	const bool compressed = p_format & ARRAY_FLAG_COMPRESS_ATTRIBUTES;
	const int32_t bone_count = (p_format & ARRAY_FLAG_USE_8_BONE_WEIGHTS) ? 8 : 4;
	int max_bone = 0;

	if (compressed && (p_format & (ARRAY_FORMAT_TEX_UV | ARRAY_FORMAT_TEX_UV2))) {
		bool negative = false;
		Vector2 uv_extent;
		Vector2 uv2_extent;
		if (p_format & ARRAY_FORMAT_TEX_UV) {
			uv_extent = surface_pack_uv_extent(p_arrays[ARRAY_TEX_UV], p_vertex_array_len, negative);
		}
		if (p_format & ARRAY_FORMAT_TEX_UV2) {
			uv2_extent = surface_pack_uv_extent(p_arrays[ARRAY_TEX_UV2], p_vertex_array_len, negative);
		}
		if (negative || surface_pack_out_of_unit(uv_extent) || surface_pack_out_of_unit(uv2_extent)) {
			r_uv_scale = Vector4(uv_extent.x * 2, uv_extent.y * 2, uv2_extent.x * 2, uv2_extent.y * 2);
		} else {
			r_uv_scale = Vector4();
		}
	}

	for (int ai = 0; ai < ARRAY_MAX; ai++) {
		if (!(p_format & (uint64_t(1) << ai))) {
			continue;
		}
		switch (ai) {
			case ARRAY_VERTEX: {
				if (p_format & ARRAY_FLAG_USE_2D_VERTICES) {
					const Vector<Vector2> array = p_arrays[ai];
					ERR_FAIL_COND_V(array.size() != p_vertex_array_len, ERR_INVALID_PARAMETER);
					Rect2 bounds;
					for (int i = 0; i < p_vertex_array_len; i++) {
						const float position[2] = { array[i].x, array[i].y };
						std::memcpy(&vw[p_offsets[ai] + i * p_vertex_stride], position, sizeof(position));
						bounds = i == 0 ? Rect2(array[i], surface_min_size_2d) : bounds.expand(array[i]);
					}
					r_aabb = AABB(Vector3(bounds.position.x, bounds.position.y, 0),
							Vector3(bounds.size.x, bounds.size.y, 0));
					break;
				}
				const Vector<Vector3> array = p_arrays[ai];
				ERR_FAIL_COND_V(array.size() != p_vertex_array_len, ERR_INVALID_PARAMETER);
				Vector3 minimum;
				Vector3 maximum;
				for (int i = 0; i < p_vertex_array_len; i++) {
					minimum = i == 0 ? array[i] : minimum.min(array[i]);
					maximum = i == 0 ? array[i] : maximum.max(array[i]);
				}
				r_aabb = AABB(minimum, (maximum - minimum).max(surface_min_size_3d));
				if (!compressed) {
					for (int i = 0; i < p_vertex_array_len; i++) {
						const float position[3] = { array[i].x, array[i].y, array[i].z };
						std::memcpy(&vw[p_offsets[ai] + i * p_vertex_stride], position, sizeof(position));
					}
					break;
				}
				Vector<Vector3> normal_array;
				Vector<float> tangents32;
				Vector<double> tangents64;
				Variant::Type tangent_type = Variant::NIL;
				const bool with_normals = p_format & ARRAY_FORMAT_NORMAL;
				if (with_normals) {
					ERR_FAIL_COND_V(p_arrays[RenderingServerEnums::ARRAY_NORMAL].get_type() != Variant::PACKED_VECTOR3_ARRAY,
							ERR_INVALID_PARAMETER);
					normal_array = p_arrays[ARRAY_NORMAL];
					ERR_FAIL_COND_V(normal_array.size() != p_vertex_array_len, ERR_INVALID_PARAMETER);
					tangent_type = p_arrays[ARRAY_TANGENT].get_type();
					ERR_FAIL_COND_V(tangent_type != Variant::PACKED_FLOAT32_ARRAY &&
									tangent_type != Variant::PACKED_FLOAT64_ARRAY && tangent_type != Variant::NIL,
							ERR_INVALID_PARAMETER);
					if (tangent_type == Variant::PACKED_FLOAT32_ARRAY) {
						const Vector<float> tangent_array = p_arrays[ARRAY_TANGENT];
						ERR_FAIL_COND_V(tangent_array.size() != p_vertex_array_len * 4, ERR_INVALID_PARAMETER);
						tangents32 = tangent_array;
					} else if (tangent_type == Variant::PACKED_FLOAT64_ARRAY) {
						const Vector<double> tangent_array = p_arrays[ARRAY_TANGENT];
						ERR_FAIL_COND_V(tangent_array.size() != p_vertex_array_len * 4, ERR_INVALID_PARAMETER);
						tangents64 = tangent_array;
					}
				}
				for (int i = 0; i < p_vertex_array_len; i++) {
					uint16_t angle_value = 0;
					if (with_normals) {
						Vector3 tangent;
						float sign = 1.0f;
						if (tangent_type == Variant::PACKED_FLOAT32_ARRAY) {
							tangent = Vector3(tangents32[i * 4], tangents32[i * 4 + 1], tangents32[i * 4 + 2]);
							sign = tangents32[i * 4 + 3];
						} else if (tangent_type == Variant::PACKED_FLOAT64_ARRAY) {
							tangent = Vector3(float(tangents64[i * 4]), float(tangents64[i * 4 + 1]),
									float(tangents64[i * 4 + 2]));
							sign = float(tangents64[i * 4 + 3]);
						} else {
							tangent = surface_pack_made_up_tangent(normal_array[i]);
						}
						Vector3 axis;
						const float value = surface_pack_tangent_frame(normal_array[i], tangent, sign, axis);
						surface_pack_octahedral(&vw[p_offsets[ARRAY_NORMAL] + i * p_normal_stride], axis);
						angle_value = surface_pack_unorm16(value);
					}
					const Vector3 relative = (array[i] - r_aabb.position) / r_aabb.size;
					const uint16_t position[4] = { surface_pack_unorm16(relative.x), surface_pack_unorm16(relative.y),
						surface_pack_unorm16(relative.z), angle_value };
					std::memcpy(&vw[p_offsets[ai] + i * p_vertex_stride], position, sizeof(position));
				}
			} break;
			case ARRAY_NORMAL: {
				if (compressed) {
					break; // written with the positions
				}
				ERR_FAIL_COND_V(p_arrays[ai].get_type() != Variant::PACKED_VECTOR3_ARRAY, ERR_INVALID_PARAMETER);
				const Vector<Vector3> array = p_arrays[ai];
				ERR_FAIL_COND_V(array.size() != p_vertex_array_len, ERR_INVALID_PARAMETER);
				for (int i = 0; i < p_vertex_array_len; i++) {
					surface_pack_octahedral(&vw[p_offsets[ai] + i * p_normal_stride], array[i]);
				}
			} break;
			case ARRAY_TANGENT: {
				if (compressed) {
					break;
				}
				const Variant::Type type = p_arrays[ai].get_type();
				ERR_FAIL_COND_V(type != Variant::PACKED_FLOAT32_ARRAY && type != Variant::PACKED_FLOAT64_ARRAY &&
								type != Variant::NIL,
						ERR_INVALID_PARAMETER);
				if (type == Variant::PACKED_FLOAT32_ARRAY) {
					const Vector<float> array = p_arrays[ai];
					ERR_FAIL_COND_V(array.size() != p_vertex_array_len * 4, ERR_INVALID_PARAMETER);
					for (int i = 0; i < p_vertex_array_len; i++) {
						surface_pack_plain_tangent(&vw[p_offsets[ai] + i * p_normal_stride],
								Vector3(array[i * 4], array[i * 4 + 1], array[i * 4 + 2]), array[i * 4 + 3]);
					}
				} else if (type == Variant::PACKED_FLOAT64_ARRAY) {
					const Vector<double> array = p_arrays[ai];
					ERR_FAIL_COND_V(array.size() != p_vertex_array_len * 4, ERR_INVALID_PARAMETER);
					for (int i = 0; i < p_vertex_array_len; i++) {
						surface_pack_plain_tangent(&vw[p_offsets[ai] + i * p_normal_stride],
								Vector3(float(array[i * 4]), float(array[i * 4 + 1]), float(array[i * 4 + 2])),
								float(array[i * 4 + 3]));
					}
				} else {
					ERR_FAIL_COND_V(p_arrays[RenderingServerEnums::ARRAY_NORMAL].get_type() != Variant::PACKED_VECTOR3_ARRAY,
							ERR_INVALID_PARAMETER);
					const Vector<Vector3> normal_array = p_arrays[ARRAY_NORMAL];
					ERR_FAIL_COND_V(normal_array.size() != p_vertex_array_len, ERR_INVALID_PARAMETER);
					for (int i = 0; i < p_vertex_array_len; i++) {
						surface_pack_plain_tangent(&vw[p_offsets[ai] + i * p_normal_stride],
								surface_pack_made_up_tangent(normal_array[i]), 1.0f);
					}
				}
			} break;
			case ARRAY_COLOR: {
				ERR_FAIL_COND_V(p_arrays[ai].get_type() != Variant::PACKED_COLOR_ARRAY, ERR_INVALID_PARAMETER);
				const Vector<Color> array = p_arrays[ai];
				ERR_FAIL_COND_V(array.size() != p_vertex_array_len, ERR_INVALID_PARAMETER);
				for (int i = 0; i < p_vertex_array_len; i++) {
					const uint8_t color[4] = { surface_pack_color_byte(array[i].r), surface_pack_color_byte(array[i].g),
						surface_pack_color_byte(array[i].b), surface_pack_color_byte(array[i].a) };
					std::memcpy(&aw[p_offsets[ai] + i * p_attrib_stride], color, sizeof(color));
				}
			} break;
			case ARRAY_TEX_UV:
			case ARRAY_TEX_UV2: {
				ERR_FAIL_COND_V(p_arrays[ai].get_type() != Variant::PACKED_VECTOR3_ARRAY &&
								p_arrays[ai].get_type() != Variant::PACKED_VECTOR2_ARRAY,
						ERR_INVALID_PARAMETER);
				const Vector<Vector2> array = p_arrays[ai];
				ERR_FAIL_COND_V(array.size() != p_vertex_array_len, ERR_INVALID_PARAMETER);
				const bool scaled = !r_uv_scale.is_zero_approx();
				const float scale_x = ai == ARRAY_TEX_UV ? r_uv_scale.x : r_uv_scale.z;
				const float scale_y = ai == ARRAY_TEX_UV ? r_uv_scale.y : r_uv_scale.w;
				for (int i = 0; i < p_vertex_array_len; i++) {
					uint8_t *to = &aw[p_offsets[ai] + i * p_attrib_stride];
					if (compressed) {
						surface_pack_write_u16_pair(to, surface_pack_uv_component(array[i].x, scale_x, scaled),
								surface_pack_uv_component(array[i].y, scale_y, scaled));
					} else {
						const float uv[2] = { array[i].x, array[i].y };
						std::memcpy(to, uv, sizeof(uv));
					}
				}
			} break;
			case ARRAY_CUSTOM0:
			case ARRAY_CUSTOM1:
			case ARRAY_CUSTOM2:
			case ARRAY_CUSTOM3: {
				const uint32_t custom = (p_format >> (ARRAY_FORMAT_CUSTOM_BASE +
															 ARRAY_FORMAT_CUSTOM_BITS * (ai - ARRAY_CUSTOM0))) &
						ARRAY_FORMAT_CUSTOM_MASK;
				if (custom <= ARRAY_CUSTOM_RGBA_HALF) {
					ERR_FAIL_COND_V(p_arrays[ai].get_type() != Variant::PACKED_BYTE_ARRAY, ERR_INVALID_PARAMETER);
					const Vector<uint8_t> array = p_arrays[ai];
					const int32_t bytes = custom == ARRAY_CUSTOM_RGBA_HALF ? 8 : 4;
					if (bytes == 4) {
						ERR_FAIL_COND_V(array.size() != p_vertex_array_len * 4, ERR_INVALID_PARAMETER);
					} else {
						ERR_FAIL_COND_V(array.size() != p_vertex_array_len * 8, ERR_INVALID_PARAMETER);
					}
					for (int i = 0; i < p_vertex_array_len; i++) {
						std::memcpy(&aw[p_offsets[ai] + i * p_attrib_stride], &array.ptr()[i * bytes], bytes);
					}
					break;
				}
				ERR_FAIL_COND_V(p_arrays[ai].get_type() != Variant::PACKED_FLOAT32_ARRAY, ERR_INVALID_PARAMETER);
				const Vector<float> array = p_arrays[ai];
				const int32_t s = int32_t(custom) - ARRAY_CUSTOM_RGBA_HALF;
				ERR_FAIL_COND_V(array.size() != p_vertex_array_len * s, ERR_INVALID_PARAMETER);
				for (int i = 0; i < p_vertex_array_len; i++) {
					std::memcpy(&aw[p_offsets[ai] + i * p_attrib_stride], &array.ptr()[i * s], sizeof(float) * s);
				}
			} break;
			case ARRAY_WEIGHTS: {
				const Variant::Type type = p_arrays[ai].get_type();
				ERR_FAIL_COND_V(type != Variant::PACKED_FLOAT32_ARRAY && type != Variant::PACKED_FLOAT64_ARRAY,
						ERR_INVALID_PARAMETER);
				// The product is formed in the precision of the source array.
				const auto write_weights = [&](const auto &array) {
					for (int i = 0; i < p_vertex_array_len * bone_count; i++) {
						const uint16_t weight = surface_pack_unorm16(array[i]);
						std::memcpy(&sw[p_offsets[ai] + (i / bone_count) * p_skin_stride + (i % bone_count) * 2],
								&weight, 2);
					}
				};
				if (type == Variant::PACKED_FLOAT32_ARRAY) {
					const Vector<float> array = p_arrays[ai];
					ERR_FAIL_COND_V(array.size() != (int32_t)(p_vertex_array_len * bone_count), ERR_INVALID_PARAMETER);
					write_weights(array);
				} else {
					const Vector<double> array = p_arrays[ai];
					ERR_FAIL_COND_V(array.size() != (int32_t)(p_vertex_array_len * bone_count), ERR_INVALID_PARAMETER);
					write_weights(array);
				}
			} break;
			case ARRAY_BONES: {
				ERR_FAIL_COND_V(p_arrays[ai].get_type() != Variant::PACKED_INT32_ARRAY &&
								p_arrays[ai].get_type() != Variant::PACKED_FLOAT32_ARRAY,
						ERR_INVALID_PARAMETER);
				const Vector<int32_t> array = p_arrays[ai];
				ERR_FAIL_COND_V(array.size() != (int32_t)(p_vertex_array_len * bone_count), ERR_INVALID_PARAMETER);
				for (int i = 0; i < p_vertex_array_len * bone_count; i++) {
					const uint16_t bone = uint16_t(array[i] & 0xFFFF);
					max_bone = bone > max_bone ? bone : max_bone;
					std::memcpy(&sw[p_offsets[ai] + (i / bone_count) * p_skin_stride + (i % bone_count) * 2], &bone, 2);
				}
			} break;
			case ARRAY_INDEX: {
				ERR_FAIL_NULL_V(iw, ERR_INVALID_DATA);
				ERR_FAIL_COND_V(p_index_array_len <= 0, ERR_INVALID_DATA);
				ERR_FAIL_COND_V(p_arrays[ai].get_type() != Variant::PACKED_INT32_ARRAY, ERR_INVALID_PARAMETER);
				const Vector<int32_t> indices = p_arrays[ai];
				ERR_FAIL_COND_V(indices.is_empty(), ERR_INVALID_PARAMETER);
				ERR_FAIL_COND_V(indices.size() != p_index_array_len, ERR_INVALID_PARAMETER);
				const bool narrow = p_vertex_array_len >= 1 && p_vertex_array_len <= 65536;
				for (int i = 0; i < p_index_array_len; i++) {
					surface_write_index(iw, i, indices[i], narrow);
				}
			} break;
			default:
				break;
		}
	}

	if (!(p_format & ARRAY_FORMAT_BONES)) {
		return OK;
	}
	// Bone bounds: one box per bone over the positions that bone moves.
	const int total_bones = max_bone + 1;
	const bool first = r_bone_aabb.is_empty();
	r_bone_aabb.resize(total_bones);
	AABB *bone_boxes = r_bone_aabb.ptrw();
	if (first) {
		for (int i = 0; i < total_bones; i++) {
			bone_boxes[i].size = Vector3(-1, -1, -1);
		}
	}
	const Vector<Vector3> vertices = p_arrays[ARRAY_VERTEX];
	const Vector<int32_t> bones = p_arrays[ARRAY_BONES];
	const Vector<float> weights = p_arrays[ARRAY_WEIGHTS];
	bool any_valid = false;
	if (vertices.size() > 0 && bones.size() == vertices.size() * bone_count && weights.size() == bones.size()) {
		for (int64_t v = 0; v < vertices.size(); v++) {
			for (int j = 0; j < bone_count; j++) {
				const int64_t influence = v * bone_count + j;
				if (weights[influence] == 0) {
					continue;
				}
				const int idx = bones[influence];
				ERR_FAIL_INDEX_V(idx, total_bones, ERR_INVALID_DATA);
				if (bone_boxes[idx].size.x < 0) {
					bone_boxes[idx] = AABB(vertices[v], surface_min_size_3d);
					any_valid = true;
				} else {
					bone_boxes[idx].expand_to(vertices[v]);
				}
			}
		}
	}
	if (!any_valid && first) {
		r_bone_aabb.clear();
	}
	return OK;
}
