// The scene tree's main loop: the order of work inside each step, quitting, frames, pause and timers.
#include "scene_tree_test_support.h"

#include "core/object/object_db.h"
#include "scene/main/multiplayer_api.h"
#include "scene/main/scene_tree_timer.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

namespace {

SceneTestLog *scene_loop_idle_log = nullptr;

void scene_loop_idle_callback() {
	if (scene_loop_idle_log) {
		scene_loop_idle_log->push_back("idle");
	}
}

// Logs signals of the tree and of timers as "<what>".
class SceneLoopSignalLog : public Object {
	ZMCLASS(SceneLoopSignalLog, Object);

public:
	SceneTestLog *log = nullptr;
	// When set, a timeout also asks for a transform notification of this node.
	Node *transform_node = nullptr;
	void physics_frame() { log->push_back("physics_frame"); }
	void process_frame() { log->push_back("process_frame"); }
	void timeout() {
		log->push_back("timeout");
		if (transform_node) {
			transform_node->get_tree()->link_transform_change(transform_node);
		}
	}
	void scene_changed() { log->push_back("scene_changed"); }
};

// Logs its polls.
class SceneLoopPollingAPI : public MultiplayerAPI {
	ZMCLASS(SceneLoopPollingAPI, MultiplayerAPI);

public:
	SceneTestLog *log = nullptr;
	Error poll() override {
		log->push_back("poll");
		return OK;
	}
};

class SceneLoopSteps : public SceneTreeFixture {
protected:
	SceneTestLog log;
	SceneLoopSignalLog *signals = nullptr;
	SceneLogNode *worker = nullptr;

	void SetUp() override {
		SceneTreeFixture::SetUp();
		signals = memnew<SceneLoopSignalLog>();
		signals->log = &log;
		tree->connect("physics_frame", callable_mp(signals, &SceneLoopSignalLog::physics_frame));
		tree->connect("process_frame", callable_mp(signals, &SceneLoopSignalLog::process_frame));
		worker = scene_test_node("Worker", &log);
		worker->add_to_group("workers");
		root()->add_child(worker);
		// Processing asks for a transform notification, which a later flush of the step delivers.
		worker->on_notification = [this](SceneLogNode *p_node, int p_what) {
			if (p_what == Node::NOTIFICATION_PROCESS || p_what == Node::NOTIFICATION_PHYSICS_PROCESS) {
				tree->link_transform_change(p_node);
			} else if (p_what == 2000) {
				log.push_back("TRANSFORM " + scene_test_text(p_node->get_name()));
			}
		};
		signals->transform_node = worker;
		Ref<SceneLoopPollingAPI> api;
		api.instantiate();
		api->log = &log;
		tree->set_multiplayer(api);
		scene_loop_idle_log = &log;
		static const bool idle_added = [] {
			SceneTree::add_idle_callback(&scene_loop_idle_callback);
			return true;
		}();
		(void)idle_added;
	}

	void TearDown() override {
		scene_loop_idle_log = nullptr;
		worker->on_notification = nullptr;
		memdelete(signals);
		SceneTreeFixture::TearDown();
	}

	// Queues one item of every kind the step handles after its node processing.
	void queue_work(bool p_physics) {
		tree->call_group_flags(SceneTree::GROUP_CALL_DEFERRED | SceneTree::GROUP_CALL_UNIQUE, "workers", "ping", 1);
		const Variant argument = 2;
		const Variant *args[] = { &argument };
		MessageQueue::get_main_singleton()->push_callp(worker, "ping", args, 1);
		Ref<SceneTreeTimer> timer = tree->create_timer(0.0, true, p_physics);
		timer->connect("timeout", callable_mp(signals, &SceneLoopSignalLog::timeout));
		scene_test_node("Doomed", &log)->queue_free();
	}
};

TEST_F(SceneLoopSteps, PhysicsStepRunsItsWorkInOrder) {
	scene_test_attach_script(tree, &log, { "_physics_process" });
	worker->set_physics_process_internal(true);
	worker->set_physics_process(true);
	queue_work(true);
	log.clear();
	tree->physics_process(0.5);
	EXPECT_EQ(log, (SceneTestLog{ "_physics_process ?", "physics_frame", "INTERNAL_PHYSICS_PROCESS Worker",
						   "PHYSICS_PROCESS Worker", "ping Worker 1", "ping Worker 2", "timeout",
						   "TRANSFORM Worker", "PREDELETE Doomed", "idle" }));
	tree->set_script_instance(nullptr);
}

TEST_F(SceneLoopSteps, ProcessStepRunsItsWorkInOrder) {
	worker->set_process_internal(true);
	worker->set_process(true);
	queue_work(false);
	log.clear();
	tree->process(0.25);
	// The deferred call queued before the step is flushed before the node processing; transform
	// changes are flushed after the group calls and again after the timers.
	EXPECT_EQ(log, (SceneTestLog{ "poll", "process_frame", "ping Worker 2", "INTERNAL_PROCESS Worker",
						   "PROCESS Worker", "ping Worker 1", "TRANSFORM Worker", "timeout", "TRANSFORM Worker",
						   "PREDELETE Doomed", "idle" }));
	EXPECT_DOUBLE_EQ(worker->get_process_delta_time(), 0.25);
}

TEST_F(SceneTreeFixture, ScriptPhysicsStepReturningTrueStillRunsTheRest) {
	SceneTestLog log;
	SceneTestScript *script = scene_test_attach_script(tree, &log, {});
	script->methods["_physics_process"] = [](const Variant **, int) { return Variant(true); };
	Ref<SceneTreeTimer> timer = tree->create_timer(0.0, true, true);
	EXPECT_TRUE(tree->physics_process(1.0 / 60.0));
	EXPECT_EQ(timer->get_time_left(), 0.0);
	// The timer fired and left the list: later steps do not touch it.
	timer->set_time_left(5.0);
	EXPECT_TRUE(tree->physics_process(1.0 / 60.0));
	EXPECT_EQ(timer->get_time_left(), 5.0);
	EXPECT_TRUE(tree->process(1.0 / 60.0));
	tree->set_script_instance(nullptr);
}

TEST_F(SceneTreeFixture, FrameCountsPhysicsStepsOnly) {
	const int64_t start = tree->get_frame();
	for (int i = 0; i < 3; i++) {
		tree->iteration_prepare();
		tree->physics_process(1.0 / 60.0);
		tree->iteration_end();
	}
	tree->process(1.0 / 60.0);
	EXPECT_EQ(tree->get_frame(), start + 3);
	tree->process(1.0 / 60.0);
	EXPECT_EQ(tree->get_frame(), start + 3);
}

TEST_F(SceneTreeFixture, QuitStoresTheExitCodeAndEndsEveryLaterStep) {
	TestOS os;
	EXPECT_FALSE(tree->process(0.1));
	tree->quit(-1);
	EXPECT_EQ(os.get_exit_code(), -1);
	EXPECT_TRUE(tree->physics_process(0.1));
	EXPECT_TRUE(tree->process(0.1));
}

TEST_F(SceneTreeFixture, RootCloseRequestQuitsOnlyWhenAccepted) {
	tree->set_auto_accept_quit(false);
	root()->emit_signal("close_requested");
	EXPECT_FALSE(tree->process(0.1));
	tree->set_auto_accept_quit(true);
	root()->emit_signal("close_requested");
	EXPECT_TRUE(tree->process(0.1));
}

TEST(SceneTreeFinalize, PendingTimerNeverFiresAfterFinalize) {
	MessageQueue queue;
	SceneTestLog log;
	SceneLoopSignalLog *signals = memnew<SceneLoopSignalLog>();
	signals->log = &log;
	SceneTree *tree = memnew<SceneTree>();
	tree->initialize();
	Ref<SceneTreeTimer> timer = tree->create_timer(1.0);
	timer->connect("timeout", callable_mp(signals, &SceneLoopSignalLog::timeout));
	tree->finalize();
	EXPECT_FALSE(timer->has_connections("timeout"));
	tree->run_timer_pass(5.0, false);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(tree->get_root(), nullptr);
	memdelete(tree);
	memdelete(signals);
}

TEST_F(SceneTreeFixture, TimerPassFollowsPauseAndStepKind) {
	Ref<SceneTreeTimer> always = tree->create_timer(1.0);
	Ref<SceneTreeTimer> pausable = tree->create_timer(1.0, false);
	Ref<SceneTreeTimer> physics = tree->create_timer(1.0, true, true);
	tree->set_pause(true);
	tree->process(0.25);
	EXPECT_DOUBLE_EQ(always->get_time_left(), 0.75);
	EXPECT_DOUBLE_EQ(pausable->get_time_left(), 1.0);
	EXPECT_DOUBLE_EQ(physics->get_time_left(), 1.0);
	tree->physics_process(0.5);
	EXPECT_DOUBLE_EQ(physics->get_time_left(), 0.5);
	tree->set_pause(false);
	// A negative delay fires in the first matching pass; get_time_left never shows it negative.
	Ref<SceneTreeTimer> overdue = tree->create_timer(-5.0);
	EXPECT_EQ(overdue->get_time_left(), 0.0);
}

TEST_F(SceneTreeFixture, DeletionQueueDeletesOnceAndDropsFreedObjects) {
	Node *twice = memnew<Node>();
	const ObjectID twice_id = twice->get_instance_id();
	tree->queue_delete(twice);
	tree->queue_delete(twice);
	Node *freed_early = memnew<Node>();
	tree->queue_delete(freed_early);
	memdelete(freed_early);
	ReportCapture capture;
	tree->queue_delete(nullptr);
	EXPECT_EQ(capture.reports().size(), 1u);
	tree->process(0.1);
	EXPECT_EQ(ObjectDB::get_instance(twice_id), nullptr);
}

TEST(SceneTreeIdleCallbacks, TableRefusesThe257th) {
	// The table is process-wide and has no removal, so filling it runs in a process of its own.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				for (int i = 0; i < SceneTree::MAX_IDLE_CALLBACKS; i++) {
					SceneTree::add_idle_callback(+[]() {});
				}
				fprintf(stderr, "full\n");
				SceneTree::add_idle_callback(+[]() {});
				std::exit(0);
			},
			testing::ExitedWithCode(0), "full\n(.|\n)*idle_callback_count >= MAX_IDLE_CALLBACKS");
}

// ---- Processing order and pause ----

class SceneLoopProcessing : public SceneTreeFixture {
protected:
	SceneTestLog log;

	SceneLogNode *processing(const char *p_name, Node *p_parent, int p_priority) {
		SceneLogNode *node = scene_test_node(p_name, &log);
		node->set_process_priority(p_priority);
		node->set_process(true);
		p_parent->add_child(node);
		return node;
	}

	std::vector<std::string> processed() const {
		std::vector<std::string> names;
		for (const std::string &entry : log) {
			if (entry.rfind("PROCESS ", 0) == 0) {
				names.push_back(entry.substr(8));
			}
		}
		return names;
	}
};

TEST_F(SceneLoopProcessing, PrioritiesFirstThenTreeOrder) {
	Node *holder = memnew<Node>();
	root()->add_child(holder);
	processing("First5", holder, 5);
	processing("Minus1", holder, -1);
	processing("Second5", holder, 5);
	tree->process(0.1);
	EXPECT_EQ(processed(), (std::vector<std::string>{ "Minus1", "First5", "Second5" }));
	// Moving a node changes tree order and so the order among equal priorities.
	log.clear();
	holder->move_child(holder->get_node(NodePath("Second5")), 0);
	holder->get_node(NodePath("First5"))->set_process_priority(6);
	holder->get_node(NodePath("First5"))->set_process_priority(5);
	tree->process(0.1);
	EXPECT_EQ(processed(), (std::vector<std::string>{ "Minus1", "Second5", "First5" }));
}

TEST_F(SceneLoopProcessing, PauseNotifiesByModeAndStopsPausableNodes) {
	SceneLogNode *pausable = processing("Pausable", root(), 0);
	SceneLogNode *when_paused = processing("WhenPaused", root(), 0);
	when_paused->set_process_mode(Node::PROCESS_MODE_WHEN_PAUSED);
	SceneLogNode *always = processing("Always", root(), 0);
	always->set_process_mode(Node::PROCESS_MODE_ALWAYS);
	log.clear();
	tree->set_pause(true);
	tree->set_pause(true);
	EXPECT_EQ(log, (SceneTestLog{ "PAUSED Pausable", "UNPAUSED WhenPaused" }));
	log.clear();
	tree->process(0.1);
	EXPECT_EQ(processed(), (std::vector<std::string>{ "WhenPaused", "Always" }));
	EXPECT_FALSE(pausable->can_process());
}

TEST_F(SceneLoopProcessing, DisablingAParentNotifiesItsInheritingSubtree) {
	SceneLogNode *parent = processing("Parent", root(), 0);
	SceneLogNode *child = processing("Child", parent, 0);
	SceneLogNode *own = processing("Own", parent, 0);
	own->set_process_mode(Node::PROCESS_MODE_ALWAYS);
	log.clear();
	parent->set_process_mode(Node::PROCESS_MODE_DISABLED);
	EXPECT_EQ(log, (SceneTestLog{ "PAUSED Parent", "DISABLED Parent", "PAUSED Child", "DISABLED Child" }));
	EXPECT_FALSE(child->can_process());
	log.clear();
	parent->set_process_mode(Node::PROCESS_MODE_PAUSABLE);
	EXPECT_EQ(log, (SceneTestLog{ "UNPAUSED Parent", "ENABLED Parent", "UNPAUSED Child", "ENABLED Child" }));
	ReportCapture capture;
	root()->set_process_mode(Node::PROCESS_MODE_INHERIT);
	EXPECT_EQ(root()->get_process_mode(), Node::PROCESS_MODE_PAUSABLE);
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].message, "The root node can't be set to Inherit process mode.");
}

TEST_F(SceneLoopProcessing, ReadyTurnsOnTheCallbacksTheScriptImplements) {
	SceneLogNode *scripted = scene_test_node("Scripted", &log);
	scene_test_attach_script(scripted, &log, { "_process", "_physics_process" });
	root()->add_child(scripted);
	EXPECT_TRUE(scripted->is_processing());
	EXPECT_TRUE(scripted->is_physics_processing());
	log.clear();
	tree->physics_process(0.5);
	tree->process(0.25);
	EXPECT_EQ(log, (SceneTestLog{ "_physics_process Scripted", "PHYSICS_PROCESS Scripted", "_process Scripted",
						   "PROCESS Scripted" }));
}

TEST_F(SceneLoopProcessing, NodeFreedDuringThePassIsSkipped) {
	SceneLogNode *killer = processing("Killer", root(), 0);
	SceneLogNode *victim = processing("Victim", root(), 1);
	killer->on_notification = [victim](SceneLogNode *, int p_what) {
		if (p_what == Node::NOTIFICATION_PROCESS) {
			memdelete(victim);
		}
	};
	tree->process(0.1);
	EXPECT_EQ(processed(), (std::vector<std::string>{ "Killer" }));
	killer->on_notification = nullptr;
}

// ---- Scene change ----

TEST_F(SceneTreeFixture, TwoSceneChangesInOneFrameEmitOnce) {
	SceneTestLog log;
	SceneLoopSignalLog *signals = memnew<SceneLoopSignalLog>();
	signals->log = &log;
	tree->connect("scene_changed", callable_mp(signals, &SceneLoopSignalLog::scene_changed));
	Node *old_scene = memnew<Node>();
	tree->add_current_scene(old_scene);
	EXPECT_EQ(tree->get_current_scene(), old_scene);
	Node *first = memnew<Node>();
	Node *second = memnew<Node>();
	const ObjectID old_id = old_scene->get_instance_id();
	const ObjectID first_id = first->get_instance_id();
	EXPECT_EQ(tree->change_scene_to_node(first), OK);
	EXPECT_EQ(tree->get_current_scene(), nullptr);
	EXPECT_EQ(tree->change_scene_to_node(second), OK);
	tree->process(0.1);
	EXPECT_EQ(log, (SceneTestLog{ "scene_changed" }));
	EXPECT_EQ(tree->get_current_scene(), second);
	EXPECT_EQ(second->get_parent(), root());
	EXPECT_EQ(ObjectDB::get_instance(old_id), nullptr);
	EXPECT_EQ(ObjectDB::get_instance(first_id), nullptr);
	ReportCapture capture;
	EXPECT_EQ(tree->change_scene_to_node(nullptr), ERR_INVALID_PARAMETER);
	EXPECT_EQ(tree->change_scene_to_node(second), ERR_UNCONFIGURED);
	tree->disconnect("scene_changed", callable_mp(signals, &SceneLoopSignalLog::scene_changed));
	memdelete(signals);
}

TEST_F(SceneTreeFixture, ChangeSceneToAFileThatIsNoSceneCannotOpen) {
	ReportCapture capture;
	Node *scene = memnew<Node>();
	tree->add_current_scene(scene);
	EXPECT_EQ(tree->change_scene_to_file("res://missing_texture.png"), ERR_CANT_OPEN);
	EXPECT_EQ(tree->get_current_scene(), scene);
}

} // namespace
