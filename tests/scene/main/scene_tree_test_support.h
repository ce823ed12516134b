// Test support for the scene tree: a recording node class, a recording script and a tree fixture.
#pragma once

#include "core/object/callable_mp.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/object/script_instance.h"
#include "scene/main/node.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using SceneTestLog = std::vector<std::string>;

inline std::string scene_test_text(const String &p_text) {
	return std::string(p_text.utf8().get_data());
}

// A native node that records the lifecycle notifications it receives as "<WHAT> <name>".
class SceneLogNode : public Node {
	ZMCLASS(SceneLogNode, Node);

public:
	SceneTestLog *log = nullptr;
	std::function<void(SceneLogNode *, int)> on_notification;

	void _notification(int p_what) {
		static const std::map<int, const char *> names = {
			{ NOTIFICATION_ENTER_TREE, "ENTER_TREE" },
			{ NOTIFICATION_EXIT_TREE, "EXIT_TREE" },
			{ NOTIFICATION_READY, "READY" },
			{ NOTIFICATION_POST_ENTER_TREE, "POST_ENTER_TREE" },
			{ NOTIFICATION_PROCESS, "PROCESS" },
			{ NOTIFICATION_PHYSICS_PROCESS, "PHYSICS_PROCESS" },
			{ NOTIFICATION_INTERNAL_PROCESS, "INTERNAL_PROCESS" },
			{ NOTIFICATION_INTERNAL_PHYSICS_PROCESS, "INTERNAL_PHYSICS_PROCESS" },
			{ NOTIFICATION_PAUSED, "PAUSED" },
			{ NOTIFICATION_UNPAUSED, "UNPAUSED" },
			{ NOTIFICATION_DISABLED, "DISABLED" },
			{ NOTIFICATION_ENABLED, "ENABLED" },
			{ NOTIFICATION_PREDELETE, "PREDELETE" },
			{ NOTIFICATION_PATH_RENAMED, "PATH_RENAMED" },
		};
		const auto found = names.find(p_what);
		if (log && found != names.end()) {
			log->push_back(std::string(found->second) + " " + scene_test_text(get_name()));
		}
		if (on_notification) {
			on_notification(this, p_what);
		}
	}

	// A script-visible method for group calls and deferred calls.
	void ping(int p_value) {
		if (log) {
			log->push_back("ping " + scene_test_text(get_name()) + " " + std::to_string(p_value));
		}
	}

	void log_tree_exited() {
		if (log) {
			log->push_back("tree_exited " + scene_test_text(get_name()));
		}
	}

protected:
	static void _bind_methods();
};

// A script that "implements" the methods it is given; each call is logged as "<method> <node name>".
class SceneTestScript : public ScriptInstance {
public:
	Object *owner = nullptr;
	SceneTestLog *log = nullptr;
	std::map<std::string, std::function<Variant(const Variant **, int)>> methods;

	bool has_method(const StringName &p_method) const override {
		return methods.count(scene_test_text(p_method)) != 0;
	}
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override {
		const auto found = methods.find(scene_test_text(p_method));
		if (found == methods.end()) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		r_error.error = CallableCallError::CALL_OK;
		if (log) {
			Node *node = Object::cast_to<Node>(owner);
			log->push_back(scene_test_text(p_method) + " " + (node ? scene_test_text(node->get_name()) : "?"));
		}
		return found->second ? found->second(p_args, p_argcount) : Variant();
	}
};

// Attaches a script answering p_methods (plain loggers); returns it for further set-up.
inline SceneTestScript *scene_test_attach_script(Object *p_object, SceneTestLog *p_log,
		const std::vector<std::string> &p_methods) {
	SceneTestScript *script = memnew<SceneTestScript>();
	script->owner = p_object;
	script->log = p_log;
	for (const std::string &method : p_methods) {
		script->methods[method] = nullptr;
	}
	p_object->set_script_instance(script);
	return script;
}

inline Array scene_test_array(const Variant &p_value) {
	Array array;
	array.push_back(p_value);
	return array;
}

inline SceneLogNode *scene_test_node(const char *p_name, SceneTestLog *p_log = nullptr) {
	SceneLogNode *node = memnew<SceneLogNode>();
	node->set_name(p_name);
	node->log = p_log;
	return node;
}

// A scene tree that has been initialized (its root window is in the tree), with a main message queue.
class SceneTreeFixture : public testing::Test {
protected:
	std::unique_ptr<MessageQueue> message_queue;
	SceneTree *tree = nullptr;
	uint32_t objects_before = 0;

	void SetUp() override {
		objects_before = ObjectDB::get_object_count();
		// Duplication creates nodes by class name.
		ClassDB::register_class<Node>();
		ClassDB::register_class<SceneLogNode>();
		message_queue = std::make_unique<MessageQueue>();
		tree = memnew<SceneTree>();
		tree->initialize();
	}

	void TearDown() override {
		tree->finalize();
		memdelete(tree);
		message_queue.reset();
		// Every node and object a test made is gone with the tree.
		EXPECT_EQ(ObjectDB::get_object_count(), objects_before);
	}

	Window *root() const { return tree->get_root(); }
};
