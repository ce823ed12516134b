// TranslationServer: the singleton that owns the translation domains and the current locale.
#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/string/translation_domain.h"
#include "core/templates/hash_map.h"

// One exists while the engine runs; objects translate through it only while it does.
class TranslationServer : public Object {
	ZMCLASS(TranslationServer, Object);

	static inline TranslationServer *singleton = nullptr;

	Ref<TranslationDomain> main_domain;
	HashMap<StringName, Ref<TranslationDomain>> custom_domains;
	String locale = "en";

public:
	static TranslationServer *get_singleton() { return singleton; }

	// The empty name is the main domain.
	bool has_domain(const StringName &p_domain) const;
	// Creates a domain that does not exist yet.
	Ref<TranslationDomain> get_or_add_domain(const StringName &p_domain);

	// The message's translation in the main domain, the message itself when there is none.
	StringName translate(const StringName &p_message, const StringName &p_context = StringName()) const;

	String get_locale() const { return locale; }

	TranslationServer();
	~TranslationServer() override;
};
