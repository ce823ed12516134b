// TranslationServer: the domain registry.
#include "core/string/translation_server.h"

#include "core/os/error_macros.h"
#include "core/string/translation_domain.h"

TranslationServer::TranslationServer() {
	singleton = this;
	main_domain.instantiate();
}

TranslationServer::~TranslationServer() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

bool TranslationServer::has_domain(const StringName &p_domain) const {
	if (p_domain == StringName()) {
		return true;
	}
	return custom_domains.has(p_domain);
}

Ref<TranslationDomain> TranslationServer::get_or_add_domain(const StringName &p_domain) {
	if (p_domain == StringName()) {
		return main_domain;
	}
	if (const Ref<TranslationDomain> *domain = custom_domains.getptr(p_domain)) {
		ERR_FAIL_COND_V_MSG(domain->is_null(), Ref<TranslationDomain>(),
				"Bug (please report): Found invalid translation domain.");
		return *domain;
	}
	Ref<TranslationDomain> domain;
	domain.instantiate();
	custom_domains.insert(p_domain, domain);
	return domain;
}

StringName TranslationServer::translate(const StringName &p_message, const StringName &p_context) const {
	return main_domain->translate(p_message, p_context);
}
