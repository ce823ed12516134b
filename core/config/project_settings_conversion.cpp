// ProjectSettings: bringing settings read from an older text file into the current form.
#include "core/config/project_settings.h"

#include "core/variant/dictionary.h"

void ProjectSettings::convert_older_settings(int32_t p_from_version) {
	if (p_from_version <= 3) {
		// Input actions were a bare list of events.
		for (KeyValue<StringName, SettingRecord> &E : props) {
			if (!String(E.key).begins_with("input/") || E.value.value.get_type() != Variant::ARRAY) {
				continue;
			}
			Dictionary action;
			action["deadzone"] = 0.5;
			action["events"] = E.value.value;
			E.value.value = action;
		}
		return;
	}
	if (p_from_version <= 6 && has_setting("application/boot_splash/fullsize")) {
		const Variant fullsize = get_setting("application/boot_splash/fullsize");
		set_setting("application/boot_splash/stretch_mode", Variant::is_truthy(fullsize) ? 1 : 0);
		set_setting("application/boot_splash/fullsize", Variant());
	}
}
