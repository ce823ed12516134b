// Tests of OptimizedTranslation: lookups through hand-built tables, plain and Smaz-compressed texts, damaged tables.
#include "core/string/optimized_translation.h"

#include "core/object/class_db.h"
#include "core/string/translation_server.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OptimizedTestMessage {
	std::string source;
	std::string stored;
	uint32_t expanded_size;
};

// Tables in the stored layout: every bucket with seed 0, elements in the order given.
struct OptimizedTestTables {
	PackedInt32Array hash_table;
	PackedInt32Array bucket_table;
	PackedByteArray strings;

	OptimizedTestTables(int p_slots, const std::vector<OptimizedTestMessage> &p_messages) {
		std::vector<std::vector<const OptimizedTestMessage *>> buckets(p_slots);
		for (const OptimizedTestMessage &message : p_messages) {
			buckets[OptimizedTranslation::string_hash(0, message.source.c_str()) % uint32_t(p_slots)].push_back(&message);
		}
		for (const std::vector<const OptimizedTestMessage *> &bucket : buckets) {
			if (bucket.empty()) {
				hash_table.push_back(-1);
				continue;
			}
			hash_table.push_back(bucket_table.size());
			bucket_table.push_back(int32_t(bucket.size()));
			bucket_table.push_back(0);
			for (const OptimizedTestMessage *message : bucket) {
				bucket_table.push_back(int32_t(OptimizedTranslation::string_hash(0, message->source.c_str())));
				bucket_table.push_back(strings.size());
				bucket_table.push_back(int32_t(message->stored.size()));
				bucket_table.push_back(int32_t(message->expanded_size));
				for (const char byte : message->stored) {
					strings.push_back(uint8_t(byte));
				}
			}
		}
	}

	Ref<OptimizedTranslation> make() const {
		Ref<OptimizedTranslation> translation;
		translation.instantiate();
		translation->set("hash_table", hash_table);
		translation->set("bucket_table", bucket_table);
		translation->set("strings", strings);
		return translation;
	}
};

class OptimizedTranslationTest : public testing::Test {
protected:
	TranslationServer server;
	void SetUp() override {
		if (!ClassDB::class_exists("OptimizedTranslation")) {
			ClassDB::register_class<Translation>();
			ClassDB::register_class<OptimizedTranslation>();
		}
	}
};

} // namespace

TEST_F(OptimizedTranslationTest, PlainAndCompressedLookups) {
	const std::vector<OptimizedTestMessage> messages = {
		{ "Open", "Ouvrir", 6 },
		{ "Quit", std::string("\x01\x00\x02", 3), 5 },
		{ "Mark", "\xFEX\xFF\x02" "abc", 4 },
		{ "Zürich", "Z\xC3\xBCri", 5 },
	};
	for (const int slots : { 1, 3, 16 }) {
		const Ref<OptimizedTranslation> translation = OptimizedTestTables(slots, messages).make();
		EXPECT_EQ(translation->get_message("Open"), "Ouvrir") << slots;
		EXPECT_EQ(translation->get_message("Open", "any context"), "Ouvrir") << slots;
		EXPECT_EQ(translation->get_message("Quit"), "the e") << slots;
		EXPECT_EQ(translation->get_message("Mark"), "Xabc") << slots;
		EXPECT_EQ(translation->get_message(String::utf8("Zürich")), String::utf8("Züri")) << slots;
		EXPECT_EQ(translation->get_message("Missing"), StringName()) << slots;
		for (const int n : { 0, 1, 5 }) {
			EXPECT_EQ(translation->get_plural_message("Open", "Opens", n), "Ouvrir") << n;
		}
		EXPECT_EQ(translation->get_translated_message_list().size(), 4) << slots;
	}

	// Two elements of one bucket with the same hash: the first answers.
	const Ref<OptimizedTranslation> twice = OptimizedTestTables(1, { { "A", "first", 5 }, { "A", "second", 6 } }).make();
	EXPECT_EQ(twice->get_message("A"), "first");
	EXPECT_EQ(PackedInt32Array(twice->get("hash_table")).size(), 1);
}

TEST_F(OptimizedTranslationTest, EmptyTablesWarningsAndGenerate) {
	Ref<OptimizedTranslation> empty;
	empty.instantiate();
	EXPECT_EQ(empty->get_message("Open"), StringName());
	EXPECT_TRUE(empty->get_translated_message_list().is_empty());

	ReportCapture capture;
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(empty->get_message_count(), 0);
		EXPECT_TRUE(empty->_get_message_list().is_empty());
	}
	List<StringName> names;
	empty->get_message_list(&names);
	EXPECT_TRUE(names.is_empty());
	// Once per call site and run: earlier tests of this program may have used some already.
	EXPECT_LE(capture.count(), 3u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.type, ERROR_TYPE_WARNING);
	}

	const Ref<OptimizedTranslation> filled = OptimizedTestTables(2, { { "Open", "Ouvrir", 6 } }).make();
	Ref<Translation> source;
	source.instantiate();
	source->add_message("Open", "Offnen");
	EXPECT_FALSE(filled->generate(source));
	filled->set("load_from", source);
	EXPECT_EQ(filled->get_message("Open"), "Ouvrir");
	// Both are stored under the base class's name.
	EXPECT_EQ(filled->get_class_for_saving(), "Translation");
	EXPECT_EQ(source->get_class_for_saving(), "Translation");
}

TEST_F(OptimizedTranslationTest, DamagedTablesAnswerNotFound) {
	const OptimizedTestTables good(1, { { "Open", "Ouvrir", 6 }, { "Quit", std::string("\x01\x00\x02", 3), 5 } });
	struct Row {
		const char *name;
		void (*damage)(OptimizedTestTables &);
	};
	const Row rows[] = {
		{ "slot past the buckets", [](OptimizedTestTables &r_tables) { r_tables.hash_table.set(0, 1000); } },
		{ "negative slot", [](OptimizedTestTables &r_tables) { r_tables.hash_table.set(0, -7); } },
		{ "huge count", [](OptimizedTestTables &r_tables) { r_tables.bucket_table.set(0, 0x7FFFFFFF); } },
		{ "offsets past the strings",
				[](OptimizedTestTables &r_tables) {
					r_tables.bucket_table.set(3, 0x7FFFFFF0);
					r_tables.bucket_table.set(7, 0x7FFFFFF0);
				} },
		{ "sizes past the strings",
				[](OptimizedTestTables &r_tables) {
					r_tables.bucket_table.set(4, -1);
					r_tables.bucket_table.set(5, -1);
					r_tables.bucket_table.set(8, 100);
				} },
		{ "expansion too small", [](OptimizedTestTables &r_tables) { r_tables.bucket_table.set(9, 2); } },
		{ "truncated buckets", [](OptimizedTestTables &r_tables) { r_tables.bucket_table.resize(7); } },
	};
	for (const Row &row : rows) {
		OptimizedTestTables damaged = good;
		row.damage(damaged);
		const Ref<OptimizedTranslation> translation = damaged.make();
		EXPECT_EQ(translation->get_message("Quit"), StringName()) << row.name;
		translation->get_message("Open");
		translation->get_translated_message_list();
	}

	// A damaged expanded size allocates no more than the stored bytes can expand to.
	OptimizedTestTables huge_expansion = good;
	huge_expansion.bucket_table.set(9, -1);
	EXPECT_EQ(huge_expansion.make()->get_message("Quit"), "the e");
}
