// The bundled scene dictionary: the saved form of a SceneState inside binary resource files.
#include "scene/resources/packed_scene.h"

#include "core/variant/packed_arrays.h"

namespace {

// The name word keeps the child position plus one in its top 14 bits; 0 means no position.
constexpr int32_t BUNDLE_NAME_BITS = 18;
constexpr int32_t BUNDLE_NAME_MASK = (1 << BUNDLE_NAME_BITS) - 1;
constexpr int32_t BUNDLE_MAX_POSITION = 0x3FFF;
constexpr int32_t BUNDLE_VERSION = 3;

// Reads the words of "nodes" or "conns" and refuses anything that would leave the array.
struct BundleReader {
	const PackedInt32Array &words;
	int position = 0;
	bool failed = false;

	int32_t next() {
		if (position >= words.size()) {
			failed = true;
			return 0;
		}
		return words[position++];
	}
	// A count read from the words must fit in what is left of them.
	int32_t next_count(int p_words_per_entry) {
		const int32_t count = next();
		if (count < 0 || int64_t(count) * p_words_per_entry > int64_t(words.size() - position)) {
			failed = true;
			return 0;
		}
		return count;
	}
};

bool bundle_reference_valid(int32_t p_reference, int p_node_count, int p_path_count) {
	if (p_reference < 0 || p_reference == SceneState::PARENT_NOT_STORED) {
		return true;
	}
	const int32_t index = p_reference & SceneState::FLAG_MASK;
	return (p_reference & SceneState::FLAG_INDEX_IS_PATH) ? index < p_path_count : index < p_node_count;
}

bool bundle_index_valid(int32_t p_index, int p_size) {
	return p_index >= 0 && p_index < p_size;
}

} // namespace

Dictionary SceneState::get_bundled_scene() const {
	Dictionary bundle;
	PackedStringArray name_texts;
	for (const StringName &name : names) {
		name_texts.push_back(name);
	}
	bundle["names"] = name_texts;
	Array values;
	for (const Variant &value : variants) {
		values.push_back(value);
	}
	bundle["variants"] = values;

	PackedInt32Array node_words;
	for (const NodeRecord &record : nodes) {
		node_words.push_back(record.parent);
		node_words.push_back(record.owner);
		node_words.push_back(record.type);
		int32_t name_word = record.name;
		if (record.index >= 0 && record.index < BUNDLE_MAX_POSITION) {
			name_word |= (record.index + 1) << BUNDLE_NAME_BITS;
		}
		node_words.push_back(name_word);
		node_words.push_back(record.instance);
		node_words.push_back(record.properties.size());
		for (const PropertyRecord &property : record.properties) {
			node_words.push_back(property.name);
			node_words.push_back(property.value);
		}
		node_words.push_back(record.groups.size());
		for (int32_t group : record.groups) {
			node_words.push_back(group);
		}
	}
	bundle["node_count"] = nodes.size();
	bundle["nodes"] = node_words;
	PackedInt32Array ids;
	for (int32_t id : node_ids) {
		ids.push_back(id);
	}
	bundle["node_ids"] = ids;

	PackedInt32Array connection_words;
	for (const ConnectionRecord &connection : connections) {
		connection_words.push_back(connection.from);
		connection_words.push_back(connection.to);
		connection_words.push_back(connection.signal);
		connection_words.push_back(connection.method);
		connection_words.push_back(connection.flags);
		connection_words.push_back(connection.binds.size());
		for (int32_t bind : connection.binds) {
			connection_words.push_back(bind);
		}
		connection_words.push_back(connection.unbinds);
	}
	bundle["conn_count"] = connections.size();
	bundle["conns"] = connection_words;

	Array paths;
	for (const NodePath &node_path : node_paths) {
		paths.push_back(node_path);
	}
	bundle["node_paths"] = paths;
	Array chains;
	for (const Vector<int32_t> &chain : id_paths) {
		PackedInt32Array words;
		for (int32_t id : chain) {
			words.push_back(id);
		}
		chains.push_back(words);
	}
	bundle["id_paths"] = chains;
	Array editable;
	for (const NodePath &node_path : editable_instances) {
		editable.push_back(node_path);
	}
	bundle["editable_instances"] = editable;
	if (base_scene_idx >= 0) {
		bundle["base_scene"] = base_scene_idx;
	}
	bundle["version"] = BUNDLE_VERSION;
	return bundle;
}

void SceneState::set_bundled_scene(const Dictionary &p_dictionary) {
	ERR_FAIL_COND(!p_dictionary.has("names"));
	ERR_FAIL_COND(!p_dictionary.has("variants"));
	ERR_FAIL_COND(!p_dictionary.has("node_count"));
	ERR_FAIL_COND(!p_dictionary.has("nodes"));
	ERR_FAIL_COND(!p_dictionary.has("conn_count"));
	ERR_FAIL_COND(!p_dictionary.has("conns"));
	int version = 1;
	if (p_dictionary.has("version")) {
		version = p_dictionary["version"];
	}
	ERR_FAIL_COND_MSG(version > BUNDLE_VERSION, "Save format version too new.");

	const int node_count = p_dictionary["node_count"];
	const PackedInt32Array snodes = p_dictionary["nodes"];
	ERR_FAIL_COND(snodes.size() < node_count);
	const int conn_count = p_dictionary["conn_count"];
	const PackedInt32Array sconns = p_dictionary["conns"];
	ERR_FAIL_COND(sconns.size() < conn_count);

	const PackedStringArray name_texts = p_dictionary["names"];
	const Array values = p_dictionary["variants"];
	const int name_total = name_texts.is_empty() ? names.size() : name_texts.size();
	const int value_total = values.size();
	Vector<NodePath> new_paths;
	if (p_dictionary.has("node_paths")) {
		const Array paths = p_dictionary["node_paths"];
		for (int i = 0; i < paths.size(); i++) {
			new_paths.push_back(NodePath(paths[i]));
		}
	}

	// Every record and every index it holds is checked before the state changes: the dictionary
	// comes from a file.
	Vector<NodeRecord> new_nodes;
	BundleReader node_reader{ snodes };
	for (int i = 0; i < node_count && !node_reader.failed; i++) {
		NodeRecord record;
		record.parent = node_reader.next();
		record.owner = node_reader.next();
		record.type = node_reader.next();
		const int32_t name_word = node_reader.next();
		record.name = name_word & BUNDLE_NAME_MASK;
		record.index = int32_t(uint32_t(name_word) >> BUNDLE_NAME_BITS) - 1;
		record.instance = node_reader.next();
		const int32_t property_count = node_reader.next_count(2);
		for (int j = 0; j < property_count; j++) {
			PropertyRecord property;
			property.name = node_reader.next();
			property.value = node_reader.next();
			node_reader.failed |= !bundle_index_valid(property.name & PROPERTY_NAME_MASK, name_total) ||
					property.name < 0 || !bundle_index_valid(property.value, value_total);
			record.properties.push_back(property);
		}
		const int32_t group_count = node_reader.next_count(1);
		for (int j = 0; j < group_count; j++) {
			const int32_t group = node_reader.next();
			node_reader.failed |= !bundle_index_valid(group, name_total);
			record.groups.push_back(group);
		}
		node_reader.failed |= !bundle_index_valid(record.name, name_total) ||
				(record.type != TYPE_INSTANTIATED && !bundle_index_valid(record.type, name_total)) ||
				!bundle_reference_valid(record.parent, i, new_paths.size()) ||
				!bundle_reference_valid(record.owner, node_count, new_paths.size()) ||
				(record.instance >= 0 && !bundle_index_valid(record.instance & FLAG_MASK, value_total));
		new_nodes.push_back(record);
	}
	ERR_FAIL_COND_MSG(node_reader.failed, "Corrupt bundled scene: a node record does not fit its tables.");

	Vector<ConnectionRecord> new_connections;
	BundleReader connection_reader{ sconns };
	for (int i = 0; i < conn_count && !connection_reader.failed; i++) {
		ConnectionRecord connection;
		connection.from = connection_reader.next();
		connection.to = connection_reader.next();
		connection.signal = connection_reader.next();
		connection.method = connection_reader.next();
		connection.flags = connection_reader.next();
		const int32_t bind_count = connection_reader.next_count(1);
		for (int j = 0; j < bind_count; j++) {
			const int32_t bind = connection_reader.next();
			connection_reader.failed |= !bundle_index_valid(bind, value_total);
			connection.binds.push_back(bind);
		}
		if (version > 2) {
			connection.unbinds = connection_reader.next();
		}
		connection_reader.failed |= !bundle_index_valid(connection.signal, name_total) ||
				!bundle_index_valid(connection.method, name_total) || connection.from < 0 || connection.to < 0 ||
				!bundle_reference_valid(connection.from, node_count, new_paths.size()) ||
				!bundle_reference_valid(connection.to, node_count, new_paths.size());
		new_connections.push_back(connection);
	}
	ERR_FAIL_COND_MSG(connection_reader.failed, "Corrupt bundled scene: a connection record does not fit its tables.");
	int32_t new_base = base_scene_idx;
	if (p_dictionary.has("base_scene")) {
		new_base = p_dictionary["base_scene"];
		ERR_FAIL_COND_MSG(new_base >= value_total || new_base < -1,
				"Corrupt bundled scene: the base scene is not in the value table.");
	}

	if (!name_texts.is_empty()) {
		names.resize(name_texts.size());
		for (int i = 0; i < name_texts.size(); i++) {
			names.write[i] = StringName(name_texts[i]);
		}
	}
	variants.resize(value_total);
	for (int i = 0; i < value_total; i++) {
		variants.write[i] = values[i];
	}
	nodes = new_nodes;
	connections = new_connections;
	if (p_dictionary.has("node_ids")) {
		const PackedInt32Array ids = p_dictionary["node_ids"];
		node_ids.clear();
		for (int i = 0; i < ids.size(); i++) {
			node_ids.push_back(ids[i]);
		}
	}
	node_paths = new_paths;
	id_paths.clear();
	if (p_dictionary.has("id_paths") && !node_ids.is_empty()) {
		const Array chains = p_dictionary["id_paths"];
		for (int i = 0; i < chains.size(); i++) {
			const PackedInt32Array words = chains[i];
			Vector<int32_t> chain;
			for (int j = 0; j < words.size(); j++) {
				chain.push_back(words[j]);
			}
			id_paths.push_back(chain);
		}
	}
	base_scene_idx = new_base;
	editable_instances.clear();
	if (p_dictionary.has("editable_instances")) {
		const Array editable = p_dictionary["editable_instances"];
		for (int i = 0; i < editable.size(); i++) {
			editable_instances.push_back(NodePath(editable[i]));
		}
	}
}
