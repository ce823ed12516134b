// ProjectSettings: defining settings with their defaults, and the core's built-in settings.
#include "core/config/project_settings.h"

#include "core/input/input_map.h"
#include "core/math/vector2i.h"
#include "core/variant/dictionary.h"

Variant global_def(const String &p_var, const Variant &p_default, bool p_restart_if_changed, bool p_ignore_value_in_docs,
		bool p_basic, bool p_internal) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (!settings->has_setting(p_var)) {
		settings->set(p_var, p_default);
	}
	const Variant ret = settings->get_setting_with_override(p_var);
	settings->set_initial_value(p_var, p_default);
	settings->set_builtin_order(p_var);
	settings->set_as_basic(p_var, p_basic);
	settings->set_restart_if_changed(p_var, p_restart_if_changed);
	settings->set_ignore_value_in_docs(p_var, p_ignore_value_in_docs);
	settings->set_as_internal(p_var, p_internal);
	return ret;
}

Variant global_def_with_info(const PropertyInfo &p_info, const Variant &p_default, bool p_restart_if_changed,
		bool, bool p_basic, bool p_internal) {
	const Variant ret = global_def(p_info.name, p_default, p_restart_if_changed, false, p_basic, p_internal);
	ProjectSettings::get_singleton()->set_custom_property_info(p_info);
	return ret;
}

void ProjectSettings::set_custom_property_info(const PropertyInfo &p_info) {
	const String &prop_name = p_info.name;
	ERR_FAIL_COND(!props.has(prop_name));
	custom_property_info[prop_name] = p_info;
}

// One "input/" setting per built-in action, sharing the table's event objects; without an input
// map there are none.
void ProjectSettings::_define_builtin_input_settings() {
	InputMap *input_map = InputMap::get_singleton();
	if (!input_map) {
		return;
	}
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : input_map->get_builtin_actions()) {
		Array events;
		for (const Ref<InputEvent> &event : E.value) {
			events.push_back(event);
		}
		Dictionary action;
		action["deadzone"] = 0.5;
		action["events"] = events;
		global_def("input/" + E.key, action);
	}
}

void ProjectSettings::_define_builtin_settings() {
	global_def("application/config/name", String(), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::DICTIONARY, "application/config/name_localized", PROPERTY_HINT_LOCALIZABLE_STRING, ""), Dictionary(), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::STRING, "application/config/description", PROPERTY_HINT_MULTILINE_TEXT, ""), String(), false, false, true, false);
	global_def("application/config/version", String(), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::STRING, "application/config/tags", PROPERTY_HINT_NONE, ""), PackedStringArray(), false, false, false, true);
	global_def_with_info(PropertyInfo(Variant::STRING, "application/run/main_scene", PROPERTY_HINT_FILE, "*.tscn,*.scn,*.res"), String(), false, false, true, false);
	global_def("application/run/disable_stdout", false, false, false, false, false);
	global_def("application/run/disable_stderr", false, false, false, false, false);
	global_def("application/run/print_header", true, false, false, false, false);
	global_def("application/run/enable_alt_space_menu", false, false, false, false, false);
	global_def("application/config/use_hidden_project_data_directory", true, true, false, false, false);
	global_def("application/config/use_custom_user_dir", false, false, false, false, false);
	global_def("application/config/custom_user_dir_name", String(), false, false, false, false);
	global_def("application/config/project_settings_override", String(), false, false, false, false);
	global_def("application/config/disable_project_settings_override", false, false, false, false, false);
	global_def("application/run/main_loop_type", String("SceneTree"), false, false, false, false);
	global_def("application/config/auto_accept_quit", true, false, false, false, false);
	global_def("application/config/quit_on_go_back", true, false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "accessibility/general/accessibility_support", PROPERTY_HINT_ENUM, "Auto (When Screen Reader is Running),Always Active,Disabled"), int64_t(0), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "accessibility/general/updates_per_second", PROPERTY_HINT_RANGE, "1,100,1"), int64_t(60), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::STRING, "accessibility/general/accessibility_driver", PROPERTY_HINT_ENUM, "accesskit,dummy"), String("accesskit"), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/size/viewport_width", PROPERTY_HINT_RANGE, "1,7680,1,or_greater"), int64_t(1152), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/size/viewport_height", PROPERTY_HINT_RANGE, "1,4320,1,or_greater"), int64_t(648), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/size/mode", PROPERTY_HINT_ENUM, "Windowed,Minimized,Maximized,Fullscreen,Exclusive Fullscreen"), int64_t(0), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/size/initial_position_type", PROPERTY_HINT_ENUM, "Absolute:0,Center of Primary Screen:1,Center of Other Screen:3,Center of Screen With Mouse Pointer:4,Center of Screen With Keyboard Focus:5"), int64_t(1), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::VECTOR2I, "display/window/size/initial_position", PROPERTY_HINT_NONE, ""), Vector2i(), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/size/initial_screen", PROPERTY_HINT_RANGE, "0,64,1,or_greater"), int64_t(0), false, false, true, false);
	global_def("display/window/size/resizable", true, false, false, true, false);
	global_def("display/window/size/borderless", false, false, false, true, false);
	global_def("display/window/size/always_on_top", false, false, false, false, false);
	global_def("display/window/size/transparent", false, false, false, false, false);
	global_def("display/window/size/extend_to_title", false, false, false, false, false);
	global_def("display/window/size/no_focus", false, false, false, false, false);
	global_def("display/window/size/sharp_corners", false, false, false, false, false);
	global_def("display/window/size/minimize_disabled", false, false, false, false, false);
	global_def("display/window/size/maximize_disabled", false, false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/size/window_width_override", PROPERTY_HINT_RANGE, "0,7680,1,or_greater"), int64_t(0), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/size/window_height_override", PROPERTY_HINT_RANGE, "0,4320,1,or_greater"), int64_t(0), false, false, false, false);
	global_def("display/window/hdr/request_hdr_output", false, false, false, true, false);
	global_def("display/window/energy_saving/keep_screen_on", true, false, false, false, false);
	global_def("animation/warnings/check_invalid_skeleton_modifier_node_paths", true, false, false, false, false);
	global_def("animation/warnings/check_invalid_track_paths", true, false, false, false, false);
	global_def("animation/warnings/check_angle_interpolation_type_conflicting", true, false, false, false, false);
	global_def("animation/compatibility/default_parent_skeleton_in_mesh_instance_3d", false, true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::STRING, "audio/buses/default_bus_layout", PROPERTY_HINT_FILE, "*.tres"), String("res://default_bus_layout.tres"), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "audio/general/default_playback_type", PROPERTY_HINT_ENUM, "Stream,Sample"), int64_t(0), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "audio/general/default_playback_type.web", PROPERTY_HINT_ENUM, "Stream,Sample"), int64_t(1), false, false, false, false);
	global_def("audio/general/text_to_speech", false, true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "audio/general/2d_panning_strength", PROPERTY_HINT_RANGE, "0,2,0.01"), double(0.5), true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "audio/general/3d_panning_strength", PROPERTY_HINT_RANGE, "0,2,0.01"), double(0.5), true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "audio/general/ios/session_category", PROPERTY_HINT_ENUM, "Ambient,Multi Route,Play and Record,Playback,Record,Solo Ambient"), int64_t(0), false, false, false, false);
	global_def("audio/general/ios/mix_with_others", false, false, false, false, false);
	_define_builtin_input_settings();
	custom_property_info["display/window/handheld/orientation"] = PropertyInfo(Variant::INT, "display/window/handheld/orientation", PROPERTY_HINT_ENUM, "Landscape,Portrait,Reverse Landscape,Reverse Portrait,Sensor Landscape,Sensor Portrait,Sensor");
	global_def("display/window/subwindows/embed_subwindows", true, false, false, false, false);
	custom_property_info["display/window/vsync/vsync_mode"] = PropertyInfo(Variant::INT, "display/window/vsync/vsync_mode", PROPERTY_HINT_ENUM, "Disabled,Enabled,Adaptive,Mailbox");
	global_def("display/window/frame_pacing/android/enable_frame_pacing", true, false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "display/window/frame_pacing/android/swappy_mode", PROPERTY_HINT_ENUM, "pipeline_forced_on,auto_fps_pipeline_forced_on,auto_fps_auto_pipeline"), int64_t(2), false, false, false, false);
	custom_property_info["rendering/driver/threads/thread_model"] = PropertyInfo(Variant::INT, "rendering/driver/threads/thread_model", PROPERTY_HINT_ENUM, "Unsafe (deprecated),Safe,Separate");
	global_def_with_info(PropertyInfo(Variant::STRING, "display/window/stretch/mode", PROPERTY_HINT_ENUM, "disabled,canvas_items,viewport"), String("disabled"), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::STRING, "display/window/stretch/aspect", PROPERTY_HINT_ENUM, "ignore,keep,keep_width,keep_height,expand"), String("keep"), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "display/window/stretch/scale", PROPERTY_HINT_RANGE, "0.5,8.0,0.01"), double(1.0), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::STRING, "display/window/stretch/scale_mode", PROPERTY_HINT_ENUM, "fractional,integer"), String("fractional"), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "debug/settings/profiler/max_functions", PROPERTY_HINT_RANGE, "128,65535,1"), int64_t(16384), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "debug/settings/profiler/max_timestamp_query_elements", PROPERTY_HINT_RANGE, "256,65535,1"), int64_t(256), true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::BOOL, "compression/formats/zstd/long_distance_matching", PROPERTY_HINT_NONE, ""), false, false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "compression/formats/zstd/compression_level", PROPERTY_HINT_RANGE, "1,22,1"), int64_t(3), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "compression/formats/zstd/window_log_size", PROPERTY_HINT_RANGE, "10,30,1"), int64_t(27), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "compression/formats/zlib/compression_level", PROPERTY_HINT_RANGE, "-1,9,1"), int64_t(-1), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "compression/formats/gzip/compression_level", PROPERTY_HINT_RANGE, "-1,9,1"), int64_t(-1), false, false, false, false);
	global_def("debug/settings/crash_handler/message", String("Please include this when reporting the bug to the project developer."), false, false, false, false);
	global_def("debug/settings/crash_handler/message.editor", String("Please include this when reporting the bug to the engine's developers at their public issue tracker."), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/occlusion_culling/bvh_build_quality", PROPERTY_HINT_ENUM, "Low,Medium,High"), int64_t(2), true, false, false, false);
	global_def("rendering/occlusion_culling/jitter_projection", true, true, false, false, false);
	global_def("internationalization/rendering/force_right_to_left_layout_direction", false, true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "internationalization/rendering/root_node_layout_direction", PROPERTY_HINT_ENUM, "Based on Application Locale,Left-to-Right,Right-to-Left,Based on System Locale"), int64_t(0), false, false, true, false);
	global_def("internationalization/rendering/root_node_auto_translate", true, false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "gui/timers/incremental_search_max_interval_msec", PROPERTY_HINT_RANGE, "0,10000,1,or_greater"), int64_t(2000), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "gui/timers/tooltip_delay_sec", PROPERTY_HINT_RANGE, "0,5,0.01,or_greater"), double(0.5), false, false, false, false);
	global_def("gui/common/drag_threshold", int64_t(10), false, false, false, false);
	global_def("gui/common/snap_controls_to_pixels", true, false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "gui/common/show_focus_state_on_pointer_event", PROPERTY_HINT_ENUM, "Never,Text Input Controls,Always"), int64_t(1), false, false, false, false);
	global_def("gui/fonts/dynamic_fonts/use_oversampling", true, false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/vsync/frame_queue_size", PROPERTY_HINT_RANGE, "2,3,1"), int64_t(2), true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/vsync/swapchain_image_count", PROPERTY_HINT_RANGE, "2,4,1"), int64_t(3), true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/staging_buffer/block_size_kb", PROPERTY_HINT_RANGE, "4,2048,1,or_greater"), int64_t(256), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/staging_buffer/max_size_mb", PROPERTY_HINT_RANGE, "1,1024,1,or_greater"), int64_t(128), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/staging_buffer/texture_upload_region_size_px", PROPERTY_HINT_RANGE, "1,256,1,or_greater"), int64_t(64), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/staging_buffer/texture_download_region_size_px", PROPERTY_HINT_RANGE, "1,256,1,or_greater"), int64_t(64), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::BOOL, "rendering/rendering_device/pipeline_cache/enable", PROPERTY_HINT_NONE, ""), true, true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/rendering_device/pipeline_cache/save_chunk_size_mb", PROPERTY_HINT_RANGE, "0.000001,64.0,0.001,or_greater"), double(3.0), false, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/vulkan/max_descriptors_per_pool", PROPERTY_HINT_RANGE, "1,256,1,or_greater"), int64_t(64), false, false, false, false);
	global_def("rendering/rendering_device/d3d12/max_resource_descriptors", int64_t(65536), true, false, false, false);
	custom_property_info["rendering/rendering_device/d3d12/max_resource_descriptors"] = PropertyInfo(Variant::INT, "rendering/rendering_device/d3d12/max_resource_descriptors", PROPERTY_HINT_RANGE, "512,1000000");
	global_def("rendering/rendering_device/d3d12/max_sampler_descriptors", int64_t(1024), true, false, false, false);
	custom_property_info["rendering/rendering_device/d3d12/max_sampler_descriptors"] = PropertyInfo(Variant::INT, "rendering/rendering_device/d3d12/max_sampler_descriptors", PROPERTY_HINT_RANGE, "256,2048");
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/rendering_device/d3d12/agility_sdk_version", PROPERTY_HINT_RANGE, "0,10000,1,or_greater,hide_control"), int64_t(618), true, false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/textures/canvas_textures/default_texture_filter", PROPERTY_HINT_ENUM, "Nearest,Linear,Linear Mipmap,Nearest Mipmap"), int64_t(1), false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/textures/canvas_textures/default_texture_repeat", PROPERTY_HINT_ENUM, "Disable,Enable,Mirror"), int64_t(0), false, false, true, false);
	global_def("collada/use_ambient", false, false, false, false, false);
	global_def("input_devices/pointing/android/enable_long_press_as_right_click", false, false, false, true, false);
	global_def("input_devices/pointing/android/enable_pan_and_scale_gestures", false, false, false, true, false);
	global_def_with_info(PropertyInfo(Variant::INT, "input_devices/pointing/android/rotary_input_scroll_axis", PROPERTY_HINT_ENUM, "Horizontal,Vertical"), int64_t(1), false, false, true, false);
	global_def("input_devices/pointing/android/override_volume_buttons", false, false, false, false, false);
	global_def("input_devices/pointing/android/disable_scroll_deadzone", false, false, false, true, false);
	global_def("application/config/features", PackedStringArray(), false, false, false, true);
	global_def("internationalization/locale/translation_remaps", PackedStringArray(), false, false, false, true);
	global_def("internationalization/locale/translations", PackedStringArray(), false, false, false, true);
	global_def("internationalization/locale/translations_pot_files", PackedStringArray(), false, false, false, true);
	global_def("internationalization/locale/translation_add_builtin_strings_to_pot", false, false, false, false, true);
}
