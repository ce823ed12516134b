// ResourceSaver: the saver registry and the save that tries each saver in turn.
#include "core/io/resource_saver.h"

#include "core/config/project_settings.h"
#include "core/io/resource_loader.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

namespace {

struct SaverRegistry {
	Ref<ResourceFormatSaver> savers[ResourceSaver::MAX_SAVERS];
	int saver_count = 0;
};

SaverRegistry &saver_registry() {
	static SaverRegistry registry;
	return registry;
}

} // namespace

Error ResourceFormatSaver::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	Error error = ERR_METHOD_NOT_FOUND;
	_zmvirtual__save_call(p_resource, p_path, p_flags, error);
	return error;
}

Error ResourceFormatSaver::set_uid(const String &p_path, ResourceUID::ID p_uid) {
	Error error = ERR_FILE_UNRECOGNIZED;
	_zmvirtual__set_uid_call(p_path, int64_t(p_uid), error);
	return error;
}

bool ResourceFormatSaver::recognize(const Ref<Resource> &p_resource) const {
	bool recognized = false;
	_zmvirtual__recognize_call(p_resource, recognized);
	return recognized;
}

void ResourceFormatSaver::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const {
	PackedStringArray extensions;
	if (_zmvirtual__get_recognized_extensions_call(p_resource, extensions)) {
		for (int i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
}

bool ResourceFormatSaver::recognize_path(const Ref<Resource> &p_resource, const String &p_path) const {
	bool recognized = false;
	if (_zmvirtual__recognize_path_call(p_resource, p_path, recognized)) {
		return recognized;
	}
	const String extension = p_path.get_extension();
	List<String> extensions;
	get_recognized_extensions(p_resource, &extensions);
	for (const String &candidate : extensions) {
		if (candidate.nocasecmp_to(extension) == 0) {
			return true;
		}
	}
	return false;
}

Error ResourceSaver::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	ERR_FAIL_COND_V_MSG(p_resource.is_null(), ERR_INVALID_PARAMETER,
			vformat("Can't save empty resource to path '%s'.", p_path));
	const String path = p_path.is_empty() ? p_resource->get_path() : p_path;
	ERR_FAIL_COND_V_MSG(path.is_empty(), ERR_INVALID_PARAMETER,
			"Can't save resource to empty path. Provide non-empty path or a Resource with non-empty resource_path.");
	Error result = ERR_FILE_UNRECOGNIZED;
	SaverRegistry &registry = saver_registry();
	for (int i = 0; i < registry.saver_count; i++) {
		const Ref<ResourceFormatSaver> saver = registry.savers[i];
		if (!saver->recognize(p_resource) || !saver->recognize_path(p_resource, path)) {
			continue;
		}
		const String old_path = p_resource->get_path();
		const ProjectSettings *settings = ProjectSettings::get_singleton();
		const String local_path = settings ? settings->localize_path(path) : path;
		if (p_flags & FLAG_CHANGE_PATH) {
			p_resource->set_path(local_path);
		}
		result = saver->save(p_resource, path, p_flags);
		if (result == OK) {
			if (p_flags & FLAG_CHANGE_PATH) {
				p_resource->set_path(old_path);
			}
			return OK;
		}
	}
	return result;
}

Error ResourceSaver::set_uid(const String &p_path, ResourceUID::ID p_uid) {
	ERR_FAIL_COND_V_MSG(p_path.is_empty(), ERR_INVALID_PARAMETER,
			"Can't update UID to empty path. Provide non-empty path.");
	Error result = ERR_FILE_UNRECOGNIZED;
	SaverRegistry &registry = saver_registry();
	for (int i = 0; i < registry.saver_count; i++) {
		result = registry.savers[i]->set_uid(p_path, p_uid);
		if (result == OK) {
			break;
		}
	}
	return result;
}

void ResourceSaver::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) {
	ERR_FAIL_COND_MSG(p_resource.is_null(), "It's not a reference to a valid Resource object.");
	SaverRegistry &registry = saver_registry();
	for (int i = 0; i < registry.saver_count; i++) {
		registry.savers[i]->get_recognized_extensions(p_resource, p_extensions);
	}
}

void ResourceSaver::add_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver, bool p_at_front) {
	ERR_FAIL_COND_MSG(p_format_saver.is_null(), "It's not a reference to a valid ResourceFormatSaver object.");
	SaverRegistry &registry = saver_registry();
	ERR_FAIL_COND(registry.saver_count >= MAX_SAVERS);
	if (p_at_front) {
		for (int i = registry.saver_count; i > 0; i--) {
			registry.savers[i] = registry.savers[i - 1];
		}
		registry.savers[0] = p_format_saver;
	} else {
		registry.savers[registry.saver_count] = p_format_saver;
	}
	registry.saver_count++;
}

void ResourceSaver::remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver) {
	ERR_FAIL_COND_MSG(p_format_saver.is_null(), "It's not a reference to a valid ResourceFormatSaver object.");
	SaverRegistry &registry = saver_registry();
	int i = 0;
	while (i < registry.saver_count && registry.savers[i] != p_format_saver) {
		i++;
	}
	ERR_FAIL_COND(i >= registry.saver_count);
	for (; i < registry.saver_count - 1; i++) {
		registry.savers[i] = registry.savers[i + 1];
	}
	registry.savers[registry.saver_count - 1].unref();
	registry.saver_count--;
}

void ResourceSaver::unregister_script_savers() {
	Vector<Ref<ResourceFormatSaver>> scripted;
	SaverRegistry &registry = saver_registry();
	for (int i = 0; i < registry.saver_count; i++) {
		if (registry.savers[i]->get_script_instance() != nullptr) {
			scripted.push_back(registry.savers[i]);
		}
	}
	for (const Ref<ResourceFormatSaver> &saver : scripted) {
		remove_resource_format_saver(saver);
	}
}

ResourceUID::ID ResourceSaver::get_resource_id_for_path(const String &p_path, bool) {
	return ResourceLoader::get_resource_uid(p_path);
}
