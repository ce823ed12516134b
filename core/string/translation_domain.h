// TranslationDomain: a named group of translations that answers message lookups for one locale.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/string/string_name.h"

#include <cstdint>

// Holds no catalogues yet, so every lookup answers with the source text: the singular or plural
// form chosen by the count.
class TranslationDomain : public RefCounted {
	ZMCLASS(TranslationDomain, RefCounted);

	// When not empty, the locale this domain's lookups use instead of the server's.
	String locale_override;

public:
	StringName translate(const StringName &p_message, const StringName &p_context) const;
	StringName translate_plural(const StringName &p_message, const StringName &p_message_plural, int32_t p_n,
			const StringName &p_context) const;

	String get_locale_override() const { return locale_override; }
	void set_locale_override(const String &p_locale) { locale_override = p_locale; }
};
