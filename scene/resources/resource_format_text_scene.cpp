// Text scene sections: node, connection and editable tags appended to a SceneState as they are read.
#include "scene/resources/resource_format_text.h"

#include "core/variant/variant_format.h"
#include "scene/resources/packed_scene.h"

namespace {

Vector<int32_t> text_scene_id_path(const HashMap<String, Variant> &p_fields, const char *p_name) {
	Vector<int32_t> chain;
	if (!p_fields.has(p_name)) {
		return chain;
	}
	const PackedInt32Array words = p_fields[p_name];
	for (int i = 0; i < words.size(); i++) {
		chain.push_back(words[i]);
	}
	return chain;
}

NodePath text_scene_simplified(const Variant &p_value) {
	return NodePath(p_value).simplified();
}

} // namespace

Ref<PackedScene> TextResourceParser::_parse_node_tag(VariantParser::ResourceResolver &p_callbacks) {
	Ref<PackedScene> scene(Object::cast_to<PackedScene>(ResourceLoader::find_resource_ref_override(local_path).ptr()));
	if (scene.is_null()) {
		scene.instantiate();
	}
	const Ref<SceneState> state = scene->get_state();
	while (true) {
		const HashMap<String, Variant> &fields = pending_tag.attributes;
		if (pending_tag.name == "node") {
			int32_t parent = -1;
			int32_t owner = -1;
			int32_t type = SceneState::TYPE_INSTANTIATED;
			int32_t name = -1;
			int32_t instance = -1;
			if (fields.has("name")) {
				name = state->add_name(StringName(String(fields["name"])));
			}
			if (fields.has("parent")) {
				NodePath parent_path = fields["parent"];
				parent_path.prepend_dot();
				parent = state->add_node_path(parent_path, text_scene_id_path(fields, "parent_id_path"));
			}
			const int32_t unique_id = fields.has("unique_id") ? int32_t(fields["unique_id"]) : 0;
			if (fields.has("type")) {
				type = state->add_name(StringName(String(fields["type"])));
			}
			HashMap<StringName, bool> node_path_properties;
			if (fields.has("node_paths")) {
				const PackedStringArray property_names = fields["node_paths"];
				for (int i = 0; i < property_names.size(); i++) {
					node_path_properties.insert(StringName(property_names[i]), true);
				}
			}
			if (fields.has("instance")) {
				const int value = state->add_value(fields["instance"]);
				if (parent == -1 && state->get_node_count() == 0) {
					state->set_base_scene(value);
				} else {
					instance = value;
				}
			}
			if (fields.has("instance_placeholder")) {
				const int value = state->add_value(String(fields["instance_placeholder"]));
				if (state->get_node_count() == 0) {
					_fail(ERR_FILE_CORRUPT, "Instance Placeholder can't be used for inheritance");
					return Ref<PackedScene>();
				}
				instance = value | SceneState::FLAG_INSTANCE_IS_PLACEHOLDER;
			}
			if (fields.has("owner")) {
				owner = state->add_node_path(NodePath(fields["owner"]), text_scene_id_path(fields, "owner_uid_path"));
			} else if (parent != -1 && !(instance == -1 && type == SceneState::TYPE_INSTANTIATED)) {
				owner = 0;
			}
			const int32_t index = fields.has("index") ? int32_t(fields["index"]) : -1;
			const int node = state->add_node(parent, owner, type, name, instance, index, unique_id);
			if (fields.has("groups")) {
				const Array groups = fields["groups"];
				for (int i = 0; i < groups.size(); i++) {
					state->add_node_group(node, state->add_name(StringName(String(groups[i]))));
				}
			}
			while (true) {
				String key;
				Variant value;
				pending_tag.name = String();
				error_message = String();
				const Error err = VariantParser::parse_tag_or_assignment(&stream, line, error_message, pending_tag,
						key, value, &p_callbacks);
				if (err == ERR_FILE_EOF) {
					error = OK;
					return scene;
				}
				if (err != OK && err != ERR_FILE_MISSING_DEPENDENCIES) {
					error = err;
					ERR_PRINT(vformat("Parse Error: %s. [Resource file %s:%d]", error_code_texts[err], file_path, line));
					return Ref<PackedScene>();
				}
				if (!key.is_empty()) {
					const StringName property(key);
					state->add_node_property(node, state->add_name(property), state->add_value(value),
							node_path_properties.has(property));
				} else if (!pending_tag.name.is_empty()) {
					break;
				}
			}
			continue;
		}
		if (pending_tag.name == "connection") {
			static const char *const required[][2] = { { "from", "missing 'from' field from connection tag" },
				{ "to", "missing 'to' field from connection tag" },
				{ "signal", "missing 'signal' field from connection tag" },
				{ "method", "missing 'method' field from connection tag" } };
			for (const auto &field : required) {
				if (!fields.has(field[0])) {
					_fail(ERR_FILE_CORRUPT, field[1]);
					return Ref<PackedScene>();
				}
			}
			const NodePath from = text_scene_simplified(fields["from"]);
			const NodePath to = text_scene_simplified(fields["to"]);
			const StringName method = String(fields["method"]);
			const StringName signal = String(fields["signal"]);
			const Array binds = fields.has("binds") ? Array(fields["binds"]) : Array();
			const int flags = fields.has("flags") ? int(fields["flags"]) : int(Object::CONNECT_PERSIST);
			const int unbinds = fields.has("unbinds") ? int(fields["unbinds"]) : 0;
			Vector<int32_t> bind_indices;
			for (int i = 0; i < binds.size(); i++) {
				bind_indices.push_back(state->add_value(binds[i]));
			}
			const int from_index = state->add_node_path(from, text_scene_id_path(fields, "from_uid_path"));
			const int to_index = state->add_node_path(to, text_scene_id_path(fields, "to_uid_path"));
			const int signal_index = state->add_name(signal);
			const int method_index = state->add_name(method);
			state->add_connection(from_index, to_index, signal_index, method_index, flags, unbinds, bind_indices);
		} else if (pending_tag.name == "editable") {
			if (!fields.has("path")) {
				_fail(ERR_FILE_CORRUPT, "Missing 'path' field from editable tag");
				return Ref<PackedScene>();
			}
			state->add_editable_instance(text_scene_simplified(fields["path"]));
		} else {
			_fail(ERR_FILE_CORRUPT, vformat("Unknown tag '%s' in file", pending_tag.name));
			return Ref<PackedScene>();
		}
		error_message = String();
		const Error err = VariantParser::parse_next_tag(&stream, line, error_message, pending_tag, &p_callbacks);
		if (err == ERR_FILE_EOF) {
			error = OK;
			return scene;
		}
		if (err != OK) {
			error = err;
			_printerr();
			return Ref<PackedScene>();
		}
	}
}
