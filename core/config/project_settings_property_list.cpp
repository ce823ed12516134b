// ProjectSettings: the property list, sorted by setting order with each override after its base key.
#include "core/config/project_settings.h"

#include <algorithm>
#include <vector>

namespace {

struct ProjectSettingsListEntry {
	String name;
	Variant::Type type = Variant::NIL;
	int32_t order = 0;
	uint32_t usage = 0;

	bool operator<(const ProjectSettingsListEntry &p_other) const {
		if (order != p_other.order) {
			return order < p_other.order;
		}
		return name < p_other.name;
	}
};

} // namespace

void ProjectSettings::_get_property_list(List<PropertyInfo> *p_list) const {
	MutexLock guard(lock);
	// Vector has no sort of its own; the list is built and sorted once per call.
	std::vector<ProjectSettingsListEntry> sorted;
	HashMap<String, Vector<ProjectSettingsListEntry>> override_entries;
	for (const KeyValue<StringName, SettingRecord> &E : props) {
		ProjectSettingsListEntry entry;
		entry.name = E.key;
		entry.type = E.value.value.get_type();
		entry.order = E.value.order;
		if (E.value.internal) {
			entry.usage = PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL;
		} else {
			entry.usage = PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR;
			for (const String &prefix : hidden_prefixes) {
				if (entry.name.begins_with(prefix)) {
					entry.usage = PROPERTY_USAGE_STORAGE;
					break;
				}
			}
		}
		if (E.value.basic) {
			entry.usage |= PROPERTY_USAGE_EDITOR_BASIC_SETTING;
		}
		if (E.value.restart_if_changed) {
			entry.usage |= PROPERTY_USAGE_RESTART_IF_CHANGED;
		}
		const int dot = entry.name.rfind_char('.');
		if (dot != -1) {
			const String base = entry.name.substr(0, dot);
			if (props.has(base)) {
				Vector<ProjectSettingsListEntry> *list = override_entries.getptr(base);
				if (!list) {
					list = &override_entries.insert(base, Vector<ProjectSettingsListEntry>())->value;
				}
				list->push_back(entry);
				continue;
			}
		}
		sorted.push_back(entry);
	}
	std::stable_sort(sorted.begin(), sorted.end());

	auto append = [&](const ProjectSettingsListEntry &p_entry) {
		if (const PropertyInfo *custom = custom_property_info.getptr(p_entry.name)) {
			PropertyInfo info = *custom;
			info.name = p_entry.name;
			info.usage = p_entry.usage;
			p_list->push_back(info);
			return;
		}
		p_list->push_back(PropertyInfo(p_entry.type, p_entry.name, PROPERTY_HINT_NONE, String(), p_entry.usage));
	};
	for (const ProjectSettingsListEntry &entry : sorted) {
		append(entry);
		if (const Vector<ProjectSettingsListEntry> *overrides = override_entries.getptr(entry.name)) {
			for (const ProjectSettingsListEntry &override_entry : *overrides) {
				append(override_entry);
			}
		}
	}
}
