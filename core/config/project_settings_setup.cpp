// ProjectSettings: finding the game's data at start-up and loading its settings and override files.
#include "core/config/project_settings.h"

#include "core/io/compression.h"
#include "core/io/dir_access.h"
#include "core/os/os.h"
#include "core/variant/variant_format.h"

namespace {

// The built-in definitions that give these settings their defaults are not made yet: a setting the
// files did not bring reads as its default, without the store's missing-setting warning.
Variant project_setting_or(const ProjectSettings *p_settings, const char *p_name, const Variant &p_default) {
	return p_settings->has_setting(p_name) ? p_settings->get_setting_with_override(p_name) : p_default;
}

void project_trim_trailing_slash(String &r_path) {
	if (!r_path.is_empty() && r_path.ends_with("/")) {
		r_path = r_path.substr(0, r_path.length() - 1);
	}
}

} // namespace

void ProjectSettings::_load_override_files(Error p_load_result, bool p_ignore_override, const String &p_first,
		const String &p_second) {
	if (p_load_result != OK || p_ignore_override) {
		return;
	}
	if (Variant::is_truthy(project_setting_or(this, "application/config/disable_project_settings_override", false))) {
		return;
	}
	_load_settings_text(p_first);
	if (!p_second.is_empty()) {
		_load_settings_text(p_second);
	}
}

void ProjectSettings::_apply_compatibility_features() {
	const PackedStringArray features = get_setting("application/config/features", Variant());
	for (const String &feature : features) {
		if (feature.find(".") == -1) {
			continue;
		}
		const PackedStringArray pieces = feature.split(".");
		if (pieces.size() != 2) {
			continue;
		}
		const int32_t major = static_cast<int32_t>(pieces[0].to_int());
		const int32_t minor = static_cast<int32_t>(pieces[1].to_int());
		if (major == 4 && minor <= 5) {
			set("animation/compatibility/default_parent_skeleton_in_mesh_instance_3d", true);
		}
		return;
	}
}

Error ProjectSettings::_load_settings_text_or_binary(const String &p_text_path, const String &p_bin_path) {
	Error err = _load_settings_binary(p_bin_path);
	if (err == OK) {
		return OK;
	}
	if (err != ERR_FILE_NOT_FOUND) {
		ERR_PRINT(vformat("Couldn't load file '%s', error code %d.", p_bin_path, err));
	}
	err = _load_settings_text(p_text_path);
	if (err == ERR_FILE_NOT_FOUND) {
		return err;
	}
	if (err != OK) {
		ERR_PRINT(vformat("Couldn't load file '%s', error code %d.", p_text_path, err));
		return err;
	}
	_apply_compatibility_features();
	return OK;
}

// A pack carried by the executable or standing beside it, first found wins; then the project from it.
// False when no pack mounted.
bool ProjectSettings::_setup_from_executable_pack(bool p_ignore_override, Error &r_error) {
	OS *os = OS::get_singleton();
	const String executable = os ? os->get_executable_path() : String();
	if (executable.is_empty()) {
		return false;
	}
	const String directory = executable.get_base_dir();
	const String file = executable.get_file();
	const String name = file.get_basename();
	const String bundle_resources = os->get_bundle_resources_dir();
	const String candidates[] = {
		executable,
		bundle_resources.path_join(name + ".pck"),
		bundle_resources.path_join(file + ".pck"),
		directory.path_join(name + ".pck"),
		directory.path_join(file + ".pck"),
		name + ".pck",
		file + ".pck",
	};
	bool mounted = false;
	for (const String &candidate : candidates) {
		if (_load_resource_pack(candidate, false, 0, true)) {
			mounted = true;
			break;
		}
	}
	if (!mounted) {
		return false;
	}
	r_error = _load_settings_text_or_binary("res://project.zemlo", "res://project.binary");
	_load_override_files(r_error, p_ignore_override, "res://override.cfg", directory.path_join("override.cfg"));
	return true;
}

// The stages are tried in order; the first that applies decides. Nothing above the given directory
// is ever searched.
Error ProjectSettings::_setup(const String &p_path, const String &p_main_pack, bool, bool p_ignore_override) {
	OS *os = OS::get_singleton();
	String os_resource_dir = os ? os->get_resource_dir() : String();
	if (!os_resource_dir.is_empty()) {
		resource_path = os_resource_dir.replace("\\", "/");
		project_trim_trailing_slash(resource_path);
	}

	if (!p_main_pack.is_empty()) {
		const bool ok = _load_resource_pack(p_main_pack, false, 0, true);
		ERR_FAIL_COND_V_MSG(!ok, ERR_CANT_OPEN, vformat("Cannot open resource pack '%s'.", p_main_pack));
		const Error err = _load_settings_text_or_binary("res://project.zemlo", "res://project.binary");
		if (err != OK || p_ignore_override) {
			return err;
		}
		_load_override_files(err, p_ignore_override, p_main_pack.get_base_dir().path_join("override.cfg"), String());
		return OK;
	}

	Error pack_err = OK;
	if (_setup_from_executable_pack(p_ignore_override, pack_err)) {
		return pack_err;
	}

	os_resource_dir = os ? os->get_resource_dir() : String();
	if (!os_resource_dir.is_empty()) {
		const Error err = _load_settings_text_or_binary("res://project.zemlo", "res://project.binary");
		_load_override_files(err, p_ignore_override, "res://override.cfg", String());
		return err;
	}

	resource_path = os ? os->get_bundle_resources_dir() : String();
	if (!resource_path.is_empty()) {
		project_trim_trailing_slash(resource_path);
		Ref<DirAccess> d = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
		ERR_FAIL_COND_V_MSG(d.is_null(), ERR_CANT_CREATE, vformat("Cannot create DirAccess for path '%s'.", resource_path));
		d->change_dir(resource_path);
		const Error err = _load_settings_text_or_binary(resource_path.path_join("project.zemlo"),
				resource_path.path_join("project.binary"));
		if (err == OK && !p_ignore_override) {
			_load_override_files(err, p_ignore_override, resource_path.path_join("override.cfg"), String());
			return OK;
		}
	}

	Ref<DirAccess> d = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V_MSG(d.is_null(), ERR_CANT_CREATE, vformat("Cannot create DirAccess for path '%s'.", p_path));
	d->change_dir(p_path);
	const String current_dir = d->get_current_dir();
	resource_path = current_dir.replace("\\", "/");
	const Error err = _load_settings_text_or_binary(current_dir.path_join("project.zemlo"),
			current_dir.path_join("project.binary"));
	if (err != OK) {
		return err;
	}
	_load_override_files(err, p_ignore_override, current_dir.path_join("override.cfg"), String());
	project_trim_trailing_slash(resource_path);
	return OK;
}

// The compression helper's process-wide defaults come from the project, loaded or not.
void ProjectSettings::_copy_compression_settings() {
	Compression::zstd_long_distance_matching =
			Variant::is_truthy(project_setting_or(this, "compression/formats/zstd/long_distance_matching", false));
	Compression::zstd_level = int32_t(int64_t(project_setting_or(this, "compression/formats/zstd/compression_level", 3)));
	Compression::zstd_window_log_size =
			int32_t(int64_t(project_setting_or(this, "compression/formats/zstd/window_log_size", 27)));
	Compression::zlib_level = int32_t(int64_t(project_setting_or(this, "compression/formats/zlib/compression_level", -1)));
	Compression::gzip_level = int32_t(int64_t(project_setting_or(this, "compression/formats/gzip/compression_level", -1)));
}

Error ProjectSettings::load_project(const String &p_path, const String &p_main_pack, bool, bool p_ignore_override) {
	const Error err = _setup(p_path, p_main_pack, false, p_ignore_override);
	if (err == OK && !p_ignore_override &&
			!Variant::is_truthy(project_setting_or(this, "application/config/disable_project_settings_override", false))) {
		const String custom_override = project_setting_or(this, "application/config/project_settings_override", String());
		if (!custom_override.is_empty()) {
			_load_settings_text(custom_override);
		}
	}
	const bool hidden = Variant::is_truthy(project_setting_or(this, "application/config/use_hidden_project_data_directory", true));
	project_data_dir_name = (hidden ? "." : "") + String(PROJECT_DATA_DIR_NAME_SUFFIX);
	_copy_compression_settings();
	project_loaded = err == OK;
	return err;
}
