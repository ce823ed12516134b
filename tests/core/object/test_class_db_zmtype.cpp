// ZMType: name chains, the record states, constants with their enumerations, signals, and the
// generated class block's one-time initialisation.
#include "core/object/zmtype.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/thread.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::vector<std::string> bind_journal;

class ZTRoot : public Object {
	ZMCLASS(ZTRoot, Object);

protected:
	static void _bind_methods() { bind_journal.push_back("ZTRoot"); }
};

// No binding step of its own: nothing runs for it.
class ZTMiddle : public ZTRoot {
	ZMCLASS(ZTMiddle, ZTRoot);
};

class ZTLeaf : public ZTMiddle {
	ZMCLASS(ZTLeaf, ZTMiddle);

protected:
	static void _bind_methods() { bind_journal.push_back("ZTLeaf"); }
	static void _bind_compat_methods() { bind_journal.push_back("ZTLeaf compat"); }
};

class ZTRecorder : public Object {
	ZMCLASS(ZTRecorder, Object);

public:
	std::vector<int> seen;
	bool posted = false;

protected:
	void _notification(int p_what) {
		seen.push_back(p_what);
		posted = p_what == NOTIFICATION_POSTINITIALIZE;
	}
};

class ZTRaced : public Object {
	ZMCLASS(ZTRaced, Object);

public:
	static inline std::atomic<int> binding_runs{ 0 };

protected:
	static void _bind_methods() { binding_runs++; }
};

// A standalone pair of records, outside the class system.
struct RecordPair {
	ZMType parent{ nullptr, StringName("ZTParentRecord") };
	ZMType child{ &parent, StringName("ZTChildRecord") };
};

std::vector<std::string> map_keys(const ZMType::ConstantMap &p_map) {
	std::vector<std::string> keys;
	for (const KeyValue<StringName, int64_t> &entry : p_map) {
		keys.push_back(text_of(entry.key));
	}
	return keys;
}

TEST(ZMTypeTest, NameChainReadsFromTheClassToTheRoot) {
	EXPECT_EQ(texts_of(ZTLeaf::get_zmtype_static()->get_name_chain()),
			(std::vector<std::string>{ "ZTLeaf", "ZTMiddle", "ZTRoot", "Object" }));
	EXPECT_EQ(ZTLeaf::get_zmtype_static()->get_super_type(), ZTMiddle::get_zmtype_static());
	EXPECT_EQ(text_of(ZTLeaf::get_zmtype_static()->get_super_type_name()), "ZTMiddle");
	EXPECT_EQ(text_of(Object::get_zmtype_static()->get_super_type_name()), "");
}

TEST(ZMTypeTest, InitialisationRunsParentsFirstAndOnce) {
	bind_journal.clear();
	ZTLeaf::ensure_class_initialized_static();
	ZTLeaf::ensure_class_initialized_static();
	EXPECT_EQ(bind_journal, (std::vector<std::string>{ "ZTRoot", "ZTLeaf", "ZTLeaf compat" }));
	EXPECT_TRUE(ClassDB::class_exists("ZTMiddle"));
	EXPECT_EQ(text_of(ClassDB::get_parent_class("ZTLeaf")), "ZTMiddle");
	// Initialised but not registered: not visible to scripts and not creatable by name.
	EXPECT_FALSE(ClassDB::is_class_exposed("ZTLeaf"));
	EXPECT_EQ(ClassDB::get_zmtype("ZTLeaf"), ZTLeaf::get_zmtype_static());
	EXPECT_EQ(ZTMiddle::get_zmtype_static()->get_init_state(), ZMType::InitState::FROZEN);
	EXPECT_EQ(ZTLeaf::get_zmtype_static()->get_init_state(), ZMType::InitState::MUTABLE);
}

TEST(ZMTypeTest, CreationFunctionCanLeaveTheNotificationToTheCaller) {
	ZTRecorder *quiet = static_cast<ZTRecorder *>(ZTRecorder::create_object(false));
	EXPECT_TRUE(quiet->seen.empty());
	EXPECT_TRUE(ClassDB::class_exists("ZTRecorder"));
	EXPECT_EQ(text_of(quiet->get_class_name()), "ZTRecorder");
	quiet->post_initialize();
	EXPECT_TRUE(quiet->posted);
	memdelete(quiet);

	ZTRecorder *finished = static_cast<ZTRecorder *>(ZTRecorder::create_object(true));
	EXPECT_EQ(finished->seen, (std::vector<int>{ Object::NOTIFICATION_POSTINITIALIZE }));
	memdelete(finished);
}

TEST(ZMTypeTest, ClassMarkersAnswerForAncestorsOnly) {
	ZTLeaf *leaf = static_cast<ZTLeaf *>(ZTLeaf::create_object(true));
	EXPECT_TRUE(leaf->has_class_marker(ZTMiddle::get_class_marker_static()));
	EXPECT_TRUE(leaf->has_class_marker(Object::get_class_marker_static()));
	EXPECT_FALSE(leaf->has_class_marker(ZTRecorder::get_class_marker_static()));
	EXPECT_TRUE(leaf->is_class("ZTRoot"));
	EXPECT_FALSE(leaf->is_class("ZTRecorder"));
	memdelete(leaf);
}

TEST(ZMTypeTest, ConcurrentInitialisationRunsTheBindingsOnce) {
	Thread threads[4];
	for (Thread &thread : threads) {
		thread.start([](void *) { ZTRaced::ensure_class_initialized_static(); }, nullptr);
	}
	for (Thread &thread : threads) {
		thread.wait_to_finish();
	}
	EXPECT_EQ(ZTRaced::binding_runs.load(), 1);
	EXPECT_TRUE(ClassDB::class_exists("ZTRaced"));
}

TEST(ZMTypeTest, InitialisingTwiceIsRefused) {
	RecordPair records;
	records.parent.initialize();
	ReportCapture capture;
	records.parent.initialize();
	EXPECT_EQ(capture.only().error, "Condition \"init_state != InitState::UNINITIALIZED\" is true.");
	EXPECT_EQ(records.parent.get_init_state(), ZMType::InitState::MUTABLE);
}

TEST(ZMTypeTest, ChildCopiesTheParentsTablesAndFreezesIt) {
	RecordPair records;
	records.parent.initialize();
	records.parent.bind_integer_constant("Size", "SMALL", 1, false);
	records.parent.bind_integer_constant(StringName(), "LIMIT", 10, false);
	records.parent.add_signal(MethodInfo("grown"));
	records.child.initialize();
	EXPECT_EQ(records.parent.get_init_state(), ZMType::InitState::FROZEN);

	ReportCapture capture;
	records.parent.bind_integer_constant(StringName(), "LATE", 1, false);
	EXPECT_EQ(capture.only().error, "Condition \"init_state != InitState::MUTABLE\" is true.");
	EXPECT_FALSE(records.parent.get_constant_map(false).has("LATE"));
	capture.clear();

	// The child may shadow a constant; the parent keeps its own value.
	records.child.bind_integer_constant(StringName(), "LIMIT", 20, false);
	EXPECT_EQ(*records.child.get_constant_map(false).getptr("LIMIT"), 20);
	EXPECT_EQ(*records.parent.get_constant_map(false).getptr("LIMIT"), 10);
	EXPECT_EQ(map_keys(records.child.get_constant_map(true)), (std::vector<std::string>{ "LIMIT" }));
	EXPECT_EQ(map_keys(records.child.get_constant_map(false)), (std::vector<std::string>{ "SMALL", "LIMIT" }));
	// Shared, not copied: the child's full table points at the parent's record.
	EXPECT_EQ(*records.child.get_enum_map(false).getptr("Size"), *records.parent.get_enum_map(true).getptr("Size"));
	EXPECT_TRUE(records.child.get_enum_map(true).is_empty());

	// Signals, unlike constants, cannot be declared again below.
	records.child.add_signal(MethodInfo("grown"));
	EXPECT_EQ(capture.only().error, "Condition \"signal_map.has(signal_name)\" is true.");
	EXPECT_EQ(capture.only().message, "Class 'ZTChildRecord' already has signal 'grown'.");
	EXPECT_TRUE(records.child.get_signal_map(true).is_empty());
}

TEST(ZMTypeTest, DuplicateOwnConstantsAreRefused) {
	RecordPair records;
	records.parent.initialize();
	records.parent.bind_integer_constant(StringName(), "ONE", 1, false);
	ReportCapture capture;
	records.parent.bind_integer_constant(StringName(), "ONE", 2, false);
	EXPECT_EQ(capture.only().error, "Condition \"self_constant_map.has(p_name)\" is true.");
	EXPECT_EQ(capture.only().message, "Class 'ZTParentRecord' already has constant 'ONE'.");
	EXPECT_EQ(*records.parent.get_constant_map(true).getptr("ONE"), 1);
}

TEST(ZMTypeTest, EnumerationsTakeTheInnerNameAndTheLastBitFieldFlag) {
	RecordPair records;
	records.parent.initialize();
	records.parent.bind_integer_constant("Outer.Inner", "FIRST", 1, true);
	records.parent.bind_integer_constant("Inner", "SECOND", 2, false);
	const EnumRecord *record = *records.parent.get_enum_map(true).getptr("Inner");
	EXPECT_EQ(text_of(record->name), "Inner");
	EXPECT_FALSE(record->is_bitfield);
	EXPECT_EQ(records.parent.find_enum_of_constant("SECOND", true), record);
	EXPECT_EQ(records.parent.find_enum_of_constant("MISSING", true), nullptr);
	EXPECT_FALSE(records.parent.get_enum_map(true).has("Outer.Inner"));
}

TEST(ZMTypeTest, OnlyTheMainThreadBindsConstants) {
	RecordPair records;
	records.parent.initialize();
	ASSERT_TRUE(Thread::is_main_thread());
	ReportCapture capture;
	Thread worker;
	worker.start([](void *p_record) { static_cast<ZMType *>(p_record)->bind_integer_constant(StringName(), "AWAY", 1, false); },
			&records.parent);
	worker.wait_to_finish();
	EXPECT_EQ(capture.only().error, "Condition \"!Thread::is_main_thread()\" is true.");
	EXPECT_TRUE(records.parent.get_constant_map(false).is_empty());
}

} // namespace
