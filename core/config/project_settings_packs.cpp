// ProjectSettings: packs mounted after start-up, and the project's list of named script classes.
#include "core/config/project_settings.h"

#include "core/io/config_file.h"
#include "core/io/dir_access_pack.h"
#include "core/io/pack_registry.h"
#include "core/io/resource_uid.h"
#include "core/object/script_language.h"
#include "core/os/os.h"

bool ProjectSettings::load_resource_pack(const String &p_pack, bool p_replace_files, int32_t p_offset) {
	return _load_resource_pack(p_pack, p_replace_files, p_offset, false);
}

bool ProjectSettings::_load_resource_pack(const String &p_pack, bool p_replace_files, int32_t p_offset,
		bool p_main_pack) {
	PackRegistry *registry = PackRegistry::get_singleton();
	if (registry == nullptr || registry->is_disabled() || p_pack == "res://") {
		return false;
	}
	// A project running from a directory keeps its loose files visible beside the first extra pack.
	OS *os = OS::get_singleton();
	if (!p_main_pack && !using_packs && os != nullptr && !os->get_resource_dir().is_empty()) {
		registry->add_source(memnew<PackedSourceDirectory>());
		registry->mount_pack("res://", false, 0);
		DirAccess::make_default<DirAccessPack>(DirAccess::ACCESS_RESOURCES);
		using_packs = true;
	}
	if (registry->mount_pack(p_pack, p_replace_files, uint64_t(uint32_t(p_offset))) != OK) {
		return false;
	}
	// Classes and UIDs the new pack declares become known.
	if (project_loaded) {
		refresh_global_class_list();
		if (ResourceUID *uids = ResourceUID::get_singleton()) {
			uids->load_from_cache(false);
		}
	}
	if (!using_packs) {
		DirAccess::make_default<DirAccessPack>(DirAccess::ACCESS_RESOURCES);
		using_packs = true;
	}
	return true;
}

void ProjectSettings::refresh_global_class_list() {
	global_class_list_loaded = false;
	ScriptRegistry::add_global_class_entries(get_global_class_list());
}

String ProjectSettings::global_class_cache_path() const {
	return ("res://" + project_data_dir_name).path_join("global_script_class_cache.cfg");
}

Array ProjectSettings::get_global_class_list() {
	if (!global_class_list_loaded) {
		Ref<ConfigFile> cache;
		cache.instantiate();
		if (cache->load(global_class_cache_path()) == OK) {
			global_class_list = cache->get_value("", "list", Array());
		} else {
			ERR_PRINT("Could not load global script cache.");
		}
		global_class_list_loaded = true;
	}
	return Array(global_class_list, Variant::DICTIONARY, StringName(), Variant());
}
