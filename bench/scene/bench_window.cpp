// Window hot paths: a cached theme lookup against resolving the item through the themes on every call,
// and the viewport size update with content scaling against the same update with scaling off.
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "scene/main/window.h"
#include "scene/theme/theme_db.h"
#include "scene/theme/theme_owner.h"

#include <benchmark/benchmark.h>

namespace {

// A window outside any tree, with a theme database whose default theme holds one constant.
struct BenchWindowWorld {
	MessageQueue *queue = nullptr;
	ThemeDB *theme_db = nullptr;
	Window *window = nullptr;

	BenchWindowWorld() {
		queue = memnew<MessageQueue>();
		theme_db = memnew<ThemeDB>();
		theme_db->get_default_theme()->set_theme_item(Theme::DATA_TYPE_CONSTANT, "title_height", "Window", 24);
		window = memnew<Window>();
	}
	~BenchWindowWorld() {
		memdelete(window);
		queue->flush();
		memdelete(theme_db);
		memdelete(queue);
	}
};

void BM_WindowThemeConstantCached(benchmark::State &p_state) {
	BenchWindowWorld world;
	const StringName name("title_height");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(world.window->get_theme_constant(name));
	}
}
BENCHMARK(BM_WindowThemeConstantCached);

void BM_WindowThemeConstantResolvedEachTime(benchmark::State &p_state) {
	BenchWindowWorld world;
	const StringName name("title_height");
	ThemeOwner owner(world.window);
	for (auto _ : p_state) {
		List<StringName> types;
		owner.get_theme_type_dependencies(world.window, StringName(), &types);
		benchmark::DoNotOptimize(owner.get_theme_item_in_types(Theme::DATA_TYPE_CONSTANT, name, types));
	}
}
BENCHMARK(BM_WindowThemeConstantResolvedEachTime);

void BM_WindowViewportSizeScaled(benchmark::State &p_state) {
	BenchWindowWorld world;
	world.window->set_content_scale_mode(Window::CONTENT_SCALE_MODE_CANVAS_ITEMS);
	world.window->set_content_scale_aspect(Window::CONTENT_SCALE_ASPECT_KEEP);
	world.window->set_content_scale_size(Vector2i(640, 360));
	world.window->set_size(Vector2i(1000, 720));
	for (auto _ : p_state) {
		world.window->_update_viewport_size();
	}
}
BENCHMARK(BM_WindowViewportSizeScaled);

void BM_WindowViewportSizeUnscaled(benchmark::State &p_state) {
	BenchWindowWorld world;
	world.window->set_size(Vector2i(1000, 720));
	for (auto _ : p_state) {
		world.window->_update_viewport_size();
	}
}
BENCHMARK(BM_WindowViewportSizeUnscaled);

} // namespace
