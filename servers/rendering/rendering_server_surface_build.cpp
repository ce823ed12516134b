// RenderingServer: building a packed surface record from attribute arrays, blend shapes and LODs.
#include "servers/rendering/rendering_server.h"

#include "core/os/error_macros.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"
#include "servers/rendering/rendering_server_surface_encoding.h"
#include "servers/rendering/rendering_server_types.h"


namespace {

using namespace RenderingServerEnums;

// The level-of-detail index buffers, ascending by key; bad entries are reported and skipped.
Vector<RenderingServerTypes::SurfaceData::LodLevel> surface_build_lods(const Dictionary &p_lods, int p_vertex_count,
		int p_index_array_len) {
	Vector<RenderingServerTypes::SurfaceData::LodLevel> lods;
	LocalVector<Variant> key_list;
	p_lods.get_key_list(key_list);
	Array keys;
	for (const Variant &key : key_list) {
		keys.push_back(key);
	}
	keys.sort();
	const int index_array_len = p_index_array_len;
	for (int k = 0; k < keys.size(); k++) {
		const float distance = keys[k];
		ERR_CONTINUE(distance <= 0.0);
		const Vector<int32_t> indices = p_lods[keys[k]];
		ERR_CONTINUE(indices.is_empty());
		const uint32_t index_count = uint32_t(indices.size());
		ERR_CONTINUE(index_count >= (uint32_t)index_array_len);
		RenderingServerTypes::SurfaceData::LodLevel lod;
		lod.edge_length = distance;
		const bool narrow = p_vertex_count <= 65536;
		lod.index_data.resize(int64_t(index_count) * (narrow ? 2 : 4));
		uint8_t *to = lod.index_data.ptrw();
		for (uint32_t i = 0; i < index_count; i++) {
			surface_write_index(to, i, indices[i], narrow);
		}
		lods.push_back(lod);
	}
	return lods;
}

} // namespace

Error RenderingServer::mesh_create_surface_data_from_arrays(RenderingServerTypes::SurfaceData *r_surface_data,
		RenderingServerEnums::PrimitiveType p_primitive, const Array &p_arrays, const Array &p_blend_shapes,
		const Dictionary &p_lods, uint64_t p_compress_format) {
	ERR_FAIL_INDEX_V(p_primitive, RenderingServerEnums::PRIMITIVE_MAX, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(p_arrays.size() != RenderingServerEnums::ARRAY_MAX, ERR_INVALID_PARAMETER);

	uint64_t format = 0;
	int array_len = 0;
	int index_array_len = 0;
	for (int i = 0; i < ARRAY_MAX; i++) {
		if (p_arrays[i].get_type() == Variant::NIL) {
			continue;
		}
		format |= uint64_t(1) << i;
		if (i == ARRAY_VERTEX) {
			const Variant::Type type = p_arrays[i].get_type();
			if (type == Variant::PACKED_VECTOR3_ARRAY) {
				ERR_FAIL_COND_V(p_compress_format & RenderingServerEnums::ARRAY_FLAG_USE_2D_VERTICES,
						ERR_INVALID_PARAMETER);
				array_len = int(Vector<Vector3>(p_arrays[i]).size());
			} else if (type == Variant::PACKED_VECTOR2_ARRAY) {
				array_len = int(Vector<Vector2>(p_arrays[i]).size());
				format |= ARRAY_FLAG_USE_2D_VERTICES;
			} else {
				ERR_FAIL_V_MSG(ERR_INVALID_DATA, "Vertex array must be a PackedVector2Array or PackedVector3Array.");
			}
			ERR_FAIL_COND_V(array_len == 0, ERR_INVALID_DATA);
		} else if (i == ARRAY_NORMAL) {
			if (p_arrays[ARRAY_TANGENT].get_type() == Variant::NIL) {
				format |= ARRAY_FORMAT_TANGENT; // made up from the normals when packed
			}
		} else if (i == ARRAY_BONES) {
			if (p_arrays[i].get_type() != Variant::PACKED_INT32_ARRAY) {
				ERR_FAIL_V_MSG(ERR_INVALID_DATA, "Bones array must be a PackedInt32Array.");
			}
			const int64_t bone_len = Vector<int32_t>(p_arrays[i]).size();
			if (Vector<Vector3>(p_arrays[ARRAY_VERTEX]).size() == bone_len / 8) {
				format |= ARRAY_FLAG_USE_8_BONE_WEIGHTS;
			}
		} else if (i == ARRAY_INDEX) {
			index_array_len = int(Vector<int32_t>(p_arrays[i]).size());
		}
	}

	for (int i = 0; i < p_blend_shapes.size(); i++) {
		const Array blend_shape = p_blend_shapes[i];
		uint64_t bsformat = 0;
		for (int j = 0; j < blend_shape.size(); j++) {
			if (blend_shape[j].get_type() != Variant::NIL) {
				bsformat |= uint64_t(1) << j;
			}
		}
		if (bsformat & ARRAY_FORMAT_NORMAL) {
			bsformat |= ARRAY_FORMAT_TANGENT;
		}
		ERR_FAIL_COND_V_MSG(bsformat != (format & RenderingServerEnums::ARRAY_FORMAT_BLEND_SHAPE_MASK),
				ERR_INVALID_PARAMETER,
				"Blend shape format must match the main array format for Vertex, Normal and Tangent arrays.");
	}

	const uint64_t version_field = uint64_t(ARRAY_FLAG_FORMAT_VERSION_MASK) << ARRAY_FLAG_FORMAT_VERSION_SHIFT;
	const uint64_t slot_bits = (uint64_t(1) << ARRAY_FORMAT_CUSTOM_BASE) - 1;
	format |= p_compress_format & ~slot_bits;
	format = (format & ~version_field) | ARRAY_FLAG_FORMAT_CURRENT_VERSION;

	uint32_t offsets[ARRAY_MAX];
	uint32_t vertex_element_size, normal_element_size, attrib_element_size, skin_element_size;
	mesh_surface_make_offsets_from_format(format, array_len, index_array_len, offsets, vertex_element_size,
			normal_element_size, attrib_element_size, skin_element_size);

	if (!(format & ARRAY_FORMAT_VERTEX) && !(format & ARRAY_FLAG_USES_EMPTY_VERTEX_ARRAY)) {
		ERR_PRINT("Mesh created without vertex array. This mesh will not be visible with the default shader. If using "
				  "an empty vertex array is intentional, create the mesh with the "
				  "RSE::ARRAY_FLAG_USES_EMPTY_VERTEX_ARRAY flag to silence this error.");
		format |= ARRAY_FLAG_USES_EMPTY_VERTEX_ARRAY;
	}

	if ((format & ARRAY_FLAG_COMPRESS_ATTRIBUTES) && (format & (ARRAY_FORMAT_NORMAL | ARRAY_FORMAT_TANGENT))) {
		ERR_FAIL_COND_V_MSG(!(format & RenderingServerEnums::ARRAY_FORMAT_VERTEX), ERR_INVALID_PARAMETER,
				"Can't use compression flag 'RSE::ARRAY_FLAG_COMPRESS_ATTRIBUTES' while using normals or tangents "
				"without vertex array.");
		ERR_FAIL_COND_V_MSG(!(format & RenderingServerEnums::ARRAY_FORMAT_NORMAL), ERR_INVALID_PARAMETER,
				"Can't use compression flag 'RSE::ARRAY_FLAG_COMPRESS_ATTRIBUTES' while using tangents without normal "
				"array.");
	}
	// The packer, reader and upgrade disagree on blend shapes of 2D or compressed surfaces, and
	// would write past a block: refused rather than stored in a layout nobody reads back.
	ERR_FAIL_COND_V_MSG(!p_blend_shapes.is_empty() &&
					(format & (ARRAY_FLAG_USE_2D_VERTICES | ARRAY_FLAG_COMPRESS_ATTRIBUTES)),
			ERR_INVALID_PARAMETER, "Blend shapes are not supported on 2D or compressed surfaces.");
	// Nothing would write the normal slot of a compressed 2D surface.
	ERR_FAIL_COND_V_MSG((format & ARRAY_FLAG_USE_2D_VERTICES) && (format & ARRAY_FLAG_COMPRESS_ATTRIBUTES) &&
					(format & ARRAY_FORMAT_NORMAL),
			ERR_INVALID_PARAMETER, "Compressed 2D surfaces can't have normals.");

	Vector<uint8_t> vertex_array;
	vertex_array.resize(int64_t(vertex_element_size + normal_element_size) * array_len);
	Vector<uint8_t> attrib_array;
	attrib_array.resize(int64_t(attrib_element_size) * array_len);
	Vector<uint8_t> skin_array;
	skin_array.resize(int64_t(skin_element_size) * array_len);
	Vector<uint8_t> index_array;
	index_array.resize(int64_t(offsets[ARRAY_INDEX]) * index_array_len);

	AABB aabb;
	Vector<AABB> bone_aabb;
	Vector4 uv_scale;
	Error err = _surface_set_data(p_arrays, format, offsets, vertex_element_size, normal_element_size,
			attrib_element_size, skin_element_size, vertex_array, attrib_array, skin_array, array_len, index_array,
			index_array_len, aabb, bone_aabb, uv_scale);
	ERR_FAIL_COND_V_MSG(err != OK, ERR_INVALID_DATA, "Invalid array format for surface.");

	Vector<uint8_t> blend_shape_data;
	for (int i = 0; i < p_blend_shapes.size(); i++) {
		Vector<uint8_t> vertex_array_shape;
		vertex_array_shape.resize(vertex_array.size());
		Vector<uint8_t> noattrib;
		Vector<uint8_t> noindex;
		AABB laabb;
		Vector4 shape_uv_scale;
		Error err2 = _surface_set_data(p_blend_shapes[i], format & ARRAY_FORMAT_BLEND_SHAPE_MASK, offsets,
				vertex_element_size, normal_element_size, 0, 0, vertex_array_shape, noattrib, noattrib, array_len,
				noindex, 0, laabb, bone_aabb, shape_uv_scale);
		aabb.merge_with(laabb);
		ERR_FAIL_COND_V_MSG(err2 != OK, ERR_INVALID_DATA, "Invalid blend shape array format for surface.");
		blend_shape_data.append_array(vertex_array_shape);
	}

	Vector<RenderingServerTypes::SurfaceData::LodLevel> lods;
	if (index_array_len) {
		lods = surface_build_lods(p_lods, array_len, index_array_len);
	}

	RenderingServerTypes::SurfaceData &surface_data = *r_surface_data;
	surface_data.format = format;
	surface_data.primitive = p_primitive;
	surface_data.aabb = aabb;
	surface_data.vertex_data = vertex_array;
	surface_data.attribute_data = attrib_array;
	surface_data.skin_data = skin_array;
	surface_data.vertex_count = uint32_t(array_len);
	surface_data.index_data = index_array;
	surface_data.index_count = uint32_t(index_array_len);
	surface_data.blend_shape_data = blend_shape_data;
	surface_data.bone_aabbs = bone_aabb;
	surface_data.lods = lods;
	surface_data.uv_scale = uv_scale;
	return OK;
}

void RenderingServer::mesh_add_surface_from_arrays(RID p_mesh, RenderingServerEnums::PrimitiveType p_primitive,
		const Array &p_arrays, const Array &p_blend_shapes, const Dictionary &p_lods, uint64_t p_compress_format) {
	RenderingServerTypes::SurfaceData surface;
	const Error err = mesh_create_surface_data_from_arrays(&surface, p_primitive, p_arrays, p_blend_shapes, p_lods,
			p_compress_format);
	if (err != OK) {
		return; // already reported
	}
	mesh_add_surface(p_mesh, surface);
}
