// TranslationServer: the singleton that owns the translation domains, the locale and the locale tables.
#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/mutex.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/string/translation_domain.h"
#include "core/templates/hash_map.h"

#include <cstdint>

class Translation;

// One exists while the engine runs; objects translate through it only while it does.
class TranslationServer : public Object {
	ZMCLASS(TranslationServer, Object);

	static inline TranslationServer *singleton = nullptr;

	String locale = "en";
	String fallback;
	Ref<TranslationDomain> main_domain;
	HashMap<StringName, Ref<TranslationDomain>> domains;
	// Loader threads create and look up domains while the main thread translates.
	mutable Mutex domains_mutex;

	struct LocalePair {
		String first;
		String second;
		bool operator==(const LocalePair &p_other) const {
			return first == p_other.first && second == p_other.second;
		}
	};
	struct LocalePairHasher {
		static uint32_t hash(const LocalePair &p_pair);
	};
	// Scores never depend on server state, so entries are never dropped; loader threads applying
	// translation remaps compare locales too.
	mutable HashMap<LocalePair, int, LocalePairHasher> locale_compare_cache;
	mutable Mutex locale_compare_mutex;

	static void _fill_number_systems();
	void _notify_translation_changed();

protected:
	static void _bind_methods();

	String _standardize_locale_bind(const String &p_locale, bool p_add_defaults) const {
		return standardize_locale(p_locale, p_add_defaults);
	}
	String _standardize_locale_compat(const String &p_locale) const { return standardize_locale(p_locale); }
	PackedStringArray _get_all_languages_bind() const { return get_all_languages(); }
	String _get_language_name_bind(const String &p_code) const { return get_language_name(p_code); }
	PackedStringArray _get_all_scripts_bind() const { return get_all_scripts(); }
	String _get_script_name_bind(const String &p_code) const { return get_script_name(p_code); }
	PackedStringArray _get_all_countries_bind() const { return get_all_countries(); }
	String _get_country_name_bind(const String &p_code) const { return get_country_name(p_code); }
	String _get_locale_name_bind(const String &p_locale) const { return get_locale_name(p_locale); }
	String _get_plural_rules_bind(const String &p_locale) const { return get_plural_rules(p_locale); }
	String _format_number_bind(const String &p_text, const String &p_locale) const {
		return format_number(p_text, p_locale);
	}
	String _get_percent_sign_bind(const String &p_locale) const { return get_percent_sign(p_locale); }
	String _parse_number_bind(const String &p_text, const String &p_locale) const {
		return parse_number(p_text, p_locale);
	}
	Array _get_translations_bind() const;
	Array _find_translations_bind(const String &p_locale, bool p_exact) const;

public:
	static TranslationServer *get_singleton() { return singleton; }

	// Locales. The tables are process-wide, refilled by every construction and read-only after.
	static void init_locale_tables();
	static String standardize_locale(const String &p_locale, bool p_add_defaults = false);
	// 0 for different languages up to 10 for the same locale.
	int compare_locales(const String &p_locale_a, const String &p_locale_b) const;
	static String get_locale_name(const String &p_locale);
	static String get_language_name(const String &p_language);
	static String get_script_name(const String &p_script);
	static String get_country_name(const String &p_country);
	static PackedStringArray get_all_languages();
	static PackedStringArray get_all_scripts();
	static PackedStringArray get_all_countries();
	// Empty when no rule applies.
	static String get_plural_rules(const String &p_locale);
	static bool is_script_used_by_locale(const String &p_locale, const String &p_script);

	void set_locale(const String &p_locale);
	String get_locale() const { return locale; }
	String get_fallback_locale() const { return fallback; }
	String get_tool_locale();

	// Numbers already written with ASCII digits, in and out of a locale's digits.
	static String format_number(const String &p_text, const String &p_locale);
	static String parse_number(const String &p_text, const String &p_locale);
	static String get_percent_sign(const String &p_locale);

	// Start-up: locale, fallback and pseudolocalization from the project settings.
	void setup();
	void load_project_translations(const Ref<TranslationDomain> &p_domain);

	// The main domain's operations.
	StringName translate(const StringName &p_message, const StringName &p_context = StringName()) const;
	StringName translate_plural(const StringName &p_message, const StringName &p_message_plural, int32_t p_n,
			const StringName &p_context = StringName()) const;
	void add_translation(const Ref<Translation> &p_translation);
	void remove_translation(const Ref<Translation> &p_translation);
	Ref<Translation> get_translation_object(const String &p_locale);
	Vector<Ref<Translation>> get_translations() const;
	Vector<Ref<Translation>> find_translations(const String &p_locale, bool p_exact) const;
	bool has_translation_for_locale(const String &p_locale, bool p_exact) const;
	bool has_translation(const Ref<Translation> &p_translation) const;
	void clear();
	PackedStringArray get_loaded_locales() const;

	// Domains; the empty name is the main domain.
	bool has_domain(const StringName &p_domain) const;
	// Creates a domain that does not exist yet.
	Ref<TranslationDomain> get_or_add_domain(const StringName &p_domain);
	void remove_domain(const StringName &p_domain);

	bool is_pseudolocalization_enabled() const;
	void set_pseudolocalization_enabled(bool p_enabled);
	void reload_pseudolocalization();
	StringName pseudolocalize(const StringName &p_message) const;

	TranslationServer();
	~TranslationServer() override;
};
