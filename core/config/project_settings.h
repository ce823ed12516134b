// ProjectSettings: the one store of configuration, with feature-tag overrides, project paths and autoloads.
#pragma once

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/mutex.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <cstdint>

class Dictionary;

class ProjectSettings : public Object {
	ZMCLASS(ProjectSettings, Object);

public:
	// Settings that come from files or scripts are numbered from here; built-in ones below it.
	static constexpr int32_t NO_BUILTIN_ORDER_BASE = 1 << 16;
	static constexpr const char *PROJECT_DATA_DIR_NAME_SUFFIX = "zemlo";
	static constexpr const char *EDITOR_SETTING_OVERRIDE_PREFIX = "editor_overrides/";

	struct AutoloadInfo {
		StringName name;
		String path;
		bool is_singleton = false;
	};

	struct SettingRecord {
		int32_t order = 0;
		bool basic = false;
		bool internal = false;
		Variant value;
		Variant initial_value;
		bool restart_if_changed = false;
	};

private:
	static inline ProjectSettings *singleton = nullptr;

	struct FeatureOverride {
		StringName feature;
		StringName key;
	};

	mutable Mutex lock;
	bool change_emission_pending = false;
	uint32_t version = 1;
	HashMap<StringName, bool> changed_settings;
	int32_t next_order = NO_BUILTIN_ORDER_BASE;
	int32_t next_builtin_order = 0;
	// Ordered by the interned name's identity: stable within a run, meaningless otherwise.
	HashMap<StringName, SettingRecord> props;
	String resource_path;
	HashMap<StringName, PropertyInfo> custom_property_info;
	bool using_packs = false;
	bool project_loaded = false;
	HashMap<String, bool> custom_features;
	HashMap<StringName, Vector<FeatureOverride>> feature_overrides;
	Vector<String> hidden_prefixes;
	HashMap<StringName, AutoloadInfo> autoloads;
	HashMap<StringName, String> global_groups;
	Array global_class_list;
	bool global_class_list_loaded = false;
	String project_data_dir_name;

	struct SaveSections;

	void _queue_changed(const StringName &p_name);
	void _emit_changed();
	void _update_key_forms(const StringName &p_name, const Variant &p_value);
	void _erase_key_forms(const String &p_name);
	void _register_feature_overrides(const String &p_name);

	Variant _saved_value(const String &p_name, const HashMap<String, Variant> &p_custom) const;
	Error _save_settings_binary(const String &p_path, const SaveSections &p_sections,
			const HashMap<String, Variant> &p_custom, const String &p_features_text);
	Error _save_settings_text(const String &p_path, const SaveSections &p_sections,
			const HashMap<String, Variant> &p_custom, const String &p_features_text);

	// The path a "uid://" text stands for; empty when it is not registered.
	static String _uid_to_path(const String &p_uid);
	void _load_override_files(Error p_load_result, bool p_ignore_override, const String &p_first,
			const String &p_second);
	void _apply_compatibility_features();
	Error _load_settings_text_or_binary(const String &p_text_path, const String &p_bin_path);
	void _define_builtin_settings();
	void _define_builtin_input_settings();
	Error _setup(const String &p_path, const String &p_main_pack, bool p_upwards, bool p_ignore_override);
	bool _setup_from_executable_pack(bool p_ignore_override, Error &r_error);
	void _copy_compression_settings();

protected:
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	bool _property_can_revert(const StringName &p_name) const;
	bool _property_get_revert(const StringName &p_name, Variant &r_property) const;
	static void _bind_methods();
	void _add_property_info_bind(const Dictionary &p_info);
	Error _save_custom_bnd(const String &p_file);

public:
	static ProjectSettings *get_singleton() { return singleton; }

	bool has_setting(const String &p_var) const;
	void set_setting(const String &p_setting, const Variant &p_value);
	Variant get_setting(const String &p_setting, const Variant &p_default_value = Variant()) const;
	Variant get_setting_with_override(const StringName &p_name) const;
	Variant get_setting_with_override_and_custom_features(const StringName &p_name,
			const PackedStringArray &p_features) const;
	bool has_custom_feature(const String &p_feature) const;
	uint32_t get_change_version() const { return version; }

	void set_initial_value(const String &p_name, const Variant &p_value);
	void set_restart_if_changed(const String &p_name, bool p_restart);
	void set_as_basic(const String &p_name, bool p_basic);
	void set_as_internal(const String &p_name, bool p_internal);
	void set_ignore_value_in_docs(const String &p_name, bool p_ignore);
	void set_builtin_order(const String &p_name);
	int32_t get_order(const String &p_name) const;
	void set_order(const String &p_name, int32_t p_order);
	void add_hidden_prefix(const String &p_prefix);
	void set_custom_property_info(const PropertyInfo &p_info);
	PackedStringArray get_changed_settings() const;
	bool check_changed_settings_in_group(const String &p_setting_prefix) const;
	void resolve_autoload_uids();
	int32_t get_next_builtin_order() const { return next_builtin_order; }

	// Start-up: finds the game's data and loads its settings and override files.
	Error load_project(const String &p_path, const String &p_main_pack = String(), bool p_upwards = false,
			bool p_ignore_override = false);
	bool is_project_loaded() const { return project_loaded; }

	// Packs: the project's own (main pack true) and further ones mounted by the game.
	bool load_resource_pack(const String &p_pack, bool p_replace_files = true, int32_t p_offset = 0);
	bool _load_resource_pack(const String &p_pack, bool p_replace_files, int32_t p_offset, bool p_main_pack);
	bool is_using_packs() const { return using_packs; }
	// The project's named script classes, read from the cache file on first use.
	Array get_global_class_list();
	// Reads the class list again and registers its classes (after a pack brought new ones).
	void refresh_global_class_list();
	String global_class_cache_path() const;

	// Settings files.
	Error _load_settings_binary(const String &p_path);
	Error _load_settings_text(const String &p_path);
	Error save();
	Error save_custom(const String &p_path, const HashMap<String, Variant> &p_custom = HashMap<String, Variant>(),
			const Vector<String> &p_custom_features = Vector<String>(), bool p_merge_with_current = true);
	void clear(const String &p_name);
	void convert_older_settings(int32_t p_from_version);

	// Paths.
	String get_resource_path() const { return resource_path; }
	String get_project_data_path() const { return "res://" + project_data_dir_name; }
	String localize_path(const String &p_path) const;
	String globalize_path(const String &p_path) const;

	// Autoloads and global groups.
	void add_autoload(const AutoloadInfo &p_autoload, bool p_front_insert = false);
	void remove_autoload(const StringName &p_autoload);
	bool has_autoload(const StringName &p_autoload) const { return autoloads.has(p_autoload); }
	AutoloadInfo get_autoload(const StringName &p_name) const;
	const HashMap<StringName, AutoloadInfo> &get_autoload_list() const { return autoloads; }
	void add_global_group(const StringName &p_name, const String &p_description);
	void remove_global_group(const StringName &p_name);
	const HashMap<StringName, String> &get_global_groups_list() const { return global_groups; }

	ProjectSettings();
	~ProjectSettings() override;
};

// Declares a setting with its default: the value already set (from a file or a script) is kept and
// returned, with its feature-tag override applied.
Variant global_def(const String &p_var, const Variant &p_default, bool p_restart_if_changed = false,
		bool p_ignore_value_in_docs = false, bool p_basic = false, bool p_internal = false);
Variant global_def_with_info(const PropertyInfo &p_info, const Variant &p_default, bool p_restart_if_changed = false,
		bool p_ignore_value_in_docs = false, bool p_basic = false, bool p_internal = false);
