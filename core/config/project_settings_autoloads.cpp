// ProjectSettings: autoloads and global groups, mirrored from their setting keys as those are written.
#include "core/config/project_settings.h"

#include "core/os/error_macros.h"

namespace {

// The name of "autoload/NAME/..." or "global_group/NAME/...": the text between the first and second slash.
String project_key_name(const String &p_key) {
	return p_key.get_slice("/", 1);
}

ProjectSettings::AutoloadInfo project_autoload_from(const String &p_key, const Variant &p_value) {
	ProjectSettings::AutoloadInfo autoload;
	autoload.name = project_key_name(p_key);
	const String path = p_value;
	autoload.is_singleton = path.begins_with("*");
	autoload.path = (autoload.is_singleton ? path.substr(1) : path).simplify_path();
	return autoload;
}

} // namespace

void ProjectSettings::_update_key_forms(const StringName &p_name, const Variant &p_value) {
	const String key = p_name;
	if (key.begins_with("autoload_prepend/")) {
		add_autoload(project_autoload_from(key, p_value), true);
	} else if (key.begins_with("autoload/")) {
		add_autoload(project_autoload_from(key, p_value));
	} else if (key.begins_with("global_group/")) {
		add_global_group(project_key_name(key), p_value);
	}
}

void ProjectSettings::_erase_key_forms(const String &p_name) {
	if (p_name.begins_with("autoload/")) {
		const StringName name = project_key_name(p_name);
		if (autoloads.has(name)) {
			remove_autoload(name);
		}
	} else if (p_name.begins_with("global_group/")) {
		const StringName name = project_key_name(p_name);
		if (global_groups.has(name)) {
			remove_global_group(name);
		}
	}
}

void ProjectSettings::add_autoload(const AutoloadInfo &p_autoload, bool p_front_insert) {
	ERR_FAIL_COND_MSG(p_autoload.name == StringName(), "Trying to add autoload with no name.");
	if (p_front_insert) {
		autoloads.erase(p_autoload.name);
		autoloads.insert(p_autoload.name, p_autoload, true);
		return;
	}
	autoloads[p_autoload.name] = p_autoload;
}

void ProjectSettings::remove_autoload(const StringName &p_autoload) {
	ERR_FAIL_COND_MSG(!autoloads.has(p_autoload), "Trying to remove non-existent autoload.");
	autoloads.erase(p_autoload);
}

ProjectSettings::AutoloadInfo ProjectSettings::get_autoload(const StringName &p_name) const {
	ERR_FAIL_COND_V_MSG(!autoloads.has(p_name), AutoloadInfo(), "Trying to get non-existent autoload.");
	return *autoloads.getptr(p_name);
}

void ProjectSettings::add_global_group(const StringName &p_name, const String &p_description) {
	ERR_FAIL_COND_MSG(p_name == StringName(), "Trying to add global group with no name.");
	global_groups[p_name] = p_description;
}

void ProjectSettings::remove_global_group(const StringName &p_name) {
	ERR_FAIL_COND_MSG(!global_groups.has(p_name), "Trying to remove non-existent global group.");
	global_groups.erase(p_name);
}
