// DisplayServerHeadless: creation, the owned native menu and the delivery of parsed input.
#include "servers/display/display_server_headless.h"

#include "core/input/input.h"
#include "servers/display/native_menu.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"
#include "servers/rendering/renderer_compositor.h"

DisplayServer *DisplayServerHeadless::create_func(const String & /*p_rendering_driver*/, WindowMode /*p_mode*/,
		VSyncMode /*p_vsync_mode*/, uint32_t /*p_flags*/, const Vector2i * /*p_position*/,
		const Vector2i & /*p_resolution*/, int32_t /*p_screen*/, int32_t /*p_context*/, int64_t /*p_parent_window*/,
		Error &r_error) {
	r_error = OK;
	// Whatever rendering driver was asked for, the rendering server, created next, builds the dummy back end.
	RendererCompositor::create_func = &RasterizerDummy::_create_current;
	RendererCompositor::low_end = false;
	return memnew<DisplayServerHeadless>();
}

Vector<String> DisplayServerHeadless::get_rendering_drivers_func() {
	Vector<String> drivers;
	drivers.push_back("dummy");
	return drivers;
}

DisplayServerHeadless::DisplayServerHeadless() {
	native_menu = memnew<NativeMenu>();
	Input *input = Input::get_singleton();
	ERR_FAIL_NULL(input);
	input->set_event_dispatcher(&DisplayServerHeadless::dispatch_input_events);
}

DisplayServerHeadless::~DisplayServerHeadless() {
	if (native_menu) {
		memdelete(native_menu);
		native_menu = nullptr;
	}
}

// Installed in Input, which outlives the display server: with no headless server alive the event is dropped.
void DisplayServerHeadless::dispatch_input_events(const Ref<InputEvent> &p_event) {
	DisplayServerHeadless *server = Object::cast_to<DisplayServerHeadless>(DisplayServer::get_singleton());
	if (server) {
		server->dispatch_input_event(p_event);
	}
}

void DisplayServerHeadless::dispatch_input_event(const Ref<InputEvent> &p_event) {
	if (!input_event_callback.is_valid()) {
		return;
	}
	const Variant event = p_event;
	const Variant *arguments[1] = { &event };
	Variant result;
	Callable::CallError error;
	input_event_callback.callp(arguments, 1, result, error);
}

void DisplayServerHeadless::process_events() {
	if (Input *input = Input::get_singleton()) {
		input->flush_buffered_events();
	}
}

Array DisplayServerHeadless::tts_get_voices() const {
	Array voices;
	voices.set_typed(Variant::DICTIONARY, StringName(), Variant());
	return voices;
}

void DisplayServerHeadless::window_set_input_event_callback(const Callable &p_callable, WindowID /*p_window*/) {
	input_event_callback = p_callable;
}
