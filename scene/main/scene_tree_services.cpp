// SceneTree services: the accessibility queue, debug hints and the batched transform-change flush.
#include "scene/main/scene_tree.h"

#include "scene/main/node.h"

namespace {

constexpr int SCENE_TREE_NOTIFICATION_TRANSFORM_CHANGED = 2000;

} // namespace

bool SceneTree::is_accessibility_supported() const {
	// The display server's screen-reader feature is asked once it exists; the dummy server says no.
	return false;
}

bool SceneTree::is_accessibility_enabled() const {
	return accessibility_mode != 2 && is_accessibility_supported();
}

void SceneTree::mark_accessibility_changed(Node *p_node, bool p_remove) {
	if (!p_node) {
		return;
	}
	if (p_remove) {
		accessibility_update_queue.erase(uint64_t(p_node->get_instance_id()));
	} else {
		accessibility_update_queue.insert(uint64_t(p_node->get_instance_id()), true);
	}
}

void SceneTree::update_accessibility() {
	if (!is_accessibility_enabled()) {
		return;
	}
	accessibility_update_requested = false;
}

void SceneTree::link_transform_change(Node *p_node) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	if (transform_change_links.has(p_node)) {
		return;
	}
	transform_change_links.insert(p_node, transform_change_list.push_back(p_node));
}

void SceneTree::unlink_transform_change(Node *p_node) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	List<Node *>::Element **link = transform_change_links.getptr(p_node);
	if (!link) {
		return;
	}
	transform_change_list.erase(*link);
	transform_change_links.erase(p_node);
}

bool SceneTree::is_transform_change_linked(Node *p_node) const {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	return transform_change_links.has(p_node);
}

void SceneTree::flush_transform_changes() {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	while (!transform_change_list.is_empty()) {
		Node *node = transform_change_list.front()->get();
		transform_change_list.pop_front();
		transform_change_links.erase(node);
		node->notification(SCENE_TREE_NOTIFICATION_TRANSFORM_CHANGED);
	}
}
