// ConfigFile: sections of key/value pairs read and written as INI-style text in the value text format.
#pragma once

#include "core/object/ref_counted.h"
#include "core/templates/hash_map.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"

class FileAccess;

class ConfigFile : public RefCounted {
	ZMCLASS(ConfigFile, RefCounted);

	HashMap<String, HashMap<String, Variant>> values;

	Error _internal_load(const String &p_path, Ref<FileAccess> p_file);
	Error _internal_save(Ref<FileAccess> p_file);
	Error _parse(const String &p_path, void *p_stream);
	// The saved text's pieces in order; `p_escape_sections` escapes "]" in section headers.
	template <typename Sink>
	void _emit(bool p_escape_sections, Sink &&p_sink) const;

protected:
	static void _bind_methods();

public:
	void set_value(const String &p_section, const String &p_key, const Variant &p_value);
	Variant get_value(const String &p_section, const String &p_key, const Variant &p_default = Variant()) const;
	bool has_section(const String &p_section) const;
	bool has_section_key(const String &p_section, const String &p_key) const;
	PackedStringArray get_sections() const;
	PackedStringArray get_section_keys(const String &p_section) const;
	void erase_section(const String &p_section);
	void erase_section_key(const String &p_section, const String &p_key);

	Error load(const String &p_path);
	Error parse(const String &p_data);
	Error save(const String &p_path);
	String encode_to_text() const;

	Error load_encrypted(const String &p_path, const Vector<uint8_t> &p_key);
	Error load_encrypted_pass(const String &p_path, const String &p_pass);
	Error save_encrypted(const String &p_path, const Vector<uint8_t> &p_key);
	Error save_encrypted_pass(const String &p_path, const String &p_pass);

	void clear();
};
