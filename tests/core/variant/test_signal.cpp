// Signal: construction, owner lookup, text form, equality and ordering.
#include "core/variant/signal.h"

#include "core/object/object.h"
#include "core/string/string.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"
#include "tests/core/variant/call_target.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SignalTest = CallTargetTest;

TEST_F(SignalTest, NullSignal) {
	const Signal signal;
	EXPECT_TRUE(signal.is_null());
	EXPECT_EQ(text_of(signal), "null::[signal]");
	EXPECT_EQ(signal.get_object(), nullptr);
	EXPECT_EQ(uint64_t(signal.get_object_id()), 0u);
	EXPECT_TRUE(signal == Signal());
	EXPECT_FALSE(signal < Signal());
}

TEST_F(SignalTest, SignalOfALiveOwner) {
	Object *owner = make_target();
	const Signal signal(owner, StringName("changed"));
	EXPECT_FALSE(signal.is_null());
	EXPECT_EQ(signal.get_object(), owner);
	EXPECT_EQ(signal.get_object_id(), owner->get_instance_id());
	EXPECT_TRUE(signal.get_name() == StringName("changed"));
	EXPECT_EQ(text_of(signal), "Object::[signal]changed");

	// An empty name is accepted.
	EXPECT_EQ(text_of(Signal(owner, StringName())), "Object::[signal]");
}

TEST_F(SignalTest, FreedOwnerLeavesTheValueAsItIs) {
	Object *owner = make_target();
	const Signal signal(owner, StringName("changed"));
	const ObjectID id = owner->get_instance_id();
	free_target(owner);

	ReportCapture capture;
	EXPECT_EQ(signal.get_object(), nullptr);
	EXPECT_EQ(signal.get_object_id(), id);
	EXPECT_EQ(text_of(signal), "null::[signal]changed");
	EXPECT_TRUE(signal == Signal(id, StringName("changed")));
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(SignalTest, NullOwnerIsRefused) {
	ReportCapture capture;
	const Signal signal(static_cast<const Object *>(nullptr), StringName("changed"));
	EXPECT_TRUE(signal.is_null());
	EXPECT_TRUE(signal == Signal());
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "Signal");
	EXPECT_EQ(report.file, "core/variant/callable");
	EXPECT_EQ(report.error, "Parameter \"p_object\" is null.");
	EXPECT_EQ(report.message, "Object argument to Signal constructor must be non-null.");
	EXPECT_EQ(report.type, ERROR_TYPE_ERROR);
}

TEST_F(SignalTest, EqualityIsByIdAndInternedName) {
	Object *owner = make_target();
	Object *other = make_target();
	const Signal from_pointer(owner, StringName("changed"));
	EXPECT_TRUE(from_pointer == Signal(owner->get_instance_id(), StringName("changed")));
	EXPECT_FALSE(from_pointer != Signal(owner->get_instance_id(), StringName("changed")));
	EXPECT_TRUE(from_pointer != Signal(owner, StringName("moved")));
	EXPECT_TRUE(from_pointer != Signal(other, StringName("changed")));
	EXPECT_TRUE(from_pointer != Signal());
}

TEST_F(SignalTest, OrderIsByIdFirst) {
	Object *first = make_target();
	Object *second = make_target();
	ASSERT_LT(uint64_t(first->get_instance_id()), uint64_t(second->get_instance_id()));
	const StringName names[] = { StringName("a"), StringName("zzz"), StringName() };
	for (const StringName &name_of_first : names) {
		for (const StringName &name_of_second : names) {
			EXPECT_TRUE(Signal(first, name_of_first) < Signal(second, name_of_second));
			EXPECT_FALSE(Signal(second, name_of_second) < Signal(first, name_of_first));
		}
	}

	// Same owner: by the address of the interned name, a strict order.
	const Signal a(first, names[0]);
	const Signal z(first, names[1]);
	EXPECT_NE(a < z, z < a);
	EXPECT_EQ(a < z, names[0].data_unique_pointer() < names[1].data_unique_pointer());
	EXPECT_FALSE(a < a);
	EXPECT_TRUE(Signal() < a);
}

} // namespace
