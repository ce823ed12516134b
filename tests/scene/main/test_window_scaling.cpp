// Tests of Window content scaling: every case of the stretch model, the factor checks and wrapping.
#include "scene/main/window.h"

#include "tests/scene/main/window_test_support.h"
#include "tests/test_support/non_finite_values.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

using WindowContentScale = WindowQueueTest;

namespace {

struct ContentScaleCase {
	const char *name;
	Vector2i window_size;
	Vector2i design_size;
	Window::ContentScaleMode mode;
	Window::ContentScaleAspect aspect;
	Window::ContentScaleStretch stretch;
	float factor;
	Vector2i final_size;
	Vector2 size_override;
	Vector2 origin;
	Vector2 scale;
	float factor_after;
};

const ContentScaleCase content_scale_cases[] = {
	{ "equal aspects", Vector2i(1280, 720), Vector2i(640, 360), Window::CONTENT_SCALE_MODE_CANVAS_ITEMS,
			Window::CONTENT_SCALE_ASPECT_KEEP, Window::CONTENT_SCALE_STRETCH_FRACTIONAL, 1.0f, Vector2i(1280, 720),
			Vector2(640, 360), Vector2(), Vector2(1, 1), 1.0f },
	{ "taller window keeps aspect", Vector2i(1000, 720), Vector2i(640, 360), Window::CONTENT_SCALE_MODE_CANVAS_ITEMS,
			Window::CONTENT_SCALE_ASPECT_KEEP, Window::CONTENT_SCALE_STRETCH_FRACTIONAL, 1.0f, Vector2i(1000, 562),
			Vector2(640, 360), Vector2(0, 79), Vector2(1, 1), 1.0f },
	{ "taller window in viewport mode", Vector2i(1000, 720), Vector2i(640, 360), Window::CONTENT_SCALE_MODE_VIEWPORT,
			Window::CONTENT_SCALE_ASPECT_KEEP, Window::CONTENT_SCALE_STRETCH_FRACTIONAL, 1.0f, Vector2i(640, 360),
			Vector2(), Vector2(0, 79), Vector2(1000.0f / 640.0f, 562.0f / 360.0f), 1.0f },
	{ "expand on a wider window", Vector2i(1920, 1080), Vector2i(640, 480), Window::CONTENT_SCALE_MODE_CANVAS_ITEMS,
			Window::CONTENT_SCALE_ASPECT_EXPAND, Window::CONTENT_SCALE_STRETCH_FRACTIONAL, 1.0f, Vector2i(1920, 1080),
			Vector2(853, 480), Vector2(), Vector2(1, 1), 1.0f },
	{ "integer stretch ignoring aspect", Vector2i(1000, 720), Vector2i(320, 180),
			Window::CONTENT_SCALE_MODE_CANVAS_ITEMS, Window::CONTENT_SCALE_ASPECT_IGNORE,
			Window::CONTENT_SCALE_STRETCH_INTEGER, 1.0f, Vector2i(960, 540), Vector2(320, 180), Vector2(20, 90),
			Vector2(1, 1), 1.0f },
	{ "integer stretch keeping aspect", Vector2i(1000, 720), Vector2i(320, 180),
			Window::CONTENT_SCALE_MODE_CANVAS_ITEMS, Window::CONTENT_SCALE_ASPECT_KEEP,
			Window::CONTENT_SCALE_STRETCH_INTEGER, 1.0f, Vector2i(960, 540), Vector2(320, 180), Vector2(20, 90),
			Vector2(1, 1), 1.0f },
	{ "integer stretch rounds the factor up to 1", Vector2i(1000, 720), Vector2i(320, 180),
			Window::CONTENT_SCALE_MODE_CANVAS_ITEMS, Window::CONTENT_SCALE_ASPECT_IGNORE,
			Window::CONTENT_SCALE_STRETCH_INTEGER, 0.4f, Vector2i(960, 540), Vector2(320, 180), Vector2(20, 90),
			Vector2(1, 1), 1.0f },
	{ "integer stretch on a window smaller than the design", Vector2i(300, 170), Vector2i(320, 180),
			Window::CONTENT_SCALE_MODE_CANVAS_ITEMS, Window::CONTENT_SCALE_ASPECT_IGNORE,
			Window::CONTENT_SCALE_STRETCH_INTEGER, 1.0f, Vector2i(320, 180), Vector2(320, 180), Vector2(),
			Vector2(1, 1), 1.0f },
	{ "a zero design component disables scaling", Vector2i(800, 600), Vector2i(640, 0),
			Window::CONTENT_SCALE_MODE_CANVAS_ITEMS, Window::CONTENT_SCALE_ASPECT_KEEP,
			Window::CONTENT_SCALE_STRETCH_FRACTIONAL, 1.0f, Vector2i(800, 600), Vector2(800, 600), Vector2(),
			Vector2(1, 1), 1.0f },
	{ "factor 2 with scaling disabled", Vector2i(800, 600), Vector2i(640, 360), Window::CONTENT_SCALE_MODE_DISABLED,
			Window::CONTENT_SCALE_ASPECT_KEEP, Window::CONTENT_SCALE_STRETCH_FRACTIONAL, 2.0f, Vector2i(800, 600),
			Vector2(400, 300), Vector2(), Vector2(1, 1), 2.0f },
};

} // namespace

TEST_F(WindowContentScale, EveryStretchCaseGivesItsViewportSizeOverrideAndTransform) {
	for (const ContentScaleCase &scale_case : content_scale_cases) {
		SCOPED_TRACE(scale_case.name);
		Window *window = memnew<Window>();
		window->set_content_scale_mode(scale_case.mode);
		window->set_content_scale_aspect(scale_case.aspect);
		window->set_content_scale_stretch(scale_case.stretch);
		window->set_content_scale_size(scale_case.design_size);
		window->set_content_scale_factor(scale_case.factor);
		window->set_size(scale_case.window_size);

		EXPECT_EQ(window->get_internal_size(), scale_case.final_size);
		EXPECT_EQ(window->get_internal_size_2d_override(), scale_case.size_override);
		const Transform2D transform = window->get_window_transform();
		EXPECT_EQ(transform.get_origin(), scale_case.origin);
		EXPECT_FLOAT_EQ(transform.get_scale().x, scale_case.scale.x);
		EXPECT_FLOAT_EQ(transform.get_scale().y, scale_case.scale.y);
		EXPECT_FLOAT_EQ(window->get_content_scale_factor(), scale_case.factor_after);
		memdelete(window);
	}
}

TEST_F(WindowContentScale, RoundedFactorStaysAfterSwitchingBackToFractional) {
	Window *window = memnew<Window>();
	window->set_content_scale_factor(2.7f);
	window->set_content_scale_stretch(Window::CONTENT_SCALE_STRETCH_INTEGER);
	EXPECT_FLOAT_EQ(window->get_content_scale_factor(), 2.0f);
	window->set_content_scale_stretch(Window::CONTENT_SCALE_STRETCH_FRACTIONAL);
	EXPECT_FLOAT_EQ(window->get_content_scale_factor(), 2.0f);
	memdelete(window);
}

TEST_F(WindowContentScale, BadSizesAndFactorsAreRefusedAndChangeNothing) {
	Window *window = memnew<Window>();
	window->set_content_scale_size(Vector2i(640, 360));
	window->set_content_scale_factor(1.5f);
	{
		ReportCapture capture;
		window->set_content_scale_size(Vector2i(-1, 10));
		window->set_content_scale_size(Vector2i(10, -1));
		window->set_content_scale_factor(0.0f);
		window->set_content_scale_factor(-2.0f);
		window->set_content_scale_factor(NAN_FLOAT);
		window->set_content_scale_factor(INF_FLOAT);
		ASSERT_EQ(capture.count(), 6u);
		EXPECT_EQ(capture.reports()[0].error, "Condition \"p_size.x < 0\" is true.");
		EXPECT_EQ(capture.reports()[1].error, "Condition \"p_size.y < 0\" is true.");
		EXPECT_EQ(capture.reports()[2].error, "Condition \"p_factor <= 0\" is true.");
		EXPECT_EQ(capture.reports()[3].error, "Condition \"p_factor <= 0\" is true.");
		EXPECT_EQ(capture.reports()[4].error, "Condition \"!Math::is_finite(p_factor)\" is true.");
		EXPECT_EQ(capture.reports()[5].error, "Condition \"!Math::is_finite(p_factor)\" is true.");
	}
	EXPECT_EQ(window->get_content_scale_size(), Vector2i(640, 360));
	EXPECT_FLOAT_EQ(window->get_content_scale_factor(), 1.5f);
	memdelete(window);
}
