// StringName: interning, pointer equality, stored hashes, reference counts and the table's lifecycle.
#include "core/string/string_name.h"

#include "core/core_globals.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The test program sets the table up once, as the core registration does at start-up.
class StringNameTest : public testing::Test {};

// The death-test machinery already captures a child's standard error, so the children below read
// theirs through a file of their own.
int child_saved_stderr = -1;
FILE *child_stderr_sink = nullptr;

void begin_child_stderr() {
	fflush(stderr);
	child_stderr_sink = tmpfile();
	child_saved_stderr = dup(STDERR_FILENO);
	dup2(fileno(child_stderr_sink), STDERR_FILENO);
}

std::string end_child_stderr() {
	fflush(stderr);
	dup2(child_saved_stderr, STDERR_FILENO);
	close(child_saved_stderr);
	std::string text;
	rewind(child_stderr_sink);
	char buffer[512];
	size_t count;
	while ((count = fread(buffer, 1, sizeof(buffer), child_stderr_sink)) > 0) {
		text.append(buffer, count);
	}
	fclose(child_stderr_sink);
	return text;
}

// Runs p_body in a child process whose table has been cleaned up, so that the table's lifecycle can
// be exercised without pulling it from under the rest of the program. _exit skips the leak check,
// which would count what the parent still owns.
template <typename Body>
void expect_in_child_without_table(Body p_body) {
	EXPECT_EXIT(
			{
				StringName::cleanup();
				p_body();
				_exit(testing::Test::HasFailure() ? 1 : 0);
			},
			testing::ExitedWithCode(0), "");
}

TEST_F(StringNameTest, CStringAndStringOfOneTextShareANode) {
	const StringName from_c_string("abc");
	const StringName from_string(String("abc"));
	EXPECT_TRUE(from_c_string == from_string);
	EXPECT_EQ(from_c_string.hash(), 193485963u);
	EXPECT_EQ(from_string.hash(), 193485963u);
	EXPECT_TRUE(from_c_string != StringName("abd"));
}

TEST_F(StringNameTest, CStringsAreReadAsLatin1) {
	const StringName from_c_string("caf\xe9");
	const StringName from_string(String(U"caf\u00e9"));
	EXPECT_TRUE(from_c_string == from_string);
	EXPECT_EQ(from_c_string.hash(), String(U"caf\u00e9").hash());
	EXPECT_TRUE(from_string == "caf\xe9");
	EXPECT_TRUE(from_c_string == String(U"caf\u00e9"));
}

TEST_F(StringNameTest, EveryEmptyTextGivesTheEmptyName) {
	const StringName empties[] = { StringName(), StringName(""), StringName(static_cast<const char *>(nullptr)),
		StringName(String()), StringName(String("")) };
	for (const StringName &empty : empties) {
		EXPECT_TRUE(empty == StringName());
		EXPECT_TRUE(empty == String());
		EXPECT_TRUE(empty == "");
		EXPECT_TRUE(empty == static_cast<const char *>(nullptr));
		EXPECT_FALSE(empty == "a");
		EXPECT_FALSE(empty == String("a"));
		EXPECT_EQ(empty.hash(), 5381u);
		EXPECT_TRUE(String(empty).is_empty());
	}
	EXPECT_EQ(StringName::get_empty_hash(), 5381u);
}

TEST_F(StringNameTest, ComparesWithTextsOnEitherSide) {
	const StringName name("node");
	const struct {
		const char *text;
		bool equal;
	} cases[] = {
		{ "node", true },
		{ "nod", false },
		{ "nodes", false },
		{ "Node", false },
		{ "", false },
	};
	for (const auto &c : cases) {
		const String text(c.text);
		EXPECT_EQ(name == c.text, c.equal) << c.text;
		EXPECT_EQ(name != c.text, !c.equal) << c.text;
		EXPECT_EQ(c.text == name, c.equal) << c.text;
		EXPECT_EQ(c.text != name, !c.equal) << c.text;
		EXPECT_EQ(name == text, c.equal) << c.text;
		EXPECT_EQ(name != text, !c.equal) << c.text;
		EXPECT_EQ(text == name, c.equal) << c.text;
		EXPECT_EQ(text != name, !c.equal) << c.text;
	}
	EXPECT_FALSE(name == static_cast<const char *>(nullptr));
	EXPECT_TRUE(String(name) == "node");
}

TEST_F(StringNameTest, CopiesAndAssignmentsShareTheNode) {
	StringName original("shared");
	StringName copy(original);
	EXPECT_TRUE(copy == original);
	StringName assigned("other");
	EXPECT_FALSE(assigned == original);
	assigned = original;
	EXPECT_TRUE(assigned == original);
	const StringName &same = assigned;
	assigned = same;
	EXPECT_TRUE(assigned == original);
	assigned = StringName();
	EXPECT_TRUE(assigned == StringName());
	// The remaining holders keep the node alive.
	original = StringName();
	EXPECT_TRUE(copy == StringName(String("shared")));
	EXPECT_TRUE(copy == "shared");
}

TEST_F(StringNameTest, NamesSharingABucketOrAHashStayDistinct) {
	// "Ba", "C@" and "A\x82" have one djb2 hash (x * 33 + y is the same for each pair); the
	// other texts only share its bucket (the low 16 bits).
	std::vector<String> texts = { "Ba", "C@", "A\x82" };
	const uint32_t hash = String("Ba").hash();
	ASSERT_EQ(String("C@").hash(), hash);
	ASSERT_EQ(String("A\x82").hash(), hash);
	char text[16];
	for (int i = 0; texts.size() < 6; i++) {
		std::snprintf(text, sizeof(text), "k%d", i);
		if ((hash_djb2(text) & 0xFFFF) == (hash & 0xFFFF) && hash_djb2(text) != hash) {
			texts.push_back(text);
		}
	}
	std::vector<StringName> names;
	for (const String &name_text : texts) {
		names.push_back(StringName(name_text));
	}
	for (size_t i = 0; i < texts.size(); i++) {
		EXPECT_TRUE(StringName(texts[i]) == names[i]) << i;
		EXPECT_TRUE(names[i] == texts[i]) << i;
		for (size_t j = 0; j < i; j++) {
			EXPECT_FALSE(names[i] == names[j]) << i << " " << j;
		}
	}
	// Dropping names from the front, the middle and the end of the bucket keeps the others reachable.
	names[5] = StringName();
	names[2] = StringName();
	names[0] = StringName();
	for (size_t i : { 1, 3, 4 }) {
		EXPECT_TRUE(StringName(texts[i]) == names[i]) << i;
	}
	EXPECT_TRUE(StringName("A\x82") == "A\x82");
}

std::string release_report(const char *p_text, bool p_static_first) {
	return captured_stderr([&] {
		StringName first(p_text, p_static_first);
		StringName second(String(p_text), !p_static_first);
	});
}

TEST_F(StringNameTest, ReleasingTheLastReferenceOfAStaticNameReportsABug) {
	for (bool static_first : { true, false }) {
		const std::string output = release_report("fixed_name", static_first);
		EXPECT_EQ(first_line(output), "ERROR: BUG: Unreferenced static string to 0: fixed_name");
		EXPECT_NE(output.find("   at: unref (core/string/string_name:"), std::string::npos) << output;
	}
	testing::internal::CaptureStderr();
	{
		StringName ordinary("ordinary");
		StringName again("ordinary");
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	CoreGlobals::leak_reporting_enabled = false;
	const std::string silent = release_report("quiet_name", true);
	CoreGlobals::leak_reporting_enabled = true;
	EXPECT_EQ(silent, "");
}

TEST_F(StringNameTest, WorksAsAHashTableKey) {
	HashMap<StringName, int> map;
	AHashMap<StringName, int> array_map;
	const char *texts[] = { "position", "rotation", "scale", "" };
	for (int i = 0; i < 4; i++) {
		map[StringName(texts[i])] = i;
		array_map[StringName(String(texts[i]))] = i;
	}
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(map[StringName(String(texts[i]))], i);
		EXPECT_EQ(array_map[StringName(texts[i])], i);
	}
	EXPECT_EQ(map.size(), 4u);
	EXPECT_EQ(array_map.size(), 4u);
}

TEST_F(StringNameTest, ThreadsMakingTheSameNamesGetTheSameNodes) {
	constexpr int THREAD_COUNT = 4;
	constexpr int NAME_COUNT = 500;
	std::vector<String> texts;
	for (int i = 0; i < NAME_COUNT; i++) {
		texts.push_back("thread_name_" + int_to_string(i));
	}
	std::vector<std::vector<StringName>> made(THREAD_COUNT);
	std::latch start(THREAD_COUNT);
	std::vector<std::thread> threads;
	for (int t = 0; t < THREAD_COUNT; t++) {
		threads.emplace_back([&, t] {
			start.arrive_and_wait();
			// Half the threads build from Strings, half from C strings, in different orders.
			for (int i = 0; i < NAME_COUNT; i++) {
				const int index = t % 2 ? NAME_COUNT - 1 - i : i;
				if (t < 2) {
					made[t].push_back(StringName(texts[index]));
				} else {
					made[t].push_back(StringName(texts[index].utf8().get_data()));
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	for (int t = 0; t < THREAD_COUNT; t++) {
		ASSERT_EQ(made[t].size(), size_t(NAME_COUNT));
		for (int i = 0; i < NAME_COUNT; i++) {
			const int index = t % 2 ? NAME_COUNT - 1 - i : i;
			EXPECT_TRUE(made[t][i] == made[0][index]) << "thread " << t << ", name " << index;
			EXPECT_TRUE(made[t][i] == texts[index]);
		}
	}
}

TEST_F(StringNameTest, NamesReleasedWhileOthersLookThemUpKeepConsistentCounts) {
	constexpr int THREAD_COUNT = 4;
	constexpr int ROUNDS = 3000;
	const char *texts[] = { "churn_a", "churn_b", "churn_c", "churn_d" };
	std::latch start(THREAD_COUNT);
	std::vector<std::thread> threads;
	std::vector<int> mismatches(THREAD_COUNT, 0);
	for (int t = 0; t < THREAD_COUNT; t++) {
		threads.emplace_back([&, t] {
			start.arrive_and_wait();
			for (int round = 0; round < ROUNDS; round++) {
				const char *text = texts[(round + t) % 4];
				// Every name here is the last reference often, racing the other threads' lookups.
				StringName name(text);
				StringName again{ String(text) };
				StringName copy(again);
				if (!(name == again) || !(copy == name) || !(name == text) || name.hash() != hash_djb2(text)) {
					mismatches[t]++;
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	for (int t = 0; t < THREAD_COUNT; t++) {
		EXPECT_EQ(mismatches[t], 0) << "thread " << t;
	}
	// Every count reached zero: a name made now is a fresh node, and releasing it as a static
	// name reaches zero again and reports.
	for (const char *text : texts) {
		testing::internal::CaptureStderr();
		{
			StringName name(text, true);
		}
		EXPECT_EQ(first_line(testing::internal::GetCapturedStderr()),
				std::string("ERROR: BUG: Unreferenced static string to 0: ") + text);
	}
}

TEST_F(StringNameTest, SecondSetupIsRefused) {
	const StringName before("kept");
	testing::internal::CaptureStderr();
	StringName::setup();
	EXPECT_EQ(first_line(testing::internal::GetCapturedStderr()), "ERROR: Condition \"configured\" is true.");
	EXPECT_TRUE(StringName("kept") == before);
}

TEST_F(StringNameTest, NamesOutlivingCleanupAreIgnored) {
	expect_in_child_without_table([] {
		StringName::setup();
		begin_child_stderr();
		testing::internal::CaptureStdout();
		{
			StringName held("survivor");
			StringName held_statically("static_survivor", true);
			StringName::cleanup();
		}
		// Without verbose output cleanup prints nothing, and the late destructors do nothing.
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
		EXPECT_EQ(end_child_stderr(), "");
		StringName::setup();
		EXPECT_TRUE(StringName("survivor") == "survivor");
	});
}

TEST(StringNameUnconfigured, NamesMadeBeforeSetupAreEmptyAndReported) {
	expect_in_child_without_table([] {
		const std::string expected = "ERROR: Condition \"!configured\" is true.";
		begin_child_stderr();
		const StringName from_c_string("abc");
		std::string output = end_child_stderr();
		EXPECT_EQ(first_line(output), expected);
		EXPECT_NE(output.find("   at: StringName ("), std::string::npos) << output;
		EXPECT_TRUE(from_c_string == StringName());
		EXPECT_TRUE(from_c_string == "");

		begin_child_stderr();
		const StringName from_string(String("abc"));
		EXPECT_EQ(first_line(end_child_stderr()), expected);
		EXPECT_TRUE(from_string == String());

		begin_child_stderr();
		const StringName copy(from_string);
		EXPECT_EQ(first_line(end_child_stderr()), expected);

		begin_child_stderr();
		StringName released;
		released.unref();
		output = end_child_stderr();
		EXPECT_EQ(first_line(output), expected);
		EXPECT_NE(output.find("   at: unref ("), std::string::npos) << output;
	});
}

} // namespace
