// TranslationDomain: picking the best translation for a locale, with fallback, and the translation set.
#include "core/string/translation_domain.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"
#include "core/variant/array.h"

TranslationDomain::TranslationDomain() = default;
TranslationDomain::~TranslationDomain() = default;

void TranslationDomain::add_translation(const Ref<Translation> &p_translation) {
	ERR_FAIL_COND_MSG(p_translation.is_null(), "Invalid translation provided.");
	MutexLock lock(translations_mutex);
	if (!translations.has(p_translation)) {
		translations.push_back(p_translation);
	}
}

void TranslationDomain::remove_translation(const Ref<Translation> &p_translation) {
	MutexLock lock(translations_mutex);
	const int index = translations.find(p_translation);
	if (index == -1) {
		return;
	}
	const int last = translations.size() - 1;
	translations.write[index] = translations[last];
	translations.remove_at(last);
}

bool TranslationDomain::has_translation(const Ref<Translation> &p_translation) const {
	MutexLock lock(translations_mutex);
	return translations.has(p_translation);
}

void TranslationDomain::clear() {
	MutexLock lock(translations_mutex);
	translations.clear();
}

Vector<Ref<Translation>> TranslationDomain::get_translations() const {
	MutexLock lock(translations_mutex);
	return translations;
}

Vector<Ref<Translation>> TranslationDomain::find_translations(const String &p_locale, bool p_exact) const {
	const TranslationServer *server = TranslationServer::get_singleton();
	Vector<Ref<Translation>> found;
	for (const Ref<Translation> &translation : get_translations()) {
		const String translation_locale = translation->get_locale();
		const bool matches = p_exact ? translation_locale == p_locale
									 : server != nullptr && server->compare_locales(p_locale, translation_locale) > 0;
		if (matches) {
			found.push_back(translation);
		}
	}
	return found;
}

bool TranslationDomain::has_translation_for_locale(const String &p_locale, bool p_exact) const {
	return !find_translations(p_locale, p_exact).is_empty();
}

Ref<Translation> TranslationDomain::get_translation_object(const String &p_locale) const {
	const TranslationServer *server = TranslationServer::get_singleton();
	ERR_FAIL_NULL_V(server, Ref<Translation>());
	Ref<Translation> best;
	int best_score = 0;
	for (const Ref<Translation> &translation : get_translations()) {
		const int score = server->compare_locales(p_locale, translation->get_locale());
		if (score > 0 && score >= best_score) {
			best = translation;
			best_score = score;
			if (score == 10) {
				break;
			}
		}
	}
	return best;
}

PackedStringArray TranslationDomain::get_loaded_locales() const {
	PackedStringArray locales;
	for (const Ref<Translation> &translation : get_translations()) {
		const String translation_locale = translation->get_locale();
		if (!locales.has(translation_locale)) {
			locales.push_back(translation_locale);
		}
	}
	return locales;
}

Vector<int> TranslationDomain::_order_for(const String &p_locale) const {
	for (const LocaleOrder &cached : locale_orders) {
		if (cached.locale != p_locale || cached.translation_locales.size() != translations.size()) {
			continue;
		}
		bool current = true;
		for (int i = 0; i < translations.size() && current; i++) {
			current = cached.translation_locales[i] == translations[i]->get_locale();
		}
		if (current) {
			return cached.order;
		}
	}
	const TranslationServer *server = TranslationServer::get_singleton();
	LocaleOrder &fresh = locale_orders[next_locale_order];
	next_locale_order = (next_locale_order + 1) % 2;
	fresh.locale = p_locale;
	fresh.translation_locales.clear();
	fresh.order.clear();
	Vector<int> scores;
	for (const Ref<Translation> &translation : translations) {
		fresh.translation_locales.push_back(translation->get_locale());
		scores.push_back(server->compare_locales(p_locale, translation->get_locale()));
	}
	for (int i = 0; i < scores.size(); i++) {
		if (scores[i] == 10) {
			fresh.order.push_back(i);
		}
	}
	for (int score = 9; score > 0; score--) {
		for (int i = scores.size() - 1; i >= 0; i--) {
			if (scores[i] == score) {
				fresh.order.push_back(i);
			}
		}
	}
	return fresh.order;
}

// The first translation in the order that has the message answers; one without it never stops the
// search, so a weaker match can still supply it.
template <typename Lookup>
StringName TranslationDomain::_find_message(const String &p_locale, const Lookup &p_lookup) const {
	MutexLock lock(translations_mutex);
	// Shared copies: a script answering a lookup may change the set.
	const Vector<Ref<Translation>> current = translations;
	const Vector<int> order = _order_for(p_locale);
	for (const int index : order) {
		StringName message = p_lookup(*current[index].ptr());
		if (message != StringName()) {
			return message;
		}
	}
	return StringName();
}

String TranslationDomain::_lookup_locale() const {
	if (!locale_override.is_empty()) {
		return locale_override;
	}
	return TranslationServer::get_singleton()->get_locale();
}

StringName TranslationDomain::translate(const StringName &p_message, const StringName &p_context) const {
	if (!enabled || TranslationServer::get_singleton() == nullptr) {
		return p_message;
	}
	const auto lookup = [&](const Translation &p_translation) {
		return p_translation.get_message(p_message, p_context);
	};
	StringName result = _find_message(_lookup_locale(), lookup);
	if (result == StringName()) {
		const String fallback = TranslationServer::get_singleton()->get_fallback_locale();
		if (fallback.length() >= 2) {
			result = _find_message(fallback, lookup);
		}
	}
	if (result == StringName()) {
		result = p_message;
	}
	return pseudolocalization.enabled ? pseudolocalize(result) : result;
}

StringName TranslationDomain::translate_plural(const StringName &p_message, const StringName &p_message_plural,
		int32_t p_n, const StringName &p_context) const {
	const StringName untranslated = p_n == 1 ? p_message : p_message_plural;
	if (!enabled || TranslationServer::get_singleton() == nullptr) {
		return untranslated;
	}
	const auto lookup = [&](const Translation &p_translation) {
		return p_translation.get_plural_message(p_message, p_message_plural, p_n, p_context);
	};
	StringName result = _find_message(_lookup_locale(), lookup);
	if (result == StringName()) {
		const String fallback = TranslationServer::get_singleton()->get_fallback_locale();
		if (fallback.length() >= 2) {
			result = _find_message(fallback, lookup);
		}
	}
	return result == StringName() ? untranslated : result;
}

void TranslationDomain::set_locale_override(const String &p_locale) {
	locale_override = p_locale.is_empty() ? p_locale : TranslationServer::standardize_locale(p_locale);
}

Array TranslationDomain::to_array(const Vector<Ref<Translation>> &p_translations) {
	Array result;
	for (const Ref<Translation> &translation : p_translations) {
		result.push_back(translation);
	}
	return result;
}

Array TranslationDomain::_get_translations_bind() const {
	return to_array(get_translations());
}

Array TranslationDomain::_find_translations_bind(const String &p_locale, bool p_exact) const {
	return to_array(find_translations(p_locale, p_exact));
}

void TranslationDomain::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_translation_object", "locale"), &TranslationDomain::get_translation_object);
	ClassDB::bind_method(D_METHOD("add_translation", "translation"), &TranslationDomain::add_translation);
	ClassDB::bind_method(D_METHOD("remove_translation", "translation"), &TranslationDomain::remove_translation);
	ClassDB::bind_method(D_METHOD("clear"), &TranslationDomain::clear);
	ClassDB::bind_method(D_METHOD("get_translations"), &TranslationDomain::_get_translations_bind);
	ClassDB::bind_method(D_METHOD("has_translation_for_locale", "locale", "exact"),
			&TranslationDomain::has_translation_for_locale);
	ClassDB::bind_method(D_METHOD("has_translation", "translation"), &TranslationDomain::has_translation);
	ClassDB::bind_method(D_METHOD("find_translations", "locale", "exact"), &TranslationDomain::_find_translations_bind);
	ClassDB::bind_method(D_METHOD("translate", "message", "context"), &TranslationDomain::translate,
			DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("translate_plural", "message", "message_plural", "n", "context"),
			&TranslationDomain::translate_plural, DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("get_locale_override"), &TranslationDomain::get_locale_override);
	ClassDB::bind_method(D_METHOD("set_locale_override", "locale"), &TranslationDomain::set_locale_override);
	ClassDB::bind_method(D_METHOD("is_enabled"), &TranslationDomain::is_enabled);
	ClassDB::bind_method(D_METHOD("set_enabled", "enabled"), &TranslationDomain::set_enabled);

	struct BoolProperty {
		const char *name;
		const char *getter;
		const char *setter;
		bool (TranslationDomain::*get)() const;
		void (TranslationDomain::*set)(bool);
	};
	static const BoolProperty bool_properties[] = {
		{ "pseudolocalization_enabled", "is_pseudolocalization_enabled", "set_pseudolocalization_enabled",
				&TranslationDomain::is_pseudolocalization_enabled, &TranslationDomain::set_pseudolocalization_enabled },
		{ "pseudolocalization_accents_enabled", "is_pseudolocalization_accents_enabled",
				"set_pseudolocalization_accents_enabled", &TranslationDomain::is_pseudolocalization_accents_enabled,
				&TranslationDomain::set_pseudolocalization_accents_enabled },
		{ "pseudolocalization_double_vowels_enabled", "is_pseudolocalization_double_vowels_enabled",
				"set_pseudolocalization_double_vowels_enabled",
				&TranslationDomain::is_pseudolocalization_double_vowels_enabled,
				&TranslationDomain::set_pseudolocalization_double_vowels_enabled },
		{ "pseudolocalization_fake_bidi_enabled", "is_pseudolocalization_fake_bidi_enabled",
				"set_pseudolocalization_fake_bidi_enabled", &TranslationDomain::is_pseudolocalization_fake_bidi_enabled,
				&TranslationDomain::set_pseudolocalization_fake_bidi_enabled },
		{ "pseudolocalization_override_enabled", "is_pseudolocalization_override_enabled",
				"set_pseudolocalization_override_enabled", &TranslationDomain::is_pseudolocalization_override_enabled,
				&TranslationDomain::set_pseudolocalization_override_enabled },
		{ "pseudolocalization_skip_placeholders_enabled", "is_pseudolocalization_skip_placeholders_enabled",
				"set_pseudolocalization_skip_placeholders_enabled",
				&TranslationDomain::is_pseudolocalization_skip_placeholders_enabled,
				&TranslationDomain::set_pseudolocalization_skip_placeholders_enabled },
	};
	for (const BoolProperty &property : bool_properties) {
		ClassDB::bind_method(property.getter, property.get);
		ClassDB::bind_method(property.setter, property.set);
	}
	ClassDB::bind_method(D_METHOD("get_pseudolocalization_expansion_ratio"),
			&TranslationDomain::get_pseudolocalization_expansion_ratio);
	ClassDB::bind_method(D_METHOD("set_pseudolocalization_expansion_ratio", "ratio"),
			&TranslationDomain::set_pseudolocalization_expansion_ratio);
	ClassDB::bind_method(D_METHOD("get_pseudolocalization_prefix"), &TranslationDomain::get_pseudolocalization_prefix);
	ClassDB::bind_method(D_METHOD("set_pseudolocalization_prefix", "prefix"),
			&TranslationDomain::set_pseudolocalization_prefix);
	ClassDB::bind_method(D_METHOD("get_pseudolocalization_suffix"), &TranslationDomain::get_pseudolocalization_suffix);
	ClassDB::bind_method(D_METHOD("set_pseudolocalization_suffix", "suffix"),
			&TranslationDomain::set_pseudolocalization_suffix);
	ClassDB::bind_method(D_METHOD("pseudolocalize", "message"), &TranslationDomain::pseudolocalize);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "enabled"), "set_enabled", "is_enabled");
	for (const BoolProperty &property : bool_properties) {
		ADD_PROPERTY(PropertyInfo(Variant::BOOL, property.name), property.setter, property.getter);
	}
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pseudolocalization_expansion_ratio"),
			"set_pseudolocalization_expansion_ratio", "get_pseudolocalization_expansion_ratio");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "pseudolocalization_prefix"), "set_pseudolocalization_prefix",
			"get_pseudolocalization_prefix");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "pseudolocalization_suffix"), "set_pseudolocalization_suffix",
			"get_pseudolocalization_suffix");
}
