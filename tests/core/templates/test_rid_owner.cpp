// Tests of RID_Owner and RID_PtrOwner: the two-step creation, validators and the misuse reports.
#include "core/templates/rid_owner.h"

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts its live instances, so a test sees records being destroyed.
struct RidOwnerTestRecord {
	static inline int alive = 0;
	int value = 0;
	explicit RidOwnerTestRecord(int p_value = 0) :
			value(p_value) { alive++; }
	RidOwnerTestRecord(const RidOwnerTestRecord &p_other) :
			value(p_other.value) { alive++; }
	~RidOwnerTestRecord() { alive--; }
};

template <typename Owner>
class RidOwnerTypedTest : public testing::Test {};

using RidOwnerKinds = testing::Types<RID_Owner<RidOwnerTestRecord, false>, RID_Owner<RidOwnerTestRecord, true>>;
TYPED_TEST_SUITE(RidOwnerTypedTest, RidOwnerKinds);

TYPED_TEST(RidOwnerTypedTest, RecordsAreFoundUntilFreedAndSlotsAreRecycled) {
	TypeParam owner;
	const RID first = owner.make_rid(RidOwnerTestRecord(7));
	const RID second = owner.make_rid(RidOwnerTestRecord(9));
	ASSERT_TRUE(first.is_valid());
	ASSERT_NE(first, second);
	EXPECT_EQ(owner.get_or_null(first)->value, 7);
	EXPECT_EQ(owner.get_or_null(second)->value, 9);
	EXPECT_EQ(owner.get_rid_count(), 2u);
	EXPECT_TRUE(owner.owns(first));

	owner.free(first);
	EXPECT_EQ(owner.get_or_null(first), nullptr);
	EXPECT_FALSE(owner.owns(first));
	EXPECT_EQ(owner.get_rid_count(), 1u);

	// The freed slot comes back with a new validator, so the stale RID stays dead.
	const RID third = owner.make_rid(RidOwnerTestRecord(11));
	EXPECT_EQ(third.get_id() & 0xFFFFFFFF, first.get_id() & 0xFFFFFFFF);
	EXPECT_NE(third, first);
	EXPECT_EQ(owner.get_or_null(first), nullptr);
	EXPECT_EQ(owner.get_or_null(third)->value, 11);

	List<RID> owned;
	owner.get_owned_list(&owned);
	EXPECT_EQ(owned.size(), 2);
	owner.free(second);
	owner.free(third);
	EXPECT_EQ(RidOwnerTestRecord::alive, 0);
}

TYPED_TEST(RidOwnerTypedTest, TwoStepCreationAndItsMisuse) {
	TypeParam owner;
	ReportCapture capture;
	const RID rid = owner.allocate_rid();
	ASSERT_TRUE(rid.is_valid());
	EXPECT_TRUE(owner.owns(rid)); // reserved counts as owned
	EXPECT_EQ(owner.get_or_null(rid), nullptr);
	EXPECT_EQ(capture.only().message, "Attempting to use an uninitialized RID");
	capture.clear();

	owner.free(rid);
	EXPECT_EQ(capture.only().message, "Attempted to free an uninitialized or invalid RID");
	capture.clear();

	const RID wrong = RID::from_uint64(rid.get_id() ^ (uint64_t(1) << 40));
	owner.initialize_rid(wrong, 1);
	EXPECT_EQ(capture.only().message, "Attempting to initialize the wrong RID");
	capture.clear();

	owner.initialize_rid(rid, 5);
	EXPECT_TRUE(capture.reports().empty());
	EXPECT_EQ(owner.get_or_null(rid)->value, 5);
	owner.initialize_rid(rid, 6);
	EXPECT_EQ(capture.only().message, "Initializing already initialized RID");
	EXPECT_EQ(owner.get_or_null(rid)->value, 5);
	capture.clear();

	owner.initialize_rid(RID::from_uint64(uint64_t(5) << 32 | 0x7FFFFF), 1);
	EXPECT_EQ(capture.only().error, "Parameter \"mem\" is null.");
	owner.free(rid);
}

TEST(RidOwnerTest, ForeignNullAndOutOfRangeRidsGiveNothing) {
	RID_Owner<RidOwnerTestRecord, true> owner;
	RID_Owner<RidOwnerTestRecord, true> other;
	const RID mine = owner.make_rid(RidOwnerTestRecord(1));
	const RID foreign = other.make_rid(RidOwnerTestRecord(2));
	ReportCapture capture;
	EXPECT_EQ(owner.get_or_null(RID()), nullptr);
	EXPECT_EQ(owner.get_or_null(foreign), nullptr); // same index, another validator
	EXPECT_EQ(owner.get_or_null(RID::from_uint64(mine.get_id() + 100000)), nullptr);
	EXPECT_FALSE(owner.owns(RID()));
	EXPECT_FALSE(owner.owns(foreign));
	EXPECT_TRUE(capture.reports().empty());

	owner.free(foreign);
	EXPECT_EQ(capture.only().message, "Attempted to free an uninitialized or invalid RID");
	capture.clear();
	owner.free(RID::from_uint64(mine.get_id() + 100000));
	EXPECT_EQ(capture.only().error, "Method/function failed.");
	EXPECT_EQ(owner.get_or_null(mine)->value, 1);
	owner.free(mine);
	other.free(foreign);
}

TEST(RidOwnerTest, ValidatorsAreDistinctAcrossOwnersAndTheIdCounter) {
	RID_Owner<RidOwnerTestRecord> first;
	RID_PtrOwner<RidOwnerTestRecord> second;
	RidOwnerTestRecord record;
	std::set<uint64_t> draws;
	for (int i = 0; i < 20; i++) {
		const RID a = first.make_rid(RidOwnerTestRecord(i));
		const RID b = second.make_rid(&record);
		EXPECT_TRUE(draws.insert(a.get_id() >> 32).second);
		EXPECT_TRUE(draws.insert(b.get_id() >> 32).second);
		EXPECT_TRUE(draws.insert(rid_allocate_id() % 0x7FFFFFFF).second);
	}
	List<RID> owned;
	first.get_owned_list(&owned);
	for (const RID &rid : owned) {
		first.free(rid);
	}
	owned.clear();
	second.get_owned_list(&owned);
	for (const RID &rid : owned) {
		second.free(rid);
	}
}

TEST(RidOwnerTest, ElementLimitIsReportedWithTheDescription) {
	// One record per chunk, at most two records.
	RID_Owner<RidOwnerTestRecord> plain(1, 2);
	RID_Owner<RidOwnerTestRecord> described(1, 2);
	described.set_description("Widget");
	for (RID_Owner<RidOwnerTestRecord> *owner : { &plain, &described }) {
		const RID a = owner->make_rid(RidOwnerTestRecord(1));
		const RID b = owner->make_rid(RidOwnerTestRecord(2));
		ReportCapture capture;
		EXPECT_TRUE(owner->allocate_rid().is_null());
		EXPECT_EQ(capture.only().message,
				owner == &plain ? "Element limit reached." : "Element limit for RID of type 'Widget' reached.");
		owner->free(a);
		owner->free(b);
	}
}

TEST(RidOwnerTest, DestroyingAnOwnerWithLiveRecordsReportsAndFreesThem) {
	const std::string output = captured_stderr([] {
		RID_Owner<RidOwnerTestRecord> owner;
		owner.make_rid(RidOwnerTestRecord(1));
		owner.make_rid(RidOwnerTestRecord(2));
		owner.make_rid(RidOwnerTestRecord(3));
		owner.allocate_rid(); // reserved only: nothing to destroy, still counted
		owner.free(owner.make_rid(RidOwnerTestRecord(4)));
	});
	EXPECT_NE(output.find("ERROR: 4 RID allocations of type '(anonymous namespace)::RidOwnerTestRecord' were leaked "
						  "at exit."),
			std::string::npos)
			<< output;
	EXPECT_EQ(RidOwnerTestRecord::alive, 0);

	const std::string described = captured_stderr([] {
		RID_Owner<RidOwnerTestRecord> owner;
		owner.set_description("CanvasItem");
		for (int i = 0; i < 3; i++) {
			owner.make_rid(RidOwnerTestRecord(i));
		}
	});
	EXPECT_NE(described.find("ERROR: 3 RID allocations of type 'CanvasItem' were leaked at exit."), std::string::npos)
			<< described;
}

TEST(RidOwnerTest, PtrOwnerHandsBackAndReplacesPointers) {
	RID_PtrOwner<RidOwnerTestRecord, true> owner;
	RidOwnerTestRecord a(1);
	RidOwnerTestRecord b(2);
	const RID rid = owner.allocate_rid();
	owner.initialize_rid(rid, &a);
	EXPECT_EQ(owner.get_or_null(rid), &a);
	owner.replace(rid, &b);
	EXPECT_EQ(owner.get_or_null(rid), &b);
	owner.free(rid);
	EXPECT_EQ(owner.get_or_null(rid), nullptr);
	EXPECT_EQ(b.value, 2); // the owner never destroys what it points at
}

TEST(RidOwnerTest, ConcurrentAllocationGivesEveryThreadItsOwnRecords) {
	RID_Owner<RidOwnerTestRecord, true> owner(256);
	constexpr int THREADS = 4;
	constexpr int PER_THREAD = 2000;
	std::vector<std::vector<RID>> made(THREADS);
	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&owner, &made, t] {
			for (int i = 0; i < PER_THREAD; i++) {
				const RID rid = owner.allocate_rid();
				owner.initialize_rid(rid, t * PER_THREAD + i);
				made[t].push_back(rid);
				if (i % 3 == 0) {
					owner.free(made[t].front());
					made[t].erase(made[t].begin());
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	std::set<uint64_t> ids;
	for (int t = 0; t < THREADS; t++) {
		for (const RID &rid : made[t]) {
			EXPECT_TRUE(ids.insert(rid.get_id()).second);
			const RidOwnerTestRecord *record = owner.get_or_null(rid);
			ASSERT_NE(record, nullptr);
			EXPECT_EQ(record->value / PER_THREAD, t);
			owner.free(rid);
		}
	}
	EXPECT_EQ(owner.get_rid_count(), 0u);
}

} // namespace
