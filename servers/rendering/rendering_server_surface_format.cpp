// RenderingServer: offsets and strides of the packed mesh surface format.
#include "servers/rendering/rendering_server.h"

#include "core/os/error_macros.h"

namespace {

using namespace RenderingServerEnums;

uint32_t surface_index_width(int p_vertex_len) {
	return (p_vertex_len >= 1 && p_vertex_len <= 65536) ? 2 : 4;
}

// Bytes one element of slot p_slot takes in the streams.
uint32_t surface_element_size(uint64_t p_format, int p_slot) {
	const bool compressed = p_format & ARRAY_FLAG_COMPRESS_ATTRIBUTES;
	switch (p_slot) {
		case ARRAY_VERTEX:
			if (p_format & ARRAY_FLAG_USE_2D_VERTICES) {
				return 8;
			}
			return compressed ? 8 : 12;
		case ARRAY_NORMAL:
			return 4;
		case ARRAY_TANGENT:
			return compressed ? 0 : 4;
		case ARRAY_COLOR:
			return 4;
		case ARRAY_TEX_UV:
		case ARRAY_TEX_UV2:
			return compressed ? 4 : 8;
		case ARRAY_CUSTOM0:
		case ARRAY_CUSTOM1:
		case ARRAY_CUSTOM2:
		case ARRAY_CUSTOM3: {
			static constexpr uint32_t custom_sizes[ARRAY_CUSTOM_MAX] = { 4, 4, 4, 8, 4, 8, 12, 16 };
			const uint32_t custom = (p_format >> (ARRAY_FORMAT_CUSTOM_BASE + ARRAY_FORMAT_CUSTOM_BITS *
															(p_slot - ARRAY_CUSTOM0))) &
					ARRAY_FORMAT_CUSTOM_MASK;
			return custom_sizes[custom];
		}
		case ARRAY_BONES:
		case ARRAY_WEIGHTS:
			return (p_format & ARRAY_FLAG_USE_8_BONE_WEIGHTS) ? 16 : 8;
		default:
			return 0;
	}
}

} // namespace

void RenderingServer::mesh_surface_make_offsets_from_format(uint64_t p_format, int p_vertex_len, int p_index_len,
		uint32_t *r_offsets, uint32_t &r_vertex_element_size, uint32_t &r_normal_element_size,
		uint32_t &r_attrib_element_size, uint32_t &r_skin_element_size) const {
	r_vertex_element_size = 0;
	r_normal_element_size = 0;
	r_attrib_element_size = 0;
	r_skin_element_size = 0;
	uint32_t *size_accumulator = nullptr;

	for (int i = 0; i < ARRAY_MAX; i++) {
		r_offsets[i] = 0;
		if (i == ARRAY_VERTEX) {
			size_accumulator = &r_vertex_element_size;
		} else if (i == ARRAY_NORMAL) {
			size_accumulator = &r_normal_element_size;
		} else if (i == ARRAY_COLOR) {
			size_accumulator = &r_attrib_element_size;
		} else if (i == ARRAY_BONES) {
			size_accumulator = &r_skin_element_size;
		}
		if (!(p_format & (uint64_t(1) << i))) {
			continue;
		}
		if (i == ARRAY_INDEX) {
			if (p_index_len > 0) {
				r_offsets[i] = surface_index_width(p_vertex_len);
				continue;
			}
			ERR_PRINT("index_array_len==NO_INDEX_ARRAY");
			continue;
		}
		r_offsets[i] = *size_accumulator;
		if (i == ARRAY_NORMAL || i == ARRAY_TANGENT) {
			// Normals and tangents follow the whole position block in the vertex stream.
			r_offsets[i] += r_vertex_element_size * uint32_t(p_vertex_len);
		}
		*size_accumulator += surface_element_size(p_format, i);
	}
}

uint32_t RenderingServer::mesh_surface_get_format_offset(uint64_t p_format, int p_vertex_len,
		int p_array_index) const {
	ERR_FAIL_INDEX_V(p_array_index, RenderingServerEnums::ARRAY_MAX, 0);
	uint32_t offsets[ARRAY_MAX];
	uint32_t vertex_stride, normal_stride, attribute_stride, skin_stride;
	mesh_surface_make_offsets_from_format(p_format & ~uint64_t(ARRAY_FORMAT_INDEX), p_vertex_len, 0, offsets,
			vertex_stride, normal_stride, attribute_stride, skin_stride);
	return offsets[p_array_index];
}

#define SURFACE_FORMAT_STRIDE_GETTER(m_name, m_stride)                                                            \
	uint32_t RenderingServer::m_name(uint64_t p_format, int p_vertex_len) const {                                 \
		uint32_t offsets[ARRAY_MAX];                                                                              \
		uint32_t strides[4];                                                                                      \
		mesh_surface_make_offsets_from_format(p_format & ~uint64_t(ARRAY_FORMAT_INDEX), p_vertex_len, 0, offsets, \
				strides[0], strides[1], strides[2], strides[3]);                                                  \
		return strides[m_stride];                                                                                 \
	}

SURFACE_FORMAT_STRIDE_GETTER(mesh_surface_get_format_vertex_stride, 0)
SURFACE_FORMAT_STRIDE_GETTER(mesh_surface_get_format_normal_tangent_stride, 1)
SURFACE_FORMAT_STRIDE_GETTER(mesh_surface_get_format_attribute_stride, 2)
SURFACE_FORMAT_STRIDE_GETTER(mesh_surface_get_format_skin_stride, 3)

#undef SURFACE_FORMAT_STRIDE_GETTER

uint32_t RenderingServer::mesh_surface_get_format_index_stride(uint64_t p_format, int p_vertex_len) const {
	if (!(p_format & ARRAY_FORMAT_INDEX)) {
		return 0;
	}
	return surface_index_width(p_vertex_len);
}
