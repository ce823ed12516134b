// PagedAllocator record pools and the SelfList intrusive list.
#include "core/templates/paged_allocator.h"
#include "core/templates/self_list.h"

#include "core/core_globals.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Counts constructions and destructions to show the pool builds and tears down each record.
struct TrackedAllocation {
	static inline int live = 0;
	int value = 7;
	TrackedAllocation() { live++; }
	explicit TrackedAllocation(int p_value) :
			value(p_value) { live++; }
	~TrackedAllocation() { live--; }
};

TEST(PagedAllocator, AFreshPageHandsOutItsSlotsFromTheLast) {
	PagedAllocator<TrackedAllocation> allocator(4);
	std::vector<TrackedAllocation *> records;
	for (int i = 0; i < 4; i++) {
		records.push_back(allocator.alloc());
	}
	// Slots 3, 2, 1, 0 of one page.
	for (int i = 1; i < 4; i++) {
		EXPECT_EQ(records[i], records[0] - i);
	}
	TrackedAllocation *fifth = allocator.alloc();
	EXPECT_TRUE(fifth < records[3] || fifth > records[0]) << "the fifth record needs a second page";
	TrackedAllocation *sixth = allocator.alloc();
	EXPECT_EQ(sixth, fifth - 1);
	EXPECT_EQ(TrackedAllocation::live, 6);
	for (TrackedAllocation *record : records) {
		allocator.free(record);
	}
	allocator.free(fifth);
	allocator.free(sixth);
	EXPECT_EQ(TrackedAllocation::live, 0);
}

TEST(PagedAllocator, FreedRecordsAreReusedLastFreedFirst) {
	PagedAllocator<TrackedAllocation> allocator(8);
	TrackedAllocation *a = allocator.alloc(1);
	TrackedAllocation *b = allocator.alloc(2);
	EXPECT_EQ(a->value, 1);
	EXPECT_EQ(b->value, 2);
	allocator.free(a);
	EXPECT_EQ(allocator.alloc(), a);
	EXPECT_EQ(a->value, 7) << "a reused record is constructed afresh";
	allocator.free(b);
	allocator.free(a);
	EXPECT_EQ(allocator.alloc(), a);
	EXPECT_EQ(allocator.alloc(), b);
	allocator.free(a);
	allocator.free(b);
}

TEST(PagedAllocator, RecyclesAcrossManyPages) {
	PagedAllocator<TrackedAllocation> allocator(16);
	std::vector<TrackedAllocation *> records;
	for (int i = 0; i < 100; i++) {
		records.push_back(allocator.alloc(i));
	}
	for (int i = 0; i < 100; i += 2) {
		allocator.free(records[i]);
	}
	// Every freed address comes back before a new page is needed.
	std::vector<TrackedAllocation *> again;
	for (int i = 0; i < 50; i++) {
		again.push_back(allocator.alloc(-i));
	}
	for (int i = 0; i < 50; i++) {
		EXPECT_EQ(again[i], records[98 - 2 * i]);
	}
	for (int i = 1; i < 100; i += 2) {
		EXPECT_EQ(records[i]->value, i);
		allocator.free(records[i]);
	}
	for (TrackedAllocation *record : again) {
		allocator.free(record);
	}
	EXPECT_EQ(TrackedAllocation::live, 0);
}

TEST(PagedAllocator, ResetRefusesWhileRecordsAreInUse) {
	PagedAllocator<TrackedAllocation> allocator(4);
	TrackedAllocation *record = allocator.alloc(5);
	testing::internal::CaptureStderr();
	allocator.reset();
	const std::string output = testing::internal::GetCapturedStderr();
	EXPECT_EQ(first_line(output), "ERROR: Condition \"allocs_available < pages_allocated * page_size\" is true.");
	EXPECT_EQ(record->value, 5);
	allocator.free(record);

	testing::internal::CaptureStderr();
	allocator.reset();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// Usable again after a reset.
	TrackedAllocation *fresh = allocator.alloc(9);
	EXPECT_EQ(fresh->value, 9);
	allocator.free(fresh);
}

TEST(PagedAllocator, ResetAllowingRecordsInUseFreesThePages) {
	PagedAllocator<int> allocator(4);
	int *record = allocator.alloc(3);
	EXPECT_EQ(*record, 3);
	testing::internal::CaptureStderr();
	allocator.reset(true);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

struct LeakedRecord {
	int payload = 0;
};

TEST(PagedAllocator, DestroyingWithARecordInUseReportsTheTypeAndKeepsThePages) {
	const std::string expected = std::string("ERROR: Pages in use exist at exit in PagedAllocator: ") +
			typeid(LeakedRecord).name();
	for (bool reporting : { true, false }) {
		CoreGlobals::leak_reporting_enabled = reporting;
		LeakedRecord *survivor = nullptr;
		testing::internal::CaptureStderr();
		{
			PagedAllocator<LeakedRecord> allocator(4);
			{
#if defined(__SANITIZE_ADDRESS__)
				// The pages are kept on purpose; keep them out of the leak check.
				__lsan::ScopedDisabler leak_check_off;
#endif
				survivor = allocator.alloc();
			}
			survivor->payload = 11;
		}
		const std::string output = testing::internal::GetCapturedStderr();
		CoreGlobals::leak_reporting_enabled = true;
		EXPECT_EQ(first_line(output), reporting ? expected : "");
		// The page was not freed: the record is still readable and writable.
		EXPECT_EQ(survivor->payload, 11);
		survivor->payload = 12;
	}
}

struct Job {
	int id;
	SelfList<Job> node{ this };
	explicit Job(int p_id) :
			id(p_id) {}
};

std::vector<int> ids(const SelfList<Job>::List &p_list) {
	std::vector<int> result;
	std::vector<int> backwards;
	const SelfList<Job> *last = nullptr;
	for (const SelfList<Job> *node = p_list.first(); node; node = node->next()) {
		result.push_back(node->self()->id);
		last = node;
	}
	// The backward links must tell the same story.
	for (const SelfList<Job> *node = last; node; node = node->prev()) {
		backwards.insert(backwards.begin(), node->self()->id);
	}
	EXPECT_EQ(result, backwards);
	return result;
}

TEST(SelfList, AddsAtTheEndAndRemovesFromAnywhere) {
	Job a(1), b(2), c(3), d(4);
	SelfList<Job>::List list;
	for (Job *job : { &a, &b, &c, &d }) {
		list.add_last(&job->node);
	}
	EXPECT_EQ(ids(list), (std::vector<int>{ 1, 2, 3, 4 }));
	list.remove(&b.node);
	EXPECT_EQ(ids(list), (std::vector<int>{ 1, 3, 4 }));
	list.remove(&a.node);
	EXPECT_EQ(ids(list), (std::vector<int>{ 3, 4 }));
	list.remove(&d.node);
	EXPECT_EQ(ids(list), (std::vector<int>{ 3 }));
	list.add_last(&a.node);
	EXPECT_EQ(ids(list), (std::vector<int>{ 3, 1 }));
	EXPECT_FALSE(b.node.in_list());
	EXPECT_EQ(b.node.next(), nullptr);
	EXPECT_EQ(b.node.prev(), nullptr);
	list.remove(&c.node);
	list.remove(&a.node);
}

TEST(SelfList, RemovingTheOnlyNodeEmptiesTheList) {
	Job a(1), b(2);
	SelfList<Job>::List list;
	list.add_last(&a.node);
	list.remove(&a.node);
	EXPECT_EQ(list.first(), nullptr);
	// A stale last node would be linked in front of the new one.
	list.add_last(&b.node);
	EXPECT_EQ(ids(list), std::vector<int>{ 2 });
	EXPECT_EQ(b.node.prev(), nullptr);
	list.remove(&b.node);
}

TEST(SelfList, RefusesNodesOfOtherListsAndChangesNothing) {
	Job a(1), b(2);
	SelfList<Job>::List list, other;
	list.add_last(&a.node);
	list.add_last(&b.node);

	testing::internal::CaptureStderr();
	other.add_last(&a.node);
	EXPECT_EQ(first_line(testing::internal::GetCapturedStderr()), "ERROR: Condition \"p_elem->_root\" is true.");
	testing::internal::CaptureStderr();
	list.add_last(&a.node);
	EXPECT_EQ(first_line(testing::internal::GetCapturedStderr()), "ERROR: Condition \"p_elem->_root\" is true.");
	testing::internal::CaptureStderr();
	other.remove(&b.node);
	EXPECT_EQ(first_line(testing::internal::GetCapturedStderr()),
			"ERROR: Condition \"p_elem->_root != this\" is true.");

	EXPECT_EQ(ids(list), (std::vector<int>{ 1, 2 }));
	EXPECT_EQ(other.first(), nullptr);
	list.remove(&a.node);
	list.remove(&b.node);
}

TEST(SelfList, ADestroyedNodeLeavesItsList) {
	Job a(1), c(3);
	SelfList<Job>::List list;
	list.add_last(&a.node);
	{
		Job b(2);
		list.add_last(&b.node);
		list.add_last(&c.node);
		EXPECT_EQ(ids(list), (std::vector<int>{ 1, 2, 3 }));
	}
	EXPECT_EQ(ids(list), (std::vector<int>{ 1, 3 }));
	list.remove(&a.node);
	list.remove(&c.node);
}

} // namespace
