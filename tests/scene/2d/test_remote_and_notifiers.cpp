// RemoteTransform2D copies and the on-screen notifier and enabler driven as the culler drives them.
#include "scene/2d/remote_transform_2d.h"
#include "scene/2d/visible_on_screen_notifier_2d.h"
#include "tests/scene/main/canvas_item_test_support.h"
#include "tests/test_support/report_capture.h"

#include "core/object/callable_mp.h"

namespace {

class RemoteTransformTest : public CanvasTreeFixture {
protected:
	RemoteTransform2D *remote = nullptr;
	CanvasLogItem *target = nullptr;

	void SetUp() override {
		CanvasTreeFixture::SetUp();
		remote = memnew<RemoteTransform2D>();
		remote->set_name("remote");
		target = make_item("target");
		root()->add_child(remote);
		root()->add_child(target);
		target->set_transform(Transform2D(0.5f, Vector2(2, 3), 0.25f, Vector2(7, 8)));
		remote->set_remote_node(NodePath("../target"));
		flush();
	}
};

TEST_F(RemoteTransformTest, CopiesTheChosenParts) {
	const Transform2D moved(1.0f, Vector2(4, 5), 0.0f, Vector2(-1, -2));
	const Transform2D kept = target->get_transform();
	struct PartsCase {
		bool position;
		bool rotation;
		bool scale;
		Vector2 origin;
		float rotation_value;
		Vector2 scale_value;
	};
	const PartsCase cases[] = {
		{ true, true, true, moved.get_origin(), moved.get_rotation(), moved.get_scale() },
		{ true, false, false, moved.get_origin(), kept.get_rotation(), kept.get_scale() },
		{ false, true, false, kept.get_origin(), moved.get_rotation(), kept.get_scale() },
		{ false, false, true, kept.get_origin(), kept.get_rotation(), moved.get_scale() },
		{ false, false, false, kept.get_origin(), kept.get_rotation(), kept.get_scale() },
	};
	for (const PartsCase &parts : cases) {
		SCOPED_TRACE(std::to_string(parts.position) + std::to_string(parts.rotation) + std::to_string(parts.scale));
		target->set_transform(kept);
		remote->set_update_position(parts.position);
		remote->set_update_rotation(parts.rotation);
		remote->set_update_scale(parts.scale);
		target->set_transform(kept);
		remote->set_transform(moved);
		flush();
		const Transform2D result = target->get_transform();
		EXPECT_NEAR(result.get_origin().x, parts.origin.x, 1e-4f);
		EXPECT_NEAR(result.get_origin().y, parts.origin.y, 1e-4f);
		EXPECT_NEAR(result.get_rotation(), parts.rotation_value, 1e-4f);
		EXPECT_NEAR(result.get_scale().x, parts.scale_value.x, 1e-4f);
		EXPECT_NEAR(result.get_scale().y, parts.scale_value.y, 1e-4f);
		remote->set_transform(Transform2D());
		flush();
	}
}

TEST_F(RemoteTransformTest, RefusedPathsNeverMoveAnythingAndWarnOnlyForNonNode2D) {
	Node *plain = memnew<Node>();
	plain->set_name("plain");
	root()->add_child(plain);
	CanvasLogItem *child = make_item("child");
	remote->add_child(child);
	CanvasLogItem *holder = make_item("holder");
	root()->remove_child(remote);
	holder->add_child(remote);
	root()->add_child(holder);
	struct PathCase {
		const char *path;
		bool warns;
	};
	const PathCase cases[] = { { ".", false }, { "..", false }, { "child", false }, { "/root/plain", true } };
	for (const PathCase &path_case : cases) {
		remote->set_remote_node(NodePath(path_case.path));
		remote->set_position(Vector2(9, 9));
		flush();
		EXPECT_EQ(child->get_position(), Vector2()) << path_case.path;
		EXPECT_EQ(holder->get_position(), Vector2()) << path_case.path;
		EXPECT_EQ(remote->get_configuration_warnings().size(), path_case.warns ? 1 : 0) << path_case.path;
	}
	EXPECT_EQ(remote->get_configuration_warnings()[0], "Path property must point to a valid Node2D node to work.");
}

TEST_F(RemoteTransformTest, FollowsAncestorMovesAndSurvivesAFreedTarget) {
	CanvasLogItem *holder = make_item("holder");
	root()->remove_child(remote);
	holder->add_child(remote);
	root()->add_child(holder);
	remote->set_remote_node(NodePath("/root/target"));
	flush();
	holder->set_position(Vector2(100, 0));
	flush();
	EXPECT_EQ(target->get_global_position(), Vector2(100, 0));

	// Local mode copies the local matrix whatever the parents.
	remote->set_use_global_coordinates(false);
	remote->set_position(Vector2(1, 2));
	EXPECT_EQ(target->get_position(), Vector2(1, 2));

	root()->remove_child(target);
	memdelete(target);
	remote->set_position(Vector2(3, 3));
	flush();
	EXPECT_EQ(remote->get_position(), Vector2(3, 3));
}

// Records what a notifier reports in its signals' handlers.
class NotifierSignalLog : public Object {
	ZMCLASS(NotifierSignalLog, Object);

public:
	VisibleOnScreenNotifier2D *notifier = nullptr;
	std::vector<std::string> seen;

	void on_entered() { seen.push_back(notifier->is_on_screen() ? "entered on" : "entered off"); }
	void on_exited() { seen.push_back(notifier->is_on_screen() ? "exited on" : "exited off"); }

protected:
	static void _bind_methods() {}
};

class NotifierTest : public CanvasTreeFixture {
protected:
	// Calls the server record's callback as the culler does after a drawn frame.
	void report(VisibleOnScreenNotifier2D *p_notifier, bool p_entered) {
		const RendererCanvasCull::VisibilityNotifier &record_notifier = record(p_notifier)->visibility_notifier;
		ASSERT_TRUE(record_notifier.enabled);
		Variant result;
		Callable::CallError error;
		(p_entered ? record_notifier.enter_callable : record_notifier.exit_callable).callp(nullptr, 0, result, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	}
};

TEST_F(NotifierTest, ReportsFlipTheFlagBeforeTheSignal) {
	VisibleOnScreenNotifier2D *notifier = memnew<VisibleOnScreenNotifier2D>();
	notifier->set_rect(Rect2(0, 0, 5, 5));
	NotifierSignalLog *signal_log = memnew<NotifierSignalLog>();
	signal_log->notifier = notifier;
	notifier->connect("screen_entered", callable_mp(signal_log, &NotifierSignalLog::on_entered));
	notifier->connect("screen_exited", callable_mp(signal_log, &NotifierSignalLog::on_exited));
	const std::vector<std::string> &seen = signal_log->seen;
	root()->add_child(notifier);
	EXPECT_EQ(record(notifier)->visibility_notifier.area, Rect2(0, 0, 5, 5));
	EXPECT_FALSE(notifier->is_on_screen());
	report(notifier, true);
	report(notifier, false);
	EXPECT_EQ(seen, std::vector<std::string>({ "entered on", "exited off" }));

	report(notifier, true);
	root()->remove_child(notifier);
	EXPECT_FALSE(notifier->is_on_screen());
	EXPECT_FALSE(record(notifier)->visibility_notifier.enabled);
	EXPECT_EQ(seen.size(), 3u);
	memdelete(notifier);
	memdelete(signal_log);
}

TEST_F(NotifierTest, EnablerSwitchesItsTargetsProcessMode) {
	CanvasLogItem *parent = make_item("parent");
	VisibleOnScreenEnabler2D *enabler = memnew<VisibleOnScreenEnabler2D>();
	parent->add_child(enabler);
	root()->add_child(parent);
	EXPECT_EQ(parent->get_process_mode(), Node::PROCESS_MODE_DISABLED);

	struct ModeCase {
		const char *label;
		std::function<void()> action;
		Node::ProcessMode expected;
	};
	const ModeCase cases[] = {
		{ "on screen", [&] { report(enabler, true); }, Node::PROCESS_MODE_INHERIT },
		{ "always", [&] { enabler->set_enable_mode(VisibleOnScreenEnabler2D::ENABLE_MODE_ALWAYS); },
				Node::PROCESS_MODE_ALWAYS },
		{ "off screen", [&] { report(enabler, false); }, Node::PROCESS_MODE_DISABLED },
		{ "mode while off", [&] { enabler->set_enable_mode(VisibleOnScreenEnabler2D::ENABLE_MODE_WHEN_PAUSED); },
				Node::PROCESS_MODE_DISABLED },
		{ "on again", [&] { report(enabler, true); }, Node::PROCESS_MODE_WHEN_PAUSED },
		{ "empty path forgets", [&] {
			 enabler->set_enable_node_path(NodePath());
			 report(enabler, false);
		 },
				Node::PROCESS_MODE_WHEN_PAUSED },
	};
	for (const ModeCase &mode_case : cases) {
		mode_case.action();
		EXPECT_EQ(parent->get_process_mode(), mode_case.expected) << mode_case.label;
	}
}

} // namespace
