// Node groups and the input switches, which join the viewport's input groups.
#include "scene/main/node.h"

#include "core/variant/variant_format.h"
#include "scene/main/scene_tree.h"
#include "scene/main/viewport.h"

namespace {

// The name of one of the viewport's input groups: a fixed prefix and the viewport's id.
StringName node_groups_viewport_group(const char *p_prefix, const Viewport *p_viewport) {
	return StringName(String(p_prefix) + uint_to_string(uint64_t(p_viewport->get_instance_id())));
}

} // namespace

void Node::add_to_group(const StringName &p_group, bool p_persistent) {
	ERR_FAIL_COND_MSG(String(p_group).is_empty(),
			vformat("Cannot add node '%s' to a group with an empty name.", get_name()));
	if (data.grouped.has(p_group)) {
		return;
	}
	GroupData entry;
	entry.persistent = p_persistent;
	if (data.tree) {
		entry.group = data.tree->add_to_group(p_group, this);
	}
	data.grouped.insert(p_group, entry);
}

void Node::remove_from_group(const StringName &p_group) {
	if (!data.grouped.has(p_group)) {
		return;
	}
	if (data.tree) {
		data.tree->remove_from_group(p_group, this);
	}
	data.grouped.erase(p_group);
}

Vector<StringName> Node::get_groups() const {
	Vector<StringName> groups;
	for (const KeyValue<StringName, GroupData> &entry : data.grouped) {
		groups.push_back(entry.key);
	}
	return groups;
}

int Node::get_persistent_group_count() const {
	int count = 0;
	for (const KeyValue<StringName, GroupData> &entry : data.grouped) {
		count += entry.value.persistent ? 1 : 0;
	}
	return count;
}

// One shape for the four switches: in a tree the node joins or leaves its viewport's group.
#define NODE_INPUT_SWITCH(m_setter, m_field, m_prefix)                                   \
	void Node::m_setter(bool p_enable) {                                                 \
		if (data.m_field == p_enable) {                                                  \
			return;                                                                      \
		}                                                                                \
		data.m_field = p_enable;                                                         \
		if (!data.tree || !data.viewport) {                                              \
			return;                                                                      \
		}                                                                                \
		const StringName group = node_groups_viewport_group(m_prefix, data.viewport);    \
		if (p_enable) {                                                                  \
			add_to_group(group);                                                         \
		} else {                                                                         \
			remove_from_group(group);                                                    \
		}                                                                                \
	}

NODE_INPUT_SWITCH(set_process_input, input, "_vp_input")
NODE_INPUT_SWITCH(set_process_shortcut_input, shortcut_input, "_vp_shortcut_input")
NODE_INPUT_SWITCH(set_process_unhandled_input, unhandled_input, "_vp_unhandled_input")
NODE_INPUT_SWITCH(set_process_unhandled_key_input, unhandled_key_input, "_vp_unhandled_key_input")

#undef NODE_INPUT_SWITCH
