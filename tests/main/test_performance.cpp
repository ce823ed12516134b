// Performance: built-in monitors read from their sources, and the custom monitors' table.
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/os/main_loop.h"
#include "core/object/object_db.h"
#include "main/performance.h"
#include "scene/main/node.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "tests/core/variant/counting_callable.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PerformanceTest : public TestOSFixture {
protected:
	Performance *performance = nullptr;

	void SetUp() override {
		TestOSFixture::SetUp();
		if (!ClassDB::class_exists("Performance")) {
			ClassDB::register_class<Performance>();
		}
		performance = memnew<Performance>();
	}
	void TearDown() override {
		memdelete(performance);
		TestOSFixture::TearDown();
	}

	std::vector<std::string> names() const {
		std::vector<std::string> result;
		const Array list = performance->get_custom_monitor_names();
		for (int64_t i = 0; i < list.size(); i++) {
			result.push_back(String(list[i]).utf8().get_data());
		}
		return result;
	}
	std::vector<int32_t> types() const {
		const PackedInt32Array list = performance->get_custom_monitor_types();
		return std::vector<int32_t>(list.ptr(), list.ptr() + list.size());
	}
};

TEST_F(PerformanceTest, UntrackedReservedAndUnknownMonitorsReadZero) {
	const int monitors[] = { Performance::MEMORY_STATIC, Performance::MEMORY_STATIC_MAX,
		Performance::OBJECT_ORPHAN_NODE_COUNT, Performance::PHYSICS_2D_ACTIVE_OBJECTS,
		Performance::PHYSICS_2D_COLLISION_PAIRS, Performance::PHYSICS_2D_ISLAND_COUNT, 20, 22, 24, 33, 39, 48,
		Performance::MONITOR_MAX, 50, -1, 1000,
		// No main loop, no rendering or audio server here.
		Performance::OBJECT_NODE_COUNT, Performance::RENDER_TOTAL_DRAW_CALLS_IN_FRAME,
		Performance::AUDIO_OUTPUT_LATENCY, Performance::PIPELINE_COMPILATIONS_SPECIALIZATION };
	ReportCapture capture;
	for (int monitor : monitors) {
		EXPECT_EQ(performance->get_monitor(Performance::Monitor(monitor)), 0.0) << monitor;
	}
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(PerformanceTest, ProcessTimesAndObjectCountComeFromTheirSources) {
	EXPECT_EQ(performance->get_monitor(Performance::TIME_PROCESS), 0.0) << "0 until the first second has passed";
	performance->set_process_time(0.004);
	performance->set_physics_process_time(0.0025);
	performance->set_navigation_process_time(0.0);
	EXPECT_EQ(performance->get_monitor(Performance::TIME_PROCESS), 0.004);
	EXPECT_EQ(performance->get_monitor(Performance::TIME_PHYSICS_PROCESS), 0.0025);
	EXPECT_EQ(performance->get_monitor(Performance::TIME_NAVIGATION_PROCESS), 0.0);
	const double before = performance->get_monitor(Performance::OBJECT_COUNT);
	EXPECT_EQ(before, double(ObjectDB::get_object_count()));
	Object *extra = memnew<Object>();
	EXPECT_EQ(performance->get_monitor(Performance::OBJECT_COUNT), before + 1);
	memdelete(extra);
}

// Nodes are counted only when the main loop is a scene tree; the message buffer is the main queue's.
TEST_F(PerformanceTest, NodeCountAndMessageBufferFollowTheMainLoopAndQueue) {
	ClassDB::register_class<Node>();
	MessageQueue *queue = memnew<MessageQueue>();
	MainLoop *plain = memnew<MainLoop>();
	os->main_loop = plain;
	EXPECT_EQ(performance->get_monitor(Performance::OBJECT_NODE_COUNT), 0.0);

	SceneTree *tree = memnew<SceneTree>();
	tree->initialize();
	os->main_loop = tree;
	const double before = performance->get_monitor(Performance::OBJECT_NODE_COUNT);
	EXPECT_EQ(before, double(tree->get_node_count()));
	EXPECT_GT(before, 0.0) << "the root window is a node";
	tree->get_root()->add_child(memnew<Node>());
	EXPECT_EQ(performance->get_monitor(Performance::OBJECT_NODE_COUNT), before + 1);
	EXPECT_EQ(performance->get_monitor(Performance::MEMORY_MESSAGE_BUFFER_MAX), double(queue->get_allocated_bytes()));

	os->main_loop = nullptr;
	tree->finalize();
	memdelete(tree);
	memdelete(plain);
	memdelete(queue);
}

TEST_F(PerformanceTest, CustomMonitorsKeepInsertionOrderAndModificationTime) {
	EXPECT_EQ(performance->get_monitor_modification_time(), 0u);
	int calls = 0;
	const Callable sum = make_counting_callable(
			[](const Variant **p_arguments, int p_count) {
				int64_t total = 0;
				for (int i = 0; i < p_count; i++) {
					total = total * 10 + int64_t(*p_arguments[i]);
				}
				return Variant(total);
			},
			&calls);
	os->ticks_usec = 1000;
	performance->add_custom_monitor("a", sum, Vector<Variant>{ 1, 2 });
	os->ticks_usec = 2000;
	performance->add_custom_monitor("b", sum, Vector<Variant>(), Performance::MONITOR_TYPE_TIME);
	os->ticks_usec = 3000;
	performance->add_custom_monitor("c", sum, Vector<Variant>{ 7 }, Performance::MonitorType(9));
	EXPECT_EQ(performance->get_monitor_modification_time(), 3000u);
	EXPECT_EQ(names(), (std::vector<std::string>{ "a", "b", "c" }));
	EXPECT_EQ(types(), (std::vector<int32_t>{ 0, 2, 9 })) << "a type outside the enumeration is kept";

	EXPECT_EQ(int64_t(performance->get_custom_monitor("a")), 12) << "arguments passed in order";
	EXPECT_EQ(int64_t(performance->get_custom_monitor("a")), 12);
	EXPECT_EQ(calls, 2) << "every read calls again";

	os->ticks_usec = 4000;
	performance->remove_custom_monitor("a");
	EXPECT_FALSE(performance->has_custom_monitor("a"));
	EXPECT_EQ(names(), (std::vector<std::string>{ "b", "c" }));
	os->ticks_usec = 5000;
	performance->add_custom_monitor("a", sum, Vector<Variant>());
	EXPECT_EQ(names(), (std::vector<std::string>{ "b", "c", "a" })) << "a monitor added again goes to the end";
	EXPECT_EQ(types(), (std::vector<int32_t>{ 2, 9, 0 }));
	EXPECT_EQ(performance->get_monitor_modification_time(), 5000u);
	EXPECT_EQ(performance->get_custom_monitor_names().get_typed_builtin(), Variant::STRING_NAME);
}

TEST_F(PerformanceTest, MonitorErrorsLeaveTheTableAsItWas) {
	int first_calls = 0;
	int second_calls = 0;
	os->ticks_usec = 700;
	performance->add_custom_monitor("fps", make_counting_callable([](const Variant **, int) { return Variant(1); }, &first_calls),
			Vector<Variant>());
	os->ticks_usec = 900;
	{
		ReportCapture capture;
		performance->add_custom_monitor("fps",
				make_counting_callable([](const Variant **, int) { return Variant(2); }, &second_calls), Vector<Variant>());
		EXPECT_EQ(capture.only().error, "Condition \"has_custom_monitor(p_id)\" is true.");
		EXPECT_EQ(capture.only().message, "Custom monitor with id 'fps' already exists.");
	}
	EXPECT_EQ(int64_t(performance->get_custom_monitor("fps")), 1) << "the first callable stays";
	EXPECT_EQ(second_calls, 0);
	EXPECT_EQ(performance->get_monitor_modification_time(), 700u);
	{
		ReportCapture capture;
		performance->remove_custom_monitor("missing");
		EXPECT_EQ(capture.only().error, "Condition \"!has_custom_monitor(p_id)\" is true.");
		EXPECT_EQ(capture.only().message, "Custom monitor with id 'missing' doesn't exist.");
		capture.clear();
		EXPECT_EQ(performance->get_custom_monitor("missing").get_type(), Variant::NIL);
		EXPECT_EQ(capture.only().error, "Condition \"!has_custom_monitor(p_id)\" is true. Returning: Variant()");
		EXPECT_EQ(capture.only().function, "get_custom_monitor");
	}
	EXPECT_EQ(performance->get_monitor_modification_time(), 700u);
}

// A callable whose argument count does not match fails on every read, and stays registered.
TEST_F(PerformanceTest, FailingCallableIsReportedOnEachRead) {
	Object *target = memnew<Object>();
	// has_method takes one argument; none are stored.
	performance->add_custom_monitor("class", Callable(target, "has_method"), Vector<Variant>());
	for (int read = 0; read < 2; read++) {
		ReportCapture capture;
		EXPECT_EQ(performance->get_custom_monitor("class").get_type(), Variant::NIL);
		EXPECT_EQ(capture.only().error, "Condition \"error\" is true. Returning: return_value");
		const std::string prefix = "Error calling from custom monitor 'class' to callable: ";
		EXPECT_EQ(capture.only().message.compare(0, prefix.size(), prefix), 0) << capture.only().message;
		EXPECT_GT(capture.only().message.size(), prefix.size()) << "the call's error text follows";
	}
	EXPECT_TRUE(performance->has_custom_monitor("class"));
	memdelete(target);
}

} // namespace
