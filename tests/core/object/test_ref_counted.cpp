// RefCounted, Ref and WeakRef: the counting protocol, its observers and vetoes, and weak lookups.
#include "core/object/ref_counted.h"

#include "core/object/object_db.h"
#include "core/object/script_instance.h"
#include "core/os/memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class Tracked : public RefCounted {
	ZMCLASS(Tracked, RefCounted);

public:
	static inline int destroyed = 0;
	~Tracked() override { destroyed++; }
};

class OtherTracked : public RefCounted {
	ZMCLASS(OtherTracked, RefCounted);
};

// Records what the counting tells a script, and can keep its object alive.
class ReferenceCountingScript : public ScriptInstance {
public:
	std::vector<std::string> *events = nullptr;
	bool allow_death = true;

	explicit ReferenceCountingScript(std::vector<std::string> *p_events) :
			events(p_events) {}
	void refcount_incremented() override { events->push_back("incremented"); }
	bool refcount_decremented() override {
		events->push_back("decremented");
		return allow_death;
	}
};

class RefCountedTest : public testing::Test {
protected:
	void SetUp() override { Tracked::destroyed = 0; }
};

TEST_F(RefCountedTest, TwoHandlesShareOneObjectDeletedOnce) {
	Tracked *object = memnew<Tracked>();
	EXPECT_EQ(object->get_reference_count(), 1);
	{
		Ref<Tracked> first(object);
		EXPECT_EQ(object->get_reference_count(), 1);
		{
			Ref<Tracked> second = first;
			EXPECT_EQ(object->get_reference_count(), 2);
			EXPECT_TRUE(second == first);
		}
		EXPECT_EQ(object->get_reference_count(), 1);
		EXPECT_EQ(Tracked::destroyed, 0);
	}
	EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(RefCountedTest, InitRefTwiceDropsTheInitialReferenceOnlyOnce) {
	Tracked *object = memnew<Tracked>();
	EXPECT_TRUE(object->init_ref());
	EXPECT_EQ(object->get_reference_count(), 1);
	EXPECT_TRUE(object->init_ref());
	EXPECT_EQ(object->get_reference_count(), 2);

	EXPECT_FALSE(object->unreference());
	EXPECT_TRUE(object->unreference());
	EXPECT_EQ(object->get_reference_count(), 0);
	// At zero the object may not be revived.
	EXPECT_FALSE(object->reference());
	EXPECT_FALSE(object->init_ref());
	EXPECT_EQ(object->get_reference_count(), 0);
	memdelete(object);
	EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(RefCountedTest, BumpedInitCountDecidesWhetherInitRefDrops) {
	// Bumped before any handle: the first init_ref keeps the reference it takes.
	Tracked *kept = memnew<Tracked>();
	kept->bump_init_count();
	EXPECT_TRUE(kept->init_ref());
	EXPECT_EQ(kept->get_reference_count(), 2);
	EXPECT_FALSE(kept->unreference());
	EXPECT_TRUE(kept->unreference());
	memdelete(kept);

	// Bumped after the hand-over: the next init_ref drops again, as for a fresh object.
	Tracked *handed = memnew<Tracked>();
	EXPECT_TRUE(handed->init_ref());
	handed->bump_init_count();
	EXPECT_TRUE(handed->init_ref());
	EXPECT_EQ(handed->get_reference_count(), 1);
	EXPECT_TRUE(handed->unreference());
	memdelete(handed);
	EXPECT_EQ(Tracked::destroyed, 2);
}

TEST_F(RefCountedTest, ObserversHearOnlyTheLowThresholds) {
	std::vector<std::string> events;
	Tracked *object = memnew<Tracked>();
	object->set_script_instance(memnew<ReferenceCountingScript>(&events));

	Ref<Tracked> first(object);
	// The first handle: one increment to 2, then the creator's reference goes (a decrement to 1).
	EXPECT_EQ(events, (std::vector<std::string>{ "incremented", "decremented" }));
	events.clear();

	Ref<Tracked> second = first;
	Ref<Tracked> third = first;
	EXPECT_EQ(events, (std::vector<std::string>{ "incremented" }));
	events.clear();

	third.unref(); // 3 to 2: nobody is told
	EXPECT_TRUE(events.empty());
	EXPECT_FALSE(object->unreference()); // 2 to 1: told, but not the last
	EXPECT_EQ(events, (std::vector<std::string>{ "decremented" }));
	EXPECT_TRUE(object->reference());
	events.clear();

	second.unref();
	first.unref();
	EXPECT_EQ(events, (std::vector<std::string>{ "decremented", "decremented" }));
	EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(RefCountedTest, ScriptCanKeepItsObjectAlive) {
	std::vector<std::string> events;
	Tracked *object = memnew<Tracked>();
	ReferenceCountingScript *script = memnew<ReferenceCountingScript>(&events);
	object->set_script_instance(script);
	{
		Ref<Tracked> handle(object);
		script->allow_death = false;
	}
	EXPECT_EQ(Tracked::destroyed, 0);
	EXPECT_EQ(object->get_reference_count(), 0);
	const Ref<Tracked> refused(object);
	EXPECT_TRUE(refused.is_null());
	// The vetoing party frees it.
	memdelete(object);
	EXPECT_EQ(Tracked::destroyed, 1);
}

struct VetoBinding {
	static inline bool keep_alive = false;
	static inline std::vector<bool> calls;
	static inline char token = 0;
	static inline char wrapper = 0;

	static void *create(void *, void *) { return &wrapper; }
	static bool reference(void *p_token, void *p_binding, bool p_increment) {
		EXPECT_EQ(p_token, &token);
		EXPECT_EQ(p_binding, &wrapper);
		calls.push_back(p_increment);
		return !(keep_alive && !p_increment);
	}
};

TEST_F(RefCountedTest, BindingsAreToldAndMayVetoTheLastRelease) {
	VetoBinding::calls.clear();
	VetoBinding::keep_alive = true;
	const InstanceBindingCallbacks callbacks{ VetoBinding::create, nullptr, VetoBinding::reference };
	Tracked *object = memnew<Tracked>();
	object->get_instance_binding(&VetoBinding::token, &callbacks);

	EXPECT_TRUE(object->init_ref());
	EXPECT_EQ(VetoBinding::calls, (std::vector<bool>{ true, false }));
	EXPECT_FALSE(object->unreference());
	EXPECT_EQ(object->get_reference_count(), 0);
	EXPECT_EQ(Tracked::destroyed, 0);
	EXPECT_FALSE(object->reference());

	memdelete(object);
	EXPECT_EQ(Tracked::destroyed, 1);
	VetoBinding::calls.clear();
}

TEST_F(RefCountedTest, HandleAssignments) {
	Tracked *object = memnew<Tracked>();
	Ref<Tracked> handle(object);
	handle = object; // the held object: nothing happens
	EXPECT_EQ(object->get_reference_count(), 1);
	const Ref<Tracked> &same = handle;
	handle = same;
	EXPECT_EQ(object->get_reference_count(), 1);

	// A base handle takes the object; a handle of an unrelated class refuses it.
	Ref<RefCounted> base = handle;
	EXPECT_EQ(base.ptr(), object);
	EXPECT_EQ(object->get_reference_count(), 2);
	Ref<OtherTracked> other = base;
	EXPECT_TRUE(other.is_null());
	EXPECT_EQ(object->get_reference_count(), 2);

	Ref<Tracked> moved = std::move(handle);
	EXPECT_TRUE(handle.is_null());
	EXPECT_EQ(object->get_reference_count(), 2);

	// Replacing the last handle's object deletes the old one.
	base.unref();
	moved.instantiate();
	EXPECT_EQ(Tracked::destroyed, 1);
	EXPECT_EQ(moved->get_reference_count(), 1);
	moved = nullptr;
	EXPECT_EQ(Tracked::destroyed, 2);
}

TEST_F(RefCountedTest, HandlesFromVariants) {
	Ref<Tracked> handle;
	handle.instantiate();
	{
		const Variant value = handle;
		EXPECT_EQ(handle->get_reference_count(), 2);
		const Ref<Tracked> from_value(value);
		EXPECT_EQ(from_value, handle);
		EXPECT_EQ(handle->get_reference_count(), 3);

		Ref<OtherTracked> wrong_class;
		wrong_class = value;
		EXPECT_TRUE(wrong_class.is_null());
		Ref<Tracked> from_number;
		from_number = Variant(int64_t(3));
		EXPECT_TRUE(from_number.is_null());
	}
	EXPECT_EQ(handle->get_reference_count(), 1);
	handle.unref();
	EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(RefCountedTest, ConcurrentCopiesLeaveTheCountBalanced) {
	Ref<Tracked> shared;
	shared.instantiate();
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&shared] {
			for (int i = 0; i < 10000; i++) {
				Ref<Tracked> copy = shared;
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(shared->get_reference_count(), 1);
	shared.unref();
	EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(RefCountedTest, WeakRefFollowsItsObject) {
	Ref<WeakRef> weak;
	weak.instantiate();
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);

	Ref<Tracked> strong;
	strong.instantiate();
	weak->set_ref(strong);
	{
		const Variant held = weak->get_ref();
		EXPECT_EQ(held.get_type(), Variant::OBJECT);
		EXPECT_EQ(static_cast<Object *>(held), strong.ptr());
		EXPECT_EQ(strong->get_reference_count(), 2);
	}
	EXPECT_EQ(strong->get_reference_count(), 1);

	strong.unref();
	EXPECT_EQ(Tracked::destroyed, 1);
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);

	// A plain object is handed back as it is, and forgotten once freed.
	Object *plain = memnew<Object>();
	weak->set_obj(plain);
	EXPECT_EQ(static_cast<Object *>(weak->get_ref()), plain);
	memdelete(plain);
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);

	weak->set_obj(nullptr);
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);
}

} // namespace
