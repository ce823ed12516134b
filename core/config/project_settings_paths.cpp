// ProjectSettings: conversions between the virtual "res://", "user://" and "uid://" paths and file-system paths.
#include "core/config/project_settings.h"

#include "core/io/dir_access.h"
#include "core/io/resource_uid.h"
#include "core/os/os.h"

namespace {

bool project_path_has_scheme(const String &p_path) {
	const int scheme_end = p_path.find("://");
	if (scheme_end <= 0) {
		return false;
	}
	for (int i = 0; i < scheme_end; i++) {
		const char32_t c = p_path[i];
		const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
		if (!alphanumeric) {
			return false;
		}
	}
	return true;
}

} // namespace

String ProjectSettings::_uid_to_path(const String &p_uid) {
	const ResourceUID *uids = ResourceUID::get_singleton();
	if (!uids) {
		return String();
	}
	return uids->get_id_path(ResourceUID::text_to_id(p_uid));
}

String ProjectSettings::localize_path(const String &p_path) const {
	const String path = p_path.simplify_path();
	if (resource_path.is_empty()) {
		return path;
	}
	if (path.is_absolute_path() && !path.begins_with(resource_path)) {
		return path;
	}
	if (project_path_has_scheme(path)) {
		return path;
	}

	Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	if (dir.is_valid() && dir->change_dir(path) == OK) {
		const String current = dir->get_current_dir().replace("\\", "/").path_join("");
		const String root = resource_path.path_join("");
		if (current.begins_with(root)) {
			return current.replace_first(root, "res://");
		}
		return path;
	}

	const int sep = path.rfind_char('/');
	if (sep == -1) {
		return "res://" + path;
	}
	const String parent = localize_path(path.substr(0, sep));
	if (parent.is_empty()) {
		return String();
	}
	if (parent.ends_with("/")) {
		return parent + path.substr(sep + 1);
	}
	return parent + path.substr(sep);
}

String ProjectSettings::globalize_path(const String &p_path) const {
	auto resource_to_file = [this](const String &p_resource) {
		if (!resource_path.is_empty()) {
			return p_resource.replace("res:/", resource_path);
		}
		return p_resource.replace("res://", "");
	};
	if (p_path.begins_with("res://")) {
		return resource_to_file(p_path);
	}
	if (p_path.begins_with("uid://")) {
		return resource_to_file(_uid_to_path(p_path));
	}
	if (p_path.begins_with("user://")) {
		const String data_dir = OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
		if (!data_dir.is_empty()) {
			return p_path.replace("user:/", data_dir);
		}
		return p_path.replace("user://", "");
	}
	return p_path;
}
