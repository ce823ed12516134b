// Tests of CommandQueueMT: order, nested pushes and flushes, synchronous waits and argument lifetimes.
#include "servers/rendering/command_queue_mt.h"

#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/templates/vector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The target of the queued calls: it records what ran, in order.
class CommandQueueTestTarget {
public:
	CommandQueueMT *queue = nullptr;
	std::mutex log_mutex;
	std::vector<std::string> log;

	void record(int p_value) {
		std::lock_guard<std::mutex> lock(log_mutex);
		log.push_back(std::to_string(p_value));
	}
	void record_text(const String &p_text) {
		std::lock_guard<std::mutex> lock(log_mutex);
		log.push_back(p_text.utf8().get_data());
	}
	void record_sum(const Vector<int> &p_values, const Ref<RefCounted> &p_object, String p_text) {
		int sum = 0;
		for (int value : p_values) {
			sum += value;
		}
		std::lock_guard<std::mutex> lock(log_mutex);
		log.push_back(std::to_string(sum) + "/" + std::to_string(p_object->get_reference_count()) + "/" +
				p_text.utf8().get_data());
	}
	// Pushes more work from inside a running command; the padding forces the buffer to grow.
	void push_more(int p_count) {
		record(-1);
		for (int i = 0; i < p_count; i++) {
			queue->push(this, &CommandQueueTestTarget::record_padded, i, Padding());
		}
	}
	struct Padding {
		uint8_t bytes[960] = {};
	};
	void record_padded(int p_value, const Padding &) { record(p_value); }
	void flush_inside(int p_value) {
		record(p_value);
		queue->flush(); // the running flush is further down this stack: returns at once
		record(p_value + 1);
	}
	int twice(int p_value) const { return p_value * 2; }
	Ref<RefCounted> make_object() {
		Ref<RefCounted> object;
		object.instantiate();
		return object;
	}
	String joined(const String &p_a, const String &p_b) { return p_a + p_b; }
};

class CommandQueueMTTest : public testing::Test {
protected:
	CommandQueueMT queue;
	CommandQueueTestTarget target;
	void SetUp() override { target.queue = &queue; }
};

TEST_F(CommandQueueMTTest, FlushRunsCommandsInOrderIncludingThosePushedWhileRunning) {
	queue.flush(); // empty: nothing to run
	EXPECT_TRUE(target.log.empty());

	queue.push(&target, &CommandQueueTestTarget::record, 1);
	queue.push(&target, &CommandQueueTestTarget::push_more, 80); // 80 KiB more: the buffer grows mid-flush
	queue.push(&target, &CommandQueueTestTarget::record, 2);
	queue.flush();
	ASSERT_EQ(target.log.size(), 83u);
	EXPECT_EQ(target.log[0], "1");
	EXPECT_EQ(target.log[1], "-1");
	EXPECT_EQ(target.log[2], "2"); // queued before the nested pushes
	for (int i = 0; i < 80; i++) {
		EXPECT_EQ(target.log[3 + i], std::to_string(i));
	}
	target.log.clear();
	queue.flush();
	EXPECT_TRUE(target.log.empty());
}

TEST_F(CommandQueueMTTest, AFlushInsideACommandReturnsAtOnce) {
	queue.push(&target, &CommandQueueTestTarget::flush_inside, 10);
	queue.push(&target, &CommandQueueTestTarget::record, 20);
	queue.flush();
	EXPECT_EQ(target.log, (std::vector<std::string>{ "10", "11", "20" }));
}

TEST_F(CommandQueueMTTest, ArgumentsDroppedByTheCallerLiveUntilTheCommandRan) {
	{
		Vector<int> values;
		values.push_back(3);
		values.push_back(4);
		Ref<RefCounted> object;
		object.instantiate();
		String text = String("kept");
		queue.push(&target, &CommandQueueTestTarget::record_sum, values, object, text);
		queue.push(&target, &CommandQueueTestTarget::record_text, String("temporary"));
		EXPECT_EQ(object->get_reference_count(), 2); // the command holds one reference
	}
	queue.flush();
	// Inside the call only the command's reference is left.
	EXPECT_EQ(target.log, (std::vector<std::string>{ "7/1/kept", "temporary" }));
}

TEST_F(CommandQueueMTTest, ResultsAndWaitsComeBackFromTheFlushingThread) {
	std::atomic<bool> stop{ false };
	std::thread flusher([this, &stop] {
		while (!stop.load()) {
			queue.flush_if_queued();
			std::this_thread::yield();
		}
	});

	int doubled = 0;
	queue.push_for_result(&target, &CommandQueueTestTarget::twice, &doubled, 21);
	EXPECT_EQ(doubled, 42);

	Ref<RefCounted> previous;
	previous.instantiate();
	Ref<RefCounted> held = previous;
	Ref<RefCounted> result = previous;
	queue.push_for_result(&target, &CommandQueueTestTarget::make_object, &result);
	ASSERT_TRUE(result.is_valid());
	EXPECT_NE(result, previous);
	EXPECT_EQ(result->get_reference_count(), 1); // moved in, no extra reference
	EXPECT_EQ(held->get_reference_count(), 2);   // the variable let go of the old object

	String joined;
	queue.push_for_result(&target, &CommandQueueTestTarget::joined, &joined, String("ab"), String("cd"));
	EXPECT_EQ(joined, String("abcd"));

	queue.push(&target, &CommandQueueTestTarget::record, 5);
	queue.push_and_wait(&target, &CommandQueueTestTarget::record, 6);
	EXPECT_EQ(target.log, (std::vector<std::string>{ "5", "6" }));
	stop = true;
	flusher.join();
}

TEST_F(CommandQueueMTTest, ASyncCommandWaitsUntilSomeThreadFlushes) {
	std::atomic<bool> returned{ false };
	std::thread waiter([this, &returned] {
		queue.push_and_wait(&target, &CommandQueueTestTarget::record, 1);
		returned = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(returned.load()); // no pump task and nobody flushed
	while (!returned.load()) {
		queue.flush();
		std::this_thread::yield();
	}
	waiter.join();
	EXPECT_EQ(target.log, (std::vector<std::string>{ "1" }));
}

// Blocks the flushing thread inside a command until released.
class CommandQueueGate {
public:
	std::atomic<bool> entered{ false };
	std::atomic<bool> open{ false };
	void hold() {
		entered = true;
		while (!open.load()) {
			std::this_thread::yield();
		}
	}
};

TEST_F(CommandQueueMTTest, ThreeWaitersWakeInTurnAndASecondFlusherRunsNothing) {
	CommandQueueGate gate;
	queue.push(&gate, &CommandQueueGate::hold);
	std::thread flusher([this] { queue.flush(); });
	while (!gate.entered.load()) {
		std::this_thread::yield();
	}

	std::vector<std::thread> waiters;
	std::mutex order_mutex;
	std::vector<int> woke;
	for (int i = 0; i < 3; i++) {
		waiters.emplace_back([this, i, &order_mutex, &woke] {
			queue.push_and_wait(&target, &CommandQueueTestTarget::record, i);
			std::lock_guard<std::mutex> lock(order_mutex);
			woke.push_back(i);
		});
		// Let each waiter queue its command before the next one starts, so the order is A, B, C.
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}

	std::atomic<bool> second_done{ false };
	std::thread second([this, &second_done] {
		queue.flush(); // another thread is flushing: this one only waits
		second_done = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_FALSE(second_done.load());
	EXPECT_TRUE(target.log.empty());

	gate.open = true;
	for (std::thread &waiter : waiters) {
		waiter.join();
	}
	second.join();
	flusher.join();
	EXPECT_EQ(target.log, (std::vector<std::string>{ "0", "1", "2" }));
	EXPECT_EQ(woke.size(), 3u);

	// Counters were reset: a fresh synchronous command still waits for its own run only.
	std::thread late([this] { queue.push_and_wait(&target, &CommandQueueTestTarget::record, 9); });
	while (target.log.size() < 4) {
		queue.flush();
		std::this_thread::yield();
	}
	late.join();
	EXPECT_EQ(target.log.back(), "9");
}

} // namespace
