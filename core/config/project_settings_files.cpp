// ProjectSettings: reading and writing "project.binary" and the text settings files.
#include "core/config/project_settings.h"

#include "core/io/file_access.h"
#include "core/io/marshalls.h"
#include "core/variant/value_text_writer.h"
#include "core/variant/variant_format.h"
#include "core/variant/variant_parser.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int PROJECT_CONFIG_VERSION = 5;
// Where a custom entry without a setting of its name sorts: after every setting.
constexpr int32_t PROJECT_ORDER_OF_UNKNOWN = 0xFFFFFFF;

// Reads one length-prefixed block, refusing a length past the end of the file before allocating it.
Error project_read_block(const Ref<FileAccess> &p_file, Vector<uint8_t> &r_bytes) {
	const uint32_t length = p_file->get_32();
	if (p_file->eof_reached() || length > p_file->get_length() - p_file->get_position()) {
		return ERR_FILE_CORRUPT;
	}
	r_bytes.resize(length);
	if (length && p_file->get_buffer(r_bytes.ptrw(), length) != length) {
		return ERR_FILE_CORRUPT;
	}
	return OK;
}

String project_quoted_key(const String &p_key) {
	bool plain = !p_key.is_empty();
	for (int i = 0; i < p_key.length() && plain; i++) {
		const char32_t c = p_key[i];
		plain = c >= 33 && c <= 126 && c != '"' && c != ';' && c != '=' && c != '[' && c != ']';
	}
	if (plain) {
		return p_key;
	}
	return "\"" + p_key.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
}

std::pair<String, String> project_section_and_key(const String &p_name) {
	const int slash = p_name.find("/");
	if (slash == -1) {
		return { String(), p_name };
	}
	return { p_name.substr(0, slash), p_name.substr(slash + 1) };
}

} // namespace

// Sections by ascending code-point order of their names, each with its keys in save order.
struct ProjectSettings::SaveSections : std::map<String, Vector<String>> {};

Error ProjectSettings::_load_settings_binary(const String &p_path) {
	Error err;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, &err);
	if (err != OK) {
		return err;
	}
	uint8_t header[4];
	if (f->get_buffer(header, 4) != 4 || header[0] != 'E' || header[1] != 'C' || header[2] != 'F' || header[3] != 'G') {
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "Corrupted header in binary project.binary (not ECFG).");
	}
	const uint32_t count = f->get_32();
	for (uint32_t i = 0; i < count; i++) {
		Vector<uint8_t> key_bytes;
		Vector<uint8_t> value_bytes;
		if (project_read_block(f, key_bytes) != OK || project_read_block(f, value_bytes) != OK) {
			ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Truncated entry %d in binary project file '%s'.", i, p_path));
		}
		String key;
		key.append_utf8(reinterpret_cast<const char *>(key_bytes.ptr()), key_bytes.size());
		Variant value;
		const Error decoded = decode_variant(value, value_bytes.ptr(), value_bytes.size(), nullptr, true);
		ERR_CONTINUE_MSG(decoded != OK, vformat("Error decoding property: '%s'.", key));
		set(key, value);
	}
	return OK;
}

Error ProjectSettings::_load_settings_text(const String &p_path) {
	Error err;
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, &err);
	if (f.is_null()) {
		return ERR_FILE_NOT_FOUND;
	}
	VariantParser::StreamFile stream;
	stream.file = f;
	String section;
	int line = 0;
	int config_version = 0;
	while (true) {
		String assign;
		Variant value;
		VariantParser::ParsedTag next_tag;
		String error_text;
		err = VariantParser::parse_tag_or_assignment(&stream, line, error_text, next_tag, assign, value, nullptr, true);
		if (err == ERR_FILE_EOF) {
			convert_older_settings(config_version);
			return OK;
		}
		ERR_FAIL_COND_V_MSG(err != OK, err,
				vformat("Error parsing '%s' at line %d: %s File might be corrupted.", p_path, line, error_text));
		if (assign.is_empty()) {
			section = next_tag.name;
			continue;
		}
		if (section.is_empty() && assign == "config_version") {
			config_version = static_cast<int32_t>(int64_t(value));
			ERR_FAIL_COND_V_MSG(config_version > PROJECT_CONFIG_VERSION, ERR_FILE_CANT_OPEN,
					vformat("Can't open project at '%s', its `config_version` (%d) is from a more recent and "
							"incompatible version of the engine. Expected config version: %d.",
							p_path, config_version, PROJECT_CONFIG_VERSION));
			continue;
		}
		set(section.is_empty() ? assign : section + "/" + assign, value);
	}
}

Variant ProjectSettings::_saved_value(const String &p_name, const HashMap<String, Variant> &p_custom) const {
	if (const Variant *custom = p_custom.getptr(p_name)) {
		return *custom;
	}
	return get(p_name);
}

Error ProjectSettings::save_custom(const String &p_path, const HashMap<String, Variant> &p_custom,
		const Vector<String> &p_custom_features, bool p_merge_with_current) {
	ERR_FAIL_COND_V_MSG(p_path.is_empty(), ERR_INVALID_PARAMETER, "Project settings save path cannot be empty.");

	std::vector<std::pair<int32_t, String>> save_list;
	if (p_merge_with_current) {
		for (const KeyValue<StringName, SettingRecord> &E : props) {
			const String name = E.key;
			if (p_custom.has(name) || E.value.value.hash_compare(E.value.initial_value)) {
				continue;
			}
			save_list.push_back({ E.value.order, name });
		}
	}
	for (const KeyValue<String, Variant> &E : p_custom) {
		const SettingRecord *record = props.getptr(E.key);
		save_list.push_back({ record ? record->order : PROJECT_ORDER_OF_UNKNOWN, E.key });
	}
	std::sort(save_list.begin(), save_list.end());
	save_list.erase(std::unique(save_list.begin(), save_list.end()), save_list.end());

	SaveSections sections;
	for (const std::pair<int32_t, String> &E : save_list) {
		const std::pair<String, String> split = project_section_and_key(E.second);
		sections[split.first].push_back(split.second);
	}

	String features_text;
	for (int64_t i = 0; i < p_custom_features.size(); i++) {
		if (i > 0) {
			features_text += ",";
		}
		features_text += p_custom_features[i].strip_edges().replace("\"", "");
	}

	if (p_path.ends_with(".zemlo") || p_path.ends_with("override.cfg")) {
		return _save_settings_text(p_path, sections, p_custom, features_text);
	}
	if (p_path.ends_with(".binary")) {
		return _save_settings_binary(p_path, sections, p_custom, features_text);
	}
	ERR_FAIL_V_MSG(ERR_FILE_UNRECOGNIZED, vformat("Unknown config file format: '%s'.", p_path));
}

Error ProjectSettings::save() {
	const String path = resource_path.is_empty() ? String("project.zemlo") : resource_path.path_join("project.zemlo");
	return save_custom(path, HashMap<String, Variant>(), Vector<String>(), true);
}

Error ProjectSettings::_save_settings_binary(const String &p_path, const SaveSections &p_sections,
		const HashMap<String, Variant> &p_custom, const String &p_features_text) {
	Error err;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't save project.binary at '%s'.", p_path));

	const uint8_t magic[4] = { 'E', 'C', 'F', 'G' };
	file->store_buffer(magic, 4);
	uint32_t count = 0;
	for (const auto &E : p_sections) {
		count += E.second.size();
	}
	auto store_entry = [&file](const String &p_key, const Variant &p_value, bool p_full_objects) {
		int length = 0;
		Error encoded = encode_variant(p_value, nullptr, length, p_full_objects);
		if (encoded != OK) {
			return encoded;
		}
		Vector<uint8_t> buffer;
		buffer.resize(length);
		encoded = encode_variant(p_value, buffer.ptrw(), length, p_full_objects);
		if (encoded != OK) {
			return encoded;
		}
		file->store_pascal_string(p_key);
		file->store_32(static_cast<uint32_t>(length));
		file->store_buffer(buffer.ptr(), buffer.size());
		return OK;
	};
	if (!p_features_text.is_empty()) {
		file->store_32(count + 1);
		err = store_entry("_custom_features", p_features_text, false);
		ERR_FAIL_COND_V(err != OK, err);
	} else {
		file->store_32(count);
	}
	for (const auto &E : p_sections) {
		for (const String &key : E.second) {
			const String name = E.first.is_empty() ? key : E.first + "/" + key;
			err = store_entry(name, _saved_value(name, p_custom), true);
			ERR_FAIL_COND_V_MSG(err != OK, ERR_INVALID_DATA, "Error when trying to encode Variant.");
		}
	}
	return OK;
}

Error ProjectSettings::_save_settings_text(const String &p_path, const SaveSections &p_sections,
		const HashMap<String, Variant> &p_custom, const String &p_features_text) {
	Error err;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Couldn't save project.zemlo - %s.", p_path));

	file->store_line("; Engine configuration file.");
	file->store_line("; It's best edited using the editor UI and not directly,");
	file->store_line("; since the parameters that go here are not all obvious.");
	file->store_line(";");
	file->store_line("; Format:");
	file->store_line(";   [section] ; section goes between []");
	file->store_line(";   param=value ; assign values to parameters");
	file->store_line("");
	file->store_line("config_version=" + String::num_int64(PROJECT_CONFIG_VERSION));
	if (!p_features_text.is_empty()) {
		file->store_line("custom_features=\"" + p_features_text + "\"");
	}
	file->store_line("");

	bool first = true;
	for (const auto &E : p_sections) {
		if (!first) {
			file->store_line("");
		}
		first = false;
		if (!E.first.is_empty()) {
			file->store_line("[" + E.first + "]");
			file->store_line("");
		}
		for (const String &key : E.second) {
			const String name = E.first.is_empty() ? key : E.first + "/" + key;
			String text;
			ValueTextWriter::write_to_string(_saved_value(name, p_custom), text);
			file->store_line(project_quoted_key(key) + "=" + text);
		}
	}
	return OK;
}

void ProjectSettings::clear(const String &p_name) {
	ERR_FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	props.erase(p_name);
	_queue_changed(p_name);
}
