// RenderingServerTypes: the records the server's operations pass to and from the back ends.
#pragma once

#include "core/math/aabb.h"
#include "core/math/transform_3d.h"
#include "core/math/vector4.h"
#include "core/templates/rid.h"
#include "core/templates/vector.h"
#include "servers/rendering/rendering_server_enums.h"

#include <cstdint>

namespace RenderingServerTypes {

// One packed mesh surface: the streams and bounds the back ends upload as they are.
struct SurfaceData {
	struct LodLevel {
		float edge_length = 0.0f;
		Vector<uint8_t> index_data;
	};

	RenderingServerEnums::PrimitiveType primitive = RenderingServerEnums::PRIMITIVE_MAX;
	uint64_t format = RenderingServerEnums::ARRAY_FLAG_FORMAT_CURRENT_VERSION;
	Vector<uint8_t> vertex_data;
	Vector<uint8_t> attribute_data;
	Vector<uint8_t> skin_data;
	uint32_t vertex_count = 0;
	Vector<uint8_t> index_data;
	uint32_t index_count = 0;
	AABB aabb;
	Vector<LodLevel> lods;
	Vector<AABB> bone_aabbs;
	Transform3D surface_transform;
	Vector<uint8_t> blend_shape_data;
	Vector4 uv_scale;
	RID material;
};

} // namespace RenderingServerTypes
