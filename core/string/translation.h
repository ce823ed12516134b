// Translation: the translated messages of one locale, found by source text and context.
#pragma once

#include "core/io/resource.h"
#include "core/object/zmvirtual.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

class Dictionary;
class PluralRules;

class Translation : public Resource {
	ZMCLASS(Translation, Resource);

public:
	// Saved under its own extension rather than "res".
	static void register_res_extension() { register_base_extension("translation", get_class_name_static()); }
	// Subclasses, optimized tables included, are saved as plain translations.
	String get_class_for_saving() const override { return "Translation"; }

	struct CatalogKey {
		// The empty name: the entry has no context.
		StringName context;
		StringName source;

		bool operator==(const CatalogKey &p_other) const {
			return context == p_other.context && source == p_other.source;
		}
	};

	struct CatalogKeyHasher {
		static uint32_t hash(const CatalogKey &p_key) {
			uint32_t hash = hash_murmur3_one_32(p_key.context.hash(), 0x7F07C65);
			hash = hash_murmur3_one_32(p_key.source.hash(), hash);
			return hash_fmix32(hash);
		}
	};

	// The forms of one message in plural-index order. There is always at least one; the first is kept
	// inline because most catalogues hold only singular messages, which then cost no extra allocation.
	struct MessageForms {
		StringName first;
		Vector<StringName> rest;

		int32_t size() const { return 1 + rest.size(); }
		const StringName &operator[](int32_t p_index) const { return p_index == 0 ? first : rest[p_index - 1]; }
	};

private:
	String locale = "en";
	// Insertion-ordered.
	HashMap<CatalogKey, MessageForms, CatalogKeyHasher> message_table;
	String plural_rules_override;
	mutable PluralRules *plural_rules_cache = nullptr;

	void _drop_plural_rules_cache() const;
	static void _check_for_incompatibility(const String &p_context, const String &p_source);

protected:
	static void _bind_methods();

	// A script or a native extension may answer lookups itself.
	ZMVIRTUAL_CONST(StringName, _get_message, StringName, StringName)
	ZMVIRTUAL_CONST(StringName, _get_plural_message, StringName, StringName, int32_t, StringName)

	PackedStringArray _get_message_list_bind() const { return _get_message_list(); }
	PackedStringArray _get_translated_message_list_bind() const;
	void _add_plural_message_bind(const StringName &p_source, const PackedStringArray &p_forms,
			const StringName &p_context);

public:
	virtual PackedStringArray _get_message_list() const;
	virtual Dictionary _get_messages() const;
	virtual void _set_messages(const Dictionary &p_messages);
	virtual void add_message(const StringName &p_source, const StringName &p_translated,
			const StringName &p_context = StringName());
	// What add_message does, for loaders that hold the texts already: checks them as they are
	// instead of converting the interned names back.
	void add_message_text(const String &p_source, const String &p_translated, const String &p_context);
	virtual void add_plural_message(const StringName &p_source, const Vector<String> &p_forms,
			const StringName &p_context = StringName());
	// The empty name when there is no entry.
	virtual StringName get_message(const StringName &p_source, const StringName &p_context = StringName()) const;
	virtual StringName get_plural_message(const StringName &p_source, const StringName &p_plural_source, int32_t p_n,
			const StringName &p_context = StringName()) const;
	virtual void erase_message(const StringName &p_source, const StringName &p_context = StringName());
	virtual void get_message_list(List<StringName> *r_messages) const;
	virtual int32_t get_message_count() const;
	virtual Vector<String> get_translated_message_list() const;

	// A capacity hint for loaders that know how many entries follow.
	// The table grows past three quarters full.
	void reserve_messages(int32_t p_count) { message_table.reserve(uint32_t(p_count) / 3 * 4 + 4); }

	void set_locale(const String &p_locale);
	const String &get_locale() const { return locale; }
	void set_plural_rules_override(const String &p_rules);
	String get_plural_rules_override() const { return plural_rules_override; }
	int32_t get_plural_form_count() const;
	// Built on first use from the override, else the locale's rule, else the English rule.
	PluralRules *resolve_plural_rules() const;

	Translation() = default;
	~Translation() override;
};
