// Tests of TranslationServer: locale parsing, names and comparison, set-up from the settings, domains,
// the tool locale and number formatting.
#include "core/config/project_settings.h"
#include "core/os/main_loop.h"
#include "core/os/memory.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8_of(const String &p_text) {
	return p_text.utf8().get_data();
}

Ref<Translation> translation_server_test_catalogue(const char *p_locale) {
	Ref<Translation> translation;
	translation.instantiate();
	translation->set_locale(p_locale);
	return translation;
}

class TranslationChangeCounter : public MainLoop {
	ZMCLASS(TranslationChangeCounter, MainLoop);

public:
	int changes = 0;

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_TRANSLATION_CHANGED) {
			changes++;
		}
	}
};

// Counts reloads, and how many change notifications had arrived when each reload happened.
class TranslationRemappedResource : public Resource {
	ZMCLASS(TranslationRemappedResource, Resource);

public:
	const TranslationChangeCounter *main_loop = nullptr;
	Vector<int> changes_seen_at_reload;

	void reload_from_file() override { changes_seen_at_reload.push_back(main_loop->changes); }
};

class SystemLocaleOS : public TestOS {
public:
	String system_locale = "en";
	String get_locale() const override { return system_locale; }
};

} // namespace

TEST(TranslationServerLocales, Standardization) {
	TranslationServer server;
	const std::pair<const char *, const char *> plain[] = {
		{ "en-us", "en" },
		{ "zh_Hant_TW", "zh_Hant_TW" },
		{ "en_US", "en_US" },
		{ "sr@latin", "sr_Latn" },
		{ "sr@Cyrillic;latin", "sr_Cyrl" },
		{ "ca@valencia", "ca_valencia" },
		{ "es_ES_tradnl", "es_ES_tradnl" },
		{ "es_tradnl", "es" },
		{ "ca_ES_tradnl", "ca_ES" },
		{ "ca_ES_VALENCIA", "ca_ES_valencia" },
		{ "iw_IL", "he_IL" },
		{ "no", "nb" },
		{ "C", "en" },
		{ "en_UK", "en_GB" },
		{ "in_ID", "id_ID" },
		{ "ja_Jpan", "ja" },
		{ "uz_Cyrl_UZ", "uz_Cyrl_UZ" },
		{ "es_419", "es" },
		{ "", "" },
	};
	for (const auto &row : plain) {
		EXPECT_EQ(utf8_of(TranslationServer::standardize_locale(row.first)), row.second) << row.first;
	}
	const std::pair<const char *, const char *> with_defaults[] = {
		{ "zh_TW", "zh_Hant_TW" },
		{ "zh", "zh_Hans_CN" },
		{ "zh_SG", "zh_Hans_SG" },
		{ "sr", "sr_Cyrl" },
		{ "sr_ME", "sr_Latn_ME" },
		{ "pa", "pa_Arab_PK" },
		{ "pa_IN", "pa_Guru_IN" },
		{ "en_US", "en_US" },
	};
	for (const auto &row : with_defaults) {
		EXPECT_EQ(utf8_of(TranslationServer::standardize_locale(row.first, true)), row.second) << row.first;
	}
}

TEST(TranslationServerLocales, ComparisonScores) {
	TranslationServer server;
	struct Row {
		const char *a;
		const char *b;
		int score;
	};
	const Row rows[] = {
		{ "en_US", "en_US", 10 },
		{ "zh_CN", "zh_Hans_CN", 10 },
		{ "en_US", "en_GB", 4 },
		{ "en", "en_US", 5 },
		{ "zh", "zh_TW", 3 },
		{ "de", "fr", 0 },
		{ "sr_Latn_ME", "sr_Latn_RS", 5 },
		{ "ca_ES_valencia", "ca_ES", 6 },
	};
	for (int pass = 0; pass < 2; pass++) {
		for (const Row &row : rows) {
			EXPECT_EQ(server.compare_locales(row.a, row.b), row.score) << row.a << " " << row.b << " pass " << pass;
			EXPECT_EQ(server.compare_locales(row.b, row.a), row.score) << row.b << " " << row.a << " pass " << pass;
		}
	}
}

TEST(TranslationServerLocales, NamesTablesAndPluralRules) {
	TranslationServer server;
	EXPECT_EQ(utf8_of(server.get_locale_name("zh_Hant_TW")), "Chinese (Traditional Han), Taiwan");
	EXPECT_EQ(utf8_of(server.get_locale_name("xx_YY")), "xx, YY");
	EXPECT_EQ(utf8_of(server.get_locale_name("en-us")), "English");
	EXPECT_EQ(utf8_of(server.get_language_name("nb")), "Norwegian Bokmål");
	EXPECT_EQ(utf8_of(server.get_language_name("qqq")), "qqq");
	EXPECT_EQ(utf8_of(server.get_script_name("Hans")), "Simplified Han");
	EXPECT_EQ(utf8_of(server.get_country_name("US")), "United States of America");
	EXPECT_EQ(utf8_of(server.get_country_name("UK")), "UK");

	const PackedStringArray languages = server.get_all_languages();
	const PackedStringArray scripts = server.get_all_scripts();
	const PackedStringArray countries = server.get_all_countries();
	ASSERT_EQ(languages.size(), 616);
	ASSERT_EQ(scripts.size(), 191);
	ASSERT_EQ(countries.size(), 261);
	EXPECT_EQ(languages[0], "aa");
	EXPECT_EQ(languages[languages.size() - 1], "zza");
	EXPECT_EQ(scripts[0], "Adlm");
	EXPECT_EQ(scripts[scripts.size() - 1], "Zanb");
	EXPECT_EQ(countries[0], "AC");
	EXPECT_EQ(countries[countries.size() - 1], "ZW");

	const std::pair<const char *, const char *> rules[] = {
		{ "pt_BR", "nplurals=2; plural=(n > 1);" },
		{ "pt_PT", "nplurals=2; plural=(n != 1);" },
		{ "iw", "nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);" },
		{ "iw_IL", "nplurals=2; plural=(n != 1);" },
		{ "ja", "nplurals=1; plural=0;" },
		{ "pl-PL", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);" },
		{ "xx", "" },
	};
	for (const auto &row : rules) {
		EXPECT_EQ(utf8_of(server.get_plural_rules(row.first)), row.second) << row.first;
	}

	EXPECT_TRUE(server.is_script_used_by_locale("ja", "Hira"));
	EXPECT_TRUE(server.is_script_used_by_locale("sr", "Latn"));
	EXPECT_TRUE(server.is_script_used_by_locale("sr", "Cyrl"));
	EXPECT_FALSE(server.is_script_used_by_locale("sr", "Arab"));
	EXPECT_FALSE(server.is_script_used_by_locale("qqq", "Latn"));
}

TEST(TranslationServerLocales, SetLocaleNotifiesOnlyOnChange) {
	TestOS os;
	TranslationServer server;
	TranslationChangeCounter main_loop;
	os.set_main_loop(&main_loop);

	server.set_locale("en-us");
	EXPECT_EQ(server.get_locale(), "en");
	EXPECT_EQ(main_loop.changes, 0);

	server.set_locale("pt-BR");
	EXPECT_EQ(server.get_locale(), "pt_BR");
	EXPECT_EQ(main_loop.changes, 1);

	ReportCapture capture;
	server.set_locale("");
	EXPECT_EQ(capture.only().message, "Locale cannot be an empty string.");
	EXPECT_NE(capture.only().error.find("\"p_locale.is_empty()\""), std::string::npos);
	EXPECT_EQ(server.get_locale(), "pt_BR");

	// The flag's setter notifies even when nothing changes.
	server.set_pseudolocalization_enabled(false);
	EXPECT_EQ(main_loop.changes, 2);
	os.set_main_loop(nullptr);
}

TEST(TranslationServerLocales, ChangesReloadRemappedResourcesBeforeNotifying) {
	TestOS os;
	TranslationServer server;
	TranslationChangeCounter main_loop;
	os.set_main_loop(&main_loop);
	Ref<TranslationRemappedResource> remapped;
	remapped.instantiate();
	remapped->main_loop = &main_loop;
	remapped->mark_translation_remapped(true);
	Ref<TranslationRemappedResource> plain;
	plain.instantiate();
	plain->main_loop = &main_loop;

	server.set_locale("de");
	server.set_locale("de");
	server.set_pseudolocalization_enabled(true);
	EXPECT_EQ(remapped->changes_seen_at_reload, (Vector<int>{ 0, 1 }));
	EXPECT_TRUE(plain->changes_seen_at_reload.is_empty());

	remapped->mark_translation_remapped(false);
	server.set_locale("fr");
	EXPECT_EQ(remapped->changes_seen_at_reload.size(), 2);
	os.set_main_loop(nullptr);
}

TEST(TranslationServerSetup, LocaleFallbackAndPseudolocalizationFromSettings) {
	SystemLocaleOS os;
	os.system_locale = "en-GB";
	ProjectSettings settings;
	{
		TranslationServer server;
		server.setup();
		EXPECT_EQ(server.get_locale(), "en_GB");
		EXPECT_EQ(server.get_fallback_locale(), "en");
		EXPECT_FALSE(server.is_pseudolocalization_enabled());
		EXPECT_TRUE(settings.has_setting("internationalization/pseudolocalization/skip_placeholders"));
	}
	settings.set_setting("internationalization/locale/test", " fr_FR ");
	settings.set_setting("internationalization/locale/fallback", "pt-BR");
	settings.set_setting("internationalization/pseudolocalization/use_pseudolocalization", true);
	settings.set_setting("internationalization/pseudolocalization/prefix", "<");
	TranslationServer server;
	server.setup();
	EXPECT_EQ(server.get_locale(), "fr_FR");
	// Stored as read.
	EXPECT_EQ(server.get_fallback_locale(), "pt-BR");
	EXPECT_TRUE(server.is_pseudolocalization_enabled());
	EXPECT_EQ(server.translate("Hi"), String::utf8("<Ĥí]"));
	EXPECT_EQ(server.translate_plural("Hi", "His", 2), "His");

	// Reloading leaves the enabled flag alone and reads the others again.
	settings.set_setting("internationalization/pseudolocalization/prefix", "{");
	settings.set_setting("internationalization/pseudolocalization/use_pseudolocalization", false);
	server.reload_pseudolocalization();
	EXPECT_TRUE(server.is_pseudolocalization_enabled());
	EXPECT_EQ(server.translate("Hi"), String::utf8("{Ĥí]"));
}

TEST(TranslationServerDomains, MainAndNamedDomains) {
	TranslationServer server;
	EXPECT_TRUE(server.has_domain(StringName()));
	EXPECT_TRUE(server.has_domain(""));
	EXPECT_FALSE(server.has_domain("ui"));
	const Ref<TranslationDomain> main_domain = server.get_or_add_domain("");
	EXPECT_EQ(server.get_or_add_domain(StringName()), main_domain);

	const Ref<TranslationDomain> ui = server.get_or_add_domain("ui");
	EXPECT_TRUE(server.has_domain("ui"));
	EXPECT_EQ(server.get_or_add_domain("ui"), ui);
	ui->set_enabled(false);
	server.remove_domain("ui");
	EXPECT_FALSE(server.has_domain("ui"));
	server.remove_domain("never_added");
	const Ref<TranslationDomain> fresh = server.get_or_add_domain("ui");
	EXPECT_NE(fresh, ui);
	EXPECT_TRUE(fresh->is_enabled());

	ReportCapture capture;
	server.remove_domain("");
	EXPECT_EQ(capture.only().message, "Cannot remove main translation domain.");
	EXPECT_EQ(server.get_or_add_domain(""), main_domain);
}

TEST(TranslationServerDomains, ToolLocalePicksTheBestLoadedTranslation) {
	struct Row {
		std::vector<const char *> loaded;
		const char *locale;
		const char *fallback;
		const char *expected;
	};
	const Row rows[] = {
		{ { "en", "fr" }, "fr_CA", "en", "fr" },
		{ { "en", "fr" }, "fr", "en", "fr" },
		{ { "fr_FR", "fr" }, "fr_CA", "en", "fr" },
		{ { "fr", "fr_FR" }, "fr_FR", "en", "fr_FR" },
		{ { "de" }, "fr", "en", "en" },
		{ {}, "fr", "es", "es" },
	};
	for (const Row &row : rows) {
		ProjectSettings settings;
		settings.set_setting("internationalization/locale/test", row.locale);
		settings.set_setting("internationalization/locale/fallback", row.fallback);
		TranslationServer server;
		server.setup();
		for (const char *locale : row.loaded) {
			server.add_translation(translation_server_test_catalogue(locale));
		}
		EXPECT_EQ(utf8_of(server.get_tool_locale()), row.expected) << row.locale;
	}
}

TEST(TranslationServerDomains, ServerClearsItsSingletonOnDeletion) {
	TranslationServer *server = memnew<TranslationServer>();
	EXPECT_EQ(TranslationServer::get_singleton(), server);
	memdelete(server);
	EXPECT_EQ(TranslationServer::get_singleton(), nullptr);
}

TEST(TranslationServerNumbers, FormatsAndParsesInTheLocalesDigits) {
	TranslationServer server;
	struct Row {
		const char *text;
		const char *locale;
		const char32_t *formatted;
		const char *parsed;
	};
	const Row rows[] = {
		{ "1234.5", "ar", U"\u0661\u0662\u0663\u0664\u066B\u0665", "1234.5" },
		{ "1,234.5", "bn", U"\u09E7.\u09E8\u09E9\u09EA.\u09EB", "1.234.5" },
		{ "1.5e10", "fa", U"\u06F1\u066B\u06F5\u0627\u0633\u06F1\u06F0", "1.5e10" },
		{ "1.5E10", "fa", U"\u06F1\u066B\u06F5\u0627\u0633\u06F1\u06F0", "1.5e10" },
		{ "2E3", "mr", U"\u0968E\u0969", "2E3" },
		{ "7e1", "ccp", U"\U0001113De\U00011137", "7e1" },
		{ "3e2", "ff_Adlm_SN", U"\U0001E953\U0001E909\U0001E952", "3e2" },
		{ "12", "en_US", U"12", "12" },
		{ "12", "ar-EG", U"12", "12" },
		{ "", "ar", U"", "" },
	};
	for (const Row &row : rows) {
		const String formatted = server.format_number(row.text, row.locale);
		EXPECT_EQ(formatted, String(row.formatted)) << row.text << " " << row.locale;
		EXPECT_EQ(utf8_of(server.parse_number(formatted, row.locale)), row.parsed) << row.text << " " << row.locale;
	}
	EXPECT_EQ(server.get_percent_sign("fa_IR"), String(U"\u066A"));
	EXPECT_EQ(server.get_percent_sign("fr"), "%");

	ReportCapture capture;
	EXPECT_EQ(server.get_percent_sign(""), "%");
	EXPECT_EQ(server.format_number("12", ""), "12");
	EXPECT_EQ(server.parse_number("12", ""), "12");
	ASSERT_EQ(capture.count(), 3u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_NE(report.error.find("\"p_locale.is_empty()\""), std::string::npos);
	}
}
