// Process thread groups: batch order, Sub Thread groups on the worker pool and cross-group calls.
#include "scene_tree_test_support.h"

#include "core/object/worker_thread_pool.h"
#include "core/os/mutex.h"

#include <atomic>
#include <thread>

namespace {

class SceneThreadGroups : public SceneTreeFixture {
protected:
	std::unique_ptr<WorkerThreadPool> pool;
	std::mutex log_mutex;
	SceneTestLog log;

	void SetUp() override {
		pool = std::make_unique<WorkerThreadPool>();
		pool->init(2);
		SceneTreeFixture::SetUp();
	}

	void TearDown() override {
		SceneTreeFixture::TearDown();
		pool->shutdown();
		pool.reset();
	}

	// A processing node that logs "<name>" (and whether it ran on the main thread) when processed.
	SceneLogNode *worker_node(const char *p_name, Node *p_parent) {
		SceneLogNode *node = scene_test_node(p_name);
		node->on_notification = [this](SceneLogNode *p_node, int p_what) {
			if (p_what != Node::NOTIFICATION_PROCESS) {
				return;
			}
			std::lock_guard<std::mutex> lock(log_mutex);
			log.push_back(scene_test_text(p_node->get_name()) + (Thread::is_main_thread() ? " main" : " worker"));
		};
		node->set_process(true);
		p_parent->add_child(node);
		return node;
	}

	Node *group_owner(const char *p_name, Node::ProcessThreadGroup p_kind, int p_order) {
		Node *owner = memnew<Node>();
		owner->set_name(p_name);
		owner->set_process_thread_group(p_kind);
		owner->set_process_thread_group_order(p_order);
		root()->add_child(owner);
		return owner;
	}
};

TEST_F(SceneThreadGroups, SubThreadGroupOfOrderZeroRunsBeforeTheMainGroupsOfOrderZero) {
	worker_node("Default", root());
	Node *main_group = group_owner("MainGroup", Node::PROCESS_THREAD_GROUP_MAIN_THREAD, 0);
	worker_node("InMain", main_group);
	Node *sub_group = group_owner("SubGroup", Node::PROCESS_THREAD_GROUP_SUB_THREAD, 0);
	worker_node("InSub", sub_group);
	Node *early = group_owner("Early", Node::PROCESS_THREAD_GROUP_MAIN_THREAD, -1);
	worker_node("InEarly", early);
	tree->process(0.1);
	ASSERT_EQ(log.size(), 4u);
	EXPECT_EQ(log[0], "InEarly main");
	EXPECT_EQ(log[1], "InSub worker");
	// The default group and the main-thread group share order 0: their relative order is not fixed.
	EXPECT_NE(std::find(log.begin(), log.end(), "Default main"), log.end());
	EXPECT_NE(std::find(log.begin(), log.end(), "InMain main"), log.end());
}

TEST_F(SceneThreadGroups, SubThreadGroupsOfDifferentOrdersRunInSeparateBatches) {
	Node *first = group_owner("First", Node::PROCESS_THREAD_GROUP_SUB_THREAD, 1);
	Node *second = group_owner("Second", Node::PROCESS_THREAD_GROUP_SUB_THREAD, 2);
	std::atomic<bool> first_done{ false };
	std::atomic<bool> second_saw_first{ false };
	SceneLogNode *a = scene_test_node("A");
	a->set_process(true);
	a->on_notification = [&first_done](SceneLogNode *, int p_what) {
		if (p_what == Node::NOTIFICATION_PROCESS) {
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
			first_done = true;
		}
	};
	first->add_child(a);
	SceneLogNode *b = scene_test_node("B");
	b->set_process(true);
	b->on_notification = [&first_done, &second_saw_first](SceneLogNode *, int p_what) {
		if (p_what == Node::NOTIFICATION_PROCESS) {
			second_saw_first = first_done.load();
		}
	};
	second->add_child(b);
	tree->process(0.1);
	EXPECT_TRUE(second_saw_first);
	a->on_notification = nullptr;
	b->on_notification = nullptr;
}

TEST_F(SceneThreadGroups, CallThreadSafeAcrossGroupsQueuesAndWithinGroupCallsAtOnce) {
	Node *group_a = group_owner("GroupA", Node::PROCESS_THREAD_GROUP_SUB_THREAD, 0);
	Node *group_b = group_owner("GroupB", Node::PROCESS_THREAD_GROUP_MAIN_THREAD, 1);
	SceneLogNode *in_b = scene_test_node("InB");
	SceneTestLog b_log;
	in_b->log = &b_log;
	group_b->add_child(in_b);
	in_b->set_process(true);
	SceneLogNode *in_a = scene_test_node("InA");
	SceneLogNode *sibling = scene_test_node("Sibling");
	SceneTestLog a_log;
	sibling->log = &a_log;
	group_a->add_child(sibling);
	group_a->add_child(in_a);
	in_a->set_process(true);
	bool b_logged_during_worker_call = true;
	in_a->on_notification = [&](SceneLogNode *, int p_what) {
		if (p_what != Node::NOTIFICATION_PROCESS) {
			return;
		}
		const Variant value = 4;
		const Variant *args[] = { &value };
		in_b->call_thread_safep("ping", args, 1, true);
		// Not yet delivered: the call waits in group B's queue.
		b_logged_during_worker_call = std::find(b_log.begin(), b_log.end(), "ping InB 4") != b_log.end();
		sibling->call_thread_safep("ping", args, 1, true);
	};
	tree->process(0.1);
	EXPECT_FALSE(b_logged_during_worker_call);
	EXPECT_NE(std::find(a_log.begin(), a_log.end(), "ping Sibling 4"), a_log.end());
	// Group B runs after group A in the same pass and delivers its queue first.
	EXPECT_NE(std::find(b_log.begin(), b_log.end(), "ping InB 4"), b_log.end());
	in_b->log = nullptr;
	sibling->log = nullptr;
	in_a->on_notification = nullptr;
}

TEST_F(SceneThreadGroups, SwitchingAGroupMovesOnlyInheritingDescendants) {
	Node *owner = memnew<Node>();
	owner->set_name("Owner");
	root()->add_child(owner);
	SceneLogNode *inheriting = worker_node("Inheriting", owner);
	Node *own = memnew<Node>();
	own->set_process_thread_group(Node::PROCESS_THREAD_GROUP_MAIN_THREAD);
	owner->add_child(own);
	SceneLogNode *below_own = worker_node("BelowOwn", own);
	owner->set_process_thread_group(Node::PROCESS_THREAD_GROUP_SUB_THREAD);
	EXPECT_EQ(inheriting->get_process_thread_group_owner(), owner);
	EXPECT_EQ(below_own->get_process_thread_group_owner(), own);
	tree->process(0.1);
	EXPECT_NE(std::find(log.begin(), log.end(), "Inheriting worker"), log.end());
	EXPECT_NE(std::find(log.begin(), log.end(), "BelowOwn main"), log.end());
	log.clear();
	owner->set_process_thread_group(Node::PROCESS_THREAD_GROUP_INHERIT);
	EXPECT_EQ(inheriting->get_process_thread_group_owner(), nullptr);
	tree->process(0.1);
	EXPECT_NE(std::find(log.begin(), log.end(), "Inheriting main"), log.end());
}

TEST_F(SceneThreadGroups, QueuedMessagesOfAnIdleGroupWaitForItsMessageFlags) {
	Node *owner = group_owner("Quiet", Node::PROCESS_THREAD_GROUP_MAIN_THREAD, 0);
	SceneLogNode *member = scene_test_node("Member");
	SceneTestLog member_log;
	owner->add_child(member);
	member->log = &member_log;
	const Variant value = 1;
	const Variant *args[] = { &value };
	member->call_deferred_thread_groupp("ping", args, 1);
	tree->process(0.1);
	tree->physics_process(0.1);
	EXPECT_TRUE(member_log.empty());
	owner->set_process_thread_messages(Node::FLAG_PROCESS_THREAD_MESSAGES_PHYSICS);
	tree->process(0.1);
	EXPECT_TRUE(member_log.empty());
	tree->physics_process(0.1);
	EXPECT_EQ(member_log, (SceneTestLog{ "ping Member 1" }));
	// The default group delivers its messages in the next step even without processing nodes.
	SceneLogNode *plain = scene_test_node("Plain");
	SceneTestLog plain_log;
	root()->add_child(plain);
	plain->log = &plain_log;
	plain->call_deferred_thread_groupp("ping", args, 1);
	tree->process(0.1);
	EXPECT_EQ(plain_log, (SceneTestLog{ "ping Plain 1" }));
	member->log = nullptr;
	plain->log = nullptr;
}

TEST_F(SceneThreadGroups, ScriptFormChecksTheMethodArgument) {
	Node *node = memnew<Node>();
	root()->add_child(node);
	Callable::CallError error;
	node->callp("call_deferred_thread_group", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_TOO_FEW_ARGS);
	const Variant number = 3;
	const Variant *args[] = { &number };
	node->callp("call_deferred_thread_group", args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(error.argument, 0);
}

} // namespace
