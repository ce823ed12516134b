// Signal values acting on their owner's signal machinery, and on an owner that is gone.
#include "core/variant/signal.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/object/signal_probe.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

using SignalForwardingTest = SignalProbeTest;

TEST_F(SignalForwardingTest, OperationsReachTheOwner) {
	SignalProbe *owner = make_probe("owner");
	SignalProbe *target = make_probe("t");
	Signal fired(owner, "fired");
	const Callable listener = record_of(target);

	EXPECT_EQ(fired.connect(listener), OK);
	EXPECT_TRUE(fired.is_connected(listener));
	EXPECT_TRUE(owner->is_connected("fired", listener));
	EXPECT_TRUE(fired.has_connections());

	const Variant value = 3;
	const Variant *arguments[] = { &value };
	EXPECT_EQ(fired.emit(arguments, 1), OK);
	EXPECT_EQ(take_log(), (std::vector<std::string>{ "t.record(3)" }));

	const Array connections = fired.get_connections();
	ASSERT_EQ(connections.size(), 1);
	const Dictionary connection = connections[0];
	EXPECT_TRUE(Signal(connection["signal"]) == fired);
	EXPECT_TRUE(Callable(connection["callable"]) == listener);
	EXPECT_EQ(int64_t(connection["flags"]), 0);

	fired.disconnect(listener);
	EXPECT_FALSE(fired.is_connected(listener));
	EXPECT_FALSE(fired.has_connections());
	EXPECT_EQ(fired.emit(nullptr, 0), ERR_UNAVAILABLE);
}

TEST_F(SignalForwardingTest, GoneOwnerIsReportedExceptByEmitAndTheList) {
	SignalProbe *owner = make_probe("owner");
	SignalProbe *target = make_probe("t");
	Signal fired(owner, "fired");
	free_probe(owner);
	const Callable listener = record_of(target);

	ReportCapture capture;
	EXPECT_EQ(fired.emit(nullptr, 0), ERR_INVALID_DATA);
	EXPECT_EQ(fired.get_connections().size(), 0);
	EXPECT_EQ(capture.count(), 0u);

	EXPECT_EQ(fired.connect(listener), ERR_UNCONFIGURED);
	fired.disconnect(listener);
	EXPECT_FALSE(fired.is_connected(listener));
	EXPECT_FALSE(fired.has_connections());

	const char *functions[] = { "connect", "disconnect", "is_connected", "has_connections" };
	ASSERT_EQ(capture.count(), 4u);
	for (size_t i = 0; i < 4; i++) {
		EXPECT_EQ(capture.reports()[i].function, functions[i]);
		EXPECT_EQ(capture.reports()[i].file, "core/variant/callable");
		EXPECT_EQ(capture.reports()[i].error, "Parameter \"obj\" is null.");
		EXPECT_EQ(capture.reports()[i].message, "");
	}
}

TEST_F(SignalForwardingTest, CallDeferredGoesThroughTheCallingThreadsQueue) {
	SignalProbe *target = make_probe("t");
	const Variant value = "later";
	const Variant *arguments[] = { &value };
	record_of(target).call_deferredp(arguments, 1);
	EXPECT_TRUE(log.empty());

	// A failure is reported when the queue runs it.
	Callable(target, "pair").call_deferredp(arguments, 1);
	ReportCapture capture;
	queue->flush();
	EXPECT_EQ(take_log(), (std::vector<std::string>{ "t.record(later)" }));
	EXPECT_EQ(capture.only().error,
			"Error calling deferred method: 'SignalProbe::pair': Method expected 2 argument(s), but called with 1.");

	// The base comparator sees through the wrappers.
	const Callable wrapped = record_of(target).bindp(arguments, 1).unbind(2);
	EXPECT_TRUE(*wrapped.get_base_comparator() == record_of(target));
	EXPECT_EQ(record_of(target).get_base_comparator()->get_object(), target);
}

} // namespace
