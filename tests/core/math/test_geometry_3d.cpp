// Geometry3D: closest points of segments, convex meshes from planes, the plane sets of solids and corner points.
#include "core/math/geometry_3d.h"

#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ClosestCase {
	const char *name;
	Vector3 p0, p1, q0, q1;
	Vector3 ps, qs;
};

TEST(Geometry3DSegments, ClosestPointsBetweenSegments) {
	const ClosestCase cases[] = {
		{ "equal segments", Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 0, 0),
				Vector3(0, 0, 0) },
		{ "crossing perpendicular", Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, -1, 0), Vector3(0, 1, 0),
				Vector3(0, 0, 0), Vector3(0, 0, 0) },
		{ "skew", Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, -1, 2), Vector3(0, 1, 2), Vector3(0, 0, 0),
				Vector3(0, 0, 2) },
		{ "parallel, first start inside the second", Vector3(1, 1, 0), Vector3(3, 1, 0), Vector3(0, 0, 0),
				Vector3(4, 0, 0), Vector3(1, 1, 0), Vector3(1, 0, 0) },
		{ "parallel, first beyond the second", Vector3(5, 1, 0), Vector3(7, 1, 0), Vector3(0, 0, 0), Vector3(4, 0, 0),
				Vector3(5, 1, 0), Vector3(4, 0, 0) },
		{ "ends clamped", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, -1, 1), Vector3(3, 1, 1), Vector3(1, 0, 0),
				Vector3(3, 0, 1) },
		{ "point against a segment", Vector3(2, 5, 0), Vector3(2, 5, 0), Vector3(0, 0, 0), Vector3(4, 0, 0),
				Vector3(2, 5, 0), Vector3(2, 0, 0) },
	};
	for (const ClosestCase &c : cases) {
		SCOPED_TRACE(c.name);
		Vector3 ps;
		Vector3 qs;
		Geometry3D::get_closest_points_between_segments(c.p0, c.p1, c.q0, c.q1, ps, qs);
		expect_vector_near(ps, c.ps);
		expect_vector_near(qs, c.qs);
	}
}

TEST(Geometry3DPlanes, BoxPlanesAndTheirMesh) {
	const Vector<Plane> planes = Geometry3D::build_box_planes(Vector3(1, 2, 3));
	ASSERT_EQ(planes.size(), 6);
	EXPECT_EQ(planes[0], Plane(Vector3(1, 0, 0), 1));
	EXPECT_EQ(planes[3], Plane(Vector3(0, -1, 0), 2));
	EXPECT_EQ(planes[5], Plane(Vector3(0, 0, -1), 3));

	const Geometry3D::ConvexMeshData mesh = Geometry3D::build_convex_mesh_from_planes(planes);
	ASSERT_EQ(mesh.faces.size(), 6u);
	for (const Geometry3D::ConvexMeshData::Face &face : mesh.faces) {
		EXPECT_EQ(face.indices.size(), 4u);
	}
	EXPECT_EQ(mesh.faces[2].plane, planes[2]);
	ASSERT_EQ(mesh.vertices.size(), 8u);
	for (const Vector3 &vertex : mesh.vertices) {
		expect_vector_near(vertex.abs(), Vector3(1, 2, 3), 1e-4f);
	}
	ASSERT_EQ(mesh.edges.size(), 12u);
	for (const Geometry3D::ConvexMeshData::Edge &edge : mesh.edges) {
		EXPECT_NE(edge.from_vertex, edge.to_vertex);
		EXPECT_GE(edge.first_slot, 0);
		EXPECT_GE(edge.second_slot, 0);
	}
	// The same mesh under the name other parts of the engine use.
	EXPECT_EQ(Geometry3D::build_convex_mesh(planes).faces.size(), 6u);
}

TEST(Geometry3DPlanes, NearlyParallelAndUnboundedPlanes) {
	// The second plane's normal is within the 0.95 dot product of the first: neither clips the other.
	Vector<Plane> planes;
	planes.push_back(Plane(Vector3(0, 1, 0), 0));
	planes.push_back(Plane(Vector3(0.1f, 0.995f, 0).normalized(), 1));
	Geometry3D::ConvexMeshData mesh = Geometry3D::build_convex_mesh_from_planes(planes);
	ASSERT_EQ(mesh.faces.size(), 2u);
	EXPECT_EQ(mesh.vertices.size(), 8u);

	// One plane alone keeps its whole starting square, 1024 from the centre along each side.
	planes.clear();
	planes.push_back(Plane(Vector3(0, 0, 1), 5));
	mesh = Geometry3D::build_convex_mesh_from_planes(planes);
	ASSERT_EQ(mesh.faces.size(), 1u);
	ASSERT_EQ(mesh.vertices.size(), 4u);
	for (const Vector3 &vertex : mesh.vertices) {
		expect_vector_near(vertex.abs(), Vector3(1024, 1024, 5));
	}

	// Two opposite planes that exclude each other leave nothing.
	planes.clear();
	planes.push_back(Plane(Vector3(0, 0, 1), -5));
	planes.push_back(Plane(Vector3(0, 0, -1), -5));
	EXPECT_EQ(Geometry3D::build_convex_mesh_from_planes(planes).faces.size(), 0u);
}

TEST(Geometry3DPlanes, CylinderAndCapsulePlanes) {
	const Vector<Plane> cylinder = Geometry3D::build_cylinder_planes(2, 6, 8, 2);
	ASSERT_EQ(cylinder.size(), 10);
	EXPECT_EQ(cylinder[0], Plane(Vector3(1, 0, 0), 2));
	expect_vector_near(cylinder[2].normal, Vector3(0, 1, 0));
	EXPECT_EQ(cylinder[8], Plane(Vector3(0, 0, 1), 3));
	EXPECT_EQ(cylinder[9], Plane(Vector3(0, 0, -1), 3));

	const Vector<Plane> around_x = Geometry3D::build_cylinder_planes(1, 2, 4, 0);
	EXPECT_EQ(around_x[0].normal, Vector3(0, 1, 0));
	expect_vector_near(around_x[1].normal, Vector3(0, 0, 1));
	EXPECT_EQ(Geometry3D::build_cylinder_planes(1, 2, 0, 1).size(), 2);

	const Vector<Plane> capsule = Geometry3D::build_capsule_planes(1, 4, 4, 2, 1);
	ASSERT_EQ(capsule.size(), 20);
	EXPECT_EQ(capsule[0], Plane(Vector3(0, 0, 1), 1));
	// The last latitude points along the axis and mirrors onto the other cap.
	expect_vector_near(capsule[3].normal, Vector3(0, 1, 0));
	EXPECT_NEAR(capsule[3].d, 3.0f, 1e-5f);
	expect_vector_near(capsule[4].normal, Vector3(0, -1, 0));
	EXPECT_NEAR(capsule[4].d, 3.0f, 1e-5f);
	EXPECT_TRUE(Geometry3D::build_capsule_planes(1, 4, 0, 2, 1).is_empty());
	EXPECT_EQ(Geometry3D::build_capsule_planes(1, 4, 3, 0, 1).size(), 3);
}

TEST(Geometry3DPlanes, BadAxisIsAnIndexError) {
	{
		ReportCapture capture;
		EXPECT_TRUE(Geometry3D::build_cylinder_planes(1, 1, 8, 3).is_empty());
		EXPECT_EQ(capture.only().error, "Index p_axis = 3 is out of bounds (3 = 3).");
		EXPECT_EQ(capture.only().function, "build_cylinder_planes");
	}
	{
		ReportCapture capture;
		EXPECT_TRUE(Geometry3D::build_capsule_planes(1, 1, 4, 2, -1).is_empty());
		EXPECT_EQ(capture.only().error, "Index p_axis = -1 is out of bounds (3 = 3).");
	}
}

TEST(Geometry3DPlanes, ConvexMeshPoints) {
	const Vector<Plane> box = Geometry3D::build_box_planes(Vector3(1, 1, 1));
	const Vector<Vector3> corners = Geometry3D::compute_convex_mesh_points(box.ptr(), int(box.size()));
	ASSERT_EQ(corners.size(), 8);
	for (int i = 0; i < 8; i++) {
		expect_vector_near(corners[i].abs(), Vector3(1, 1, 1));
		for (int j = 0; j < i; j++) {
			EXPECT_FALSE(corners[i].is_equal_approx(corners[j]));
		}
	}
	const Plane corner_planes[] = { box[0], box[2], box[4] };
	EXPECT_EQ(Geometry3D::compute_convex_mesh_points(corner_planes, 3), Vector<Vector3>{ Vector3(1, 1, 1) });
	// Two of the first three box planes are parallel.
	EXPECT_TRUE(Geometry3D::compute_convex_mesh_points(box.ptr(), 3).is_empty());
	EXPECT_TRUE(Geometry3D::compute_convex_mesh_points(box.ptr(), 2).is_empty());
	EXPECT_TRUE(Geometry3D::compute_convex_mesh_points(nullptr, 0).is_empty());

	// The capsule's corner points all lie within its bounding box.
	const Vector<Plane> capsule = Geometry3D::build_capsule_planes(1, 4, 8, 2, 1);
	const Vector<Vector3> capsule_points = Geometry3D::compute_convex_mesh_points(capsule.ptr(), int(capsule.size()));
	ASSERT_FALSE(capsule_points.is_empty());
	for (const Vector3 &point : capsule_points) {
		EXPECT_LE(std::fabs(point.y), 3.0001f);
		EXPECT_LE(Vector2(point.x, point.z).length(), 1.1f);
	}
}

} // namespace
