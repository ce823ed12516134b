// Array algorithms: the sorts, binary search, min and max, shuffle, reverse, slice and the per-element calls.
#include "core/variant/array.h"

#include "core/math/random_pcg.h"
#include "core/string/string_name.h"
#include "core/templates/sort_array.h"
#include "core/variant/callable.h"
#include "tests/core/variant/counting_callable.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

Variant less_than(const Variant **p_arguments, int) {
	return int64_t(*p_arguments[0]) < int64_t(*p_arguments[1]);
}

Variant greater_than(const Variant **p_arguments, int) {
	return int64_t(*p_arguments[0]) > int64_t(*p_arguments[1]);
}

Array ints_of(const std::vector<int> &p_values) {
	Array array;
	for (int value : p_values) {
		array.push_back(value);
	}
	return array;
}

std::vector<int> values_of(const Array &p_array) {
	std::vector<int> values;
	for (const Variant &element : p_array) {
		values.push_back(int(int64_t(element)));
	}
	return values;
}

// A fixed pseudo-random input, the same on every run.
std::vector<int> scrambled(int p_count) {
	RandomPCG generator(7);
	std::vector<int> values;
	for (int i = 0; i < p_count; i++) {
		values.push_back(int(generator.rand() % 50));
	}
	return values;
}

class ArrayAlgorithmsTest : public ::testing::Test {
protected:
	ReportCapture capture;
};

TEST_F(ArrayAlgorithmsTest, SortOrdersByLessThan) {
	Array small = { 3, 1, 2 };
	small.sort();
	EXPECT_EQ(describe(small), "[1, 2, 3]");

	// Sizes around the insertion threshold and ones deep enough to partition many times.
	for (const int count : { 0, 1, 2, 16, 17, 33, 500 }) {
		std::vector<int> expected = scrambled(count);
		Array array = ints_of(expected);
		array.sort();
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(values_of(array), expected) << count << " elements";
	}

	Array mixed_numbers = { 2.5, 1, -3.0, 2 };
	mixed_numbers.sort();
	EXPECT_EQ(describe(mixed_numbers), "[-3.0, 1, 2, 2.5]");
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayAlgorithmsTest, SortOfMixedTypesKeepsEveryElement) {
	Array mixed;
	for (int i = 0; i < 40; i++) {
		mixed.push_back(i % 3 == 0 ? Variant(String("s") + int_to_string(i)) : Variant(40 - i));
	}
	const Array before = mixed.duplicate();
	mixed.sort();
	ASSERT_EQ(mixed.size(), before.size());
	for (const Variant &element : before) {
		EXPECT_EQ(mixed.count(element), 1) << text_of(element);
	}
}

// Shared handles see the sort; a duplicate made before does not.
TEST_F(ArrayAlgorithmsTest, SortUnsharesTheBufferOnly) {
	Array array = { 2, 1 };
	const Array handle = array;
	const Array copy = array.duplicate();
	array.sort();
	EXPECT_EQ(describe(handle), "[1, 2]");
	EXPECT_EQ(describe(copy), "[2, 1]");
}

TEST_F(ArrayAlgorithmsTest, SortCustomUsesTheComparator) {
	for (const int count : { 5, 16, 17, 200 }) {
		std::vector<int> expected = scrambled(count);
		Array array = ints_of(expected);
		array.sort_custom(make_counting_callable(greater_than));
		std::sort(expected.begin(), expected.end(), std::greater<int>());
		EXPECT_EQ(values_of(array), expected) << count << " elements";
	}
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayAlgorithmsTest, BadComparatorIsReportedAndKeepsEveryElement) {
	const auto always_true = [](const Variant **, int) { return Variant(true); };

	Array small = ints_of(scrambled(16));
	small.sort_custom(make_counting_callable(always_true));
	EXPECT_EQ(capture.count(), 0u);

	const std::vector<int> values = scrambled(64);
	Array large = ints_of(values);
	large.sort_custom(make_counting_callable(always_true));
	ASSERT_GE(capture.count(), 1u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.error, "bad comparison function; sorting will be broken");
		EXPECT_EQ(report.file, "./core/templates/sort_array");
		EXPECT_TRUE(report.function == "partitioner" || report.function == "unguarded_linear_insert")
				<< report.function;
	}
	std::vector<int> sorted_before = values;
	std::vector<int> sorted_after = values_of(large);
	std::sort(sorted_before.begin(), sorted_before.end());
	std::sort(sorted_after.begin(), sorted_after.end());
	EXPECT_EQ(sorted_after, sorted_before);
}

// McIlroy's adversary: values are fixed only when compared, so that every pivot turns out as bad as
// possible. Plain quicksort then needs a quadratic number of comparisons; the depth limit must hand
// the range to heap sort before that.
struct AdversaryState {
	std::vector<int> values;
	int gas = 0;
	int candidate = 0;
	int solid = 0;
	int64_t comparisons = 0;

	void freeze(int p_index) { values[p_index] = solid++; }
};

struct AdversaryLess {
	AdversaryState *state = nullptr;

	bool operator()(int p_a, int p_b) const {
		state->comparisons++;
		std::vector<int> &values = state->values;
		if (values[p_a] == state->gas && values[p_b] == state->gas) {
			state->freeze(p_a == state->candidate ? p_a : p_b);
		}
		if (values[p_a] == state->gas) {
			state->candidate = p_a;
		} else if (values[p_b] == state->gas) {
			state->candidate = p_b;
		}
		return values[p_a] < values[p_b];
	}
};

TEST_F(ArrayAlgorithmsTest, SortArrayFallsBackToHeapSort) {
	constexpr int count = 4000;
	AdversaryState state;
	state.gas = count;
	state.values.assign(count, count);
	std::vector<int> order(count);
	for (int i = 0; i < count; i++) {
		order[i] = i;
	}
	SortArray<int, AdversaryLess> sorter(AdversaryLess{ &state });
	sorter.sort(order.data(), count);

	for (int i = 1; i < count; i++) {
		ASSERT_LE(state.values[order[i - 1]], state.values[order[i]]) << "at " << i;
	}
	// Quadratic behaviour would need millions of comparisons here.
	EXPECT_LT(state.comparisons, int64_t(count) * 200);
}

TEST_F(ArrayAlgorithmsTest, SortArrayHandlesStructuredInputs) {
	for (const int count : { 17, 100, 1000 }) {
		std::vector<int> descending(count);
		std::vector<int> organ_pipe(count);
		std::vector<int> equal(count, 7);
		for (int i = 0; i < count; i++) {
			descending[i] = count - i;
			organ_pipe[i] = i < count / 2 ? i : count - i;
		}
		for (std::vector<int> *values : { &descending, &organ_pipe, &equal }) {
			std::vector<int> expected = *values;
			std::sort(expected.begin(), expected.end());
			SortArray<int> sorter;
			sorter.sort(values->data(), count);
			EXPECT_EQ(*values, expected);
		}
	}
}

TEST_F(ArrayAlgorithmsTest, BinarySearch) {
	const Array array = { 1, 2, 2, 3 };
	struct Case {
		int value;
		bool before;
		int expected;
	};
	const Case cases[] = {
		{ 2, true, 1 },
		{ 2, false, 3 },
		{ 0, true, 0 },
		{ 4, false, 4 },
		{ 3, true, 3 },
		{ 3, false, 4 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(array.bsearch(c.value, c.before), c.expected) << c.value << (c.before ? " before" : " after");
		EXPECT_EQ(array.bsearch_custom(c.value, make_counting_callable(less_than), c.before), c.expected);
	}
	EXPECT_EQ(Array().bsearch(5), 0);

	// With a descending order the comparator decides.
	const Array descending = { 5, 3, 3, 1 };
	EXPECT_EQ(descending.bsearch_custom(3, make_counting_callable(greater_than), true), 1);
	EXPECT_EQ(descending.bsearch_custom(3, make_counting_callable(greater_than), false), 3);
	EXPECT_EQ(capture.count(), 0u);

	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	EXPECT_EQ(ints.bsearch_custom("x", make_counting_callable(less_than)), -1);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[1].error,
			"Condition \"!_p->typed.validate(value, \"custom binary search\")\" is true. Returning: -1");
}

TEST_F(ArrayAlgorithmsTest, MinAndMax) {
	const Array array = { 3, 1, 1.0, 5, 5.0 };
	EXPECT_EQ(array.min().get_type(), Variant::INT);
	EXPECT_EQ(int64_t(array.min()), 1);
	// Among equal best elements the first wins.
	EXPECT_EQ(array.max().get_type(), Variant::INT);
	EXPECT_EQ(int64_t(array.max()), 5);

	EXPECT_EQ(Array().min().get_type(), Variant::NIL);
	EXPECT_EQ(Array().max().get_type(), Variant::NIL);
	// No less-than between an int and an Array: nil at once.
	EXPECT_EQ((Array{ 1, Array() }).min().get_type(), Variant::NIL);
	EXPECT_EQ(capture.count(), 0u);
}

// shuffle and pick_random draw from Math::rand, so a fixed seed fixes the result.
TEST_F(ArrayAlgorithmsTest, ShuffleWithAFixedSeed) {
	constexpr uint64_t seed = 20240611;
	std::vector<int> expected(10);
	for (int i = 0; i < 10; i++) {
		expected[i] = i;
	}
	RandomPCG reference(seed);
	for (int i = 9; i >= 1; i--) {
		std::swap(expected[i], expected[reference.rand() % uint32_t(i + 1)]);
	}

	Math::seed(seed);
	Array array = ints_of({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
	array.shuffle();
	EXPECT_EQ(values_of(array), expected);

	Math::seed(seed);
	Array again = ints_of({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
	again.shuffle();
	EXPECT_EQ(again, array);

	// One element draws nothing.
	Math::seed(seed);
	Array single = { 1 };
	single.shuffle();
	EXPECT_EQ(Math::rand(), RandomPCG(seed).rand());

	Math::seed(seed);
	const Array letters = { "a", "b", "c" };
	const Variant picked = letters.pick_random();
	EXPECT_EQ(text_of(picked), text_of(letters[RandomPCG(seed).rand() % 3]));
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayAlgorithmsTest, Reverse) {
	for (const int count : { 0, 1, 2, 5, 6 }) {
		std::vector<int> values = scrambled(count);
		Array array = ints_of(values);
		array.reverse();
		std::reverse(values.begin(), values.end());
		EXPECT_EQ(values_of(array), values);
	}
}

TEST_F(ArrayAlgorithmsTest, Slice) {
	const Array letters = { "a", "b", "c", "d" };
	struct Case {
		int begin;
		int end;
		int step;
		const char *expected;
	};
	const Case cases[] = {
		{ 1, 3, 1, "[\"b\", \"c\"]" },
		{ -1, -5, -1, "[\"d\", \"c\", \"b\", \"a\"]" },
		{ 3, 0, -2, "[\"d\", \"b\"]" },
		{ 0, INT32_MAX, 2, "[\"a\", \"c\"]" },
		{ -2, INT32_MAX, 1, "[\"c\", \"d\"]" },
		{ 10, 20, 1, "[]" },
		{ -10, -20, -1, "[]" },
		{ 2, 2, 1, "[]" },
		{ 0, 4, 3, "[\"a\", \"d\"]" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(describe(letters.slice(c.begin, c.end, c.step)), c.expected)
				<< c.begin << ", " << c.end << ", " << c.step;
	}
	EXPECT_EQ(capture.count(), 0u);

	struct Refusal {
		int begin;
		int end;
		int step;
		const char *error;
		const char *message;
	};
	const Refusal refusals[] = {
		{ 0, 4, 0, "Condition \"p_step == 0\" is true. Returning: result", "Slice step cannot be zero." },
		{ 3, 1, 1, "Condition \"p_step > 0 && begin > end\" is true. Returning: result",
				"Slice step is positive, but bounds are decreasing." },
		{ 0, 3, -1, "Condition \"p_step < 0 && begin < end\" is true. Returning: result",
				"Slice step is negative, but bounds are increasing." },
	};
	for (const Refusal &r : refusals) {
		EXPECT_TRUE(letters.slice(r.begin, r.end, r.step).is_empty());
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "slice");
		EXPECT_EQ(capture.only().error, r.error);
		EXPECT_EQ(capture.only().message, r.message);
		capture.clear();
	}
}

TEST_F(ArrayAlgorithmsTest, SliceKeepsTheTypeAndCopiesDeepOnRequest) {
	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	ints.push_back(1);
	ints.push_back(2);
	const Array sliced = ints.slice(0, 1);
	EXPECT_TRUE(sliced.is_same_typed(ints));
	EXPECT_TRUE(ints.slice(0, 0, 0).is_same_typed(ints));
	capture.clear();

	Array nested = { 1 };
	const Array holder = { Variant(nested) };
	const Array shallow = holder.slice(0, 1, 1, false);
	const Array deep = holder.slice(0, 1, 1, true);
	nested.push_back(2);
	EXPECT_EQ(describe(shallow), "[[1, 2]]");
	EXPECT_EQ(describe(deep), "[[1]]");
}

TEST_F(ArrayAlgorithmsTest, FilterMapReduceAnyAll) {
	const Array numbers = { 1, 2, 3, 4 };
	const auto is_even = [](const Variant **p_arguments, int) { return Variant(int64_t(*p_arguments[0]) % 2 == 0); };
	const auto add = [](const Variant **p_arguments, int p_argcount) {
		EXPECT_EQ(p_argcount, 2);
		return Variant(int64_t(*p_arguments[0]) + int64_t(*p_arguments[1]));
	};

	EXPECT_EQ(describe(numbers.filter(make_counting_callable(is_even))), "[2, 4]");
	EXPECT_EQ(describe(numbers.map(make_counting_callable([](const Variant **p_arguments, int) {
		return Variant(int64_t(*p_arguments[0]) * 10);
	}))),
			"[10, 20, 30, 40]");

	int calls = 0;
	EXPECT_EQ(int64_t((Array{ 1, 2, 3 }).reduce(make_counting_callable(add, &calls), Variant())), 6);
	EXPECT_EQ(calls, 2);
	calls = 0;
	EXPECT_EQ(int64_t((Array{ 1, 2, 3 }).reduce(make_counting_callable(add, &calls), 10)), 16);
	EXPECT_EQ(calls, 3);
	EXPECT_EQ(Array().reduce(make_counting_callable(add), Variant()).get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(Array().reduce(make_counting_callable(add), 5)), 5);

	EXPECT_TRUE(numbers.any(make_counting_callable(is_even)));
	EXPECT_FALSE(numbers.all(make_counting_callable(is_even)));
	EXPECT_TRUE((Array{ 2, 4 }).all(make_counting_callable(is_even)));
	EXPECT_FALSE((Array{ 1, 3 }).any(make_counting_callable(is_even)));
	EXPECT_FALSE(Array().any(make_counting_callable(is_even)));
	EXPECT_TRUE(Array().all(make_counting_callable(is_even)));

	// any and all stop at the first answer that decides.
	calls = 0;
	numbers.any(make_counting_callable(is_even, &calls));
	EXPECT_EQ(calls, 2);
	calls = 0;
	numbers.all(make_counting_callable(is_even, &calls));
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ArrayAlgorithmsTest, FilterKeepsTheElementType) {
	Array floats;
	floats.set_typed(Variant::FLOAT, StringName(), Variant());
	floats.push_back(1.5);
	floats.push_back(-2.0);
	const Array positive = floats.filter(make_counting_callable([](const Variant **p_arguments, int) {
		return Variant(double(*p_arguments[0]) > 0);
	}));
	EXPECT_TRUE(positive.is_same_typed(floats));
	EXPECT_EQ(describe(positive), "[1.5]");
	// map builds an untyped Array.
	EXPECT_FALSE(floats.map(make_counting_callable([](const Variant **, int) { return Variant("x"); })).is_typed());
}

TEST_F(ArrayAlgorithmsTest, FailingCallsEndWithTheNeutralResult) {
	const Callable null_callable;
	const Array numbers = { 1, 2 };
	struct Case {
		const char *function;
		std::function<void()> action;
		const char *returned;
	};
	const Case cases[] = {
		{ "filter", [&] { EXPECT_TRUE(numbers.filter(null_callable).is_empty()); }, "Array()" },
		{ "map", [&] { EXPECT_TRUE(numbers.map(null_callable).is_empty()); }, "Array()" },
		{ "reduce", [&] { EXPECT_EQ(numbers.reduce(null_callable, 0).get_type(), Variant::NIL); }, "Variant()" },
		{ "any", [&] { EXPECT_FALSE(numbers.any(null_callable)); }, "false" },
		{ "all", [&] { EXPECT_FALSE(numbers.all(null_callable)); }, "false" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.function);
		c.action();
		ASSERT_EQ(capture.count(), 1u);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, c.function);
		EXPECT_EQ(report.error, std::string("Method/function failed. Returning: ") + c.returned);
		// A null Callable has no target: the call error names no base and no method.
		EXPECT_EQ(report.message, std::string("Error calling method from '") + c.function + "': '': Instance is null.");
		capture.clear();
	}
}

TEST_F(ArrayAlgorithmsTest, FindCustom) {
	const Array numbers = { 1, 2, 3, 4, 5 };
	const auto above_two = [](const Variant **p_arguments, int) { return Variant(int64_t(*p_arguments[0]) > 2); };
	EXPECT_EQ(numbers.find_custom(make_counting_callable(above_two)), 2);
	EXPECT_EQ(numbers.find_custom(make_counting_callable(above_two), 3), 3);
	EXPECT_EQ(numbers.find_custom(make_counting_callable(above_two), -1), -1);
	EXPECT_EQ(numbers.rfind_custom(make_counting_callable(above_two)), 4);
	EXPECT_EQ(numbers.rfind_custom(make_counting_callable(above_two), 1), -1);
	EXPECT_EQ(numbers.rfind_custom(make_counting_callable(above_two), -100), 4);
	EXPECT_EQ(capture.count(), 0u);

	const auto not_a_bool = [](const Variant **, int) { return Variant(1); };
	EXPECT_EQ(numbers.find_custom(make_counting_callable(not_a_bool)), -1);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"res.get_type() != Variant::Type::BOOL\" is true. Returning: ret");
	EXPECT_EQ(capture.only().message, "Error on method from 'find_custom': Return type of callable must be boolean.");
	capture.clear();

	EXPECT_EQ(numbers.rfind_custom(make_counting_callable(not_a_bool)), -1);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"res.get_type() != Variant::Type::BOOL\" is true. Returning: -1");
	EXPECT_EQ(capture.only().message, "Error on method from 'rfind_custom': Return type of callable must be boolean.");
	capture.clear();

	EXPECT_EQ(numbers.find_custom(Callable()), -1);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: ret");
	EXPECT_EQ(capture.only().message, "Error calling method from 'find_custom': '': Instance is null.");
	capture.clear();
	EXPECT_EQ(numbers.rfind_custom(Callable()), -1);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: -1");
	capture.clear();
}

} // namespace
