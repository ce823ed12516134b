// ScriptRegistry's named script classes: the table, its cycle checks and its loading from the project.
#include "core/object/script_language.h"

#include "core/config/project_settings.h"
#include "core/os/error_macros.h"
#include "core/templates/sort_array.h"

namespace {

struct GlobalScriptClass {
	StringName language;
	String path;
	StringName base;
	bool is_abstract = false;
	bool is_tool = false;
};

// Kept in insertion order; an update keeps a record's place.
HashMap<StringName, GlobalScriptClass> global_classes;

// Whether walking the bases from `p_from` through the table meets `p_target`. Bounded by the
// table's size, so a loop already in the table cannot make it run forever.
bool global_class_chain_reaches(const StringName &p_from, const StringName &p_target) {
	StringName name = p_from;
	for (uint32_t steps = 0; steps <= global_classes.size(); steps++) {
		if (name == p_target) {
			return true;
		}
		const GlobalScriptClass *record = global_classes.getptr(name);
		if (record == nullptr) {
			return false;
		}
		name = record->base;
	}
	return false;
}

StringName global_class_name_of(const Variant &p_value) {
	if (p_value.get_type() == Variant::STRING_NAME) {
		return p_value;
	}
	if (p_value.get_type() == Variant::STRING) {
		return StringName(String(p_value));
	}
	return StringName();
}

// Entries that lack one of the six keys are skipped silently: older caches carry partial records.
void global_class_add_entries(const Array &p_entries) {
	static const char *const keys[] = { "class", "language", "path", "base", "is_abstract", "is_tool" };
	for (int64_t i = 0; i < p_entries.size(); i++) {
		const Dictionary entry = p_entries[i];
		bool complete = true;
		for (const char *key : keys) {
			complete = complete && entry.has(key);
		}
		if (!complete) {
			continue;
		}
		ScriptRegistry::add_global_class(global_class_name_of(entry["class"]), global_class_name_of(entry["base"]),
				global_class_name_of(entry["language"]), String(entry["path"]), Variant::is_truthy(entry["is_abstract"]),
				Variant::is_truthy(entry["is_tool"]));
	}
}

} // namespace

void ScriptRegistry::add_global_class(const StringName &p_class, const StringName &p_base,
		const StringName &p_language, const String &p_path, bool p_is_abstract, bool p_is_tool) {
	ERR_FAIL_COND_MSG(p_class == p_base || (global_classes.has(p_base) && get_global_class_native_base(p_base) == p_class),
			"Cyclic inheritance in script class.");
	// An update of a listed class may close a loop through classes already in the table.
	ERR_FAIL_COND_MSG(global_classes.has(p_class) && global_class_chain_reaches(p_base, p_class),
			"Cyclic inheritance in script class.");

	if (GlobalScriptClass *existing = global_classes.getptr(p_class)) {
		if (existing->base == p_base && existing->path == p_path && existing->language == p_language) {
			return;
		}
		*existing = GlobalScriptClass{ p_language, p_path, p_base, p_is_abstract, p_is_tool };
		return;
	}
	global_classes.insert(p_class, GlobalScriptClass{ p_language, p_path, p_base, p_is_abstract, p_is_tool });
}

bool ScriptRegistry::is_global_class(const StringName &p_class) {
	return global_classes.has(p_class);
}

String ScriptRegistry::get_global_class_path(const String &p_class) {
	const GlobalScriptClass *record = global_classes.getptr(p_class);
	ERR_FAIL_COND_V(!global_classes.has(p_class), String());
	return record->path;
}

StringName ScriptRegistry::get_global_class_native_base(const String &p_class) {
	ERR_FAIL_COND_V(!global_classes.has(p_class), String());
	StringName base = global_classes.getptr(p_class)->base;
	// The add checks keep the table free of loops; the bound keeps the walk finite regardless.
	for (uint32_t steps = 0; steps <= global_classes.size(); steps++) {
		const GlobalScriptClass *record = global_classes.getptr(base);
		if (record == nullptr) {
			return base;
		}
		base = record->base;
	}
	return base;
}

namespace {
struct GlobalClassCodePointOrder {
	bool operator()(const StringName &p_a, const StringName &p_b) const { return String(p_a) < String(p_b); }
};
} // namespace

void ScriptRegistry::get_global_class_list(Vector<StringName> &r_global_classes) {
	const int64_t first_new = r_global_classes.size();
	r_global_classes.reserve(first_new + global_classes.size());
	for (const KeyValue<StringName, GlobalScriptClass> &entry : global_classes) {
		r_global_classes.push_back(entry.key);
	}
	SortArray<StringName, GlobalClassCodePointOrder> sorter;
	sorter.sort(r_global_classes.ptrw() + first_new, r_global_classes.size() - first_new);
}

void ScriptRegistry::load_global_classes() {
	clear_global_classes();
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr) {
		return;
	}
	static const char *const legacy_setting = "_global_script_classes";
	if (settings->has_setting(legacy_setting)) {
		global_class_add_entries(Array(settings->get_setting_with_override(legacy_setting)));
		settings->clear(legacy_setting);
	}
	global_class_add_entries(settings->get_global_class_list());
}

void ScriptRegistry::add_global_class_entries(const Array &p_entries) {
	global_class_add_entries(p_entries);
}

void ScriptRegistry::clear_global_classes() {
	global_classes.clear();
}
