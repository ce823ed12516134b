// Tests of mesh and multimesh read-back through the server on the dummy back end, in both thread modes.
#include "servers/rendering/dummy/storage/mesh_storage.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/utilities.h"
#include "tests/servers/rendering/rendering_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <functional>
#include <string>
#include <thread>

namespace {

using namespace RenderingServerEnums;

class DummyMeshStorageTest : public RenderingServerTestBase {
protected:
	// Runs p_action on another thread, as loaders and scripts do, while this thread keeps the server going.
	void from_worker(const std::function<void()> &p_action) {
		std::atomic<bool> done{ false };
		std::thread worker([&] {
			p_action();
			done = true;
		});
		while (!done.load()) {
			server->sync();
			std::this_thread::yield();
		}
		worker.join();
	}

	static Array triangle_arrays(float p_offset) {
		Array arrays;
		arrays.resize(ARRAY_MAX);
		arrays[ARRAY_VERTEX] = PackedVector3Array({ Vector3(p_offset, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) });
		arrays[ARRAY_INDEX] = PackedInt32Array({ 0, 1, 2 });
		return arrays;
	}
};

INSTANTIATE_TEST_SUITE_P(Modes, DummyMeshStorageTest, testing::Bool(), rendering_server_mode_name);

TEST_P(DummyMeshStorageTest, SurfacesAndBuffersReadBackFromAnyThread) {
	RID mesh;
	RID multimesh;
	int surface_count = 0;
	RenderingServerTypes::SurfaceData second;
	Vector<float> buffer;
	Vector<float> floats;
	for (int i = 0; i < 24; i++) {
		floats.push_back(float(i) * 0.5f);
	}
	from_worker([&] {
		mesh = server->mesh_create();
		for (int i = 0; i < 3; i++) {
			server->mesh_add_surface_from_arrays(mesh, PRIMITIVE_TRIANGLES, triangle_arrays(float(i)), Array(),
					Dictionary(), 0);
		}
		server->mesh_set_blend_shape_count(mesh, 2);
		surface_count = server->mesh_get_surface_count(mesh);
		second = server->mesh_get_surface(mesh, 1);
		multimesh = server->multimesh_create();
		server->multimesh_allocate_data(multimesh, 2, MULTIMESH_TRANSFORM_3D);
		server->multimesh_set_buffer(multimesh, floats);
		buffer = server->multimesh_get_buffer(multimesh);
	});
	EXPECT_EQ(surface_count, 3);
	EXPECT_EQ(second.vertex_count, 3u);
	EXPECT_EQ(second.primitive, PRIMITIVE_TRIANGLES);
	EXPECT_EQ(second.aabb.position.x, 0.0f);
	EXPECT_EQ(second.aabb.size.x, 1.0f); // from the second surface: offset 1, so x spans 0 to 1
	EXPECT_EQ(buffer, floats);
	EXPECT_EQ(server->mesh_get_blend_shape_count(mesh), 2);
	EXPECT_EQ(server->multimesh_get_instance_count(multimesh), 0); // the dummy keeps only the floats

	server->mesh_surface_remove(mesh, 0);
	EXPECT_EQ(server->mesh_get_surface(mesh, 0).aabb.size.x, 1.0f);
	EXPECT_EQ(server->mesh_get_surface_count(mesh), 2);
	server->mesh_clear(mesh);
	EXPECT_EQ(server->mesh_get_surface_count(mesh), 0);

	EXPECT_EQ(RenderingServerGlobals::utilities->get_base_type(mesh), INSTANCE_MESH);
	EXPECT_EQ(RenderingServerGlobals::utilities->get_base_type(multimesh), INSTANCE_MULTIMESH);
	server->free_rid(mesh);
	server->free_rid(multimesh);
	server->sync();
	EXPECT_EQ(RenderingServerGlobals::utilities->get_base_type(mesh), INSTANCE_NONE);
	EXPECT_FALSE(RenderingServerGlobals::utilities->free(mesh)); // silently: already gone
}

TEST_P(DummyMeshStorageTest, MeshesFromSurfacesAndTheDummysFixedAnswers) {
	RenderingServerTypes::SurfaceData first;
	ASSERT_EQ(server->mesh_create_surface_data_from_arrays(&first, PRIMITIVE_TRIANGLES, triangle_arrays(0), Array(),
					  Dictionary(), 0),
			OK);
	RenderingServerTypes::SurfaceData second = first;
	second.material = RID::from_uint64(5);
	Vector<RenderingServerTypes::SurfaceData> surfaces;
	surfaces.push_back(first);
	surfaces.push_back(second);
	RID mesh;
	RID empty;
	from_worker([&] {
		mesh = server->mesh_create_from_surfaces(surfaces, 1);
		empty = server->mesh_create_from_surfaces(Vector<RenderingServerTypes::SurfaceData>());
	});
	EXPECT_EQ(server->mesh_get_surface_count(mesh), 2);
	EXPECT_EQ(server->mesh_get_surface(mesh, 1).material, RID::from_uint64(5));
	EXPECT_EQ(server->mesh_get_blend_shape_count(mesh), 1);
	EXPECT_EQ(server->mesh_get_surface_count(empty), 0);

	const RID multimesh = server->multimesh_create();
	server->multimesh_instance_set_transform(multimesh, 0, Transform3D(Basis(), Vector3(1, 1, 1)));
	EXPECT_EQ(server->multimesh_instance_get_transform(multimesh, 0), Transform3D()); // kept by no dummy
	EXPECT_TRUE(server->skeleton_create().is_null());
	for (const RID &rid : { mesh, empty, multimesh }) {
		server->free_rid(rid);
	}
}

TEST_P(DummyMeshStorageTest, FreedMeshesAreReportedAndChangeNothing) {
	RendererMeshStorage *storage = RenderingServerGlobals::mesh_storage;
	const RID mesh = server->mesh_create();
	server->mesh_add_surface_from_arrays(mesh, PRIMITIVE_TRIANGLES, triangle_arrays(0), Array(), Dictionary(), 0);
	server->sync();

	ReportCapture capture;
	EXPECT_EQ(storage->mesh_get_surface(mesh, 3).vertex_count, 0u);
	EXPECT_NE(capture.only().error.find("m->surfaces.size()"), std::string::npos) << capture.only().error;
	capture.clear();
	storage->mesh_surface_remove(mesh, 3);
	EXPECT_NE(capture.only().error.find("p_index"), std::string::npos) << capture.only().error;
	EXPECT_EQ(storage->mesh_get_surface_count(mesh), 1);
	capture.clear();

	storage->mesh_free(mesh);
	const struct {
		const char *name;
		std::function<void()> call;
		const char *error;
	} rows[] = {
		{ "mesh_free", [&] { storage->mesh_free(mesh); }, "Parameter \"mesh\" is null." },
		{ "mesh_add_surface", [&] { storage->mesh_add_surface(mesh, RenderingServerTypes::SurfaceData()); },
				"Parameter \"m\" is null." },
		{ "mesh_get_surface_count", [&] { EXPECT_EQ(storage->mesh_get_surface_count(mesh), 0); },
				"Parameter \"m\" is null." },
		{ "mesh_clear", [&] { storage->mesh_clear(mesh); }, "Parameter \"m\" is null." },
		{ "_multimesh_get_buffer", [&] { EXPECT_TRUE(storage->multimesh_get_buffer(mesh).is_empty()); },
				"Parameter \"multimesh\" is null." },
	};
	for (const auto &row : rows) {
		capture.clear();
		row.call();
		ASSERT_EQ(capture.count(), 1u) << row.name;
		EXPECT_EQ(capture.only().error, row.error) << row.name;
		EXPECT_EQ(capture.only().function, row.name);
	}
	capture.clear();
	EXPECT_EQ(storage->multimesh_instance_get_transform(mesh, 0), Transform3D()); // fixed answers stay silent
	EXPECT_EQ(storage->multimesh_instance_get_color(mesh, 0), Color(0, 0, 0, 1));
	EXPECT_EQ(capture.count(), 0u);
}

} // namespace
