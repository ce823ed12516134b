// Tests of TranslationLoaderPO: gettext catalogues read as text and, compiled by msgfmt, as MO files.
#include "core/io/translation_loader_po.h"

#include "core/io/file_access.h"
#include "core/string/plural_rules.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/command_output.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const char *const po_loader_polish_catalogue = R"PO(# A Polish catalogue.
msgid ""
msgstr ""
"Project-Id-Version: demo\n"
"Language: pl\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

msgid "Open"
msgstr "Otwórz"

msgctxt "menu"
msgid "Open"
msgstr "Otwórz plik"

#, fuzzy
msgid "Close"
msgstr "Zamknij?"

msgid "Save"
msgstr ""
"Zapisz "
"wszystko"

msgid "Untranslated"
msgstr ""

msgid "file"
msgid_plural "files"
msgstr[0] "plik"
msgstr[1] "pliki"
msgstr[2] "plików"

msgctxt "disk"
msgid "say \"hi\""
msgstr "powiedz \"cześć\""
)PO";

class TranslationLoaderPOTest : public TestOSFixture {
protected:
	TempDir dir;
	TranslationServer *server = nullptr;
	Ref<TranslationLoaderPO> loader;

	void SetUp() override {
		TestOSFixture::SetUp();
		server = memnew<TranslationServer>();
		loader.instantiate();
	}
	void TearDown() override {
		memdelete(server);
		TestOSFixture::TearDown();
	}

	Ref<Translation> load(const std::string &p_name, Error *r_error = nullptr) {
		return loader->load(dir.str(p_name), String(), r_error, false, nullptr, ResourceFormatLoader::CACHE_MODE_REUSE);
	}

	Ref<Translation> load_text(const std::string &p_text, Error *r_error = nullptr) {
		dir.write("case.po", p_text);
		return load("case.po", r_error);
	}

	bool compile(const std::string &p_po, const std::string &p_mo, const std::string &p_options = "") {
		const std::string command = "msgfmt " + p_options + " -o '" + dir.path(p_mo) + "' '" + dir.path(p_po) +
				"' 2>/dev/null && echo ok";
		return command_output(command) == "ok\n";
	}
};

// Each entry as "context|source=form0/form1...", empty entries left out (msgfmt drops them).
std::set<std::string> po_loader_entries(const Ref<Translation> &p_translation) {
	std::set<std::string> entries;
	for (const KeyValue<Variant, Variant> &pair : p_translation->_get_messages()) {
		const Array key = pair.key;
		const Array forms = pair.value;
		std::string entry = String(key[0]).utf8().get_data() + std::string("|") + String(key[1]).utf8().get_data() + "=";
		bool empty = true;
		for (int i = 0; i < forms.size(); i++) {
			const String form = forms[i];
			empty = empty && form.is_empty();
			entry += (i ? "/" : "") + std::string(form.utf8().get_data());
		}
		if (!empty) {
			entries.insert(entry);
		}
	}
	return entries;
}

} // namespace

TEST_F(TranslationLoaderPOTest, TextAndCompiledCataloguesAgree) {
	dir.write("pl.po", po_loader_polish_catalogue);
	Error error = FAILED;
	const Ref<Translation> from_po = load("pl.po", &error);
	ASSERT_TRUE(from_po.is_valid());
	EXPECT_EQ(error, OK);
	EXPECT_EQ(from_po->get_locale(), "pl");
	EXPECT_EQ(from_po->get_plural_rules_override(),
			"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);");
	EXPECT_EQ(from_po->get_message("Open"), String::utf8("Otwórz"));
	EXPECT_EQ(from_po->get_message("Open", "menu"), String::utf8("Otwórz plik"));
	EXPECT_EQ(from_po->get_message("Close"), StringName());
	EXPECT_EQ(from_po->get_message("Save"), "Zapisz wszystko");
	EXPECT_EQ(from_po->get_plural_message("file", "files", 5), String::utf8("plików"));
	EXPECT_EQ(from_po->get_plural_message("file", "files", 22), "pliki");
	EXPECT_EQ(from_po->get_message("say \"hi\"", "disk"), String::utf8("powiedz \"cześć\""));

	ASSERT_TRUE(tool_available("msgfmt")) << "gettext's msgfmt is needed";
	ASSERT_TRUE(compile("pl.po", "pl.mo"));
	const Ref<Translation> from_mo = load("pl.mo", &error);
	ASSERT_TRUE(from_mo.is_valid());
	EXPECT_EQ(error, OK);
	EXPECT_EQ(from_mo->get_locale(), from_po->get_locale());
	EXPECT_EQ(from_mo->get_plural_rules_override(), from_po->get_plural_rules_override());
	EXPECT_EQ(po_loader_entries(from_mo), po_loader_entries(from_po));
	EXPECT_EQ(po_loader_entries(from_po).size(), 5u);

	// A big-endian catalogue is not taken for MO and fails as text.
	ASSERT_TRUE(compile("pl.po", "big.mo", "--endianness=big"));
	{
		ReportCapture capture;
		EXPECT_TRUE(load("big.mo", &error).is_null());
		EXPECT_EQ(error, ERR_FILE_CORRUPT);
		EXPECT_GE(capture.count(), 1u);
	}

	std::string patched = dir.read("pl.mo");
	patched[4] = 2;
	patched[6] = 7;
	dir.write("v2.mo", patched);
	ReportCapture capture;
	EXPECT_TRUE(load("v2.mo", &error).is_null());
	EXPECT_EQ(error, ERR_FILE_CORRUPT);
	EXPECT_EQ(capture.only().message, "Unsupported MO file " + dir.path("v2.mo") + ", version 2.7.");
}

TEST_F(TranslationLoaderPOTest, DamagedMoFilesAreRefused) {
	dir.write("pl.po", po_loader_polish_catalogue);
	ASSERT_TRUE(compile("pl.po", "pl.mo"));
	const std::string valid = dir.read("pl.mo");
	auto put_u32 = [](std::string &r_bytes, size_t p_at, uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			r_bytes[p_at + i] = char((p_value >> (8 * i)) & 0xFF);
		}
	};
	const uint32_t id_table = uint8_t(valid[12]) | uint8_t(valid[13]) << 8;
	struct Row {
		const char *name;
		std::string bytes;
	};
	std::vector<Row> rows;
	rows.push_back({ "truncated header", valid.substr(0, 12) });
	rows.push_back({ "truncated strings", valid.substr(0, valid.size() - 20) });
	std::string huge_count = valid;
	put_u32(huge_count, 8, 0xFFFFFFFF);
	rows.push_back({ "huge count", huge_count });
	std::string huge_length = valid;
	put_u32(huge_length, id_table + 8, 0xFFFFFFFF);
	rows.push_back({ "length 4294967295", huge_length });
	std::string far_offset = valid;
	put_u32(far_offset, id_table + 12, 0xFFFFFFF0);
	rows.push_back({ "offset past the end", far_offset });
	std::string far_table = valid;
	put_u32(far_table, 16, 0x7FFFFFFF);
	rows.push_back({ "table past the end", far_table });
	for (const Row &row : rows) {
		dir.write("bad.mo", row.bytes);
		ReportCapture capture;
		Error error = OK;
		EXPECT_TRUE(load("bad.mo", &error).is_null()) << row.name;
		EXPECT_EQ(error, ERR_FILE_CORRUPT) << row.name;
		EXPECT_EQ(capture.count(), 1u) << row.name;
	}
}

TEST_F(TranslationLoaderPOTest, MalformedTextIsReportedWithItsLine) {
	const std::string header = "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);\\n\"\n\n";
	struct Row {
		std::string text;
		const char *message;
		int line;
	};
	const Row rows[] = {
		{ header + "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\nmsgid \"b\"\nmsgstr \"z\"\n",
				"Number of 'msgstr[]' doesn't match with number of plural forms: %s:%d.", 8 },
		{ header + "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"",
				"Number of 'msgstr[]' doesn't match with number of plural forms: %s:%d.", 8 },
		{ header + "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n",
				"Unexpected EOF while reading PO file at: %s:%d.", 8 },
		{ header + "msgid \"a\"\n", "Unexpected EOF while reading PO file at: %s:%d.", 5 },
		{ header + "msgid \"a\"\nmsgid \"b\"\n", "Unexpected 'msgid', was expecting 'msgstr' while parsing: %s:%d.", 5 },
		{ header + "msgid \"a\"\nmsgctxt \"c\"\n",
				"Unexpected 'msgctxt', was expecting 'msgid_plural' or 'msgstr' before 'msgctxt' while parsing: %s:%d.",
				5 },
		{ header + "msgstr \"x\"\n", "Unexpected 'msgstr', was expecting 'msgid' before 'msgstr' while parsing: %s:%d.",
				4 },
		{ header + "msgid \"a\"\nmsgstr[0] \"x\"\n",
				"Unexpected 'msgstr[]', was expecting 'msgid_plural' before 'msgstr[]' while parsing: %s:%d.", 5 },
		{ header + "msgid \"a\"\nmsgstr \"x\"\nmsgid_plural \"as\"\n",
				"Unexpected 'msgid_plural', was expecting 'msgid' before 'msgid_plural' while parsing: %s:%d.", 6 },
		{ header + "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"0\"\nmsgstr[1] \"1\"\nmsgstr[2] \"2\"\nmsgstr[3] \"3\"\n",
				"Unexpected plural form while parsing: %s:%d.", 9 },
		{ header + "msgid \"a\"\nmsgstr \"open\n", "Expected '\"' at end of message while parsing: %s:%d.", 5 },
		{ header + "garbage\n", "Invalid line 'garbage' while parsing: %s:%d.", 4 },
		{ "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"a\"\nmsgid_plural \"as\"\n",
				"PO file uses 'msgid_plural' but 'Plural-Forms' is invalid or missing in header: %s:%d.", 5 },
		{ "msgid \"a\"\nmsgstr \"b\"\n", "No config found in file: '%s'.", 0 },
	};
	for (const Row &row : rows) {
		ReportCapture capture;
		Error error = OK;
		EXPECT_TRUE(load_text(row.text, &error).is_null()) << row.text;
		EXPECT_EQ(error, ERR_FILE_CORRUPT);
		std::string expected = row.message;
		const std::string path = dir.path("case.po");
		if (row.line > 0) {
			expected.replace(expected.find("%s:%d"), 5, path + ":" + std::to_string(row.line));
		} else {
			expected.replace(expected.find("%s"), 2, path);
		}
		ASSERT_EQ(capture.count(), 1u) << row.text;
		EXPECT_EQ(capture.only().message, expected) << row.text;
	}
	ReportCapture capture;
	Error error = OK;
	EXPECT_TRUE(loader->load(dir.str("missing.po"), String(), &error, false, nullptr,
								  ResourceFormatLoader::CACHE_MODE_REUSE)
						.is_null());
	EXPECT_EQ(error, ERR_CANT_OPEN);
}

TEST_F(TranslationLoaderPOTest, HeaderDetailsAndFormOrder) {
	// The header is followed by a msgctxt, and its Plural-Forms line ends without a line break.
	const std::string text = "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"X-Language: pt-BR\\n\"\n"
							 "\"Plural-Forms: nplurals=2; plural=(n != 1);\"\n\n"
							 "msgctxt \"x\"\nmsgid \"one\"\nmsgid_plural \"many\"\nmsgstr[1] \"first\"\nmsgstr[0] \"second\"\n"
							 "msgid \"q\"\nmsgstr \"a \\\"b\\\"\" text after the quote\n";
	const Ref<Translation> translation = load_text(text);
	ASSERT_TRUE(translation.is_valid());
	EXPECT_EQ(translation->get_locale(), "pt_BR");
	EXPECT_EQ(translation->get_plural_rules_override(), "Plural-Forms: nplurals=2; plural=(n != 1);");
	EXPECT_EQ(translation->get_plural_message("one", "many", 1, "x"), "first");
	EXPECT_EQ(translation->get_plural_message("one", "many", 2, "x"), "second");
	EXPECT_EQ(translation->get_message("q"), "a \"b\"");

	EXPECT_EQ(loader->get_resource_type("a/b.PO"), "Translation");
	EXPECT_EQ(loader->get_resource_type("a/b.mo"), "Translation");
	EXPECT_EQ(loader->get_resource_type("a/b.pot"), "");
	EXPECT_TRUE(loader->handles_type("Translation"));
	EXPECT_FALSE(loader->handles_type("Resource"));
	List<String> extensions;
	loader->get_recognized_extensions(&extensions);
	ASSERT_EQ(extensions.size(), 2);
	EXPECT_EQ(extensions.front()->get(), "po");
	EXPECT_EQ(loader->get_resource_uid("a.po"), -1);
}
