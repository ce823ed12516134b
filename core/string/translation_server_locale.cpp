// TranslationServer: locale strings taken apart, standardized, named and compared, and the current locale.
#include "core/string/translation_server.h"

#include "core/os/error_macros.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/string/locale_tables.h"
#include "core/templates/vector.h"

#include <atomic>

namespace translation_server_locale {

struct LocaleMaps {
	HashMap<String, String> language_names;
	HashMap<String, String> script_names;
	HashMap<String, String> country_names;
	HashMap<String, Vector<String>> language_scripts;
	HashMap<String, String> language_renames;
	HashMap<String, String> country_renames;
	HashMap<String, String> variants;
	HashMap<String, String> plural_rules;
};

LocaleMaps &locale_maps() {
	static LocaleMaps maps;
	return maps;
}

std::atomic<bool> locale_maps_filled{ false };
BinaryMutex locale_maps_mutex;

void fill_code_map(HashMap<String, String> &r_map, const locale_tables::CodeNameRow *p_rows, int p_count) {
	r_map.clear();
	for (int i = 0; i < p_count; i++) {
		const String code = p_rows[i].code;
		if (!r_map.has(code)) {
			r_map.insert(code, String::utf8(p_rows[i].name));
		}
	}
}

// Lookups before any server exists (a translation made by a test or a loader thread) still see the tables.
const LocaleMaps &filled_locale_maps() {
	if (!locale_maps_filled.load(std::memory_order_acquire)) {
		TranslationServer::init_locale_tables();
	}
	return locale_maps();
}

bool is_script_code(const String &p_piece) {
	if (p_piece.length() != 4) {
		return false;
	}
	if (p_piece[0] < 'A' || p_piece[0] > 'Z') {
		return false;
	}
	for (int i = 1; i < 4; i++) {
		if (p_piece[i] < 'a' || p_piece[i] > 'z') {
			return false;
		}
	}
	return true;
}

bool is_country_code(const String &p_piece) {
	return p_piece.length() == 2 && p_piece[0] >= 'A' && p_piece[0] <= 'Z' && p_piece[1] >= 'A' && p_piece[1] <= 'Z';
}

bool comma_list_has(const char *p_list, const String &p_code) {
	const String code_list = String(",") + p_list + ",";
	return !p_code.is_empty() && code_list.find("," + p_code + ",") != -1;
}

struct LocaleParts {
	String language;
	String script;
	String country;
	String variant;

	String to_string() const {
		String result = language;
		for (const String *part : { &script, &country, &variant }) {
			if (!part->is_empty()) {
				result += "_";
				result += *part;
			}
		}
		return result;
	}

	bool operator==(const LocaleParts &p_other) const {
		return language == p_other.language && script == p_other.script && country == p_other.country &&
				variant == p_other.variant;
	}
};

bool is_variant_of(const LocaleMaps &p_maps, const String &p_variant, const String &p_language) {
	const String *language = p_maps.variants.getptr(p_variant);
	return language != nullptr && *language == p_language;
}

void add_default_script_and_country(LocaleParts &r_parts) {
	using locale_tables::script_default_count;
	using locale_tables::script_defaults;
	if (r_parts.script.is_empty()) {
		for (int i = 0; i < script_default_count; i++) {
			const locale_tables::ScriptDefaultRow &row = script_defaults[i];
			if (r_parts.language != row.language) {
				continue;
			}
			if (r_parts.country.is_empty() || comma_list_has(row.countries, r_parts.country)) {
				r_parts.script = row.script;
				break;
			}
		}
	}
	if (!r_parts.script.is_empty() && r_parts.country.is_empty()) {
		for (int i = 0; i < script_default_count; i++) {
			const locale_tables::ScriptDefaultRow &row = script_defaults[i];
			if (r_parts.language == row.language && r_parts.script == row.script) {
				r_parts.country = row.default_country;
				break;
			}
		}
	}
}

LocaleParts parse_locale(const String &p_locale, bool p_add_defaults) {
	const LocaleMaps &maps = filled_locale_maps();
	LocaleParts parts;
	const String locale = p_locale.replace("-", "_");
	const int at = locale.find_char('@');
	const PackedStringArray pieces = (at == -1 ? locale : locale.substr(0, at)).split("_");
	parts.language = pieces[0];
	if (pieces.size() >= 2) {
		if (is_script_code(pieces[1])) {
			parts.script = pieces[1];
		} else if (is_country_code(pieces[1])) {
			parts.country = pieces[1];
		}
	}
	if (pieces.size() >= 3) {
		const String lower = pieces[2].to_lower();
		if (is_country_code(pieces[2])) {
			parts.country = pieces[2];
		} else if (is_variant_of(maps, lower, parts.language)) {
			parts.variant = lower;
		}
	}
	if (pieces.size() >= 4) {
		const String lower = pieces[3].to_lower();
		if (is_variant_of(maps, lower, parts.language)) {
			parts.variant = lower;
		}
	}
	const PackedStringArray extras = at == -1 ? PackedStringArray() : locale.substr(at + 1).split(";");
	for (const String &extra : extras) {
		const String lower = extra.to_lower();
		const char *script = lower == "cyrillic" ? "Cyrl" : lower == "latin" ? "Latn" : lower == "devanagari" ? "Deva" : nullptr;
		if (script != nullptr) {
			parts.script = script;
			break;
		}
		if (is_variant_of(maps, lower, parts.language)) {
			parts.variant = lower;
		}
	}
	if (const String *renamed = maps.language_renames.getptr(parts.language)) {
		parts.language = *renamed;
	}
	if (const String *renamed = maps.country_renames.getptr(parts.country)) {
		parts.country = *renamed;
	}
	if (!maps.script_names.has(parts.script)) {
		parts.script = String();
	}
	if (p_add_defaults) {
		add_default_script_and_country(parts);
	}
	return parts;
}

String name_or_code(const HashMap<String, String> &p_names, const String &p_code) {
	const String *name = p_names.getptr(p_code);
	return name != nullptr ? *name : p_code;
}

PackedStringArray keys_of(const HashMap<String, String> &p_map) {
	PackedStringArray keys;
	for (const KeyValue<String, String> &entry : p_map) {
		keys.push_back(entry.key);
	}
	return keys;
}

} // namespace translation_server_locale

using namespace translation_server_locale;

void TranslationServer::init_locale_tables() {
	MutexLock lock(locale_maps_mutex);
	LocaleMaps &maps = locale_maps();
	fill_code_map(maps.language_names, locale_tables::language_names, locale_tables::language_name_count);
	fill_code_map(maps.script_names, locale_tables::script_names, locale_tables::script_name_count);
	fill_code_map(maps.country_names, locale_tables::country_names, locale_tables::country_name_count);
	fill_code_map(maps.language_renames, locale_tables::language_renames, locale_tables::language_rename_count);
	fill_code_map(maps.country_renames, locale_tables::country_renames, locale_tables::country_rename_count);
	fill_code_map(maps.variants, locale_tables::locale_variants, locale_tables::locale_variant_count);
	maps.language_scripts.clear();
	for (int i = 0; i < locale_tables::language_script_count; i++) {
		const locale_tables::CodeNameRow &row = locale_tables::language_scripts[i];
		Vector<String> &scripts = maps.language_scripts[row.code];
		for (const String &script : String(row.name).split(",")) {
			if (!scripts.has(script)) {
				scripts.push_back(script);
			}
		}
	}
	maps.plural_rules.clear();
	for (int i = 0; i < locale_tables::plural_rule_count; i++) {
		const locale_tables::PluralRuleRow &row = locale_tables::plural_rules[i];
		for (const String &row_locale : String(row.locales).split(" ", false)) {
			maps.plural_rules[row_locale] = row.rule;
		}
	}
	_fill_number_systems();
	locale_maps_filled.store(true, std::memory_order_release);
}

String TranslationServer::standardize_locale(const String &p_locale, bool p_add_defaults) {
	return parse_locale(p_locale, p_add_defaults).to_string();
}

uint32_t TranslationServer::LocalePairHasher::hash(const LocalePair &p_pair) {
	return hash_fmix32(hash_murmur3_one_32(p_pair.second.hash(), p_pair.first.hash()));
}

int TranslationServer::compare_locales(const String &p_locale_a, const String &p_locale_b) const {
	if (p_locale_a == p_locale_b) {
		return 10;
	}
	const LocalePair key{ p_locale_a, p_locale_b };
	{
		MutexLock lock(locale_compare_mutex);
		if (const int *score = locale_compare_cache.getptr(key)) {
			return *score;
		}
	}
	const LocaleParts a = parse_locale(p_locale_a, true);
	const LocaleParts b = parse_locale(p_locale_b, true);
	int score = 0;
	if (a == b) {
		score = 10;
	} else if (a.language == b.language) {
		score = 5;
		const std::pair<const String *, const String *> compared[] = { { &a.script, &b.script },
			{ &a.country, &b.country }, { &a.variant, &b.variant } };
		for (const auto &pair : compared) {
			if (!pair.first->is_empty() && !pair.second->is_empty()) {
				score += *pair.first == *pair.second ? 1 : -1;
			}
		}
	}
	MutexLock lock(locale_compare_mutex);
	locale_compare_cache[key] = score;
	return score;
}

String TranslationServer::get_locale_name(const String &p_locale) {
	const LocaleMaps &maps = filled_locale_maps();
	const PackedStringArray pieces = standardize_locale(p_locale).split("_");
	String script;
	String country;
	if (pieces.size() >= 2) {
		if (is_script_code(pieces[1])) {
			script = pieces[1];
		} else if (is_country_code(pieces[1])) {
			country = pieces[1];
		}
	}
	if (pieces.size() >= 3 && is_country_code(pieces[2])) {
		country = pieces[2];
	}
	String name = name_or_code(maps.language_names, pieces[0]);
	if (!script.is_empty()) {
		name += " (" + name_or_code(maps.script_names, script) + ")";
	}
	if (!country.is_empty()) {
		name += ", " + name_or_code(maps.country_names, country);
	}
	return name;
}

String TranslationServer::get_language_name(const String &p_language) {
	return name_or_code(filled_locale_maps().language_names, p_language);
}

String TranslationServer::get_script_name(const String &p_script) {
	return name_or_code(filled_locale_maps().script_names, p_script);
}

String TranslationServer::get_country_name(const String &p_country) {
	return name_or_code(filled_locale_maps().country_names, p_country);
}

PackedStringArray TranslationServer::get_all_languages() {
	return keys_of(filled_locale_maps().language_names);
}

PackedStringArray TranslationServer::get_all_scripts() {
	return keys_of(filled_locale_maps().script_names);
}

PackedStringArray TranslationServer::get_all_countries() {
	return keys_of(filled_locale_maps().country_names);
}

String TranslationServer::get_plural_rules(const String &p_locale) {
	const LocaleMaps &maps = filled_locale_maps();
	if (const String *rule = maps.plural_rules.getptr(p_locale)) {
		return *rule;
	}
	const LocaleParts parts = parse_locale(p_locale, false);
	if (!parts.country.is_empty()) {
		if (const String *rule = maps.plural_rules.getptr(parts.language + "_" + parts.country)) {
			return *rule;
		}
	}
	const String *rule = maps.plural_rules.getptr(parts.language);
	return rule != nullptr ? *rule : String();
}

bool TranslationServer::is_script_used_by_locale(const String &p_locale, const String &p_script) {
	const LocaleParts parts = parse_locale(p_locale, true);
	if (parts.script == p_script) {
		return true;
	}
	const Vector<String> *scripts = filled_locale_maps().language_scripts.getptr(parts.language);
	return scripts != nullptr && scripts->has(p_script);
}

void TranslationServer::set_locale(const String &p_locale) {
	ERR_FAIL_COND_MSG(p_locale.is_empty(), "Locale cannot be an empty string.");
	const String standard = standardize_locale(p_locale);
	if (standard == locale) {
		return;
	}
	locale = standard;
	_notify_translation_changed();
}
