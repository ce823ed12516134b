// Tests of TranslationDomain: choosing translations by locale with fallback, the translation set and pseudolocalization.
#include "core/string/translation_domain.h"

#include "core/config/project_settings.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

Ref<Translation> domain_test_catalogue(const char *p_locale, std::initializer_list<std::pair<const char *, const char *>> p_messages) {
	Ref<Translation> translation;
	translation.instantiate();
	translation->set_locale(p_locale);
	for (const auto &message : p_messages) {
		translation->add_message(message.first, String::utf8(message.second));
	}
	return translation;
}

class TranslationDomainTest : public testing::Test {
protected:
	TranslationServer server;
	Ref<TranslationDomain> domain = server.get_or_add_domain("test");
};

} // namespace

TEST_F(TranslationDomainTest, BestMatchWinsAndFallbackIsTried) {
	const Ref<Translation> french = domain_test_catalogue("fr", { { "Yes", "Oui" }, { "No", "Non" } });
	const Ref<Translation> canadian = domain_test_catalogue("fr_CA", { { "Yes", "Oui (CA)" }, { "Eh", "Eh (CA)" } });
	const Ref<Translation> english = domain_test_catalogue("en", { { "Back", "Go back" } });
	const Ref<Translation> belgian = domain_test_catalogue("fr_BE", { { "Yes", "Oui (BE)" }, { "Bye", "Salut" } });
	for (const Ref<Translation> &translation : { french, canadian, english, belgian }) {
		domain->add_translation(translation);
	}
	server.set_locale("fr_CA");
	EXPECT_EQ(domain->translate("Yes", StringName()), "Oui (CA)");
	// Only a weaker match has it.
	EXPECT_EQ(domain->translate("No", StringName()), "Non");
	EXPECT_EQ(domain->translate("Missing", StringName()), "Missing");
	EXPECT_EQ(domain->get_translation_object("fr_CA"), canadian);

	// fr_CA and fr_BE score alike for fr_CH, below fr: the later one in set order supplies what both have.
	domain->remove_translation(french);
	domain->add_translation(french);
	server.set_locale("fr_CH");
	EXPECT_EQ(domain->translate("Yes", StringName()), "Oui");
	EXPECT_EQ(domain->translate("Eh", StringName()), "Eh (CA)");
	// Set order is now fr_BE, fr_CA, en.
	domain->remove_translation(french);
	EXPECT_EQ(domain->translate("Yes", StringName()), "Oui (CA)");
	EXPECT_EQ(domain->translate("Bye", StringName()), "Salut");
	EXPECT_EQ(domain->get_translation_object("fr_CH"), canadian);
	domain->add_translation(french);
	EXPECT_EQ(domain->get_translation_object("fr_CH"), french);

	// The fallback needs at least two characters.
	EXPECT_EQ(domain->translate("Back", StringName()), "Back");
	ProjectSettings settings;
	server.setup();
	server.set_locale("de");
	EXPECT_EQ(domain->translate("Back", StringName()), "Go back");
	EXPECT_EQ(domain->get_translation_object("de"), Ref<Translation>());

	domain->set_locale_override("fr-CA");
	EXPECT_EQ(domain->get_locale_override(), "fr_CA");
	EXPECT_EQ(domain->translate("Yes", StringName()), "Oui (CA)");
	domain->set_locale_override("");
	EXPECT_EQ(domain->get_locale_override(), "");

	domain->set_enabled(false);
	server.set_locale("fr");
	EXPECT_EQ(domain->translate("Yes", StringName()), "Yes");
	EXPECT_EQ(domain->translate_plural("file", "files", 1, StringName()), "file");
	EXPECT_EQ(domain->translate_plural("file", "files", 0, StringName()), "files");
	EXPECT_EQ(domain->translate_plural("file", "files", 2, StringName()), "files");
}

TEST_F(TranslationDomainTest, ExactMatchesTakeTheFirstInSetOrder) {
	const Ref<Translation> first = domain_test_catalogue("de", { { "A", "erste" } });
	const Ref<Translation> second = domain_test_catalogue("de", { { "A", "zweite" }, { "B", "nur zweite" } });
	domain->add_translation(first);
	domain->add_translation(second);
	domain->add_translation(first);
	server.set_locale("de");
	EXPECT_EQ(domain->translate("A", StringName()), "erste");
	EXPECT_EQ(domain->translate("B", StringName()), "nur zweite");
	EXPECT_EQ(domain->get_translations().size(), 2);
}

TEST_F(TranslationDomainTest, SetOperationsAndLocaleQueries) {
	const Ref<Translation> en = domain_test_catalogue("en", {});
	const Ref<Translation> en_us = domain_test_catalogue("en_US", {});
	const Ref<Translation> de = domain_test_catalogue("de", {});
	const Ref<Translation> en_again = domain_test_catalogue("en", {});
	for (const Ref<Translation> &translation : { en, en_us, de, en_again }) {
		domain->add_translation(translation);
	}
	const PackedStringArray locales = domain->get_loaded_locales();
	ASSERT_EQ(locales.size(), 3);
	EXPECT_EQ(locales[0], "en");
	EXPECT_EQ(locales[1], "en_US");
	EXPECT_EQ(locales[2], "de");

	EXPECT_EQ(domain->find_translations("en", true).size(), 2);
	EXPECT_EQ(domain->find_translations("en", false).size(), 3);
	EXPECT_TRUE(domain->has_translation_for_locale("en_US", true));
	EXPECT_FALSE(domain->has_translation_for_locale("en_GB", true));
	EXPECT_TRUE(domain->has_translation_for_locale("en_GB", false));

	// Removal moves the last translation into the gap.
	domain->remove_translation(en);
	const Vector<Ref<Translation>> after = domain->get_translations();
	ASSERT_EQ(after.size(), 3);
	EXPECT_EQ(after[0], en_again);
	EXPECT_EQ(after[1], en_us);
	EXPECT_EQ(after[2], de);
	EXPECT_FALSE(domain->has_translation(en));

	ReportCapture capture;
	domain->add_translation(Ref<Translation>());
	EXPECT_EQ(capture.only().message, "Invalid translation provided.");
	domain->clear();
	EXPECT_TRUE(domain->get_translations().is_empty());
}

TEST_F(TranslationDomainTest, PseudolocalizationSteps) {
	struct Row {
		const char *name;
		void (*configure)(TranslationDomain &);
		const char *message;
		const char32_t *expected;
	};
	const Row rows[] = {
		{ "defaults", [](TranslationDomain &) {}, "Hello %s", U"[\u0124\u00E9\u0142\u0142\u00F4 %s]" },
		{ "double vowels", [](TranslationDomain &p_domain) { p_domain.set_pseudolocalization_double_vowels_enabled(true); },
				"Hello", U"[\u0124\u00E9\u00E9\u0142\u0142\u00F4\u00F4]" },
		{ "combining accents", [](TranslationDomain &) {}, "dQ", U"[d\u0301Q\u0301]" },
		{ "expansion",
				[](TranslationDomain &p_domain) {
					p_domain.set_pseudolocalization_accents_enabled(false);
					p_domain.set_pseudolocalization_expansion_ratio(0.5f);
				},
				"Hello", U"[_Hello_]" },
		{ "negative expansion",
				[](TranslationDomain &p_domain) {
					p_domain.set_pseudolocalization_accents_enabled(false);
					p_domain.set_pseudolocalization_expansion_ratio(-1.0f);
				},
				"Hello", U"[Hello]" },
		{ "override", [](TranslationDomain &p_domain) { p_domain.set_pseudolocalization_override_enabled(true); },
				"Hi %d!", U"[***%d*]" },
		{ "override without skipping",
				[](TranslationDomain &p_domain) {
					p_domain.set_pseudolocalization_override_enabled(true);
					p_domain.set_pseudolocalization_skip_placeholders_enabled(false);
				},
				"a%d", U"[***]" },
		{ "fake bidi",
				[](TranslationDomain &p_domain) {
					p_domain.set_pseudolocalization_accents_enabled(false);
					p_domain.set_pseudolocalization_fake_bidi_enabled(true);
				},
				"ab\ncd%s", U"[\u202Eab\u202C\n\u202Ecd\u202C%s\u202E\u202C]" },
		{ "trailing percent and unknown placeholder",
				[](TranslationDomain &p_domain) { p_domain.set_pseudolocalization_double_vowels_enabled(true); }, "%q a%",
				U"[%q\u0301 \u00E1\u00E1%]" },
		{ "prefix and suffix",
				[](TranslationDomain &p_domain) {
					p_domain.set_pseudolocalization_prefix("<<");
					p_domain.set_pseudolocalization_suffix("");
				},
				"1", U"<<1" },
	};
	for (const Row &row : rows) {
		const Ref<TranslationDomain> fresh = server.get_or_add_domain(row.name);
		row.configure(*fresh.ptr());
		fresh->set_pseudolocalization_enabled(true);
		ReportCapture capture;
		EXPECT_EQ(String(fresh->translate(row.message, StringName())), String(row.expected)) << row.name;
		EXPECT_EQ(String(fresh->pseudolocalize(row.message)), String(row.expected)) << row.name;
		// Plural results never are.
		EXPECT_EQ(fresh->translate_plural(row.message, "p", 1, StringName()), row.message) << row.name;
	}
	EXPECT_EQ(domain->pseudolocalize(StringName()), StringName());
	EXPECT_EQ(String(domain->pseudolocalize("x")), String(U"[x\u0301]"));
	EXPECT_EQ(domain->translate("x", StringName()), "x");
}

TEST_F(TranslationDomainTest, LookupsFollowLocaleChangesOfTheirTranslations) {
	const Ref<Translation> first = domain_test_catalogue("de", { { "A", "Deutsch" } });
	const Ref<Translation> second = domain_test_catalogue("fr", { { "A", "Français" } });
	domain->add_translation(first);
	domain->add_translation(second);
	server.set_locale("fr");
	EXPECT_EQ(String(domain->translate("A", StringName())), String::utf8("Français"));
	second->set_locale("it");
	EXPECT_EQ(domain->translate("A", StringName()), "A");
	first->set_locale("fr_FR");
	EXPECT_EQ(domain->translate("A", StringName()), "Deutsch");
	domain->remove_translation(first);
	EXPECT_EQ(domain->translate("A", StringName()), "A");
}
