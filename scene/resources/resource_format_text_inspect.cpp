// Text resource files inspected without loading: dependencies, classes, header fields, and rewrites.
#include "scene/resources/resource_format_text.h"

#include "core/config/project_settings.h"
#include "core/io/resource_uid.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

namespace {

String text_inspect_localize(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path.simplify_path();
}

String text_inspect_uid_part(ResourceUID::ID p_uid) {
	if (p_uid == ResourceUID::INVALID_ID) {
		return String();
	}
	return " uid=\"" + ResourceUID::id_to_text(p_uid) + "\"";
}

Error text_inspect_skip_token(VariantParser::Stream *p_stream, int &r_line, String &r_err_str,
		const char *p_first_message) {
	VariantParser::TextToken token;
	VariantParser::get_token(p_stream, token, r_line, r_err_str);
	if (token.kind != VariantParser::TOKEN_NUMBER && token.kind != VariantParser::TOKEN_STRING) {
		r_err_str = p_first_message;
		return ERR_PARSE_ERROR;
	}
	VariantParser::get_token(p_stream, token, r_line, r_err_str);
	if (token.kind != VariantParser::TOKEN_PAREN_CLOSE) {
		r_err_str = "Expected ')'";
		return ERR_PARSE_ERROR;
	}
	return OK;
}

} // namespace

Error TextResourceParser::_parse_ext_resource_dummy(void *, VariantParser::Stream *p_stream, Ref<Resource> &,
		int &r_line, String &r_err_str) {
	return text_inspect_skip_token(p_stream, r_line, r_err_str,
			"Expected number (old style sub-resource index) or String (ext-resource ID)");
}

Error TextResourceParser::_parse_sub_resource_dummy(void *, VariantParser::Stream *p_stream, Ref<Resource> &,
		int &r_line, String &r_err_str) {
	return text_inspect_skip_token(p_stream, r_line, r_err_str,
			"Expected number (old style) or string (sub-resource index)");
}

void TextResourceParser::get_dependencies(Ref<FileAccess> p_file, List<String> *p_dependencies, bool p_add_types) {
	open_file(p_file, false);
	skip_resource_references = true;
	ERR_FAIL_COND(error != OK);
	while (pending_tag.name == "ext_resource") {
		const HashMap<String, Variant> &fields = pending_tag.attributes;
		if (!fields.has("type")) {
			_fail(ERR_FILE_CORRUPT, "Missing 'type' in external resource tag");
			return;
		}
		if (!fields.has("id")) {
			_fail(ERR_FILE_CORRUPT, "Missing 'id' in external resource tag");
			return;
		}
		String path = fields.has("path") ? String(fields["path"]) : String(Variant());
		const String type = fields["type"];
		String fallback;
		const ResourceUID::ID uid =
				fields.has("uid") ? ResourceUID::text_to_id(fields["uid"]) : ResourceUID::INVALID_ID;
		if (uid != ResourceUID::INVALID_ID) {
			fallback = path;
			path = ResourceUID::id_to_text(uid);
		} else if (path.find("://") == -1 && path.is_relative_path()) {
			path = text_inspect_localize(local_path.get_base_dir().path_join(path));
		}
		if (p_add_types) {
			path += "::" + type;
		}
		if (!fallback.is_empty()) {
			if (!p_add_types) {
				path += "::";
			}
			path += "::" + fallback;
		}
		p_dependencies->push_back(path);
		error_message = String();
		const Error err = VariantParser::parse_next_tag(&stream, line, error_message, pending_tag, &reference_callbacks);
		if (err != OK) {
			print_line(error_message + " - " + int_to_string(line));
			_fail(ERR_FILE_CORRUPT, "Unexpected end of file");
			return;
		}
	}
}

Error TextResourceParser::rename_dependencies(Ref<FileAccess> p_file, const String &p_path,
		const HashMap<String, String> &p_map) {
	open_file(p_file, true);
	ERR_FAIL_COND_V(error != OK, error);
	skip_resource_references = true;
	const String base = local_path.get_base_dir();
	uint64_t tag_end = file->get_position();
	Ref<FileAccess> writer;
	while (true) {
		error_message = String();
		if (VariantParser::parse_next_tag(&stream, line, error_message, pending_tag) != OK) {
			writer.unref();
			error = ERR_FILE_CORRUPT;
			ERR_FAIL_V(error);
		}
		if (pending_tag.name != "ext_resource") {
			if (writer.is_null()) {
				return OK;
			}
			break;
		}
		if (writer.is_null()) {
			writer = FileAccess::open(p_path + ".depren", FileAccess::WRITE);
			if (writer.is_null()) {
				error = ERR_CANT_CREATE;
				ERR_FAIL_V_MSG(ERR_CANT_CREATE, "Cannot open the temporary file of a dependency rename.");
			}
			if (header_uid == ResourceUID::INVALID_ID) {
				header_uid = ResourceSaver::get_resource_id_for_path(p_path);
			}
			if (is_scene_file) {
				writer->store_line("[zm_scene format=" + int_to_string(format_version) + text_inspect_uid_part(header_uid) + "]\n");
			} else {
				String header = "[zm_resource type=\"" + main_type + "\" ";
				if (!main_script_class.is_empty()) {
					header += "script_class=\"" + main_script_class + "\" ";
				}
				writer->store_line(header + "format=" + int_to_string(format_version) + text_inspect_uid_part(header_uid) + "]\n");
			}
		}
		const HashMap<String, Variant> &fields = pending_tag.attributes;
		if (!fields.has("path") || !fields.has("id") || !fields.has("type")) {
			writer.unref();
			error = ERR_FILE_CORRUPT;
			ERR_FAIL_V(error);
		}
		String path = fields["path"];
		const String id = fields["id"];
		const String type = fields["type"];
		if (fields.has("uid")) {
			const ResourceUID::ID uid = ResourceUID::text_to_id(fields["uid"]);
			if (uid != ResourceUID::INVALID_ID && ResourceUID::get_singleton()->has_id(uid)) {
				path = ResourceUID::get_singleton()->get_id_path(uid);
			}
		}
		bool relative = false;
		if (!path.begins_with("res://")) {
			path = base.path_join(path).simplify_path();
			relative = true;
		}
		if (const String *renamed = p_map.getptr(path)) {
			path = *renamed;
		}
		if (relative) {
			path = base.relative_path_to_file(path);
		}
		String text = "[ext_resource type=\"" + type + "\"";
		const ResourceUID::ID uid = ResourceSaver::get_resource_id_for_path(path);
		if (uid != ResourceUID::INVALID_ID) {
			text += " uid=\"" + ResourceUID::id_to_text(uid) + "\"";
		}
		writer->store_line(text + " path=\"" + path + "\" id=\"" + id + "\"]");
		tag_end = file->get_position();
	}
	file->seek(tag_end);
	uint8_t block[2048];
	uint64_t count = file->get_buffer(block, sizeof(block));
	ERR_FAIL_COND_V_MSG(uint32_t(count) == UINT32_MAX, ERR_CANT_CREATE, "Failed to allocate memory for buffer.");
	ERR_FAIL_COND_V(count == 0, ERR_FILE_CORRUPT);
	if (block[0] == '\n') {
		writer->store_buffer(block + 1, count - 1);
	} else {
		writer->store_buffer(block, count);
	}
	while (!file->eof_reached()) {
		count = file->get_buffer(block, sizeof(block));
		writer->store_buffer(block, count);
	}
	return writer->get_error() == OK ? OK : ERR_CANT_CREATE;
}

Error TextResourceParser::get_classes_used(HashMap<StringName, bool> *r_classes) {
	if (error != OK) {
		return error;
	}
	skip_resource_references = true;
	VariantParser::ResourceResolver placeholders;
	placeholders.context = this;
	placeholders.resolve_ext_resource = &TextResourceParser::_parse_ext_resource_dummy;
	placeholders.resolve_sub_resource = &TextResourceParser::_parse_sub_resource_dummy;
	while (pending_tag.name == "ext_resource") {
		error_message = String();
		const Error err = VariantParser::parse_next_tag(&stream, line, error_message, pending_tag, &placeholders);
		if (err != OK) {
			error = err;
			_printerr();
			return err;
		}
	}
	const auto skip_section = [&](bool p_tolerate_missing) -> Error {
		while (true) {
			String key;
			Variant value;
			pending_tag.name = String();
			error_message = String();
			const Error err = VariantParser::parse_tag_or_assignment(&stream, line, error_message, pending_tag, key,
					value, &placeholders);
			if (err == ERR_FILE_EOF) {
				return ERR_FILE_EOF;
			}
			if (err != OK && !(p_tolerate_missing && err == ERR_FILE_MISSING_DEPENDENCIES)) {
				error = err;
				_printerr();
				return err;
			}
			if (!key.is_empty()) {
				continue;
			}
			if (!pending_tag.name.is_empty()) {
				return OK;
			}
			return _fail(ERR_FILE_CORRUPT, "Premature end of file while parsing [sub_resource]");
		}
	};
	while (pending_tag.name == "sub_resource" || pending_tag.name == "resource") {
		if (pending_tag.name == "sub_resource") {
			if (!pending_tag.attributes.has("type")) {
				return _fail(ERR_FILE_CORRUPT, "Missing 'type' in external resource tag");
			}
			r_classes->insert(StringName(String(pending_tag.attributes["type"])), true);
		} else {
			const Variant *res_type = pending_tag.attributes.getptr("res_type");
			r_classes->insert(StringName(res_type ? String(*res_type) : String()), true);
		}
		const Error err = skip_section(false);
		if (err == ERR_FILE_EOF) {
			return OK;
		}
		if (err != OK) {
			return err;
		}
	}
	while (pending_tag.name == "node") {
		if (!is_scene_file) {
			return _fail(ERR_FILE_CORRUPT, "Unexpected 'node' tag in a resource file");
		}
		if (const Variant *type = pending_tag.attributes.getptr("type")) {
			r_classes->insert(StringName(String(*type)), true);
		}
		const Error err = skip_section(true);
		if (err == ERR_FILE_EOF) {
			return OK;
		}
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

bool TextResourceParser::_read_header_only(Ref<FileAccess> p_file, VariantParser::ParsedTag &r_header) {
	error = OK;
	line = 1;
	file = p_file;
	stream.file = file;
	skip_resource_references = true;
	error_message = String();
	if (VariantParser::parse_next_tag(&stream, line, error_message, r_header) != OK) {
		_printerr();
		return false;
	}
	return true;
}

String TextResourceParser::read_header_type(Ref<FileAccess> p_file) {
	VariantParser::ParsedTag header;
	if (!_read_header_only(p_file, header)) {
		return String();
	}
	if (header.attributes.has("format") && int(header.attributes["format"]) > 4) {
		error_message = "Saved with newer format version";
		_printerr();
		return String();
	}
	if (header.name == "zm_scene") {
		return "PackedScene";
	}
	if (header.name != "zm_resource") {
		return String();
	}
	if (!header.attributes.has("type")) {
		error_message = "Missing 'type' field in 'zm_resource' tag";
		_printerr();
		return String();
	}
	return header.attributes["type"];
}

String TextResourceParser::read_header_script_class(Ref<FileAccess> p_file) {
	VariantParser::ParsedTag header;
	if (!_read_header_only(p_file, header)) {
		return String();
	}
	if (header.attributes.has("format") && int(header.attributes["format"]) > 4) {
		error_message = "Saved with newer format version";
		_printerr();
		return String();
	}
	if (header.name != "zm_resource" || !header.attributes.has("script_class")) {
		return String();
	}
	return header.attributes["script_class"];
}

ResourceUID::ID TextResourceParser::read_header_uid(Ref<FileAccess> p_file) {
	VariantParser::ParsedTag header;
	if (!_read_header_only(p_file, header)) {
		return ResourceUID::INVALID_ID;
	}
	if (!header.attributes.has("uid")) {
		return ResourceUID::INVALID_ID;
	}
	return ResourceUID::text_to_id(header.attributes["uid"]);
}

Error TextResourceParser::set_uid(Ref<FileAccess> p_file, ResourceUID::ID p_uid) {
	open_file(p_file, true);
	ERR_FAIL_COND_V(error != OK, error);
	Ref<FileAccess> writer = FileAccess::open(local_path + ".uidren", FileAccess::WRITE);
	if (writer.is_null()) {
		return ERR_CANT_OPEN;
	}
	const String uid_text = "uid=\"" + ResourceUID::id_to_text(p_uid) + "\"]";
	if (is_scene_file) {
		writer->store_string("[zm_scene format=" + int_to_string(format_version) + " " + uid_text);
	} else {
		String header = "[zm_resource type=\"" + main_type + "\" ";
		if (!main_script_class.is_empty()) {
			header += "script_class=\"" + main_script_class + "\" ";
		}
		writer->store_string(header + "format=" + int_to_string(format_version) + " " + uid_text);
	}
	uint8_t byte = file->get_8();
	while (!file->eof_reached()) {
		writer->store_8(byte);
		byte = file->get_8();
	}
	return writer->get_error() == OK ? OK : ERR_CANT_CREATE;
}
