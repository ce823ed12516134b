// TranslationServer: set-up from the project settings, the domains and the main domain's operations.
#include "core/string/translation_server.h"

#include "core/config/project_settings.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/string/translation.h"
#include "core/variant/array.h"

TranslationServer::TranslationServer() {
	singleton = this;
	main_domain.instantiate();
	init_locale_tables();
}

TranslationServer::~TranslationServer() {
	// Objects translating after clean-up must find no server rather than a deleted one.
	if (singleton == this) {
		singleton = nullptr;
	}
}

void TranslationServer::_notify_translation_changed() {
	ResourceLoader::reload_remapped_resources();
	const OS *os = OS::get_singleton();
	MainLoop *main_loop = os != nullptr ? os->get_main_loop() : nullptr;
	if (main_loop != nullptr) {
		main_loop->notification(MainLoop::NOTIFICATION_TRANSLATION_CHANGED);
	}
}

void TranslationServer::setup() {
	const String test_locale = String(global_def("internationalization/locale/test", "")).strip_edges();
	if (!test_locale.is_empty()) {
		set_locale(test_locale);
	} else if (OS::get_singleton() != nullptr) {
		set_locale(OS::get_singleton()->get_locale());
	}
	fallback = global_def("internationalization/locale/fallback", "en");

	TranslationDomain &domain = *main_domain.ptr();
	domain.set_pseudolocalization_enabled(
			global_def("internationalization/pseudolocalization/use_pseudolocalization", false));
	domain.set_pseudolocalization_accents_enabled(
			global_def("internationalization/pseudolocalization/replace_with_accents", true));
	domain.set_pseudolocalization_double_vowels_enabled(
			global_def("internationalization/pseudolocalization/double_vowels", false));
	domain.set_pseudolocalization_fake_bidi_enabled(
			global_def("internationalization/pseudolocalization/fake_bidi", false));
	domain.set_pseudolocalization_override_enabled(global_def("internationalization/pseudolocalization/override", false));
	domain.set_pseudolocalization_expansion_ratio(
			global_def("internationalization/pseudolocalization/expansion_ratio", 0.0));
	domain.set_pseudolocalization_prefix(global_def("internationalization/pseudolocalization/prefix", "["));
	domain.set_pseudolocalization_suffix(global_def("internationalization/pseudolocalization/suffix", "]"));
	domain.set_pseudolocalization_skip_placeholders_enabled(
			global_def("internationalization/pseudolocalization/skip_placeholders", true));
}

void TranslationServer::load_project_translations(const Ref<TranslationDomain> &p_domain) {
	ERR_FAIL_COND(p_domain.is_null());
	p_domain->clear();
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const char *setting = "internationalization/locale/translations";
	if (settings == nullptr || !settings->has_setting(setting)) {
		return;
	}
	const PackedStringArray paths = settings->get_setting_with_override(setting);
	for (const String &path : paths) {
		const Ref<Translation> translation = ResourceLoader::load(path);
		if (translation.is_valid()) {
			p_domain->add_translation(translation);
		}
	}
}

StringName TranslationServer::translate(const StringName &p_message, const StringName &p_context) const {
	return main_domain->translate(p_message, p_context);
}

StringName TranslationServer::translate_plural(const StringName &p_message, const StringName &p_message_plural,
		int32_t p_n, const StringName &p_context) const {
	return main_domain->translate_plural(p_message, p_message_plural, p_n, p_context);
}

void TranslationServer::add_translation(const Ref<Translation> &p_translation) {
	main_domain->add_translation(p_translation);
}

void TranslationServer::remove_translation(const Ref<Translation> &p_translation) {
	main_domain->remove_translation(p_translation);
}

Ref<Translation> TranslationServer::get_translation_object(const String &p_locale) {
	return main_domain->get_translation_object(p_locale);
}

Vector<Ref<Translation>> TranslationServer::get_translations() const {
	return main_domain->get_translations();
}

Vector<Ref<Translation>> TranslationServer::find_translations(const String &p_locale, bool p_exact) const {
	return main_domain->find_translations(p_locale, p_exact);
}

bool TranslationServer::has_translation_for_locale(const String &p_locale, bool p_exact) const {
	return main_domain->has_translation_for_locale(p_locale, p_exact);
}

bool TranslationServer::has_translation(const Ref<Translation> &p_translation) const {
	return main_domain->has_translation(p_translation);
}

void TranslationServer::clear() {
	main_domain->clear();
}

PackedStringArray TranslationServer::get_loaded_locales() const {
	return main_domain->get_loaded_locales();
}

bool TranslationServer::has_domain(const StringName &p_domain) const {
	if (p_domain == StringName()) {
		return true;
	}
	MutexLock lock(domains_mutex);
	return domains.has(p_domain);
}

Ref<TranslationDomain> TranslationServer::get_or_add_domain(const StringName &p_domain) {
	if (p_domain == StringName()) {
		return main_domain;
	}
	MutexLock lock(domains_mutex);
	if (Ref<TranslationDomain> *stored = domains.getptr(p_domain)) {
		if (stored->is_valid()) {
			return *stored;
		}
		ERR_PRINT("Bug (please report): Found invalid translation domain.");
	}
	Ref<TranslationDomain> domain;
	domain.instantiate();
	domains[p_domain] = domain;
	return domain;
}

void TranslationServer::remove_domain(const StringName &p_domain) {
	ERR_FAIL_COND_MSG(p_domain == StringName(), "Cannot remove main translation domain.");
	MutexLock lock(domains_mutex);
	domains.erase(p_domain);
}

String TranslationServer::get_tool_locale() {
	Ref<Translation> best;
	int best_score = 0;
	for (const Ref<Translation> &translation : main_domain->get_translations()) {
		const int score = compare_locales(locale, translation->get_locale());
		if (score == 10) {
			return locale;
		}
		if (score > 0 && score >= best_score) {
			best = translation;
			best_score = score;
		}
	}
	return best.is_valid() ? best->get_locale() : fallback;
}

bool TranslationServer::is_pseudolocalization_enabled() const {
	return main_domain->is_pseudolocalization_enabled();
}

void TranslationServer::set_pseudolocalization_enabled(bool p_enabled) {
	main_domain->set_pseudolocalization_enabled(p_enabled);
	_notify_translation_changed();
}

void TranslationServer::reload_pseudolocalization() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	ERR_FAIL_NULL(settings);
	const auto setting = [settings](const char *p_name) {
		return settings->get_setting_with_override(String("internationalization/pseudolocalization/") + p_name);
	};
	TranslationDomain &domain = *main_domain.ptr();
	domain.set_pseudolocalization_accents_enabled(setting("replace_with_accents"));
	domain.set_pseudolocalization_double_vowels_enabled(setting("double_vowels"));
	domain.set_pseudolocalization_fake_bidi_enabled(setting("fake_bidi"));
	domain.set_pseudolocalization_override_enabled(setting("override"));
	domain.set_pseudolocalization_expansion_ratio(setting("expansion_ratio"));
	domain.set_pseudolocalization_prefix(setting("prefix"));
	domain.set_pseudolocalization_suffix(setting("suffix"));
	domain.set_pseudolocalization_skip_placeholders_enabled(setting("skip_placeholders"));
	_notify_translation_changed();
}

StringName TranslationServer::pseudolocalize(const StringName &p_message) const {
	return main_domain->pseudolocalize(p_message);
}

Array TranslationServer::_get_translations_bind() const {
	return TranslationDomain::to_array(get_translations());
}

Array TranslationServer::_find_translations_bind(const String &p_locale, bool p_exact) const {
	return TranslationDomain::to_array(find_translations(p_locale, p_exact));
}

void TranslationServer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_locale", "locale"), &TranslationServer::set_locale);
	ClassDB::bind_method(D_METHOD("get_locale"), &TranslationServer::get_locale);
	ClassDB::bind_method(D_METHOD("get_tool_locale"), &TranslationServer::get_tool_locale);
	ClassDB::bind_method(D_METHOD("compare_locales", "locale_a", "locale_b"), &TranslationServer::compare_locales);
	ClassDB::bind_method(D_METHOD("standardize_locale", "locale", "add_defaults"),
			&TranslationServer::_standardize_locale_bind, DEFVAL(false));
	ClassDB::bind_compatibility_method(D_METHOD("standardize_locale", "locale"),
			&TranslationServer::_standardize_locale_compat);
	ClassDB::bind_method(D_METHOD("get_all_languages"), &TranslationServer::_get_all_languages_bind);
	ClassDB::bind_method(D_METHOD("get_language_name", "language"), &TranslationServer::_get_language_name_bind);
	ClassDB::bind_method(D_METHOD("get_all_scripts"), &TranslationServer::_get_all_scripts_bind);
	ClassDB::bind_method(D_METHOD("get_script_name", "script"), &TranslationServer::_get_script_name_bind);
	ClassDB::bind_method(D_METHOD("get_all_countries"), &TranslationServer::_get_all_countries_bind);
	ClassDB::bind_method(D_METHOD("get_country_name", "country"), &TranslationServer::_get_country_name_bind);
	ClassDB::bind_method(D_METHOD("get_locale_name", "locale"), &TranslationServer::_get_locale_name_bind);
	ClassDB::bind_method(D_METHOD("get_plural_rules", "locale"), &TranslationServer::_get_plural_rules_bind);

	ClassDB::bind_method(D_METHOD("translate", "message", "context"), &TranslationServer::translate,
			DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("translate_plural", "message", "plural_message", "n", "context"),
			&TranslationServer::translate_plural, DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("add_translation", "translation"), &TranslationServer::add_translation);
	ClassDB::bind_method(D_METHOD("remove_translation", "translation"), &TranslationServer::remove_translation);
	ClassDB::bind_method(D_METHOD("get_translation_object", "locale"), &TranslationServer::get_translation_object);
	ClassDB::bind_method(D_METHOD("get_translations"), &TranslationServer::_get_translations_bind);
	ClassDB::bind_method(D_METHOD("find_translations", "locale", "exact"), &TranslationServer::_find_translations_bind);
	ClassDB::bind_method(D_METHOD("has_translation_for_locale", "locale", "exact"),
			&TranslationServer::has_translation_for_locale);
	ClassDB::bind_method(D_METHOD("has_translation", "translation"), &TranslationServer::has_translation);
	ClassDB::bind_method(D_METHOD("has_domain", "domain"), &TranslationServer::has_domain);
	ClassDB::bind_method(D_METHOD("get_or_add_domain", "domain"), &TranslationServer::get_or_add_domain);
	ClassDB::bind_method(D_METHOD("remove_domain", "domain"), &TranslationServer::remove_domain);
	ClassDB::bind_method(D_METHOD("clear"), &TranslationServer::clear);
	ClassDB::bind_method(D_METHOD("get_loaded_locales"), &TranslationServer::get_loaded_locales);
	ClassDB::bind_method(D_METHOD("format_number", "number", "locale"), &TranslationServer::_format_number_bind);
	ClassDB::bind_method(D_METHOD("get_percent_sign", "locale"), &TranslationServer::_get_percent_sign_bind);
	ClassDB::bind_method(D_METHOD("parse_number", "number", "locale"), &TranslationServer::_parse_number_bind);
	ClassDB::bind_method(D_METHOD("is_pseudolocalization_enabled"), &TranslationServer::is_pseudolocalization_enabled);
	ClassDB::bind_method(D_METHOD("set_pseudolocalization_enabled", "enabled"),
			&TranslationServer::set_pseudolocalization_enabled);
	ClassDB::bind_method(D_METHOD("reload_pseudolocalization"), &TranslationServer::reload_pseudolocalization);
	ClassDB::bind_method(D_METHOD("pseudolocalize", "message"), &TranslationServer::pseudolocalize);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_enabled"), "set_pseudolocalization_enabled",
			"is_pseudolocalization_enabled");
}
