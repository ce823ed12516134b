// ConfigFile: the text layout, section escaping, null removal, merging loads and encrypted files.
#include "core/io/config_file.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class ConfigFileTest : public TestOSFixture {
protected:
	TempDir dir;
	Ref<ConfigFile> config;

	void SetUp() override {
		TestOSFixture::SetUp();
		os->kernel_entropy = true;
		config.instantiate();
	}

	std::string saved_text(const std::string &p_name) {
		EXPECT_EQ(config->save(dir.str(p_name)), OK);
		std::ifstream file(dir.path(p_name), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	}
};

TEST_F(ConfigFileTest, LayoutPutsTheUnnamedSectionFirst) {
	config->set_value("s", "b", 2);
	config->set_value("", "a", 1);
	EXPECT_EQ(saved_text("a.cfg"), "a=1\n\n[s]\n\nb=2\n");
	EXPECT_EQ(texts_of(config->get_sections()), (std::vector<std::string>{ "", "s" }));
}

TEST_F(ConfigFileTest, SectionNamesAndKeysAreEncoded) {
	config->set_value("a]b", "window_width", 640);
	config->set_value("a]b", "with space", "x");
	config->set_value("a]b", "k=\"q\"", true);
	const std::string saved = saved_text("e.cfg");
	EXPECT_EQ(saved.substr(0, 8), "[a\\]b]\n\n");
	EXPECT_NE(saved.find("\nwindow_width=640\n"), std::string::npos);
	EXPECT_NE(saved.find("\n\"with space\"=\"x\"\n"), std::string::npos);
	EXPECT_NE(saved.find("\n\"k=\\\"q\\\"\"=true\n"), std::string::npos);
	EXPECT_EQ(text_of(config->encode_to_text()).substr(0, 7), "[a]b]\n\n");

	Ref<ConfigFile> back;
	back.instantiate();
	ASSERT_EQ(back->load(dir.str("e.cfg")), OK);
	EXPECT_EQ(int(back->get_value("a]b", "window_width")), 640);
	EXPECT_EQ(text_of(back->get_value("a]b", "with space")), "x");
	EXPECT_TRUE(bool(back->get_value("a]b", "k=\"q\"")));
}

TEST_F(ConfigFileTest, NullRemovesKeysAndEmptySections) {
	config->set_value("s", "only", 1);
	config->set_value("s", "only", Variant());
	EXPECT_FALSE(config->has_section("s"));
	ASSERT_EQ(config->parse("[t]\na=1\nb=2\nb=null\n"), OK);
	EXPECT_TRUE(config->has_section_key("t", "a"));
	EXPECT_FALSE(config->has_section_key("t", "b"));
}

TEST_F(ConfigFileTest, LookupsAndErasures) {
	config->set_value("s", "k", 1);
	EXPECT_EQ(int(config->get_value("s", "missing", 5)), 5);
	ReportCapture capture;
	EXPECT_EQ(config->get_value("s", "missing").get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().message,
			"Couldn't find the given section \"s\" and key \"missing\", and no default was given.");
	capture.clear();
	config->erase_section_key("s", "nope");
	EXPECT_EQ(capture.only().message, "Cannot erase nonexistent key \"nope\" from section \"s\".");
	capture.clear();
	config->erase_section_key("none", "k");
	EXPECT_EQ(capture.only().message, "Cannot erase key \"k\" from nonexistent section \"none\".");
	capture.clear();
	EXPECT_TRUE(config->get_section_keys("none").is_empty());
	EXPECT_EQ(capture.only().message, "Cannot get keys from nonexistent section \"none\".");
	config->erase_section_key("s", "k");
	EXPECT_FALSE(config->has_section("s"));
}

TEST_F(ConfigFileTest, LoadsMergeAndErrorsKeepWhatWasRead) {
	dir.write("one.cfg", "[s]\na=1\nb=1\n");
	dir.write("two.cfg", "[s]\nb=2\n[u]\nc=3\n");
	ASSERT_EQ(config->load(dir.str("one.cfg")), OK);
	ASSERT_EQ(config->load(dir.str("two.cfg")), OK);
	EXPECT_EQ(int(config->get_value("s", "a")), 1);
	EXPECT_EQ(int(config->get_value("s", "b")), 2);
	EXPECT_EQ(int(config->get_value("u", "c")), 3);
	EXPECT_EQ(config->load(dir.str("missing.cfg")), ERR_FILE_NOT_FOUND);

	config->clear();
	ReportCapture capture;
	EXPECT_NE(config->parse("x=1\ny=(\n"), OK);
	EXPECT_EQ(int(config->get_value("", "x")), 1);
	EXPECT_EQ(capture.only().error.rfind("ConfigFile parse error at <string>:", 0), 0u) << capture.only().error;
}

TEST_F(ConfigFileTest, EncryptedSaveAndLoad) {
	config->set_value("s", "secret", "value");
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i * 7));
	}
	ASSERT_EQ(config->save_encrypted(dir.str("k.cfg"), key), OK);
	ASSERT_EQ(config->save_encrypted_pass(dir.str("p.cfg"), "phrase"), OK);
	Ref<ConfigFile> back;
	back.instantiate();
	ASSERT_EQ(back->load_encrypted(dir.str("k.cfg"), key), OK);
	ASSERT_EQ(back->load_encrypted_pass(dir.str("p.cfg"), "phrase"), OK);
	EXPECT_EQ(text_of(back->get_value("s", "secret")), "value");
	ReportCapture capture;
	EXPECT_EQ(back->load_encrypted_pass(dir.str("p.cfg"), "wrong"), ERR_FILE_CORRUPT);
}

} // namespace
