// Text resource parser: the header, external and embedded resources, the main resource, and references.
#include "scene/resources/resource_format_text.h"

#include "core/config/project_settings.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/variant/variant_format.h"
#include "scene/resources/packed_scene.h"

namespace {

String text_parser_localize(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path.simplify_path();
}

bool text_parser_cache_holds(const String &p_path) {
	return ResourcePathCache::lookup(p_path).is_valid();
}

} // namespace

void TextResourceParser::_printerr() {
	ERR_PRINT(vformat("%s:%d - Parse Error: %s.", file_path, line, error_message));
}

Error TextResourceParser::_fail(Error p_error, const String &p_message) {
	error = p_error;
	error_message = p_message;
	_printerr();
	return p_error;
}

void TextResourceParser::open_file(Ref<FileAccess> p_file, bool p_skip_first_tag) {
	error = OK;
	line = 1;
	file = p_file;
	if (file->get_position() == 0 && file->get_length() > 3) {
		uint8_t mark[3] = {};
		const uint64_t read = file->get_buffer(mark, 3);
		if (read != 3 || mark[0] != 0xEF || mark[1] != 0xBB || mark[2] != 0xBF) {
			file->seek(0);
		}
	}
	stream.file = file;
	is_scene_file = false;
	skip_resource_references = false;

	VariantParser::ParsedTag header;
	Error err = VariantParser::parse_next_tag(&stream, line, error_message, header);
	if (err != OK) {
		error = err;
		_printerr();
		return;
	}
	format_version = 4;
	if (header.attributes.has("format")) {
		format_version = header.attributes["format"];
		if (format_version > 4) {
			_fail(ERR_FILE_UNRECOGNIZED, "Saved with newer format version");
			return;
		}
	}
	if (header.name == "zm_scene") {
		is_scene_file = true;
	} else if (header.name == "zm_resource") {
		if (!header.attributes.has("type")) {
			_fail(ERR_PARSE_ERROR, "Missing 'type' field in 'zm_resource' tag");
			return;
		}
		if (header.attributes.has("script_class")) {
			main_script_class = header.attributes["script_class"];
		}
		main_type = header.attributes["type"];
	} else {
		_fail(ERR_PARSE_ERROR, vformat("Unrecognized file type '%s'", header.name));
		return;
	}
	header_uid = header.attributes.has("uid") ? ResourceUID::text_to_id(header.attributes["uid"])
											   : ResourceUID::INVALID_ID;
	if (!p_skip_first_tag) {
		err = VariantParser::parse_next_tag(&stream, line, error_message, pending_tag, &reference_callbacks);
		if (err != OK) {
			_fail(ERR_FILE_CORRUPT, "Unexpected end of file");
		}
	}
	reference_callbacks.context = this;
	reference_callbacks.resolve_ext_resource = &TextResourceParser::_parse_ext_resource_forward;
	reference_callbacks.resolve_sub_resource = &TextResourceParser::_parse_sub_resource_forward;
}

void TextResourceParser::count_sections() {
	Ref<FileAccess> counter = FileAccess::open(file->get_path(), FileAccess::READ);
	if (counter.is_null()) {
		return;
	}
	sections_total = 0;
	sections_loaded = 0;
	bool main_counted = false;
	while (!counter->eof_reached()) {
		const String text = counter->get_line().strip_edges();
		if (text.begins_with("[sub_resource ")) {
			sections_total++;
		} else if (!main_counted && (text.begins_with("[resource]") || text.begins_with("[node "))) {
			sections_total++;
			main_counted = true;
		}
	}
}

Error TextResourceParser::_create_resource(const String &p_type, Ref<Resource> &r_resource) {
	Object *object = ClassDB::class_exists(p_type) ? ClassDB::instantiate(p_type) : nullptr;
	if (!object) {
		return _fail(ERR_FILE_CORRUPT, vformat("Can't create sub resource of type '%s'", p_type));
	}
	Resource *created = Object::cast_to<Resource>(object);
	if (!created) {
		if (!object->is_ref_counted()) {
			memdelete(object);
		} else {
			// Taking a reference frees the object when the reference goes.
			Ref<RefCounted> release(static_cast<RefCounted *>(object));
		}
		return _fail(ERR_FILE_CORRUPT, vformat("Can't create sub resource of type '%s' as it's not a resource type", p_type));
	}
	r_resource = Ref<Resource>(created);
	return OK;
}

void TextResourceParser::_progress_step() {
	sections_loaded++;
	if (progress_out && sections_total > 0) {
		*progress_out = float(sections_loaded) / float(sections_total);
	}
}

void TextResourceParser::_set_resource_property(const Ref<Resource> &p_target, const String &p_key,
		const Variant &p_value) {
	Variant value = p_value;
	if (value.get_type() == Variant::ARRAY || value.get_type() == Variant::DICTIONARY) {
		bool valid = false;
		const Variant current = p_target->get(p_key, &valid);
		if (valid && current.get_type() == Variant::ARRAY && value.get_type() == Variant::ARRAY) {
			const Array current_array = current;
			const Array array = value;
			if (!array.is_same_typed(current_array)) {
				value = Array(array, current_array.get_typed_builtin(), current_array.get_typed_class_name(),
						current_array.get_typed_script());
			}
		} else if (valid && current.get_type() == Variant::DICTIONARY && value.get_type() == Variant::DICTIONARY) {
			const Dictionary current_dictionary = current;
			const Dictionary dictionary = value;
			if (!dictionary.is_same_typed(current_dictionary)) {
				value = Dictionary(dictionary, current_dictionary.get_typed_key_builtin(),
						current_dictionary.get_typed_key_class_name(), current_dictionary.get_typed_key_script(),
						current_dictionary.get_typed_value_builtin(), current_dictionary.get_typed_value_class_name(),
						current_dictionary.get_typed_value_script());
			}
		}
	}
	p_target->set(p_key, value);
}

Error TextResourceParser::_load_external_resources() {
	while (pending_tag.name == "ext_resource") {
		const HashMap<String, Variant> &fields = pending_tag.attributes;
		if (!fields.has("path")) {
			return _fail(ERR_FILE_CORRUPT, "Missing 'path' in external resource tag");
		}
		if (!fields.has("type")) {
			return _fail(ERR_FILE_CORRUPT, "Missing 'type' in external resource tag");
		}
		if (!fields.has("id")) {
			return _fail(ERR_FILE_CORRUPT, "Missing 'id' in external resource tag");
		}
		String path = fields["path"];
		const String type = fields["type"];
		const String id = fields["id"];
		if (fields.has("uid")) {
			const String uid_text = fields["uid"];
			const ResourceUID::ID uid = ResourceUID::text_to_id(uid_text);
			if (uid != ResourceUID::INVALID_ID && ResourceUID::get_singleton()->has_id(uid)) {
				path = ResourceUID::get_singleton()->get_id_path(uid);
			} else {
				WARN_PRINT(file_path + ":" + int_to_string(line) + " - ext_resource, invalid UID: " + uid_text +
						" - using text path instead: " + path);
			}
		}
		if (path.find("://") == -1 && path.is_relative_path()) {
			path = text_parser_localize(local_path.get_base_dir().path_join(path));
		}
		ExternalEntry &entry = external_entries[id];
		entry.path = path;
		entry.type = type;
		entry.load_token = ResourceLoader::_load_start(path, type,
				load_dependencies_in_threads ? ResourceLoader::LOAD_MODE_SUB_TASKS
											 : ResourceLoader::LOAD_MODE_CURRENT_THREAD,
				dependency_cache_mode);
		if (entry.load_token.is_null()) {
			if (ResourceLoader::get_abort_on_missing_resources()) {
				return _fail(ERR_FILE_CORRUPT, "[ext_resource] referenced non-existent resource at: " + path);
			}
			ResourceLoader::report_dependency_error(local_path, path, type);
		}
		error_message = String();
		const Error err = VariantParser::parse_next_tag(&stream, line, error_message, pending_tag, &reference_callbacks);
		if (err != OK) {
			error = err;
			_printerr();
			return err;
		}
	}
	return OK;
}

Error TextResourceParser::_load_sub_resources() {
	while (pending_tag.name == "sub_resource") {
		const HashMap<String, Variant> &fields = pending_tag.attributes;
		if (!fields.has("type")) {
			return _fail(ERR_FILE_CORRUPT, "Missing 'type' in external resource tag");
		}
		if (!fields.has("id")) {
			return _fail(ERR_FILE_CORRUPT, "Missing 'id' in external resource tag");
		}
		const String type = fields["type"];
		const String id = fields["id"];
		const String path = local_path + "::" + id;
		Ref<Resource> resource;
		bool assign = false;
		if (own_cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE) {
			const Ref<Resource> cached = ResourcePathCache::lookup(path);
			if (cached.is_valid() && String(cached->get_class_name()) == type) {
				resource = cached;
				resource->reset_state();
				assign = true;
			}
		}
		if (resource.is_null()) {
			const Ref<Resource> cached = ResourcePathCache::lookup(path);
			if (own_cache_mode != ResourceFormatLoader::CACHE_MODE_IGNORE && cached.is_valid()) {
				resource = cached;
			} else {
				const Error err = _create_resource(type, resource);
				if (err != OK) {
					return err;
				}
				assign = true;
			}
		}
		_progress_step();
		int_resources[id] = resource;
		if (assign) {
			if (own_cache_mode != ResourceFormatLoader::CACHE_MODE_IGNORE) {
				resource->set_path(path, own_cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE);
			} else {
				resource->set_path_cache(path);
			}
			resource->set_scene_unique_id(id);
		}
		while (true) {
			String key;
			Variant value;
			pending_tag.name = String();
			error_message = String();
			const Error err = VariantParser::parse_tag_or_assignment(&stream, line, error_message, pending_tag, key,
					value, &reference_callbacks);
			if (err != OK) {
				error = err;
				_printerr();
				return err;
			}
			if (!key.is_empty()) {
				if (assign) {
					_set_resource_property(resource, key, value);
				}
				continue;
			}
			if (!pending_tag.name.is_empty()) {
				break;
			}
			return _fail(ERR_FILE_CORRUPT, "Premature end of file while parsing [sub_resource]");
		}
	}
	return OK;
}

Error TextResourceParser::_load_main_resource() {
	loaded_resource = ResourceLoader::find_resource_ref_override(local_path);
	if (loaded_resource.is_null()) {
		const Ref<Resource> cached = ResourcePathCache::lookup(local_path);
		if (own_cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE && cached.is_valid() &&
				String(cached->get_class_name()) == main_type) {
			cached->reset_state();
			loaded_resource = cached;
		}
	}
	if (loaded_resource.is_null()) {
		const Error err = _create_resource(main_type, loaded_resource);
		if (err != OK) {
			return err;
		}
	}
	while (true) {
		String key;
		Variant value;
		pending_tag.name = String();
		error_message = String();
		const Error err = VariantParser::parse_tag_or_assignment(&stream, line, error_message, pending_tag, key, value,
				&reference_callbacks);
		if (err == ERR_FILE_EOF) {
			error = OK;
			if (own_cache_mode != ResourceFormatLoader::CACHE_MODE_IGNORE) {
				if (!text_parser_cache_holds(file_path)) {
					loaded_resource->set_path(file_path);
				}
				loaded_resource->mark_translation_remapped(false);
			} else {
				loaded_resource->set_path_cache(file_path);
			}
			break;
		}
		if (err != OK) {
			error = err;
			_printerr();
			return err;
		}
		if (!key.is_empty()) {
			_set_resource_property(loaded_resource, key, value);
			continue;
		}
		if (!pending_tag.name.is_empty()) {
			return _fail(ERR_FILE_CORRUPT, "Extra tag found when parsing main resource file");
		}
		break;
	}
	_progress_step();
	error = OK;
	return OK;
}

Error TextResourceParser::_load_scene() {
	const Ref<PackedScene> scene = _parse_node_tag(reference_callbacks);
	if (scene.is_null()) {
		return error;
	}
	error = OK;
	loaded_resource = scene;
	if (own_cache_mode != ResourceFormatLoader::CACHE_MODE_IGNORE) {
		if (!text_parser_cache_holds(file_path)) {
			scene->set_path(file_path);
		}
	} else {
		scene->get_state()->set_path(file_path);
		scene->set_path_cache(file_path);
	}
	_progress_step();
	return error;
}

Error TextResourceParser::load() {
	if (error != OK) {
		return error;
	}
	if (progress_out) {
		count_sections();
	}
	Error err = _load_external_resources();
	if (err != OK) {
		return err;
	}
	err = _load_sub_resources();
	if (err != OK) {
		return err;
	}
	if (pending_tag.name == "resource") {
		if (is_scene_file) {
			return _fail(ERR_FILE_CORRUPT, "Unexpected 'resource' tag in a scene file");
		}
		return _load_main_resource();
	}
	if (pending_tag.name == "node") {
		if (!is_scene_file) {
			return _fail(ERR_FILE_CORRUPT, "Unexpected 'node' tag in a resource file");
		}
		return _load_scene();
	}
	return _fail(ERR_FILE_CORRUPT, vformat("Unknown tag '%s' in file", pending_tag.name));
}

Error TextResourceParser::_parse_ext_resource(VariantParser::Stream *p_stream, Ref<Resource> &r_res, int &r_line,
		String &r_err_str) {
	VariantParser::TextToken token;
	VariantParser::get_token(p_stream, token, r_line, r_err_str);
	if (token.kind != VariantParser::TOKEN_NUMBER && token.kind != VariantParser::TOKEN_STRING) {
		r_err_str = "Expected number (old style sub-resource index) or String (ext-resource ID)";
		return ERR_PARSE_ERROR;
	}
	const String id = token.value;
	Error result = OK;
	if (!skip_resource_references) {
		const ExternalEntry *entry = external_entries.getptr(id);
		if (!entry) {
			r_err_str = "Can't load cached ext-resource id: " + id;
			return ERR_PARSE_ERROR;
		}
		if (entry->load_token.is_valid()) {
			r_res = ResourceLoader::_load_complete(*entry->load_token.ptr(), &result);
			if (r_res.is_null() && !ResourceLoader::is_shutting_down_tasks()) {
				if (ResourceLoader::get_abort_on_missing_resources()) {
					error = ERR_FILE_MISSING_DEPENDENCIES;
					error_message = "[ext_resource] referenced non-existent resource at: " + entry->path;
					_printerr();
					result = ERR_FILE_MISSING_DEPENDENCIES;
				} else {
					ResourceLoader::report_dependency_error(local_path, entry->path, entry->type);
				}
			}
		}
	}
	VariantParser::get_token(p_stream, token, r_line, r_err_str);
	if (token.kind != VariantParser::TOKEN_PAREN_CLOSE) {
		r_err_str = "Expected ')'";
		return ERR_PARSE_ERROR;
	}
	return result;
}

Error TextResourceParser::_parse_sub_resource(VariantParser::Stream *p_stream, Ref<Resource> &r_res, int &r_line,
		String &r_err_str) {
	VariantParser::TextToken token;
	VariantParser::get_token(p_stream, token, r_line, r_err_str);
	if (token.kind != VariantParser::TOKEN_NUMBER && token.kind != VariantParser::TOKEN_STRING) {
		r_err_str = "Expected number (old style sub-resource index) or string";
		return ERR_PARSE_ERROR;
	}
	const String id = token.value;
	r_err_str = String();
	ERR_FAIL_COND_V(!int_resources.has(id), ERR_INVALID_PARAMETER);
	r_res = int_resources[id];
	VariantParser::get_token(p_stream, token, r_line, r_err_str);
	if (token.kind != VariantParser::TOKEN_PAREN_CLOSE) {
		r_err_str = "Expected ')'";
		return ERR_PARSE_ERROR;
	}
	return OK;
}

Error TextResourceParser::_parse_ext_resource_forward(void *p_self, VariantParser::Stream *p_stream,
		Ref<Resource> &r_res, int &r_line, String &r_err_str) {
	return static_cast<TextResourceParser *>(p_self)->_parse_ext_resource(p_stream, r_res, r_line, r_err_str);
}

Error TextResourceParser::_parse_sub_resource_forward(void *p_self, VariantParser::Stream *p_stream,
		Ref<Resource> &r_res, int &r_line, String &r_err_str) {
	return static_cast<TextResourceParser *>(p_self)->_parse_sub_resource(p_stream, r_res, r_line, r_err_str);
}
