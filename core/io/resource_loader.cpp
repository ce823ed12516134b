// ResourceLoader: the loader registry, the choice of loader inside a task, the synchronous load and the queries.
#include "core/io/resource_loader.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/resource_importer.h"
#include "core/io/resource_load_task.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/os/error_macros.h"
#include "core/string/print_string.h"
#include "core/object/callable_mp.h"
#include "core/variant/variant_format.h"

#include <map>

namespace {

struct LoaderRegistry {
	Ref<ResourceFormatLoader> loaders[ResourceLoader::MAX_LOADERS];
	int loader_count = 0;
	ResourceLoader::DependencyErrorHook dependency_error_hook = nullptr;
	bool abort_on_missing_resources = true;
};

LoaderRegistry &loader_registry() {
	static LoaderRegistry registry;
	return registry;
}

// Resources a nested load made for the load one level further out, by nesting level and local path.
thread_local HashMap<int32_t, HashMap<String, Ref<Resource>>> *outer_load_overrides = nullptr;

HashMap<int32_t, HashMap<String, Ref<Resource>>> &thread_outer_overrides() {
	if (outer_load_overrides == nullptr) {
		static thread_local HashMap<int32_t, HashMap<String, Ref<Resource>>> storage;
		outer_load_overrides = &storage;
	}
	return *outer_load_overrides;
}

void loader_report_dependency_error_on_main(const String &p_path, const String &p_dependency, const String &p_type) {
	ResourceLoader::DependencyErrorHook hook = loader_registry().dependency_error_hook;
	if (hook != nullptr) {
		hook(p_path, p_dependency, p_type);
	}
}

} // namespace

// ---- Registry ----

void ResourceLoader::add_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader, bool p_at_front) {
	ERR_FAIL_COND(p_format_loader.is_null());
	LoaderRegistry &registry = loader_registry();
	ERR_FAIL_COND(registry.loader_count >= MAX_LOADERS);
	if (p_at_front) {
		for (int i = registry.loader_count; i > 0; i--) {
			registry.loaders[i] = registry.loaders[i - 1];
		}
		registry.loaders[0] = p_format_loader;
	} else {
		registry.loaders[registry.loader_count] = p_format_loader;
	}
	registry.loader_count++;
}

void ResourceLoader::remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader) {
	ERR_FAIL_COND(p_format_loader.is_null());
	LoaderRegistry &registry = loader_registry();
	int i = 0;
	while (i < registry.loader_count && registry.loaders[i] != p_format_loader) {
		i++;
	}
	ERR_FAIL_COND(i >= registry.loader_count);
	for (; i < registry.loader_count - 1; i++) {
		registry.loaders[i] = registry.loaders[i + 1];
	}
	registry.loaders[registry.loader_count - 1].unref();
	registry.loader_count--;
}

int ResourceLoader::get_loader_count() {
	return loader_registry().loader_count;
}

Ref<ResourceFormatLoader> ResourceLoader::get_loader(int p_index) {
	ERR_FAIL_INDEX_V(p_index, loader_registry().loader_count, Ref<ResourceFormatLoader>());
	return loader_registry().loaders[p_index];
}

void ResourceLoader::unregister_script_loaders() {
	Vector<Ref<ResourceFormatLoader>> scripted;
	LoaderRegistry &registry = loader_registry();
	for (int i = 0; i < registry.loader_count; i++) {
		if (registry.loaders[i]->get_script_instance() != nullptr) {
			scripted.push_back(registry.loaders[i]);
		}
	}
	for (const Ref<ResourceFormatLoader> &loader : scripted) {
		remove_resource_format_loader(loader);
	}
}

// ---- Loading ----

Ref<Resource> ResourceLoader::_load(const String &p_path, const String &p_original_path, const String &p_type_hint,
		CacheMode p_cache_mode, Error *r_error, bool p_use_sub_threads, float *r_progress) {
	using resource_loader_internal::load_nesting;
	const String original_path = p_original_path.is_empty() ? p_path : p_original_path;
	load_nesting++;
	if (is_verbose_printing_enabled()) {
		print_line(vformat("Loading resource: %s remapped: %s", p_path, _path_remap(p_path)));
	}
	LoaderRegistry &registry = loader_registry();
	bool found = false;
	Ref<Resource> resource;
	for (int i = 0; i < registry.loader_count; i++) {
		const Ref<ResourceFormatLoader> loader = registry.loaders[i];
		if (loader.is_null() || !loader->recognize_path(p_path, p_type_hint)) {
			continue;
		}
		found = true;
		resource = loader->load(p_path, original_path, r_error, p_use_sub_threads, r_progress, p_cache_mode);
		if (resource.is_valid()) {
			break;
		}
	}
	if (outer_load_overrides != nullptr) {
		outer_load_overrides->erase(load_nesting);
	}
	load_nesting--;
	if (resource.is_valid()) {
		return resource;
	}
	if (is_verbose_printing_enabled()) {
		print_line(vformat("Failed loading resource: %s", p_path));
	}
	ERR_FAIL_COND_V_MSG(found, Ref<Resource>(), vformat("Failed loading resource: %s.", p_path));
	if (r_error) {
		*r_error = ERR_FILE_UNRECOGNIZED;
	}
	ERR_FAIL_V_MSG(Ref<Resource>(), vformat("No loader found for resource: %s (expected type: %s)", p_path,
												  p_type_hint.is_empty() ? String("unknown") : p_type_hint));
}

Ref<Resource> ResourceLoader::load(const String &p_path, const String &p_type_hint, CacheMode p_cache_mode,
		Error *r_error) {
	if (r_error) {
		*r_error = OK;
	}
	const WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	const bool inside_pool_task = pool != nullptr && pool->get_caller_task_id() != -1;
	Ref<LoadToken> token = _load_start(p_path, p_type_hint, inside_pool_task ? LOAD_MODE_ONE_TASK : LOAD_MODE_CURRENT_THREAD,
			p_cache_mode);
	if (token.is_null()) {
		if (r_error) {
			*r_error = FAILED;
		}
		return Ref<Resource>();
	}
	return _load_complete(*token.ptr(), r_error);
}

// ---- Queries ----

bool ResourceLoader::exists(const String &p_path, const String &p_type_hint) {
	const String local_path = _to_local_path(p_path);
	if (ResourcePathCache::contains(local_path)) {
		return true;
	}
	const String path = _path_remap(local_path);
	LoaderRegistry &registry = loader_registry();
	for (int i = 0; i < registry.loader_count; i++) {
		if (registry.loaders[i]->recognize_path(path, p_type_hint) && registry.loaders[i]->exists(path)) {
			return true;
		}
	}
	return false;
}

// The first non-empty answer of the loaders, asked in order whether or not they recognise the path.
static String loader_first_answer(const String &p_local_path,
		String (ResourceFormatLoader::*p_query)(const String &) const) {
	LoaderRegistry &registry = loader_registry();
	for (int i = 0; i < registry.loader_count; i++) {
		const String answer = (registry.loaders[i].ptr()->*p_query)(p_local_path);
		if (!answer.is_empty()) {
			return answer;
		}
	}
	return String();
}

String ResourceLoader::get_resource_type(const String &p_path) {
	return loader_first_answer(_to_local_path(p_path), &ResourceFormatLoader::get_resource_type);
}

String ResourceLoader::get_resource_script_class(const String &p_path) {
	return loader_first_answer(_to_local_path(p_path), &ResourceFormatLoader::get_resource_script_class);
}

void ResourceLoader::get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) {
	const String local_path = _to_local_path(p_path);
	LoaderRegistry &registry = loader_registry();
	for (int i = 0; i < registry.loader_count; i++) {
		if (registry.loaders[i]->recognize_path(local_path)) {
			registry.loaders[i]->get_classes_used(p_path, r_classes);
			return;
		}
	}
}

void ResourceLoader::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) {
	const String path = _path_remap(_to_local_path(p_path));
	LoaderRegistry &registry = loader_registry();
	for (int i = 0; i < registry.loader_count; i++) {
		if (registry.loaders[i]->recognize_path(path)) {
			registry.loaders[i]->get_dependencies(path, p_dependencies, p_add_types);
		}
	}
}

ResourceUID::ID ResourceLoader::get_resource_uid(const String &p_path) {
	return ResourceUID::get_singleton()->get_path_id(_to_local_path(p_path));
}

void ResourceLoader::get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) {
	LoaderRegistry &registry = loader_registry();
	for (int i = 0; i < registry.loader_count; i++) {
		registry.loaders[i]->get_recognized_extensions_for_type(p_type, p_extensions);
	}
}

PackedStringArray ResourceLoader::list_directory(const String &p_directory) {
	PackedStringArray result;
	Ref<DirAccess> dir = DirAccess::open(p_directory);
	if (dir.is_null() || dir->list_dir_begin() != OK) {
		return result;
	}
	std::map<std::u32string, String> names;
	const auto add_name = [&names](const String &p_name) {
		names.emplace(std::u32string(p_name.get_data(), size_t(p_name.length())), p_name);
	};
	for (String name = dir->get_next(); !name.is_empty(); name = dir->get_next()) {
		if (dir->current_is_dir()) {
			if (name != "." && name != "..") {
				add_name(name + "/");
			}
			continue;
		}
		if (name.ends_with(".import") || name.ends_with(".remap") || name.ends_with(".uid")) {
			name = name.get_basename();
		}
		if (name.ends_with(".zmc")) {
			name = name.get_basename() + ".zm";
		}
		const String full_path = p_directory.path_join(name);
		LoaderRegistry &registry = loader_registry();
		for (int i = 0; i < registry.loader_count; i++) {
			if (registry.loaders[i]->recognize_path(full_path)) {
				add_name(name);
				break;
			}
		}
	}
	dir->list_dir_end();
	for (const auto &entry : names) {
		result.push_back(entry.second);
	}
	return result;
}

String ResourceLoader::import_target_path(const String &p_path) {
	const ResourceFormatImporter *importer = ResourceFormatImporter::get_singleton();
	if (importer != nullptr && importer->recognize_path(p_path)) {
		return importer->get_internal_resource_path(p_path);
	}
	return p_path;
}

// ---- Nested loads ----

Ref<Resource> ResourceLoader::ensure_resource_ref_override_for_outer_load(const String &p_path,
		const String &p_res_type) {
	using resource_loader_internal::load_nesting;
	ERR_FAIL_COND_V(load_nesting == 0, Ref<Resource>());
	const String local_path = _to_local_path(p_path);
	HashMap<String, Ref<Resource>> &level = thread_outer_overrides()[load_nesting - 1];
	const Ref<Resource> *existing = level.getptr(local_path);
	if (existing != nullptr) {
		return *existing;
	}
	Object *obj = ClassDB::instantiate(p_res_type);
	ERR_FAIL_NULL_V(obj, Ref<Resource>());
	Resource *resource = Object::cast_to<Resource>(obj);
	if (resource == nullptr) {
		memdelete(obj);
		ERR_FAIL_V_MSG(Ref<Resource>(), vformat("Class '%s' is not a resource.", p_res_type));
	}
	Ref<Resource> reference(resource);
	level[local_path] = reference;
	return reference;
}

Ref<Resource> ResourceLoader::find_resource_ref_override(const String &p_path) {
	using resource_loader_internal::load_nesting;
	if (outer_load_overrides == nullptr) {
		return Ref<Resource>();
	}
	const HashMap<String, Ref<Resource>> *level = outer_load_overrides->getptr(load_nesting);
	if (level == nullptr) {
		return Ref<Resource>();
	}
	const Ref<Resource> *found = level->getptr(p_path);
	return found ? *found : Ref<Resource>();
}

void ResourceLoader::set_dependency_error_notify_func(DependencyErrorHook p_hook) {
	loader_registry().dependency_error_hook = p_hook;
}

void ResourceLoader::report_dependency_error(const String &p_path, const String &p_dependency, const String &p_type) {
	if (loader_registry().dependency_error_hook == nullptr) {
		return;
	}
	if (Thread::is_main_thread() || MessageQueue::get_main_singleton() == nullptr) {
		loader_report_dependency_error_on_main(p_path, p_dependency, p_type);
		return;
	}
	const Variant arguments[3] = { p_path, p_dependency, p_type };
	const Variant *pointers[3] = { &arguments[0], &arguments[1], &arguments[2] };
	MessageQueue::get_main_singleton()->push_callablep(callable_mp_static(&loader_report_dependency_error_on_main),
			pointers, 3);
}

void ResourceLoader::set_abort_on_missing_resources(bool p_abort) {
	loader_registry().abort_on_missing_resources = p_abort;
}

bool ResourceLoader::get_abort_on_missing_resources() {
	return loader_registry().abort_on_missing_resources;
}

// ---- Paths ----

String ResourceLoader::_to_local_path(const String &p_path) {
	if (p_path.begins_with("uid://")) {
		const ResourceUID::ID id = ResourceUID::text_to_id(p_path);
		if (id != ResourceUID::INVALID_ID && ResourceUID::get_singleton()->has_id(id)) {
			return ResourceUID::get_singleton()->get_id_path(id);
		}
	}
	if (p_path.is_relative_path()) {
		return ("res://" + p_path).simplify_path();
	}
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path;
}
