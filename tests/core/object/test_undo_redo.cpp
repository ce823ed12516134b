// UndoRedo: actions of method calls and property changes, merging, history limits, nesting,
// owned references, objects freed while in the history, failures and the script-visible registration.
#include "core/object/undo_redo.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A target whose methods write into a shared log; "value" is a bound property.
class URTarget : public Object {
	ZMCLASS(URTarget, Object);

public:
	Strings *log = nullptr;
	UndoRedo *owner = nullptr;
	int64_t value = 0;
	int version_signals = 0;

	void set_value(int64_t p_value) { value = p_value; }
	int64_t get_value() const { return value; }
	void note(const String &p_text) { log->push_back(text_of(p_text)); }
	void pair(int64_t p_a, int64_t p_b) { log->push_back("pair " + std::to_string(p_a + p_b)); }
	void check_committing() { log->push_back(owner->is_committing_action() ? "committing" : "not committing"); }
	void on_version_changed() { version_signals++; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("set_value", "value"), &URTarget::set_value);
		ClassDB::bind_method(D_METHOD("get_value"), &URTarget::get_value);
		ClassDB::bind_method(D_METHOD("note", "text"), &URTarget::note);
		ClassDB::bind_method(D_METHOD("pair", "a", "b"), &URTarget::pair);
		ClassDB::bind_method(D_METHOD("check_committing"), &URTarget::check_committing);
		ClassDB::bind_method(D_METHOD("on_version_changed"), &URTarget::on_version_changed);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
	}
};

// What an action creates or removes: owned by the history through add_do_reference or
// add_undo_reference.
class URPlain : public Object {
	ZMCLASS(URPlain, Object);
};

class URCounted : public RefCounted {
	ZMCLASS(URCounted, RefCounted);
};

bool is_alive(ObjectID p_id) {
	return ObjectDB::get_instance(p_id) != nullptr;
}

class UndoRedoTest : public TestOSFixture {
protected:
	Strings log;
	UndoRedo *undo_redo = nullptr;
	URTarget *target = nullptr;
	std::vector<URTarget *> targets;
	// Everything a test hands to the history; whatever the history did not free is freed at the end.
	std::vector<ObjectID> owned;

	static void SetUpTestSuite() {
		ClassDB::register_class<UndoRedo>();
		ClassDB::register_class<URTarget>();
	}

	void SetUp() override {
		TestOSFixture::SetUp();
		undo_redo = memnew<UndoRedo>();
		target = make_target();
		ASSERT_EQ(undo_redo->connect("version_changed", Callable(target, "on_version_changed")), OK);
	}

	void TearDown() override {
		if (undo_redo) {
			memdelete(undo_redo);
		}
		for (URTarget *each : targets) {
			memdelete(each);
		}
		for (ObjectID id : owned) {
			if (Object *object = ObjectDB::get_instance(id)) {
				memdelete(object);
			}
		}
		TestOSFixture::TearDown();
	}

	URTarget *make_target() {
		URTarget *made = memnew<URTarget>();
		made->log = &log;
		made->owner = undo_redo;
		targets.push_back(made);
		return made;
	}

	void free_target(URTarget *p_target) {
		std::erase(targets, p_target);
		memdelete(p_target);
	}

	URPlain *make_plain() {
		URPlain *made = memnew<URPlain>();
		owned.push_back(made->get_instance_id());
		return made;
	}

	// The history takes the only reference.
	URCounted *make_counted() {
		URCounted *made = memnew<URCounted>();
		owned.push_back(made->get_instance_id());
		return made;
	}

	static Callable note_of(URTarget *p_target, const char *p_text) {
		const Variant text = String(p_text);
		const Variant *arguments[] = { &text };
		return Callable(p_target, "note").bindp(arguments, 1);
	}

	void advance_msec(uint64_t p_msec) { os->ticks_usec += p_msec * 1000; }

	Strings take_log() {
		Strings taken;
		taken.swap(log);
		return taken;
	}
};

TEST_F(UndoRedoTest, ActionOfMethodsAndPropertiesIsUndoneAndRedone) {
	EXPECT_EQ(undo_redo->get_version(), 1u);
	EXPECT_FALSE(undo_redo->has_undo());
	EXPECT_EQ(undo_redo->get_current_action(), -1);
	EXPECT_EQ(text_of(undo_redo->get_current_action_name()), "");

	undo_redo->create_action("Move");
	undo_redo->add_do_property(target, "value", 5);
	undo_redo->add_undo_property(target, "value", 0);
	undo_redo->add_do_method(note_of(target, "do"));
	undo_redo->add_undo_method(note_of(target, "undo"));
	// Nothing runs before the commit.
	EXPECT_EQ(target->value, 0);
	EXPECT_TRUE(log.empty());
	undo_redo->commit_action();

	EXPECT_EQ(target->value, 5);
	EXPECT_EQ(take_log(), Strings{ "do" });
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(target->version_signals, 1);
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(undo_redo->get_current_action(), 0);
	EXPECT_EQ(text_of(undo_redo->get_current_action_name()), "Move");
	EXPECT_TRUE(undo_redo->has_undo());
	EXPECT_FALSE(undo_redo->has_redo());

	EXPECT_TRUE(undo_redo->undo());
	EXPECT_EQ(target->value, 0);
	EXPECT_EQ(take_log(), Strings{ "undo" });
	EXPECT_EQ(undo_redo->get_version(), 1u);
	EXPECT_EQ(target->version_signals, 2);
	EXPECT_EQ(undo_redo->get_current_action(), -1);
	EXPECT_EQ(text_of(undo_redo->get_current_action_name()), "");
	EXPECT_FALSE(undo_redo->has_undo());
	EXPECT_TRUE(undo_redo->has_redo());

	EXPECT_TRUE(undo_redo->redo());
	EXPECT_EQ(target->value, 5);
	EXPECT_EQ(take_log(), Strings{ "do" });
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(target->version_signals, 3);
	EXPECT_EQ(text_of(undo_redo->get_action_name(0)), "Move");
}

TEST_F(UndoRedoTest, NothingToUndoOrRedoReturnsFalseSilently) {
	ReportCapture capture;
	EXPECT_FALSE(undo_redo->undo());
	EXPECT_FALSE(undo_redo->redo());

	undo_redo->create_action("Only");
	undo_redo->add_do_method(note_of(target, "do"));
	undo_redo->commit_action();
	EXPECT_FALSE(undo_redo->redo());
	ASSERT_TRUE(undo_redo->undo());
	EXPECT_FALSE(undo_redo->undo());

	EXPECT_EQ(target->version_signals, 2);
	EXPECT_EQ(undo_redo->get_version(), 1u);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(UndoRedoTest, CommitWithoutExecutingRecordsOnly) {
	undo_redo->create_action("Applied");
	undo_redo->add_do_method(note_of(target, "do"));
	undo_redo->add_undo_method(note_of(target, "undo"));
	undo_redo->add_do_property(target, "value", 3);
	undo_redo->commit_action(false);

	EXPECT_TRUE(log.empty());
	EXPECT_EQ(target->value, 0);
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(target->version_signals, 1);

	undo_redo->undo();
	undo_redo->redo();
	EXPECT_EQ(take_log(), (Strings{ "undo", "do" }));
	EXPECT_EQ(target->value, 3);
}

TEST_F(UndoRedoTest, CommittingFlagIsSetOnlyDuringCommit) {
	undo_redo->create_action("Check");
	undo_redo->add_do_method(Callable(target, "check_committing"));
	undo_redo->add_undo_method(Callable(target, "check_committing"));
	EXPECT_FALSE(undo_redo->is_committing_action());
	undo_redo->commit_action();
	EXPECT_FALSE(undo_redo->is_committing_action());
	undo_redo->undo();
	undo_redo->redo();
	EXPECT_EQ(take_log(), (Strings{ "committing", "not committing", "not committing" }));
}

TEST_F(UndoRedoTest, UndoOperationOrder) {
	struct Case {
		bool reverse;
		// A second action with the same name merges into the first and adds "u3".
		bool merge_second;
		Strings undone;
	};
	const Case cases[] = {
		{ false, false, { "u1", "u2" } },
		{ true, false, { "u2", "u1" } },
		{ false, true, { "u1", "u2", "u3" } },
		{ true, true, { "u3", "u2", "u1" } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "reverse " << c.reverse << ", merged " << c.merge_second);
		undo_redo->clear_history();
		undo_redo->create_action("Order", UndoRedo::MERGE_ALL, c.reverse);
		undo_redo->add_do_method(note_of(target, "d1"));
		undo_redo->add_do_method(note_of(target, "d2"));
		undo_redo->add_undo_method(note_of(target, "u1"));
		undo_redo->add_undo_method(note_of(target, "u2"));
		undo_redo->commit_action();
		if (c.merge_second) {
			undo_redo->create_action("Order", UndoRedo::MERGE_ALL, c.reverse);
			undo_redo->add_undo_method(note_of(target, "u3"));
			undo_redo->commit_action();
		}
		ASSERT_EQ(undo_redo->get_history_count(), 1);
		take_log();

		undo_redo->undo();
		EXPECT_EQ(take_log(), c.undone);
		// Do operations always run in the order they were added.
		undo_redo->redo();
		EXPECT_EQ(take_log(), (Strings{ "d1", "d2" }));
		// The order survives repeated undos.
		undo_redo->undo();
		EXPECT_EQ(take_log(), c.undone);
	}
}

TEST_F(UndoRedoTest, MergeNeedsModeNameOrderAndTimeWindow) {
	struct Case {
		const char *label;
		UndoRedo::MergeMode mode;
		const char *second_name;
		bool second_reverse;
		uint64_t delay_msec;
		bool merged;
	};
	const Case cases[] = {
		{ "all, at once", UndoRedo::MERGE_ALL, "Edit", false, 0, true },
		{ "ends, just inside the window", UndoRedo::MERGE_ENDS, "Edit", false, 799, true },
		{ "all, window elapsed", UndoRedo::MERGE_ALL, "Edit", false, 800, false },
		{ "disabled", UndoRedo::MERGE_DISABLE, "Edit", false, 0, false },
		{ "other name", UndoRedo::MERGE_ALL, "Other", false, 0, false },
		{ "other undo order", UndoRedo::MERGE_ALL, "Edit", true, 0, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		undo_redo->clear_history();
		undo_redo->create_action("Edit", c.mode);
		undo_redo->add_do_method(note_of(target, "first"));
		undo_redo->commit_action();
		advance_msec(c.delay_msec);
		undo_redo->create_action(c.second_name, c.mode, c.second_reverse);
		undo_redo->add_do_method(note_of(target, "second"));
		undo_redo->commit_action();
		EXPECT_EQ(undo_redo->get_history_count(), c.merged ? 1 : 2);
		advance_msec(1000);
	}
}

TEST_F(UndoRedoTest, EachMergeRenewsTheTimeWindow) {
	for (int i = 0; i < 4; i++) {
		undo_redo->create_action("Type", UndoRedo::MERGE_ALL);
		undo_redo->add_do_method(note_of(target, "key"));
		undo_redo->commit_action();
		advance_msec(500);
	}
	EXPECT_EQ(undo_redo->get_history_count(), 1);
}

TEST_F(UndoRedoTest, MergeAllRunsOnlyTheNewOperationsAndKeepsTheVersion) {
	undo_redo->create_action("Paint", UndoRedo::MERGE_ALL);
	undo_redo->add_do_method(note_of(target, "d1"));
	undo_redo->add_undo_method(note_of(target, "u1"));
	undo_redo->commit_action();
	EXPECT_EQ(take_log(), Strings{ "d1" });
	const uint64_t version_after_first = undo_redo->get_version();

	undo_redo->create_action("Paint", UndoRedo::MERGE_ALL);
	undo_redo->add_do_method(note_of(target, "d2"));
	undo_redo->add_undo_method(note_of(target, "u2"));
	undo_redo->commit_action();
	EXPECT_EQ(take_log(), Strings{ "d2" });
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(undo_redo->get_version(), version_after_first);
	EXPECT_EQ(target->version_signals, 2);

	undo_redo->undo();
	EXPECT_EQ(take_log(), (Strings{ "u1", "u2" }));
	EXPECT_EQ(undo_redo->get_version(), version_after_first - 1);
	undo_redo->redo();
	EXPECT_EQ(take_log(), (Strings{ "d1", "d2" }));
}

TEST_F(UndoRedoTest, MergeEndsKeepsFirstUndoAndLastDo) {
	undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
	undo_redo->add_do_property(target, "value", 1);
	undo_redo->add_undo_property(target, "value", 0);
	undo_redo->add_do_method(note_of(target, "d1"));
	undo_redo->add_undo_method(note_of(target, "u1"));
	undo_redo->commit_action();
	take_log();

	undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
	undo_redo->add_do_property(target, "value", 2);
	// Dropped: undoing the merged entry must go back to before the first action.
	undo_redo->add_undo_property(target, "value", 1);
	undo_redo->add_do_method(note_of(target, "d2"));
	undo_redo->add_undo_method(note_of(target, "u2"));
	undo_redo->start_force_keep_in_merge_ends();
	undo_redo->add_undo_method(note_of(target, "kept"));
	undo_redo->end_force_keep_in_merge_ends();
	undo_redo->add_undo_method(note_of(target, "u3"));
	undo_redo->commit_action();

	EXPECT_EQ(target->value, 2);
	EXPECT_EQ(take_log(), Strings{ "d2" });
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(undo_redo->get_version(), 2u);

	undo_redo->undo();
	EXPECT_EQ(target->value, 0);
	EXPECT_EQ(take_log(), (Strings{ "u1", "kept" }));
	undo_redo->redo();
	EXPECT_EQ(target->value, 2);
	EXPECT_EQ(take_log(), Strings{ "d2" });
}

TEST_F(UndoRedoTest, MergeEndsReleasesTheReplacedDoReferences) {
	URCounted *counted = make_counted();
	undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
	undo_redo->add_do_reference(counted);
	undo_redo->commit_action();
	EXPECT_TRUE(is_alive(counted->get_instance_id()));

	undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
	EXPECT_FALSE(is_alive(owned.back()));
	undo_redo->commit_action();
}

TEST_F(UndoRedoTest, NestedActionsCloseIntoTheOutermost) {
	undo_redo->create_action("Outer");
	undo_redo->add_do_method(note_of(target, "outer"));
	undo_redo->add_undo_method(note_of(target, "undo outer"));
	// Its name and merge mode are ignored.
	undo_redo->create_action("Inner", UndoRedo::MERGE_ENDS);
	undo_redo->add_do_method(note_of(target, "inner"));
	undo_redo->add_undo_method(note_of(target, "undo inner"));
	undo_redo->commit_action();
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(undo_redo->get_version(), 1u);
	undo_redo->commit_action();

	EXPECT_EQ(take_log(), (Strings{ "outer", "inner" }));
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(text_of(undo_redo->get_current_action_name()), "Outer");
	EXPECT_EQ(target->version_signals, 1);
	undo_redo->undo();
	EXPECT_EQ(take_log(), (Strings{ "undo outer", "undo inner" }));
}

TEST_F(UndoRedoTest, HistoryLimitDropsTheOldestWithItsReferences) {
	undo_redo->set_max_steps(2);
	std::vector<ObjectID> removed;
	std::vector<ObjectID> created;
	for (int i = 0; i < 3; i++) {
		undo_redo->create_action(String("Step ") + int_to_string(i));
		URPlain *plain = make_plain();
		URCounted *counted = make_counted();
		removed.push_back(plain->get_instance_id());
		created.push_back(counted->get_instance_id());
		undo_redo->add_undo_reference(plain);
		undo_redo->add_do_reference(counted);
		undo_redo->commit_action();
	}

	EXPECT_EQ(undo_redo->get_history_count(), 2);
	EXPECT_EQ(undo_redo->get_current_action(), 1);
	EXPECT_EQ(text_of(undo_redo->get_action_name(0)), "Step 1");
	EXPECT_EQ(text_of(undo_redo->get_action_name(1)), "Step 2");
	EXPECT_FALSE(is_alive(removed[0]));
	EXPECT_FALSE(is_alive(created[0]));
	for (int i = 1; i < 3; i++) {
		EXPECT_TRUE(is_alive(removed[i]));
		EXPECT_TRUE(is_alive(created[i]));
	}
}

TEST_F(UndoRedoTest, NewActionAfterUndoDeletesTheUndoneCreations) {
	URPlain *plain = make_plain();
	URCounted *counted = make_counted();
	undo_redo->create_action("Spawn");
	undo_redo->add_do_reference(plain);
	undo_redo->add_do_reference(counted);
	undo_redo->commit_action();
	undo_redo->undo();
	// Still redoable, so still alive.
	EXPECT_TRUE(is_alive(owned[0]));
	EXPECT_TRUE(is_alive(owned[1]));

	undo_redo->create_action("Other");
	EXPECT_FALSE(is_alive(owned[0]));
	EXPECT_FALSE(is_alive(owned[1]));
	undo_redo->commit_action();
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(text_of(undo_redo->get_action_name(0)), "Other");
}

TEST_F(UndoRedoTest, ClearHistoryWithAndWithoutVersionBump) {
	for (const char *name : { "A", "B" }) {
		undo_redo->create_action(name);
		undo_redo->add_do_method(note_of(target, name));
		undo_redo->commit_action();
	}
	ASSERT_EQ(undo_redo->get_version(), 3u);
	ASSERT_EQ(target->version_signals, 2);

	undo_redo->clear_history(false);
	EXPECT_EQ(undo_redo->get_history_count(), 0);
	EXPECT_FALSE(undo_redo->has_undo());
	EXPECT_EQ(undo_redo->get_version(), 3u);
	EXPECT_EQ(target->version_signals, 2);

	// Bumped even with nothing left to clear.
	undo_redo->clear_history();
	EXPECT_EQ(undo_redo->get_version(), 4u);
	EXPECT_EQ(target->version_signals, 3);
}

TEST_F(UndoRedoTest, DestructionReleasesWhatTheHistoryHolds) {
	URPlain *removed = make_plain();
	URCounted *created = make_counted();
	URCounted *edited = make_counted();
	undo_redo->create_action("Replace");
	undo_redo->add_undo_reference(removed);
	undo_redo->add_do_reference(created);
	// Any operation on a ref-counted object keeps it alive while in the history.
	undo_redo->add_do_property(edited, "metadata/mark", 1);
	undo_redo->commit_action();
	EXPECT_TRUE(is_alive(owned[2]));
	EXPECT_EQ(int(edited->get_meta("mark")), 1);

	memdelete(undo_redo);
	undo_redo = nullptr;
	EXPECT_EQ(target->version_signals, 2);
	for (ObjectID id : owned) {
		EXPECT_FALSE(is_alive(id));
	}
}

TEST_F(UndoRedoTest, ObjectsFreedWhileInHistoryAreSkipped) {
	URTarget *victim = make_target();
	undo_redo->create_action("Edit");
	undo_redo->add_do_method(note_of(victim, "victim do"));
	undo_redo->add_do_property(victim, "value", 5);
	undo_redo->add_do_method(note_of(target, "survivor do"));
	undo_redo->add_undo_method(note_of(victim, "victim undo"));
	undo_redo->add_undo_property(victim, "value", 0);
	undo_redo->add_undo_method(note_of(target, "survivor undo"));
	undo_redo->add_undo_property(target, "value", 9);
	undo_redo->commit_action();
	take_log();
	free_target(victim);

	ReportCapture capture;
	EXPECT_TRUE(undo_redo->undo());
	EXPECT_EQ(take_log(), Strings{ "survivor undo" });
	EXPECT_EQ(target->value, 9);
	EXPECT_TRUE(undo_redo->redo());
	EXPECT_EQ(take_log(), Strings{ "survivor do" });
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(UndoRedoTest, FailingMethodOperationIsReportedAndTheRestRuns) {
	undo_redo->create_action("Broken");
	// Valid as a callable, but called with no arguments it fails.
	undo_redo->add_do_method(Callable(target, "pair"));
	undo_redo->add_do_property(target, "value", 4);
	undo_redo->add_do_method(note_of(target, "after"));

	ReportCapture capture;
	undo_redo->commit_action();
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.error,
			"Error calling UndoRedo method operation 'pair': 'URTarget::pair': Method expected 2 argument(s), but "
			"called with 0.");
	EXPECT_EQ(report.function, "_process_operation_list");
	EXPECT_EQ(target->value, 4);
	EXPECT_EQ(take_log(), Strings{ "after" });
	EXPECT_EQ(undo_redo->get_history_count(), 1);
}

TEST_F(UndoRedoTest, FailuresAreReportedAndChangeNothing) {
	using Step = std::function<void(UndoRedo *, URTarget *)>;
	// Whether the step runs inside an open action.
	const bool open = true;
	const bool closed = false;
	struct Case {
		const char *label;
		bool open;
		Step act;
		std::string error;
		std::string function;
	};
	const char *no_action = "Condition \"action_level <= 0\" is true.";
	const char *invalid_callable = "Condition \"!p_callable.is_valid()\" is true.";
	const Case cases[] = {
		{ "commit without action", closed, [](UndoRedo *u, URTarget *) { u->commit_action(); }, no_action,
				"commit_action" },
		{ "do method without action", closed,
				[](UndoRedo *u, URTarget *t) { u->add_do_method(Callable(t, "check_committing")); }, no_action,
				"add_do_method" },
		{ "undo property without action", closed,
				[](UndoRedo *u, URTarget *t) { u->add_undo_property(t, "value", 1); }, no_action,
				"add_undo_property" },
		{ "undo reference without action", closed, [](UndoRedo *u, URTarget *t) { u->add_undo_reference(t); },
				no_action, "add_undo_reference" },
		{ "force keep without action", closed, [](UndoRedo *u, URTarget *) { u->start_force_keep_in_merge_ends(); },
				no_action, "start_force_keep_in_merge_ends" },
		{ "null callable", open, [](UndoRedo *u, URTarget *) { u->add_do_method(Callable()); }, invalid_callable,
				"add_do_method" },
		{ "missing method", open, [](UndoRedo *u, URTarget *t) { u->add_undo_method(Callable(t, "missing")); },
				invalid_callable, "add_undo_method" },
		{ "null property object", open, [](UndoRedo *u, URTarget *) { u->add_do_property(nullptr, "value", 1); },
				"Parameter \"p_object\" is null.", "add_do_property" },
		{ "null reference", open, [](UndoRedo *u, URTarget *) { u->add_do_reference(nullptr); },
				"Parameter \"p_object\" is null.", "add_do_reference" },
		{ "undo while open", open, [](UndoRedo *u, URTarget *) { EXPECT_FALSE(u->undo()); },
				"Condition \"action_level > 0\" is true. Returning: false", "undo" },
		{ "redo while open", open, [](UndoRedo *u, URTarget *) { EXPECT_FALSE(u->redo()); },
				"Condition \"action_level > 0\" is true. Returning: false", "_redo" },
		{ "clear while open", open, [](UndoRedo *u, URTarget *) { u->clear_history(); },
				"Condition \"action_level > 0\" is true.", "clear_history" },
		{ "count while open", open, [](UndoRedo *u, URTarget *) { EXPECT_EQ(u->get_history_count(), -1); },
				"Condition \"action_level > 0\" is true. Returning: -1", "get_history_count" },
		{ "current while open", open, [](UndoRedo *u, URTarget *) { EXPECT_EQ(u->get_current_action(), -1); },
				"Condition \"action_level > 0\" is true. Returning: -1", "get_current_action" },
		{ "current name while open", open,
				[](UndoRedo *u, URTarget *) { EXPECT_EQ(text_of(u->get_current_action_name()), ""); },
				"Condition \"action_level > 0\" is true. Returning: \"\"", "get_current_action_name" },
		{ "name past the end", closed, [](UndoRedo *u, URTarget *) { EXPECT_EQ(text_of(u->get_action_name(0)), ""); },
				"Index p_id = 0 is out of bounds (actions.size() = 0).", "get_action_name" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		UndoRedo *fresh = memnew<UndoRedo>();
		if (c.open) {
			fresh->create_action("Open");
		}
		{
			ReportCapture capture;
			c.act(fresh, target);
			EXPECT_EQ(capture.only().error, c.error);
			EXPECT_EQ(capture.only().function, c.function);
		}
		EXPECT_EQ(fresh->get_version(), 1u);
		if (c.open) {
			// The action is still open and commits empty: the failed step recorded nothing.
			fresh->commit_action();
			EXPECT_EQ(fresh->get_history_count(), 1);
			EXPECT_EQ(fresh->get_version(), 2u);
		} else {
			EXPECT_EQ(fresh->get_history_count(), 0);
		}
		memdelete(fresh);
	}
	EXPECT_EQ(target->value, 0);
	EXPECT_TRUE(log.empty());
}

TEST_F(UndoRedoTest, ScriptVisibleInterface) {
	EXPECT_EQ(text_of(ClassDB::get_parent_class("UndoRedo")), "Object");

	List<MethodInfo> methods;
	ClassDB::get_method_list("UndoRedo", &methods, true);
	Strings names;
	for (const MethodInfo &method : methods) {
		names.push_back(text_of(method.name));
	}
	EXPECT_EQ(names, (Strings{ "create_action", "commit_action", "is_committing_action", "add_do_method",
							 "add_undo_method", "add_do_property", "add_undo_property", "add_do_reference",
							 "add_undo_reference", "start_force_keep_in_merge_ends", "end_force_keep_in_merge_ends",
							 "get_history_count", "get_current_action", "get_action_name", "clear_history",
							 "get_current_action_name", "has_undo", "has_redo", "get_version", "set_max_steps",
							 "get_max_steps", "redo", "undo" }));

	MethodInfo create;
	ASSERT_TRUE(ClassDB::get_method_info("UndoRedo", "create_action", &create));
	ASSERT_EQ(create.arguments.size(), 3);
	EXPECT_EQ(text_of(create.arguments[1].class_name), "UndoRedo.MergeMode");
	EXPECT_EQ(create.default_arguments.size(), 2);

	struct Constant {
		const char *name;
		int64_t value;
	};
	for (const Constant &constant : { Constant{ "MERGE_DISABLE", 0 }, Constant{ "MERGE_ENDS", 1 },
				 Constant{ "MERGE_ALL", 2 } }) {
		SCOPED_TRACE(constant.name);
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("UndoRedo", constant.name, &found), constant.value);
		EXPECT_TRUE(found);
		EXPECT_EQ(text_of(ClassDB::get_integer_constant_enum("UndoRedo", constant.name)), "MergeMode");
	}

	EXPECT_TRUE(ClassDB::has_signal("UndoRedo", "version_changed"));
	PropertyInfo max_steps;
	ASSERT_TRUE(ClassDB::get_property_info("UndoRedo", "max_steps", &max_steps));
	EXPECT_EQ(max_steps.type, Variant::INT);
	EXPECT_EQ(max_steps.hint, PROPERTY_HINT_RANGE);
	EXPECT_EQ(text_of(max_steps.hint_string), "0,50,1,or_greater");

	// Driven by name, as a script would, relying on the default arguments.
	Object *scripted = ClassDB::instantiate("UndoRedo");
	ASSERT_NE(scripted, nullptr);
	scripted->call("create_action", String("Scripted"));
	scripted->call("add_do_property", target, StringName("value"), 7);
	scripted->call("add_undo_property", target, StringName("value"), 0);
	scripted->call("commit_action");
	EXPECT_EQ(target->value, 7);
	EXPECT_EQ(int64_t(scripted->call("get_version")), 2);
	EXPECT_TRUE(bool(scripted->call("undo")));
	EXPECT_EQ(target->value, 0);
	scripted->set("max_steps", 3);
	EXPECT_EQ(int(scripted->get("max_steps")), 3);
	memdelete(scripted);
}

} // namespace
