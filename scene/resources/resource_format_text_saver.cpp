// Text resource writer: resources and packed scenes written as ".tres" and ".tscn" text.
#include "scene/resources/resource_format_text.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/missing_resource.h"
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "core/templates/local_vector.h"
#include "core/variant/value_text_writer.h"
#include "scene/property_utils.h"
#include "scene/resources/packed_scene.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

String text_writer_localize(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path.simplify_path();
}

bool text_writer_skips_save(const Resource *p_resource) {
	static const StringName skip_save("_skip_save_");
	return p_resource->has_meta(skip_save) && Variant::is_truthy(p_resource->get_meta(skip_save));
}

// A name with anything outside plain visible ASCII, or with one of the format's own marks, is quoted.
String text_writer_quote_property_name(const String &p_name) {
	for (int i = 0; i < p_name.length(); i++) {
		const char32_t c = p_name[i];
		if (c < 33 || c > 126 || c == '"' || c == ';' || c == '=' || c == '[' || c == ']') {
			return "\"" + p_name.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
		}
	}
	return p_name;
}

String text_writer_plain_value(const Variant &p_value) {
	String text;
	ValueTextWriter::write_to_string(p_value, text);
	return text;
}

PackedInt32Array text_writer_ids(const Vector<int32_t> &p_ids) {
	PackedInt32Array ids;
	for (int32_t id : p_ids) {
		ids.push_back(id);
	}
	return ids;
}

} // namespace

class TextResourceWriter {
	struct TransientKey {
		const Resource *resource = nullptr;
		StringName property;
		bool operator<(const TransientKey &p_other) const {
			if (resource != p_other.resource) {
				return resource < p_other.resource;
			}
			return property.data_unique_pointer() < p_other.property.data_unique_pointer();
		}
	};

	String target_local_path;
	Ref<PackedScene> scene_to_save;
	bool rename_sub_paths = false;
	bool relative_refs = false;
	bool bundle_all = false;
	bool omit_editor_props = false;
	std::map<TransientKey, Variant> transient_values;
	Resource::ResourceSet resource_set;
	LocalVector<Ref<Resource>> write_order;
	HashMap<Ref<Resource>, String, ResourceIdentityHasher> ext_ids;
	HashMap<Ref<Resource>, String, ResourceIdentityHasher> sub_ids;
	bool compat_mode = true;

	static String _encode_resource(void *p_self, const Ref<Resource> &p_resource) {
		return static_cast<TextResourceWriter *>(p_self)->_write_resource(p_resource);
	}

	String _value_text(const Variant &p_value) {
		String text;
		ValueTextWriter::write_to_string(p_value, text, &TextResourceWriter::_encode_resource, this, compat_mode);
		return text;
	}

	void _add_external(const Ref<Resource> &p_resource) {
		ext_ids.insert(p_resource, int_to_string(ext_ids.size() + 1) + "_" + Resource::generate_scene_unique_id());
	}

	void _find_resources(const Variant &p_value, bool p_is_main);
	void _find_in_resource(const Ref<Resource> &p_resource);
	void _write_properties(Ref<FileAccess> &p_file, const Ref<Resource> &p_resource);
	void _write_nodes(Ref<FileAccess> &p_file, const Ref<SceneState> &p_state);
	void _write_connections(Ref<FileAccess> &p_file, const Ref<SceneState> &p_state);

public:
	String _write_resource(const Ref<Resource> &p_resource);
	static String resource_type_name(const Ref<Resource> &p_resource);
	Error save(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags);
};

String TextResourceWriter::resource_type_name(const Ref<Resource> &p_resource) {
	if (const MissingResource *missing = Object::cast_to<MissingResource>(p_resource.ptr())) {
		return missing->get_original_class();
	}
	return p_resource->get_class_name();
}

void TextResourceWriter::_find_in_resource(const Ref<Resource> &p_resource) {
	if (resource_set.has(p_resource)) {
		return;
	}
	resource_set.insert(p_resource, true);
	List<PropertyInfo> properties;
	p_resource->get_property_list(&properties);
	properties.sort_custom([](const PropertyInfo &p_a, const PropertyInfo &p_b) { return p_a.name < p_b.name; });
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		const Variant value = p_resource->get(property.name);
		if (!(property.usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT)) {
			_find_resources(value, false);
			continue;
		}
		transient_values[TransientKey{ p_resource.ptr(), property.name }] = value;
		const Ref<Resource> held(Object::cast_to<Resource>(static_cast<Object *>(value)));
		if (held.is_valid()) {
			resource_set.insert(held, true);
			write_order.push_back(held);
		} else {
			_find_resources(value, false);
		}
	}
	write_order.push_back(p_resource);
}

void TextResourceWriter::_find_resources(const Variant &p_value, bool p_is_main) {
	switch (p_value.get_type()) {
		case Variant::OBJECT: {
			const Ref<Resource> resource(Object::cast_to<Resource>(static_cast<Object *>(p_value)));
			if (resource.is_null() || ext_ids.has(resource) || text_writer_skips_save(resource.ptr())) {
				return;
			}
			if (!p_is_main && !bundle_all && !resource->is_built_in()) {
				if (resource->get_path() == target_local_path) {
					ERR_PRINT("Circular reference to resource being saved found: '" + target_local_path +
							"' will be null next time it's loaded.");
					return;
				}
				_add_external(resource);
				return;
			}
			_find_in_resource(resource);
		} break;
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_value;
			_find_resources(dictionary.get_typed_key_script(), false);
			_find_resources(dictionary.get_typed_value_script(), false);
			const Array keys = dictionary.keys();
			for (int i = 0; i < keys.size(); i++) {
				_find_resources(keys[i], false);
				_find_resources(dictionary[keys[i]], false);
			}
		} break;
		case Variant::ARRAY: {
			const Array array = p_value;
			_find_resources(array.get_typed_script(), false);
			for (int i = 0; i < array.size(); i++) {
				_find_resources(array[i], false);
			}
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			// Long byte arrays are written in the newer, shorter form.
			const PackedByteArray bytes = p_value;
			if (compat_mode && bytes.size() > 64) {
				compat_mode = false;
			}
		} break;
		case Variant::PACKED_VECTOR4_ARRAY:
			compat_mode = false;
			break;
		default:
			break;
	}
}

String TextResourceWriter::_write_resource(const Ref<Resource> &p_resource) {
	if (text_writer_skips_save(p_resource.ptr())) {
		return "null";
	}
	if (const String *id = ext_ids.getptr(p_resource)) {
		return "ExtResource(\"" + *id + "\")";
	}
	if (const String *id = sub_ids.getptr(p_resource)) {
		return "SubResource(\"" + *id + "\")";
	}
	if (p_resource->is_built_in()) {
		ERR_FAIL_V_MSG("null", "Resource was not pre cached for the resource section, bug?");
	}
	if (p_resource->get_path() == target_local_path) {
		return "null";
	}
	const String path = relative_refs ? target_local_path.get_base_dir().relative_path_to_file(p_resource->get_path())
									  : p_resource->get_path();
	return "Resource(\"" + path + "\")";
}

void TextResourceWriter::_write_properties(Ref<FileAccess> &p_file, const Ref<Resource> &p_resource) {
	static const StringName missing_resources_meta("_missing_resources");
	static const StringName script_name("script");
	const Dictionary missing = p_resource->get_meta(missing_resources_meta, Dictionary());
	List<PropertyInfo> properties;
	p_resource->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		const StringName name = property.name;
		if (omit_editor_props && property.name.begins_with("__editor")) {
			continue;
		}
		if (property.name == "metadata/_missing_resources") {
			continue;
		}
		if (!(property.usage & PROPERTY_USAGE_STORAGE) && !missing.has(property.name)) {
			continue;
		}
		Variant value;
		if (property.usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT) {
			const auto found = transient_values.find(TransientKey{ p_resource.ptr(), name });
			if (found != transient_values.end()) {
				value = found->second;
			}
		} else {
			value = p_resource->get(name);
		}
		if (property.type == Variant::OBJECT && missing.has(property.name) &&
				!Object::cast_to<Resource>(static_cast<Object *>(value))) {
			value = missing[property.name];
		}
		if (name != script_name) {
			const Variant default_value = PropertyUtils::get_property_default_value(p_resource.ptr(), name);
			if (default_value.get_type() != Variant::NIL &&
					Variant::is_truthy(Variant::evaluate(Variant::OP_EQUAL, value, default_value))) {
				continue;
			}
		}
		if (property.type == Variant::OBJECT && value.is_zero() && !(property.usage & PROPERTY_USAGE_STORE_IF_NULL)) {
			continue;
		}
		p_file->store_string(text_writer_quote_property_name(property.name) + " = " + _value_text(value) + "\n");
	}
}

void TextResourceWriter::_write_nodes(Ref<FileAccess> &p_file, const Ref<SceneState> &p_state) {
	const int count = p_state->get_node_count();
	for (int i = 0; i < count; i++) {
		String header = "[node name=\"" + String(p_state->get_node_name(i)).c_escape() + "\"";
		const StringName type = p_state->get_node_type(i);
		if (type != StringName()) {
			header += " type=\"" + String(type) + "\"";
		}
		const NodePath parent = p_state->get_node_path(i, true);
		if (!parent.is_empty()) {
			header += " parent=\"" + String(parent.simplified()).c_escape() + "\"";
			const Vector<int32_t> parent_ids = p_state->get_node_parent_id_path(i);
			if (!parent_ids.is_empty()) {
				header += " parent_id_path=" + text_writer_plain_value(text_writer_ids(parent_ids));
			}
		}
		const NodePath owner = p_state->get_node_owner_path(i);
		if (!owner.is_empty() && owner != NodePath(".")) {
			header += " owner=\"" + String(owner.simplified()).c_escape() + "\"";
			const Vector<int32_t> owner_ids = p_state->get_node_owner_id_path(i);
			if (!owner_ids.is_empty()) {
				header += " owner_uid_path=" + text_writer_plain_value(text_writer_ids(owner_ids));
			}
		}
		const int index = p_state->get_node_index(i);
		if (index >= 0) {
			header += " index=\"" + int_to_string(index) + "\"";
		}
		const int32_t unique_id = p_state->get_node_unique_id(i);
		if (unique_id != 0) {
			header += " unique_id=" + int_to_string(unique_id);
		}
		const Vector<String> deferred = p_state->get_node_deferred_nodepath_properties(i);
		if (!deferred.is_empty()) {
			PackedStringArray names;
			for (const String &name : deferred) {
				names.push_back(name);
			}
			header += " node_paths=" + text_writer_plain_value(names);
		}
		Vector<StringName> groups = p_state->get_node_groups(i);
		if (!groups.is_empty()) {
			std::vector<String> sorted;
			for (const StringName &group : groups) {
				sorted.push_back(group);
			}
			std::sort(sorted.begin(), sorted.end());
			String list;
			for (const String &group : sorted) {
				list += (list.is_empty() ? "\"" : ", \"") + group.c_escape() + "\"";
			}
			header += " groups=[" + list + "]";
		}
		p_file->store_string(header);
		const String placeholder = p_state->get_node_instance_placeholder(i);
		if (!placeholder.is_empty()) {
			p_file->store_string(" instance_placeholder=");
			p_file->store_string(_value_text(placeholder));
		}
		const Ref<PackedScene> instance = p_state->get_node_instance(i);
		if (instance.is_valid()) {
			p_file->store_string(" instance=");
			p_file->store_string(_value_text(instance));
		}
		p_file->store_line("]");
		for (int j = 0; j < p_state->get_node_property_count(i); j++) {
			p_file->store_string(text_writer_quote_property_name(p_state->get_node_property_name(i, j)) + " = " +
					_value_text(p_state->get_node_property_value(i, j)) + "\n");
		}
		if (i < count - 1) {
			p_file->store_line(String());
		}
	}
}

void TextResourceWriter::_write_connections(Ref<FileAccess> &p_file, const Ref<SceneState> &p_state) {
	const int count = p_state->get_connection_count();
	if (count > 0) {
		p_file->store_line(String());
	}
	for (int j = 0; j < count; j++) {
		String text = "[connection signal=\"" + String(p_state->get_connection_signal(j)).c_escape() + "\"";
		text += " from=\"" + String(p_state->get_connection_source(j).simplified()).c_escape() + "\"";
		text += " to=\"" + String(p_state->get_connection_target(j).simplified()).c_escape() + "\"";
		text += " method=\"" + String(p_state->get_connection_method(j)).c_escape() + "\"";
		const int flags = p_state->get_connection_flags(j);
		if (flags != Object::CONNECT_PERSIST) {
			text += " flags=" + int_to_string(flags);
		}
		const Vector<int32_t> from_ids = p_state->get_connection_source_id_path(j);
		if (!from_ids.is_empty()) {
			text += " from_uid_path=" + text_writer_plain_value(text_writer_ids(from_ids));
		}
		const Vector<int32_t> to_ids = p_state->get_connection_target_id_path(j);
		if (!to_ids.is_empty()) {
			text += " to_uid_path=" + text_writer_plain_value(text_writer_ids(to_ids));
		}
		const int unbinds = p_state->get_connection_unbinds(j);
		if (unbinds > 0) {
			text += " unbinds=" + int_to_string(unbinds);
		}
		p_file->store_string(text);
		const Array binds = p_state->get_connection_binds(j);
		if (!binds.is_empty()) {
			p_file->store_string(" binds= " + _value_text(binds));
		}
		p_file->store_line("]");
	}
	const Vector<NodePath> editable = p_state->get_editable_instances();
	if (!editable.is_empty()) {
		p_file->store_line(String());
		for (const NodePath &path : editable) {
			p_file->store_line("[editable path=\"" + String(path).c_escape() + "\"]");
		}
	}
}

Error TextResourceWriter::save(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags) {
	Resource::set_scene_unique_id_seed(p_path.hash());
	if (p_path.ends_with(".tscn")) {
		scene_to_save = Ref<PackedScene>(Object::cast_to<PackedScene>(p_resource.ptr()));
	}
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(err != OK, ERR_CANT_OPEN, "Cannot save file '" + p_path + "'.");
	target_local_path = text_writer_localize(p_path);
	relative_refs = p_flags & ResourceSaver::FLAG_RELATIVE_PATHS;
	bundle_all = p_flags & ResourceSaver::FLAG_BUNDLE_RESOURCES;
	omit_editor_props = p_flags & ResourceSaver::FLAG_OMIT_EDITOR_PROPERTIES;
	rename_sub_paths = (p_flags & ResourceSaver::FLAG_REPLACE_SUBRESOURCE_PATHS) && p_path.begins_with("res://");
	compat_mode = true;
	_find_resources(p_resource, true);

	const Ref<SceneState> state = scene_to_save.is_valid() ? scene_to_save->get_state() : Ref<SceneState>();
	if (state.is_valid()) {
		for (int i = 0; i < state->get_node_count(); i++) {
			if (state->is_node_instance_placeholder(i)) {
				continue;
			}
			const Ref<PackedScene> instance = state->get_node_instance(i);
			if (instance.is_valid() && !ext_ids.has(instance)) {
				_add_external(instance);
			}
		}
	}

	String header = state.is_valid() ? "[zm_scene " : "[zm_resource ";
	if (state.is_null()) {
		header += "type=\"" + resource_type_name(p_resource) + "\" ";
		const Ref<Script> script(Object::cast_to<Script>(static_cast<Object *>(p_resource->get_script())));
		if (script.is_valid() && script->get_global_name() != StringName()) {
			header += "script_class=\"" + String(script->get_global_name()) + "\" ";
		}
	}
	header += "format=" + String(compat_mode ? "3" : "4");
	const ResourceUID::ID uid = ResourceSaver::get_resource_id_for_path(target_local_path, true);
	if (uid != ResourceUID::INVALID_ID) {
		header += " uid=\"" + ResourceUID::id_to_text(uid) + "\"";
	}
	file->store_string(header);
	file->store_line("]\n");

	struct ExtResourceEntry {
		Ref<Resource> resource;
		String id;
	};
	LocalVector<ExtResourceEntry> entries;
	int number = 1;
	for (KeyValue<Ref<Resource>, String> &entry : ext_ids) {
		entry.value = int_to_string(number++);
		entries.push_back({ entry.key, entry.value });
	}
	std::stable_sort(entries.begin(), entries.end(), [](const ExtResourceEntry &p_a, const ExtResourceEntry &p_b) {
		return p_a.id.naturalnocasecmp_to(p_b.id) < 0;
	});
	for (const ExtResourceEntry &entry : entries) {
		String line = "[ext_resource type=\"" + entry.resource->get_class_for_saving() + "\"";
		const ResourceUID::ID ext_uid = ResourceSaver::get_resource_id_for_path(entry.resource->get_path(), false);
		if (ext_uid != ResourceUID::INVALID_ID) {
			line += " uid=\"" + ResourceUID::id_to_text(ext_uid) + "\"";
		}
		// Paths may hold quotes and backslashes; escaped, the reader gets back the same text.
		line += " path=\"" + entry.resource->get_path().replace("\\", "\\\\").replace("\"", "\\\"") + "\" id=\"" +
				entry.id + "\"]\n";
		file->store_string(line);
	}
	if (!ext_ids.is_empty()) {
		file->store_line(String());
	}

	HashMap<String, bool> used_sub_ids;
	for (uint32_t i = 0; i + 1 < write_order.size(); i++) {
		const Ref<Resource> &resource = write_order[i];
		if (!resource->is_built_in() || resource->get_scene_unique_id().is_empty()) {
			continue;
		}
		if (used_sub_ids.has(resource->get_scene_unique_id())) {
			resource->set_scene_unique_id(String());
		} else {
			used_sub_ids.insert(resource->get_scene_unique_id(), true);
		}
	}
	for (uint32_t i = 0; i < write_order.size(); i++) {
		const Ref<Resource> resource = write_order[i];
		ERR_CONTINUE(!resource_set.has(resource));
		const bool is_main = i == write_order.size() - 1;
		if (is_main && state.is_valid()) {
			break;
		}
		if (is_main) {
			file->store_line("[resource]");
		} else {
			String id = resource->get_scene_unique_id();
			if (id.is_empty()) {
				do {
					id = resource_type_name(resource) + "_" + Resource::generate_scene_unique_id();
				} while (used_sub_ids.has(id));
				resource->set_scene_unique_id(id);
				used_sub_ids.insert(id, true);
			}
			file->store_line("[sub_resource type=\"" + resource_type_name(resource) + "\" id=\"" + id + "\"]");
			if (rename_sub_paths) {
				resource->set_path(p_path + "::" + id, true);
			}
			sub_ids.insert(resource, id);
		}
		_write_properties(file, resource);
		if (!is_main) {
			file->store_line(String());
		}
	}
	if (state.is_valid()) {
		_write_nodes(file, state);
		_write_connections(file, state);
	}
	const Error file_error = file->get_error();
	return file_error != OK && file_error != ERR_FILE_EOF ? ERR_CANT_CREATE : OK;
}

ResourceFormatSaverText *ResourceFormatSaverText::singleton = nullptr;

ResourceFormatSaverText::ResourceFormatSaverText() {
	singleton = this;
}

Error ResourceFormatSaverText::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	if (p_path.ends_with(".tscn") && !Object::cast_to<PackedScene>(p_resource.ptr())) {
		return ERR_FILE_UNRECOGNIZED;
	}
	TextResourceWriter writer;
	return writer.save(p_path, p_resource, p_flags);
}

bool ResourceFormatSaverText::recognize(const Ref<Resource> &) const {
	return true;
}

void ResourceFormatSaverText::get_recognized_extensions(const Ref<Resource> &p_resource,
		List<String> *p_extensions) const {
	p_extensions->push_back(Object::cast_to<PackedScene>(p_resource.ptr()) ? "tscn" : "tres");
}

Error ResourceFormatSaverText::set_uid(const String &p_path, ResourceUID::ID p_uid) {
	const String lower = p_path.to_lower();
	if (!lower.ends_with(".tscn") && !lower.ends_with(".tres")) {
		return ERR_FILE_UNRECOGNIZED;
	}
	const String local = text_writer_localize(p_path);
	Error err = OK;
	{
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
		ERR_FAIL_COND_V(file.is_null(), ERR_CANT_OPEN);
		TextResourceParser parser;
		parser.local_path = local;
		parser.file_path = local;
		err = parser.set_uid(file, p_uid);
	}
	if (err == OK) {
		Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_RESOURCES);
		dir->remove(local);
		dir->rename(local + ".uidren", local);
	}
	return err;
}
