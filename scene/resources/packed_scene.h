// SceneState and PackedScene: a node tree kept as flat tables, and the resource that holds one.
#pragma once

#include "core/io/resource.h"
#include "core/string/node_path.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"

class Node;
class PackedScene;
struct PropertyInfo;

class SceneState : public RefCounted {
	ZMCLASS(SceneState, RefCounted);

public:
	static constexpr int32_t FLAG_MASK = 0xFFFFFF;
	static constexpr int32_t FLAG_INDEX_IS_PATH = 1 << 30;
	static constexpr int32_t FLAG_INSTANCE_IS_PLACEHOLDER = 1 << 30;
	static constexpr int32_t FLAG_PROPERTY_IS_NODE_PATH = 1 << 30;
	static constexpr int32_t PROPERTY_NAME_MASK = FLAG_PROPERTY_IS_NODE_PATH - 1;
	static constexpr int32_t TYPE_INSTANTIATED = 0x7FFFFFFF;
	static constexpr int32_t PARENT_NOT_STORED = 0x7FFFFFFF;
	// Marks every connection made by instantiation; packing strips it again.
	static constexpr uint32_t CONNECT_FROM_SCENE_INSTANCE = 32;

	enum GenEditState : int32_t {
		GEN_EDIT_STATE_DISABLED,
		GEN_EDIT_STATE_INSTANCE,
		GEN_EDIT_STATE_MAIN,
		GEN_EDIT_STATE_MAIN_INHERITED,
	};

	struct PropertyRecord {
		int32_t name = 0;
		int32_t value = 0;
	};

	struct NodeRecord {
		int32_t parent = -1;
		int32_t owner = -1;
		int32_t type = TYPE_INSTANTIATED;
		int32_t name = 0;
		int32_t instance = -1;
		int32_t index = -1;
		Vector<PropertyRecord> properties;
		Vector<int32_t> groups;
	};

	struct ConnectionRecord {
		int32_t from = 0;
		int32_t to = 0;
		int32_t signal = 0;
		int32_t method = 0;
		int32_t flags = 0;
		int32_t unbinds = 0;
		Vector<int32_t> binds;
	};

	struct VariantKeyHasher {
		static uint32_t hash(const Variant &p_value) { return p_value.hash(); }
	};
	struct VariantKeyComparator {
		static bool compare(const Variant &p_a, const Variant &p_b) { return p_a.hash_compare(p_b); }
	};
	using ResourceRemap = HashMap<Ref<Resource>, Ref<Resource>, ResourceIdentityHasher>;
	using LocalResourceRemaps = HashMap<Node *, ResourceRemap>;
	using NameMap = HashMap<StringName, int32_t>;
	using ValueMap = HashMap<Variant, int32_t, VariantKeyHasher, VariantKeyComparator>;
	using NodeMap = HashMap<Node *, int32_t>;

private:
	Vector<StringName> names;
	Vector<Variant> variants;
	Vector<NodePath> node_paths;
	Vector<Vector<int32_t>> id_paths;
	Vector<int32_t> node_ids;
	Vector<NodePath> editable_instances;
	HashMap<NodePath, int32_t> node_path_cache;
	HashMap<int32_t, int32_t> base_scene_node_remap;
	int32_t base_scene_idx = -1;
	Vector<NodeRecord> nodes;
	Vector<ConnectionRecord> connections;
	String path;

	struct InstantiateContext;
	struct PackContext;

	static bool _is_no_parent(int32_t p_value) { return uint32_t(p_value) >= uint32_t(PARENT_NOT_STORED); }
	bool _instantiate_record(InstantiateContext &p_context, int p_index) const;
	Node *_resolve_reference(InstantiateContext &p_context, int32_t p_reference, const char *p_index_text,
			bool &r_abort) const;
	Node *_create_record_node(InstantiateContext &p_context, int p_index, Node *p_parent, bool &r_abort) const;
	bool _apply_properties(InstantiateContext &p_context, int p_index, Node *p_node) const;
	void _apply_deferred_properties(InstantiateContext &p_context) const;
	bool _connect_signals(InstantiateContext &p_context) const;
	Vector<int32_t> _id_path_of(int32_t p_reference) const;
	NodePath _reference_path(int32_t p_reference) const;
	Ref<PackedScene> _scene_at(int32_t p_value_index) const;
	Node *_instantiate_guarded(GenEditState p_edit_state) const;

	Error _pack_node(Node *p_owner, Node *p_node, int32_t p_parent_index, PackContext &p_context);
	bool _pack_property(PackContext &p_context, Node *p_node, const PropertyInfo &p_property,
			const Dictionary &p_missing, const Array &p_pinned, const void *p_states, PropertyRecord &r_record);
	Error _parse_connections(Node *p_owner, Node *p_node, PackContext &p_context);
	int32_t _node_reference_for(PackContext &p_context, Node *p_node);

	PackedStringArray _get_node_groups_bind(int p_idx) const;

protected:
	static void _bind_methods();

public:
	SceneState() = default;

	String get_path() const { return path; }
	void set_path(const String &p_path) { path = p_path; }
	void clear();
	Ref<SceneState> get_base_scene_state() const;

	// Instantiation (packed_scene_instantiate.cpp).
	Node *instantiate(GenEditState p_edit_state) const;
	Node *_recover_node_path_index(Node *p_root, int p_path_index) const;
	static Node *find_node_by_unique_id(Node *p_scene_root, Node *p_start, int32_t p_id);
	static Array sanitize_pinned_properties(Node *p_node);

	// Local-to-scene copies (packed_scene_local.cpp).
	static Variant make_local_resource(const Variant &p_value, const NodeRecord &p_record,
			LocalResourceRemaps &r_remaps, Node *p_node, const StringName &p_property, int p_index,
			Node *const *p_built, GenEditState p_edit_state);
	static Ref<Resource> get_remap_resource(const Ref<Resource> &p_resource, LocalResourceRemaps &r_remaps,
			const Ref<Resource> &p_fallback, Node *p_scene_base);
	static Array setup_resources_in_array(Array &p_array, const NodeRecord &p_record,
			LocalResourceRemaps &r_remaps, Node *p_node, const StringName &p_property, int p_index,
			Node *const *p_built, GenEditState p_edit_state);
	static Dictionary setup_resources_in_dictionary(Dictionary &p_dictionary, const NodeRecord &p_record,
			LocalResourceRemaps &r_remaps, Node *p_node, const StringName &p_property, int p_index,
			Node *const *p_built, GenEditState p_edit_state);
	static bool has_local_resource(const Array &p_array);

	// Bundled dictionary (packed_scene_bundle.cpp).
	Dictionary get_bundled_scene() const;
	void set_bundled_scene(const Dictionary &p_dictionary);

	// Packing (packed_scene_pack.cpp, packed_scene_connections.cpp).
	Error pack(Node *p_scene);

	// Base scene lookups and copy (packed_scene_lookup.cpp).
	int find_node_by_path(const NodePath &p_node) const;
	Variant get_property_value(int p_node, const StringName &p_property, bool &r_found, bool &r_node_deferred) const;
	bool is_node_in_group(int p_node, const StringName &p_group) const;
	bool is_connection(int p_node, const StringName &p_signal, int p_to_node, const StringName &p_to_method) const;
	bool has_connection_by_path(const NodePath &p_node_from, const StringName &p_signal, const NodePath &p_node_to,
			const StringName &p_method, bool p_no_inheritance) const;
	Error copy_from(const Ref<SceneState> &p_scene_state);
	// Only tests fill it: nothing in the runtime builds the path cache.
	void set_node_path_cache_entry(const NodePath &p_path, int32_t p_index) { node_path_cache[p_path] = p_index; }

	// Queries.
	int get_node_count() const { return nodes.size(); }
	StringName get_node_type(int p_idx) const;
	StringName get_node_name(int p_idx) const;
	NodePath get_node_path(int p_idx, bool p_for_parent = false) const;
	NodePath get_node_owner_path(int p_idx) const;
	bool is_node_instance_placeholder(int p_idx) const;
	String get_node_instance_placeholder(int p_idx) const;
	Ref<PackedScene> get_node_instance(int p_idx) const;
	Vector<StringName> get_node_groups(int p_idx) const;
	int get_node_index(int p_idx) const;
	int32_t get_node_unique_id(int p_idx) const;
	Vector<int32_t> get_node_parent_id_path(int p_idx) const;
	Vector<int32_t> get_node_owner_id_path(int p_idx) const;
	int get_node_property_count(int p_idx) const;
	StringName get_node_property_name(int p_idx, int p_prop) const;
	Variant get_node_property_value(int p_idx, int p_prop) const;
	Vector<String> get_node_deferred_nodepath_properties(int p_idx) const;
	int get_connection_count() const { return connections.size(); }
	NodePath get_connection_source(int p_idx) const;
	NodePath get_connection_target(int p_idx) const;
	Vector<int32_t> get_connection_source_id_path(int p_idx) const;
	Vector<int32_t> get_connection_target_id_path(int p_idx) const;
	StringName get_connection_signal(int p_idx) const;
	StringName get_connection_method(int p_idx) const;
	int get_connection_flags(int p_idx) const;
	int get_connection_unbinds(int p_idx) const;
	Array get_connection_binds(int p_idx) const;
	Vector<NodePath> get_editable_instances() const { return editable_instances; }

	// Building.
	int add_name(const StringName &p_name);
	int add_value(const Variant &p_value);
	int add_node_path(const NodePath &p_path, const Vector<int32_t> &p_id_path = Vector<int32_t>());
	int add_node(int p_parent, int p_owner, int p_type, int p_name, int p_instance, int p_index, int32_t p_unique_id);
	void add_node_property(int p_node, int p_name, int p_value, bool p_deferred_node_path = false);
	void add_node_group(int p_node, int p_group);
	void set_base_scene(int p_idx);
	void add_connection(int p_from, int p_to, int p_signal, int p_method, int p_flags, int p_unbinds,
			const Vector<int32_t> &p_binds);
	void add_editable_instance(const NodePath &p_path) { editable_instances.push_back(p_path); }

	// Read-only views for tests and tools that check the tables themselves.
	const Vector<StringName> &get_names() const { return names; }
	const Vector<Variant> &get_variants() const { return variants; }
	const Vector<NodePath> &get_node_paths() const { return node_paths; }
	const Vector<Vector<int32_t>> &get_id_paths() const { return id_paths; }
	const Vector<int32_t> &get_node_ids() const { return node_ids; }
	const Vector<NodeRecord> &get_node_records() const { return nodes; }
	const Vector<ConnectionRecord> &get_connection_records() const { return connections; }
	int32_t get_base_scene_index() const { return base_scene_idx; }
	const HashMap<int32_t, int32_t> &get_base_scene_node_remap() const { return base_scene_node_remap; }
};

VARIANT_ENUM_CAST(SceneState::GenEditState)

class PackedScene : public Resource {
	ZMCLASS(PackedScene, Resource);

	Ref<SceneState> state;

	void _set_bundled_scene(const Dictionary &p_dictionary);
	Dictionary _get_bundled_scene() const;

protected:
	static void _bind_methods();

public:
	static void register_res_extension() { register_base_extension("scn", get_class_name_static()); }

	enum GenEditState : int32_t {
		GEN_EDIT_STATE_DISABLED,
		GEN_EDIT_STATE_INSTANCE,
		GEN_EDIT_STATE_MAIN,
		GEN_EDIT_STATE_MAIN_INHERITED,
	};

	PackedScene();

	Error pack(Node *p_scene);
	Node *instantiate(GenEditState p_edit_state = GEN_EDIT_STATE_DISABLED) const;
	bool can_instantiate() const;
	Ref<SceneState> get_state() const { return state; }
	void recreate_state();

	String get_base_extension() const override { return "scn"; }
	bool editor_can_reload_from_file() override { return false; }
	void reset_state() override;
	void reload_from_file() override;
	void set_path(const String &p_path, bool p_take_over = false) override;
	void set_path_cache(const String &p_path) override;
};

VARIANT_ENUM_CAST(PackedScene::GenEditState)
