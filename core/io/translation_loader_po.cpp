// TranslationLoaderPO: the PO text reader, the MO reader and the header both share.
#include "core/io/translation_loader_po.h"

#include "core/io/file_access.h"
#include "core/os/error_macros.h"
#include "core/string/translation.h"
#include "core/variant/variant_format.h"

#include <cstring>

namespace translation_loader_po {

constexpr uint32_t MO_MAGIC = 0x950412DE;

void take_plural_rule(Translation &r_translation, const String &p_config) {
	const int start = p_config.find("Plural-Forms");
	if (start == -1) {
		return;
	}
	const int end = p_config.find("\n", start);
	r_translation.set_plural_rules_override(p_config.substr(start, end == -1 ? -1 : end - start));
}

// The locale comes from the header's Language (or X-Language) line; a later one wins.
bool apply_header(Translation &r_translation, const String &p_config, const String &p_path) {
	ERR_FAIL_COND_V_MSG(p_config.is_empty(), false, vformat("No config found in file: '%s'.", p_path));
	for (const String &piece : p_config.split("\n")) {
		const String line = piece.strip_edges();
		const int colon = line.find_char(':');
		if (colon == -1) {
			continue;
		}
		const String key = line.substr(0, colon).strip_edges();
		if (key == "X-Language" || key == "Language") {
			r_translation.set_locale(line.substr(colon + 1).strip_edges());
		}
	}
	return true;
}

uint32_t read_u32_le(const uint8_t *p_bytes) {
	return uint32_t(p_bytes[0]) | uint32_t(p_bytes[1]) << 8 | uint32_t(p_bytes[2]) << 16 | uint32_t(p_bytes[3]) << 24;
}

struct MoString {
	const uint8_t *bytes = nullptr;
	uint32_t length = 0;
};

// A table entry whose string does not lie wholly inside the file is refused before anything is read.
bool mo_string_at(const PackedByteArray &p_file, uint64_t p_table, uint32_t p_index, MoString &r_string) {
	const uint64_t entry = p_table + uint64_t(p_index) * 8;
	const uint64_t size = uint64_t(p_file.size());
	if (entry + 8 > size) {
		return false;
	}
	r_string.length = read_u32_le(p_file.ptr() + entry);
	const uint32_t offset = read_u32_le(p_file.ptr() + entry + 4);
	if (uint64_t(offset) + r_string.length > size) {
		return false;
	}
	r_string.bytes = p_file.ptr() + offset;
	return true;
}

String decode_mo_text(const uint8_t *p_bytes, size_t p_length) {
	return String::utf8(reinterpret_cast<const char *>(p_bytes), int(p_length));
}

// False for an entry with an empty msgid: the header.
bool store_mo_entry(Translation &r_translation, const MoString &p_id, const MoString &p_text) {
	String context;
	String id;
	String plural_id;
	bool id_seen = false;
	size_t start = 0;
	// The terminating position counts as a NUL.
	for (size_t j = 0; j <= p_id.length; j++) {
		const uint8_t byte = j < p_id.length ? p_id.bytes[j] : 0;
		if (byte == 0x04) {
			context = decode_mo_text(p_id.bytes, j);
			start = j + 1;
		} else if (byte == 0) {
			const String piece = decode_mo_text(p_id.bytes + start, j - start);
			if (id_seen) {
				plural_id = piece;
			} else {
				id = piece;
				id_seen = true;
			}
			start = j + 1;
		}
	}
	if (id.is_empty()) {
		return false;
	}
	Vector<String> pieces;
	start = 0;
	for (size_t j = 0; j <= p_text.length; j++) {
		if (j < p_text.length && p_text.bytes[j] != 0) {
			continue;
		}
		const String piece = decode_mo_text(p_text.bytes + start, j - start);
		start = j + 1;
		if (plural_id.is_empty()) {
			r_translation.add_message_text(id, piece, context);
		} else {
			pieces.push_back(piece);
		}
	}
	if (!plural_id.is_empty() && !pieces.is_empty()) {
		r_translation.add_plural_message(id, pieces, context);
	}
	return true;
}

bool read_mo(Translation &r_translation, const PackedByteArray &p_file, const String &p_path) {
	ERR_FAIL_COND_V_MSG(p_file.size() < 20, false, vformat("Corrupt MO file %s: the header is truncated.", p_path));
	const uint8_t *bytes = p_file.ptr();
	const uint16_t major = uint16_t(bytes[4] | bytes[5] << 8);
	const uint16_t minor = uint16_t(bytes[6] | bytes[7] << 8);
	ERR_FAIL_COND_V_MSG(major > 1, false, vformat("Unsupported MO file %s, version %d.%d.", p_path, major, minor));
	const uint32_t count = read_u32_le(bytes + 8);
	const uint32_t id_table = read_u32_le(bytes + 12);
	const uint32_t text_table = read_u32_le(bytes + 16);
	// Only a count whose tables fit in the file is worth reserving for.
	if (uint64_t(count) * 8 <= uint64_t(p_file.size())) {
		r_translation.reserve_messages(int32_t(count));
	}
	String config;
	for (uint32_t i = 0; i < count; i++) {
		MoString id;
		MoString text;
		if (!mo_string_at(p_file, id_table, i, id) || !mo_string_at(p_file, text_table, i, text)) {
			ERR_FAIL_V_MSG(false, vformat("Corrupt MO file %s: string %d lies outside the file.", p_path, int64_t(i)));
		}
		if (store_mo_entry(r_translation, id, text)) {
			continue;
		}
		config = decode_mo_text(text.bytes, text.length);
		take_plural_rule(r_translation, config);
	}
	return apply_header(r_translation, config, p_path);
}

enum PoStatus {
	STATUS_NONE,
	STATUS_READING_ID,
	STATUS_READING_STRING,
	STATUS_READING_CONTEXT,
	STATUS_READING_PLURAL,
};

class PoReader {
	Translation &translation;
	const Ref<FileAccess> &file;
	const String path;

	PoStatus status = STATUS_NONE;
	String context_text;
	String id_text;
	String string_text;
	Vector<String> plural_texts;
	int plural_index = -1;
	int plural_forms = 0;
	String config;
	bool fuzzy_pending = false;
	bool fuzzy_entry = false;
	bool context_seen = false;
	int line_number = 1;

	String where() const { return vformat("%s:%d", path, line_number); }

	bool store_pending() {
		if (status == STATUS_READING_PLURAL) {
			ERR_FAIL_COND_V_MSG(plural_index != plural_forms - 1, false,
					vformat("Number of 'msgstr[]' doesn't match with number of plural forms: %s.", where()));
			translation.add_plural_message(id_text, plural_texts, context_text);
		} else if (status == STATUS_READING_STRING) {
			translation.add_message_text(id_text, string_text, context_text);
		}
		return true;
	}

	bool on_msgctxt() {
		ERR_FAIL_COND_V_MSG(status != STATUS_READING_STRING && status != STATUS_READING_PLURAL, false,
				vformat("Unexpected 'msgctxt', was expecting 'msgid_plural' or 'msgstr' before 'msgctxt' while "
						"parsing: %s.",
						where()));
		if (!fuzzy_entry && !id_text.is_empty() && !store_pending()) {
			return false;
		}
		context_text = String();
		status = STATUS_READING_CONTEXT;
		context_seen = true;
		return true;
	}

	bool on_msgid_plural() {
		ERR_FAIL_COND_V_MSG(plural_forms == 0, false,
				vformat("PO file uses 'msgid_plural' but 'Plural-Forms' is invalid or missing in header: %s.", where()));
		ERR_FAIL_COND_V_MSG(status != STATUS_READING_ID, false,
				vformat("Unexpected 'msgid_plural', was expecting 'msgid' before 'msgid_plural' while parsing: %s.",
						where()));
		plural_texts.clear();
		plural_texts.resize(plural_forms);
		plural_index = -1;
		status = STATUS_READING_PLURAL;
		return true;
	}

	bool on_msgid() {
		ERR_FAIL_COND_V_MSG(status == STATUS_READING_ID, false,
				vformat("Unexpected 'msgid', was expecting 'msgstr' while parsing: %s.", where()));
		if (!id_text.is_empty()) {
			if (!fuzzy_entry && !context_seen && !store_pending()) {
				return false;
			}
		} else if (config.is_empty()) {
			config = string_text;
			take_plural_rule(translation, config);
			// Only a header's own rule gives the count: without one, plural entries are refused.
			if (config.find("Plural-Forms") != -1) {
				plural_forms = translation.get_plural_form_count();
			}
		}
		status = STATUS_READING_ID;
		if (!context_seen) {
			context_text = String();
		}
		context_seen = false;
		id_text = String();
		string_text = String();
		fuzzy_entry = fuzzy_pending;
		fuzzy_pending = false;
		return true;
	}

	bool on_msgstr_form() {
		ERR_FAIL_COND_V_MSG(status != STATUS_READING_PLURAL, false,
				vformat("Unexpected 'msgstr[]', was expecting 'msgid_plural' before 'msgstr[]' while parsing: %s.",
						where()));
		plural_index++;
		return true;
	}

	bool on_msgstr() {
		ERR_FAIL_COND_V_MSG(status != STATUS_READING_ID, false,
				vformat("Unexpected 'msgstr', was expecting 'msgid' before 'msgstr' while parsing: %s.", where()));
		status = STATUS_READING_STRING;
		return true;
	}

	// Cuts a leading keyword and its handler's checks; false after a report.
	bool take_keywords(String &r_line) {
		struct Keyword {
			const char *text;
			int cut;
			bool (PoReader::*handler)();
		};
		static const Keyword keywords[] = {
			{ "msgctxt", 7, &PoReader::on_msgctxt },
			{ "msgid_plural", 12, &PoReader::on_msgid_plural },
			{ "msgid", 5, &PoReader::on_msgid },
			{ "msgstr[", 9, &PoReader::on_msgstr_form },
			{ "msgstr", 6, &PoReader::on_msgstr },
		};
		// msgid_plural excludes msgid, and msgstr[ excludes msgstr.
		bool skip_next = false;
		for (const Keyword &keyword : keywords) {
			if (skip_next) {
				skip_next = false;
				continue;
			}
			if (!r_line.begins_with(keyword.text)) {
				continue;
			}
			if (!(this->*keyword.handler)()) {
				return false;
			}
			r_line = r_line.substr(keyword.cut).strip_edges();
			skip_next = keyword.handler == &PoReader::on_msgid_plural || keyword.handler == &PoReader::on_msgstr_form;
		}
		return true;
	}

	bool append_quoted(const String &p_line) {
		ERR_FAIL_COND_V_MSG(!p_line.begins_with("\"") || status == STATUS_NONE, false,
				vformat("Invalid line '%s' while parsing: %s.", p_line, where()));
		const String body = p_line.substr(1);
		int end = -1;
		bool escaped = false;
		for (int i = 0; i < body.length(); i++) {
			if (escaped) {
				escaped = false;
			} else if (body[i] == '\\') {
				escaped = true;
			} else if (body[i] == '"') {
				end = i;
				break;
			}
		}
		ERR_FAIL_COND_V_MSG(end == -1, false,
				vformat("Expected '\"' at end of message while parsing: %s.", where()));
		const String text = body.substr(0, end).c_unescape();
		switch (status) {
			case STATUS_READING_ID:
				id_text += text;
				break;
			case STATUS_READING_STRING:
				string_text += text;
				break;
			case STATUS_READING_CONTEXT:
				context_text += text;
				break;
			case STATUS_READING_PLURAL:
				if (plural_index >= 0) {
					ERR_FAIL_COND_V_MSG(plural_index >= plural_forms, false,
							vformat("Unexpected plural form while parsing: %s.", where()));
					plural_texts.write[plural_index] += text;
				}
				break;
			case STATUS_NONE:
				break;
		}
		return true;
	}

	bool final_store() {
		if (status == STATUS_READING_PLURAL) {
			if (!fuzzy_entry && !id_text.is_empty()) {
				return store_pending();
			}
		} else if (status == STATUS_READING_STRING) {
			if (!id_text.is_empty() && !fuzzy_entry) {
				translation.add_message_text(id_text, string_text, context_text);
			} else if (id_text.is_empty() && config.is_empty()) {
				config = string_text;
			}
		}
		return true;
	}

public:
	PoReader(Translation &r_translation, const Ref<FileAccess> &p_file) :
			translation(r_translation), file(p_file), path(p_file->get_path()) {}

	bool read() {
		while (true) {
			String line = file->get_line().strip_edges();
			const bool at_end = file->eof_reached();
			if (at_end && line.is_empty()) {
				const bool incomplete = status == STATUS_READING_ID || status == STATUS_READING_CONTEXT ||
						(status == STATUS_READING_PLURAL && plural_index != plural_forms - 1);
				ERR_FAIL_COND_V_MSG(incomplete, false,
						vformat("Unexpected EOF while reading PO file at: %s.", where()));
				break;
			}
			if (!take_keywords(line)) {
				return false;
			}
			if (line.is_empty() || line.begins_with("#")) {
				if (line.find("fuzzy") != -1) {
					fuzzy_pending = true;
				}
				line_number++;
				if (at_end) {
					break;
				}
				continue;
			}
			if (!append_quoted(line)) {
				return false;
			}
			line_number++;
			if (at_end) {
				break;
			}
		}
		if (!final_store()) {
			return false;
		}
		return apply_header(translation, config, path);
	}
};

} // namespace translation_loader_po

using namespace translation_loader_po;

Ref<Resource> TranslationLoaderPO::load_translation(const Ref<FileAccess> &p_file, Error *r_error) {
	if (r_error != nullptr) {
		*r_error = ERR_FILE_CORRUPT;
	}
	ERR_FAIL_COND_V(p_file.is_null(), Ref<Resource>());
	Ref<Translation> translation;
	translation.instantiate();
	const String path = p_file->get_path();

	const uint32_t magic = p_file->get_32();
	bool loaded = false;
	if (magic == MO_MAGIC) {
		p_file->seek(0);
		const PackedByteArray bytes = p_file->get_buffer(int64_t(p_file->get_length()));
		loaded = read_mo(*translation.ptr(), bytes, path);
	} else {
		p_file->seek(0);
		loaded = PoReader(*translation.ptr(), p_file).read();
	}
	if (!loaded) {
		return Ref<Resource>();
	}
	if (r_error != nullptr) {
		*r_error = OK;
	}
	return translation;
}

Ref<Resource> TranslationLoaderPO::load(const String &p_path, const String &, Error *r_error, bool, float *,
		CacheMode) {
	if (r_error != nullptr) {
		*r_error = ERR_CANT_OPEN;
	}
	const Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_V_MSG(file.is_null(), Ref<Resource>(), vformat("Cannot open file '%s'.", p_path));
	return load_translation(file, r_error);
}

void TranslationLoaderPO::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("po");
	p_extensions->push_back("mo");
}

bool TranslationLoaderPO::handles_type(const String &p_type) const {
	return p_type == "Translation";
}

String TranslationLoaderPO::get_resource_type(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	return extension == "po" || extension == "mo" ? String("Translation") : String();
}

int64_t TranslationLoaderPO::get_resource_uid(const String &) const {
	return -1;
}

bool TranslationLoaderPO::has_custom_uid_support() const {
	return true;
}
