// ObjectDB: id layout, table growth, slot reuse with fresh validators, lookups and the leak report.
#include "core/object/object_db.h"

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/memory.h"

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint64_t SLOT_MASK = (uint64_t(1) << 24) - 1;
constexpr uint64_t VALIDATOR_MASK = (uint64_t(1) << 39) - 1;

uint64_t slot_of(ObjectID p_id) {
	return uint64_t(p_id) & SLOT_MASK;
}

uint64_t validator_of(ObjectID p_id) {
	return (uint64_t(p_id) >> 24) & VALIDATOR_MASK;
}

// Whether the table has an entry at p_slot, seen only through the lookup's bound check.
bool table_reaches(uint64_t p_slot) {
	const std::string output = captured_stderr([&] { ObjectDB::get_instance(ObjectID(p_slot | (uint64_t(1) << 24))); });
	return output.empty();
}

// Other tests of this binary may have grown the table; tests that need it fresh reset it, which is
// only sound while no object is registered.
bool reset_empty_registry() {
	if (ObjectDB::get_object_count() != 0) {
		return false;
	}
	ObjectDB::cleanup();
	return true;
}

TEST(ObjectDB, TableGrowsToOneThenTwoThenFour) {
	if (!reset_empty_registry()) {
		GTEST_SKIP() << "objects from elsewhere are still registered";
	}
	EXPECT_FALSE(table_reaches(0));
	std::vector<Object *> objects;
	const uint64_t expected_sizes[] = { 1, 2, 4, 4, 8 };
	for (uint64_t size : expected_sizes) {
		objects.push_back(memnew<Object>());
		EXPECT_TRUE(table_reaches(size - 1)) << objects.size();
		EXPECT_FALSE(table_reaches(size)) << objects.size();
	}
	// A fresh table hands the slots out in order.
	for (size_t i = 0; i < objects.size(); i++) {
		EXPECT_EQ(slot_of(objects[i]->get_instance_id()), i);
	}
	for (Object *object : objects) {
		memdelete(object);
	}
}

TEST(ObjectDB, FreedSlotIsReusedWithANewValidator) {
	Object *first = memnew<Object>();
	const ObjectID old_id = first->get_instance_id();
	memdelete(first);
	EXPECT_EQ(ObjectDB::get_instance(old_id), nullptr);

	Object *second = memnew<Object>();
	const ObjectID new_id = second->get_instance_id();
	EXPECT_EQ(slot_of(new_id), slot_of(old_id));
	// Validators count up by one per registration.
	EXPECT_EQ(validator_of(new_id), validator_of(old_id) + 1);
	EXPECT_EQ(ObjectDB::get_instance(old_id), nullptr);
	EXPECT_EQ(ObjectDB::get_instance(new_id), second);
	memdelete(second);
}

TEST(ObjectDB, MostRecentlyFreedSlotIsTakenFirst) {
	Object *a = memnew<Object>();
	Object *b = memnew<Object>();
	Object *c = memnew<Object>();
	const uint64_t slot_a = slot_of(a->get_instance_id());
	const uint64_t slot_c = slot_of(c->get_instance_id());
	memdelete(c);
	memdelete(a);

	Object *reuses_a = memnew<Object>();
	Object *reuses_c = memnew<Object>();
	EXPECT_EQ(slot_of(reuses_a->get_instance_id()), slot_a);
	EXPECT_EQ(slot_of(reuses_c->get_instance_id()), slot_c);
	memdelete(reuses_c);
	memdelete(reuses_a);
	memdelete(b);
}

TEST(ObjectDB, TopBitMarksReferenceCountedObjectsAndIsIgnoredByLookups) {
	Object *plain = memnew<Object>();
	RefCounted *counted = memnew<RefCounted>();
	const uint64_t plain_id = plain->get_instance_id();
	const uint64_t counted_id = counted->get_instance_id();
	EXPECT_EQ(plain_id >> 63, 0u);
	EXPECT_EQ(counted_id >> 63, 1u);
	EXPECT_NE(validator_of(ObjectID(plain_id)), 0u);

	EXPECT_EQ(ObjectDB::get_instance(ObjectID(plain_id | (uint64_t(1) << 63))), plain);
	EXPECT_EQ(ObjectDB::get_instance(ObjectID(counted_id & ~(uint64_t(1) << 63))), counted);
	memdelete(plain);
	memdelete(counted);
}

TEST(ObjectDB, CountFollowsRegistrations) {
	const uint32_t start = ObjectDB::get_object_count();
	Object *a = memnew<Object>();
	RefCounted *b = memnew<RefCounted>();
	EXPECT_EQ(ObjectDB::get_object_count(), start + 2);
	memdelete(a);
	EXPECT_EQ(ObjectDB::get_object_count(), start + 1);
	memdelete(b);
	EXPECT_EQ(ObjectDB::get_object_count(), start);
}

TEST(ObjectDB, LookupsThatFindNothing) {
	Object *object = memnew<Object>();
	const uint64_t id = object->get_instance_id();

	// The null id and wrong validators answer null without a report.
	const uint64_t silent_misses[] = { 0, (id & SLOT_MASK) | (((validator_of(ObjectID(id)) + 7) & VALIDATOR_MASK) << 24),
		id & SLOT_MASK };
	for (uint64_t miss : silent_misses) {
		const std::string output = captured_stderr([&] { EXPECT_EQ(ObjectDB::get_instance(ObjectID(miss)), nullptr); });
		EXPECT_EQ(output, "") << miss;
	}

	// A slot index beyond the table is reported.
	const uint64_t beyond = SLOT_MASK | (validator_of(ObjectID(id)) << 24);
	const std::string output = captured_stderr([&] { EXPECT_EQ(ObjectDB::get_instance(ObjectID(beyond)), nullptr); });
	expect_single_report(output, "Condition \"slot >= slot_max\" is true. Returning: nullptr", "get_instance",
			"./core/object/object_db");
	memdelete(object);
}

TEST(ObjectDBCleanup, NothingLeakedPrintsNothing) {
	if (!reset_empty_registry()) {
		GTEST_SKIP() << "objects from elsewhere are still registered";
	}
	Object *object = memnew<Object>();
	memdelete(object);
	testing::internal::CaptureStdout();
	const std::string errors = captured_stderr([] { ObjectDB::cleanup(); });
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(errors, "");
}

TEST(ObjectDBCleanup, LeaksAreCountedInTheWarning) {
	if (ObjectDB::get_object_count() != 0) {
		GTEST_SKIP() << "objects from elsewhere are still registered";
	}
	struct Case {
		int leaked;
		const char *text;
	};
	const Case cases[] = {
		{ 1, "WARNING: 1 ObjectDB instance was leaked at exit (run with `--verbose` for details).\n" },
		{ 3, "WARNING: 3 ObjectDB instances were leaked at exit (run with `--verbose` for details).\n" },
	};
	for (const Case &c : cases) {
		std::vector<Object *> leaked;
		for (int i = 0; i < c.leaked; i++) {
			leaked.push_back(i % 2 ? memnew<RefCounted>() : memnew<Object>());
		}
		const std::string output = captured_stderr([] { ObjectDB::cleanup(); });
		EXPECT_EQ(first_line(output) + "\n", c.text);
		EXPECT_EQ(output.rfind(std::string(c.text) + "   at: cleanup (core/object/object_db:", 0), 0u) << output;

		// The registry is empty again; freeing objects that outlived it touches nothing.
		EXPECT_EQ(ObjectDB::get_object_count(), 0u);
		for (Object *object : leaked) {
			memdelete(object);
		}
		EXPECT_EQ(ObjectDB::get_object_count(), 0u);
	}
	Object *after = memnew<Object>();
	EXPECT_EQ(ObjectDB::get_instance(after->get_instance_id()), after);
	memdelete(after);
}

} // namespace
