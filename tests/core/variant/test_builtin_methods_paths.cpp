// The NodePath methods on the cases that show their rules, and their caches filled from many threads.
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(BuiltinMethodsNodePath, NamesSubnamesAndSlices) {
	const Variant relative = NodePath(String("a/b:c"));
	expect_method_cases({
			{ relative, "get_name_count", {}, int64_t(2) },
			{ relative, "get_subname_count", {}, int64_t(1) },
			{ relative, "get_concatenated_names", {}, StringName("a/b") },
			{ relative, "get_concatenated_subnames", {}, StringName("c") },
			{ relative, "get_name", { 1.7 }, StringName("b") },
			{ NodePath(String("/a/b")), "get_concatenated_names", {}, StringName("a/b") },
			{ NodePath(String("/a/b")), "is_absolute", {}, true },
			{ NodePath(String("a/b:c:d")), "slice", { 1 }, NodePath(String("b:c:d")) },
			{ relative, "slice", { -1 }, NodePath(String(":c")) },
			{ NodePath(String("/a/b")), "slice", { 0, 1 }, NodePath(String("/a")) },
			{ NodePath(String("/a/b")), "slice", { 1 }, NodePath(String("b")) },
			{ relative, "get_as_property_path", {}, NodePath(String(":a/b:c")) },
			{ NodePath(), "is_empty", {}, true },
			{ NodePath(), "hash", {}, int64_t(0) },
	});
	const uint32_t absolute_hash = NodePath(String("/a")).hash();
	EXPECT_EQ(int64_t(call_builtin(NodePath(String("a")), "hash")), int64_t(~absolute_hash));
	EXPECT_EQ(call_builtin(NodePath(String("x/y")), "hash"), call_builtin(NodePath(String("x/y")), "hash"));

	ReportCapture capture;
	expect_same_value(call_builtin(NodePath(String("a/b")), "get_name", { -1 }), StringName());
	EXPECT_EQ(capture.only().error, "Index p_idx = -1 is out of bounds (data->path.size() = 2).");
	capture.clear();
	expect_same_value(call_builtin(NodePath(), "get_name", { 0 }), StringName());
	EXPECT_EQ(capture.only().error, "Parameter \"data\" is null.");
}

// Threads that ask a fresh path for its joined forms and hash at the same moment must all see the
// values one thread alone computes.
TEST(BuiltinMethodsNodePath, FirstUseOnManyThreadsAgrees) {
	const NodePath reference(String("/root/level/player:position:x"));
	const uint32_t expected_hash = reference.hash();
	const StringName expected_names = reference.get_concatenated_names();
	const StringName expected_subnames = reference.get_concatenated_subnames();
	constexpr int THREADS = 4;
	for (int round = 0; round < 50; round++) {
		const NodePath shared(String("/root/level/player:position:x"));
		std::atomic<int> waiting{ THREADS };
		std::atomic<int> mismatches{ 0 };
		std::vector<std::thread> threads;
		for (int t = 0; t < THREADS; t++) {
			threads.emplace_back([&, t]() {
				NodePath copy = shared;
				waiting--;
				while (waiting.load() > 0) {
				}
				const bool same = (t % 2 ? copy.hash() == expected_hash : true) &&
						copy.get_concatenated_names() == expected_names &&
						copy.get_concatenated_subnames() == expected_subnames && copy.hash() == expected_hash;
				if (!same) {
					mismatches++;
				}
			});
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
		EXPECT_EQ(mismatches.load(), 0) << "round " << round;
		EXPECT_EQ(shared.hash(), expected_hash);
		EXPECT_EQ(String(shared), String("/root/level/player:position:x"));
	}
}

} // namespace
