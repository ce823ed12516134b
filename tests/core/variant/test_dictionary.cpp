// Dictionary: keys, entry order, sharing, read-only refusals, sorting and merging.
#include "core/variant/dictionary.h"

#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

class DictionaryTest : public testing::Test {};

// The keys as text in entry order, read through the iterator.
using Texts = std::vector<std::string>;

const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(DictionaryTest, IntAndFloatOfOneValueAreTwoKeys) {
	Dictionary dictionary;
	EXPECT_TRUE(dictionary.set(1, "int"));
	EXPECT_TRUE(dictionary.set(1.0, "float"));
	EXPECT_EQ(dictionary.size(), 2);
	EXPECT_EQ(text_of(dictionary.get(1, Variant())), "int");
	EXPECT_EQ(text_of(dictionary.get(1.0, Variant())), "float");
}

TEST_F(DictionaryTest, StringAndStringNameOfOneTextAreOneKey) {
	Dictionary dictionary;
	dictionary.set("first", 0);
	dictionary.set(String("a"), "x");
	EXPECT_EQ(text_of(dictionary.get(StringName("a"), Variant())), "x");
	EXPECT_TRUE(dictionary.has(StringName("a")));

	dictionary.set(StringName("a"), "y");
	dictionary.set("last", 0);
	ASSERT_EQ(dictionary.size(), 3);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "first", "a", "last" }));
	EXPECT_EQ(text_of(dictionary.get("a", Variant())), "y");
	// The entry keeps the key as first stored.
	EXPECT_EQ(dictionary.keys()[1].get_type(), Variant::STRING);
}

TEST_F(DictionaryTest, NodePathAndStringAreDifferentKeys) {
	Dictionary dictionary;
	dictionary.set("a/b", 1);
	EXPECT_FALSE(dictionary.has(NodePath("a/b")));
}

TEST_F(DictionaryTest, NaNKeyIsStoredFoundReplacedAndErased) {
	Dictionary dictionary;
	dictionary.set(NaN, 1);
	EXPECT_TRUE(dictionary.has(NaN));
	dictionary.set(-NaN, 2);
	EXPECT_EQ(dictionary.size(), 1);
	EXPECT_EQ(int64_t(dictionary.get(NaN, Variant())), 2);
	EXPECT_TRUE(dictionary.erase(NaN));
	EXPECT_TRUE(dictionary.is_empty());
}

TEST_F(DictionaryTest, PositiveAndNegativeZeroAreOneKey) {
	Dictionary dictionary;
	dictionary.set(0.0, "positive");
	dictionary.set(-0.0, "negative");
	EXPECT_EQ(dictionary.size(), 1);
	EXPECT_EQ(text_of(dictionary.get(0.0, Variant())), "negative");
}

TEST_F(DictionaryTest, ContainersAreKeysByContent) {
	Array first;
	first.push_back(1);
	Array second;
	second.push_back(1);
	Dictionary dictionary;
	dictionary.set(first, "array");
	EXPECT_TRUE(dictionary.has(second));

	Dictionary inner_first;
	inner_first.set("k", 1);
	Dictionary inner_second;
	inner_second.set("k", 1);
	dictionary.set(inner_first, "dictionary");
	EXPECT_EQ(text_of(dictionary.get(inner_second, Variant())), "dictionary");
}

TEST_F(DictionaryTest, ErasedKeyComesBackAtTheEnd) {
	Dictionary dictionary;
	dictionary.set("a", 1);
	dictionary.set("b", 2);
	dictionary.set("c", 3);
	EXPECT_TRUE(dictionary.erase("b"));
	EXPECT_FALSE(dictionary.erase("b"));
	dictionary.set("b", 4);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "a", "c", "b" }));

	dictionary.set("a", 5);
	dictionary["c"] = 6;
	EXPECT_EQ(key_texts(dictionary), (Texts{ "a", "c", "b" }));
	EXPECT_EQ(value_texts(dictionary), (Texts{ "5", "6", "4" }));
}

TEST_F(DictionaryTest, OrderSurvivesGrowthAndErasure) {
	Dictionary dictionary;
	for (int i = 0; i < 200; i++) {
		dictionary.set(i, i);
	}
	for (int i = 0; i < 200; i += 3) {
		dictionary.erase(i);
	}
	std::vector<int64_t> keys;
	for (const KeyValue<Variant, Variant> &entry : dictionary) {
		keys.push_back(int64_t(entry.key));
	}
	std::vector<int64_t> expected;
	for (int i = 0; i < 200; i++) {
		if (i % 3 != 0) {
			expected.push_back(i);
		}
	}
	EXPECT_EQ(keys, expected);
}

TEST_F(DictionaryTest, HandlesShareTheData) {
	Dictionary original;
	Dictionary copy = original;
	Dictionary assigned;
	assigned = copy;
	copy.set("k", 1);
	EXPECT_TRUE(original.has("k"));
	EXPECT_TRUE(assigned.has("k"));
	EXPECT_TRUE(original.is_same_instance(assigned));

	// Through a Variant too: the value holds another handle of the same data.
	Variant value = original;
	Dictionary(value).erase("k");
	EXPECT_TRUE(assigned.is_empty());

	Dictionary &same = assigned;
	assigned = same;
	EXPECT_TRUE(assigned.is_same_instance(original));
}

TEST_F(DictionaryTest, ReassigningAHandleOfTheSameDataKeepsTheCount) {
	Dictionary dictionary;
	{
		Dictionary handle = dictionary;
		handle = dictionary;
		Dictionary other = handle;
		handle = other;
	}
	// One handle is left, so the types can still be set.
	ReportCapture capture;
	dictionary.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(dictionary.is_typed_key());
}

TEST_F(DictionaryTest, DuplicateIsIndependent) {
	Dictionary original;
	original.set("k", 1);
	Dictionary copy = original.duplicate();
	copy.set("k", 2);
	copy.set("other", 3);
	EXPECT_EQ(int64_t(original.get("k", Variant())), 1);
	EXPECT_EQ(original.size(), 1);
	EXPECT_FALSE(copy.is_same_instance(original));
}

TEST_F(DictionaryTest, WritableSubscriptAppendsTheDefaultValue) {
	Dictionary untyped;
	untyped["absent"];
	ASSERT_EQ(untyped.size(), 1);
	EXPECT_EQ(untyped.get_valid("absent").get_type(), Variant::NIL);

	Dictionary typed;
	typed.set_typed(Variant::NIL, StringName(), Variant(), Variant::INT, StringName(), Variant());
	typed["absent"];
	ASSERT_EQ(typed.size(), 1);
	const Variant stored = typed.get_valid("absent");
	EXPECT_EQ(stored.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(stored), 0);
}

TEST_F(DictionaryTest, AbsentKeyReadsQuietlyExceptThroughTheConstSubscript) {
	Dictionary dictionary;
	{
		ReportCapture capture;
		EXPECT_EQ(dictionary.get_valid("missing").get_type(), Variant::NIL);
		EXPECT_EQ(int64_t(dictionary.get("missing", 7)), 7);
		EXPECT_EQ(dictionary.getptr("missing"), nullptr);
		EXPECT_EQ(capture.count(), 0u);
	}
	ReportCapture capture;
	const Dictionary &read_only_view = dictionary;
	EXPECT_EQ(read_only_view["missing"].get_type(), Variant::NIL);
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "operator[]");
	EXPECT_EQ(report.file, "core/variant/dictionary");
	EXPECT_EQ(report.error, "Condition \"!value\" is true. Returning: empty");
	EXPECT_EQ(report.message,
			"Bug: Dictionary::operator[] used when there was no value for the given key \"missing\". Please report.");
	EXPECT_EQ(dictionary.size(), 0);
}

TEST_F(DictionaryTest, GetOrAddStoresTheDefaultOnce) {
	Dictionary dictionary;
	EXPECT_EQ(int64_t(dictionary.get_or_add("k", 1)), 1);
	EXPECT_EQ(int64_t(dictionary.get_or_add("k", 2)), 1);
	EXPECT_EQ(dictionary.size(), 1);
}

TEST_F(DictionaryTest, HasAllStopsAtTheFirstAbsentKey) {
	Dictionary dictionary;
	dictionary.set(1, 1);
	dictionary.set(2, 2);
	EXPECT_TRUE(dictionary.has_all(Array()));
	EXPECT_TRUE(dictionary.has_all(Array({ 2, 1 })));

	// The String key after the absent one would be refused by the int key type: it is never looked at.
	Dictionary typed;
	typed.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	typed.set(1, 1);
	ReportCapture capture;
	EXPECT_FALSE(typed.has_all(Array({ 1, 5, "text" })));
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(DictionaryTest, FindKeyMatchesTypeAndValue) {
	Dictionary dictionary;
	dictionary.set("int", 1);
	dictionary.set("float", 1.0);
	dictionary.set("nan", NaN);
	dictionary.set("again", 1);
	EXPECT_EQ(text_of(dictionary.find_key(1)), "int");
	EXPECT_EQ(text_of(dictionary.find_key(1.0)), "float");
	EXPECT_EQ(text_of(dictionary.find_key(NaN)), "nan");
	EXPECT_EQ(dictionary.find_key(2).get_type(), Variant::NIL);
}

TEST_F(DictionaryTest, NextWalksTheKeys) {
	Dictionary dictionary;
	EXPECT_EQ(dictionary.next(), nullptr);
	dictionary.set("a", 1);
	dictionary.set("b", 2);
	const Variant *first = dictionary.next();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(text_of(*first), "a");
	const Variant *second = dictionary.next(first);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(text_of(*second), "b");
	EXPECT_EQ(dictionary.next(second), nullptr);

	ReportCapture capture;
	const Variant absent = "absent";
	EXPECT_EQ(dictionary.next(&absent), nullptr);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(DictionaryTest, KeysValuesAndKeyListFollowEntryOrder) {
	Dictionary dictionary;
	dictionary.set("b", 2);
	dictionary.set("a", 1);
	EXPECT_EQ(texts_of(dictionary.keys()), (Texts{ "b", "a" }));
	EXPECT_EQ(texts_of(dictionary.values()), (Texts{ "2", "1" }));
	EXPECT_FALSE(dictionary.keys().is_typed());

	LocalVector<Variant> key_list;
	dictionary.get_key_list(key_list);
	EXPECT_EQ(texts_of(key_list), (Texts{ "b", "a" }));
}

TEST_F(DictionaryTest, ClearEmptiesAndStaysUsable) {
	Dictionary dictionary;
	for (int i = 0; i < 30; i++) {
		dictionary.set(i, i);
	}
	dictionary.clear();
	EXPECT_TRUE(dictionary.is_empty());
	EXPECT_EQ(dictionary.next(), nullptr);
	dictionary.set("again", 1);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "again" }));
}

TEST_F(DictionaryTest, ReserveRefusesANegativeCapacity) {
	Dictionary dictionary;
	dictionary.set("k", 1);
	ReportCapture capture;
	dictionary.reserve(-1);
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "reserve");
	EXPECT_EQ(report.error, "Condition \"p_new_capacity < 0\" is true.");
	EXPECT_EQ(report.message, "New capacity must be non-negative.");
	capture.clear();
	dictionary.reserve(1000);
	dictionary.reserve(24);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "k" }));
}

// Read-only data: every write is refused with the same message, and reads through writable
// references land in a scratch slot.
struct ReadOnlyRefusal {
	const char *function;
	const char *error;
	std::function<void(Dictionary &)> write;
};

TEST_F(DictionaryTest, ReadOnlyDataRefusesEveryWrite) {
	Dictionary other;
	other.set("z", 26);
	const std::vector<ReadOnlyRefusal> cases = {
		{ "set", "Condition \"_p->read_only\" is true. Returning: false",
				[](Dictionary &d) { EXPECT_FALSE(d.set("k", 2)); } },
		{ "set", "Condition \"_p->read_only\" is true. Returning: false",
				[](Dictionary &d) { EXPECT_FALSE(d.set("new", 2)); } },
		{ "erase", "Condition \"_p->read_only\" is true. Returning: false",
				[](Dictionary &d) { EXPECT_FALSE(d.erase("k")); } },
		{ "clear", "Condition \"_p->read_only\" is true.", [](Dictionary &d) { d.clear(); } },
		{ "sort", "Condition \"_p->read_only\" is true.", [](Dictionary &d) { d.sort(); } },
		{ "merge", "Condition \"_p->read_only\" is true.", [&other](Dictionary &d) { d.merge(other, true); } },
		{ "reserve", "Condition \"_p->read_only\" is true.", [](Dictionary &d) { d.reserve(100); } },
	};
	for (const ReadOnlyRefusal &refusal : cases) {
		SCOPED_TRACE(refusal.function);
		Dictionary dictionary;
		dictionary.set("k", 1);
		dictionary.set("a", 0);
		dictionary.make_read_only();
		ReportCapture capture;
		refusal.write(dictionary);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, refusal.function);
		EXPECT_EQ(report.error, refusal.error);
		EXPECT_EQ(report.message, "Dictionary is in read-only state.");
		EXPECT_EQ(key_texts(dictionary), (Texts{ "k", "a" }));
		EXPECT_EQ(value_texts(dictionary), (Texts{ "1", "0" }));
	}
}

TEST_F(DictionaryTest, ReadOnlyStateIsSharedAndReadsGoThroughASlot) {
	Dictionary dictionary;
	dictionary.set("k", 1);
	Dictionary other_handle = dictionary;
	other_handle.make_read_only();
	EXPECT_TRUE(dictionary.is_read_only());

	ReportCapture capture;
	dictionary["k"] = 5;
	dictionary["absent"] = 5;
	*dictionary.getptr("k") = 6;
	EXPECT_EQ(int64_t(dictionary.get_or_add("added", 3)), 3);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "k" }));
	EXPECT_EQ(int64_t(dictionary.get("k", Variant())), 1);
	EXPECT_EQ(dictionary["absent"].get_type(), Variant::NIL);

	Dictionary copy = dictionary.duplicate();
	EXPECT_FALSE(copy.is_read_only());
	EXPECT_TRUE(copy.set("new", 1));
}

TEST_F(DictionaryTest, SortOrdersKeysStably) {
	Dictionary dictionary;
	dictionary.set(3, "c");
	dictionary.set(1, "a");
	dictionary.set(2, "b");
	dictionary.sort();
	EXPECT_EQ(key_texts(dictionary), (Texts{ "1", "2", "3" }));
	EXPECT_EQ(value_texts(dictionary), (Texts{ "a", "b", "c" }));
	// The entries were relinked, not rebuilt: lookups and later insertions still work.
	EXPECT_EQ(text_of(dictionary.get(2, Variant())), "b");
	dictionary.set(0, "z");
	EXPECT_TRUE(dictionary.erase(3));
	EXPECT_EQ(key_texts(dictionary), (Texts{ "1", "2", "0" }));
}

TEST_F(DictionaryTest, SortTable) {
	struct Case {
		const char *name;
		std::vector<Variant> keys;
		Texts sorted;
	};
	const std::vector<Case> cases = {
		{ "reversed", { 5, 4, 3, 2, 1 }, { "1", "2", "3", "4", "5" } },
		{ "sorted prefix then a smaller key", { 2, 3, 7, 1, 9, 0 }, { "0", "1", "2", "3", "7", "9" } },
		{ "already sorted", { "a", "b", "c" }, { "a", "b", "c" } },
		// Neither of 1 and 1.0 is less than the other: they keep their order.
		{ "ties keep their order", { 2, 1.0, 0, 1 }, { "0", "1.0", "1", "2" } },
		{ "ties the other way", { 2, 1, 0, 1.0 }, { "0", "1", "1.0", "2" } },
		// No ordering between a String and an int: nothing is less, nothing moves.
		{ "unordered types", { "b", 2, "a", 1 }, { "b", "2", "a", "1" } },
	};
	for (const Case &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Dictionary dictionary;
		for (const Variant &key : test_case.keys) {
			dictionary.set(key, 0);
		}
		dictionary.sort();
		EXPECT_EQ(key_texts(dictionary), test_case.sorted);
		// The backward links follow the new order too: erasing the last key keeps the rest.
		const Variant last = dictionary.keys()[dictionary.size() - 1];
		dictionary.erase(last);
		dictionary.set(last, 0);
		EXPECT_EQ(key_texts(dictionary), test_case.sorted);
	}
}

TEST_F(DictionaryTest, SortOfAManyEntriesMatchesAReferenceSort) {
	Dictionary dictionary;
	std::vector<int64_t> keys;
	uint32_t state = 12345;
	for (int i = 0; i < 500; i++) {
		state = state * 1103515245u + 12345u;
		const int64_t key = (state >> 8) % 100000;
		if (!dictionary.has(key)) {
			keys.push_back(key);
		}
		dictionary.set(key, i);
	}
	dictionary.sort();
	std::sort(keys.begin(), keys.end());
	std::vector<int64_t> sorted;
	for (const KeyValue<Variant, Variant> &entry : dictionary) {
		sorted.push_back(int64_t(entry.key));
	}
	EXPECT_EQ(sorted, keys);
}

TEST_F(DictionaryTest, MergeKeepsOrOverwrites) {
	Dictionary source;
	source.set("x", 1);
	source.set("y", 2);

	Dictionary kept;
	kept.set("y", 0);
	kept.merge(source);
	EXPECT_EQ(key_texts(kept), (Texts{ "y", "x" }));
	EXPECT_EQ(value_texts(kept), (Texts{ "0", "1" }));

	Dictionary overwritten;
	overwritten.set("y", 0);
	overwritten.merge(source, true);
	EXPECT_EQ(key_texts(overwritten), (Texts{ "y", "x" }));
	EXPECT_EQ(value_texts(overwritten), (Texts{ "2", "1" }));
}

TEST_F(DictionaryTest, MergedLeavesBothSourcesAlone) {
	Dictionary base;
	base.set("y", 0);
	base.make_read_only();
	Dictionary other;
	other.set("x", 1);
	other.set("y", 2);

	Dictionary result = base.merged(other, true);
	EXPECT_EQ(key_texts(result), (Texts{ "y", "x" }));
	EXPECT_EQ(value_texts(result), (Texts{ "2", "1" }));
	EXPECT_FALSE(result.is_read_only());
	EXPECT_EQ(value_texts(base), (Texts{ "0" }));
	EXPECT_EQ(other.size(), 2);
}

TEST_F(DictionaryTest, MergeStopsAtARefusedKeyKeepingEarlierEntries) {
	Dictionary typed;
	typed.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	Dictionary source;
	source.set(1, "one");
	source.set("two", 2);
	source.set(3, "three");

	ReportCapture capture;
	typed.merge(source);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].function, "_internal_validate");
	EXPECT_EQ(capture.reports()[0].message,
			"Attempted to merge a variable of type 'String' into a TypedDictionary.Key of type 'int'.");
	EXPECT_EQ(capture.reports()[1].function, "merge");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!_p->typed_key.validate(key, \"merge\")\" is true.");
	EXPECT_EQ(key_texts(typed), (Texts{ "1" }));
}

TEST_F(DictionaryTest, MergeIntoItself) {
	Dictionary dictionary;
	dictionary.set("a", 1);
	dictionary.set("b", 2);
	dictionary.merge(dictionary, true);
	dictionary.merge(dictionary, false);
	EXPECT_EQ(key_texts(dictionary), (Texts{ "a", "b" }));
	EXPECT_EQ(value_texts(dictionary), (Texts{ "1", "2" }));
}

// Equality, hashing and copies.

TEST_F(DictionaryTest, EqualityIgnoresOrderAndSharesNothing) {
	Dictionary first;
	first.set(1, 1);
	first.set(2, 2);
	Dictionary reversed;
	reversed.set(2, 2);
	reversed.set(1, 1);
	Dictionary other_handle = first;
	EXPECT_TRUE(first == other_handle);
	EXPECT_TRUE(first == reversed);
	EXPECT_FALSE(first != reversed);
	// Equal, yet hashed in entry order.
	EXPECT_NE(first.hash(), reversed.hash());
	EXPECT_EQ(first.hash(), first.duplicate().hash());

	reversed.set(1, 1.0);
	EXPECT_FALSE(first == reversed);
	reversed.set(1, 1);
	reversed.set(3, 3);
	EXPECT_FALSE(first == reversed);
}

TEST_F(DictionaryTest, EqualityOfNaNValuesAndStringLikeKeys) {
	Dictionary first;
	first.set("k", NaN);
	Dictionary second;
	second.set("k", NaN);
	EXPECT_FALSE(first == second);
	EXPECT_TRUE(first == first);

	Dictionary by_string;
	by_string.set(String("name"), 1);
	Dictionary by_string_name;
	by_string_name.set(StringName("name"), 1);
	EXPECT_TRUE(by_string == by_string_name);
	EXPECT_EQ(by_string.hash(), by_string_name.hash());
}

TEST_F(DictionaryTest, HashOfTheEmptyDictionaryIsFixed) {
	EXPECT_EQ(Dictionary().hash(), 0xA0C1B158u);
	Dictionary typed;
	typed.set_typed(Variant::STRING, StringName(), Variant(), Variant::INT, StringName(), Variant());
	EXPECT_EQ(typed.hash(), 0xA0C1B158u);
	EXPECT_EQ(Variant(Dictionary()).hash(), 0xA0C1B158u);
}

TEST_F(DictionaryTest, HashMixesKeysThenValues) {
	Dictionary dictionary;
	dictionary.set(1, 2);
	uint32_t expected = hash_murmur3_one_32(Variant::DICTIONARY);
	expected = hash_murmur3_one_32(Variant(1).hash(), expected);
	expected = hash_murmur3_one_32(Variant(2).hash(), expected);
	EXPECT_EQ(dictionary.hash(), hash_fmix32(expected));

	Dictionary swapped;
	swapped.set(2, 1);
	EXPECT_NE(dictionary.hash(), swapped.hash());
}

// A dictionary that holds itself: every walk ends at the depth limit with one report.
class SelfHoldingDictionaryTest : public DictionaryTest {
protected:
	Dictionary dictionary;

	void SetUp() override {
		dictionary.set("self", dictionary);
		dictionary.set("n", 1);
	}
	// The cycle keeps the data alive; break it so the data is freed.
	void TearDown() override { dictionary.clear(); }
};

TEST_F(SelfHoldingDictionaryTest, HashEndsAtTheLimit) {
	ReportCapture capture;
	const uint32_t hash = dictionary.hash();
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "recursive_hash");
	EXPECT_EQ(report.file, "core/variant/dictionary");
	EXPECT_EQ(report.error, "Max recursion reached");
	EXPECT_EQ(report.message, "");
	EXPECT_EQ(dictionary.hash(), hash);
}

TEST_F(SelfHoldingDictionaryTest, DeepCopyEndsWithAnEmptyCopy) {
	ReportCapture capture;
	Dictionary copy = dictionary.duplicate(true);
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "recursive_duplicate");
	EXPECT_EQ(report.error, "Max recursion reached");

	// Follow the chain of copies down to the empty one at the limit.
	int levels = 0;
	Dictionary level = copy;
	while (level.has("self")) {
		EXPECT_FALSE(level.is_same_instance(dictionary));
		Dictionary below = level["self"];
		EXPECT_FALSE(below.is_same_instance(level));
		level = below;
		levels++;
		ASSERT_LT(levels, 200);
	}
	EXPECT_TRUE(level.is_empty());
	EXPECT_EQ(levels, 101);

	// Comparing it with its deep copy ends at the limit and answers true.
	capture.clear();
	EXPECT_TRUE(dictionary == copy);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.reports()[0].function, "recursive_equal");
	EXPECT_EQ(capture.reports()[0].error, "Max recursion reached");
	copy.clear();
}

TEST_F(SelfHoldingDictionaryTest, ComparisonWithItselfCostsNothing) {
	ReportCapture capture;
	EXPECT_TRUE(dictionary == dictionary);
	Dictionary other_handle = dictionary;
	EXPECT_TRUE(dictionary == other_handle);
	EXPECT_EQ(capture.count(), 0u);
}

// Levels 0 to p_depth - 1 hold the next level under "child"; level p_depth holds {"v": p_value}.
Dictionary nested(int p_depth, const Variant &p_value) {
	Dictionary innermost;
	innermost.set("v", p_value);
	Dictionary level = innermost;
	for (int i = 0; i < p_depth; i++) {
		Dictionary outer;
		outer.set("child", level);
		level = outer;
	}
	return level;
}

// Equality adds 2 to the depth per level, hashing and copying 1; at the limit the walk stops.
TEST_F(DictionaryTest, DepthLimits) {
	struct Case {
		const char *name;
		std::function<bool(int)> differs_at;
		int deepest_walked;
		const char *function;
	};
	const std::vector<Case> cases = {
		{ "equality", [](int p_depth) { return nested(p_depth, 1) != nested(p_depth, 2); }, 50, "recursive_equal" },
		{ "hash", [](int p_depth) { return nested(p_depth, 1).hash() != nested(p_depth, 2).hash(); }, 100,
				"recursive_hash" },
		{ "deep copy",
				[](int p_depth) {
					const Dictionary copy = nested(p_depth, 1).duplicate(true);
					Dictionary level = copy;
					for (int i = 0; i < p_depth; i++) {
						level = level["child"];
					}
					return level.has("v");
				},
				100, "recursive_duplicate" },
	};
	for (const Case &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		ReportCapture capture;
		EXPECT_TRUE(test_case.differs_at(test_case.deepest_walked));
		EXPECT_EQ(capture.count(), 0u);
		EXPECT_FALSE(test_case.differs_at(test_case.deepest_walked + 1));
		ASSERT_GE(capture.count(), 1u);
		EXPECT_EQ(capture.reports()[0].function, test_case.function);
		EXPECT_EQ(capture.reports()[0].error, "Max recursion reached");
	}
}

TEST_F(DictionaryTest, ShallowCopySharesNestedContainersDeepCopyDoesNot) {
	Array inner;
	inner.push_back(1);
	Array key_array;
	key_array.push_back("key");
	Dictionary dictionary;
	dictionary.set("array", inner);
	dictionary.set(key_array, 2);

	Dictionary shallow = dictionary.duplicate(false);
	EXPECT_TRUE(Array(shallow["array"]).is_same_instance(inner));
	EXPECT_TRUE(Array(shallow.keys()[1]).is_same_instance(key_array));

	Dictionary deep = dictionary.duplicate(true);
	const Array deep_inner = deep["array"];
	EXPECT_FALSE(deep_inner.is_same_instance(inner));
	EXPECT_TRUE(deep_inner == inner);
	EXPECT_FALSE(Array(deep.keys()[1]).is_same_instance(key_array));
	EXPECT_TRUE(deep == dictionary);
	EXPECT_EQ(texts_of(deep.keys()), texts_of(dictionary.keys()));

	Dictionary deep_with_mode = dictionary.duplicate_deep(DEEP_DUPLICATE_ALL);
	EXPECT_FALSE(Array(deep_with_mode["array"]).is_same_instance(inner));
}

TEST_F(DictionaryTest, TextForm) {
	Dictionary dictionary;
	EXPECT_EQ(text_of(Variant(dictionary)), "{  }");
	dictionary.set("k", 2);
	EXPECT_EQ(text_of(Variant(dictionary)), "{ \"k\": 2 }");
}

} // namespace
