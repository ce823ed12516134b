// Tests of Translation: storing, looking up, listing and serializing messages, and the plural rule it resolves.
#include "core/string/translation.h"

#include "core/object/class_db.h"
#include "core/object/object_zmextension.h"
#include "core/object/script_instance.h"
#include "core/os/memory.h"
#include "core/string/translation_server.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Ref<Translation> new_test_translation(const char *p_locale = "en") {
	Ref<Translation> translation;
	translation.instantiate();
	translation->set_locale(p_locale);
	return translation;
}

std::vector<std::string> translation_test_strings(const PackedStringArray &p_list) {
	std::vector<std::string> result;
	for (const String &text : p_list) {
		result.push_back(text.utf8().get_data());
	}
	return result;
}

// Answers the lookups of the script-overridable methods it was told to, and nothing else.
class TranslationTestScript : public ScriptInstance {
public:
	bool answers_singular = true;
	bool answers_plural = true;

	Variant callp(const StringName &p_method, const Variant **p_arguments, int, CallableCallError &r_error) override {
		if (p_method == StringName("_get_message") && answers_singular) {
			r_error.error = CallableCallError::CALL_OK;
			return StringName(String("script:") + String(*p_arguments[0]) + "/" + String(*p_arguments[1]));
		}
		if (p_method == StringName("_get_plural_message") && answers_plural) {
			r_error.error = CallableCallError::CALL_OK;
			return String(*p_arguments[1]) + String::num_int64(int64_t(*p_arguments[2]));
		}
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
	}
};

} // namespace

TEST(TranslationCatalogue, LookupsOfSingularPluralAndContextEntries) {
	TranslationServer server;
	const Ref<Translation> translation = new_test_translation();
	EXPECT_EQ(translation->get_message("Open"), StringName());
	EXPECT_EQ(translation->get_plural_message("file", "files", 2), StringName());

	translation->add_message("Open", "Ouvrir");
	translation->add_message("Open", "Ouvrir (menu)", "menu");
	translation->add_plural_message("file", { "fichier", "fichiers" });
	EXPECT_EQ(translation->get_message("Open"), "Ouvrir");
	EXPECT_EQ(translation->get_message("Open", "menu"), "Ouvrir (menu)");
	EXPECT_EQ(translation->get_message("Open", "other"), StringName());
	// The plural source takes no part in the lookup; a plural entry answers get_message with its first form.
	EXPECT_EQ(translation->get_plural_message("file", "ignored", 1), "fichier");
	EXPECT_EQ(translation->get_plural_message("file", "ignored", 0), "fichiers");
	EXPECT_EQ(translation->get_message("file"), "fichier");
	EXPECT_EQ(translation->get_message_count(), 3);

	// A singular entry answers plural lookups only for index 0.
	EXPECT_EQ(translation->get_plural_message("Open", "Opens", 1), "Ouvrir");
	{
		ReportCapture capture;
		EXPECT_EQ(translation->get_plural_message("Open", "Opens", 2), StringName());
		EXPECT_EQ(capture.only().message, "Plural index returned or number of plural translations is not valid.");
	}
	{
		ReportCapture capture;
		EXPECT_EQ(translation->get_plural_message("file", "files", -1), StringName());
		EXPECT_EQ(capture.only().message,
				"N passed into translation to get a plural message should not be negative. For negative numbers, use "
				"singular translation please. Search \"gettext PO Plural Forms\" online for details on translating "
				"negative numbers.");
	}
	{
		ReportCapture capture;
		translation->add_plural_message("empty", Vector<String>());
		EXPECT_EQ(capture.only().message, "Parameter vector p_plural_xlated_texts passed in is empty.");
		EXPECT_EQ(translation->get_message_count(), 3);
	}
	translation->erase_message("Open", "menu");
	EXPECT_EQ(translation->get_message("Open", "menu"), StringName());
	EXPECT_EQ(translation->get_message_count(), 2);
}

TEST(TranslationCatalogue, ListingsFollowTheTableOrder) {
	TranslationServer server;
	const Ref<Translation> translation = new_test_translation();
	translation->add_plural_message("b", { "b0", "b1" });
	translation->add_message("a", "A", "ctx");
	translation->add_message("c", "");
	// Replacing a plural entry by one form keeps its place.
	translation->add_message("b", "B");
	const std::string eot_name = std::string("ctx") + char(4) + "a";
	EXPECT_EQ(translation_test_strings(translation->_get_message_list()),
			(std::vector<std::string>{ "b", eot_name, "c" }));
	EXPECT_EQ(translation_test_strings(translation->get_translated_message_list()),
			(std::vector<std::string>{ "B", "A", "" }));
	EXPECT_EQ(translation->get_message("b"), "B");
	EXPECT_EQ(translation->get_message_count(), 3);
}

TEST(TranslationCatalogue, MessagesDictionaryRoundTripAndBadPairs) {
	TranslationServer server;
	const Ref<Translation> source = new_test_translation();
	source->add_message("Open", "Ouvrir");
	source->add_plural_message("file", { "fichier", "fichiers" }, "disk");
	const Dictionary messages = source->_get_messages();
	ASSERT_EQ(messages.size(), 2);
	const Array first_key = messages.keys()[0];
	ASSERT_EQ(first_key.size(), 2);
	EXPECT_EQ(first_key[0].get_type(), Variant::STRING_NAME);
	EXPECT_EQ(StringName(first_key[0]), StringName());
	EXPECT_EQ(StringName(first_key[1]), "Open");
	EXPECT_EQ(Array(messages.values()[0]).size(), 1);

	const Ref<Translation> copy = new_test_translation();
	copy->add_message("stale", "gone");
	copy->_set_messages(messages);
	EXPECT_EQ(copy->get_message("stale"), StringName());
	EXPECT_EQ(copy->get_message("Open"), "Ouvrir");
	EXPECT_EQ(copy->get_plural_message("file", "files", 5, "disk"), "fichiers");

	Dictionary mixed;
	mixed["old"] = "layout";
	mixed[Array{ StringName("c"), StringName("empty") }] = Array();
	mixed[Array{ StringName("only one") }] = Array{ "x" };
	mixed[7] = "seven";
	mixed[Array{ "", "packed" }] = PackedStringArray({ "p0", "p1" });
	mixed[Array{ "", "odd" }] = Array{ 5, "text" };
	ReportCapture capture;
	copy->_set_messages(mixed);
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error, "No translated strings for untranslated string 'empty' with context 'c'.");
	EXPECT_EQ(capture.reports()[2].error, "Invalid key type in messages dictionary: int.");
	EXPECT_EQ(capture.reports()[2].type, ERROR_TYPE_WARNING);
	EXPECT_EQ(copy->get_message("old"), "layout");
	EXPECT_EQ(copy->get_plural_message("packed", "", 2), "p1");
	EXPECT_EQ(copy->get_plural_message("odd", "", 1), StringName());
	EXPECT_EQ(copy->get_plural_message("odd", "", 2), "text");
	EXPECT_EQ(copy->get_message_count(), 3);
}

TEST(TranslationCatalogue, IncompatibleKeysWarnButAreStored) {
	TranslationServer server;
	const Ref<Translation> translation = new_test_translation();
	ReportCapture capture;
	translation->add_message("", "header");
	String eot;
	eot += char32_t(4);
	translation->add_message("a" + eot + "b", "x", "c" + eot);
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error,
			"Both context and the untranslated string are empty. This may cause issues with the translation system "
			"and external tools.");
	EXPECT_EQ(capture.reports()[1].error.rfind("Found EOT character (0x04) within context", 0), 0u);
	EXPECT_EQ(capture.reports()[2].error.rfind("Found EOT character (0x04) within untranslated string", 0), 0u);
	EXPECT_EQ(translation->get_message(""), "header");
	EXPECT_EQ(translation->get_message_count(), 2);
}

TEST(TranslationCatalogue, PluralRulesFollowLocaleAndOverride) {
	TranslationServer server;
	const Ref<Translation> translation = new_test_translation("pl");
	EXPECT_EQ(translation->get_locale(), "pl");
	translation->add_plural_message("file", { "plik", "pliki", String::utf8("plików") });
	const std::pair<int, const char *> polish[] = { { 1, "plik" }, { 3, "pliki" }, { 5, "plików" }, { 22, "pliki" } };
	for (const auto &row : polish) {
		EXPECT_EQ(translation->get_plural_message("file", "", row.first), String::utf8(row.second)) << row.first;
	}
	EXPECT_EQ(translation->get_plural_form_count(), 3);

	// Switching the locale drops the cached rule: Japanese has one form.
	translation->set_locale("ja-JP");
	EXPECT_EQ(translation->get_locale(), "ja_JP");
	EXPECT_EQ(translation->get_plural_message("file", "", 5), "plik");

	translation->set_plural_rules_override("nplurals=3; plural=(n==0 ? 0 : n==1 ? 1 : 2);");
	EXPECT_EQ(translation->get_plural_message("file", "", 0), "plik");
	// With an override, a locale change keeps the override's rule.
	translation->set_locale("en");
	EXPECT_EQ(translation->get_plural_message("file", "", 1), "pliki");

	// A broken override falls back to the locale's rule, then to the English one.
	{
		ReportCapture capture;
		translation->set_plural_rules_override("nplurals=x");
		EXPECT_EQ(translation->get_plural_message("file", "", 2), "pliki");
		EXPECT_GE(capture.count(), 1u);
	}
	translation->set_locale("qq");
	EXPECT_EQ(translation->get_plural_form_count(), 2);
}

TEST(TranslationCatalogue, ScriptInterfaceDefaultsToTheEmptyContext) {
	TranslationServer server;
	ClassDB::register_class<Translation>();
	const Ref<Translation> translation = new_test_translation();
	Callable::CallError error;
	const Variant source = StringName("Yes");
	const Variant translated = StringName("Oui");
	const Variant *add_args[] = { &source, &translated };
	translation->callp("add_message", add_args, 2, error);
	ASSERT_EQ(error.error, Callable::CallError::CALL_OK);
	const Variant *get_args[] = { &source };
	EXPECT_EQ(String(translation->callp("get_message", get_args, 1, error)), "Oui");
	translation->set("locale", "fr-CA");
	EXPECT_EQ(String(translation->get("locale")), "fr_CA");
}

TEST(TranslationCatalogue, AttachedScriptAnswersFirst) {
	TranslationServer server;
	const Ref<Translation> translation = new_test_translation();
	translation->add_message("Open", "Ouvrir");
	translation->add_plural_message("file", { "fichier", "fichiers" });
	TranslationTestScript *script = memnew<TranslationTestScript>();
	script->answers_plural = false;
	translation->set_script_instance(script);
	EXPECT_EQ(translation->get_message("Open", "ctx"), "script:Open/ctx");
	// Without an override of its own the stored entries answer, negative counts still refused.
	EXPECT_EQ(translation->get_plural_message("file", "files", 2), "fichiers");
	script->answers_plural = true;
	EXPECT_EQ(translation->get_plural_message("file", "files", 7), "files7");
	script->answers_singular = false;
	EXPECT_EQ(translation->get_message("Open"), "Ouvrir");
}

namespace {

// A native extension answering _get_message (with its source and context joined) and nothing else.
void *translation_extension_lookup(void *, const StringName *p_name, uint32_t) {
	static int answering;
	return *p_name == StringName("_get_message") ? &answering : nullptr;
}

void translation_extension_dispatch(void *, const StringName *, void *, const void **p_args, void *r_ret) {
	const StringName &source = *static_cast<const StringName *>(p_args[0]);
	const StringName &context = *static_cast<const StringName *>(p_args[1]);
	*static_cast<StringName *>(r_ret) = StringName(String("extension:") + String(source) + "/" + String(context));
}

} // namespace

TEST(TranslationCatalogue, NativeExtensionAnswersAfterTheScript) {
	TranslationServer server;
	ObjectZMExtension extension;
	extension.class_name = "TranslationByExtension";
	extension.parent_class_name = "Translation";
	extension.is_abstract = true;
	extension.get_virtual_call_data2 = translation_extension_lookup;
	extension.call_virtual_with_data = translation_extension_dispatch;
	extension.create_zmtype();
	ClassDB::register_extension_class(&extension);
	{
		const Ref<Translation> translation = new_test_translation();
		translation->add_plural_message("file", { "fichier", "fichiers" });
		int instance = 0;
		ClassDB::set_object_extension_instance(translation.ptr(), "TranslationByExtension", &instance);
		EXPECT_EQ(translation->get_message("Open", "menu"), "extension:Open/menu");
		// The extension does not implement the plural lookup: the table answers.
		EXPECT_EQ(translation->get_plural_message("file", "files", 2), "fichiers");

		TranslationTestScript *script = memnew<TranslationTestScript>();
		translation->set_script_instance(script);
		EXPECT_EQ(translation->get_message("Open", "menu"), "script:Open/menu");
		translation->set_script_instance(nullptr);
	}
	ClassDB::unregister_extension_class(extension.class_name);
}
