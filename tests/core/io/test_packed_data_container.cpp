// PackedDataContainer: the packed layout, keyed reads, iteration, nested refs and damaged buffers.
#include "core/io/packed_data_container.h"

#include "core/object/class_db.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/engine_thread.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

uint32_t word_at(const PackedByteArray &p_data, uint32_t p_ofs) {
	uint32_t word = 0;
	memcpy(&word, p_data.ptr() + p_ofs, 4);
	return word;
}

Ref<PackedDataContainer> packed(const Variant &p_value) {
	Ref<PackedDataContainer> container;
	container.instantiate();
	EXPECT_EQ(container->pack(p_value), OK);
	return container;
}

Variant keyed(const Ref<PackedDataContainer> &p_container, const Variant &p_key, bool &r_valid) {
	return p_container->get_keyed(p_key, r_valid);
}

// Walks the iteration protocol of a container or a nested ref.
std::vector<Variant> iterate(Object *p_object) {
	std::vector<Variant> items;
	Array state{ Variant() };
	if (!bool(p_object->call("_iter_init", state))) {
		return items;
	}
	do {
		items.push_back(p_object->call("_iter_get", state[0]));
	} while (bool(p_object->call("_iter_next", state)));
	return items;
}

class PackedDataContainerTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ClassDB::register_class<PackedDataContainer>();
		ClassDB::register_class<PackedDataContainerRef>();
	}
};

TEST_F(PackedDataContainerTest, SharesEqualStringsAndNullsReferences) {
	const Ref<PackedDataContainer> container = packed(Array{ int64_t(1), "ab", "ab", ::RID::from_uint64(3) });
	const PackedByteArray data = container->_get_data();
	EXPECT_EQ(word_at(data, 0), 0xFFFFFFFEu);
	EXPECT_EQ(word_at(data, 4), 4u);
	EXPECT_EQ(word_at(data, 12), word_at(data, 16)) << "one shared \"ab\" leaf";
	bool valid = false;
	EXPECT_EQ(text_of(keyed(container, 2, valid)), "ab");
	EXPECT_TRUE(valid);
	EXPECT_EQ(keyed(container, 3, valid).get_type(), Variant::NIL) << "an RID is stored as null";
	EXPECT_EQ(text_of(keyed(container, 1.7, valid)), "ab");
	keyed(container, -1, valid);
	EXPECT_FALSE(valid);
	keyed(container, 4, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(container->size(), 4);
}

TEST_F(PackedDataContainerTest, DictionariesAreSortedByHashAndSearchable) {
	Dictionary dictionary;
	dictionary["one"] = int64_t(1);
	dictionary["two"] = int64_t(2);
	const Ref<PackedDataContainer> container = packed(dictionary);
	const PackedByteArray data = container->_get_data();
	EXPECT_EQ(word_at(data, 0), 0xFFFFFFFFu);
	EXPECT_LE(word_at(data, 8), word_at(data, 20));
	bool valid = false;
	EXPECT_EQ(int64_t(keyed(container, "two", valid)), 2);
	EXPECT_TRUE(valid);
	keyed(container, StringName("two"), valid);
	EXPECT_FALSE(valid) << "a StringName is not the String key";

	const std::vector<Variant> keys = iterate(container.ptr());
	ASSERT_EQ(keys.size(), 2u);
	EXPECT_EQ(keys[0].hash() <= keys[1].hash(), true);
	const std::set<std::string> names{ text_of(keys[0]), text_of(keys[1]) };
	EXPECT_EQ(names, (std::set<std::string>{ "one", "two" }));
}

TEST_F(PackedDataContainerTest, NestedRefsOutliveTheirHandles) {
	Variant nested_value;
	{
		const Ref<PackedDataContainer> container = packed(Array{ Array{ int64_t(5), int64_t(6) } });
		bool valid = false;
		nested_value = keyed(container, 0, valid);
	}
	const Ref<PackedDataContainerRef> nested = nested_value;
	ASSERT_TRUE(nested.is_valid());
	EXPECT_EQ(nested->size(), 2);
	bool valid = false;
	EXPECT_EQ(int64_t(nested->get_keyed(1, valid)), 6);
	EXPECT_EQ(iterate(nested.ptr()).size(), 2u);
}

TEST_F(PackedDataContainerTest, RefusesWhatItCannotPack) {
	ReportCapture capture;
	Ref<PackedDataContainer> container;
	container.instantiate();
	EXPECT_EQ(container->pack(5), ERR_INVALID_DATA);
	EXPECT_EQ(capture.only().message, "PackedDataContainer can pack only Array and Dictionary type.");
	EXPECT_EQ(container->size(), 0) << "never packed";
	EXPECT_TRUE(iterate(container.ptr()).empty());

	Array self;
	self.push_back(self);
	run_on_engine_thread([&] { EXPECT_EQ(container->pack(self), ERR_INVALID_DATA); });
	self.clear();
	EXPECT_TRUE(iterate(packed(Array()).ptr()).empty());
}

TEST_F(PackedDataContainerTest, DamagedBuffersGiveNullNeverOutOfBoundsReads) {
	const Ref<PackedDataContainer> source = packed(Array{ int64_t(1), Array{ "x" } });
	const PackedByteArray good = source->_get_data();
	const struct {
		const char *name;
		uint32_t offset;
		uint32_t word;
		int index;
	} damage[] = {
		{ "element offset past the end", 8, 0xFFFFFFF0, 0 },
		{ "nested offset at the end", 12, uint32_t(good.size()), 1 },
		{ "leaf header type 39", word_at(good, 8), 39, 0 },
	};
	for (const auto &d : damage) {
		ReportCapture capture;
		PackedByteArray bad = good;
		memcpy(bad.ptrw() + d.offset, &d.word, 4);
		Ref<PackedDataContainer> container;
		container.instantiate();
		container->_set_data(bad);
		bool valid = true;
		EXPECT_EQ(container->get_keyed(d.index, valid).get_type(), Variant::NIL) << d.name;
		EXPECT_FALSE(valid) << d.name;
		EXPECT_GE(capture.count(), 1u) << d.name;
	}

	ReportCapture capture;
	PackedByteArray huge_count = good;
	const uint32_t count = 0x7FFFFFFF;
	memcpy(huge_count.ptrw() + 4, &count, 4);
	Ref<PackedDataContainer> container;
	container.instantiate();
	container->_set_data(huge_count);
	EXPECT_EQ(container->size(), 0) << "a count larger than its table is refused";
	EXPECT_TRUE(iterate(container.ptr()).empty());
	bool valid = true;
	container->get_keyed(1000, valid);
	EXPECT_FALSE(valid);
}

} // namespace
