// Object's message translation: tr and tr_n with and without the translation server, the
// translation switch, domains and the effective locale.
#include "core/object/object.h"

#include "core/os/memory.h"
#include "core/string/translation_domain.h"
#include "core/string/translation_server.h"

#include <gtest/gtest.h>

namespace {

class ObjectTranslationTest : public testing::Test {
protected:
	Object *object = nullptr;

	void SetUp() override { object = memnew<Object>(); }
	void TearDown() override { memdelete(object); }
};

TEST_F(ObjectTranslationTest, WithoutAServerTextsPassThrough) {
	ASSERT_EQ(TranslationServer::get_singleton(), nullptr);
	EXPECT_EQ(object->tr("Open"), "Open");
	struct Case {
		int n;
		const char *expected;
	};
	const Case cases[] = { { 1, "file" }, { 0, "files" }, { 2, "files" }, { -1, "files" } };
	for (const Case &test_case : cases) {
		EXPECT_EQ(object->tr_n("file", "files", test_case.n), test_case.expected) << test_case.n;
	}
}

TEST_F(ObjectTranslationTest, DomainsAndTheTranslationSwitch) {
	TranslationServer *server = memnew<TranslationServer>();
	EXPECT_TRUE(object->can_translate_messages());
	EXPECT_TRUE(object->get_translation_domain() == StringName());
	EXPECT_EQ(object->tr("Open", "menu"), "Open");
	EXPECT_EQ(object->tr_n("file", "files", 1), "file");
	EXPECT_EQ(object->tr_n("file", "files", 3), "files");

	// A domain that does not exist yet is created by the first lookup.
	object->set_translation_domain("editor");
	EXPECT_FALSE(server->has_domain("editor"));
	object->tr("Open");
	EXPECT_TRUE(server->has_domain("editor"));

	object->set_message_translation(false);
	EXPECT_FALSE(object->can_translate_messages());
	object->set_translation_domain("other");
	EXPECT_EQ(object->tr("Open"), "Open");
	EXPECT_EQ(object->tr_n("file", "files", 0), "files");
	EXPECT_FALSE(server->has_domain("other"));

	memdelete(server);
}

TEST_F(ObjectTranslationTest, EffectiveLocaleComesFromTheDomainOverride) {
	TranslationServer *server = memnew<TranslationServer>();
	EXPECT_EQ(object->get_effective_locale(), server->get_locale());

	// Asking does not create the domain.
	object->set_translation_domain("game");
	EXPECT_EQ(object->get_effective_locale(), server->get_locale());
	EXPECT_FALSE(server->has_domain("game"));

	server->get_or_add_domain("game")->set_locale_override("x");
	EXPECT_EQ(object->get_effective_locale(), "x");
	// The switch does not matter here.
	object->set_message_translation(false);
	EXPECT_EQ(object->get_effective_locale(), "x");

	memdelete(server);
}

TEST_F(ObjectTranslationTest, ScriptFormsTakeAnEmptyContextByDefault) {
	Callable::CallError call_error;
	const Variant message = StringName("Close");
	const Variant *one[] = { &message };
	EXPECT_EQ(String(object->callp("tr", one, 1, call_error)), "Close");
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);

	const Variant plural = StringName("Closes");
	const Variant count = 2;
	const Variant *three[] = { &message, &plural, &count };
	EXPECT_EQ(String(object->callp("tr_n", three, 3, call_error)), "Closes");
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
}

} // namespace
