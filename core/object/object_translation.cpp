// Object's message translation: tr, tr_n and the locale that governs the object's texts.
#include "core/object/object.h"

#include "core/string/translation_domain.h"
#include "core/string/translation_server.h"

String Object::tr(const StringName &p_message, const StringName &p_context) const {
	TranslationServer *server = TranslationServer::get_singleton();
	if (!can_translate_messages() || server == nullptr) {
		return p_message;
	}
	const Ref<TranslationDomain> domain = server->get_or_add_domain(get_translation_domain());
	if (domain.is_null()) {
		return p_message;
	}
	return domain->translate(p_message, p_context);
}

String Object::tr_n(const StringName &p_message, const StringName &p_message_plural, int p_n,
		const StringName &p_context) const {
	TranslationServer *server = TranslationServer::get_singleton();
	if (!can_translate_messages() || server == nullptr) {
		// Zero and negative counts take the plural, as in English.
		return p_n == 1 ? String(p_message) : String(p_message_plural);
	}
	const Ref<TranslationDomain> domain = server->get_or_add_domain(get_translation_domain());
	if (domain.is_null()) {
		return p_n == 1 ? String(p_message) : String(p_message_plural);
	}
	return domain->translate_plural(p_message, p_message_plural, p_n, p_context);
}

String Object::get_effective_locale() const {
	TranslationServer *server = TranslationServer::get_singleton();
	const StringName domain_name = get_translation_domain();
	if (server->has_domain(domain_name)) {
		const String locale_override = server->get_or_add_domain(domain_name)->get_locale_override();
		if (!locale_override.is_empty()) {
			return locale_override;
		}
	}
	return server->get_locale();
}
