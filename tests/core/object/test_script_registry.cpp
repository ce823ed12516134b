// The script language registry: registration limits and duplicates, the table after removals,
// start and stop, per-thread entry and the backtrace capture.
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "tests/core/object/script_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Owns the languages a test makes and leaves the registry as it found it.
class ScriptRegistryTest : public testing::Test {
protected:
	std::vector<TestScriptLanguage *> languages;
	bool initialised = false;

	TestScriptLanguage *make(const std::string &p_id) {
		languages.push_back(memnew<TestScriptLanguage>(p_id));
		return languages.back();
	}

	void init() {
		ScriptRegistry::init_languages();
		initialised = true;
	}

	void TearDown() override {
		if (initialised) {
			ScriptRegistry::thread_exit();
			ScriptRegistry::finish_languages();
		}
		for (TestScriptLanguage *language : languages) {
			ScriptRegistry::unregister_language(language);
			memdelete(language);
		}
		EXPECT_EQ(ScriptRegistry::get_language_count(), 0);
	}
};

TEST_F(ScriptRegistryTest, TheSeventeenthLanguageIsRefused) {
	for (int i = 0; i < ScriptRegistry::MAX_LANGUAGES; i++) {
		ASSERT_EQ(ScriptRegistry::register_language(make("L" + std::to_string(i))), OK);
	}
	ReportCapture capture;
	EXPECT_EQ(ScriptRegistry::register_language(make("Extra")), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.only().error, "Condition \"_language_count >= MAX_LANGUAGES\" is true. Returning: ERR_UNAVAILABLE");
	EXPECT_EQ(capture.only().message, "Script languages limit has been reach, cannot register more.");
	EXPECT_EQ(ScriptRegistry::get_language_count(), 16);
}

TEST_F(ScriptRegistryTest, DuplicatesAreNamedByTheFirstFieldThatMatches) {
	TestScriptLanguage *first = make("A");
	ASSERT_EQ(ScriptRegistry::register_language(first), OK);

	struct Case {
		std::string name, type, extension, message;
	};
	const Case cases[] = {
		{ "B", "BType", "Ax", "A script language with extension 'Ax' is already registered." },
		{ "A", "BType", "Bx", "A script language with name 'A' is already registered." },
		{ "B", "AType", "Bx", "A script language with type 'AType' is already registered." },
	};
	for (const Case &c : cases) {
		TestScriptLanguage *candidate = make("tmp");
		candidate->name = c.name.c_str();
		candidate->type = c.type.c_str();
		candidate->extension = c.extension.c_str();
		ReportCapture capture;
		EXPECT_EQ(ScriptRegistry::register_language(candidate), ERR_ALREADY_EXISTS);
		EXPECT_EQ(capture.only().message, c.message);
	}
	ReportCapture capture;
	// The same object twice is a duplicate extension.
	EXPECT_EQ(ScriptRegistry::register_language(first), ERR_ALREADY_EXISTS);
	EXPECT_EQ(capture.only().message, "A script language with extension 'Ax' is already registered.");
	EXPECT_EQ(ScriptRegistry::get_language_count(), 1);

	capture.clear();
	EXPECT_EQ(ScriptRegistry::register_language(nullptr), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().error, "Parameter \"p_language\" is null.");
}

TEST_F(ScriptRegistryTest, UnregisteringMovesTheLastLanguageIntoTheGap) {
	TestScriptLanguage *a = make("A");
	TestScriptLanguage *b = make("B");
	TestScriptLanguage *c = make("C");
	for (TestScriptLanguage *language : { a, b, c }) {
		ASSERT_EQ(ScriptRegistry::register_language(language), OK);
	}
	EXPECT_EQ(ScriptRegistry::unregister_language(a), OK);
	EXPECT_EQ(ScriptRegistry::get_language_count(), 2);
	EXPECT_EQ(ScriptRegistry::get_language(0), c);
	EXPECT_EQ(ScriptRegistry::get_language(1), b);
	EXPECT_EQ(a->finish_count, 0);

	ReportCapture capture;
	EXPECT_EQ(ScriptRegistry::unregister_language(a), ERR_DOES_NOT_EXIST);
	EXPECT_EQ(capture.count(), 0u);
	for (int index : { -1, 2 }) {
		EXPECT_EQ(ScriptRegistry::get_language(index), nullptr);
	}
	EXPECT_EQ(capture.count(), 2u);
}

TEST_F(ScriptRegistryTest, LanguagesStartTogetherAndLateOnesAtOnce) {
	TestScriptLanguage *early = make("Early");
	ASSERT_EQ(ScriptRegistry::register_language(early), OK);
	EXPECT_EQ(early->init_count, 0);
	EXPECT_FALSE(ScriptRegistry::are_languages_initialized());

	init();
	EXPECT_EQ(early->init_count, 1);
	TestScriptLanguage *late = make("Late");
	ASSERT_EQ(ScriptRegistry::register_language(late), OK);
	EXPECT_EQ(late->init_count, 1);

	ScriptRegistry::finish_languages();
	initialised = false;
	EXPECT_EQ(early->finish_count, 1);
	EXPECT_EQ(late->finish_count, 1);
	EXPECT_EQ(ScriptRegistry::get_language_count(), 2);
}

TEST_F(ScriptRegistryTest, ThreadEntryWaitsForInitialisationAndHappensOnce) {
	TestScriptLanguage *language = make("Threads");
	ASSERT_EQ(ScriptRegistry::register_language(language), OK);
	bool entered = false;
	std::thread worker([&]() {
		ScriptRegistry::thread_enter();
		const int before_init = language->thread_enter_count;
		ScriptRegistry::init_languages();
		ScriptRegistry::thread_enter();
		ScriptRegistry::thread_enter();
		entered = before_init == 0 && language->thread_enter_count == 1;
		ScriptRegistry::thread_exit();
		ScriptRegistry::thread_exit();
	});
	worker.join();
	initialised = true;
	EXPECT_TRUE(entered);
	EXPECT_EQ(language->thread_exit_count, 1);
}

TEST_F(ScriptRegistryTest, CaptureGivesOneBacktracePerLanguageOnlyWhileInitialised) {
	TestScriptLanguage *first = make("First");
	TestScriptLanguage *second = make("Second");
	first->stack.push_back(ScriptLanguage::StackInfo{ "res://a.tst", "run", 3 });
	ASSERT_EQ(ScriptRegistry::register_language(first), OK);
	ASSERT_EQ(ScriptRegistry::register_language(second), OK);
	EXPECT_TRUE(ScriptRegistry::capture_script_backtraces().is_empty());

	init();
	const Vector<Ref<ScriptBacktrace>> captured = ScriptRegistry::capture_script_backtraces();
	ASSERT_EQ(captured.size(), 2);
	EXPECT_EQ(captured[0]->get_language_name(), "First");
	EXPECT_EQ(captured[0]->get_frame_count(), 1);
	EXPECT_TRUE(captured[1]->is_empty());

	ScriptRegistry::thread_exit();
	ScriptRegistry::finish_languages();
	initialised = false;
	EXPECT_TRUE(ScriptRegistry::capture_script_backtraces().is_empty());
}

TEST(ScriptLanguageClass, DeclaresOnlyTheFiveCasingConstants) {
	ClassDB::register_abstract_class<ScriptLanguage>();
	EXPECT_FALSE(ClassDB::can_instantiate("ScriptLanguage"));
	List<String> constants;
	ClassDB::get_integer_constant_list("ScriptLanguage", &constants, true);
	const char *const expected[] = { "SCRIPT_NAME_CASING_AUTO", "SCRIPT_NAME_CASING_PASCAL_CASE",
		"SCRIPT_NAME_CASING_SNAKE_CASE", "SCRIPT_NAME_CASING_KEBAB_CASE", "SCRIPT_NAME_CASING_CAMEL_CASE" };
	ASSERT_EQ(constants.size(), 5);
	int value = 0;
	for (const String &name : constants) {
		EXPECT_EQ(name, expected[value]);
		EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguage", name), value);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("ScriptLanguage", name, true), StringName("ScriptNameCasing"));
		value++;
	}
}

} // namespace
