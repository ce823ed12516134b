// CallQueue and MessageQueue: push order, re-entry, dropped messages, the page and size limits with
// their reports, the per-thread queue and the main queue singleton.
#include "core/object/message_queue.h"

#include "core/object/callable_mp.h"
#include "core/object/object_db.h"
#include "tests/core/object/signal_probe.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

std::atomic<int> static_calls{ 0 };
void count_static_call() {
	static_calls++;
}

// Pushes `p_count` arguments, all the integer 1.
Error push_with_arguments(CallQueue &p_queue, const Callable &p_callable, int p_count) {
	const Variant one = 1;
	std::vector<const Variant *> arguments(size_t(p_count), &one);
	return p_queue.push_callablep(p_callable, arguments.data(), p_count);
}

class MessageQueueTest : public SignalProbeTest {
protected:
	void TearDown() override {
		MessageQueue::set_thread_queue(nullptr);
		SignalProbeTest::TearDown();
	}
};

TEST_F(MessageQueueTest, MainQueueIsTheSingletonAndASecondIsRefused) {
	EXPECT_EQ(MessageQueue::get_main_singleton(), queue);
	EXPECT_EQ(MessageQueue::get_singleton(), queue);
	ReportCapture capture;
	MessageQueue *second = memnew<MessageQueue>();
	EXPECT_EQ(capture.only().error, "Condition \"main_singleton != nullptr\" is true.");
	EXPECT_EQ(capture.only().message, "A MessageQueue singleton already exists.");
	EXPECT_EQ(MessageQueue::get_main_singleton(), queue);
	memdelete(second);
	EXPECT_EQ(MessageQueue::get_main_singleton(), queue);
}

TEST_F(MessageQueueTest, FlushRunsCallsSetsAndNotificationsInPushOrder) {
	SignalProbe *probe = make_probe("p");
	const Variant two = 2;
	const Variant *arguments[] = { &two };
	EXPECT_FALSE(queue->has_messages());
	EXPECT_EQ(queue->push_callp(probe, "record", arguments, 1), OK);
	EXPECT_EQ(queue->push_notification(probe, 101), OK);
	EXPECT_EQ(queue->push_set(probe, "metadata/answer", 42), OK);
	EXPECT_EQ(queue->push_callablep(Callable(probe, "record"), nullptr, 0), OK);
	EXPECT_TRUE(queue->has_messages());
	EXPECT_TRUE(log.empty());
	EXPECT_FALSE(probe->has_meta("answer"));

	EXPECT_EQ(queue->flush(), OK);
	EXPECT_EQ(take_log(), (Strings{ "p.record(2)", "p.notification(101)", "p.record()" }));
	EXPECT_EQ(int64_t(probe->get_meta("answer")), 42);
	EXPECT_FALSE(queue->has_messages());
	// Pages stay with the queue after a flush.
	EXPECT_EQ(queue->get_allocated_bytes(), CallQueue::PAGE_SIZE_BYTES);
}

TEST_F(MessageQueueTest, MessagesPushedWhileFlushingRunInTheSameFlush) {
	SignalProbe *probe = make_probe("p");
	int pushes_left = 2;
	probe->on_record = [&](SignalProbe *p_probe) {
		if (pushes_left-- > 0) {
			queue->push_callablep(Callable(p_probe, "record"), nullptr, 0);
		}
		// A flush of the same queue from inside a message runs nothing.
		EXPECT_EQ(queue->flush(), ERR_BUSY);
	};
	const Variant first = "first";
	const Variant second = "second";
	const Variant *first_args[] = { &first };
	const Variant *second_args[] = { &second };
	queue->push_callp(probe, "record", first_args, 1);
	queue->push_callp(probe, "record", second_args, 1);

	EXPECT_EQ(queue->flush(), OK);
	EXPECT_EQ(take_log(), (Strings{ "p.record(first)", "p.record(second)", "p.record()", "p.record()" }));
	EXPECT_FALSE(queue->has_messages());
}

TEST_F(MessageQueueTest, MessagesForFreedObjectsAreDroppedSilently) {
	SignalProbe *gone = make_probe("gone");
	queue->push_callp(gone, "record", nullptr, 0, true);
	queue->push_notification(gone, 100);
	queue->push_set(gone, "metadata/x", 1);
	free_probe(gone);
	// A callable bound to no object still runs.
	static_calls = 0;
	queue->push_callablep(callable_mp_static(&count_static_call), nullptr, 0);

	ReportCapture capture;
	EXPECT_EQ(queue->flush(), OK);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(static_calls, 1);
}

TEST_F(MessageQueueTest, FailedDeferredCallsAreReportedOnlyWhenAsked) {
	SignalProbe *probe = make_probe("p");
	const Variant one = 1;
	const Variant *arguments[] = { &one };
	queue->push_callp(probe, "pair", arguments, 1, true);
	queue->push_callp(probe, "pair", arguments, 1, false);
	queue->push_callp(probe, "missing", arguments, 1, true);

	ReportCapture capture;
	queue->flush();
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error,
			"Error calling deferred method: 'SignalProbe::pair': Method expected 2 argument(s), but called with 1.");
	EXPECT_EQ(capture.reports()[1].error, "Error calling deferred method: 'SignalProbe::missing': Method not found.");
}

TEST_F(MessageQueueTest, NegativeNotificationIsRefused) {
	SignalProbe *probe = make_probe("p");
	ReportCapture capture;
	EXPECT_EQ(queue->push_notification(probe, -1), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().error, "Condition \"p_notification < 0\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_FALSE(queue->has_messages());
}

TEST_F(MessageQueueTest, MessageLargerThanAPageIsRefused) {
	SignalProbe *probe = make_probe("p");
	// The largest call that fits one page fits an empty one; one argument more never fits.
	int largest = 0;
	{
		ReportCapture capture;
		CallQueue probing;
		while (push_with_arguments(probing, Callable(probe, "record"), largest + 1) == OK) {
			largest++;
			probing.clear();
		}
	}
	ASSERT_GT(largest, 100);

	EXPECT_EQ(push_with_arguments(*queue, Callable(probe, "record"), largest), OK);
	ReportCapture capture;
	EXPECT_EQ(push_with_arguments(*queue, Callable(probe, "record"), largest + 1), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().error,
			"Condition \"room_needed > uint32_t(PAGE_SIZE_BYTES)\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(capture.only().message,
			"Message is too large to fit on a page (4096 bytes), consider passing less arguments.");

	// The refused message left the queue as it was.
	queue->flush();
	const std::vector<std::string> ran = take_log();
	ASSERT_EQ(ran.size(), 1u);
}

class FullQueueTest : public MessageQueueTest {
protected:
	// Two pages, then full.
	CallQueue small{ nullptr, 2, "Try a bigger queue." };

	// Fills the queue with calls of `p_callable` carrying ten arguments; answers how many fit.
	int fill(const Callable &p_callable) {
		int pushed = 0;
		while (push_with_arguments(small, p_callable, 10) == OK) {
			pushed++;
		}
		return pushed;
	}
};

TEST_F(FullQueueTest, FullQueueReportsTheFailedMethodAndItsContent) {
	SignalProbe *probe = make_probe("p");
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	const int pushed = fill(Callable(probe, "record"));
	const std::string output = testing::internal::GetCapturedStdout();
	const std::string errors = testing::internal::GetCapturedStderr();

	EXPECT_GT(pushed, 0);
	EXPECT_EQ(errors, "Failed method: SignalProbe::record. Message queue out of memory. Try a bigger queue.\n");
	EXPECT_EQ(output, "TOTAL PAGES: 2 (8192 bytes).\nNULL count: 0.\nCALL SignalProbe::record: " +
							  std::to_string(pushed) + ".\n");

	// Nothing else was queued, and what was queued is still there.
	EXPECT_EQ(small.flush(), OK);
	EXPECT_EQ(take_log().size(), size_t(pushed));
	EXPECT_FALSE(small.has_messages());
	EXPECT_EQ(small.get_allocated_bytes(), 2 * CallQueue::PAGE_SIZE_BYTES);
}

TEST_F(FullQueueTest, FullQueueReportsFailedNotificationsAndSets) {
	SignalProbe *probe = make_probe("p");
	SignalProbe *gone = make_probe("gone");
	small.push_set(probe, "metadata/a", 1);
	small.push_callp(gone, "record", nullptr, 0);
	small.push_notification(gone, 100);
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	fill(Callable(probe, "record"));
	// The space left after the large calls takes notifications until it is gone too.
	int notifications = 0;
	while (small.push_notification(probe, 104) == OK) {
		notifications++;
	}
	testing::internal::GetCapturedStdout();
	testing::internal::GetCapturedStderr();
	free_probe(gone);
	const std::string id = std::to_string(uint64_t(probe->get_instance_id()));

	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	EXPECT_EQ(small.push_notification(probe, 105), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(small.push_set(probe, "visible", 1), ERR_OUT_OF_MEMORY);
	const std::string output = testing::internal::GetCapturedStdout();
	const std::string errors = testing::internal::GetCapturedStderr();

	EXPECT_EQ(errors, "Failed notification: 105 target ID: " + id + ". Message queue out of memory. Try a bigger queue.\n" +
							  "Failed set: SignalProbe: visible target ID: " + id +
							  ". Message queue out of memory. Try a bigger queue.\n");
	// The statistics count the messages whose object is gone as null, one line each.
	const std::string deleted_line = "Object was deleted while awaiting a callback.\n";
	size_t deleted_lines = 0;
	for (size_t at = output.find(deleted_line); at != std::string::npos; at = output.find(deleted_line, at + 1)) {
		deleted_lines++;
	}
	EXPECT_GT(deleted_lines, 0u);
	EXPECT_NE(output.find("NULL count: " + std::to_string(deleted_lines / 2) + ".\n"), std::string::npos) << output;
	EXPECT_EQ(deleted_lines, 4u);
	EXPECT_NE(output.find("SET metadata/a: 1.\n"), std::string::npos) << output;
	EXPECT_NE(output.find("NOTIFY 104: " + std::to_string(notifications) + ".\n"), std::string::npos) << output;

	small.clear();
	EXPECT_FALSE(small.has_messages());
}

TEST_F(MessageQueueTest, ThreadQueueTakesTheThreadsDeferredCalls) {
	SignalProbe *probe = make_probe("p");
	CallQueue own;
	MessageQueue::set_thread_queue(&own);
	EXPECT_EQ(MessageQueue::get_singleton(), &own);
	EXPECT_EQ(*MessageQueue::thread_queue_slot(), &own);

	const Variant one = 1;
	const Variant *arguments[] = { &one };
	Callable(probe, "record").call_deferredp(arguments, 1);
	EXPECT_FALSE(queue->has_messages());
	EXPECT_TRUE(own.has_messages());

	// Another thread still uses the main queue.
	std::thread other([&] {
		EXPECT_EQ(MessageQueue::get_singleton(), queue);
		Callable(probe, "record").call_deferredp(nullptr, 0);
	});
	other.join();
	EXPECT_TRUE(queue->has_messages());

	EXPECT_EQ(own.flush(), OK);
	EXPECT_EQ(take_log(), (Strings{ "p.record(1)" }));
	MessageQueue::set_thread_queue(nullptr);
	EXPECT_EQ(queue->flush(), OK);
	EXPECT_EQ(take_log(), (Strings{ "p.record()" }));
}

TEST_F(MessageQueueTest, PushesFromManyThreadsAreAllRun) {
	static_calls = 0;
	const Callable counter = callable_mp_static(&count_static_call);
	std::atomic<int> finished{ 0 };
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < 2000; i++) {
				EXPECT_EQ(queue->push_callablep(counter, nullptr, 0), OK);
			}
			finished++;
		});
	}
	// The main thread flushes while the others push.
	while (finished < 4) {
		queue->flush();
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	queue->flush();
	EXPECT_EQ(static_calls, 8000);
}

} // namespace
