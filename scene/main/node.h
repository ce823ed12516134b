// Node: the base of every scene object, with its children, names, tree membership and processing.
#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/string/node_path.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"

#include <cstdint>

class InputEvent;
class MultiplayerAPI;
class SceneTree;
class Tween;
class Viewport;
class Window;

class Node : public Object {
	ZMCLASS(Node, Object);

public:
	enum ProcessMode : uint32_t {
		PROCESS_MODE_INHERIT,
		PROCESS_MODE_PAUSABLE,
		PROCESS_MODE_WHEN_PAUSED,
		PROCESS_MODE_ALWAYS,
		PROCESS_MODE_DISABLED,
	};

	enum ProcessThreadGroup : uint32_t {
		PROCESS_THREAD_GROUP_INHERIT,
		PROCESS_THREAD_GROUP_MAIN_THREAD,
		PROCESS_THREAD_GROUP_SUB_THREAD,
	};

	enum ProcessThreadMessages : uint32_t {
		FLAG_PROCESS_THREAD_MESSAGES = 1,
		FLAG_PROCESS_THREAD_MESSAGES_PHYSICS = 2,
		FLAG_PROCESS_THREAD_MESSAGES_ALL = 3,
	};

	enum PhysicsInterpolationMode : uint32_t {
		PHYSICS_INTERPOLATION_MODE_INHERIT,
		PHYSICS_INTERPOLATION_MODE_ON,
		PHYSICS_INTERPOLATION_MODE_OFF,
	};

	enum DuplicateFlags : uint32_t {
		DUPLICATE_SIGNALS = 1,
		DUPLICATE_GROUPS = 2,
		DUPLICATE_SCRIPTS = 4,
		DUPLICATE_USE_INSTANTIATION = 8,
		DUPLICATE_INTERNAL_STATE = 16,
		DUPLICATE_DEFAULT = DUPLICATE_SIGNALS | DUPLICATE_GROUPS | DUPLICATE_SCRIPTS | DUPLICATE_USE_INSTANTIATION,
	};

	enum InternalMode : uint32_t {
		INTERNAL_MODE_DISABLED,
		INTERNAL_MODE_FRONT,
		INTERNAL_MODE_BACK,
	};

	enum AutoTranslateMode : uint32_t {
		AUTO_TRANSLATE_MODE_INHERIT,
		AUTO_TRANSLATE_MODE_ALWAYS,
		AUTO_TRANSLATE_MODE_DISABLED,
	};

	enum {
		NOTIFICATION_ENTER_TREE = 10,
		NOTIFICATION_EXIT_TREE = 11,
		NOTIFICATION_MOVED_IN_PARENT = 12,
		NOTIFICATION_READY = 13,
		NOTIFICATION_PAUSED = 14,
		NOTIFICATION_UNPAUSED = 15,
		NOTIFICATION_PHYSICS_PROCESS = 16,
		NOTIFICATION_PROCESS = 17,
		NOTIFICATION_PARENTED = 18,
		NOTIFICATION_UNPARENTED = 19,
		NOTIFICATION_SCENE_INSTANTIATED = 20,
		NOTIFICATION_DRAG_BEGIN = 21,
		NOTIFICATION_DRAG_END = 22,
		NOTIFICATION_PATH_RENAMED = 23,
		NOTIFICATION_CHILD_ORDER_CHANGED = 24,
		NOTIFICATION_INTERNAL_PROCESS = 25,
		NOTIFICATION_INTERNAL_PHYSICS_PROCESS = 26,
		NOTIFICATION_POST_ENTER_TREE = 27,
		NOTIFICATION_DISABLED = 28,
		NOTIFICATION_ENABLED = 29,
		NOTIFICATION_RESET_PHYSICS_INTERPOLATION = 2001,
		NOTIFICATION_EDITOR_PRE_SAVE = 9001,
		NOTIFICATION_EDITOR_POST_SAVE = 9002,
		// Sent by scripts and extensions only; handled like NOTIFICATION_PAUSED.
		NOTIFICATION_SUSPENDED = 9003,
		NOTIFICATION_WM_MOUSE_ENTER = 1002,
		NOTIFICATION_WM_MOUSE_EXIT = 1003,
		NOTIFICATION_WM_WINDOW_FOCUS_IN = 1004,
		NOTIFICATION_WM_WINDOW_FOCUS_OUT = 1005,
		NOTIFICATION_WM_CLOSE_REQUEST = 1006,
		NOTIFICATION_WM_GO_BACK_REQUEST = 1007,
		NOTIFICATION_WM_SIZE_CHANGED = 1008,
		NOTIFICATION_WM_DPI_CHANGE = 1009,
		NOTIFICATION_VP_MOUSE_ENTER = 1010,
		NOTIFICATION_VP_MOUSE_EXIT = 1011,
		NOTIFICATION_WM_POSITION_CHANGED = 1012,
		NOTIFICATION_WM_OUTPUT_MAX_LINEAR_VALUE_CHANGED = 1013,
		NOTIFICATION_OS_MEMORY_WARNING = 2009,
		NOTIFICATION_TRANSLATION_CHANGED = 2010,
		NOTIFICATION_WM_ABOUT = 2011,
		NOTIFICATION_CRASH = 2012,
		NOTIFICATION_OS_IME_UPDATE = 2013,
		NOTIFICATION_APPLICATION_RESUMED = 2014,
		NOTIFICATION_APPLICATION_PAUSED = 2015,
		NOTIFICATION_APPLICATION_FOCUS_IN = 2016,
		NOTIFICATION_APPLICATION_FOCUS_OUT = 2017,
		NOTIFICATION_TEXT_SERVER_CHANGED = 2018,
		NOTIFICATION_APPLICATION_PIP_MODE_ENTERED = 2019,
		NOTIFICATION_APPLICATION_PIP_MODE_EXITED = 2020,
		NOTIFICATION_ACCESSIBILITY_UPDATE = 3000,
		NOTIFICATION_ACCESSIBILITY_INVALIDATE = 3001,
	};

	// The tree's group record a member points at while in a tree (see SceneTree::Group).
	struct GroupData {
		bool persistent = false;
		void *group = nullptr;
	};

	// Slots of the script-virtual cache, one per overridable callback.
	enum ScriptVirtual {
		VIRTUAL_PROCESS,
		VIRTUAL_PHYSICS_PROCESS,
		VIRTUAL_ENTER_TREE,
		VIRTUAL_EXIT_TREE,
		VIRTUAL_READY,
		VIRTUAL_GET_ACCESSIBILITY_CONFIGURATION_WARNINGS,
		VIRTUAL_GET_CONFIGURATION_WARNINGS,
		VIRTUAL_INPUT,
		VIRTUAL_SHORTCUT_INPUT,
		VIRTUAL_UNHANDLED_INPUT,
		VIRTUAL_UNHANDLED_KEY_INPUT,
		VIRTUAL_GET_FOCUSED_ACCESSIBILITY_ELEMENT,
		VIRTUAL_MAX,
	};

	struct ProcessGroupRecord;

private:
	// The fields a process step reads come first, so a node's step touches one cache line.
	struct Data {
		SceneTree *tree = nullptr;
		Node *process_owner = nullptr;
		Node *parent = nullptr;
		int32_t process_priority = 0;
		int32_t process_physics_priority = 0;
		ProcessMode process_mode : 3 = PROCESS_MODE_INHERIT;
		PhysicsInterpolationMode physics_interpolation_mode : 2 = PHYSICS_INTERPOLATION_MODE_INHERIT;
		AutoTranslateMode auto_translate_mode : 2 = AUTO_TRANSLATE_MODE_INHERIT;
		bool physics_process : 1 = false;
		bool process : 1 = false;
		bool physics_process_internal : 1 = false;
		bool process_internal : 1 = false;
		bool input : 1 = false;
		bool shortcut_input : 1 = false;
		bool unhandled_input : 1 = false;
		bool unhandled_key_input : 1 = false;
		bool physics_interpolated : 1 = true;
		bool physics_interpolation_reset_requested : 1 = false;
		bool use_identity_transform : 1 = false;
		bool use_placeholder : 1 = false;
		bool display_folded : 1 = false;
		bool editable_instance : 1 = false;
		bool ready_notified : 1 = false;
		bool ready_first : 1 = true;
		bool is_auto_translating : 1 = true;
		bool is_auto_translate_dirty : 1 = true;
		bool is_translation_domain_inherited : 1 = true;
		bool is_translation_domain_dirty : 1 = true;

		String scene_file_path;
		Node *owner = nullptr;
		HashMap<StringName, Node *> children;
		bool children_cache_dirty = false;
		LocalVector<Node *> children_cache;
		HashMap<StringName, Node *> owned_unique_nodes;
		bool unique_name_in_owner = false;
		InternalMode internal_mode = INTERNAL_MODE_DISABLED;
		int32_t internal_children_front_count_cache = 0;
		int32_t internal_children_back_count_cache = 0;
		int32_t external_children_count_cache = 0;
		int32_t index = -1;
		int32_t depth = -1;
		int32_t blocked = 0;
		StringName name;
		String editor_description;
		Viewport *viewport = nullptr;
		HashMap<StringName, GroupData> grouped;
		List<Node *>::Element *owned_entry = nullptr;
		List<Node *> owned;
		ProcessThreadGroup process_thread_group = PROCESS_THREAD_GROUP_INHERIT;
		Node *process_thread_group_owner = nullptr;
		int32_t process_thread_group_order = 0;
		uint64_t process_thread_messages = 0;
		void *process_group = nullptr;
		int32_t multiplayer_authority = 1;
		Variant rpc_config;

		int32_t scene_packing_id = 0;
		NodePath *path_cache = nullptr;
		void *virtual_cache[VIRTUAL_MAX] = {};
	} data;

	friend class SceneTree;
	// Instantiation names, parents and owns nodes without the checks of the public setters.
	friend class SceneState;

	// Tree membership passes (node_tree.cpp).
	void _propagate_enter_tree();
	void _propagate_ready();
	void _propagate_exit_tree();
	void _propagate_after_exit_tree();
	void _propagate_pause_notification(bool p_enable);
	bool _call_script_virtual(ScriptVirtual p_slot, const StringName &p_name, const Variant **p_args, int p_argcount);
	bool _implements_virtual(ScriptVirtual p_slot, const StringName &p_name) const;
	void _handle_enter_tree();
	void _handle_exit_tree();
	void _handle_ready();
	void _clean_up_owner();
	void _release_unique_name_in_owner();
	void _acquire_unique_name_in_owner();
	void _set_owner_nocheck(Node *p_owner);
	void _handle_predelete();
	HashMap<StringName, Node *>::Element *_last_child_element() const;

	// Children (node.cpp).
	bool _can_process(bool p_paused) const;
	void _add_child_nocheck(Node *p_child, const StringName &p_name, InternalMode p_internal_mode);
	int _section_of(const Node *p_child) const;
	int _cache_position_of(const Node *p_child) const;
	void _mark_groups_changed_recursive();
	void _remove_from_parent_entry(Node *p_child);
	bool _rename_child_entry(const StringName &p_old, const StringName &p_new, Node *p_child);
	Node *_get_node_by_path(const NodePath &p_path) const;
	Node *_get_child_by_name(const StringName &p_name) const;
	void _find_children(const String &p_pattern, const String &p_type, bool p_recursive, bool p_owned,
			Vector<Node *> &r_found) const;
	void _add_tree_string(String &r_text, const Node *p_root, bool p_pretty, const String &p_prefix, bool p_last) const;
	Node *_duplicate(int p_flags) const;
	void _duplicate_scripts(const Node *p_original, Node *p_copy) const;
	void _duplicate_properties(const Node *p_root, const Node *p_original, Node *p_copy, int p_flags) const;
	void _copy_persistent_connections(Node *p_copy) const;
	void _replace_connections_target(Node *p_new_target);

protected:
	void _notification(int p_what);
	void _validate_property(PropertyInfo &p_property) const;
	static void _bind_methods();
	static void _bind_compat_methods();

	void _add_child_bind(Node *p_child, bool p_readable_name, int p_internal) {
		add_child(p_child, p_readable_name, InternalMode(p_internal));
	}
	void _set_name_string(const String &p_name) { set_name(StringName(p_name)); }
	Array _get_children_bind(bool p_include_internal) const;
	Array _find_children_bind(const String &p_pattern, const String &p_type, bool p_recursive, bool p_owned) const;
	Array _get_groups_bind() const;
	Variant _call_deferred_thread_group_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	Variant _call_thread_safe_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	Variant _rpc_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	Variant _rpc_id_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	Node *_duplicate_bind(int p_flags) const { return duplicate(p_flags); }
	Array _get_node_and_resource_bind(const NodePath &p_path);

public:
	Node();
	~Node() override;

	String _to_string() override;
	bool needs_signal_mutex() const override { return false; }

	// Hooks for derived classes.
	virtual void on_physics_interpolated_changed() {}
	virtual void on_child_added(Node *) {}
	virtual void on_child_removed(Node *) {}
	virtual void on_child_moved(Node *) {}
	virtual void on_owner_changed() {}
	virtual StringName resolve_translation_context(const StringName &p_context) const { return p_context; }
	// The node's own texts about its set-up; derived classes append theirs.
	virtual Vector<String> get_configuration_warnings() const;

	// ---- Names (node_names.cpp) ----
	StringName get_name() const { return data.name; }
	void set_name(const StringName &p_name);
	void set_name_raw(const StringName &p_name) { data.name = p_name; }
	void _validate_child_name(Node *p_child, bool p_force_human_readable = false);
	void make_numbered_child_name(const Node *p_child, String &r_name) const;
	String describe_for_messages(bool p_not_in_tree_suffix = false) const;

	// ---- Children (node.cpp) ----
	void add_child(Node *p_child, bool p_force_readable_name = false, InternalMode p_internal = INTERNAL_MODE_DISABLED);
	void add_sibling(Node *p_sibling, bool p_force_readable_name = false);
	void remove_child(Node *p_child);
	void move_child(Node *p_child, int p_index);
	void _move_child(Node *p_child, int p_cache_position, bool p_ignore_end = false);
	Node *get_child(int p_index, bool p_include_internal = false) const;
	int get_child_count(bool p_include_internal = false) const;
	Vector<Node *> get_children(bool p_include_internal = false) const;
	int get_index(bool p_include_internal = false) const;
	Node *get_parent() const { return data.parent; }
	bool is_ancestor_of(Node *p_node) const;
	bool is_part_of_edited_scene() const { return false; }
	void update_configuration_warnings() {}
	void attach_child(Node *p_child, const StringName &p_name, InternalMode p_internal_mode);
	Node *child_by_name(const StringName &p_name) const;
	Node *const *children_span_begin() const;
	Node *const *children_span_end() const;
	Node *const *external_children_span_begin() const;
	Node *const *external_children_span_end() const;
	void update_children_cache() const;
	InternalMode get_internal_mode() const { return data.internal_mode; }
	int get_scene_packing_id() const { return data.scene_packing_id; }
	void set_scene_packing_id(int p_id) { data.scene_packing_id = p_id; }
	// 2D nodes whose server item draws in canvas space skip sending their own matrix.
	bool is_using_identity_transform() const { return data.use_identity_transform; }
	void _set_use_identity_transform_flag(bool p_enable) { data.use_identity_transform = p_enable; }

	// ---- Tree membership (node_tree.cpp) ----
	bool is_inside_tree() const { return data.tree != nullptr; }
	SceneTree *get_tree() const;
	SceneTree *get_tree_or_null() const { return data.tree; }
	Viewport *get_viewport() const { return data.viewport; }
	Window *get_window() const;
	Window *get_last_exclusive_window() const;
	void propagate_notification(int p_notification);
	void propagate_call(const StringName &p_method, const Array &p_args = Array(), bool p_parent_first = false);
	void queue_free();
	void request_ready() { data.ready_first = true; }
	bool is_node_ready() const { return !data.ready_first; }
	void set_tree(SceneTree *p_tree);
	void send_after_exit_tree() { _propagate_after_exit_tree(); }
	void spread_physics_interpolated(bool p_parent_value);
	void spread_interpolation_reset_request(bool p_request);
	void join_thread_group_recursive(Node *p_owner);
	void leave_thread_group_recursive();
	int get_depth() const { return data.depth; }

	// ---- Processing (node_process.cpp) ----
	void set_process(bool p_enable);
	bool is_processing() const { return data.process; }
	void set_physics_process(bool p_enable);
	bool is_physics_processing() const { return data.physics_process; }
	void set_process_internal(bool p_enable);
	bool is_processing_internal() const { return data.process_internal; }
	void set_physics_process_internal(bool p_enable);
	bool is_physics_processing_internal() const { return data.physics_process_internal; }
	void set_process_priority(int p_priority);
	int get_process_priority() const { return data.process_priority; }
	void set_physics_process_priority(int p_priority);
	int get_physics_process_priority() const { return data.process_physics_priority; }
	void set_process_mode(ProcessMode p_mode);
	ProcessMode get_process_mode() const { return data.process_mode; }
	bool can_process() const;
	bool can_process_notification(int p_what) const;
	double get_process_delta_time() const;
	double get_physics_process_delta_time() const;
	void set_physics_interpolation_mode(PhysicsInterpolationMode p_mode);
	PhysicsInterpolationMode get_physics_interpolation_mode() const { return data.physics_interpolation_mode; }
	bool is_physics_interpolated() const { return data.physics_interpolated; }
	bool is_physics_interpolated_and_enabled() const;
	void reset_physics_interpolation();
	void assign_process_owner(Node *p_owner, int p_pause_notification, int p_enable_notification);
	void notify_pause_change(bool p_paused);
	bool has_any_processing() const {
		return data.process || data.process_internal || data.physics_process || data.physics_process_internal;
	}

	// ---- Thread groups (node_thread_group.cpp) ----
	void set_process_thread_group(ProcessThreadGroup p_mode);
	ProcessThreadGroup get_process_thread_group() const { return data.process_thread_group; }
	void set_process_thread_group_order(int p_order);
	int get_process_thread_group_order() const { return data.process_thread_group_order; }
	void set_process_thread_messages(uint32_t p_flags) { data.process_thread_messages = p_flags; }
	uint32_t get_process_thread_messages() const { return uint32_t(data.process_thread_messages); }
	Node *get_process_thread_group_owner() const { return data.process_thread_group_owner; }
	void call_deferred_thread_groupp(const StringName &p_method, const Variant **p_args, int p_argcount,
			bool p_show_error = false);
	void set_deferred_thread_group(const StringName &p_property, const Variant &p_value);
	void notify_deferred_thread_group(int p_notification);
	void call_thread_safep(const StringName &p_method, const Variant **p_args, int p_argcount, bool p_show_error = false);
	void set_thread_safe(const StringName &p_property, const Variant &p_value);
	void notify_thread_safe(int p_notification);
	bool is_caller_thread_allowed() const;
	static Node *get_current_thread_group_owner();

	// ---- Groups and input switches (node_groups.cpp) ----
	void add_to_group(const StringName &p_group, bool p_persistent = false);
	void remove_from_group(const StringName &p_group);
	bool is_in_group(const StringName &p_group) const { return data.grouped.has(p_group); }
	Vector<StringName> get_groups() const;
	int get_persistent_group_count() const;
	void set_process_input(bool p_enable);
	bool is_processing_input() const { return data.input; }
	void set_process_shortcut_input(bool p_enable);
	bool is_processing_shortcut_input() const { return data.shortcut_input; }
	void set_process_unhandled_input(bool p_enable);
	bool is_processing_unhandled_input() const { return data.unhandled_input; }
	void set_process_unhandled_key_input(bool p_enable);
	bool is_processing_unhandled_key_input() const { return data.unhandled_key_input; }
	// Engine-side input handling of derived classes.
	virtual void input(const Ref<InputEvent> &) {}
	virtual void shortcut_input(const Ref<InputEvent> &) {}
	virtual void unhandled_input(const Ref<InputEvent> &) {}
	virtual void unhandled_key_input(const Ref<InputEvent> &) {}
	void dispatch_input(const Ref<InputEvent> &p_event);
	void dispatch_shortcut_input(const Ref<InputEvent> &p_event);
	void dispatch_unhandled_input(const Ref<InputEvent> &p_event);
	void dispatch_unhandled_key_input(const Ref<InputEvent> &p_event);

	// ---- Translation (node_translation.cpp) ----
	void set_auto_translate_mode(AutoTranslateMode p_mode);
	AutoTranslateMode get_auto_translate_mode() const { return data.auto_translate_mode; }
	bool can_auto_translate() const;
	String atr(const String &p_message, const StringName &p_context = StringName()) const;
	String atr_n(const String &p_message, const StringName &p_message_plural, int p_n,
			const StringName &p_context = StringName()) const;
	StringName get_translation_domain() const override;
	void set_translation_domain(const StringName &p_domain) override;
	void set_translation_domain_inherited();
	void mark_translation_domain_dirty();
	Node *find_nearest_common_ancestor(Node *p_node);

	// ---- Paths, lookup and ownership (node_paths.cpp) ----
	NodePath get_path() const;
	NodePath get_path_to(Node *p_node, bool p_use_unique_path = false) const;
	Node *get_node_or_null(const NodePath &p_path) const;
	Node *get_node(const NodePath &p_path) const;
	bool has_node(const NodePath &p_path) const { return get_node_or_null(p_path) != nullptr; }
	// The node, the resource reached through the path's sub-names, and the sub-names left over.
	Node *get_node_and_resource(const NodePath &p_path, Ref<RefCounted> &r_resource, Vector<StringName> &r_leftover,
			bool p_last_is_property = true) const;
	bool has_node_and_resource(const NodePath &p_path) const;
	Node *find_child(const String &p_pattern, bool p_recursive = true, bool p_owned = true) const;
	Vector<Node *> find_children(const String &p_pattern, const String &p_type = String(), bool p_recursive = true,
			bool p_owned = true) const;
	Node *find_parent(const String &p_pattern) const;
	Node *get_owner() const { return data.owner; }
	void set_owner(Node *p_owner);
	Vector<Node *> get_owned_nodes() const;
	void set_unique_name_in_owner(bool p_enabled);
	bool is_unique_name_in_owner() const { return data.unique_name_in_owner; }
	bool is_greater_than(Node *p_node) const;
	String get_tree_string() const;
	String get_tree_string_pretty() const;
	void print_tree();
	void print_tree_pretty();
	void set_scene_file_path(const String &p_path) { data.scene_file_path = p_path; }
	String get_scene_file_path() const { return data.scene_file_path; }
	void set_editor_description(const String &p_text);
	String get_editor_description() const { return data.editor_description; }

	// ---- Duplication, replacement and reparenting (node_duplicate.cpp) ----
	struct GroupInfo {
		StringName name;
		bool persistent = false;
	};
	void get_group_infos(List<GroupInfo> *r_groups) const;
	Node *duplicate(int p_flags = DUPLICATE_DEFAULT) const;
	void replace_by(Node *p_node, bool p_keep_groups = false);
	virtual void reparent(Node *p_parent, bool p_keep_global_transform = true);
	void collect_owned_by(Node *p_owner, Node *p_node, List<Node *> *r_owned);

	// ---- Scene metadata, tweens, RPC and orphans (node_services.cpp) ----
	void set_editable_instance(Node *p_node, bool p_editable);
	bool is_editable_instance(Node *p_node) const;
	void set_display_folded(bool p_folded) { data.display_folded = p_folded; }
	bool is_displayed_folded() const { return data.display_folded; }
	void set_scene_instance_load_placeholder(bool p_enable) { data.use_placeholder = p_enable; }
	bool get_scene_instance_load_placeholder() const { return data.use_placeholder; }
	Ref<Tween> create_tween();
	void rpc_config(const StringName &p_method, const Variant &p_config);
	Variant get_node_rpc_config() const;
	Error rpcp(int p_peer_id, const StringName &p_method, const Variant **p_args, int p_argcount);
	virtual void set_multiplayer_authority(int p_peer_id, bool p_recursive = true);
	int get_multiplayer_authority() const { return data.multiplayer_authority; }
	bool is_multiplayer_authority() const;
	Ref<MultiplayerAPI> get_multiplayer() const;
	void queue_accessibility_update() {}
	// The dummy accessibility server makes no elements, so this stays empty.
	virtual RID get_accessibility_element() const { return RID(); }
	static void print_orphan_nodes() {}
	static Array get_orphan_node_ids();
};

VARIANT_ENUM_CAST(Node::ProcessMode)
VARIANT_ENUM_CAST(Node::ProcessThreadGroup)
VARIANT_BITFIELD_CAST(Node::ProcessThreadMessages)
VARIANT_ENUM_CAST(Node::PhysicsInterpolationMode)
VARIANT_ENUM_CAST(Node::DuplicateFlags)
VARIANT_ENUM_CAST(Node::InternalMode)
VARIANT_ENUM_CAST(Node::AutoTranslateMode)
