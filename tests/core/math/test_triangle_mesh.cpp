// TriangleMesh: vertex snapping and merging, nearest hits of segments and rays against brute force,
// normals, degenerate triangles and refused input.
#include "core/math/triangle_mesh.h"

#include "core/object/class_db.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

Vector<Vector3> faces_of(std::initializer_list<Vector3> p_corners) {
	return Vector<Vector3>(p_corners);
}

// A bumpy height field of 2 * size * size triangles over [0, size] x [0, size].
Vector<Vector3> terrain(int p_size) {
	const auto height = [](int p_x, int p_z) { return float(std::sin(p_x * 0.7) * 2 + std::cos(p_z * 0.4) * 3); };
	Vector<Vector3> faces;
	for (int x = 0; x < p_size; x++) {
		for (int z = 0; z < p_size; z++) {
			const Vector3 a(float(x), height(x, z), float(z));
			const Vector3 b(float(x + 1), height(x + 1, z), float(z));
			const Vector3 c(float(x), height(x, z + 1), float(z + 1));
			const Vector3 d(float(x + 1), height(x + 1, z + 1), float(z + 1));
			faces.append_array(faces_of({ a, b, c, b, d, c }));
		}
	}
	return faces;
}

// The nearest triangle along the ray by testing every one: the parameter of the hit, or -1.
float brute_force_hit(const Vector<Vector3> &p_faces, const Vector3 &p_from, const Vector3 &p_direction) {
	float best = -1;
	for (int64_t i = 0; i < p_faces.size(); i += 3) {
		const Vector3 e1 = p_faces[i + 1] - p_faces[i];
		const Vector3 e2 = p_faces[i + 2] - p_faces[i];
		const Vector3 h = p_direction.cross(e2);
		const float det = e1.dot(h);
		if (std::fabs(det) < 1e-5f) {
			continue;
		}
		const Vector3 s = p_from - p_faces[i];
		const float u = s.dot(h) / det;
		const Vector3 q = s.cross(e1);
		const float v = p_direction.dot(q) / det;
		const float t = e2.dot(q) / det;
		if (u >= 0 && u <= 1 && v >= 0 && u + v <= 1 && t > 1e-5f && (best < 0 || t < best)) {
			best = t;
		}
	}
	return best;
}

TEST(TriangleMesh, CornersSnapToAGridAndMerge) {
	Ref<TriangleMesh> mesh;
	mesh.instantiate();
	mesh->create(faces_of({ Vector3(0.00012f, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.00008f, 0, 0),
			Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(0.000151f, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0) }));
	ASSERT_TRUE(mesh->is_valid());
	// 0.00012 and 0.00008 both become 0.0001; 0.000151 lies past the half step and becomes 0.0002.
	EXPECT_EQ(mesh->get_vertices().size(), 7);
	EXPECT_EQ(mesh->get_triangles()[0].indices[0], mesh->get_triangles()[1].indices[0]);
	EXPECT_NE(mesh->get_triangles()[0].indices[0], mesh->get_triangles()[2].indices[0]);
	const Vector<Vector3> faces = mesh->get_faces();
	ASSERT_EQ(faces.size(), 9);
	EXPECT_NEAR(faces[0].x, 0.0001f, 1e-9f);
	EXPECT_EQ(faces[0], faces[3]);
	EXPECT_NEAR(faces[6].x, 0.0002f, 1e-9f);
	EXPECT_EQ(faces[1], Vector3(1, 0, 0));
}

TEST(TriangleMesh, SegmentHitsCountAtTheEndButNotAtTheStart) {
	Ref<TriangleMesh> mesh;
	mesh.instantiate();
	// A unit triangle in the plane y = 0, wound so that its clockwise normal points down.
	ASSERT_TRUE(mesh->create_from_faces(faces_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1) })));

	Vector3 point;
	Vector3 normal;
	int32_t face = -1;
	int32_t surface = -1;
	ASSERT_TRUE(mesh->intersect_segment(Vector3(0.25f, 1, 0.25f), Vector3(0.25f, 0, 0.25f), point, normal, &surface, &face));
	expect_vector_near(point, Vector3(0.25f, 0, 0.25f));
	EXPECT_EQ(face, 0);
	EXPECT_EQ(surface, 0);
	// The normal faces the segment's start whatever the winding.
	expect_vector_near(normal, Vector3(0, 1, 0));
	ASSERT_TRUE(mesh->intersect_segment(Vector3(0.25f, -1, 0.25f), Vector3(0.25f, 1, 0.25f), point, normal));
	expect_vector_near(normal, Vector3(0, -1, 0));

	EXPECT_FALSE(mesh->intersect_segment(Vector3(0.25f, 0, 0.25f), Vector3(0.25f, 1, 0.25f), point, normal));
	EXPECT_FALSE(mesh->intersect_segment(Vector3(0.25f, 1, 0.25f), Vector3(0.25f, 0.5f, 0.25f), point, normal));
	EXPECT_FALSE(mesh->intersect_segment(Vector3(2, 1, 2), Vector3(2, -1, 2), point, normal));

	ASSERT_TRUE(mesh->intersect_ray(Vector3(0.5f, 5, 0.25f), Vector3(0, -2, 0), point, normal));
	expect_vector_near(point, Vector3(0.5f, 0, 0.25f));
	expect_vector_near(normal, Vector3(0, 1, 0));
	EXPECT_FALSE(mesh->intersect_ray(Vector3(0.5f, 5, 0.25f), Vector3(0, 1, 0), point, normal));
}

TEST(TriangleMesh, DegenerateTrianglesAreNeverHit) {
	Ref<TriangleMesh> mesh;
	mesh.instantiate();
	ASSERT_TRUE(mesh->create_from_faces(faces_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0) })));
	EXPECT_EQ(mesh->get_triangles()[0].normal, Vector3());
	Vector3 point;
	Vector3 normal;
	EXPECT_FALSE(mesh->intersect_segment(Vector3(1, 1, 0), Vector3(1, -1, 0), point, normal));
	EXPECT_FALSE(mesh->intersect_ray(Vector3(1, 0, 1), Vector3(0, 0, -1), point, normal));
}

TEST(TriangleMesh, SurfaceIndicesHoldOneEntryPerTriangle) {
	Ref<TriangleMesh> mesh;
	mesh.instantiate();
	const Vector<Vector3> faces = faces_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0),
			Vector3(1, -1, 0), Vector3(0, -1, 1) });
	mesh->create(faces, Vector<int32_t>{ 4, 9 });
	ASSERT_TRUE(mesh->is_valid());
	Vector3 point;
	Vector3 normal;
	int32_t surface = -1;
	int32_t face = -1;
	ASSERT_TRUE(mesh->intersect_ray(Vector3(0.2f, -5, 0.2f), Vector3(0, 1, 0), point, normal, &surface, &face));
	EXPECT_EQ(face, 1);
	EXPECT_EQ(surface, 9);

	ReportCapture capture;
	mesh->create(faces, Vector<int32_t>{ 4 });
	EXPECT_FALSE(mesh->is_valid());
	EXPECT_EQ(capture.only().error, "Condition \"p_surface_indices.size() && p_surface_indices.size() != fc / 3\" is true.");
}

TEST(TriangleMesh, BadFaceCountsLeaveTheMeshInvalid) {
	Ref<TriangleMesh> mesh;
	mesh.instantiate();
	ASSERT_TRUE(mesh->create_from_faces(terrain(2)));
	for (const Vector<Vector3> &faces : { Vector<Vector3>(), faces_of({ Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0),
														   Vector3(0, 0, 1) }) }) {
		ReportCapture capture;
		EXPECT_FALSE(mesh->create_from_faces(faces));
		EXPECT_EQ(capture.only().error, "Condition \"!fc || ((fc % 3) != 0)\" is true.");
		EXPECT_EQ(capture.only().function, "create");
		EXPECT_EQ(capture.only().file, "core/math/triangle_mesh");
	}
	Vector3 point;
	Vector3 normal;
	EXPECT_FALSE(mesh->intersect_ray(Vector3(0.5f, 50, 0.5f), Vector3(0, -1, 0), point, normal));
	EXPECT_TRUE(mesh->get_faces().is_empty());
}

TEST(TriangleMesh, NearestHitsMatchBruteForce) {
	const Vector<Vector3> faces = terrain(24);
	Ref<TriangleMesh> mesh;
	mesh.instantiate();
	ASSERT_TRUE(mesh->create_from_faces(faces));
	// Coordinates are whole or exact enough that snapping changes nothing that matters.
	std::mt19937 generator(3);
	std::uniform_real_distribution<float> across(-2, 26);
	int hits = 0;
	for (int i = 0; i < 300; i++) {
		const Vector3 from(across(generator), 10 + across(generator), across(generator));
		const Vector3 to(across(generator), -10, across(generator));
		const Vector3 direction = to - from;
		const float expected = brute_force_hit(mesh->get_faces(), from, direction);

		Vector3 point;
		Vector3 normal;
		const bool segment_hit = mesh->intersect_segment(from, to, point, normal);
		EXPECT_EQ(segment_hit, expected > 0 && expected <= 1);
		if (segment_hit) {
			hits++;
			expect_vector_near(point, from + direction * expected, 1e-3f);
			EXPECT_LE(normal.dot(direction), 0);
			EXPECT_NEAR(normal.length(), 1.0f, 1e-4f);
		}
		Vector3 ray_point;
		const bool ray_hit = mesh->intersect_ray(from, direction * 0.5f, ray_point, normal);
		EXPECT_EQ(ray_hit, expected > 0);
		if (ray_hit && segment_hit) {
			expect_vector_near(ray_point, point, 1e-3f);
		}
	}
	EXPECT_GT(hits, 150);
}

TEST(TriangleMesh, ScriptInterface) {
	Ref<TriangleMesh> mesh;
	mesh.instantiate();
	for (const char *method : { "create_from_faces", "get_faces", "intersect_segment", "intersect_ray" }) {
		EXPECT_TRUE(ClassDB::has_method("TriangleMesh", method)) << method;
	}
	const Vector<Vector3> faces = faces_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1) });
	EXPECT_TRUE(bool(mesh->call("create_from_faces", faces)));
	EXPECT_EQ(Vector<Vector3>(mesh->call("get_faces")), faces);

	const Dictionary hit = mesh->call("intersect_segment", Vector3(0.25f, 1, 0.25f), Vector3(0.25f, -1, 0.25f));
	ASSERT_EQ(hit.size(), 3);
	EXPECT_EQ(Vector3(hit["position"]), Vector3(0.25f, 0, 0.25f));
	EXPECT_EQ(Vector3(hit["normal"]), Vector3(0, 1, 0));
	EXPECT_EQ(int64_t(hit["face_index"]), 0);
	EXPECT_EQ(hit.keys(), Array({ "position", "normal", "face_index" }));

	const Dictionary ray_hit = mesh->call("intersect_ray", Vector3(0.25f, -1, 0.25f), Vector3(0, 1, 0));
	EXPECT_EQ(Vector3(ray_hit["normal"]), Vector3(0, -1, 0));
	const Dictionary miss = mesh->call("intersect_ray", Vector3(5, -1, 5), Vector3(0, 1, 0));
	EXPECT_TRUE(miss.is_empty());
}

} // namespace
