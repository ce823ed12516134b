// ResourceLoader: the registered format loaders, load tasks on the caller's thread or the pool, and the queries.
#pragma once

#include "core/io/resource.h"
#include "core/io/resource_uid.h"
#include "core/os/error_list.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

class ResourceFormatLoader : public RefCounted {
	ZMCLASS(ResourceFormatLoader, RefCounted);

public:
	enum CacheMode : int32_t {
		CACHE_MODE_IGNORE,
		CACHE_MODE_REUSE,
		CACHE_MODE_REPLACE,
		CACHE_MODE_IGNORE_DEEP,
		CACHE_MODE_REPLACE_DEEP,
	};

protected:
	static void _bind_methods();

	ZMVIRTUAL_CONST(PackedStringArray, _get_recognized_extensions)
	ZMVIRTUAL_CONST(bool, _recognize_path, String, StringName)
	ZMVIRTUAL_CONST(bool, _handles_type, StringName)
	ZMVIRTUAL_CONST(String, _get_resource_type, String)
	ZMVIRTUAL_CONST(String, _get_resource_script_class, String)
	ZMVIRTUAL_CONST(int64_t, _get_resource_uid, String)
	ZMVIRTUAL_CONST(PackedStringArray, _get_dependencies, String, bool)
	ZMVIRTUAL_CONST(PackedStringArray, _get_classes_used, String)
	ZMVIRTUAL_CONST(Error, _rename_dependencies, String, Dictionary)
	ZMVIRTUAL_CONST(bool, _exists, String)
	ZMVIRTUAL_CONST_REQUIRED(Variant, _load, String, String, bool, int32_t)

public:
	virtual Ref<Resource> load(const String &p_path, const String &p_original_path = String(),
			Error *r_error = nullptr, bool p_use_sub_threads = false, float *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE);
	virtual bool exists(const String &p_path) const;
	virtual void get_recognized_extensions(List<String> *p_extensions) const;
	virtual void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const;
	virtual bool recognize_path(const String &p_path, const String &p_for_type = String()) const;
	virtual bool handles_type(const String &p_type) const;
	virtual void get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes);
	virtual String get_resource_type(const String &p_path) const;
	virtual String get_resource_script_class(const String &p_path) const;
	virtual ResourceUID::ID get_resource_uid(const String &p_path) const;
	virtual bool has_custom_uid_support() const;
	virtual void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false);
	virtual Error rename_dependencies(const String &p_path, const HashMap<String, String> &p_map);
	virtual bool is_import_valid(const String &) const { return true; }
	virtual bool is_imported(const String &) const { return false; }
	virtual int get_import_order(const String &) const { return 0; }
	virtual String get_import_group_file(const String &) const { return String(); }
};

VARIANT_ENUM_CAST(ResourceFormatLoader::CacheMode)

class ResourceLoader {
public:
	using CacheMode = ResourceFormatLoader::CacheMode;
	static constexpr int MAX_LOADERS = 64;

	enum ThreadLoadStatus : int32_t {
		THREAD_LOAD_INVALID_RESOURCE,
		THREAD_LOAD_IN_PROGRESS,
		THREAD_LOAD_FAILED,
		THREAD_LOAD_LOADED,
	};

	enum LoadThreadMode : int32_t {
		LOAD_MODE_CURRENT_THREAD,
		LOAD_MODE_ONE_TASK,
		LOAD_MODE_SUB_TASKS,
	};

	struct LoadTask;

	// The handle of one load task: the task stays in the table while a token refers to it.
	class LoadToken : public RefCounted {
		ZMCLASS(LoadToken, RefCounted);

	protected:
		static void _bind_methods() {}

	public:
		String local_path;
		String request_path;
		uint32_t user_requests = 0;
		LoadTask *own_task = nullptr;

		// Removes the task from the table; waits for its pool task when nobody joined it.
		void clear();
		~LoadToken() override;
	};

	using DependencyErrorHook = void (*)(const String &p_path, const String &p_dependency, const String &p_type);

	// ---- Registry ----
	static void add_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader, bool p_at_front = false);
	static void remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader);
	static int get_loader_count();
	static Ref<ResourceFormatLoader> get_loader(int p_index);
	// Loaders carrying a script instance (registered from scripts) are removed at clean-up.
	static void unregister_script_loaders();

	// ---- Loading ----
	static Ref<Resource> load(const String &p_path, const String &p_type_hint = String(),
			CacheMode p_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE, Error *r_error = nullptr);
	static Ref<Resource> _load(const String &p_path, const String &p_original_path, const String &p_type_hint,
			CacheMode p_cache_mode, Error *r_error, bool p_use_sub_threads, float *r_progress);

	static Ref<LoadToken> _load_start(const String &p_path, const String &p_type_hint, LoadThreadMode p_thread_mode,
			CacheMode p_cache_mode, bool p_for_user = false);
	static Ref<Resource> _load_complete(LoadToken &p_token, Error *r_error);

	static Error load_threaded_request(const String &p_path, const String &p_type_hint = String(),
			bool p_use_sub_threads = false, CacheMode p_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE);
	static ThreadLoadStatus load_threaded_get_status(const String &p_path, float *r_progress = nullptr);
	static Ref<Resource> load_threaded_get(const String &p_path, Error *r_error = nullptr);

	// The body of a task, on the pool or the caller's thread.
	static void _run_load_task_entry(LoadTask *p_task);
	static Ref<Resource> _load_complete_inner(LoadToken &p_token, Error *r_error);
	static float _task_progress(const String &p_path);

	static void shutdown_load_tasks();
	static bool is_shutting_down_tasks();

	// ---- Queries ----
	static bool exists(const String &p_path, const String &p_type_hint = String());
	static String get_resource_type(const String &p_path);
	static String get_resource_script_class(const String &p_path);
	static void get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes);
	static void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false);
	static ResourceUID::ID get_resource_uid(const String &p_path);
	static void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions);
	static PackedStringArray list_directory(const String &p_directory);
	// The file really loaded for an imported path: what its ".import" file names, else the path itself.
	static String import_target_path(const String &p_path);

	// ---- Paths ----
	static String _to_local_path(const String &p_path);
	// The path a load really reads: translation remap, "uid://" text, ".remap" file.
	static String _path_remap(const String &p_path, bool *r_translation_remapped = nullptr);
	static String path_remap(const String &p_path) { return _path_remap(p_path); }
	static void read_translation_remaps();
	static void reload_remapped_resources();
	static void drop_translation_remaps();

	// ---- Nested loads ----
	static Ref<Resource> ensure_resource_ref_override_for_outer_load(const String &p_path,
			const String &p_res_type);
	static Ref<Resource> find_resource_ref_override(const String &p_path);
	static void set_dependency_error_notify_func(DependencyErrorHook p_hook);
	static void report_dependency_error(const String &p_path, const String &p_dependency, const String &p_type);
	static void set_abort_on_missing_resources(bool p_abort);
	static bool get_abort_on_missing_resources();

	// ---- "changed" of resources loaded off the main thread ----
	// True on a thread other than the main one while it runs a load.
	static bool is_loading_thread();
	static void defer_changed_connect(Resource *p_source, const Callable &p_callable, uint32_t p_flags);
	static void defer_changed_disconnect(Resource *p_source, const Callable &p_callable);
	static void defer_changed_emit(Resource *p_source);

private:
	static bool _wait_for_other_runner(LoadTask &p_task, int32_t p_caller, LoadTask *p_previous_task,
			bool &r_had_waiting_path, String &r_saved_waiting_path);
	static void _pass_changed_connections(LoadTask &p_task);
	static void _release_run_reference(LoadToken *p_token);
};
