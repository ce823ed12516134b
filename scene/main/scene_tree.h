// SceneTree: the default main loop, owner of the node tree, its groups, timers and deletion queue.
#pragma once

#include "core/object/message_queue.h"
#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/os/main_loop.h"
#include "core/string/node_path.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <mutex>
#include <unordered_set>

class Node;
class SceneTreeTimer;
class Tween;
class Window;
class MultiplayerAPI;
class InputEvent;
class Viewport;

class SceneTree : public MainLoop {
	ZMCLASS(SceneTree, MainLoop);

public:
	enum GroupCallFlags {
		GROUP_CALL_DEFAULT = 0,
		GROUP_CALL_REVERSE = 1,
		GROUP_CALL_DEFERRED = 2,
		GROUP_CALL_UNIQUE = 4,
	};

	enum InputGroupCallType {
		INPUT_GROUP_CALL_INPUT,
		INPUT_GROUP_CALL_SHORTCUT,
		INPUT_GROUP_CALL_UNHANDLED,
		INPUT_GROUP_CALL_UNHANDLED_KEY,
	};

	struct Group {
		Vector<Node *> nodes;
		bool changed = false;
	};

	struct ProcessGroup {
		CallQueue call_queue{ nullptr, 8192, String() };
		Vector<Node *> process_nodes;
		Vector<Node *> physics_nodes;
		bool process_nodes_dirty = true;
		bool physics_nodes_dirty = true;
		bool removed = false;
		Node *group_owner = nullptr;
		uint64_t pass_mark = 0;
	};

	using IdleCallback = void (*)();
	static constexpr int MAX_IDLE_CALLBACKS = 256;

private:
	static inline SceneTree *singleton = nullptr;
	static inline bool physics_interpolation = false;
	static inline IdleCallback idle_callback_table[MAX_IDLE_CALLBACKS] = {};
	static inline int idle_callback_count = 0;
	// 0 auto, 1 always, 2 disabled; chosen once at start-up.
	static inline int32_t accessibility_mode = 0;

	mutable std::recursive_mutex tree_lock;
	LocalVector<ProcessGroup *> process_groups;
	bool process_groups_dirty = true;
	LocalVector<ProcessGroup *> worker_batch;
	uint64_t process_pass = 1;
	ProcessGroup default_process_group;

	Window *root = nullptr;
	double last_physics_delta = 0.0;
	double last_process_delta = 0.0;
	bool auto_accept_quit = true;
	bool quit_on_go_back = true;
	bool paused = false;
	// Each record is allocated alone, so members may keep its address.
	HashMap<StringName, Group *> group_map;
	bool quit_requested = false;
	StringName tree_changed_name = "tree_changed";
	StringName node_added_name = "node_added";
	StringName node_removed_name = "node_removed";
	StringName node_renamed_name = "node_renamed";
	int64_t frame_counter = 0;
	int32_t node_count = 0;
	int32_t group_call_lock_count = 0;
	std::unordered_set<const Node *> nodes_removed_during_group_call;
	List<ObjectID> deletion_queue;
	int accessibility_updates_per_second = 60;
	bool accessibility_update_requested = true;
	HashMap<uint64_t, bool> accessibility_update_queue;
	List<Node *> transform_change_list;
	HashMap<Node *, List<Node *>::Element *> transform_change_links;
	struct UGCKey {
		StringName group;
		StringName method;
		uint32_t hash() const { return group.hash() ^ method.hash(); }
		bool operator==(const UGCKey &p_key) const { return group == p_key.group && method == p_key.method; }
	};
	HashMap<UGCKey, Vector<Variant>> ugc_queue;
	bool ugc_locked = false;
	Node *current_scene = nullptr;
	ObjectID outgoing_scene_id;
	ObjectID incoming_scene_id;
	List<Ref<SceneTreeTimer>> timer_list;
	List<Ref<Tween>> tween_list;
	Ref<MultiplayerAPI> default_multiplayer;
	HashMap<NodePath, Ref<MultiplayerAPI>> path_multiplayers;
	bool multiplayer_poll = true;

	void _flush_deferred_calls();
	void _flush_scene_change();
	void _call_idle_callbacks();
	void _poll_multiplayers();
	void _apply_root_render_settings();
	bool _walk_group_begin(const StringName &p_group, Vector<Node *> &r_copy);
	void _walk_group_end();
	template <typename Visit>
	void _for_each_member(const StringName &p_group, bool p_reverse, Visit &&p_visit);
	bool _removed_during_walk(const Node *p_node) const;
	void _sort_group_if_changed(Group &p_group);
	static CallQueue *_deferred_queue();
	void _on_root_close_requested();
	void _on_root_go_back_requested();
	void _on_root_focus_entered();

protected:
	void _notification(int p_what);
	static void _bind_methods();
	void _call_group_flags(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	void _call_group(const Variant **p_args, int p_argcount, Callable::CallError &r_error);

public:
	static SceneTree *get_singleton() { return singleton; }

	SceneTree();
	~SceneTree() override;

	// Main loop steps (scene_tree.cpp).
	void initialize() override;
	void iteration_prepare() override;
	bool physics_process(double p_time) override;
	void iteration_end() override;
	bool process(double p_time) override;
	void finalize() override;

	Window *get_root() const { return root; }
	void quit(int p_exit_code = 0);
	bool is_quit_requested() const { return quit_requested; }
	void set_auto_accept_quit(bool p_enable) { auto_accept_quit = p_enable; }
	bool is_auto_accept_quit() const { return auto_accept_quit; }
	void set_quit_on_go_back(bool p_enable) { quit_on_go_back = p_enable; }
	bool is_quit_on_go_back() const { return quit_on_go_back; }
	void set_pause(bool p_enabled);
	bool is_paused() const { return paused; }
	int64_t get_frame() const { return frame_counter; }
	int get_node_count() const { return node_count; }
	double get_last_process_delta() const { return last_process_delta; }
	double get_last_physics_delta() const { return last_physics_delta; }
	void set_physics_interpolation_enabled(bool p_enabled);
	bool is_physics_interpolation_enabled() const { return physics_interpolation; }
	static void add_idle_callback(IdleCallback p_callback);
	void set_edited_scene_root(Node *) {}
	Node *get_edited_scene_root() const { return nullptr; }

	// Node callbacks.
	void tree_changed();
	void node_added(Node *p_node);
	void node_removed(Node *p_node);
	void node_renamed(Node *p_node);
	void increment_node_count() { node_count++; }
	void decrement_node_count() { node_count--; }

	// Process groups (scene_tree_process.cpp).
	ProcessGroup *get_default_process_group() { return &default_process_group; }
	void _add_process_group(Node *p_node);
	void _remove_process_group(Node *p_node);
	void insert_node_into_process_group(Node *p_node, Node *p_owner);
	void _remove_node_from_process_group(Node *p_node, Node *p_owner);
	void process_all_groups(bool p_physics);
	void process_one_group(ProcessGroup *p_group, bool p_physics);
	void process_group_on_worker(uint32_t p_index, bool p_physics);
	void mark_process_groups_dirty() { process_groups_dirty = true; }

	// Groups (scene_tree_groups.cpp).
	Group *add_to_group(const StringName &p_group, Node *p_node);
	void remove_from_group(const StringName &p_group, Node *p_node);
	void call_group_flagsp(uint32_t p_flags, const StringName &p_group, const StringName &p_method,
			const Variant **p_args, int p_argcount);
	template <typename... Args>
	void call_group_flags(uint32_t p_flags, const StringName &p_group, const StringName &p_method,
			const Args &...p_args) {
		const Variant values[sizeof...(Args) + 1] = { Variant(p_args)..., Variant() };
		const Variant *pointers[sizeof...(Args) + 1];
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		call_group_flagsp(p_flags, p_group, p_method, pointers, int(sizeof...(Args)));
	}
	template <typename... Args>
	void call_group(const StringName &p_group, const StringName &p_method, const Args &...p_args) {
		call_group_flags(GROUP_CALL_DEFAULT, p_group, p_method, p_args...);
	}
	void notify_group_flags(uint32_t p_flags, const StringName &p_group, int p_notification);
	void notify_group(const StringName &p_group, int p_notification) { notify_group_flags(0, p_group, p_notification); }
	void set_group_flags(uint32_t p_flags, const StringName &p_group, const String &p_name, const Variant &p_value);
	void set_group(const StringName &p_group, const String &p_name, const Variant &p_value) {
		set_group_flags(0, p_group, p_name, p_value);
	}
	Array get_nodes_in_group(const StringName &p_group);
	Node *get_first_node_in_group(const StringName &p_group);
	int get_node_count_in_group(const StringName &p_group) const;
	bool has_group(const StringName &p_group) const;
	Vector<Node *> get_group_nodes(const StringName &p_group);
	void flush_ugc_queue();
	// Offers an event to a viewport's input group, last member first, until the viewport has it handled.
	void call_input_group(const StringName &p_group, InputGroupCallType p_call_type, const Ref<InputEvent> &p_event,
			Viewport *p_viewport);

	// Timers, tweens and the deletion queue (scene_tree_timer.cpp).
	Ref<SceneTreeTimer> create_timer(double p_delay, bool p_process_always = true, bool p_process_in_physics = false,
			bool p_ignore_time_scale = false);
	void run_timer_pass(double p_delta, bool p_physics);
	Ref<Tween> create_tween();
	void run_tween_pass(double p_delta, bool p_physics);
	Array get_processed_tweens();
	void drop_tween(const Ref<Tween> &p_tween);
	void queue_delete(Object *p_object);
	void flush_deletion_queue();

	// Multiplayer (scene_tree_multiplayer.cpp).
	void set_multiplayer(const Ref<MultiplayerAPI> &p_multiplayer, const NodePath &p_root_path = NodePath());
	Ref<MultiplayerAPI> get_multiplayer(const NodePath &p_for_path = NodePath()) const;
	void set_multiplayer_poll_enabled(bool p_enabled) { multiplayer_poll = p_enabled; }
	bool is_multiplayer_poll_enabled() const { return multiplayer_poll; }

	// Accessibility, debug hints and transform changes (scene_tree_services.cpp).
	// Screen-reader support comes from the display server; without one there is none.
	bool is_accessibility_supported() const;
	bool is_accessibility_enabled() const;
	static void set_accessibility_mode(int32_t p_mode) { accessibility_mode = p_mode; }
	static int32_t get_accessibility_mode() { return accessibility_mode; }
	void request_accessibility_update() { accessibility_update_requested = true; }
	void mark_accessibility_changed(Node *p_node, bool p_remove = false);
	void update_accessibility();
	void set_debug_collisions_hint(bool) {}
	bool is_debugging_collisions_hint() const { return false; }
	void set_debug_paths_hint(bool) {}
	bool is_debugging_paths_hint() const { return false; }
	void set_debug_navigation_hint(bool) {}
	bool is_debugging_navigation_hint() const { return false; }
	// A node with a pending NOTIFICATION_TRANSFORM_CHANGED goes to the end of the list once.
	void link_transform_change(Node *p_node);
	void unlink_transform_change(Node *p_node);
	bool is_transform_change_linked(Node *p_node) const;
	void flush_transform_changes();

	// Current scene and scene change (scene_tree_scene.cpp).
	Node *get_current_scene() const { return current_scene; }
	void set_current_scene(Node *p_scene);
	void add_current_scene(Node *p_current);
	Error change_scene_to_file(const String &p_path);
	// Any resource whose class registers "instantiate" (a packed scene).
	Error change_scene_to_packed(Object *p_scene);
	Error change_scene_to_node(Node *p_node);
	Error reload_current_scene();
	void unload_current_scene();
};

VARIANT_ENUM_CAST(SceneTree::GroupCallFlags)
