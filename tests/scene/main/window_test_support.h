// Test support for windows: a display server with sub-windows and fixed screens that records its calls,
// and a scene tree fixture running on it.
#pragma once

#include "core/config/project_settings.h"
#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/object/worker_thread_pool.h"
#include "scene/gui/control.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "scene/resources/font.h"
#include "scene/resources/style_box.h"
#include "scene/resources/texture.h"
#include "scene/resources/theme.h"
#include "scene/theme/theme_db.h"
#include "servers/display/display_server_headless.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"
#include "servers/rendering/rendering_server_default.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

inline std::string window_test_text(const Vector2i &p_value) {
	return "(" + std::to_string(p_value.x) + ", " + std::to_string(p_value.y) + ")";
}

inline std::string window_test_text(const Rect2i &p_value) {
	return window_test_text(p_value.position) + " " + window_test_text(p_value.size);
}

// Counts the emissions of the signals it is connected to.
class WindowSignalCounter : public Object {
	ZMCLASS(WindowSignalCounter, Object);

public:
	int count = 0;
	std::vector<std::string> received;
	void on_signal() { count++; }
	void on_event(const Ref<InputEvent> &) { count++; }
	void on_files(const PackedStringArray &p_files) {
		count++;
		for (const String &file : p_files) {
			received.push_back(std::string(file.utf8().get_data()));
		}
	}
};

// Offers native sub-windows on fixed screens; every window operation is recorded as one line.
class WindowTestDisplay : public DisplayServerHeadless {
public:
	struct NativeWindow {
		Rect2i rect;
		bool flags[DisplayServerEnums::WINDOW_FLAG_MAX] = {};
		int mode = 0;
		ObjectID instance;
		bool focused = false;
		bool hdr = false;
	};

	std::vector<std::string> calls;
	std::vector<Rect2i> screens{ Rect2i(0, 0, 1920, 1080) };
	std::vector<Rect2i> usable;
	bool sub_windows = true;
	bool self_fitting = false;
	bool fail_creation = false;
	Vector2i title_size;
	Vector2i mouse;
	mutable std::map<int32_t, NativeWindow> windows;
	int32_t next_id = 1;

	WindowTestDisplay() { windows[MAIN_WINDOW_ID].rect = Rect2i(0, 0, 1152, 648); }

	void record(const std::string &p_call) { calls.push_back(p_call); }
	int resolve_screen(int32_t p_screen) const { return p_screen < 0 ? 0 : p_screen; }

	bool has_feature(Feature p_feature) const override {
		return (sub_windows && p_feature == DisplayServerEnums::FEATURE_SUBWINDOWS) ||
				(self_fitting && p_feature == DisplayServerEnums::FEATURE_SELF_FITTING_WINDOWS);
	}
	Vector2i mouse_get_position() const override { return mouse; }

	int32_t get_screen_count() const override { return int32_t(screens.size()); }
	Vector2i screen_get_position(int32_t p_screen) const override {
		const size_t screen = size_t(resolve_screen(p_screen));
		return screen < screens.size() ? screens[screen].position : Vector2i();
	}
	Vector2i screen_get_size(int32_t p_screen) const override {
		const size_t screen = size_t(resolve_screen(p_screen));
		return screen < screens.size() ? screens[screen].size : Vector2i();
	}
	Rect2i screen_get_usable_rect(int32_t p_screen) const override {
		const size_t screen = size_t(resolve_screen(p_screen));
		if (screen < usable.size()) {
			return usable[screen];
		}
		return screen < screens.size() ? screens[screen] : Rect2i();
	}

	WindowID create_sub_window(WindowMode p_mode, VSyncMode, uint32_t p_flags, const Rect2i &p_rect, bool p_exclusive,
			WindowID p_transient_parent) override {
		record("create " + window_test_text(p_rect) + " mode " + std::to_string(p_mode) + " flags " +
				std::to_string(p_flags) + " exclusive " + std::to_string(p_exclusive) + " parent " +
				std::to_string(p_transient_parent));
		if (fail_creation) {
			return INVALID_WINDOW_ID;
		}
		const int32_t id = next_id++;
		windows[id].rect = p_rect;
		windows[id].mode = p_mode;
		return id;
	}
	void show_window(WindowID p_id) override { record("show " + std::to_string(p_id)); }
	void delete_sub_window(WindowID p_id) override {
		record("delete " + std::to_string(p_id));
		windows.erase(p_id);
	}
	void window_attach_instance_id(ObjectID p_instance, WindowID p_window) override {
		windows[p_window].instance = p_instance;
	}
	ObjectID window_get_attached_instance_id(WindowID p_window) const override {
		const auto found = windows.find(p_window);
		return found == windows.end() ? ObjectID() : found->second.instance;
	}
	void window_set_title(const String &p_title, WindowID p_window) override {
		record("title " + std::to_string(p_window) + " " + std::string(p_title.utf8().get_data()));
	}
	Vector2i window_get_title_size(const String &, WindowID) const override { return title_size; }
	int32_t window_get_current_screen(WindowID) const override { return 0; }
	Vector2i window_get_position(WindowID p_window) const override { return windows[p_window].rect.position; }
	Vector2i window_get_position_with_decorations(WindowID p_window) const override {
		return windows[p_window].rect.position;
	}
	void window_set_position(const Vector2i &p_position, WindowID p_window) override {
		record("position " + std::to_string(p_window) + " " + window_test_text(p_position));
		windows[p_window].rect.position = p_position;
	}
	void window_set_transient(WindowID p_window, WindowID p_parent) override {
		record("transient " + std::to_string(p_window) + " " + std::to_string(p_parent));
	}
	void window_set_exclusive(WindowID p_window, bool p_exclusive) override {
		record("exclusive " + std::to_string(p_window) + " " + std::to_string(p_exclusive));
	}
	void window_set_max_size(const Vector2i p_size, WindowID p_window) override {
		record("max " + std::to_string(p_window) + " " + window_test_text(p_size));
	}
	void window_set_min_size(const Vector2i p_size, WindowID p_window) override {
		record("min " + std::to_string(p_window) + " " + window_test_text(p_size));
	}
	void window_set_size(const Vector2i p_size, WindowID p_window) override {
		record("size " + std::to_string(p_window) + " " + window_test_text(p_size));
		windows[p_window].rect.size = p_size;
	}
	Vector2i window_get_size(WindowID p_window) const override { return windows[p_window].rect.size; }
	Vector2i window_get_size_with_decorations(WindowID p_window) const override { return windows[p_window].rect.size; }
	void window_set_mode(WindowMode p_mode, WindowID p_window) override {
		record("mode " + std::to_string(p_window) + " " + std::to_string(p_mode));
		windows[p_window].mode = p_mode;
	}
	WindowMode window_get_mode(WindowID p_window) const override { return WindowMode(windows[p_window].mode); }
	void window_set_flag(WindowFlags p_flag, bool p_enabled, WindowID p_window) override {
		record("flag " + std::to_string(p_window) + " " + std::to_string(p_flag) + " " + std::to_string(p_enabled));
		windows[p_window].flags[p_flag] = p_enabled;
	}
	bool window_get_flag(WindowFlags p_flag, WindowID p_window) const override { return windows[p_window].flags[p_flag]; }
	void window_request_hdr_output(bool p_enable, WindowID p_window) override { windows[p_window].hdr = p_enable; }
	bool window_is_hdr_output_requested(WindowID p_window) const override { return windows[p_window].hdr; }
	void window_set_taskbar_progress_value(float, WindowID p_window) override {
		record("progress value " + std::to_string(p_window));
	}
	void window_set_taskbar_progress_state(ProgressState, WindowID p_window) override {
		record("progress state " + std::to_string(p_window));
	}
	void window_move_to_foreground(WindowID p_window) override { record("foreground " + std::to_string(p_window)); }
	bool window_is_focused(WindowID p_window) const override { return windows[p_window].focused; }
	void window_set_mouse_passthrough(const PackedVector2Array &, WindowID) override {}
};

// Windows outside any tree still queue deferred theme refreshes, so they need the main queue.
class WindowQueueTest : public testing::Test {
protected:
	std::unique_ptr<MessageQueue> message_queue;

	void SetUp() override { message_queue = std::make_unique<MessageQueue>(); }
	void TearDown() override {
		message_queue->flush();
		message_queue.reset();
	}
};

// A tree whose root adopts the test display server's main window, with the theme database present.
class WindowTreeFixture : public testing::Test {
protected:
	std::unique_ptr<MessageQueue> message_queue;
	Input *input = nullptr;
	WindowTestDisplay *display = nullptr;
	ThemeDB *theme_db = nullptr;
	// Embedded windows draw on a shared canvas, so the tree runs on the dummy renderer.
	ProjectSettings *settings = nullptr;
	WorkerThreadPool *pool = nullptr;
	RenderingServerDefault *server = nullptr;
	SceneTree *tree = nullptr;
	uint32_t objects_before = 0;

	static void register_window_classes() {
		ClassDB::register_class<Node>();
		ClassDB::register_abstract_class<CanvasItem>();
		ClassDB::register_abstract_class<Viewport>();
		ClassDB::register_class<Window>();
		ClassDB::register_class<Control>();
		if (!ClassDB::class_exists("RenderingServer")) {
			ClassDB::register_abstract_class<RenderingServer>();
			ClassDB::register_abstract_class<RenderingServerDefault>();
		}
	}

	virtual void make_display() { display = memnew<WindowTestDisplay>(); }

	void SetUp() override {
		objects_before = ObjectDB::get_object_count();
		register_window_classes();
		message_queue = std::make_unique<MessageQueue>();
		input = memnew<Input>();
		make_display();
		theme_db = memnew<ThemeDB>();
		settings = memnew<ProjectSettings>();
		pool = memnew<WorkerThreadPool>(true);
		pool->init(2);
		RasterizerDummy::make_current();
		server = memnew<RenderingServerDefault>(false);
		server->init();
		tree = memnew<SceneTree>();
		tree->initialize();
	}

	void TearDown() override {
		tree->finalize();
		memdelete(tree);
		message_queue->flush();
		server->finish();
		memdelete(server);
		memdelete(pool);
		memdelete(settings);
		memdelete(theme_db);
		memdelete(display);
		memdelete(input);
		message_queue.reset();
		EXPECT_EQ(ObjectDB::get_object_count(), objects_before);
	}

	Window *root() const { return tree->get_root(); }

	Window *add_window(const char *p_name, bool p_visible = false) {
		Window *window = memnew<Window>();
		window->set_name(p_name);
		window->set_visible(p_visible);
		root()->add_child(window);
		return window;
	}
};
