// Resource: the reference-counted, savable data object that loaders and savers work with.
#pragma once

#include "core/object/ref_counted.h"
#include "core/object/zmvirtual.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/templates/self_list.h"
#include "core/variant/callable.h"

#include <mutex>

class Node;
class Resource;

// Resources compared and hashed by identity, as the duplication maps need.
struct ResourceIdentityHasher {
	static uint32_t hash(const Ref<Resource> &p_resource) {
		return hash_one_uint64(uint64_t(reinterpret_cast<uintptr_t>(p_resource.ptr())));
	}
};

// Every loaded resource by its path: plain pointers that each Resource enters and removes itself.
class ResourcePathCache {
public:
	static std::recursive_mutex mutex;

	// A counted reference to the resource cached under p_path; null when none, or when the cached one
	// is being destroyed (its entry is dropped then).
	static Ref<Resource> lookup(const String &p_path);
	static bool contains(const String &p_path);
	static uint32_t count();
	// At exit: reports the resources still alive and forgets them.
	static void clear();
	// The resources loaded through a translation remap, guarded by `mutex`.
	static SelfList<Resource>::List &remapped_resources();

private:
	friend class Resource;
	static HashMap<String, Resource *> &_map();
};

class Resource : public RefCounted {
	ZMCLASS(Resource, RefCounted);

public:
	enum DeepDuplicateMode : int32_t {
		DEEP_DUPLICATE_NONE,
		DEEP_DUPLICATE_INTERNAL,
		DEEP_DUPLICATE_ALL,
	};
	// Scene-instance duplication only.
	static constexpr uint32_t RESOURCE_DEEP_DUPLICATE_MAX = 3;

	struct DuplicateOptions {
		bool deep = false;
		uint32_t subres_mode = DEEP_DUPLICATE_INTERNAL;
		Node *local_scene = nullptr;
	};
	using DuplicateMap = HashMap<Ref<Resource>, Ref<Resource>, ResourceIdentityHasher>;
	using ResourceSet = HashMap<Ref<Resource>, bool, ResourceIdentityHasher>;

private:
	friend class ResourcePathCache;

	String name;
	String path_cache;
	String scene_unique_id;
	int32_t changed_state = 0;
	bool local_to_scene = false;
	Node *local_scene = nullptr;
	SelfList<Resource> remapped_link;

	void _block_changed();
	void _unblock_changed();
	void _emit_changed_now();
	void _take_over_path_bind(const String &p_path) { set_path(p_path, true); }
	void _set_path_bind(const String &p_path) { set_path(p_path); }
	Error _copy_from_bind(const Ref<Resource> &p_resource) { return copy_from(p_resource); }
	Ref<Resource> _duplicate_deep_bind(DeepDuplicateMode p_mode) const { return duplicate_deep(p_mode); }

protected:
	static void _bind_methods();

	ZMVIRTUAL(void, _setup_local_to_scene)
	ZMVIRTUAL_CONST(RID, _get_rid)
	ZMVIRTUAL(void, _set_path_cache, String)
	ZMVIRTUAL(void, _reset_state)

public:
	Resource();
	~Resource() override;

	virtual String get_base_extension() const { return "res"; }
	virtual void path_changed() {}
	virtual void reset_scene_binding() {}
	virtual Ref<Resource> _duplicate(const DuplicateOptions &p_options) const;
	virtual bool editor_can_reload_from_file() { return true; }
	virtual void reset_state();
	virtual Error copy_from(const Ref<Resource> &p_resource);
	virtual void reload_from_file();
	virtual void set_path(const String &p_path, bool p_take_over = false);
	virtual void set_path_cache(const String &p_path);
	virtual void setup_local_to_scene();
	virtual RID get_rid() const;

	String get_path() const { return path_cache; }
	void take_over_path(const String &p_path) { set_path(p_path, true); }
	// Stored inside another file: no path, a "::" sub-resource path or a "local://" one.
	bool is_built_in() const;

	void set_name(const String &p_name);
	String get_name() const { return name; }

	static void set_scene_unique_id_seed(uint32_t p_seed);
	static String generate_scene_unique_id();
	void set_scene_unique_id(const String &p_id);
	String get_scene_unique_id() const { return scene_unique_id; }

	void emit_changed();
	void connect_changed(const Callable &p_callable, uint32_t p_flags = 0);
	void disconnect_changed(const Callable &p_callable);

	void set_local_to_scene(bool p_enable) { local_to_scene = p_enable; }
	bool is_local_to_scene() const { return local_to_scene; }
	Node *get_local_scene() const { return local_scene; }

	void mark_translation_remapped(bool p_remapped);
	bool is_translation_remapped() const { return remapped_link.in_list(); }

	void set_id_for_path(const String &, const String &) {}
	String get_id_for_path(const String &) const { return String(); }

	String _to_string() override;

	// The base file extensions of resource classes: "res" for Resource and every class that keeps it.
	static void register_res_extension();
	static void register_base_extension(const StringName &p_extension, const StringName &p_class);

	// Duplication.
	Ref<Resource> duplicate(bool p_deep = false) const;
	Ref<Resource> duplicate_deep(DeepDuplicateMode p_mode = DEEP_DUPLICATE_INTERNAL) const;
	static Variant duplicate_value(const Variant &p_value, const DuplicateOptions &p_options, uint32_t p_usage);
	Ref<Resource> duplicate_for_value_copy(bool p_deep, uint32_t p_mode, int p_depth) const;
	static void finish_value_copy();
	Ref<Resource> duplicate_for_scene_instance(Node *p_scene, DuplicateMap &r_map) const;
	void configure_for_scene_instance(Node *p_scene, DuplicateMap &r_map);
	static void collect_sub_resources(const Variant &p_value, ResourceSet &r_found);
};

VARIANT_ENUM_CAST(Resource::DeepDuplicateMode)
