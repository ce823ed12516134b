// TranslationDomain: a named group of translations that answers message lookups for a locale.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/mutex.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"

#include <cstdint>

class Array;
class Translation;

class TranslationDomain : public RefCounted {
	ZMCLASS(TranslationDomain, RefCounted);

public:
	struct PseudolocalizationConfig {
		bool enabled = false;
		bool replace_with_accents = true;
		bool double_vowels = false;
		bool fake_bidi = false;
		bool override = false;
		bool skip_placeholders = true;
		float expansion_ratio = 0.0f;
		String prefix = "[";
		String suffix = "]";
	};

private:
	bool enabled = true;
	// When not empty, the locale this domain's lookups use instead of the server's.
	String locale_override;
	// Set order: insertion order, except that a removal moves the last translation into the gap.
	Vector<Ref<Translation>> translations;
	// Loader threads add translations while the main thread looks messages up.
	mutable Mutex translations_mutex;
	PseudolocalizationConfig pseudolocalization;

	// For the locales looked up last (the current one and the fallback), the matching translations in
	// the order a lookup asks them: every lookup would otherwise compare locales through the server's
	// locked cache. It holds as long as the translations' locales do, which each use checks.
	struct LocaleOrder {
		String locale;
		Vector<String> translation_locales;
		// Indices into the set: best score first; exact matches in set order, equal lesser scores
		// latest first, which is the answer a walk through the whole set would keep.
		Vector<int> order;
	};
	mutable LocaleOrder locale_orders[2];
	mutable int next_locale_order = 0;
	Vector<int> _order_for(const String &p_locale) const;

	template <typename Lookup>
	StringName _find_message(const String &p_locale, const Lookup &p_lookup) const;
	String _lookup_locale() const;

protected:
	static void _bind_methods();

	Array _get_translations_bind() const;
	Array _find_translations_bind(const String &p_locale, bool p_exact) const;

public:
	// The script form of a translation list.
	static Array to_array(const Vector<Ref<Translation>> &p_translations);

	void add_translation(const Ref<Translation> &p_translation);
	void remove_translation(const Ref<Translation> &p_translation);
	bool has_translation(const Ref<Translation> &p_translation) const;
	void clear();
	Vector<Ref<Translation>> get_translations() const;
	Vector<Ref<Translation>> find_translations(const String &p_locale, bool p_exact) const;
	bool has_translation_for_locale(const String &p_locale, bool p_exact) const;
	// The best match for the locale; null when none matches at all.
	Ref<Translation> get_translation_object(const String &p_locale) const;
	PackedStringArray get_loaded_locales() const;

	// The message itself when no translation has it.
	StringName translate(const StringName &p_message, const StringName &p_context) const;
	StringName translate_plural(const StringName &p_message, const StringName &p_message_plural, int32_t p_n,
			const StringName &p_context) const;
	// Transforms whatever the enabled flag says.
	StringName pseudolocalize(const StringName &p_message) const;

	String get_locale_override() const { return locale_override; }
	void set_locale_override(const String &p_locale);
	bool is_enabled() const { return enabled; }
	void set_enabled(bool p_enabled) { enabled = p_enabled; }

	bool is_pseudolocalization_enabled() const { return pseudolocalization.enabled; }
	void set_pseudolocalization_enabled(bool p_enabled) { pseudolocalization.enabled = p_enabled; }
	bool is_pseudolocalization_accents_enabled() const { return pseudolocalization.replace_with_accents; }
	void set_pseudolocalization_accents_enabled(bool p_enabled) { pseudolocalization.replace_with_accents = p_enabled; }
	bool is_pseudolocalization_double_vowels_enabled() const { return pseudolocalization.double_vowels; }
	void set_pseudolocalization_double_vowels_enabled(bool p_enabled) { pseudolocalization.double_vowels = p_enabled; }
	bool is_pseudolocalization_fake_bidi_enabled() const { return pseudolocalization.fake_bidi; }
	void set_pseudolocalization_fake_bidi_enabled(bool p_enabled) { pseudolocalization.fake_bidi = p_enabled; }
	bool is_pseudolocalization_override_enabled() const { return pseudolocalization.override; }
	void set_pseudolocalization_override_enabled(bool p_enabled) { pseudolocalization.override = p_enabled; }
	bool is_pseudolocalization_skip_placeholders_enabled() const { return pseudolocalization.skip_placeholders; }
	void set_pseudolocalization_skip_placeholders_enabled(bool p_enabled) {
		pseudolocalization.skip_placeholders = p_enabled;
	}
	float get_pseudolocalization_expansion_ratio() const { return pseudolocalization.expansion_ratio; }
	void set_pseudolocalization_expansion_ratio(float p_ratio) { pseudolocalization.expansion_ratio = p_ratio; }
	String get_pseudolocalization_prefix() const { return pseudolocalization.prefix; }
	void set_pseudolocalization_prefix(const String &p_prefix) { pseudolocalization.prefix = p_prefix; }
	String get_pseudolocalization_suffix() const { return pseudolocalization.suffix; }
	void set_pseudolocalization_suffix(const String &p_suffix) { pseudolocalization.suffix = p_suffix; }

	TranslationDomain();
	~TranslationDomain() override;
};
