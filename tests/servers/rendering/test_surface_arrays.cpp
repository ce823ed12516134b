// Tests of the packed mesh surface format: offsets and strides, the packer's encodings and its refusals.
#include "servers/rendering/rendering_server_default.h"

#include "core/config/project_settings.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"
#include "servers/rendering/rendering_server_types.h"
#include "tests/test_support/hex_of.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace RenderingServerEnums;
using SurfaceData = RenderingServerTypes::SurfaceData;

class SurfaceArraysTest : public testing::Test {
protected:
	ProjectSettings *settings = nullptr;
	RenderingServerDefault *server = nullptr;
	void SetUp() override {
		settings = memnew<ProjectSettings>();
		server = memnew<RenderingServerDefault>(false);
	}
	void TearDown() override {
		memdelete(server);
		memdelete(settings);
	}

	static Array empty_arrays() {
		Array arrays;
		arrays.resize(ARRAY_MAX);
		return arrays;
	}

	Error build(SurfaceData &r_surface, const Array &p_arrays, uint64_t p_compress = 0,
			const Array &p_blend_shapes = Array(), const Dictionary &p_lods = Dictionary()) {
		return server->mesh_create_surface_data_from_arrays(&r_surface, PRIMITIVE_TRIANGLES, p_arrays, p_blend_shapes,
				p_lods, p_compress);
	}
};

uint16_t surface_test_u16(const Vector<uint8_t> &p_bytes, int64_t p_offset) {
	uint16_t value = 0;
	std::memcpy(&value, p_bytes.ptr() + p_offset, 2);
	return value;
}

PackedVector3Array surface_test_points(int p_count) {
	PackedVector3Array points;
	for (int i = 0; i < p_count; i++) {
		points.push_back(Vector3(real_t(i % 7), real_t(i % 5), 0));
	}
	return points;
}

TEST_F(SurfaceArraysTest, OffsetsAndStridesFollowTheFormat) {
	const uint64_t full = ARRAY_FORMAT_VERTEX | ARRAY_FORMAT_NORMAL | ARRAY_FORMAT_TANGENT | ARRAY_FORMAT_COLOR |
			ARRAY_FORMAT_TEX_UV | ARRAY_FORMAT_BONES | ARRAY_FORMAT_WEIGHTS;
	struct {
		uint64_t format;
		std::vector<uint32_t> strides;
		std::vector<uint32_t> offsets; // normal, tangent, colour, UV, bones, weights
	} rows[] = {
		{ full, { 12, 8, 12, 16 }, { 120, 124, 0, 4, 0, 8 } },
		{ full | ARRAY_FLAG_COMPRESS_ATTRIBUTES, { 8, 4, 8, 16 }, { 80, 84, 0, 4, 0, 8 } },
		{ full | ARRAY_FLAG_USE_8_BONE_WEIGHTS, { 12, 8, 12, 32 }, { 120, 124, 0, 4, 0, 16 } },
		{ ARRAY_FORMAT_VERTEX | ARRAY_FLAG_USE_2D_VERTICES | ARRAY_FLAG_COMPRESS_ATTRIBUTES, { 8, 0, 0, 0 }, {} },
		{ 0, { 0, 0, 0, 0 }, {} },
	};
	for (const auto &row : rows) {
		uint32_t offsets[ARRAY_MAX];
		uint32_t strides[4];
		server->mesh_surface_make_offsets_from_format(row.format, 10, 0, offsets, strides[0], strides[1], strides[2],
				strides[3]);
		EXPECT_EQ(std::vector<uint32_t>(strides, strides + 4), row.strides) << row.format;
		if (!row.offsets.empty()) {
			const int slots[] = { ARRAY_NORMAL, ARRAY_TANGENT, ARRAY_COLOR, ARRAY_TEX_UV, ARRAY_BONES, ARRAY_WEIGHTS };
			for (int i = 0; i < 6; i++) {
				EXPECT_EQ(offsets[slots[i]], row.offsets[i]) << row.format << " slot " << slots[i];
				EXPECT_EQ(server->mesh_surface_get_format_offset(row.format, 10, slots[i]), row.offsets[i]);
			}
		}
		EXPECT_EQ(server->mesh_surface_get_format_vertex_stride(row.format, 10), row.strides[0]);
		EXPECT_EQ(server->mesh_surface_get_format_normal_tangent_stride(row.format, 10), row.strides[1]);
		EXPECT_EQ(server->mesh_surface_get_format_attribute_stride(row.format, 10), row.strides[2]);
		EXPECT_EQ(server->mesh_surface_get_format_skin_stride(row.format, 10), row.strides[3]);
	}

	// Custom slots take their format's size: 3 is 8 bytes, 6 is 12.
	const uint64_t custom = ARRAY_FORMAT_CUSTOM0 | ARRAY_FORMAT_CUSTOM1 | (uint64_t(3) << ARRAY_FORMAT_CUSTOM0_SHIFT) |
			(uint64_t(6) << ARRAY_FORMAT_CUSTOM1_SHIFT);
	EXPECT_EQ(server->mesh_surface_get_format_attribute_stride(custom, 1), 20u);
	EXPECT_EQ(server->mesh_surface_get_format_offset(custom, 1, ARRAY_CUSTOM1), 8u);
}

TEST_F(SurfaceArraysTest, IndexWidthAndMisuseOfTheFormatQueries) {
	const struct {
		uint64_t format;
		int vertices;
		uint32_t stride;
	} rows[] = { { ARRAY_FORMAT_INDEX, 65536, 2 }, { ARRAY_FORMAT_INDEX, 65537, 4 }, { ARRAY_FORMAT_INDEX, 0, 4 },
		{ ARRAY_FORMAT_INDEX, 1, 2 }, { 0, 10, 0 } };
	for (const auto &row : rows) {
		EXPECT_EQ(server->mesh_surface_get_format_index_stride(row.format, row.vertices), row.stride) << row.vertices;
	}
	ReportCapture capture;
	EXPECT_EQ(server->mesh_surface_get_format_offset(ARRAY_FORMAT_VERTEX, 1, ARRAY_MAX), 0u);
	EXPECT_EQ(server->mesh_surface_get_format_offset(ARRAY_FORMAT_VERTEX, 1, -1), 0u);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_NE(capture.reports()[0].error.find("p_array_index"), std::string::npos) << capture.reports()[0].error;
	EXPECT_NE(capture.reports()[0].error.find("RenderingServerEnums::ARRAY_MAX"), std::string::npos);
	capture.clear();

	uint32_t offsets[ARRAY_MAX];
	uint32_t strides[4];
	server->mesh_surface_make_offsets_from_format(ARRAY_FORMAT_VERTEX | ARRAY_FORMAT_INDEX, 4, 0, offsets, strides[0],
			strides[1], strides[2], strides[3]);
	EXPECT_EQ(capture.only().error, "index_array_len==NO_INDEX_ARRAY");
	EXPECT_EQ(strides[0], 12u);
	EXPECT_EQ(offsets[ARRAY_INDEX], 0u);
	// The stride getters never ask for an index count.
	capture.clear();
	EXPECT_EQ(server->mesh_surface_get_format_vertex_stride(ARRAY_FORMAT_VERTEX | ARRAY_FORMAT_INDEX, 4), 12u);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(SurfaceArraysTest, PlainStreamsMatchLittleEndianFloats) {
	Array arrays = empty_arrays();
	arrays[ARRAY_VERTEX] = PackedVector3Array({ Vector3(1.5, -2, 3.25), Vector3(0.1, 0.2, 0.3) });
	arrays[ARRAY_TEX_UV] = PackedVector2Array({ Vector2(0.25, 0.75), Vector2(-1, 2) });
	SurfaceData surface;
	surface.material = RID::from_uint64(77);
	ASSERT_EQ(build(surface, arrays), OK);
	// Expected bytes from python3: struct.pack('<6f', ...) and struct.pack('<4f', ...).
	EXPECT_EQ(hex_of(surface.vertex_data), "0000c03f000000c000005040cdcccc3dcdcc4c3e9a99993e");
	EXPECT_EQ(hex_of(surface.attribute_data), "0000803e0000403f000080bf00000040");
	EXPECT_EQ(surface.vertex_count, 2u);
	EXPECT_EQ(surface.format, uint64_t(ARRAY_FORMAT_VERTEX | ARRAY_FORMAT_TEX_UV | ARRAY_FLAG_FORMAT_CURRENT_VERSION));
	EXPECT_EQ(surface.aabb.position, Vector3(0.1f, -2, 0.3f));
	EXPECT_EQ(surface.aabb.size, Vector3(1.4f, 2.2f, 2.95f));
	EXPECT_EQ(surface.material, RID::from_uint64(77)); // left as it was

	Array flat = empty_arrays();
	flat[ARRAY_VERTEX] = PackedVector2Array({ Vector2(7, -7) });
	SurfaceData flat_surface;
	ASSERT_EQ(build(flat_surface, flat), OK);
	EXPECT_TRUE(flat_surface.format & ARRAY_FLAG_USE_2D_VERTICES);
	EXPECT_EQ(hex_of(flat_surface.vertex_data), "0000e0400000e0c0");
	EXPECT_EQ(flat_surface.aabb.size, Vector3(0.00001f, 0.00001f, 0));
}

TEST_F(SurfaceArraysTest, IndicesTakeTwoOrFourBytesByVertexCount) {
	for (int count : { 65536, 65537 }) {
		Array arrays = empty_arrays();
		arrays[ARRAY_VERTEX] = surface_test_points(count);
		arrays[ARRAY_INDEX] = PackedInt32Array({ 0, 1, 65535 });
		SurfaceData surface;
		ASSERT_EQ(build(surface, arrays), OK);
		EXPECT_EQ(surface.index_count, 3u);
		EXPECT_EQ(hex_of(surface.index_data), count == 65536 ? "00000100ffff" : "0000000001000000ffff0000");
	}
}

TEST_F(SurfaceArraysTest, ElementEncodingsTruncateAndKeepTheTangentSign) {
	Array arrays = empty_arrays();
	arrays[ARRAY_VERTEX] = PackedVector3Array({ Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0) });
	arrays[ARRAY_NORMAL] = PackedVector3Array({ Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1) });
	// Tangents pointing down y encode an octahedral y of 0: the sign needs the bias to survive.
	arrays[ARRAY_TANGENT] = PackedFloat32Array({ 0, -1, 0, 1, 0, -1, 0, -1, 1, 0, 0, 1 });
	arrays[ARRAY_COLOR] = PackedColorArray({ Color(0.5, -1, 2, 1), Color(0, 0, 0, 0), Color(1, 1, 1, 1) });
	arrays[ARRAY_BONES] = PackedInt32Array({ 0, 1, 2, 3, 0, 0, 0, 0, 70000, 0, 0, 0 });
	arrays[ARRAY_WEIGHTS] = PackedFloat32Array({ 0.25, 0.25, 0.25, 0.25, 1, 0, 0, 0, 0, 1, 0, 0 });
	SurfaceData surface;
	ASSERT_EQ(build(surface, arrays), OK);

	const uint32_t tangent = server->mesh_surface_get_format_offset(surface.format, 3, ARRAY_TANGENT);
	const uint32_t stride = server->mesh_surface_get_format_normal_tangent_stride(surface.format, 3);
	EXPECT_EQ(surface_test_u16(surface.vertex_data, tangent + 2), 32768); // sign +1
	EXPECT_EQ(surface_test_u16(surface.vertex_data, tangent + stride + 2), 32766); // sign -1
	EXPECT_EQ(hex_of(surface.attribute_data.slice(0, 4)), "7f00ffff"); // 0.5 is 127, clamped below and above

	// Weights truncate: 0.25 is 16383; a bone index keeps its low 16 bits (70000 is 4464).
	EXPECT_EQ(surface_test_u16(surface.skin_data, 8), 16383);
	EXPECT_EQ(surface_test_u16(surface.skin_data, 32), 4464);
	// One box per stored bone value up to 4464; bone 70000 (stored 4464) carries no weight, so its
	// box stays unset.
	ASSERT_EQ(surface.bone_aabbs.size(), 4465);
	EXPECT_LT(surface.bone_aabbs[4464].size.x, 0);
	EXPECT_LT(surface.bone_aabbs[4].size.x, 0);
	EXPECT_EQ(surface.bone_aabbs[0].position, Vector3());
	EXPECT_EQ(surface.bone_aabbs[0].size, Vector3(1, 1, 0.00001f)); // all three vertices move bone 0
	EXPECT_EQ(surface.bone_aabbs[1].position, Vector3());
	EXPECT_EQ(surface.bone_aabbs[1].size, Vector3(0.00001f, 0.00001f, 0.00001f));

	// With weight on bone 70000 the bounds check refuses it.
	arrays[ARRAY_WEIGHTS] = PackedFloat32Array({ 0.25, 0.25, 0.25, 0.25, 1, 0, 0, 0, 1, 0, 0, 0 });
	ReportCapture capture;
	EXPECT_EQ(build(surface, arrays), ERR_INVALID_DATA);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_NE(capture.reports()[0].error.find("total_bones"), std::string::npos);
	EXPECT_EQ(capture.reports()[1].message, "Invalid array format for surface.");
}

TEST_F(SurfaceArraysTest, NormalsWithoutTangentsGetMadeUpTangents) {
	Array arrays = empty_arrays();
	arrays[ARRAY_VERTEX] = PackedVector3Array({ Vector3(), Vector3(1, 1, 1) });
	arrays[ARRAY_NORMAL] = PackedVector3Array({ Vector3(0, 1, 0), Vector3(1, 0, 0) });
	SurfaceData surface;
	ASSERT_EQ(build(surface, arrays), OK);
	EXPECT_TRUE(surface.format & ARRAY_FORMAT_TANGENT);
	EXPECT_EQ(server->mesh_surface_get_format_normal_tangent_stride(surface.format, 2), 8u);
	const uint32_t tangent = server->mesh_surface_get_format_offset(surface.format, 2, ARRAY_TANGENT);
	for (int i = 0; i < 2; i++) {
		EXPECT_GE(surface_test_u16(surface.vertex_data, tangent + i * 8 + 2), 32768) << i; // sign +1
	}
}

TEST_F(SurfaceArraysTest, CompressedUvsAreScaledOnlyWhenOutsideTheUnitSquare) {
	Array arrays = empty_arrays();
	arrays[ARRAY_VERTEX] = PackedVector3Array({ Vector3(), Vector3(2, 4, 8) });
	arrays[ARRAY_TEX_UV] = PackedVector2Array({ Vector2(-0.5, 0.25), Vector2(1.0, 0.5) });
	SurfaceData surface;
	ASSERT_EQ(build(surface, arrays, ARRAY_FLAG_COMPRESS_ATTRIBUTES), OK);
	EXPECT_EQ(surface.uv_scale, Vector4(2, 1, 0, 0));
	EXPECT_EQ(surface_test_u16(surface.attribute_data, 0), 16383);
	EXPECT_EQ(surface_test_u16(surface.attribute_data, 2), 49151);
	// Positions relative to the bounds: the far corner is 65535 on every axis, the fourth value 0.
	EXPECT_EQ(hex_of(surface.vertex_data), "0000000000000000ffffffffffff0000");

	arrays[ARRAY_TEX_UV] = PackedVector2Array({ Vector2(0, 0.5), Vector2(1, 1) });
	ASSERT_EQ(build(surface, arrays, ARRAY_FLAG_COMPRESS_ATTRIBUTES), OK);
	EXPECT_EQ(surface.uv_scale, Vector4());
	EXPECT_EQ(surface_test_u16(surface.attribute_data, 2), 32767);
}

TEST_F(SurfaceArraysTest, CompressedNormalsStoreTheTangentFrameAsAxisAndAngle) {
	Array arrays = empty_arrays();
	arrays[ARRAY_VERTEX] = PackedVector3Array({ Vector3(), Vector3(1, 1, 1) });
	arrays[ARRAY_NORMAL] = PackedVector3Array({ Vector3(0, 0, 1), Vector3(0, 0, 1) });
	// An identity frame: angle 0 about the y axis, its sign carried by the angle value.
	arrays[ARRAY_TANGENT] = PackedFloat32Array({ 1, 0, 0, 1, 1, 0, 0, -1 });
	SurfaceData surface;
	ASSERT_EQ(build(surface, arrays, ARRAY_FLAG_COMPRESS_ATTRIBUTES), OK);
	ASSERT_EQ(surface.vertex_data.size(), 2 * (8 + 4));
	EXPECT_EQ(hex_of(surface.vertex_data.slice(0, 16)), "000000000000" "0080" "ffffffffffff" "fe7f");
	EXPECT_EQ(hex_of(surface.vertex_data.slice(16, 24)), "ff7fffff" "ff7fffff"); // oct(0, 1, 0)
}

TEST_F(SurfaceArraysTest, LodsAreSortedAndBadEntriesSkipped) {
	Array arrays = empty_arrays();
	arrays[ARRAY_VERTEX] = surface_test_points(4);
	arrays[ARRAY_INDEX] = PackedInt32Array({ 0, 1, 2, 0, 2, 3 });
	Dictionary lods;
	lods[0.5] = PackedInt32Array({ 0, 1, 2 });
	lods[0.25] = PackedInt32Array({ 3, 2, 1 });
	lods[0.0] = PackedInt32Array({ 0, 1, 2 });
	lods[-1.0] = PackedInt32Array({ 0, 1, 2 });
	lods[0.75] = PackedInt32Array();
	lods[1.0] = PackedInt32Array({ 0, 1, 2, 0, 2, 3 });
	SurfaceData surface;
	ReportCapture capture;
	ASSERT_EQ(build(surface, arrays, 0, Array(), lods), OK);
	ASSERT_EQ(surface.lods.size(), 2);
	EXPECT_EQ(surface.lods[0].edge_length, 0.25f);
	EXPECT_EQ(hex_of(surface.lods[0].index_data), "030002000100");
	EXPECT_EQ(surface.lods[1].edge_length, 0.5f);
	std::vector<std::string> skipped;
	for (const ReportCapture::Report &report : capture.reports()) {
		skipped.push_back(report.error);
	}
	EXPECT_EQ(skipped, (std::vector<std::string>{ "Condition \"distance <= 0.0\" is true. Continuing.",
							   "Condition \"distance <= 0.0\" is true. Continuing.",
							   "Condition \"indices.is_empty()\" is true. Continuing.",
							   "Condition \"index_count >= (uint32_t)index_array_len\" is true. Continuing." }));
}

TEST_F(SurfaceArraysTest, MalformedArraysAreRefusedWithTheirReports) {
	const auto vertices = [](int p_count) { return Variant(surface_test_points(p_count)); };
	struct Row {
		const char *name;
		std::vector<std::pair<int, Variant>> slots;
		uint64_t compress;
		Error expected;
		std::string error; // the check text of the first report
		std::string message;
	};
	const Row rows[] = {
		{ "vertex of another type", { { ARRAY_VERTEX, PackedInt32Array({ 1 }) } }, 0, ERR_INVALID_DATA,
				"Method/function failed. Returning: ERR_INVALID_DATA",
				"Vertex array must be a PackedVector2Array or PackedVector3Array." },
		{ "empty vertices", { { ARRAY_VERTEX, PackedVector3Array() } }, 0, ERR_INVALID_DATA,
				"Condition \"array_len == 0\" is true. Returning: ERR_INVALID_DATA", "" },
		{ "3D with the 2D flag", { { ARRAY_VERTEX, vertices(3) } }, ARRAY_FLAG_USE_2D_VERTICES,
				ERR_INVALID_PARAMETER,
				"Condition \"p_compress_format & RenderingServerEnums::ARRAY_FLAG_USE_2D_VERTICES\" is true. Returning: "
				"ERR_INVALID_PARAMETER",
				"" },
		{ "float bones", { { ARRAY_VERTEX, vertices(1) }, { ARRAY_BONES, PackedFloat32Array({ 0, 0, 0, 0 }) } }, 0,
				ERR_INVALID_DATA, "Method/function failed. Returning: ERR_INVALID_DATA",
				"Bones array must be a PackedInt32Array." },
		{ "short colours", { { ARRAY_VERTEX, vertices(3) }, { ARRAY_COLOR, PackedColorArray({ Color() }) } }, 0,
				ERR_INVALID_DATA,
				"Condition \"array.size() != p_vertex_array_len\" is true. Returning: ERR_INVALID_PARAMETER", "" },
		{ "colours as vectors", { { ARRAY_VERTEX, vertices(1) }, { ARRAY_COLOR, vertices(1) } }, 0, ERR_INVALID_DATA,
				"Condition \"p_arrays[ai].get_type() != Variant::PACKED_COLOR_ARRAY\" is true. Returning: "
				"ERR_INVALID_PARAMETER",
				"" },
		{ "tangents of the wrong length",
				{ { ARRAY_VERTEX, vertices(2) }, { ARRAY_NORMAL, vertices(2) },
						{ ARRAY_TANGENT, PackedFloat32Array({ 1, 0, 0, 1 }) } },
				0, ERR_INVALID_DATA,
				"Condition \"array.size() != p_vertex_array_len * 4\" is true. Returning: ERR_INVALID_PARAMETER", "" },
		{ "custom float of the wrong length",
				{ { ARRAY_VERTEX, vertices(2) }, { ARRAY_CUSTOM0, PackedFloat32Array({ 1, 2, 3 }) } },
				uint64_t(ARRAY_CUSTOM_RG_FLOAT) << ARRAY_FORMAT_CUSTOM0_SHIFT, ERR_INVALID_DATA,
				"Condition \"array.size() != p_vertex_array_len * s\" is true. Returning: ERR_INVALID_PARAMETER", "" },
		{ "indices of another type", { { ARRAY_VERTEX, vertices(3) }, { ARRAY_INDEX, PackedFloat32Array({ 0, 1, 2 }) } },
				0, ERR_INVALID_DATA,
				"Condition \"p_arrays[ai].get_type() != Variant::PACKED_INT32_ARRAY\" is true. Returning: "
				"ERR_INVALID_PARAMETER",
				"" },
		{ "compressed tangents without normals",
				{ { ARRAY_VERTEX, vertices(1) }, { ARRAY_TANGENT, PackedFloat32Array({ 1, 0, 0, 1 }) } },
				ARRAY_FLAG_COMPRESS_ATTRIBUTES, ERR_INVALID_PARAMETER,
				"Condition \"!(format & RenderingServerEnums::ARRAY_FORMAT_NORMAL)\" is true. Returning: "
				"ERR_INVALID_PARAMETER",
				"Can't use compression flag 'RSE::ARRAY_FLAG_COMPRESS_ATTRIBUTES' while using tangents without normal "
				"array." },
		{ "compressed 2D with normals",
				{ { ARRAY_VERTEX, PackedVector2Array({ Vector2() }) }, { ARRAY_NORMAL, vertices(1) } },
				ARRAY_FLAG_COMPRESS_ATTRIBUTES, ERR_INVALID_PARAMETER, "", "Compressed 2D surfaces can't have normals." },
	};
	for (const Row &row : rows) {
		Array arrays = empty_arrays();
		for (const auto &slot : row.slots) {
			arrays[slot.first] = slot.second;
		}
		SurfaceData surface;
		surface.vertex_count = 99;
		ReportCapture capture;
		EXPECT_EQ(build(surface, arrays, row.compress), row.expected) << row.name;
		EXPECT_EQ(surface.vertex_count, 99u) << row.name; // the record is left alone
		ASSERT_GE(capture.count(), 1u) << row.name;
		if (!row.error.empty()) {
			EXPECT_EQ(capture.reports()[0].error, row.error) << row.name;
		}
		if (!row.message.empty()) {
			EXPECT_EQ(capture.reports()[0].message, row.message) << row.name;
		}
		if (row.expected == ERR_INVALID_DATA && row.error.find("ERR_INVALID_PARAMETER") != std::string::npos) {
			EXPECT_EQ(capture.reports().back().message, "Invalid array format for surface.") << row.name;
		}
	}
}

TEST_F(SurfaceArraysTest, BlendShapesMustMatchAndStay3DUncompressed) {
	Array arrays = empty_arrays();
	arrays[ARRAY_VERTEX] = PackedVector3Array({ Vector3(), Vector3(1, 0, 0) });
	Array shape = empty_arrays();
	shape[ARRAY_VERTEX] = PackedVector3Array({ Vector3(0, 2, 0), Vector3(1, 2, 0) });
	SurfaceData surface;
	ASSERT_EQ(build(surface, arrays, 0, Array({ shape })), OK);
	EXPECT_EQ(surface.blend_shape_data.size(), 24);
	EXPECT_NEAR(surface.aabb.size.y, 2.0f, 0.0001f); // the shape's bounds are merged in

	ReportCapture capture;
	Array coloured = shape.duplicate();
	coloured[ARRAY_COLOR] = PackedColorArray({ Color(), Color() });
	EXPECT_EQ(build(surface, arrays, 0, Array({ coloured })), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().message,
			"Blend shape format must match the main array format for Vertex, Normal and Tangent arrays.");
	capture.clear();
	EXPECT_EQ(build(surface, arrays, ARRAY_FLAG_COMPRESS_ATTRIBUTES, Array({ shape })), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().message, "Blend shapes are not supported on 2D or compressed surfaces.");
}

TEST_F(SurfaceArraysTest, AMissingVertexArrayIsReportedAndFlagged) {
	Array arrays = empty_arrays();
	arrays[ARRAY_COLOR] = PackedColorArray();
	SurfaceData surface;
	ReportCapture capture;
	ASSERT_EQ(build(surface, arrays), OK);
	EXPECT_EQ(capture.only().error.rfind("Mesh created without vertex array.", 0), 0u);
	EXPECT_TRUE(surface.format & ARRAY_FLAG_USES_EMPTY_VERTEX_ARRAY);
	EXPECT_EQ(surface.vertex_count, 0u);
	EXPECT_TRUE(surface.vertex_data.is_empty());
}

} // namespace
