// TranslationDomain: message lookups.
#include "core/string/translation_domain.h"

StringName TranslationDomain::translate(const StringName &p_message, const StringName &) const {
	return p_message;
}

StringName TranslationDomain::translate_plural(const StringName &p_message, const StringName &p_message_plural,
		int32_t p_n, const StringName &) const {
	return p_n == 1 ? p_message : p_message_plural;
}
