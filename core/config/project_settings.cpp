// ProjectSettings: the store, its feature-tag overrides, per-setting metadata and change tracking.
#include "core/config/project_settings.h"

#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/os/os.h"
#include "core/variant/variant_format.h"

#include <algorithm>

ProjectSettings::ProjectSettings() {
	CRASH_COND_MSG(singleton != nullptr, "Instantiating a new ProjectSettings singleton is not supported.");
	singleton = this;
	_define_builtin_settings();
	add_hidden_prefix("input/");
}

ProjectSettings::~ProjectSettings() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void ProjectSettings::_register_feature_overrides(const String &p_name) {
	const PackedStringArray pieces = p_name.split(".");
	const StringName base = pieces[0];
	Vector<FeatureOverride> *overrides = feature_overrides.getptr(base);
	if (!overrides) {
		overrides = &feature_overrides.insert(base, Vector<FeatureOverride>())->value;
	}
	for (int64_t i = 1; i < pieces.size(); i++) {
		overrides->push_back({ StringName(pieces[i].strip_edges()), StringName(p_name) });
	}
}

bool ProjectSettings::_set(const StringName &p_name, const Variant &p_value) {
	MutexLock guard(lock);
	if (p_value.get_type() == Variant::NIL) {
		props.erase(p_name);
		_erase_key_forms(p_name);
		version++;
		_queue_changed(p_name);
		return true;
	}
	SettingRecord *record = props.getptr(p_name);
	if (record && record->value.hash_compare(p_value)) {
		return true;
	}
	if (p_name == StringName("_custom_features")) {
		for (const String &feature : String(p_value).split(",")) {
			custom_features[feature] = true;
		}
	} else {
		const String name = p_name;
		if (name.find(".") != -1) {
			_register_feature_overrides(name);
		}
		if (record) {
			record->value = p_value;
		} else {
			SettingRecord created;
			created.value = p_value;
			created.order = next_order++;
			props.insert(p_name, created);
		}
		_update_key_forms(p_name, p_value);
	}
	version++;
	_queue_changed(p_name);
	return true;
}

bool ProjectSettings::_get(const StringName &p_name, Variant &r_ret) const {
	MutexLock guard(lock);
	const SettingRecord *record = props.getptr(p_name);
	if (!record) {
		return false;
	}
	r_ret = record->value;
	return true;
}

void ProjectSettings::_queue_changed(const StringName &p_name) {
	changed_settings[p_name] = true;
	CallQueue *queue = MessageQueue::get_singleton();
	if (!queue || queue->get_allocated_bytes() == 0 || change_emission_pending) {
		return;
	}
	change_emission_pending = true;
	queue->push_callablep(callable_mp(this, &ProjectSettings::_emit_changed), nullptr, 0);
}

void ProjectSettings::_emit_changed() {
	if (!change_emission_pending) {
		return;
	}
	change_emission_pending = false;
	emit_signal("settings_changed");
	// Handlers see the names; only afterwards are they forgotten.
	changed_settings.clear();
}

bool ProjectSettings::_property_can_revert(const StringName &p_name) const {
	return props.has(p_name) && !String(p_name).begins_with(EDITOR_SETTING_OVERRIDE_PREFIX);
}

bool ProjectSettings::_property_get_revert(const StringName &p_name, Variant &r_property) const {
	const SettingRecord *record = props.getptr(p_name);
	if (!record) {
		return false;
	}
	r_property = record->initial_value.duplicate();
	return true;
}

bool ProjectSettings::has_setting(const String &p_var) const {
	MutexLock guard(lock);
	return props.has(p_var);
}

void ProjectSettings::set_setting(const String &p_setting, const Variant &p_value) {
	set(p_setting, p_value);
}

Variant ProjectSettings::get_setting(const String &p_setting, const Variant &p_default_value) const {
	if (!has_setting(p_setting)) {
		return p_default_value;
	}
	return get(p_setting);
}

Variant ProjectSettings::get_setting_with_override(const StringName &p_name) const {
	MutexLock guard(lock);
	if (const Vector<FeatureOverride> *overrides = feature_overrides.getptr(p_name)) {
		for (const FeatureOverride &E : *overrides) {
			if (!OS::get_singleton() || !OS::get_singleton()->has_feature(E.feature)) {
				continue;
			}
			if (const SettingRecord *record = props.getptr(E.key)) {
				return record->value;
			}
		}
	}
	const SettingRecord *record = props.getptr(p_name);
	if (!record) {
		WARN_PRINT(vformat("Property not found: '%s'.", String(p_name)));
		return Variant();
	}
	return record->value;
}

Variant ProjectSettings::get_setting_with_override_and_custom_features(const StringName &p_name,
		const PackedStringArray &p_features) const {
	MutexLock guard(lock);
	StringName name = p_name;
	if (const Vector<FeatureOverride> *overrides = feature_overrides.getptr(name)) {
		for (const FeatureOverride &E : *overrides) {
			if (p_features.has(String(E.feature).to_lower()) && props.has(E.key)) {
				name = E.key;
				break;
			}
		}
	}
	const SettingRecord *record = props.getptr(name);
	if (!record) {
		WARN_PRINT("Property not found: " + String(name));
		return Variant();
	}
	return record->value;
}

bool ProjectSettings::has_custom_feature(const String &p_feature) const {
	return custom_features.has(p_feature);
}

#define PROJECT_SETTING_RECORD_OR_FAIL(m_name)                                                                \
	ERR_FAIL_COND_MSG(!props.has(m_name), vformat("Request for nonexistent project setting: '%s'.", m_name)); \
	SettingRecord *record = props.getptr(m_name);

void ProjectSettings::set_initial_value(const String &p_name, const Variant &p_value) {
	PROJECT_SETTING_RECORD_OR_FAIL(p_name);
	record->initial_value = p_value.duplicate();
}

void ProjectSettings::set_restart_if_changed(const String &p_name, bool p_restart) {
	PROJECT_SETTING_RECORD_OR_FAIL(p_name);
	record->restart_if_changed = p_restart;
}

void ProjectSettings::set_as_basic(const String &p_name, bool p_basic) {
	PROJECT_SETTING_RECORD_OR_FAIL(p_name);
	record->basic = p_basic;
}

void ProjectSettings::set_as_internal(const String &p_name, bool p_internal) {
	PROJECT_SETTING_RECORD_OR_FAIL(p_name);
	record->internal = p_internal;
}

// The flag is not kept: the engine has no documentation to leave it out of.
void ProjectSettings::set_ignore_value_in_docs(const String &p_name, bool) {
	ERR_FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
}

void ProjectSettings::set_builtin_order(const String &p_name) {
	PROJECT_SETTING_RECORD_OR_FAIL(p_name);
	if (record->order >= NO_BUILTIN_ORDER_BASE) {
		record->order = next_builtin_order++;
	}
}

void ProjectSettings::set_order(const String &p_name, int32_t p_order) {
	PROJECT_SETTING_RECORD_OR_FAIL(p_name);
	record->order = p_order;
}

#undef PROJECT_SETTING_RECORD_OR_FAIL

int32_t ProjectSettings::get_order(const String &p_name) const {
	ERR_FAIL_COND_V_MSG(!props.has(p_name), -1, vformat("Request for nonexistent project setting: '%s'.", p_name));
	return props.getptr(p_name)->order;
}

void ProjectSettings::add_hidden_prefix(const String &p_prefix) {
	ERR_FAIL_COND_MSG(hidden_prefixes.has(p_prefix), vformat("Hidden prefix '%s' already exists.", p_prefix));
	hidden_prefixes.push_back(p_prefix);
}
