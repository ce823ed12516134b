// Test support for the scene tree: the bindings of the recording node class.
#include "scene_tree_test_support.h"

#include "core/object/method_bind_templates.h"

void SceneLogNode::_bind_methods() {
	ClassDB::bind_method(D_METHOD("ping", "value"), &SceneLogNode::ping);
	ClassDB::bind_method(D_METHOD("log_tree_exited"), &SceneLogNode::log_tree_exited);
}
