// CowData and Vector: capacities, sharing, copy-on-write, element lifetimes and check reports.
#include "core/templates/cowdata.h"
#include "core/templates/vector.h"

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One two-line report from a function of the buffer's header; the line number is not pinned.
void expect_cowdata_report(const std::string &p_output, const std::string &p_text, const std::string &p_function) {
	expect_single_report(p_output, p_text, p_function, "./core/templates/cowdata");
}

// An element type that counts its lives and notices destruction of anything not alive.
struct TrackedElement {
	static constexpr uint32_t ALIVE = 0x5AFE5AFE;
	static inline int live = 0;
	static inline int bad_destroys = 0;

	uint32_t marker = ALIVE;
	int value = 0;

	TrackedElement() { live++; }
	TrackedElement(int p_value) : value(p_value) { live++; }
	TrackedElement(const TrackedElement &p_other) : value(p_other.value) { live++; }
	TrackedElement &operator=(const TrackedElement &p_other) {
		value = p_other.value;
		return *this;
	}
	~TrackedElement() {
		if (marker != ALIVE) {
			bad_destroys++;
		}
		marker = 0;
		live--;
	}
	bool operator==(const TrackedElement &p_other) const { return value == p_other.value; }
};

// Every test leaves no element alive and destroys nothing twice.
class TrackedElements : public ::testing::Test {
protected:
	void SetUp() override {
		TrackedElement::live = 0;
		TrackedElement::bad_destroys = 0;
	}
	void TearDown() override {
		EXPECT_EQ(TrackedElement::live, 0) << "elements leaked or destroyed too often";
		EXPECT_EQ(TrackedElement::bad_destroys, 0);
	}

	static Vector<TrackedElement> make(int p_count) {
		Vector<TrackedElement> result;
		for (int i = 0; i < p_count; i++) {
			result.push_back(TrackedElement(i));
		}
		return result;
	}
	static std::vector<int> values(const Vector<TrackedElement> &p_vector) {
		std::vector<int> result;
		for (const TrackedElement &element : p_vector) {
			result.push_back(element.value);
		}
		return result;
	}
};

std::vector<int> values(const Vector<int> &p_vector) {
	return std::vector<int>(p_vector.begin(), p_vector.end());
}

Vector<int> iota_vector(int p_count) {
	Vector<int> result;
	result.resize(p_count);
	for (int i = 0; i < p_count; i++) {
		result.set(i, i);
	}
	return result;
}

} // namespace

TEST(CowData, PushBackGrowsByHalf) {
	Vector<int> vector;
	std::vector<uint64_t> capacities;
	for (int i = 0; i < 20; i++) {
		ASSERT_EQ(vector.push_back(i), OK);
		if (capacities.empty() || capacities.back() != vector.capacity()) {
			capacities.push_back(vector.capacity());
		}
	}
	EXPECT_EQ(capacities, (std::vector<uint64_t>{ 2, 3, 5, 8, 12, 18, 27 }));
	EXPECT_EQ(values(vector), values(iota_vector(20)));
}

TEST(CowData, FirstAllocationSizes) {
	struct Case {
		const char *operation;
		int64_t count;
		uint64_t capacity;
	};
	const Case cases[] = {
		{ "resize", 1, 2 }, { "resize", 2, 2 }, { "resize", 3, 3 }, { "resize", 40, 40 },
		{ "reserve", 0, 0 }, { "reserve", 1, 2 }, { "reserve", 5, 5 },
		{ "push_back", 1, 2 }, { "insert", 1, 2 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.count));
		CowData<int> data;
		const std::string operation = c.operation;
		if (operation == "resize") {
			ASSERT_EQ(data.resize(c.count), OK);
		} else if (operation == "reserve") {
			ASSERT_EQ(data.reserve(c.count), OK);
		} else if (operation == "push_back") {
			ASSERT_EQ(data.push_back(5), OK);
		} else {
			ASSERT_EQ(data.insert(0, 5), OK);
		}
		EXPECT_EQ(data.capacity(), c.capacity);
		EXPECT_EQ(data.size(), operation == "reserve" ? 0 : c.count);
		EXPECT_EQ(data.ptr() == nullptr, c.capacity == 0);
		if (data.ptr() != nullptr) {
			EXPECT_EQ(data.refcount(), 1u);
		}
	}
}

TEST(CowData, ResizeGrowthUsesTheGrowthRule) {
	CowData<int> data;
	data.resize(3);
	EXPECT_EQ(data.capacity(), 3u);
	data.resize(4);
	EXPECT_EQ(data.capacity(), 5u);
	// Within capacity only the size changes.
	data.resize(5);
	EXPECT_EQ(data.capacity(), 5u);
	// A jump past the half-growth takes the needed count.
	data.resize(50);
	EXPECT_EQ(data.capacity(), 50u);
}

TEST(CowData, ElementsAreSixteenByteAligned) {
	CowData<char> bytes;
	bytes.resize(1);
	CowData<double> doubles;
	doubles.resize(3);
	CowData<char32_t> text;
	text.push_back(U'a');
	EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.ptr()) % 16, 0u);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(doubles.ptr()) % 16, 0u);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(text.ptr()) % 16, 0u);
}

TEST(CowData, ShrinkingBelowAQuarterReleasesCapacity) {
	struct Case {
		int64_t new_size;
		uint64_t capacity;
	};
	const Case cases[] = { { 99, 100 }, { 30, 100 }, { 25, 100 }, { 24, 36 }, { 20, 30 }, { 1, 2 } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.new_size);
		Vector<int> unshared = iota_vector(100);
		ASSERT_EQ(unshared.capacity(), 100u);
		ASSERT_EQ(unshared.resize(c.new_size), OK);
		EXPECT_EQ(unshared.capacity(), c.capacity);
		EXPECT_EQ(values(unshared), values(iota_vector(int(c.new_size))));

		// A shared buffer shrinks into a copy with the same capacity rule; the source keeps its own.
		const Vector<int> source = iota_vector(100);
		Vector<int> copy = source;
		ASSERT_EQ(copy.resize(c.new_size), OK);
		EXPECT_EQ(copy.capacity(), c.capacity);
		EXPECT_EQ(values(copy), values(iota_vector(int(c.new_size))));
		EXPECT_EQ(source.size(), 100);
		EXPECT_EQ(source.capacity(), 100u);
	}
}

TEST(CowData, RemoveAtAppliesTheShrinkRule) {
	Vector<int> vector = iota_vector(100);
	vector.resize(25);
	ASSERT_EQ(vector.capacity(), 100u);
	vector.remove_at(0);
	EXPECT_EQ(vector.capacity(), 36u);
	EXPECT_EQ(vector.size(), 24);
	EXPECT_EQ(vector[0], 1);
	EXPECT_EQ(vector[23], 24);
}

TEST(CowData, EmptyingLeavesNoBuffer) {
	CowData<int> resized;
	resized.resize(4);
	resized.resize(0);
	EXPECT_EQ(resized.ptr(), nullptr);
	EXPECT_EQ(resized.capacity(), 0u);

	CowData<int> single;
	single.push_back(1);
	single.remove_at(0);
	EXPECT_EQ(single.ptr(), nullptr);
	EXPECT_EQ(single.size(), 0);
}

TEST(CowData, CopiesShareUntilTheFirstWrite) {
	Vector<int> source = { 1, 2, 3, 4, 5 };
	Vector<int> copy = source;
	EXPECT_EQ(copy.ptr(), source.ptr());
	Vector<int> third;
	third = copy;
	EXPECT_EQ(third.ptr(), source.ptr());

	const int *shared = source.ptr();
	copy.set(0, 100);
	EXPECT_NE(copy.ptr(), shared);
	EXPECT_EQ(source.ptr(), shared);
	EXPECT_EQ(values(source), (std::vector<int>{ 1, 2, 3, 4, 5 }));
	EXPECT_EQ(values(copy), (std::vector<int>{ 100, 2, 3, 4, 5 }));
	// The private copy keeps the capacity of the buffer it came from.
	EXPECT_EQ(copy.capacity(), source.capacity());

	third.write[4] = 50;
	EXPECT_EQ(values(source), (std::vector<int>{ 1, 2, 3, 4, 5 }));
	EXPECT_EQ(third[4], 50);

	// The last holder writes in place.
	source.ptrw()[1] = 20;
	EXPECT_EQ(source.ptr(), shared);
	EXPECT_EQ(source[1], 20);
}

TEST(CowData, ReferenceCountsFollowTheHolders) {
	CowData<int> source;
	source.resize(3);
	EXPECT_EQ(source.refcount(), 1u);
	{
		CowData<int> first = source;
		CowData<int> second;
		second = first;
		EXPECT_EQ(source.refcount(), 3u);
		// Assigning a holder that already shares the buffer takes no reference.
		const CowData<int> &same_holder = second;
		second = source;
		second = same_holder;
		EXPECT_EQ(source.refcount(), 3u);

		first.ptrw();
		EXPECT_EQ(source.refcount(), 2u);
		EXPECT_EQ(first.refcount(), 1u);
		second = CowData<int>();
		EXPECT_EQ(source.refcount(), 1u);
	}
	EXPECT_EQ(source.refcount(), 1u);
}

TEST_F(TrackedElements, ConstructionsAndDestructionsBalance) {
	Vector<TrackedElement> vector = make(10);
	EXPECT_EQ(TrackedElement::live, 10);
	vector.resize(30);
	EXPECT_EQ(TrackedElement::live, 30);
	vector.resize(3);
	EXPECT_EQ(TrackedElement::live, 3);
	EXPECT_EQ(values(vector), (std::vector<int>{ 0, 1, 2 }));
	vector.resize(0);
	EXPECT_EQ(TrackedElement::live, 0);
}

TEST_F(TrackedElements, InsertIntoAnUnsharedBuffer) {
	struct Case {
		int position;
		std::vector<int> expected;
	};
	const Case cases[] = {
		{ 0, { 99, 0, 1, 2, 3 } },
		{ 2, { 0, 1, 99, 2, 3 } },
		{ 4, { 0, 1, 2, 3, 99 } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.position);
		// Capacity 5 after four pushes: the first insert fits, the second must grow.
		Vector<TrackedElement> vector = make(4);
		ASSERT_EQ(vector.capacity(), 5u);
		ASSERT_EQ(vector.insert(c.position, TrackedElement(99)), OK);
		EXPECT_EQ(values(vector), c.expected);
		EXPECT_EQ(TrackedElement::live, 5);
		ASSERT_EQ(vector.insert(vector.size(), TrackedElement(7)), OK);
		EXPECT_EQ(vector.capacity(), 8u);
		EXPECT_EQ(vector[5].value, 7);
		EXPECT_EQ(TrackedElement::live, 6);
	}
}

TEST_F(TrackedElements, InsertingAnElementOfTheSameBufferWhileGrowing) {
	Vector<TrackedElement> vector = make(3);
	ASSERT_EQ(vector.capacity(), 3u);
	// The buffer is reallocated by this insert, so the argument must be copied before it moves.
	ASSERT_EQ(vector.insert(0, vector[2]), OK);
	EXPECT_EQ(values(vector), (std::vector<int>{ 2, 0, 1, 2 }));
	ASSERT_EQ(vector.insert(1, vector[3]), OK);
	EXPECT_EQ(values(vector), (std::vector<int>{ 2, 2, 0, 1, 2 }));
}

TEST_F(TrackedElements, InsertIntoASharedBufferCopiesAroundTheGap) {
	const Vector<TrackedElement> source = make(5);
	ASSERT_EQ(source.capacity(), 5u);
	for (int position = 0; position <= 5; position++) {
		SCOPED_TRACE(position);
		Vector<TrackedElement> copy = source;
		ASSERT_EQ(copy.insert(position, TrackedElement(-1)), OK);
		EXPECT_NE(copy.ptr(), source.ptr());
		EXPECT_EQ(copy.capacity(), 8u);
		std::vector<int> expected = { 0, 1, 2, 3, 4 };
		expected.insert(expected.begin() + position, -1);
		EXPECT_EQ(values(copy), expected);
		EXPECT_EQ(values(source), (std::vector<int>{ 0, 1, 2, 3, 4 }));
		EXPECT_EQ(TrackedElement::live, 11);
	}
	EXPECT_EQ(TrackedElement::live, 5);
}

TEST_F(TrackedElements, RemoveAtOnSharedAndUnsharedBuffers) {
	for (int index = 0; index < 4; index++) {
		SCOPED_TRACE(index);
		std::vector<int> expected = { 0, 1, 2, 3 };
		expected.erase(expected.begin() + index);

		Vector<TrackedElement> unshared = make(4);
		unshared.remove_at(index);
		EXPECT_EQ(values(unshared), expected);
		EXPECT_EQ(TrackedElement::live, 3);

		const Vector<TrackedElement> source = make(4);
		Vector<TrackedElement> copy = source;
		copy.remove_at(index);
		EXPECT_NE(copy.ptr(), source.ptr());
		EXPECT_EQ(values(copy), expected);
		EXPECT_EQ(values(source), (std::vector<int>{ 0, 1, 2, 3 }));
		EXPECT_EQ(TrackedElement::live, 3 + 4 + 3);
	}
}

TEST_F(TrackedElements, SharedGrowthAndShrinkKeepTheSource) {
	const Vector<TrackedElement> source = make(6);
	Vector<TrackedElement> grown = source;
	grown.resize(9);
	Vector<TrackedElement> shrunk = source;
	shrunk.resize(2);
	Vector<TrackedElement> emptied = source;
	emptied.resize(0);
	EXPECT_EQ(values(source), (std::vector<int>{ 0, 1, 2, 3, 4, 5 }));
	EXPECT_EQ(values(grown), (std::vector<int>{ 0, 1, 2, 3, 4, 5, 0, 0, 0 }));
	EXPECT_EQ(values(shrunk), (std::vector<int>{ 0, 1 }));
	EXPECT_EQ(emptied.ptr(), nullptr);
	EXPECT_EQ(TrackedElement::live, 6 + 9 + 2);
}

TEST(CowData, ReserveRules) {
	CowData<int> data;
	data.resize(4);
	ASSERT_EQ(data.capacity(), 4u);
	const int *before = data.ptr();
	// Never shrinks, and a request the capacity already covers changes nothing.
	EXPECT_EQ(data.reserve(1), OK);
	EXPECT_EQ(data.reserve(4), OK);
	EXPECT_EQ(data.capacity(), 4u);
	EXPECT_EQ(data.ptr(), before);
	EXPECT_EQ(data.size(), 4);
	// A larger request follows the growth rule.
	EXPECT_EQ(data.reserve(5), OK);
	EXPECT_EQ(data.capacity(), 6u);
	EXPECT_EQ(data.reserve(20), OK);
	EXPECT_EQ(data.capacity(), 20u);
	EXPECT_EQ(data.size(), 4);

	CowData<int> copy = data;
	EXPECT_EQ(copy.reserve(25), OK);
	EXPECT_EQ(copy.capacity(), 30u);
	EXPECT_NE(copy.ptr(), data.ptr());
	EXPECT_EQ(data.refcount(), 1u);
	EXPECT_EQ(data.capacity(), 20u);
	EXPECT_EQ(copy.size(), 4);
}

TEST(CowData, IndexAndConditionReports) {
	Vector<int> vector = { 10, 20, 30 };
	const int *before = vector.ptr();

	Error result = OK;
	std::string output = captured_stderr([&] { result = vector.insert(4, 1); });
	EXPECT_EQ(result, ERR_INVALID_PARAMETER);
	expect_cowdata_report(output, "Index p_pos = 4 is out of bounds (new_size = 4).", "insert");
	output = captured_stderr([&] { result = vector.insert(-1, 1); });
	EXPECT_EQ(result, ERR_INVALID_PARAMETER);
	expect_cowdata_report(output, "Index p_pos = -1 is out of bounds (new_size = 4).", "insert");

	output = captured_stderr([&] { vector.remove_at(3); });
	expect_cowdata_report(output, "Index p_index = 3 is out of bounds (prev_size = 3).", "remove_at");

	output = captured_stderr([&] { vector.set(-1, 0); });
	expect_cowdata_report(output, "Index p_index = -1 is out of bounds (size() = 3).", "set");

	output = captured_stderr([&] { result = vector.resize(-1); });
	EXPECT_EQ(result, ERR_INVALID_PARAMETER);
	expect_cowdata_report(output, "Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "resize");

	output = captured_stderr([&] { result = vector.reserve(-1); });
	EXPECT_EQ(result, ERR_INVALID_PARAMETER);
	// Vector checks the count itself, so this report names the vector's file.
	EXPECT_EQ(output.rfind("ERROR: Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER\n   at: reserve "
						   "(./core/templates/vector:",
					  0),
			0u)
			<< output;
	EXPECT_EQ(output.find("ERROR:", 1), std::string::npos) << output;

	EXPECT_EQ(vector.ptr(), before);
	EXPECT_EQ(values(vector), (std::vector<int>{ 10, 20, 30 }));

	// Appending through insert is valid; on an empty buffer only position 0 is.
	EXPECT_EQ(vector.insert(3, 40), OK);
	EXPECT_EQ(values(vector), (std::vector<int>{ 10, 20, 30, 40 }));
	Vector<int> empty;
	output = captured_stderr([&] { result = empty.insert(1, 1); });
	EXPECT_EQ(result, ERR_INVALID_PARAMETER);
	expect_cowdata_report(output, "Index p_pos = 1 is out of bounds (new_size = 1).", "insert");
	EXPECT_EQ(empty.ptr(), nullptr);
}

TEST(CowData, UnservableSizesReportAndKeepTheBuffer) {
	// Byte sizes past 64 bits can never be allocated.
	const int64_t huge = INT64_MAX;
	Error result = OK;

	CowData<uint32_t> empty;
	std::string output = captured_stderr([&] { result = empty.resize(huge); });
	EXPECT_EQ(result, ERR_OUT_OF_MEMORY);
	expect_cowdata_report(output, "Parameter \"mem_new\" is null.", "_alloc_exact");
	EXPECT_EQ(empty.ptr(), nullptr);

	CowData<uint32_t> unshared;
	unshared.push_back(7);
	const uint32_t *before = unshared.ptr();
	output = captured_stderr([&] { result = unshared.resize(huge); });
	EXPECT_EQ(result, ERR_OUT_OF_MEMORY);
	expect_cowdata_report(output, "Parameter \"mem_new\" is null.", "_realloc_exact");
	EXPECT_EQ(unshared.ptr(), before);
	EXPECT_EQ(unshared.size(), 1);
	EXPECT_EQ(unshared.get(0), 7u);

	CowData<uint32_t> copy = unshared;
	output = captured_stderr([&] { result = copy.reserve(huge); });
	EXPECT_EQ(result, ERR_OUT_OF_MEMORY);
	expect_cowdata_report(output, "Parameter \"mem_new\" is null.", "_alloc_exact");
	EXPECT_EQ(copy.ptr(), before);
	EXPECT_EQ(unshared.refcount(), 2u);
}
