// Object: flag word, registration, post-initialize, the pre-delete protocol, notification order,
// class naming and the per-language instance bindings.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/object/script_instance.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// What the objects, scripts and bindings below saw, in order.
std::vector<std::string> journal;

std::string entry(const char *p_who, int p_what) {
	return std::string(p_who) + ":" + std::to_string(p_what);
}

class Base : public Object {
	ZMCLASS(Base, Object);

protected:
	void _notification(int p_what) { journal.push_back(entry("Base", p_what)); }
};

// No handler of its own: the chain passes straight through it.
class Middle : public Base {
	ZMCLASS(Middle, Base);
};

class Leaf : public Middle {
	ZMCLASS(Leaf, Middle);

public:
	bool cancel_next_predelete = false;
	~Leaf() override { journal.push_back("~Leaf"); }

protected:
	void _notification(int p_what) {
		journal.push_back(entry("Leaf", p_what));
		if (p_what == NOTIFICATION_PREDELETE && cancel_next_predelete) {
			cancel_next_predelete = false;
			cancel_free();
		}
	}
};

class Unrelated : public Object {
	ZMCLASS(Unrelated, Object);
};

class JournalScript : public ScriptInstance {
public:
	CallableCallError::Error call_outcome = CallableCallError::CALL_METHOD_NOT_FOUND;

	void notification(int p_what, bool p_reversed) override {
		journal.push_back(entry(p_reversed ? "script-reversed" : "script", p_what));
	}
	Variant callp(const StringName &, const Variant **, int, CallableCallError &r_error) override {
		r_error.error = call_outcome;
		return Variant(int64_t(42));
	}
	String to_string(bool *r_valid) override {
		*r_valid = true;
		return String("scripted");
	}
	~JournalScript() override { journal.push_back("~script"); }
};

class ObjectTest : public testing::Test {
protected:
	void SetUp() override { journal.clear(); }
	void TearDown() override { journal.clear(); }
};

TEST_F(ObjectTest, ConstructorsSetTheFlagWordAndRegister) {
	Object *plain = memnew<Object>();
	RefCounted *counted = memnew<RefCounted>();

	// Bit 16 (can_translate) starts set; bit 0 follows the reference-counted argument.
	EXPECT_EQ(plain->get_object_flags(), 1u << 16);
	EXPECT_EQ(counted->get_object_flags(), (1u << 16) | 1u);
	EXPECT_FALSE(plain->is_ref_counted());
	EXPECT_TRUE(counted->is_ref_counted());
	EXPECT_TRUE(counted->has_class_kind(Object::CLASS_KIND_REF_COUNTED));
	EXPECT_FALSE(counted->has_class_kind(Object::CLASS_KIND_NODE));
	EXPECT_FALSE(plain->is_queued_for_deletion());

	EXPECT_FALSE(plain->get_instance_id().is_ref_counted());
	EXPECT_TRUE(counted->get_instance_id().is_ref_counted());
	EXPECT_EQ(ObjectDB::get_instance(plain->get_instance_id()), plain);
	EXPECT_EQ(ObjectDB::get_instance(counted->get_instance_id()), counted);

	memdelete(plain);
	memdelete(counted);
}

TEST_F(ObjectTest, MemnewSendsPostInitializeBaseFirst) {
	Leaf *leaf = memnew<Leaf>();
	EXPECT_EQ(journal, (std::vector<std::string>{ "Base:0", "Leaf:0" }));
	journal.clear();
	memdelete(leaf);
}

TEST_F(ObjectTest, ForwardReachesTheScriptLastAndReversedFirst) {
	Leaf *leaf = memnew<Leaf>();
	leaf->set_script_instance(memnew<JournalScript>());
	journal.clear();

	leaf->notification(7);
	EXPECT_EQ(journal, (std::vector<std::string>{ "Base:7", "Leaf:7", "script:7" }));
	journal.clear();
	leaf->notification(7, true);
	EXPECT_EQ(journal, (std::vector<std::string>{ "script-reversed:7", "Leaf:7", "Base:7" }));
	journal.clear();
	leaf->notification_forward(8);
	leaf->notification_reversed(9);
	EXPECT_EQ(journal, (std::vector<std::string>{ "Base:8", "Leaf:8", "script:8", "script-reversed:9", "Leaf:9",
							   "Base:9" }));
	journal.clear();
	memdelete(leaf);
}

TEST_F(ObjectTest, DeletionSendsBothPredeleteNotificationsThenFreesScriptThenDestroys) {
	Leaf *leaf = memnew<Leaf>();
	leaf->set_script_instance(memnew<JournalScript>());
	const ObjectID id = leaf->get_instance_id();
	journal.clear();

	memdelete(leaf);
	EXPECT_EQ(journal, (std::vector<std::string>{ "script-reversed:1", "Leaf:1", "Base:1", "script-reversed:3",
							   "Leaf:3", "Base:3", "~script", "~Leaf" }));
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST_F(ObjectTest, CancelledDeletionKeepsObjectAndScriptUntilTheNextAttempt) {
	Leaf *leaf = memnew<Leaf>();
	JournalScript *script = memnew<JournalScript>();
	leaf->set_script_instance(script);
	const ObjectID id = leaf->get_instance_id();
	journal.clear();

	leaf->cancel_next_predelete = true;
	EXPECT_FALSE(leaf->pre_delete());
	memdelete(leaf); // A second attempt must announce itself again, and may proceed.
	EXPECT_EQ(journal, (std::vector<std::string>{ "script-reversed:1", "Leaf:1", "Base:1", "script-reversed:1",
							   "Leaf:1", "Base:1", "script-reversed:3", "Leaf:3", "Base:3", "~script", "~Leaf" }));
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST_F(ObjectTest, MemdeleteLeavesACancellingObjectAlive) {
	Leaf *leaf = memnew<Leaf>();
	JournalScript *script = memnew<JournalScript>();
	leaf->set_script_instance(script);
	journal.clear();

	leaf->cancel_next_predelete = true;
	memdelete(leaf);
	EXPECT_EQ(journal, (std::vector<std::string>{ "script-reversed:1", "Leaf:1", "Base:1" }));
	EXPECT_EQ(ObjectDB::get_instance(leaf->get_instance_id()), leaf);
	EXPECT_EQ(leaf->get_script_instance(), script);
	memdelete(leaf);
}

TEST_F(ObjectTest, ReplacingTheScriptInstanceDeletesTheOldOne) {
	Object *object = memnew<Object>();
	JournalScript *first = memnew<JournalScript>();
	object->set_script_instance(first);
	object->set_script_instance(first);
	EXPECT_TRUE(journal.empty());
	object->set_script_instance(memnew<JournalScript>());
	EXPECT_EQ(journal, (std::vector<std::string>{ "~script" }));
	object->set_script_instance(nullptr);
	EXPECT_EQ(journal, (std::vector<std::string>{ "~script", "~script" }));
	memdelete(object);
}

TEST_F(ObjectTest, CallsGoToTheScriptUnlessItLacksTheMethod) {
	Object *object = memnew<Object>();
	CallableCallError error;
	error.error = CallableCallError::CALL_TOO_MANY_ARGS;
	EXPECT_EQ(object->callp(StringName(), nullptr, 0, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	EXPECT_EQ(object->callp_const(StringName(), nullptr, 0, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);

	JournalScript *script = memnew<JournalScript>();
	object->set_script_instance(script);
	struct Case {
		CallableCallError::Error script_outcome;
		CallableCallError::Error expected;
		bool script_result;
	};
	const Case cases[] = {
		{ CallableCallError::CALL_OK, CallableCallError::CALL_OK, true },
		{ CallableCallError::CALL_TOO_FEW_ARGS, CallableCallError::CALL_TOO_FEW_ARGS, true },
		{ CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE, true },
		{ CallableCallError::CALL_METHOD_NOT_FOUND, CallableCallError::CALL_METHOD_NOT_FOUND, false },
		{ CallableCallError::CALL_NULL_INSTANCE, CallableCallError::CALL_METHOD_NOT_FOUND, false },
	};
	for (const Case &c : cases) {
		script->call_outcome = c.script_outcome;
		const Variant result = object->callp(StringName(), nullptr, 0, error);
		EXPECT_EQ(error.error, c.expected) << c.script_outcome;
		EXPECT_EQ(result.get_type(), c.script_result ? Variant::INT : Variant::NIL) << c.script_outcome;
	}
	journal.clear();
	memdelete(object);
}

// Class names come from the classes' type records; the test environment keeps the name table up,
// as the registered classes hold interned names for the whole run.
class ObjectNamingTest : public ObjectTest {};

TEST_F(ObjectNamingTest, ClassNamesAndAncestry) {
	Leaf *leaf = memnew<Leaf>();
	Object *plain = memnew<Object>();

	EXPECT_STREQ(Leaf::get_class_static(), "Leaf");
	EXPECT_STREQ(Leaf::get_parent_class_static(), "Middle");
	EXPECT_STREQ(Object::get_parent_class_static(), "");
	EXPECT_TRUE(leaf->get_class_name() == StringName("Leaf"));
	EXPECT_TRUE(plain->get_class_name() == StringName("Object"));
	EXPECT_TRUE(leaf->get_class_for_saving() == "Leaf");

	for (const char *ancestor : { "Leaf", "Middle", "Base", "Object" }) {
		EXPECT_TRUE(leaf->is_class(StringName(ancestor))) << ancestor;
	}
	for (const char *stranger : { "Unrelated", "RefCounted", "Lea", "" }) {
		EXPECT_FALSE(leaf->is_class(StringName(stranger))) << stranger;
	}
	EXPECT_FALSE(plain->is_class(StringName("Leaf")));

	memdelete(plain);
	memdelete(leaf);
}

TEST_F(ObjectNamingTest, CastsFollowTheClassMarkers) {
	Leaf *leaf = memnew<Leaf>();
	Object *as_object = leaf;
	EXPECT_EQ(Object::cast_to<Middle>(as_object), leaf);
	EXPECT_EQ(Object::cast_to<Base>(as_object), leaf);
	EXPECT_EQ(Object::cast_to<Object>(as_object), leaf);
	EXPECT_EQ(Object::cast_to<Unrelated>(as_object), nullptr);
	EXPECT_EQ(Object::cast_to<RefCounted>(as_object), nullptr);
	EXPECT_EQ(Object::cast_to<Leaf>(static_cast<Object *>(nullptr)), nullptr);

	Middle *middle = memnew<Middle>();
	EXPECT_EQ(Object::cast_to<Leaf>(static_cast<Object *>(middle)), nullptr);
	EXPECT_EQ(ObjectDB::get_instance<Middle>(middle->get_instance_id()), middle);
	EXPECT_EQ(ObjectDB::get_instance<Leaf>(middle->get_instance_id()), nullptr);

	memdelete(middle);
	journal.clear();
	memdelete(leaf);
}

TEST_F(ObjectNamingTest, TextFormShowsClassAndSignedId) {
	Leaf *leaf = memnew<Leaf>();
	RefCounted *counted = memnew<RefCounted>();

	const std::string leaf_text = leaf->to_string().utf8().get_data();
	EXPECT_EQ(leaf_text, "<Leaf#" + std::to_string(int64_t(leaf->get_instance_id())) + ">");
	// Bit 63 makes a reference-counted object's id print as a negative number.
	const std::string counted_text = counted->to_string().utf8().get_data();
	EXPECT_EQ(counted_text, "<RefCounted#" + std::to_string(int64_t(counted->get_instance_id())) + ">");
	EXPECT_EQ(counted_text.rfind("<RefCounted#-", 0), 0u) << counted_text;

	leaf->set_script_instance(memnew<JournalScript>());
	EXPECT_STREQ(leaf->to_string().utf8().get_data(), "scripted");

	memdelete(counted);
	memdelete(leaf);
}

// Bindings record what their callbacks were asked to do.
struct BindingJournal {
	static inline std::vector<std::string> events;
	static inline char tokens[5] = {};
	static inline char wrappers[5] = {};

	static int index_of(void *p_token) { return static_cast<int>(static_cast<char *>(p_token) - tokens); }

	static void *create(void *p_token, void *) {
		events.push_back("create " + std::to_string(index_of(p_token)));
		return &wrappers[index_of(p_token)];
	}
	static void free(void *p_token, void *, void *p_binding) {
		EXPECT_EQ(p_binding, &wrappers[index_of(p_token)]);
		events.push_back("free " + std::to_string(index_of(p_token)));
	}
};

TEST_F(ObjectNamingTest, ExtensionLibrariesSeeTheNearestExposedClass) {
	ClassDB::register_class<Base>();
	Leaf *leaf = memnew<Leaf>();
	Unrelated *unrelated = memnew<Unrelated>();
	int library = 0;
	// Middle and Leaf are known to the class database but hidden from scripts.
	EXPECT_EQ(leaf->get_extension_class_name(&library), StringName("Base"));
	EXPECT_EQ(unrelated->get_extension_class_name(&library), StringName("Object"));
	memdelete(leaf);
	memdelete(unrelated);
}

class DeferredTarget : public Object {
	ZMCLASS(DeferredTarget, Object);

public:
	int64_t value = 0;
	void set_value(int64_t p_value) { value = p_value; }

protected:
	static void _bind_methods() { ClassDB::bind_method(D_METHOD("set_value", "value"), &DeferredTarget::set_value); }
};

class DeferredCallTest : public ObjectTest {
protected:
	MessageQueue queue;
};

TEST_F(DeferredCallTest, QueuedCallsRunAtTheFlushWithoutReportingFailures) {
	ClassDB::register_class<DeferredTarget>();
	DeferredTarget *object = memnew<DeferredTarget>();
	const Variant value = 5;
	const Variant *args[] = { &value };
	object->queue_deferred_call("set_value", args, 1);
	object->queue_deferred_call("no_such_method", nullptr, 0);
	EXPECT_EQ(object->value, 0);
	ReportCapture capture;
	queue.flush();
	EXPECT_EQ(object->value, 5);
	EXPECT_EQ(capture.count(), 0u);
	memdelete(object);
}

class InstanceBindingTest : public ObjectTest {
protected:
	const InstanceBindingCallbacks callbacks{ BindingJournal::create, BindingJournal::free, nullptr };
	Object *object = nullptr;

	void SetUp() override {
		ObjectTest::SetUp();
		BindingJournal::events.clear();
		object = memnew<Object>();
	}
	void TearDown() override {
		if (object) {
			memdelete(object);
		}
		BindingJournal::events.clear();
		ObjectTest::TearDown();
	}
	void *token(int p_index) { return &BindingJournal::tokens[p_index]; }
	void *wrapper(int p_index) { return &BindingJournal::wrappers[p_index]; }
};

TEST_F(InstanceBindingTest, LookupWithoutCallbacksAddsNothing) {
	EXPECT_EQ(object->get_instance_binding(token(0), nullptr), nullptr);
	EXPECT_EQ(object->get_instance_binding_count(), 0u);
	EXPECT_TRUE(BindingJournal::events.empty());
}

TEST_F(InstanceBindingTest, EachTokenGetsOneBindingAndTheArrayGrows) {
	// Five records cross the capacities 1, 2, 4 and 8.
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(object->get_instance_binding(token(i), &callbacks), wrapper(i));
		EXPECT_EQ(object->get_instance_binding_count(), uint32_t(i + 1));
	}
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(object->get_instance_binding(token(i), &callbacks), wrapper(i));
		EXPECT_EQ(object->get_instance_binding(token(i), nullptr), wrapper(i));
	}
	EXPECT_EQ(BindingJournal::events,
			(std::vector<std::string>{ "create 0", "create 1", "create 2", "create 3", "create 4" }));
	BindingJournal::events.clear();

	// Deletion frees every binding in record order.
	memdelete(object);
	object = nullptr;
	EXPECT_EQ(BindingJournal::events,
			(std::vector<std::string>{ "free 0", "free 1", "free 2", "free 3", "free 4" }));
}

TEST_F(InstanceBindingTest, FreeingOneBindingShiftsTheRest) {
	for (int i = 0; i < 3; i++) {
		object->get_instance_binding(token(i), &callbacks);
	}
	BindingJournal::events.clear();

	object->free_instance_binding(token(1));
	object->free_instance_binding(token(4)); // unknown: nothing happens
	EXPECT_EQ(BindingJournal::events, (std::vector<std::string>{ "free 1" }));
	EXPECT_EQ(object->get_instance_binding_count(), 2u);
	EXPECT_EQ(object->get_instance_binding(token(0), nullptr), wrapper(0));
	EXPECT_EQ(object->get_instance_binding(token(1), nullptr), nullptr);
	EXPECT_EQ(object->get_instance_binding(token(2), nullptr), wrapper(2));

	object->free_instance_binding(token(2));
	EXPECT_EQ(object->get_instance_binding_count(), 1u);
	EXPECT_EQ(object->get_instance_binding(token(0), nullptr), wrapper(0));
}

TEST_F(InstanceBindingTest, SetBindingFillsTheFirstRecordOnlyOnce) {
	object->set_instance_binding(token(0), wrapper(0), &callbacks);
	EXPECT_EQ(object->get_instance_binding_count(), 1u);
	EXPECT_EQ(object->get_instance_binding(token(0), nullptr), wrapper(0));

	const std::string output = captured_stderr([&] { object->set_instance_binding(token(1), wrapper(1), &callbacks); });
	expect_single_report(output,
			"Condition \"_instance_bindings != nullptr && _instance_bindings[0].binding != nullptr\" is true.",
			"set_instance_binding", "core/object/object");
	EXPECT_EQ(object->get_instance_binding(token(0), nullptr), wrapper(0));
	EXPECT_EQ(object->get_instance_binding(token(1), nullptr), nullptr);
	EXPECT_TRUE(BindingJournal::events.empty());
}

} // namespace
