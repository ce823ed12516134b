// The Signal and Callable methods as scripts call them, on real objects: connecting with flags,
// emitting, listing and disconnecting, deferred calls through the queue, and targets that are gone.
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant.h"
#include "tests/core/object/signal_probe.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BuiltinMethodsSignalTargetsTest = SignalProbeTest;

TEST_F(BuiltinMethodsSignalTargetsTest, ConnectEmitListAndDisconnect) {
	SignalProbe *owner = make_probe("owner");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	const Variant fired = Signal(owner, "fired");
	const Variant listen_a = record_of(a);
	const Variant listen_b = record_of(b);

	expect_same_value(call_builtin(fired, "connect", { listen_a }), int64_t(OK));
	expect_same_value(call_builtin(fired, "connect", { listen_b, int64_t(Object::CONNECT_ONE_SHOT) }), int64_t(OK));
	const Array connections = call_builtin(fired, "get_connections");
	ASSERT_EQ(connections.size(), 2);
	EXPECT_TRUE(Callable(Dictionary(connections[0])["callable"]) == Callable(listen_a));
	EXPECT_EQ(int64_t(Dictionary(connections[0])["flags"]), 0);
	EXPECT_EQ(int64_t(Dictionary(connections[1])["flags"]), int64_t(Object::CONNECT_ONE_SHOT));

	CallableCallError error;
	expect_same_value(call_builtin_with_error(fired, "emit", { 1, "two" }, error), Variant());
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_EQ(take_log(), (std::vector<std::string>{ "a.record(1, two)", "b.record(1, two)" }));
	// The one-shot connection is gone after its first emission.
	expect_same_value(call_builtin(fired, "is_connected", { listen_b }), false);
	call_builtin_with_error(fired, "emit", {}, error);
	EXPECT_EQ(take_log(), (std::vector<std::string>{ "a.record()" }));

	ReportCapture capture;
	expect_same_value(call_builtin(fired, "connect", { listen_a }), int64_t(ERR_INVALID_PARAMETER));
	EXPECT_EQ(capture.count(), 1u);
	capture.clear();
	// Not a Callable: the null Callable is passed on and refused.
	expect_same_value(call_builtin(fired, "connect", { 5 }), int64_t(ERR_INVALID_PARAMETER));
	EXPECT_EQ(capture.count(), 1u);
	capture.clear();

	call_builtin(fired, "disconnect", { listen_a });
	expect_same_value(call_builtin(fired, "has_connections"), false);
	call_builtin_with_error(fired, "emit", { 3 }, error);
	EXPECT_TRUE(take_log().empty());
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(BuiltinMethodsSignalTargetsTest, ReferenceCountedConnectionsNeedAsManyDisconnects) {
	SignalProbe *owner = make_probe("owner");
	SignalProbe *a = make_probe("a");
	const Variant changed = Signal(owner, "changed");
	const Variant listen = record_of(a);
	const Variant counted = int64_t(Object::CONNECT_REFERENCE_COUNTED);
	expect_same_value(call_builtin(changed, "connect", { listen, counted }), int64_t(OK));
	expect_same_value(call_builtin(changed, "connect", { listen, counted }), int64_t(OK));
	call_builtin(changed, "disconnect", { listen });
	expect_same_value(call_builtin(changed, "is_connected", { listen }), true);
	call_builtin(changed, "disconnect", { listen });
	expect_same_value(call_builtin(changed, "is_connected", { listen }), false);
}

TEST_F(BuiltinMethodsSignalTargetsTest, DeferredConnectionsAndCallsRunWhenTheQueueFlushes) {
	SignalProbe *owner = make_probe("owner");
	SignalProbe *a = make_probe("a");
	const Variant fired = Signal(owner, "fired");
	call_builtin(fired, "connect", { record_of(a), int64_t(Object::CONNECT_DEFERRED) });
	CallableCallError error;
	call_builtin_with_error(fired, "emit", { "now" }, error);
	call_builtin_with_error(record_of(a), "call_deferred", { "later", 2 }, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	EXPECT_TRUE(log.empty());
	queue->flush();
	EXPECT_EQ(take_log(), (std::vector<std::string>{ "a.record(now)", "a.record(later, 2)" }));

	// Bound arguments travel with the deferred call.
	const Variant bound = call_builtin_with_error(record_of(a), "bind", { "bound" }, error);
	call_builtin_with_error(bound, "call_deferred", { "given" }, error);
	queue->flush();
	EXPECT_EQ(take_log(), (std::vector<std::string>{ "a.record(given, bound)" }));
}

TEST_F(BuiltinMethodsSignalTargetsTest, GoneTargetsAndOwners) {
	SignalProbe *owner = make_probe("owner");
	SignalProbe *target = make_probe("t");
	const ObjectID target_id = target->get_instance_id();
	const Variant listen = record_of(target);
	const Variant fired = Signal(owner, "fired");
	call_builtin(fired, "connect", { listen });
	free_probe(target);

	// The callable keeps the id but reaches nothing; the owner dropped the connection with the target.
	expect_same_value(call_builtin(listen, "get_object_id"), int64_t(uint64_t(target_id)));
	expect_same_value(call_builtin(listen, "get_object"), Variant(static_cast<Object *>(nullptr)));
	expect_same_value(call_builtin(listen, "is_valid"), false);
	expect_same_value(call_builtin(fired, "get_connections"), Array());
	CallableCallError error;
	expect_same_value(call_builtin_with_error(listen, "call", { 1 }, error), Variant());
	EXPECT_EQ(error.error, CallableCallError::CALL_NULL_INSTANCE);

	const ObjectID owner_id = owner->get_instance_id();
	free_probe(owner);
	ReportCapture capture;
	expect_same_value(call_builtin(fired, "is_null"), false);
	expect_same_value(call_builtin(fired, "get_object_id"), int64_t(uint64_t(owner_id)));
	call_builtin_with_error(fired, "emit", { 1 }, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK);
	expect_same_value(call_builtin(fired, "get_connections"), Array());
	EXPECT_EQ(capture.count(), 0u);
	expect_same_value(call_builtin(fired, "connect", { listen }), int64_t(ERR_UNCONFIGURED));
	expect_same_value(call_builtin(fired, "has_connections"), false);
	EXPECT_EQ(capture.count(), 2u);
}

} // namespace
