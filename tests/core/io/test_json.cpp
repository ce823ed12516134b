// JSON: the reader's values and messages, the writer's texts, and the JSON resource format.
#include "core/io/json.h"

#include "core/io/file_access.h"
#include "core/io/json_resource_format.h"
#include "core/object/class_db.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/engine_thread.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Parsed {
	Error error;
	Variant data;
	std::string message;
	int line;
};

Parsed parse(const String &p_text) {
	Ref<JSON> json;
	json.instantiate();
	const Error err = json->parse(p_text);
	return { err, json->get_data(), text_of(json->get_error_message()), json->get_error_line() };
}

String nested_arrays_text(int p_levels) {
	std::u32string text(size_t(p_levels), U'[');
	text.append(size_t(p_levels), U']');
	return String(text.c_str());
}

TEST(Json, ParsesValuesAsTheReaderMapsThem) {
	Parsed p = parse(U"1");
	ASSERT_EQ(p.error, OK);
	EXPECT_EQ(p.data.get_type(), Variant::FLOAT);
	p = parse(U" [1, 2,] ");
	ASSERT_EQ(p.error, OK);
	EXPECT_EQ(Array(p.data).size(), 2);
	EXPECT_EQ(Array(p.data)[0].get_type(), Variant::FLOAT);
	p = parse(U"{\"a\": {\"b\": [true, false, null]},}");
	ASSERT_EQ(p.error, OK);
	EXPECT_EQ(text_of(JSON::stringify(p.data)), "{\"a\":{\"b\":[true,false,null]}}");
	p = parse(U"\"\\ud834\\udd1e\\/\\u00e9\"");
	ASSERT_EQ(p.error, OK);
	EXPECT_EQ(code_points(p.data), U"\U0001D11E/\u00e9");
	p = parse(U"1e99999");
	ReportCapture capture;
	p = parse(U"-1e99999");
	EXPECT_EQ(double(p.data), -INFINITY);
}

TEST(Json, ReportsEachFailureWithLineAndMessage) {
	const struct {
		const char32_t *text;
		Error error;
		const char *message;
		int line;
	} cases[] = {
		{ U"", ERR_PARSE_ERROR, "Unknown error getting token", 0 },
		{ U"   ", ERR_PARSE_ERROR, "Expected value, got 'EOF'", 0 },
		{ U"[1 2]", ERR_PARSE_ERROR, "Expected ','", 0 },
		{ U"{1: 2}", ERR_PARSE_ERROR, "Expected key", 0 },
		{ U"{\"a\" 2}", ERR_PARSE_ERROR, "Expected ':'", 0 },
		{ U"{\"a\": 2 \"b\"}", ERR_PARSE_ERROR, "Expected '}' or ','", 0 },
		{ U"{\"a\": 2", ERR_PARSE_ERROR, "Expected '}'", 0 },
		{ U"[1,", ERR_PARSE_ERROR, "Expected ']'", 0 },
		{ U"tru", ERR_PARSE_ERROR, "Expected 'true', 'false', or 'null', got 'tru'", 0 },
		{ U"True", ERR_PARSE_ERROR, "Expected 'true', 'false', or 'null', got 'True'", 0 },
		{ U"}", ERR_PARSE_ERROR, "Expected value, got ''}''", 0 },
		{ U"[] x", ERR_PARSE_ERROR, "Expected 'EOF'", 0 },
		{ U"\"\\v\"", ERR_PARSE_ERROR, "Invalid escape sequence", 0 },
		{ U"\"abc", ERR_PARSE_ERROR, "Unterminated string", 0 },
		{ U"\"\\u12g4\"", ERR_PARSE_ERROR, "Malformed hex constant in string", 0 },
		{ U"\"\\udc00\"", ERR_PARSE_ERROR, "Invalid UTF-16 sequence in string, unpaired trail surrogate", 0 },
		{ U"\"\\ud834x\"", ERR_PARSE_ERROR, "Invalid UTF-16 sequence in string, unpaired lead surrogate", 0 },
		{ U"\"\\ud834\\u0041\"", ERR_PARSE_ERROR, "Invalid UTF-16 sequence in string, unpaired lead surrogate", 0 },
		{ U"[\n\"a\nb\",\n?]", ERR_PARSE_ERROR, "Unexpected character", 3 },
	};
	for (const auto &c : cases) {
		const Parsed p = parse(c.text);
		EXPECT_EQ(p.error, c.error) << text_of(String(c.text));
		EXPECT_EQ(p.message, c.message) << text_of(String(c.text));
		EXPECT_EQ(p.line, c.line) << text_of(String(c.text));
	}
}

TEST(Json, KeepsOldDataOnFailureButNotAfterTrailingGarbage) {
	Ref<JSON> json;
	json.instantiate();
	ASSERT_EQ(json->parse("[1]", true), OK);
	EXPECT_EQ(text_of(json->get_parsed_text()), "[1]");
	EXPECT_NE(json->parse("[1,"), OK);
	EXPECT_EQ(Array(json->get_data()).size(), 1);
	EXPECT_EQ(json->parse("[] x"), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_data().get_type(), Variant::NIL);
	EXPECT_EQ(json->parse("\n\n5"), OK);
	EXPECT_EQ(json->get_error_line(), 0);
	EXPECT_EQ(text_of(json->get_error_message()), "Expected 'EOF'");
	json->set_data(3);
	EXPECT_EQ(text_of(json->get_parsed_text()), "");
}

TEST(Json, DepthLimitsOnAnEngineThread) {
	run_on_engine_thread([] {
		EXPECT_EQ(parse(nested_arrays_text(1025)).error, OK);
		const Parsed too_deep = parse(nested_arrays_text(1026));
		EXPECT_EQ(too_deep.error, ERR_OUT_OF_MEMORY);
		EXPECT_EQ(too_deep.message, "JSON structure is too deep");

		Array outer;
		for (int i = 0; i < 1025; i++) {
			outer = Array{ outer };
		}
		ReportCapture capture;
		const std::string text = text_of(JSON::stringify(outer));
		EXPECT_EQ(text, std::string(1025, '[') + "..." + std::string(1025, ']'));
		EXPECT_EQ(capture.only().message, "JSON structure is too deep. Bailing.");
	});
}

TEST(Json, WritesNumbersAsDocumented) {
	const struct {
		double value;
		bool full_precision;
		const char *text;
	} cases[] = {
		{ 1.0, false, "1.0" },
		{ 0.1, false, "0.1" },
		{ 1.0 / 3.0, false, "0.333333333333333" },
		{ 1e20, false, "100000000000000000000.0" },
		{ 1e-40, false, "0.0" },
		{ -0.0, false, "0.0" },
		{ 1e-19, false, "0.0000000000000000001" },
		{ INFINITY, false, "1e99999" },
		{ -INFINITY, true, "-1e99999" },
		{ 100.0, true, "100.0" },
		{ 1e20, true, "1e+20" },
		{ 1e-5, true, "1e-05" },
		{ 0.1 + 0.2, true, "0.30000000000000004" },
		{ 1e-19, true, "1e-19" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(JSON::stringify(c.value, "", true, c.full_precision)), c.text) << c.value;
	}
	ReportCapture capture;
	EXPECT_EQ(text_of(JSON::stringify(Array{ NAN, NAN })), "[null,null]");
	EXPECT_LE(capture.count(), 1u) << "the NaN warning is printed once per process";
	EXPECT_EQ(double(JSON::parse_string(JSON::stringify(1e-19))), 0.0) << "the reader keeps 18 digits";
}

TEST(Json, WritesContainersWithIndentSortingAndMarkers) {
	Dictionary dictionary;
	dictionary["b"] = int64_t(1);
	dictionary["a"] = Array{ true, Variant() };
	EXPECT_EQ(text_of(JSON::stringify(dictionary)), "{\"a\":[true,null],\"b\":1}");
	EXPECT_EQ(text_of(JSON::stringify(dictionary, "\t", false)),
			"{\n\t\"b\": 1,\n\t\"a\": [\n\t\ttrue,\n\t\tnull\n\t]\n}");

	Array shared{ int64_t(1) };
	EXPECT_EQ(text_of(JSON::stringify(Array{ shared, shared })), "[[1],[1]]");
	{
		ReportCapture dictionary_capture;
		Dictionary looped;
		looped["self"] = looped;
		looped["sibling"] = Dictionary();
		EXPECT_EQ(text_of(JSON::stringify(looped, "", false)), "{\"self\":\"{...}\",\"sibling\":{}}");
		EXPECT_EQ(dictionary_capture.only().message, "Converting circular structure to JSON.");
		looped.clear();
	}
	ReportCapture capture;
	Array self;
	self.push_back(self);
	EXPECT_EQ(text_of(JSON::stringify(self)), "[\"[...]\"]");
	EXPECT_EQ(capture.only().message, "Converting circular structure to JSON.");
	self.clear();

	// A text many times longer than the writer's first buffer, with escapes across its growth.
	Array many;
	std::string expected = "[";
	for (int i = 0; i < 2000; i++) {
		many.push_back(String::utf8(("item \"" + std::to_string(i) + "\"").c_str()));
		expected += (i ? "," : "") + std::string("\"item \\\"") + std::to_string(i) + "\\\"\"";
	}
	EXPECT_EQ(text_of(JSON::stringify(many)), expected + "]");

	EXPECT_EQ(text_of(JSON::stringify(PackedInt32Array({ 1, 2 }))), "[1,2]");
	EXPECT_EQ(text_of(JSON::stringify(PackedByteArray({ 1, 2 }))), "\"[1, 2]\"");
	EXPECT_EQ(text_of(JSON::stringify(String(U"\v\u0001\\v"))), "\"\\u000b\u0001\\\\v\"");
	EXPECT_EQ(code_points(JSON::parse_string(JSON::stringify(String(U"\v\u0001\\v")))), U"\v\u0001\\v");
}

TEST(Json, ParseStringReportsFailures) {
	ReportCapture capture;
	EXPECT_EQ(JSON::parse_string("[1,\n?]").get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().message, "Parse JSON failed. Error at line 1: Unexpected character");
	EXPECT_EQ(capture.only().error, "Condition \"error != Error::OK\" is true. Returning: Variant()");
}

class JsonResourceTest : public TestOSFixture {
protected:
	void SetUp() override {
		TestOSFixture::SetUp();
		ClassDB::register_class<JSON>();
		loader.instantiate();
		saver.instantiate();
	}
	TempDir dir;
	Ref<ResourceFormatLoaderJSON> loader;
	Ref<ResourceFormatSaverJSON> saver;

	String path_of(const char *p_name) { return dir.str(p_name); }
};

TEST_F(JsonResourceTest, LoadsAndSavesFiles) {
	const String number = path_of("number.json");
	dir.write("number.json", "5");
	Error err = FAILED;
	const Ref<JSON> loaded = loader->load(number, number, &err, false, nullptr, ResourceFormatLoader::CACHE_MODE_REUSE);
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(double(loaded->get_data()), 5.0);
	EXPECT_EQ(text_of(loaded->get_parsed_text()), "");

	Ref<JSON> json;
	json.instantiate();
	Dictionary data;
	data["b"] = 0.1;
	data["a"] = Array{ int64_t(1) };
	json->set_data(data);
	const String saved = path_of("saved.json");
	ASSERT_EQ(saver->save(json, saved), OK);
	EXPECT_EQ(text_of(FileAccess::get_file_as_string(saved)), "{\n\t\"b\": 0.1,\n\t\"a\": [\n\t\t1\n\t]\n}");
	json->parse(" [1,2] ", true);
	ASSERT_EQ(saver->save(json, saved), OK);
	EXPECT_EQ(text_of(FileAccess::get_file_as_string(saved)), " [1,2] ");

	EXPECT_EQ(text_of(loader->get_resource_type("res://A.JSON")), "JSON");
	EXPECT_TRUE(loader->handles_type("JSON"));
	EXPECT_TRUE(saver->recognize(json));
}

TEST_F(JsonResourceTest, ReportsMissingAndBrokenFiles) {
	Error err = OK;
	EXPECT_TRUE(loader->load(path_of("absent.json"), "", &err, false, nullptr, ResourceFormatLoader::CACHE_MODE_REUSE)
						.is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);

	const String broken = path_of("broken.json");
	dir.write("broken.json", "[1,\n?]");
	ReportCapture capture;
	EXPECT_TRUE(loader->load(broken, "", &err, false, nullptr, ResourceFormatLoader::CACHE_MODE_REUSE).is_null());
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	EXPECT_EQ(capture.only().error, "Error parsing JSON file at '" + text_of(broken) + "', on line 1: Unexpected character");

	capture.clear();
	Ref<Resource> other;
	other.instantiate();
	EXPECT_EQ(saver->save(other, broken), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().error, "Condition \"json.is_null()\" is true. Returning: ERR_INVALID_PARAMETER");
}

} // namespace
