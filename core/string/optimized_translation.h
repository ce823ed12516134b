// OptimizedTranslation: a compact read-only translation of hashed source texts and stored or Smaz-compressed texts.
#pragma once

#include "core/string/translation.h"

class OptimizedTranslation : public Translation {
	ZMCLASS(OptimizedTranslation, Translation);

	// Per slot: -1 or the word in bucket_table where the slot's bucket starts.
	PackedInt32Array hash_table;
	// Per bucket: count, seed, then per element: hash, offset, stored size, expanded size.
	PackedInt32Array bucket_table;
	PackedByteArray strings;

	struct Element {
		uint32_t hash = 0;
		uint32_t offset = 0;
		uint32_t stored_size = 0;
		uint32_t expanded_size = 0;
	};

	// False when the bucket does not lie wholly inside bucket_table.
	bool _bucket_at(int32_t p_slot_value, uint32_t &r_count, uint32_t &r_seed) const;
	Element _element_at(int32_t p_slot_value, uint32_t p_index) const;
	// False when the element points outside strings or does not expand to its length.
	bool _decode(const Element &p_element, String &r_text) const;

	void _generate_compat(const Ref<Translation> &p_from) { generate(p_from); }

protected:
	static void _bind_methods();
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;

public:
	static uint32_t string_hash(uint32_t p_start, const char *p_bytes);

	PackedStringArray _get_message_list() const override;
	StringName get_message(const StringName &p_source, const StringName &p_context = StringName()) const override;
	StringName get_plural_message(const StringName &p_source, const StringName &p_plural_source, int32_t p_n,
			const StringName &p_context = StringName()) const override;
	void get_message_list(List<StringName> *r_messages) const override;
	int32_t get_message_count() const override;
	Vector<String> get_translated_message_list() const override;

	// Building tables from a catalogue is not part of the runtime: nothing changes.
	bool generate(const Ref<Translation> &p_from);
};
