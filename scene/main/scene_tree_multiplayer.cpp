// SceneTree multiplayer: the default API, APIs bound to subtrees by path, and polling them.
#include "scene/main/scene_tree.h"

#include "core/os/thread.h"
#include "scene/main/multiplayer_api.h"
#include "scene/main/window.h"

namespace {

// Whether p_prefix's names lead p_path's names (an empty prefix leads every path).
bool scene_tree_multiplayer_leads(const NodePath &p_prefix, const NodePath &p_path) {
	const int count = p_prefix.get_name_count();
	if (count > p_path.get_name_count()) {
		return false;
	}
	for (int i = 0; i < count; i++) {
		if (p_prefix.get_name(i) != p_path.get_name(i)) {
			return false;
		}
	}
	return true;
}

} // namespace

Ref<MultiplayerAPI> SceneTree::get_multiplayer(const NodePath &p_for_path) const {
	ERR_FAIL_COND_V_MSG(!Thread::is_main_thread(), Ref<MultiplayerAPI>(),
			"Multiplayer can only be manipulated from the main thread.");
	if (p_for_path.is_empty()) {
		return default_multiplayer;
	}
	for (const KeyValue<NodePath, Ref<MultiplayerAPI>> &entry : path_multiplayers) {
		if (scene_tree_multiplayer_leads(entry.key, p_for_path)) {
			return entry.value;
		}
	}
	return default_multiplayer;
}

void SceneTree::set_multiplayer(const Ref<MultiplayerAPI> &p_multiplayer, const NodePath &p_root_path) {
	ERR_FAIL_COND_MSG(!Thread::is_main_thread(), "Multiplayer can only be manipulated from the main thread.");
	if (p_root_path.is_empty()) {
		ERR_FAIL_COND(p_multiplayer.is_null());
		const NodePath root_path(String("/") + String(root ? root->get_name() : StringName()));
		if (default_multiplayer.is_valid()) {
			default_multiplayer->object_configuration_remove(nullptr, root_path);
		}
		default_multiplayer = p_multiplayer;
		default_multiplayer->object_configuration_add(nullptr, root_path);
		return;
	}
	if (Ref<MultiplayerAPI> *registered = path_multiplayers.getptr(p_root_path)) {
		(*registered)->object_configuration_remove(nullptr, p_root_path);
	} else if (p_multiplayer.is_valid()) {
		for (const KeyValue<NodePath, Ref<MultiplayerAPI>> &entry : path_multiplayers) {
			ERR_FAIL_COND_MSG(scene_tree_multiplayer_leads(entry.key, p_root_path),
					"Multiplayer is already configured for a parent of this path: '" + String(p_root_path) + "' in '" +
							String(entry.key) + "'.");
		}
	}
	if (p_multiplayer.is_null()) {
		path_multiplayers.erase(p_root_path);
		return;
	}
	path_multiplayers[p_root_path] = p_multiplayer;
	p_multiplayer->object_configuration_add(nullptr, p_root_path);
}

void SceneTree::_poll_multiplayers() {
	if (!multiplayer_poll) {
		return;
	}
	if (default_multiplayer.is_valid()) {
		default_multiplayer->poll();
	}
	for (KeyValue<NodePath, Ref<MultiplayerAPI>> &entry : path_multiplayers) {
		entry.value->poll();
	}
}
