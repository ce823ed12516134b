// DisplayServer: the driver table, creation by index, the Input hooks and the additional outputs.
#include "servers/display/display_server.h"

#include "core/input/input.h"
#include "core/io/image.h"
#include "scene/resources/texture.h"
#include "servers/display/native_menu.h"
#include "servers/rendering/rendering_display_hooks.h"
#include "tests/servers/display/display_server_test_support.h"
#include "tests/servers/rendering/rendering_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

// Reads and restores the process-wide driver table, so that a test's registrations do not leak.
class DisplayDriverTableAccess : public DisplayServer {
public:
	struct Snapshot {
		CreateFunctionRecord records[MAX_SERVERS];
		int32_t count = 0;
	};
	static Snapshot take() {
		Snapshot snapshot;
		for (int32_t i = 0; i < MAX_SERVERS; i++) {
			snapshot.records[i] = server_create_functions[i];
		}
		snapshot.count = server_create_count;
		return snapshot;
	}
	static void restore(const Snapshot &p_snapshot) {
		for (int32_t i = 0; i < MAX_SERVERS; i++) {
			server_create_functions[i] = p_snapshot.records[i];
		}
		server_create_count = p_snapshot.count;
	}
};

int display_driver_test_creations = 0;

DisplayServer *display_driver_test_create(const String &, DisplayServer::WindowMode, DisplayServer::VSyncMode, uint32_t,
		const Vector2i *, const Vector2i &, int32_t, int32_t, int64_t, Error &r_error) {
	display_driver_test_creations++;
	r_error = ERR_CANT_CREATE;
	return nullptr;
}

Vector<String> display_driver_test_rendering_drivers() {
	Vector<String> drivers;
	drivers.push_back("vulkan");
	return drivers;
}

class DisplayDriverTableTest : public testing::Test {
protected:
	DisplayDriverTableAccess::Snapshot snapshot;
	void SetUp() override {
		snapshot = DisplayDriverTableAccess::take();
		display_driver_test_creations = 0;
	}
	void TearDown() override { DisplayDriverTableAccess::restore(snapshot); }

	static DisplayServer *create_at(int32_t p_index, Error &r_error) {
		return DisplayServer::create(p_index, "dummy", DisplayServerEnums::WINDOW_MODE_WINDOWED,
				DisplayServerEnums::VSYNC_ENABLED, 0, nullptr, Vector2i(640, 480), 0, 2, 0, r_error);
	}
};

TEST_F(DisplayDriverTableTest, HeadlessIsBuiltInAndStaysLast) {
	ASSERT_EQ(DisplayServer::get_create_function_count(), 1);
	EXPECT_STREQ(DisplayServer::get_create_function_name(0), "headless");
	const Vector<String> drivers = DisplayServer::get_create_function_rendering_drivers(0);
	ASSERT_EQ(drivers.size(), 1);
	EXPECT_EQ(drivers[0], "dummy");

	DisplayServer::register_create_function("A", &display_driver_test_create, &display_driver_test_rendering_drivers);
	DisplayServer::register_create_function("B", &display_driver_test_create, &display_driver_test_rendering_drivers);
	ASSERT_EQ(DisplayServer::get_create_function_count(), 3);
	EXPECT_STREQ(DisplayServer::get_create_function_name(0), "A");
	EXPECT_STREQ(DisplayServer::get_create_function_name(1), "B");
	EXPECT_STREQ(DisplayServer::get_create_function_name(2), "headless");
	EXPECT_EQ(DisplayServer::get_create_function_rendering_drivers(1)[0], "vulkan");
}

TEST_F(DisplayDriverTableTest, TableHoldsAtMostSixtyFourRecords) {
	for (int32_t i = 1; i < DisplayServer::MAX_SERVERS; i++) {
		DisplayServer::register_create_function("filler", &display_driver_test_create,
				&display_driver_test_rendering_drivers);
	}
	ASSERT_EQ(DisplayServer::get_create_function_count(), 64);
	EXPECT_STREQ(DisplayServer::get_create_function_name(63), "headless");

	ReportCapture reports;
	DisplayServer::register_create_function("late", &display_driver_test_create, &display_driver_test_rendering_drivers);
	EXPECT_EQ(reports.only().error, "Condition \"server_create_count == MAX_SERVERS\" is true.");
	EXPECT_EQ(reports.only().function, "register_create_function");
	EXPECT_EQ(DisplayServer::get_create_function_count(), 64);
	EXPECT_STREQ(DisplayServer::get_create_function_name(63), "headless");
}

TEST_F(DisplayDriverTableTest, BadIndicesAreReportedAndLeaveTheErrorAlone) {
	DisplayServer::register_create_function("A", &display_driver_test_create, &display_driver_test_rendering_drivers);
	ReportCapture reports;
	for (const int32_t index : { -1, 2 }) {
		Error error = ERR_BUG;
		EXPECT_EQ(create_at(index, error), nullptr);
		EXPECT_EQ(error, ERR_BUG);
	}
	EXPECT_EQ(DisplayServer::get_create_function_name(2), nullptr);
	EXPECT_TRUE(DisplayServer::get_create_function_rendering_drivers(2).is_empty());
	ASSERT_EQ(reports.count(), 4u);
	EXPECT_EQ(reports.reports()[0].error, "Index p_index = -1 is out of bounds (server_create_count = 2).");
	EXPECT_EQ(reports.reports()[1].error, "Index p_index = 2 is out of bounds (server_create_count = 2).");
	EXPECT_EQ(display_driver_test_creations, 0);

	// A good index hands the arguments to the driver, which sets the error.
	Error error = OK;
	EXPECT_EQ(create_at(0, error), nullptr);
	EXPECT_EQ(error, ERR_CANT_CREATE);
	EXPECT_EQ(display_driver_test_creations, 1);
}

class DisplayServerCoreTest : public testing::Test {
protected:
	Input *input = nullptr;
	DisplayServerNeutralForTest *server = nullptr;
	void SetUp() override {
		input = memnew<Input>();
		server = memnew<DisplayServerNeutralForTest>();
	}
	void TearDown() override {
		if (server) {
			memdelete(server);
		}
		memdelete(input);
	}
};

TEST_F(DisplayServerCoreTest, ConstructionMakesTheSingletonAndDestructionClearsIt) {
	EXPECT_EQ(DisplayServer::get_singleton(), server);
	memdelete(server);
	server = nullptr;
	EXPECT_EQ(DisplayServer::get_singleton(), nullptr);
}

TEST_F(DisplayServerCoreTest, InputReachesTheServerThroughItsHooks) {
	input->warp_mouse(Vector2(10.9, -3.7));
	EXPECT_EQ(server->warped_to, Vector2i(10, -3));
	EXPECT_EQ(input->get_mouse_mode(), Input::MOUSE_MODE_VISIBLE);
	EXPECT_EQ(input->get_current_cursor_shape(), Input::CURSOR_ARROW);

	// The neutral body of the mode setter warns; the hook carries the call there.
	ReportCapture reports;
	input->set_mouse_mode(Input::MOUSE_MODE_CAPTURED);
	EXPECT_EQ(reports.only().function, "mouse_set_mode");
	EXPECT_EQ(reports.only().error, "Mouse is not supported by this display server.");

	// Once the server is gone the hooks stay installed and answer neutral values.
	memdelete(server);
	server = nullptr;
	reports.clear();
	input->warp_mouse(Vector2(1, 1));
	input->set_mouse_mode(Input::MOUSE_MODE_HIDDEN);
	EXPECT_EQ(input->get_mouse_mode(), Input::MOUSE_MODE_VISIBLE);
	EXPECT_EQ(reports.count(), 0u);
}

TEST_F(DisplayServerCoreTest, AdditionalOutputsKeepOneEntryPerObjectInOrder) {
	Object *a = memnew<Object>();
	Object *b = memnew<Object>();
	Object *c = memnew<Object>();
	EXPECT_FALSE(server->has_additional_outputs());
	server->register_additional_output(a);
	server->register_additional_output(a);
	EXPECT_TRUE(server->has_additional_outputs());
	server->unregister_additional_output(a);
	EXPECT_FALSE(server->has_additional_outputs());

	server->register_additional_output(a);
	server->register_additional_output(b);
	server->register_additional_output(c);
	server->unregister_additional_output(b);
	server->unregister_additional_output(b);
	server->unregister_additional_output(a);
	EXPECT_TRUE(server->has_additional_outputs());
	server->unregister_additional_output(c);
	EXPECT_FALSE(server->has_additional_outputs());

	ReportCapture reports;
	server->register_additional_output(nullptr);
	server->unregister_additional_output(nullptr);
	EXPECT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].error, "Parameter \"p_output\" is null.");
	EXPECT_FALSE(server->has_additional_outputs());
	memdelete(a);
	memdelete(b);
	memdelete(c);
}

TEST_F(DisplayServerCoreTest, MaxScaleNeverFallsBelowOne) {
	struct ScaleCase {
		std::vector<float> scales;
		float expected;
	};
	const ScaleCase cases[] = {
		{ {}, 1.0f },
		{ { 0.5f, 0.5f }, 1.0f },
		{ { 1.0f, 2.0f }, 2.0f },
		{ { NAN, 1.5f }, 1.5f },
	};
	for (const ScaleCase &scale_case : cases) {
		server->screens.clear();
		for (float scale : scale_case.scales) {
			server->screens.push_back({ Rect2i(0, 0, 10, 10), scale });
		}
		EXPECT_EQ(server->screen_get_max_scale(), scale_case.expected);
	}
}

TEST_F(DisplayServerCoreTest, ScreenFromRectPicksTheLargestOverlap) {
	server->screens.push_back({ Rect2i(0, 0, 1920, 1080), 1.0f });
	server->screens.push_back({ Rect2i(1920, 0, 1920, 1080), 1.0f });
	struct RectCase {
		Rect2 rect;
		int32_t screen;
	};
	const RectCase cases[] = {
		{ Rect2(1800, 100, 300, 300), 1 },
		{ Rect2(1770, 100, 300, 300), 0 },
		{ Rect2(1920, 100, 0, 300), -1 },
		{ Rect2(4000, 0, 10, 10), -1 },
		{ Rect2(1919.9, 5, 0.5, 0.5), -1 },
	};
	for (const RectCase &rect_case : cases) {
		EXPECT_EQ(server->get_screen_from_rect(rect_case.rect), rect_case.screen);
	}
	server->screens.clear();
	EXPECT_EQ(server->get_screen_from_rect(Rect2(0, 0, 10, 10)), -1);
}

TEST_F(DisplayServerCoreTest, BootClearColorOverridesUntilTurnedOff) {
	Color color(0.25f, 0.5f, 0.75f, 1.0f);
	DisplayServer::set_boot_clear_color_override(true, Color(1, 0, 0, 1));
	EXPECT_TRUE(DisplayServer::get_initial_window_clear_color(color));
	EXPECT_EQ(color, Color(1, 0, 0, 1));
	DisplayServer::set_boot_clear_color_override(false, Color());
	color = Color(0.25f, 0.5f, 0.75f, 1.0f);
	EXPECT_FALSE(DisplayServer::get_initial_window_clear_color(color));
	EXPECT_EQ(color, Color(0.25f, 0.5f, 0.75f, 1.0f));
}

} // namespace

namespace {

class DisplayServerCursorAccess : public DisplayServerNeutralForTest {
public:
	using DisplayServer::_get_cursor_image_from_resource;
};

class DisplayServerCursorTexture : public Texture2D {
public:
	Ref<Image> image;
	Ref<Image> get_image() const override { return image; }
};

Ref<Image> make_cursor_image(int32_t p_width, int32_t p_height, Image::Format p_format = Image::FORMAT_RGBA8) {
	Vector<uint8_t> data;
	data.resize(p_format == Image::FORMAT_RGBA8 ? p_width * p_height * 4 : (p_width * p_height) / 2);
	return Ref<Image>(memnew<Image>(p_width, p_height, false, p_format, data));
}

TEST(DisplayServerCursorImageTest, HotspotsAndSizesAreChecked) {
	struct CursorCase {
		Vector2i size;
		Vector2 hotspot;
		const char *error;
	};
	const CursorCase cases[] = {
		{ Vector2i(32, 32), Vector2(-0.5, 3), "Condition \"p_hotspot.x < 0 || p_hotspot.y < 0\" is true. Returning: image" },
		{ Vector2i(32, 32), Vector2(0, 0), nullptr },
		{ Vector2i(32, 32), Vector2(32, 32), nullptr },
		{ Vector2i(32, 32), Vector2(32.5, 0),
				"Condition \"p_hotspot.x > image_size.width || p_hotspot.y > image_size.height\" is true. Returning: image" },
		{ Vector2i(256, 256), Vector2(), nullptr },
		{ Vector2i(257, 1), Vector2(),
				"Condition \"image_size.width > 256 || image_size.height > 256\" is true. Returning: image" },
	};
	for (const CursorCase &cursor_case : cases) {
		const Ref<Image> image = make_cursor_image(cursor_case.size.x, cursor_case.size.y);
		ReportCapture reports;
		const Ref<Image> result = DisplayServerCursorAccess::_get_cursor_image_from_resource(image, cursor_case.hotspot);
		if (cursor_case.error == nullptr) {
			EXPECT_EQ(result.ptr(), image.ptr());
			EXPECT_EQ(reports.count(), 0u);
			continue;
		}
		EXPECT_TRUE(result.is_null());
		EXPECT_EQ(reports.only().error, cursor_case.error);
		EXPECT_EQ(reports.only().file, "servers/display/display_server");
	}
}

TEST(DisplayServerCursorImageTest, TexturesGiveTheirImageOtherResourcesAreRefused) {
	Ref<DisplayServerCursorTexture> texture(memnew<DisplayServerCursorTexture>());
	texture->image = make_cursor_image(8, 8);
	EXPECT_EQ(DisplayServerCursorAccess::_get_cursor_image_from_resource(texture, Vector2()).ptr(), texture->image.ptr());

	ReportCapture reports;
	texture->image = Ref<Image>();
	EXPECT_TRUE(DisplayServerCursorAccess::_get_cursor_image_from_resource(texture, Vector2()).is_null());
	Ref<Resource> other(memnew<Resource>());
	EXPECT_TRUE(DisplayServerCursorAccess::_get_cursor_image_from_resource(other, Vector2()).is_null());
	EXPECT_TRUE(DisplayServerCursorAccess::_get_cursor_image_from_resource(Ref<Resource>(), Vector2()).is_null());
	ASSERT_EQ(reports.count(), 3u);
	for (const ReportCapture::Report &report : reports.reports()) {
		EXPECT_EQ(report.error, "Condition \"image.is_null()\" is true. Returning: image");
	}
}

TEST(DisplayServerCursorImageTest, CompressedCursorsAreRefusedAndLeftAlone) {
	const Ref<Image> compressed = make_cursor_image(16, 16, Image::FORMAT_DXT1);
	ReportCapture reports;
	EXPECT_TRUE(DisplayServerCursorAccess::_get_cursor_image_from_resource(compressed, Vector2()).is_null());
	EXPECT_EQ(reports.only().message,
			"Couldn't decompress VRAM-compressed custom mouse cursor image. Switch to a lossless compression mode in "
			"the Import dock.");
	EXPECT_EQ(compressed->get_format(), Image::FORMAT_DXT1);
}

} // namespace

namespace {

TEST_F(DisplayServerCoreTest, TheRenderingServerReachesTheServerThroughItsHooks) {
	ReportCapture reports;
	RenderingDisplayHooks::swap_buffers();
	RenderingDisplayHooks::release_rendering_thread();
	RenderingDisplayHooks::window_set_vsync_mode(DisplayServerEnums::VSYNC_MAILBOX, 0);
	RenderingDisplayHooks::make_window_context_current(0);
	ASSERT_EQ(reports.count(), 3u);
	EXPECT_EQ(reports.reports()[0].function, "swap_buffers");
	EXPECT_EQ(reports.reports()[1].function, "release_rendering_thread");
	EXPECT_EQ(reports.reports()[2].function, "window_set_vsync_mode");

	memdelete(server);
	server = nullptr;
	reports.clear();
	RenderingDisplayHooks::swap_buffers();
	EXPECT_EQ(reports.count(), 0u);
}

class DisplayServerClearColorTest : public RenderingServerTestBase {};

TEST_P(DisplayServerClearColorTest, WithoutOverrideNewWindowsTakeTheDefaultClearColor) {
	server->set_default_clear_color(Color(0.1f, 0.2f, 0.3f, 1.0f));
	Color color;
	EXPECT_TRUE(DisplayServer::get_initial_window_clear_color(color));
	EXPECT_EQ(color, Color(0.1f, 0.2f, 0.3f, 1.0f));
	DisplayServer::set_boot_clear_color_override(true, Color(1, 0, 0, 1));
	EXPECT_TRUE(DisplayServer::get_initial_window_clear_color(color));
	EXPECT_EQ(color, Color(1, 0, 0, 1));
	DisplayServer::set_boot_clear_color_override(false, Color());
}

INSTANTIATE_TEST_SUITE_P(DisplayServer, DisplayServerClearColorTest, testing::Values(false), rendering_server_mode_name);

} // namespace
