// SceneStringNames: the scene layer's shared interned names, alive from scene registration to unregistration.
#pragma once

#include "core/string/string_name.h"

class SceneStringNames {
	static inline SceneStringNames *singleton = nullptr;

public:
	SceneStringNames();
	static SceneStringNames *get_singleton() { return singleton; }
	// Made by the scene registration before its first class, because binding steps read the table.
	static void create();
	static void free();

	const StringName resized;
	const StringName draw;
	const StringName hidden;
	const StringName visibility_changed;
	const StringName input_event;
	const StringName gui_input;
	const StringName window_input;
	const StringName nonclient_window_input;
	const StringName tree_entered;
	const StringName tree_exiting;
	const StringName tree_exited;
	const StringName ready;
	const StringName _ready;
	const StringName item_rect_changed;
	const StringName size_flags_changed;
	const StringName maximum_size_changed;
	const StringName minimum_size_changed;
	const StringName sleeping_state_changed;
	const StringName node_configuration_warning_changed;
	const StringName update;
	const StringName updated;
	const StringName line_separation;
	const StringName paragraph_separation;
	const StringName font;
	const StringName font_size;
	const StringName font_color;
	const StringName mouse_entered;
	const StringName mouse_exited;
	const StringName mouse_shape_entered;
	const StringName mouse_shape_exited;
	const StringName focus_entered;
	const StringName focus_exited;
	const StringName pre_sort_children;
	const StringName sort_children;
	const StringName finished;
	const StringName animation_finished;
	const StringName animation_changed;
	const StringName animation_started;
	const StringName RESET;
	const StringName pose_updated;
	const StringName skeleton_updated;
	const StringName bone_enabled_changed;
	const StringName show_rest_only_changed;
	const StringName body_shape_entered;
	const StringName body_entered;
	const StringName body_shape_exited;
	const StringName body_exited;
	const StringName area_shape_entered;
	const StringName area_shape_exited;
	const StringName screen_entered;
	const StringName screen_exited;
	const StringName _spatial_editor_group;
	const StringName _request_gizmo;
	const StringName offset;
	const StringName rotation_mode;
	const StringName rotate;
	const StringName h_offset;
	const StringName v_offset;
	const StringName area_entered;
	const StringName area_exited;
	const StringName frame_changed;
	const StringName texture_changed;
	const StringName autoplay;
	const StringName blend_times;
	const StringName speed;
	// "default": a keyword, so the member carries a trailing underscore.
	const StringName default_;
	const StringName output;
	const StringName Master;
	const StringName theme_changed;
	const StringName shader;
	const StringName _shader_overrides_group_;
	const StringName _shader_overrides_group_active_;
	const StringName _custom_type_script;
	const StringName pressed;
	const StringName id_pressed;
	const StringName toggled;
	const StringName hover;
	const StringName panel;
	const StringName item_selected;
	const StringName confirmed;
	const StringName text_changed;
	const StringName text_submitted;
	const StringName value_changed;
	const StringName Start;
	const StringName End;
	const StringName state_started;
	const StringName state_finished;
	const StringName FlatButton;
};
