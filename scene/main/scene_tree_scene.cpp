// SceneTree current scene: setting it, and changing scenes by file, packed scene or node.
#include "scene/main/scene_tree.h"

#include "core/io/resource_loader.h"
#include "core/object/object_db.h"
#include "core/os/thread.h"
#include "scene/main/window.h"

namespace {

Node *scene_tree_scene_live_node(ObjectID p_id) {
	return Object::cast_to<Node>(ObjectDB::get_instance(p_id));
}

const StringName &scene_tree_scene_changed_name() {
	static const StringName name("scene_changed");
	return name;
}

// Packed scenes are instantiated through their registered method, so this file needs no scene format.
Node *scene_tree_scene_instantiate(Object *p_packed_scene) {
	static const StringName instantiate("instantiate");
	const Variant edit_state = 0;
	const Variant *args[] = { &edit_state };
	Callable::CallError error;
	const Variant result = p_packed_scene->callp(instantiate, args, 1, error);
	if (error.error != Callable::CallError::CALL_OK) {
		return nullptr;
	}
	return Object::cast_to<Node>(static_cast<Object *>(result));
}

} // namespace

void SceneTree::set_current_scene(Node *p_scene) {
	ERR_FAIL_COND_MSG(!Thread::is_main_thread(), "Changing scene can only be done from the main thread.");
	ERR_FAIL_COND(p_scene && p_scene->get_parent() != root);
	current_scene = p_scene;
}

void SceneTree::add_current_scene(Node *p_current) {
	ERR_FAIL_COND_MSG(!Thread::is_main_thread(), "Adding a current scene can only be done from the main thread.");
	current_scene = p_current;
	root->add_child(p_current);
}

Error SceneTree::change_scene_to_file(const String &p_path) {
	ERR_FAIL_COND_V_MSG(!Thread::is_main_thread(), ERR_INVALID_PARAMETER,
			"Changing scene can only be done from the main thread.");
	const Ref<Resource> resource = ResourceLoader::load(p_path, String(), ResourceFormatLoader::CACHE_MODE_REUSE);
	if (resource.is_null() || !resource->is_class("PackedScene")) {
		return ERR_CANT_OPEN;
	}
	Node *new_scene = scene_tree_scene_instantiate(resource.ptr());
	ERR_FAIL_NULL_V(new_scene, ERR_CANT_CREATE);
	return change_scene_to_node(new_scene);
}

Error SceneTree::change_scene_to_packed(Object *p_scene) {
	ERR_FAIL_NULL_V_MSG(p_scene, ERR_INVALID_PARAMETER,
			"Can't change to a null scene. Use unload_current_scene() if you wish to unload it.");
	Node *new_scene = scene_tree_scene_instantiate(p_scene);
	ERR_FAIL_NULL_V(new_scene, ERR_CANT_CREATE);
	return change_scene_to_node(new_scene);
}

Error SceneTree::change_scene_to_node(Node *p_node) {
	ERR_FAIL_NULL_V_MSG(p_node, ERR_INVALID_PARAMETER,
			"Can't change to a null node. Use unload_current_scene() if you wish to unload it.");
	ERR_FAIL_COND_V_MSG(p_node->is_inside_tree(), ERR_UNCONFIGURED,
			"The new scene node can't already be inside scene tree.");
	if (incoming_scene_id.is_valid()) {
		if (Node *previous = scene_tree_scene_live_node(incoming_scene_id)) {
			queue_delete(previous);
		}
		incoming_scene_id = ObjectID();
	}
	if (current_scene) {
		outgoing_scene_id = current_scene->get_instance_id();
		root->remove_child(current_scene);
	}
	incoming_scene_id = p_node->get_instance_id();
	return OK;
}

Error SceneTree::reload_current_scene() {
	ERR_FAIL_COND_V_MSG(!Thread::is_main_thread(), ERR_INVALID_PARAMETER,
			"Reloading scene can only be done from the main thread.");
	ERR_FAIL_NULL_V(current_scene, ERR_UNCONFIGURED);
	return change_scene_to_file(current_scene->get_scene_file_path());
}

void SceneTree::unload_current_scene() {
	ERR_FAIL_COND_MSG(!Thread::is_main_thread(), "Unloading the current scene can only be done from the main thread.");
	if (current_scene) {
		Node *scene = current_scene;
		memdelete(scene);
		current_scene = nullptr;
	}
}

void SceneTree::_flush_scene_change() {
	if (outgoing_scene_id.is_valid()) {
		if (Node *outgoing = scene_tree_scene_live_node(outgoing_scene_id)) {
			memdelete(outgoing);
		}
		outgoing_scene_id = ObjectID();
	}
	Node *incoming = scene_tree_scene_live_node(incoming_scene_id);
	incoming_scene_id = ObjectID();
	if (!incoming) {
		current_scene = nullptr;
		ERR_FAIL_MSG("Scene instance has been freed before becoming the current scene. No current scene is set.");
	}
	current_scene = incoming;
	root->add_child(incoming);
	emit_signal(scene_tree_scene_changed_name());
}
