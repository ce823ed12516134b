// ResourcePathCache: the process-wide index of loaded resources by path, and its report at exit.
#include "core/io/resource.h"

#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

std::recursive_mutex ResourcePathCache::mutex;

HashMap<String, Resource *> &ResourcePathCache::_map() {
	static HashMap<String, Resource *> map;
	return map;
}

SelfList<Resource>::List &ResourcePathCache::remapped_resources() {
	static SelfList<Resource>::List list;
	return list;
}

Ref<Resource> ResourcePathCache::lookup(const String &p_path) {
	std::lock_guard guard(mutex);
	Resource **entry = _map().getptr(p_path);
	if (entry == nullptr) {
		return Ref<Resource>();
	}
	Resource *resource = *entry;
	// Taking a reference fails once the count reached 0: the resource is being destroyed and its
	// destructor has not reached the cache yet.
	Ref<Resource> result(resource);
	if (result.is_null()) {
		resource->path_cache = String();
		_map().erase(p_path);
	}
	return result;
}

bool ResourcePathCache::contains(const String &p_path) {
	std::lock_guard guard(mutex);
	Resource **entry = _map().getptr(p_path);
	if (entry == nullptr) {
		return false;
	}
	if ((*entry)->get_reference_count() == 0) {
		(*entry)->path_cache = String();
		_map().erase(p_path);
		return false;
	}
	return true;
}

uint32_t ResourcePathCache::count() {
	std::lock_guard guard(mutex);
	return _map().size();
}

void ResourcePathCache::clear() {
	HashMap<String, Resource *> &map = _map();
	if (map.is_empty()) {
		return;
	}
	const OS *os = OS::get_singleton();
	if (os != nullptr && os->is_stdout_verbose()) {
		ERR_PRINT(vformat("%d resources still in use at exit.", int64_t(map.size())));
		for (const KeyValue<String, Resource *> &entry : map) {
			print_line(vformat("Resource still in use: %s (%s)", entry.key, String(entry.value->get_class_name())));
		}
	} else {
		ERR_PRINT(vformat("%d resources still in use at exit (run with --verbose for details).", int64_t(map.size())));
	}
	map.clear();
}
