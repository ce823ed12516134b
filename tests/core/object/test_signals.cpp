// Object's signals: connect flags, emission with arguments and binds, changes during emission,
// connection errors, user signals, connection lists and objects freed while connected.
#include "core/object/object.h"

#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/object/signal_probe.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

Callable bound(const Callable &p_callable, std::initializer_list<Variant> p_values) {
	std::vector<const Variant *> pointers;
	for (const Variant &value : p_values) {
		pointers.push_back(&value);
	}
	return p_callable.bindp(pointers.data(), int(pointers.size()));
}

Error emit(Object *p_source, const char *p_signal, std::initializer_list<Variant> p_values) {
	std::vector<const Variant *> pointers;
	for (const Variant &value : p_values) {
		pointers.push_back(&value);
	}
	return p_source->emit_signalp(StringName(p_signal), pointers.data(), int(pointers.size()));
}

using ObjectSignalTest = SignalProbeTest;

TEST_F(ObjectSignalTest, EmissionPassesArgumentsThenBinds) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	ASSERT_EQ(source->connect("fired", record_of(a)), OK);
	ASSERT_EQ(source->connect("fired", bound(record_of(b), { 3, "x" })), OK);

	EXPECT_EQ(emit(source, "fired", { 1, 2 }), OK);
	EXPECT_EQ(take_log(), (Strings{ "a.record(1, 2)", "b.record(1, 2, 3, x)" }));

	// The native variadic form reaches the same listeners.
	EXPECT_EQ(source->emit_signal("fired", 7), OK);
	EXPECT_EQ(take_log(), (Strings{ "a.record(7)", "b.record(7, 3, x)" }));
}

TEST_F(ObjectSignalTest, UnboundArgumentsAreDroppedBeforeTheTarget) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	ASSERT_EQ(source->connect("fired", record_of(target).unbind(1)), OK);
	emit(source, "fired", { 1, 2 });
	EXPECT_EQ(take_log(), (Strings{ "t.record(1)" }));
}

TEST_F(ObjectSignalTest, ListenersRunInConnectionOrder) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	SignalProbe *c = make_probe("c");
	source->connect("fired", record_of(a), Object::CONNECT_REFERENCE_COUNTED);
	source->connect("fired", record_of(b));
	source->connect("fired", record_of(c));

	// A reference-counted second connect keeps its place.
	EXPECT_EQ(source->connect("fired", record_of(a), Object::CONNECT_REFERENCE_COUNTED), OK);
	emit(source, "fired", {});
	EXPECT_EQ(take_log(), (Strings{ "a.record()", "b.record()", "c.record()" }));

	// Disconnecting and connecting again puts it last.
	source->disconnect("fired", record_of(b));
	source->connect("fired", record_of(b));
	emit(source, "fired", {});
	EXPECT_EQ(take_log(), (Strings{ "a.record()", "c.record()", "b.record()" }));
}

TEST_F(ObjectSignalTest, DuplicateConnectionIsRefusedUnlessReferenceCounted) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	ASSERT_EQ(source->connect("fired", record_of(target)), OK);
	{
		ReportCapture capture;
		EXPECT_EQ(source->connect("fired", record_of(target)), ERR_INVALID_PARAMETER);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.error, "Method/function failed. Returning: ERR_INVALID_PARAMETER");
		EXPECT_EQ(report.message,
				"Signal 'fired' is already connected to given callable 'SignalProbe::record' in that object.");
		// A wrapped handler names the plain handler's connection.
		capture.clear();
		EXPECT_EQ(source->connect("fired", bound(record_of(target), { 1 })), ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.count(), 1u);
	}
	// With the flag on the second connect only, it counts up from the plain connection's zero.
	EXPECT_EQ(source->connect("fired", record_of(target), Object::CONNECT_REFERENCE_COUNTED), OK);
	EXPECT_TRUE(source->_disconnect("fired", record_of(target)));
	EXPECT_FALSE(source->is_connected("fired", record_of(target)));

	// Two reference-counted connects need two disconnects; the first leaves the connection.
	source->connect("fired", record_of(target), Object::CONNECT_REFERENCE_COUNTED);
	source->connect("fired", record_of(target), Object::CONNECT_REFERENCE_COUNTED);
	EXPECT_FALSE(source->_disconnect("fired", record_of(target)));
	EXPECT_TRUE(source->is_connected("fired", record_of(target)));
	EXPECT_TRUE(source->_disconnect("fired", record_of(target)));
	EXPECT_FALSE(source->is_connected("fired", record_of(target)));
	// Forced, one disconnect is enough.
	source->connect("fired", record_of(target), Object::CONNECT_REFERENCE_COUNTED);
	source->connect("fired", record_of(target), Object::CONNECT_REFERENCE_COUNTED);
	EXPECT_TRUE(source->_disconnect("fired", record_of(target), true));
	EXPECT_FALSE(source->is_connected("fired", record_of(target)));
}

TEST_F(ObjectSignalTest, RefusedConnectionsReportWhy) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	const Callable freed_target = record_of(make_probe("gone"));
	free_probe(static_cast<SignalProbe *>(freed_target.get_object()));

	struct Case {
		const char *signal;
		Callable callable;
		const char *error;
		const char *message;
	};
	const Case cases[] = {
		{ "fired", Callable(), "Condition \"p_callable.is_null()\" is true. Returning: ERR_INVALID_PARAMETER",
				"Cannot connect to 'fired': the provided callable is null." },
		{ "fired", freed_target, "Parameter \"target_object\" is null.",
				"Cannot connect to 'fired' to callable 'null::record': the callable object is null." },
		{ "fired", bound(freed_target, { 1 }),
				"Condition \"!p_callable.is_valid()\" is true. Returning: ERR_INVALID_PARAMETER",
				"Cannot connect to 'fired': the provided callable is not valid: 'null::record'." },
		{ "missing", record_of(target),
				"Condition \"!signal_is_valid\" is true. Returning: ERR_INVALID_PARAMETER",
				"In Object of type 'SignalProbe': Attempt to connect nonexistent signal 'missing' to callable "
				"'SignalProbe::record'." },
	};
	for (const Case &test_case : cases) {
		ReportCapture capture;
		EXPECT_EQ(source->connect(test_case.signal, test_case.callable), ERR_INVALID_PARAMETER) << test_case.message;
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, "connect");
		EXPECT_EQ(report.file, "core/object/object_signals");
		EXPECT_EQ(report.error, test_case.error);
		EXPECT_EQ(report.message, test_case.message);
	}
	EXPECT_FALSE(source->has_connections("fired"));
}

TEST_F(ObjectSignalTest, MissingConnectionsReportWhy) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	const std::string source_text = source->to_string().utf8().get_data();

	struct Case {
		const char *signal;
		Callable callable;
		const char *error;
		std::string message;
	};
	const Case cases[] = {
		{ "fired", Callable(), "Condition \"p_callable.is_null()\" is true. Returning: false",
				"Cannot disconnect from 'fired': the provided callable is null." },
		// A declared signal without any connection: the connection is missing, not the signal.
		{ "fired", record_of(target), "Condition \"signal_is_valid\" is true. Returning: false",
				"Attempt to disconnect a nonexistent connection from '" + source_text +
						"'. Signal: 'fired', callable: 'SignalProbe::record'." },
		{ "missing", record_of(target), "Parameter \"s\" is null.",
				"Disconnecting nonexistent signal 'missing' in '" + source_text + "'." },
	};
	for (const Case &test_case : cases) {
		ReportCapture capture;
		EXPECT_FALSE(source->_disconnect(test_case.signal, test_case.callable));
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, "_disconnect");
		EXPECT_EQ(report.error, test_case.error);
		EXPECT_EQ(report.message, test_case.message);
	}

	// With a record but not this callable.
	source->connect("fired", record_of(source));
	ReportCapture capture;
	EXPECT_FALSE(source->_disconnect("fired", record_of(target)));
	EXPECT_EQ(capture.only().error,
			"Condition \"!s->slot_map.has(*p_callable.get_base_comparator())\" is true. Returning: false");
	capture.clear();

	EXPECT_FALSE(source->is_connected("fired", record_of(target)));
	EXPECT_FALSE(source->is_connected("changed", record_of(target)));
	EXPECT_FALSE(source->has_connections("changed"));
	EXPECT_EQ(capture.count(), 0u);

	EXPECT_FALSE(source->is_connected("missing", record_of(target)));
	EXPECT_FALSE(source->has_connections("missing"));
	EXPECT_FALSE(source->is_connected("fired", Callable()));
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].message, "Nonexistent signal: 'missing'.");
	EXPECT_EQ(capture.reports()[0].error, "Method/function failed. Returning: false");
	EXPECT_EQ(capture.reports()[1].message, "Nonexistent signal: 'missing'.");
	EXPECT_EQ(capture.reports()[2].message, "Cannot determine if connected to 'fired': the provided callable is null.");
}

TEST_F(ObjectSignalTest, ClassSignalRecordGoesWithItsLastConnection) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	EXPECT_EQ(emit(source, "fired", {}), ERR_UNAVAILABLE);
	source->connect("fired", record_of(target));
	EXPECT_TRUE(source->has_connections("fired"));
	source->disconnect("fired", record_of(target));
	EXPECT_FALSE(source->has_connections("fired"));
	// No record is left, so emitting is silent and unavailable again.
	ReportCapture capture;
	EXPECT_EQ(emit(source, "fired", {}), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ObjectSignalTest, OneShotConnectionsGoBeforeAnyListenerRuns) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	int depth = 0;
	a->on_record = [&](SignalProbe *) {
		// The one-shot connection of b is gone already, so b is not reached again.
		EXPECT_FALSE(source->is_connected("fired", record_of(b)));
		if (depth++ == 0) {
			emit(source, "fired", { 2 });
		}
	};
	source->connect("fired", record_of(a));
	source->connect("fired", record_of(b), Object::CONNECT_ONE_SHOT);

	emit(source, "fired", { 1 });
	EXPECT_EQ(take_log(), (Strings{ "a.record(1)", "a.record(2)", "b.record(1)" }));
	emit(source, "fired", { 3 });
	EXPECT_EQ(take_log(), (Strings{ "a.record(3)" }));
}

TEST_F(ObjectSignalTest, OneShotReferenceCountedLosesOneReferencePerEmission) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	const uint32_t flags = Object::CONNECT_ONE_SHOT | Object::CONNECT_REFERENCE_COUNTED;
	source->connect("fired", record_of(target), flags);
	source->connect("fired", record_of(target), flags);
	emit(source, "fired", {});
	EXPECT_TRUE(source->is_connected("fired", record_of(target)));
	emit(source, "fired", {});
	EXPECT_FALSE(source->is_connected("fired", record_of(target)));
	EXPECT_EQ(take_log().size(), 2u);
}

TEST_F(ObjectSignalTest, DeferredListenersRunAtTheFlushInEmissionOrder) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	SignalProbe *c = make_probe("c");
	source->connect("fired", record_of(a), Object::CONNECT_DEFERRED);
	source->connect("fired", record_of(b));
	source->connect("fired", bound(record_of(c), { "bound" }), Object::CONNECT_DEFERRED);

	emit(source, "fired", { 1 });
	emit(source, "fired", { 2 });
	EXPECT_EQ(take_log(), (Strings{ "b.record(1)", "b.record(2)" }));
	EXPECT_TRUE(queue->has_messages());

	EXPECT_EQ(queue->flush(), OK);
	EXPECT_EQ(take_log(), (Strings{ "a.record(1)", "c.record(1, bound)", "a.record(2)", "c.record(2, bound)" }));
	EXPECT_FALSE(queue->has_messages());
}

TEST_F(ObjectSignalTest, BlockedSignalsCallNobody) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	source->connect("fired", record_of(target));
	source->connect("changed", record_of(target), Object::CONNECT_DEFERRED);
	source->set_block_signals(true);
	EXPECT_TRUE(source->is_blocking_signals());
	EXPECT_EQ(emit(source, "fired", {}), ERR_CANT_ACQUIRE_RESOURCE);
	EXPECT_EQ(emit(source, "changed", {}), ERR_CANT_ACQUIRE_RESOURCE);
	EXPECT_FALSE(queue->has_messages());
	EXPECT_TRUE(log.empty());

	source->set_block_signals(false);
	EXPECT_EQ(emit(source, "fired", {}), OK);
	EXPECT_EQ(take_log(), (Strings{ "t.record()" }));
}

TEST_F(ObjectSignalTest, ChangesDuringEmissionTakeEffectAfterIt) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	SignalProbe *late = make_probe("late");
	a->on_record = [&](SignalProbe *) {
		source->disconnect("fired", record_of(b));
		source->connect("fired", record_of(late));
	};
	source->connect("fired", record_of(a));
	source->connect("fired", record_of(b));

	// b was removed during the emission but is still called by it; late was added and is not.
	emit(source, "fired", {});
	EXPECT_EQ(take_log(), (Strings{ "a.record()", "b.record()" }));

	a->on_record = nullptr;
	emit(source, "fired", {});
	EXPECT_EQ(take_log(), (Strings{ "a.record()", "late.record()" }));
}

TEST_F(ObjectSignalTest, ListenerFreedDuringEmissionIsSkipped) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	SignalProbe *c = make_probe("c");
	a->on_record = [&](SignalProbe *) { free_probe(b); };
	source->connect("fired", record_of(a));
	source->connect("fired", record_of(b));
	source->connect("fired", record_of(c));

	ReportCapture capture;
	EXPECT_EQ(emit(source, "fired", {}), OK);
	EXPECT_EQ(take_log(), (Strings{ "a.record()", "c.record()" }));
	EXPECT_EQ(capture.count(), 0u);
	// b's connection went with it.
	List<Object::Connection> connections;
	source->get_signal_connection_list("fired", &connections);
	EXPECT_EQ(connections.size(), 2);
}

TEST_F(ObjectSignalTest, RecursiveEmissionReachesEveryLevel) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	a->on_record = [&](SignalProbe *) {
		const int64_t level = int64_t(source->get_meta("level", 0));
		if (level < 2) {
			source->set_meta("level", level + 1);
			emit(source, "fired", { level + 1 });
		}
	};
	source->connect("fired", record_of(a));
	source->connect("fired", record_of(b));
	emit(source, "fired", { 0 });
	EXPECT_EQ(take_log(), (Strings{ "a.record(0)", "a.record(1)", "a.record(2)", "b.record(2)", "b.record(1)",
								  "b.record(0)" }));
}

TEST_F(ObjectSignalTest, SourceObjectIsInsertedBeforeTheUnboundArguments) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	const std::string source_text = source->to_string().utf8().get_data();
	source->connect("fired", record_of(target).unbind(2), Object::CONNECT_APPEND_SOURCE_OBJECT);
	source->connect("changed", record_of(target), Object::CONNECT_APPEND_SOURCE_OBJECT);

	// (1, source, 2, 3): the unbind layer drops the last two.
	emit(source, "fired", { 1, 2, 3 });
	EXPECT_EQ(take_log(), (Strings{ "t.record(1, " + source_text + ")" }));
	// Fewer arguments than the layer drops: the source is not added, and the call fails.
	ReportCapture capture;
	EXPECT_EQ(emit(source, "fired", { 1 }), ERR_METHOD_NOT_FOUND);
	EXPECT_TRUE(take_log().empty());
	capture.clear();

	emit(source, "changed", { 5 });
	EXPECT_EQ(take_log(), (Strings{ "t.record(5, " + source_text + ")" }));
}

TEST_F(ObjectSignalTest, FailedDirectCallIsReportedAndReturned) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	source->connect("fired", Callable(target, "pair"));
	source->connect("fired", record_of(target));

	ReportCapture capture;
	EXPECT_EQ(emit(source, "fired", { 1 }), ERR_METHOD_NOT_FOUND);
	EXPECT_EQ(capture.only().error,
			"Error calling from signal 'fired' to callable: 'SignalProbe::pair': Method expected 2 argument(s), but "
			"called with 1.");
	// The other listener still ran.
	EXPECT_EQ(take_log(), (Strings{ "t.record(1)" }));
}

TEST_F(ObjectSignalTest, ScriptFormOfEmitChecksTheSignalName) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	source->connect("fired", record_of(target));

	const Variant name = StringName("fired");
	const Variant number = 4;
	const Variant *with_name[] = { &name, &number };
	Callable::CallError call_error;
	EXPECT_EQ(Error(int64_t(source->callp("emit_signal", with_name, 2, call_error))), OK);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(take_log(), (Strings{ "t.record(4)" }));

	ReportCapture capture;
	const Variant *with_number[] = { &number };
	source->callp("emit_signal", with_number, 1, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(call_error.argument, 0);
	EXPECT_EQ(call_error.expected, Variant::STRING_NAME);
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: Error::ERR_INVALID_PARAMETER");

	capture.clear();
	call_error = Callable::CallError();
	source->callp("emit_signal", nullptr, 0, call_error);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_TOO_FEW_ARGS);
	EXPECT_EQ(call_error.expected, 1);
	EXPECT_EQ(capture.count(), 1u);
	EXPECT_TRUE(log.empty());
}

TEST_F(ObjectSignalTest, ManyListenersAreAllCalled) {
	SignalProbe *source = make_probe("source");
	Strings expected;
	for (int i = 0; i < 12; i++) {
		SignalProbe *target = make_probe("p" + std::to_string(i));
		source->connect("fired", record_of(target));
		expected.push_back("p" + std::to_string(i) + ".record(9)");
	}
	emit(source, "fired", { 9 });
	EXPECT_EQ(take_log(), expected);
}

TEST_F(ObjectSignalTest, FreedTargetLeavesTheSource) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	source->connect("fired", record_of(target));
	source->connect("fired", record_of(source));
	List<Object::Connection> incoming;
	target->get_signals_connected_to_this(&incoming);
	EXPECT_EQ(incoming.size(), 1);

	free_probe(target);
	List<Object::Connection> remaining;
	source->get_signal_connection_list("fired", &remaining);
	ASSERT_EQ(remaining.size(), 1);
	EXPECT_TRUE(remaining.front()->get().callable == record_of(source));
	EXPECT_EQ(emit(source, "fired", {}), OK);
	EXPECT_EQ(take_log(), (Strings{ "source.record()" }));
}

TEST_F(ObjectSignalTest, FreedSourceLeavesItsTargets) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	source->connect("fired", record_of(a));
	source->connect("changed", record_of(a));
	source->connect("fired", bound(record_of(b), { 1 }));
	b->connect("fired", record_of(a));

	free_probe(source);
	List<Object::Connection> incoming;
	a->get_signals_connected_to_this(&incoming);
	// Only b's connection is left.
	ASSERT_EQ(incoming.size(), 1);
	EXPECT_EQ(incoming.front()->get().signal.get_object(), b);
	incoming.clear();
	b->get_signals_connected_to_this(&incoming);
	EXPECT_EQ(incoming.size(), 0);
}

TEST_F(ObjectSignalTest, ObjectConnectedToItselfIsFreedCleanly) {
	SignalProbe *probe = make_probe("self");
	probe->connect("fired", record_of(probe));
	probe->connect("changed", record_of(probe), Object::CONNECT_DEFERRED);
	emit(probe, "changed", {});
	free_probe(probe);
	// The deferred call to the freed object is dropped.
	EXPECT_EQ(queue->flush(), OK);
	EXPECT_TRUE(log.empty());
}

TEST_F(ObjectSignalTest, SourceFreedByItsOwnListenerIsNotTouchedAgain) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	// Destruction has left the class levels when the report is made, so the text names Object.
	const std::string source_text = "<Object#" + std::to_string(int64_t(source->get_instance_id())) + ">";
	a->on_record = [&](SignalProbe *) { free_probe(source); };
	source->connect("fired", record_of(a));
	source->connect("fired", record_of(b));

	ReportCapture capture;
	EXPECT_EQ(emit(source, "fired", {}), OK);
	EXPECT_EQ(capture.only().error,
			"Object '" + source_text +
					"' was freed or unreferenced while a signal is being emitted from it. Try connecting to the signal "
					"using 'CONNECT_DEFERRED' flag, or use queue_free() to free the object (if this object is a Node) "
					"to avoid this error and potential crashes.");
	EXPECT_EQ(take_log(), (Strings{ "a.record()" }));
}

TEST_F(ObjectSignalTest, ReferenceCountedSourceLivesThroughItsEmission) {
	Ref<RefCounted> source;
	source.instantiate();
	source->add_user_signal(MethodInfo("pinged"));
	SignalProbe *target = make_probe("t");
	// The listener drops the last outside reference; the emission's own keeps the source alive.
	target->on_record = [&](SignalProbe *) {
		source.unref();
	};
	RefCounted *raw = source.ptr();
	const ObjectID id = raw->get_instance_id();
	raw->connect("pinged", record_of(target));
	EXPECT_EQ(raw->emit_signal("pinged"), OK);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
	EXPECT_EQ(take_log(), (Strings{ "t.record()" }));
}

TEST_F(ObjectSignalTest, UserSignals) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	source->add_user_signal(MethodInfo("pinged", PropertyInfo(Variant::INT, "count")));
	EXPECT_TRUE(source->has_user_signal("pinged"));
	EXPECT_TRUE(source->has_signal("pinged"));
	EXPECT_FALSE(source->has_user_signal("fired"));
	EXPECT_TRUE(source->has_signal("fired"));
	EXPECT_FALSE(source->has_signal("nothing"));

	// A user signal's record stays after its last connection goes.
	source->connect("pinged", record_of(target));
	source->disconnect("pinged", record_of(target));
	EXPECT_TRUE(source->has_user_signal("pinged"));
	EXPECT_FALSE(source->has_connections("pinged"));

	List<MethodInfo> signals;
	source->get_signal_list(&signals);
	Strings names;
	for (const MethodInfo &signal_info : signals) {
		names.push_back(signal_info.name.utf8().get_data());
	}
	// The class's signals with the inherited ones, then the user signals.
	ASSERT_EQ(names.size(), 5u);
	EXPECT_EQ(names.back(), "pinged");
	std::sort(names.begin(), names.end() - 1);
	EXPECT_EQ(names, (Strings{ "changed", "fired", "property_list_changed", "script_changed", "pinged" }));

	struct Case {
		MethodInfo signal;
		const char *error;
		const char *message;
	};
	const Case refused[] = {
		{ MethodInfo(""), "Condition \"p_signal.name.is_empty()\" is true.", "Signal name cannot be empty." },
		{ MethodInfo("fired"), "Condition \"get_zmtype().get_signal_map(false).has(p_signal.name)\" is true.",
				"User signal's name conflicts with a built-in signal of 'SignalProbe'." },
		{ MethodInfo("pinged"), "Condition \"signal_map.has(p_signal.name)\" is true.",
				"Trying to add already existing signal 'pinged'." },
	};
	for (const Case &test_case : refused) {
		ReportCapture capture;
		source->add_user_signal(test_case.signal);
		EXPECT_EQ(capture.only().error, test_case.error);
		EXPECT_EQ(capture.only().message, test_case.message);
	}
}

TEST_F(ObjectSignalTest, OnlyScriptAddedUserSignalsAreRemovable) {
	SignalProbe *source = make_probe("source");
	SignalProbe *target = make_probe("t");
	source->add_user_signal(MethodInfo("native"));
	const Variant native_name = StringName("native");
	const Variant *native_args[] = { &native_name };
	Callable::CallError call_error;
	{
		ReportCapture capture;
		source->callp("remove_user_signal", native_args, 1, call_error);
		EXPECT_EQ(capture.only().message, "Signal is not removable (not added with add_user_signal).");
	}
	EXPECT_TRUE(source->has_user_signal("native"));

	Dictionary argument;
	argument["name"] = "count";
	argument["type"] = int64_t(Variant::INT);
	Array arguments;
	arguments.push_back(argument);
	const Variant scripted_name = String("scripted");
	const Variant arguments_value = arguments;
	const Variant *add_args[] = { &scripted_name, &arguments_value };
	source->callp("add_user_signal", add_args, 2, call_error);
	ASSERT_TRUE(source->has_user_signal("scripted"));
	List<MethodInfo> signals;
	source->get_signal_list(&signals);
	const MethodInfo &added = signals.back()->get();
	ASSERT_EQ(added.arguments.size(), 1);
	EXPECT_EQ(added.arguments[0].name, "count");
	EXPECT_EQ(added.arguments[0].type, Variant::INT);

	source->connect("scripted", record_of(target));
	const Variant scripted_key = StringName("scripted");
	const Variant *remove_args[] = { &scripted_key };
	source->callp("remove_user_signal", remove_args, 1, call_error);
	EXPECT_FALSE(source->has_user_signal("scripted"));
	List<Object::Connection> incoming;
	target->get_signals_connected_to_this(&incoming);
	EXPECT_EQ(incoming.size(), 0);

	ReportCapture capture;
	source->callp("remove_user_signal", remove_args, 1, call_error);
	EXPECT_EQ(capture.only().message, "Provided signal does not exist.");
	EXPECT_EQ(capture.only().error, "Parameter \"s\" is null.");
}

TEST_F(ObjectSignalTest, ConnectionListsInTheirDictionaryForm) {
	SignalProbe *source = make_probe("source");
	SignalProbe *a = make_probe("a");
	SignalProbe *b = make_probe("b");
	source->connect("fired", record_of(a), Object::CONNECT_PERSIST);
	source->connect("changed", record_of(b));
	source->connect("fired", record_of(b), Object::CONNECT_DEFERRED);

	Callable::CallError call_error;
	const Variant fired = StringName("fired");
	const Variant *fired_args[] = { &fired };
	const Array listed = source->callp("get_signal_connection_list", fired_args, 1, call_error);
	ASSERT_EQ(listed.size(), 2);
	EXPECT_EQ(listed.get_typed_builtin(), Variant::DICTIONARY);
	const Dictionary first = listed[0];
	EXPECT_TRUE(Signal(first["signal"]) == Signal(source, "fired"));
	EXPECT_TRUE(Callable(first["callable"]) == record_of(a));
	EXPECT_EQ(int64_t(first["flags"]), Object::CONNECT_PERSIST);
	EXPECT_EQ(int64_t(Dictionary(listed[1])["flags"]), Object::CONNECT_DEFERRED);

	// The Signal value forwards to the same list.
	const Array through_signal = Signal(source, "fired").get_connections();
	EXPECT_EQ(through_signal.size(), 2);

	const Array incoming = b->callp("get_incoming_connections", nullptr, 0, call_error);
	ASSERT_EQ(incoming.size(), 2);
	EXPECT_TRUE(Signal(Dictionary(incoming[0])["signal"]) == Signal(source, "changed"));
	EXPECT_TRUE(Signal(Dictionary(incoming[1])["signal"]) == Signal(source, "fired"));

	// The dictionary form reads back into a connection.
	const Object::Connection read_back(first);
	EXPECT_TRUE(read_back.callable == record_of(a));
	EXPECT_EQ(read_back.flags, uint32_t(Object::CONNECT_PERSIST));
}

} // namespace

namespace {

// Packed scenes sort their connections: by signal first, by callable only between equal signals.
TEST(ObjectConnection, OrdersBySignalThenByCallable) {
	Object *low = memnew<Object>();
	Object *high = memnew<Object>();
	if (uint64_t(high->get_instance_id()) < uint64_t(low->get_instance_id())) {
		std::swap(low, high);
	}
	const auto connection = [](Object *p_signal_owner, Object *p_target) {
		Object::Connection result;
		result.signal = Signal(p_signal_owner, StringName("changed"));
		result.callable = Callable(p_target, StringName("on_changed"));
		return result;
	};
	const struct {
		const char *name;
		Object::Connection first;
		Object::Connection second;
		bool less;
	} cases[] = {
		{ "the signal decides over the callable", connection(low, high), connection(high, low), true },
		{ "a later signal", connection(high, low), connection(low, high), false },
		{ "equal signals, an earlier callable", connection(low, low), connection(low, high), true },
		{ "equal signals, a later callable", connection(low, high), connection(low, low), false },
		{ "equal connections", connection(low, low), connection(low, low), false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.first < c.second, c.less) << c.name;
	}
	memdelete(low);
	memdelete(high);
}

} // namespace
