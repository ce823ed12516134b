// Curve2D editing, tessellation and baking, and PathFollow2D placement along a Path2D.
#include "scene/2d/path_2d.h"
#include "scene/resources/curve.h"
#include "tests/scene/main/canvas_item_test_support.h"
#include "tests/test_support/report_capture.h"

#include <cmath>

namespace {

Ref<Curve2D> path_test_line(float p_length) {
	Ref<Curve2D> curve(memnew<Curve2D>());
	curve->add_point(Vector2(0, 0));
	curve->add_point(Vector2(p_length, 0));
	return curve;
}

class Curve2DTest : public CanvasTreeFixture {};

TEST_F(Curve2DTest, PointEditingAndRefusals) {
	Ref<Curve2D> curve(memnew<Curve2D>());
	{
		ReportCapture capture;
		EXPECT_EQ(curve->sample(0, 0.5f), Vector2());
		EXPECT_TRUE(curve->tessellate().is_empty());
		EXPECT_TRUE(curve->tessellate_even_length().is_empty());
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[1].message, "Curve must have at least 2 control point");
	}
	curve->add_point(Vector2(1, 0));
	curve->add_point(Vector2(2, 0), Vector2(), Vector2(), 1000);
	curve->add_point(Vector2(3, 0), Vector2(), Vector2(), -1);
	curve->add_point(Vector2(0, 0), Vector2(), Vector2(), 0);
	ASSERT_EQ(curve->get_point_count(), 4);
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(curve->get_point_position(i), Vector2(float(i), 0)) << i;
	}
	{
		ReportCapture capture;
		curve->remove_point(7);
		curve->set_point_count(-1);
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].function, "_remove_point");
		EXPECT_EQ(capture.reports()[0].error, "Index (uint32_t)p_index = 7 is out of bounds (points.size() = 4).");
	}
	EXPECT_EQ(curve->get_point_count(), 4);

	// The stored form keeps in, out, position per point.
	Dictionary data;
	PackedVector2Array stored;
	for (const Vector2 &v : { Vector2(1, 1), Vector2(2, 2), Vector2(3, 3), Vector2(4, 4), Vector2(5, 5), Vector2(6, 6) }) {
		stored.push_back(v);
	}
	data["points"] = stored;
	curve->_set_data(data);
	ASSERT_EQ(curve->get_point_count(), 2);
	EXPECT_EQ(curve->get_point_in(1), Vector2(4, 4));
	EXPECT_EQ(curve->get_point_out(1), Vector2(5, 5));
	EXPECT_EQ(curve->get_point_position(1), Vector2(6, 6));
	EXPECT_EQ(PackedVector2Array(curve->_get_data()["points"]), stored);
	stored.push_back(Vector2());
	data["points"] = stored;
	{
		ReportCapture capture;
		curve->_set_data(data);
		EXPECT_EQ(capture.only().error, "Condition \"pc % 3 != 0\" is true.");
	}
	EXPECT_EQ(curve->get_point_count(), 2);
}

TEST_F(Curve2DTest, EvenLengthTessellationOfAStraightSegment) {
	const Ref<Curve2D> curve = path_test_line(100);
	const PackedVector2Array points = curve->tessellate_even_length(5, 20);
	const float expected[] = { 0, 15.625f, 31.640625f, 50, 68.359375f, 84.375f, 100 };
	ASSERT_EQ(points.size(), 7);
	for (int i = 0; i < 7; i++) {
		EXPECT_FLOAT_EQ(points[i].x, expected[i]) << i;
	}
	EXPECT_EQ(curve->tessellate().size(), 2);
	curve->set_point_out(0, Vector2(100.0f / 3, 0));
	curve->set_point_in(1, Vector2(-100.0f / 3, 0));
	EXPECT_EQ(curve->tessellate_even_length(5, 20).size(), 9);
}

TEST_F(Curve2DTest, BakedQueriesOnAStraightLine) {
	const Ref<Curve2D> curve = path_test_line(100);
	EXPECT_NEAR(curve->get_baked_length(), 100.0f, 1e-3f);
	const PackedVector2Array baked = curve->get_baked_points();
	for (int64_t i = 1; i < baked.size(); i++) {
		EXPECT_LE(baked[i - 1].distance_to(baked[i]), 5.0f + 1e-4f);
	}
	struct SampleCase {
		float offset;
		Vector2 expected;
	};
	const SampleCase cases[] = { { 50, Vector2(50, 0) }, { -5, Vector2(0, 0) }, { 1e9f, Vector2(100, 0) } };
	for (const SampleCase &sample_case : cases) {
		const Vector2 sampled = curve->sample_baked(sample_case.offset);
		EXPECT_NEAR(sampled.x, sample_case.expected.x, 1e-3f) << sample_case.offset;
		EXPECT_NEAR(sampled.y, sample_case.expected.y, 1e-3f) << sample_case.offset;
	}
	const Transform2D frame = curve->sample_baked_with_rotation(50);
	EXPECT_NEAR(frame.columns[0].x, 1.0f, 1e-5f);
	EXPECT_NEAR(frame.columns[1].y, 1.0f, 1e-5f);
	EXPECT_NEAR(curve->get_closest_offset(Vector2(50, 30)), 50.0f, 1e-3f);
	EXPECT_NEAR(curve->get_closest_point(Vector2(50, 30)).x, 50.0f, 1e-3f);
	{
		ReportCapture capture;
		EXPECT_EQ(curve->sample_baked(NAN), Vector2());
		EXPECT_EQ(capture.only().message, "Offset is non-finite");
	}

	const Ref<Curve2D> single(memnew<Curve2D>());
	single->add_point(Vector2(3, 4));
	EXPECT_EQ(single->sample_baked(17), Vector2(3, 4));
	ReportCapture capture;
	EXPECT_EQ(single->sample_baked_with_rotation(1).get_origin(), Vector2(3, 4));
	EXPECT_EQ(capture.only().message, "Only 1 point in Curve2D.");
}

TEST_F(Curve2DTest, PerPointPropertiesAreListedThroughTheFilterAndNeverStored) {
	const Ref<Curve2D> curve = path_test_line(10);
	curve->add_point(Vector2(20, 0));
	List<PropertyInfo> list;
	curve->get_property_list(&list);
	std::vector<std::string> names;
	for (const PropertyInfo &info : list) {
		const std::string name = String(info.name).utf8().get_data();
		if (name.rfind("point_", 0) == 0 && name != "point_count") {
			names.push_back(name);
			EXPECT_FALSE(info.usage & PROPERTY_USAGE_STORAGE) << name;
		}
	}
	EXPECT_EQ(names, std::vector<std::string>({ "point_0/position", "point_0/out", "point_1/position", "point_1/in",
							 "point_1/out", "point_2/position", "point_2/in" }));
	curve->set("point_1/position", Vector2(5, 5));
	EXPECT_EQ(curve->get_point_position(1), Vector2(5, 5));
}

class PathFollowTest : public CanvasTreeFixture {
protected:
	Path2D *path = nullptr;
	PathFollow2D *follow = nullptr;

	void SetUp() override {
		CanvasTreeFixture::SetUp();
		path = memnew<Path2D>();
		follow = memnew<PathFollow2D>();
		path->add_child(follow);
		root()->add_child(path);
		path->set_curve(path_test_line(100));
	}
};

TEST_F(PathFollowTest, ProgressLoopsOrClamps) {
	struct ProgressCase {
		bool loop;
		float given;
		float stored;
	};
	const ProgressCase cases[] = {
		{ true, 250, 50 }, { true, -25, 75 }, { true, 100, 100 }, { true, 300, 100 }, { true, 0, 0 },
		{ true, 0.000001f, 0.000001f }, { false, -5, 0 }, { false, 105, 100 },
	};
	const float length = path->get_curve()->get_baked_length();
	for (const ProgressCase &progress_case : cases) {
		follow->set_loop(progress_case.loop);
		follow->set_progress(progress_case.given);
		// The baked length is 100 up to float rounding, and so are the wrapped values.
		EXPECT_NEAR(follow->get_progress(), progress_case.stored * length / 100.0f, 1e-3f) << progress_case.given;
	}
	follow->set_progress(50);
	EXPECT_NEAR(follow->get_position().x, 50.0f, 1e-3f);
	EXPECT_NEAR(follow->get_progress_ratio(), 0.5f, 1e-4f);
	{
		ReportCapture capture;
		follow->set_progress(INFINITY);
		EXPECT_EQ(capture.only().error, "Condition \"!std::isfinite(p_progress)\" is true.");
	}
	EXPECT_NEAR(follow->get_progress(), 50.0f, 1e-3f);
}

TEST_F(PathFollowTest, OffsetsFollowTheCurveOrTheAxes) {
	Ref<Curve2D> vertical(memnew<Curve2D>());
	vertical->add_point(Vector2(0, 0));
	vertical->add_point(Vector2(0, 100));
	path->set_curve(vertical);
	follow->set_h_offset(10);
	follow->set_v_offset(5);
	follow->set_progress(50);
	// Rotating: h along the direction (0, 1), v along its quarter turn (-1, 0).
	EXPECT_NEAR(follow->get_position().x, -5.0f, 1e-3f);
	EXPECT_NEAR(follow->get_position().y, 60.0f, 1e-3f);
	EXPECT_NEAR(follow->get_rotation(), Math::PI / 2, 1e-4f);
	follow->set_rotates(false);
	EXPECT_NEAR(follow->get_position().x, 10.0f, 1e-3f);
	EXPECT_NEAR(follow->get_position().y, 55.0f, 1e-3f);
	EXPECT_NEAR(follow->get_rotation(), Math::PI / 2, 1e-4f);

	// A point change re-places the follower at once.
	vertical->set_point_position(0, Vector2(0, -100));
	EXPECT_NEAR(follow->get_position().y, -45.0f, 1e-2f);
}

TEST_F(PathFollowTest, RatioFailuresAndFollowersOutsideAPath) {
	struct RatioCase {
		const char *label;
		std::function<void()> prepare;
		const char *message;
	};
	PathFollow2D *orphan = memnew<PathFollow2D>();
	const RatioCase cases[] = {
		{ "no curve", [&] { path->set_curve(Ref<Curve2D>()); },
				"Can't set progress ratio on a PathFollow2D that does not have a Curve." },
		{ "zero length", [&] { path->set_curve(Ref<Curve2D>(memnew<Curve2D>())); },
				"Can't set progress ratio on a PathFollow2D that has a 0 length curve." },
	};
	for (const RatioCase &ratio_case : cases) {
		ratio_case.prepare();
		ReportCapture capture;
		follow->set_progress_ratio(0.5f);
		EXPECT_EQ(capture.only().message, ratio_case.message) << ratio_case.label;
	}
	follow->set_progress(42);
	EXPECT_EQ(follow->get_progress(), 0.0f);
	{
		ReportCapture capture;
		orphan->set_progress_ratio(0.5f);
		EXPECT_EQ(capture.only().message, "Can only set progress ratio on a PathFollow2D that is the child of a Path2D "
										  "which is itself part of the scene tree.");
	}
	orphan->set_progress(-3);
	EXPECT_EQ(orphan->get_progress(), -3.0f);
	EXPECT_EQ(orphan->get_progress_ratio(), 0.0f);
	root()->add_child(orphan);
	ASSERT_EQ(orphan->get_configuration_warnings().size(), 1);
	EXPECT_EQ(orphan->get_configuration_warnings()[0], "PathFollow2D only works when set as a child of a Path2D node.");
}

} // namespace
