// ConfigFile: ordered sections, the text layout, and reading through the value format's tag reader.
#include "core/io/config_file.h"

#include "core/io/file_access.h"
#include "core/io/file_access_encrypted.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/string/string_builder.h"
#include "core/variant/value_text_writer.h"
#include "core/variant/variant_format.h"
#include "core/variant/variant_parser.h"

void ConfigFile::set_value(const String &p_section, const String &p_key, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		HashMap<String, Variant> *section = values.getptr(p_section);
		if (!section) {
			return;
		}
		section->erase(p_key);
		if (section->is_empty()) {
			values.erase(p_section);
		}
		return;
	}
	if (!values.has(p_section)) {
		// Keys without a section come first in the text.
		values.insert(p_section, HashMap<String, Variant>(), p_section.is_empty());
	}
	values[p_section][p_key] = p_value;
}

Variant ConfigFile::get_value(const String &p_section, const String &p_key, const Variant &p_default) const {
	const HashMap<String, Variant> *section = values.getptr(p_section);
	const Variant *value = section ? section->getptr(p_key) : nullptr;
	if (value) {
		return *value;
	}
	ERR_FAIL_COND_V_MSG(p_default.get_type() == Variant::NIL, Variant(),
			vformat("Couldn't find the given section \"%s\" and key \"%s\", and no default was given.", p_section,
					p_key));
	return p_default;
}

bool ConfigFile::has_section(const String &p_section) const {
	return values.has(p_section);
}

bool ConfigFile::has_section_key(const String &p_section, const String &p_key) const {
	const HashMap<String, Variant> *section = values.getptr(p_section);
	return section && section->has(p_key);
}

PackedStringArray ConfigFile::get_sections() const {
	PackedStringArray names;
	for (const KeyValue<String, HashMap<String, Variant>> &section : values) {
		names.push_back(section.key);
	}
	return names;
}

PackedStringArray ConfigFile::get_section_keys(const String &p_section) const {
	const HashMap<String, Variant> *section = values.getptr(p_section);
	ERR_FAIL_NULL_V_MSG(section, PackedStringArray(),
			vformat("Cannot get keys from nonexistent section \"%s\".", p_section));
	PackedStringArray keys;
	for (const KeyValue<String, Variant> &entry : *section) {
		keys.push_back(entry.key);
	}
	return keys;
}

void ConfigFile::erase_section(const String &p_section) {
	ERR_FAIL_COND_MSG(!values.has(p_section), vformat("Cannot erase nonexistent section \"%s\".", p_section));
	values.erase(p_section);
}

void ConfigFile::erase_section_key(const String &p_section, const String &p_key) {
	HashMap<String, Variant> *section = values.getptr(p_section);
	ERR_FAIL_NULL_MSG(section,
			vformat("Cannot erase key \"%s\" from nonexistent section \"%s\".", p_key, p_section));
	ERR_FAIL_COND_MSG(!section->has(p_key),
			vformat("Cannot erase nonexistent key \"%s\" from section \"%s\".", p_key, p_section));
	section->erase(p_key);
	if (section->is_empty()) {
		values.erase(p_section);
	}
}

template <typename Sink>
void ConfigFile::_emit(bool p_escape_sections, Sink &&p_sink) const {
	bool first = true;
	for (const KeyValue<String, HashMap<String, Variant>> &section : values) {
		if (!first) {
			p_sink("\n");
		}
		first = false;
		if (!section.key.is_empty()) {
			const String name = p_escape_sections ? section.key.replace("]", "\\]") : section.key;
			p_sink("[" + name + "]\n\n");
		}
		for (const KeyValue<String, Variant> &entry : section.value) {
			String text;
			ValueTextWriter::write_to_string(entry.value, text, nullptr, nullptr, true);
			p_sink(entry.key.property_name_encode() + "=" + text + "\n");
		}
	}
}

String ConfigFile::encode_to_text() const {
	StringBuilder builder;
	_emit(false, [&builder](const String &p_piece) { builder.append(p_piece); });
	return builder.as_string();
}

Error ConfigFile::_internal_save(Ref<FileAccess> p_file) {
	bool written = true;
	_emit(true, [&](const String &p_piece) { written = p_file->store_string(p_piece) && written; });
	return written ? OK : ERR_FILE_CANT_WRITE;
}

Error ConfigFile::save(const String &p_path) {
	Error err;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	if (err != OK) {
		return err;
	}
	err = _internal_save(file);
	file->flush();
	// Buffered bytes that could not be written show up only now.
	if (err == OK && file->get_error() != OK && file->get_error() != ERR_FILE_EOF) {
		err = ERR_FILE_CANT_WRITE;
	}
	return err;
}

namespace {

// Opens the path in the mode and wraps it in an encrypted file that `p_open` sets up.
template <typename Open>
Error config_file_open_encrypted(const String &p_path, int p_mode_flags, Ref<FileAccessEncrypted> &r_file,
		Open &&p_open) {
	Error err;
	Ref<FileAccess> file = FileAccess::open(p_path, p_mode_flags, &err);
	if (err != OK) {
		return err;
	}
	r_file.instantiate();
	return p_open(r_file, file);
}

} // namespace

Error ConfigFile::save_encrypted(const String &p_path, const Vector<uint8_t> &p_key) {
	Ref<FileAccessEncrypted> fae;
	const Error err = config_file_open_encrypted(p_path, FileAccess::WRITE, fae,
			[&](Ref<FileAccessEncrypted> &r_fae, const Ref<FileAccess> &p_file) {
				return r_fae->open_and_parse(p_file, p_key, FileAccessEncrypted::MODE_WRITE_AES256);
			});
	return err == OK ? _internal_save(fae) : err;
}

Error ConfigFile::save_encrypted_pass(const String &p_path, const String &p_pass) {
	Ref<FileAccessEncrypted> fae;
	const Error err = config_file_open_encrypted(p_path, FileAccess::WRITE, fae,
			[&](Ref<FileAccessEncrypted> &r_fae, const Ref<FileAccess> &p_file) {
				return r_fae->open_and_parse_password(p_file, p_pass, FileAccessEncrypted::MODE_WRITE_AES256);
			});
	return err == OK ? _internal_save(fae) : err;
}

Error ConfigFile::_parse(const String &p_path, void *p_stream) {
	VariantParser::Stream *stream = static_cast<VariantParser::Stream *>(p_stream);
	int line = 0;
	String section;
	String error_text;
	while (true) {
		VariantParser::ParsedTag tag;
		String assign;
		Variant value;
		const Error err =
				VariantParser::parse_tag_or_assignment(stream, line, error_text, tag, assign, value, nullptr, true);
		if (err == ERR_FILE_EOF) {
			return OK;
		}
		if (err != OK) {
			ERR_PRINT(vformat("ConfigFile parse error at %s:%d: %s.", p_path, line, error_text));
			return err;
		}
		if (!assign.is_empty()) {
			set_value(section, assign, value);
		} else if (!tag.name.is_empty()) {
			section = tag.name.replace("\\]", "]");
		}
	}
}

Error ConfigFile::_internal_load(const String &p_path, Ref<FileAccess> p_file) {
	VariantParser::StreamFile stream;
	stream.file = p_file;
	return _parse(p_path, &stream);
}

Error ConfigFile::load(const String &p_path) {
	Error err;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	if (file.is_null()) {
		return err;
	}
	return _internal_load(p_path, file);
}

Error ConfigFile::load_encrypted(const String &p_path, const Vector<uint8_t> &p_key) {
	Ref<FileAccessEncrypted> fae;
	const Error err = config_file_open_encrypted(p_path, FileAccess::READ, fae,
			[&](Ref<FileAccessEncrypted> &r_fae, const Ref<FileAccess> &p_file) {
				return r_fae->open_and_parse(p_file, p_key, FileAccessEncrypted::MODE_READ);
			});
	return err == OK ? _internal_load(p_path, fae) : err;
}

Error ConfigFile::load_encrypted_pass(const String &p_path, const String &p_pass) {
	Ref<FileAccessEncrypted> fae;
	const Error err = config_file_open_encrypted(p_path, FileAccess::READ, fae,
			[&](Ref<FileAccessEncrypted> &r_fae, const Ref<FileAccess> &p_file) {
				return r_fae->open_and_parse_password(p_file, p_pass, FileAccessEncrypted::MODE_READ);
			});
	return err == OK ? _internal_load(p_path, fae) : err;
}

Error ConfigFile::parse(const String &p_data) {
	VariantParser::StreamString stream;
	stream.text = p_data;
	return _parse("<string>", &stream);
}

void ConfigFile::clear() {
	values.clear();
}

void ConfigFile::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_value", "section", "key", "value"), &ConfigFile::set_value);
	ClassDB::bind_method(D_METHOD("get_value", "section", "key", "default"), &ConfigFile::get_value, DEFVAL(Variant()));
	ClassDB::bind_method(D_METHOD("has_section", "section"), &ConfigFile::has_section);
	ClassDB::bind_method(D_METHOD("has_section_key", "section", "key"), &ConfigFile::has_section_key);
	ClassDB::bind_method(D_METHOD("get_sections"), &ConfigFile::get_sections);
	ClassDB::bind_method(D_METHOD("get_section_keys", "section"), &ConfigFile::get_section_keys);
	ClassDB::bind_method(D_METHOD("erase_section", "section"), &ConfigFile::erase_section);
	ClassDB::bind_method(D_METHOD("erase_section_key", "section", "key"), &ConfigFile::erase_section_key);
	ClassDB::bind_method(D_METHOD("load", "path"), &ConfigFile::load);
	ClassDB::bind_method(D_METHOD("parse", "data"), &ConfigFile::parse);
	ClassDB::bind_method(D_METHOD("save", "path"), &ConfigFile::save);
	ClassDB::bind_method(D_METHOD("encode_to_text"), &ConfigFile::encode_to_text);
	ClassDB::bind_method(D_METHOD("load_encrypted", "path", "key"), &ConfigFile::load_encrypted);
	ClassDB::bind_method(D_METHOD("load_encrypted_pass", "path", "password"), &ConfigFile::load_encrypted_pass);
	ClassDB::bind_method(D_METHOD("save_encrypted", "path", "key"), &ConfigFile::save_encrypted);
	ClassDB::bind_method(D_METHOD("save_encrypted_pass", "path", "password"), &ConfigFile::save_encrypted_pass);
	ClassDB::bind_method(D_METHOD("clear"), &ConfigFile::clear);
}
