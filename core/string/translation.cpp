// Translation: storing, looking up and listing the messages of one locale.
#include "core/string/translation.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/object/script_instance.h"
#include "core/os/memory.h"
#include "core/string/plural_rules.h"
#include "core/string/translation_server.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

Translation::~Translation() {
	_drop_plural_rules_cache();
}

void Translation::_drop_plural_rules_cache() const {
	if (plural_rules_cache != nullptr) {
		memdelete(plural_rules_cache);
		plural_rules_cache = nullptr;
	}
}

void Translation::_check_for_incompatibility(const String &p_context, const String &p_source) {
	if (p_context.is_empty() && p_source.is_empty()) {
		WARN_PRINT("Both context and the untranslated string are empty. This may cause issues with the translation "
				   "system and external tools.");
	}
	if (p_context.find_char(0x04) != -1) {
		WARN_PRINT(vformat("Found EOT character (0x04) within context '%s'. This may cause issues with the "
						   "translation system and external tools.",
				p_context));
	}
	if (p_source.find_char(0x04) != -1) {
		WARN_PRINT(vformat("Found EOT character (0x04) within untranslated string '%s'. This may cause issues with "
						   "the translation system and external tools.",
				p_source));
	}
}

void Translation::add_message(const StringName &p_source, const StringName &p_translated,
		const StringName &p_context) {
	_check_for_incompatibility(p_context, p_source);
	message_table.insert(CatalogKey{ p_context, p_source }, MessageForms{ p_translated, Vector<StringName>() });
}

void Translation::add_message_text(const String &p_source, const String &p_translated, const String &p_context) {
	_check_for_incompatibility(p_context, p_source);
	message_table.insert(CatalogKey{ StringName(p_context), StringName(p_source) },
			MessageForms{ StringName(p_translated), Vector<StringName>() });
}

void Translation::add_plural_message(const StringName &p_source, const Vector<String> &p_forms,
		const StringName &p_context) {
	ERR_FAIL_COND_MSG(p_forms.is_empty(), "Parameter vector p_plural_xlated_texts passed in is empty.");
	MessageForms forms{ StringName(p_forms[0]), Vector<StringName>() };
	forms.rest.resize(p_forms.size() - 1);
	for (int i = 1; i < p_forms.size(); i++) {
		forms.rest.write[i - 1] = StringName(p_forms[i]);
	}
	_check_for_incompatibility(p_context, p_source);
	message_table.insert(CatalogKey{ p_context, p_source }, forms);
}

void Translation::_add_plural_message_bind(const StringName &p_source, const PackedStringArray &p_forms,
		const StringName &p_context) {
	add_plural_message(p_source, p_forms, p_context);
}


StringName Translation::get_message(const StringName &p_source, const StringName &p_context) const {
	StringName answer;
	if (_zmvirtual__get_message_call(p_source, p_context, answer)) {
		return answer;
	}
	const MessageForms *forms = message_table.getptr(CatalogKey{ p_context, p_source });
	if (forms == nullptr) {
		return StringName();
	}
	return (*forms)[0];
}

StringName Translation::get_plural_message(const StringName &p_source, const StringName &p_plural_source, int32_t p_n,
		const StringName &p_context) const {
	StringName answer;
	if (_zmvirtual__get_plural_message_call(p_source, p_plural_source, p_n, p_context, answer)) {
		return answer;
	}
	ERR_FAIL_COND_V_MSG(p_n < 0, StringName(),
			"N passed into translation to get a plural message should not be negative. For negative numbers, use "
			"singular translation please. Search \"gettext PO Plural Forms\" online for details on translating "
			"negative numbers.");
	const MessageForms *forms = message_table.getptr(CatalogKey{ p_context, p_source });
	if (forms == nullptr) {
		return StringName();
	}
	const int32_t index = resolve_plural_rules()->evaluate(p_n);
	ERR_FAIL_INDEX_V_MSG(index, forms->size(), StringName(),
			"Plural index returned or number of plural translations is not valid.");
	return (*forms)[index];
}

void Translation::erase_message(const StringName &p_source, const StringName &p_context) {
	message_table.erase(CatalogKey{ p_context, p_source });
}

void Translation::get_message_list(List<StringName> *r_messages) const {
	for (const KeyValue<CatalogKey, MessageForms> &entry : message_table) {
		if (entry.key.context == StringName()) {
			r_messages->push_back(entry.key.source);
			continue;
		}
		String joined = String(entry.key.context);
		joined += char32_t(0x04);
		joined += String(entry.key.source);
		r_messages->push_back(StringName(joined));
	}
}

int32_t Translation::get_message_count() const {
	return message_table.size();
}

Vector<String> Translation::get_translated_message_list() const {
	Vector<String> result;
	for (const KeyValue<CatalogKey, MessageForms> &entry : message_table) {
		for (int32_t i = 0; i < entry.value.size(); i++) {
			result.push_back(entry.value[i]);
		}
	}
	return result;
}

PackedStringArray Translation::_get_translated_message_list_bind() const {
	return get_translated_message_list();
}

PackedStringArray Translation::_get_message_list() const {
	List<StringName> names;
	get_message_list(&names);
	PackedStringArray result;
	for (const StringName &name : names) {
		result.push_back(name);
	}
	return result;
}

Dictionary Translation::_get_messages() const {
	Dictionary result;
	for (const KeyValue<CatalogKey, MessageForms> &entry : message_table) {
		Array forms;
		for (int32_t i = 0; i < entry.value.size(); i++) {
			forms.push_back(entry.value[i]);
		}
		result[Array{ entry.key.context, entry.key.source }] = forms;
	}
	return result;
}

void Translation::_set_messages(const Dictionary &p_messages) {
	message_table.clear();
	for (const KeyValue<Variant, Variant> &pair : p_messages) {
		const Variant::Type key_type = pair.key.get_type();
		if (key_type == Variant::STRING || key_type == Variant::STRING_NAME) {
			// The single-form layout of older files: no context.
			const StringName source = pair.key;
			_check_for_incompatibility(String(), source);
			message_table.insert(CatalogKey{ StringName(), source }, MessageForms{ StringName(pair.value), {} });
			continue;
		}
		if (key_type != Variant::ARRAY) {
			WARN_PRINT(vformat("Invalid key type in messages dictionary: %s.", Variant::get_type_name(key_type)));
			continue;
		}
		const Array key = pair.key;
		if (key.size() < 2) {
			ERR_PRINT(vformat("Invalid key in messages dictionary: an Array of %d elements, expected 2.", key.size()));
			continue;
		}
		const StringName context = key[0];
		const StringName source = key[1];
		const Array values = pair.value;
		if (values.is_empty()) {
			ERR_PRINT(vformat("No translated strings for untranslated string '%s' with context '%s'.", source, context));
			continue;
		}
		MessageForms forms;
		for (int i = 0; i < values.size(); i++) {
			const Variant &value = values[i];
			const bool is_text = value.get_type() == Variant::STRING || value.get_type() == Variant::STRING_NAME;
			const StringName form = is_text ? StringName(value) : StringName();
			if (i == 0) {
				forms.first = form;
			} else {
				forms.rest.push_back(form);
			}
		}
		_check_for_incompatibility(context, source);
		message_table.insert(CatalogKey{ context, source }, forms);
	}
}

void Translation::set_locale(const String &p_locale) {
	locale = TranslationServer::standardize_locale(p_locale);
	if (plural_rules_cache != nullptr && plural_rules_override.is_empty()) {
		_drop_plural_rules_cache();
	}
}

void Translation::set_plural_rules_override(const String &p_rules) {
	plural_rules_override = p_rules;
	_drop_plural_rules_cache();
}

PluralRules *Translation::resolve_plural_rules() const {
	if (plural_rules_cache != nullptr) {
		return plural_rules_cache;
	}
	if (!plural_rules_override.is_empty()) {
		plural_rules_cache = PluralRules::parse(plural_rules_override);
		if (plural_rules_cache != nullptr) {
			return plural_rules_cache;
		}
	}
	const String locale_rules = TranslationServer::get_plural_rules(locale);
	if (!locale_rules.is_empty()) {
		plural_rules_cache = PluralRules::parse(locale_rules);
		if (plural_rules_cache != nullptr) {
			return plural_rules_cache;
		}
	}
	plural_rules_cache = PluralRules::parse("nplurals=2; plural=(n != 1);");
	return plural_rules_cache;
}

int32_t Translation::get_plural_form_count() const {
	return resolve_plural_rules()->get_nplurals();
}

void Translation::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_locale", "locale"), &Translation::set_locale);
	ClassDB::bind_method(D_METHOD("get_locale"), &Translation::get_locale);
	ClassDB::bind_method(D_METHOD("add_message", "src_message", "xlated_message", "context"), &Translation::add_message,
			DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("add_plural_message", "src_message", "xlated_messages", "context"),
			&Translation::_add_plural_message_bind, DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("get_message", "src_message", "context"), &Translation::get_message,
			DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("get_plural_message", "src_message", "src_plural_message", "n", "context"),
			&Translation::get_plural_message, DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("erase_message", "src_message", "context"), &Translation::erase_message,
			DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("get_message_list"), &Translation::_get_message_list_bind);
	ClassDB::bind_method(D_METHOD("get_translated_message_list"), &Translation::_get_translated_message_list_bind);
	ClassDB::bind_method(D_METHOD("get_message_count"), &Translation::get_message_count);
	ClassDB::bind_method(D_METHOD("_set_messages", "messages"), &Translation::_set_messages);
	ClassDB::bind_method(D_METHOD("_get_messages"), &Translation::_get_messages);
	ClassDB::bind_method(D_METHOD("set_plural_rules_override", "rules"), &Translation::set_plural_rules_override);
	ClassDB::bind_method(D_METHOD("get_plural_rules_override"), &Translation::get_plural_rules_override);

	ADD_PROPERTY(PropertyInfo(Variant::DICTIONARY, "messages", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL),
			"_set_messages", "_get_messages");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "locale", PROPERTY_HINT_LOCALE_ID), "set_locale", "get_locale");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "plural_rules_override"), "set_plural_rules_override",
			"get_plural_rules_override");
}
