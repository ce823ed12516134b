// ProjectSettings: the script-visible methods, descriptions added by scripts and the changed-settings queries.
#include "core/config/project_settings.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/variant/dictionary.h"

void ProjectSettings::_add_property_info_bind(const Dictionary &p_info) {
	ERR_FAIL_COND_MSG(!p_info.has("name"), "Property info is missing \"name\" field.");
	ERR_FAIL_COND_MSG(!p_info.has("type"), "Property info is missing \"type\" field.");
	if (p_info.has("usage")) {
		WARN_PRINT("\"usage\" is not supported in add_property_info().");
	}
	PropertyInfo pinfo;
	pinfo.name = p_info["name"];
	ERR_FAIL_COND(!props.has(pinfo.name));
	const int32_t type = static_cast<int32_t>(int64_t(p_info["type"]));
	ERR_FAIL_INDEX(type, Variant::VARIANT_MAX);
	pinfo.type = Variant::Type(type);
	if (p_info.has("hint")) {
		pinfo.hint = PropertyHint(static_cast<int32_t>(int64_t(p_info["hint"])));
	}
	if (p_info.has("hint_string")) {
		pinfo.hint_string = p_info["hint_string"];
	}
	set_custom_property_info(pinfo);
}

PackedStringArray ProjectSettings::get_changed_settings() const {
	PackedStringArray names;
	for (const KeyValue<StringName, bool> &E : changed_settings) {
		names.push_back(E.key);
	}
	return names;
}

bool ProjectSettings::check_changed_settings_in_group(const String &p_setting_prefix) const {
	for (const KeyValue<StringName, bool> &E : changed_settings) {
		if (String(E.key).begins_with(p_setting_prefix)) {
			return true;
		}
	}
	return false;
}

void ProjectSettings::resolve_autoload_uids() {
	for (KeyValue<StringName, AutoloadInfo> &E : autoloads) {
		if (E.value.path.begins_with("uid://")) {
			E.value.path = _uid_to_path(E.value.path);
		}
	}
}

Error ProjectSettings::_save_custom_bnd(const String &p_file) {
	return save_custom(p_file);
}

void ProjectSettings::_bind_methods() {
	ClassDB::bind_method(D_METHOD("has_setting"), &ProjectSettings::has_setting);
	ClassDB::bind_method(D_METHOD("set_setting"), &ProjectSettings::set_setting);
	ClassDB::bind_method(D_METHOD("get_setting"), &ProjectSettings::get_setting, DEFVAL(Variant()));
	ClassDB::bind_method(D_METHOD("get_setting_with_override"), &ProjectSettings::get_setting_with_override);
	ClassDB::bind_method(D_METHOD("get_setting_with_override_and_custom_features"),
			&ProjectSettings::get_setting_with_override_and_custom_features);
	ClassDB::bind_method(D_METHOD("set_order"), &ProjectSettings::set_order);
	ClassDB::bind_method(D_METHOD("get_order"), &ProjectSettings::get_order);
	ClassDB::bind_method(D_METHOD("set_initial_value"), &ProjectSettings::set_initial_value);
	ClassDB::bind_method(D_METHOD("set_as_basic"), &ProjectSettings::set_as_basic);
	ClassDB::bind_method(D_METHOD("set_as_internal"), &ProjectSettings::set_as_internal);
	ClassDB::bind_method(D_METHOD("add_property_info"), &ProjectSettings::_add_property_info_bind);
	ClassDB::bind_method(D_METHOD("set_restart_if_changed"), &ProjectSettings::set_restart_if_changed);
	ClassDB::bind_method(D_METHOD("clear"), &ProjectSettings::clear);
	ClassDB::bind_method(D_METHOD("localize_path"), &ProjectSettings::localize_path);
	ClassDB::bind_method(D_METHOD("globalize_path"), &ProjectSettings::globalize_path);
	ClassDB::bind_method(D_METHOD("save"), &ProjectSettings::save);
	ClassDB::bind_method(D_METHOD("save_custom"), &ProjectSettings::_save_custom_bnd);
	ClassDB::bind_method(D_METHOD("get_changed_settings"), &ProjectSettings::get_changed_settings);
	ClassDB::bind_method(D_METHOD("check_changed_settings_in_group"), &ProjectSettings::check_changed_settings_in_group);

	ADD_SIGNAL(MethodInfo("settings_changed"));
}
