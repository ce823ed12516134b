// The text value reader: tokens, values, tags and assignments, with their exact error messages.
#include "core/variant/variant_parser.h"

#include "core/io/resource.h"
#include "core/math/color.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/class_db.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/engine_thread.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ReadResult {
	Error error;
	Variant value;
	std::string message;
	int line;
};

ReadResult read_value(const String &p_text) {
	VariantParser::StreamString stream;
	stream.text = p_text;
	ReadResult result{ OK, Variant(), "", 0 };
	String error_text;
	result.error = VariantParser::parse_single_value(&stream, result.value, error_text, result.line);
	result.message = text_of(error_text);
	return result;
}

std::vector<std::string> token_kinds(const String &p_text) {
	VariantParser::StreamString stream;
	stream.text = p_text;
	std::vector<std::string> kinds;
	VariantParser::TextToken token;
	int line = 0;
	String error_text;
	while (true) {
		VariantParser::get_token(&stream, token, line, error_text);
		std::string kind = VariantParser::token_kind_names[token.kind];
		if (token.kind == VariantParser::TOKEN_NUMBER || token.kind == VariantParser::TOKEN_IDENTIFIER ||
				token.kind == VariantParser::TOKEN_STRING) {
			kind += "=" + text_of(token.value) + (token.value.get_type() == Variant::INT ? "i" : "");
		}
		kinds.push_back(kind);
		if (token.kind == VariantParser::TOKEN_EOF || token.kind == VariantParser::TOKEN_ERROR) {
			return kinds;
		}
	}
}

TEST(VariantParserTokens, CutsTextIntoTokens) {
	const struct {
		const char32_t *text;
		std::vector<std::string> kinds;
	} cases[] = {
		{ U"", { "EOF" } },
		{ U"  ; only a comment", { "EOF" } },
		{ U"Vector2(1, 2)", { "identifier=Vector2", "'('", "number=1i", "','", "number=2i", "')'", "EOF" } },
		{ U"12abc", { "number=12i", "identifier=abc", "EOF" } },
		{ U"1.2.3", { "number=1.2", "'.'", "number=3i", "EOF" } },
		{ U"-5 -0.5 -inf", { "number=-5i", "number=-0.5", "identifier=-inf", "EOF" } },
		{ U"0x1F", { "number=0i", "identifier=x1F", "EOF" } },
		{ U"2e3 1.", { "number=2000.0", "number=1.0", "EOF" } },
		{ U"\"a\\\"b\"", { "string=a\"b", "EOF" } },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(token_kinds(c.text), c.kinds) << text_of(String(c.text));
	}
}

TEST(VariantParserTokens, StringsDecodeEscapesSurrogatesAndBytes) {
	ReadResult r = read_value(U"\"\\ud83d\\ude00\\t\\u00e9\\U01F600\"");
	ASSERT_EQ(r.error, OK);
	EXPECT_EQ(code_points(r.value), U"\U0001F600\t\u00e9\U0001F600");

	r = read_value(U"&\"name\"");
	ASSERT_EQ(r.error, OK);
	EXPECT_EQ(r.value.get_type(), Variant::STRING_NAME);
	r = read_value(U"@\"name\"");
	EXPECT_EQ(r.value.get_type(), Variant::STRING_NAME);

	r = read_value(U"\"line\nbreak\"");
	EXPECT_EQ(r.line, 1);

	// From a byte stream the literal bytes are UTF-8; escapes are not decoded twice.
	struct ByteStream : VariantParser::Stream {
		std::string bytes;
		size_t at = 0;
		uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num) override {
			uint32_t n = 0;
			while (n < p_num && at < bytes.size()) {
				p_buffer[n++] = uint8_t(bytes[at++]);
			}
			return n;
		}
		bool _source_exhausted() const override { return at >= bytes.size(); }
		bool is_byte_stream() const override { return true; }
	} stream;
	stream.bytes = "\"\xE6\x97\xA5\xE6\x9C\xAC\\u00e9\"";
	Variant value;
	String error_text;
	int line = 0;
	ASSERT_EQ(VariantParser::parse_single_value(&stream, value, error_text, line), OK);
	EXPECT_EQ(code_points(value), U"日本é");
}

TEST(VariantParserTokens, ColourAtTheVeryEndIsEof) {
	ReadResult r = read_value(U"#ff8000\n");
	ASSERT_EQ(r.error, OK);
	EXPECT_TRUE(r.value.hash_compare(Color(1, 128.0f / 255.0f, 0, 1)));
	EXPECT_EQ(read_value(U"#ff8000").error, ERR_FILE_EOF);
}

TEST(VariantParserValues, ReadsEveryForm) {
	const struct {
		const char32_t *text;
		Variant expected;
	} cases[] = {
		{ U"true", true },
		{ U"nil", Variant() },
		{ U"inf_neg", -INFINITY },
		{ U"Vector2(inf, -inf)", Vector2(INFINITY, -INFINITY) },
		{ U"Vector2i(1.7, -2.7)", Vector2i(1, -2) },
		{ U"Transform2D(1, 0, 0, 1, 5, 6)", Transform2D(1, 0, 0, 1, 5, 6) },
		{ U"Matrix32(1, 0, 0, 1, 5, 6)", Transform2D(1, 0, 0, 1, 5, 6) },
		{ U"Color(1, 0, 0, 1)", Color(1, 0, 0, 1) },
		{ U"PackedVector2Array(1, 2, 3)", PackedVector2Array({ Vector2(1, 2) }) },
		{ U"PackedByteArray(\"AAEC\")", PackedByteArray({ 0, 1, 2 }) },
		{ U"PoolByteArray(0, 255)", PackedByteArray({ 0, 255 }) },
		{ U"PackedStringArray(\"a\",)", PackedStringArray({ "a" }) },
		{ U"RID()", ::RID() },
		{ U"RID(5)", ::RID::from_uint64(5) },
		{ U"NodePath(\"a/b:c\")", NodePath("a/b:c") },
		{ U"[1, 2,]", Array{ int64_t(1), int64_t(2) } },
		{ U"5 6", int64_t(5) },
		{ U"PackedInt32Array(inf)", PackedInt32Array({ int32_t(Variant(INFINITY)) }) },
	};
	for (const auto &c : cases) {
		const ReadResult r = read_value(c.text);
		ASSERT_EQ(r.error, OK) << text_of(String(c.text)) << ": " << r.message;
		EXPECT_TRUE(r.value.hash_compare(c.expected)) << text_of(String(c.text)) << " gave " << text_of(r.value);
	}

	ReadResult r = read_value(U"{\"a\": 1,}");
	ASSERT_EQ(r.error, OK);
	EXPECT_EQ(int64_t(Dictionary(r.value)["a"]), 1);

	r = read_value(U"Dictionary[String, int]({\"a\": 1})");
	ASSERT_EQ(r.error, OK);
	EXPECT_EQ(Dictionary(r.value).get_typed_key_builtin(), Variant::STRING);
	EXPECT_EQ(Dictionary(r.value).get_typed_value_builtin(), Variant::INT);

	r = read_value(U"Dictionary[Resource, Resource]({})");
	ASSERT_EQ(r.error, OK) << r.message;
	EXPECT_EQ(text_of(Dictionary(r.value).get_typed_key_class_name()), "Resource");
	EXPECT_EQ(text_of(Dictionary(r.value).get_typed_value_class_name()), "Resource");

	r = read_value(U"Array[Foo]([1])");
	ASSERT_EQ(r.error, OK);
	EXPECT_FALSE(Array(r.value).is_typed());
	EXPECT_EQ(Array(r.value).size(), 1);
}

TEST(VariantParserValues, ObjectLiteralsCreateAndDropObjects) {
	ClassDB::register_class<Resource>();
	ReadResult r = read_value(U"Object(Resource,\"resource_name\":\"A\",)");
	ASSERT_EQ(r.error, OK) << r.message;
	const Ref<Resource> resource = r.value;
	ASSERT_TRUE(resource.is_valid());
	EXPECT_EQ(text_of(resource->get_name()), "A");

	// A failure after creation drops the new object; the sanitizer would see a leak otherwise.
	r = read_value(U"Object(Resource,\"resource_name\" 5)");
	EXPECT_EQ(r.message, "Expected ':'");
}

TEST(VariantParserValues, ReportsEachFailureWithItsMessage) {
	// The object rows need a class the parser can instantiate.
	ClassDB::register_class<Resource>();
	const struct {
		const char32_t *text;
		Error error;
		const char *message;
	} cases[] = {
		{ U"& \"x\"", ERR_PARSE_ERROR, "Expected '\"' after '&'" },
		{ U"\"abc", ERR_PARSE_ERROR, "Unterminated string" },
		{ U"}", ERR_PARSE_ERROR, "Expected value, got ''}''" },
		{ U"Vector3i(1)", ERR_PARSE_ERROR, "Expected 3 arguments for constructor" },
		{ U"Vector2()", ERR_PARSE_ERROR, "Expected 2 arguments for constructor" },
		{ U"Vector2(1, 2,)", ERR_PARSE_ERROR, "Expected float in constructor" },
		{ U"Vector2 1", ERR_PARSE_ERROR, "Expected '(' in constructor" },
		{ U"Vector2(1 2)", ERR_PARSE_ERROR, "Expected ',' or ')' in constructor" },
		{ U"PackedByteArray(\"!!!!\")", ERR_PARSE_ERROR, "Invalid base64-encoded string" },
		{ U"PackedByteArray(\"AAEC\" 1)", ERR_PARSE_ERROR, "Expected ')' in constructor" },
		{ U"PackedByteArray([1])", ERR_PARSE_ERROR, "Expected base64 string, or list of numbers in constructor" },
		{ U"PackedByteArray(1, [)", ERR_PARSE_ERROR, "Expected number in constructor" },
		{ U"PackedStringArray(1)", ERR_PARSE_ERROR, "Expected string" },
		{ U"PackedStringArray(\"a\" \"b\")", ERR_PARSE_ERROR, "Expected ',' or ')'" },
		{ U"NodePath(1)", ERR_PARSE_ERROR, "Expected string as argument for NodePath()" },
		{ U"RID(\"x\")", ERR_PARSE_ERROR, "Expected number as argument or ')'" },
		{ U"Signal(1)", ERR_PARSE_ERROR, "Expected ')'" },
		{ U"Callable", ERR_PARSE_ERROR, "Expected '('" },
		{ U"Object(5", ERR_PARSE_ERROR, "Expected identifier with type of object" },
		{ U"Object(NoSuchClass,)", ERR_PARSE_ERROR, "Can't instantiate Object() of type 'NoSuchClass'" },
		{ U"Object(Resource)", ERR_PARSE_ERROR, "Expected ',' after object type" },
		{ U"Object(Resource, 5)", ERR_PARSE_ERROR, "Expected property name as string" },
		{ U"Object(Resource, \"a\":1 2)", ERR_PARSE_ERROR, "Expected '}' or ','" },
		{ U"Object(Resource, ", ERR_PARSE_ERROR, "Expected property name as string" },
		{ U"Object(Resource,\"a\":1", ERR_FILE_CORRUPT, "Unexpected EOF while parsing Object()" },
		{ U"Resource(5)", ERR_PARSE_ERROR, "Expected string as argument for Resource()" },
		{ U"Resource(\"res://a\", 5)", ERR_PARSE_ERROR, "Expected string in Resource reference" },
		{ U"Resource(\"uid://a\", \"uid://b\")", ERR_PARSE_ERROR, "Two uid:// paths in one Resource reference" },
		{ U"Resource(\"res://a\", \"res://b\")", ERR_PARSE_ERROR, "Two non-uid paths in one Resource reference" },
		{ U"Resource(\"uid://x\", \"res://a.tres\")", ERR_PARSE_ERROR,
				"Can't load resource at path: res://a.tres with uid: uid://x" },
		{ U"Dictionary(", ERR_PARSE_ERROR, "Expected '['" },
		{ U"Dictionary[5", ERR_PARSE_ERROR, "Expected type identifier for key" },
		{ U"Dictionary[int int", ERR_PARSE_ERROR, "Expected ',' after key type" },
		{ U"Dictionary[int, 5", ERR_PARSE_ERROR, "Expected type identifier for value" },
		{ U"Dictionary[int, int)", ERR_PARSE_ERROR, "Expected ']'" },
		{ U"Dictionary[int, int]({1: 2", ERR_FILE_CORRUPT, "Unexpected EOF while parsing dictionary" },
		{ U"Dictionary[int, int](5", ERR_PARSE_ERROR, "Expected '{'" },
		{ U"Array[5", ERR_PARSE_ERROR, "Expected type identifier" },
		{ U"Array[int]([1]", ERR_PARSE_ERROR, "Expected ')'" },
		{ U"[1 2]", ERR_PARSE_ERROR, "Expected ','" },
		{ U"[,]", ERR_PARSE_ERROR, "Expected value, got '',''" },
		{ U"{\"a\" 1}", ERR_PARSE_ERROR, "Expected ':'" },
		{ U"{\"a\": 1 \"b\"}", ERR_PARSE_ERROR, "Expected '}' or ','" },
		{ U"[1", ERR_FILE_CORRUPT, "Unexpected EOF while parsing array" },
		{ U"[1,", ERR_PARSE_ERROR, "Expected value, got 'EOF'" },
		{ U"Vector5(1)", ERR_PARSE_ERROR, "Unexpected identifier 'Vector5'" },
		{ U"", ERR_FILE_EOF, "" },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		const ReadResult r = read_value(c.text);
		EXPECT_EQ(r.error, c.error) << text_of(String(c.text));
		EXPECT_EQ(r.message, c.message) << text_of(String(c.text));
	}
}

TEST(VariantParserValues, TokenizerMessages) {
	const struct {
		const char32_t *text;
		const char *message;
	} cases[] = {
		{ U"& \"x\"", "Expected '\"' after '&'" },
		{ U"\"abc", "Unterminated string" },
		{ U"\"\\u12G4\"", "Malformed hex constant in string" },
		{ U"\"\\ud83d\"", "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ U"\"\\ude00\"", "Invalid UTF-16 sequence in string, unpaired trail surrogate" },
		{ U"+5", "Unexpected character" },
		{ U"- 5", "Unexpected character" },
		{ U"-.5", "Unexpected character" },
	};
	for (const auto &c : cases) {
		VariantParser::StreamString stream;
		stream.text = c.text;
		VariantParser::TextToken token;
		int line = 0;
		String error_text;
		EXPECT_EQ(VariantParser::get_token(&stream, token, line, error_text), ERR_PARSE_ERROR);
		EXPECT_EQ(token.kind, VariantParser::TOKEN_ERROR);
		EXPECT_EQ(text_of(error_text), c.message) << text_of(String(c.text));
	}
}

TEST(VariantParserValues, NestingStopsAtTheLimitOnAnEngineThread) {
	run_on_engine_thread([] {
		const auto nested = [](int p_levels) {
			std::u32string text(size_t(p_levels), U'[');
			text.append(size_t(p_levels), U']');
			return String(text.c_str());
		};
		EXPECT_EQ(read_value(nested(VariantParser::MAX_NESTING_DEPTH)).error, OK);
		const ReadResult too_deep = read_value(nested(VariantParser::MAX_NESTING_DEPTH + 1));
		EXPECT_EQ(too_deep.error, ERR_PARSE_ERROR);
		EXPECT_EQ(too_deep.message, "Values nested too deeply");
	});
}

struct TagRead {
	Error error;
	std::string tag;
	std::string key;
	Variant value;
};

std::vector<TagRead> read_items(const String &p_text, bool p_simple, int *r_line = nullptr) {
	VariantParser::StreamString stream;
	stream.text = p_text;
	std::vector<TagRead> items;
	int line = 0;
	while (items.size() < 10) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		String error_text;
		const Error err = VariantParser::parse_tag_or_assignment(&stream, line, error_text, tag, key, value, nullptr,
				p_simple);
		items.push_back({ err, text_of(err == OK ? tag.name : error_text), text_of(key), value });
		if (err != OK) {
			break;
		}
	}
	if (r_line) {
		*r_line = line;
	}
	return items;
}

TEST(VariantParserTags, ReadsTagsAndAssignments) {
	int line = 0;
	std::vector<TagRead> items = read_items(U"[section]\nkey = 1\n", true, &line);
	ASSERT_EQ(items.size(), 3u);
	EXPECT_EQ(items[0].tag, "section");
	EXPECT_EQ(items[0].key, "");
	EXPECT_EQ(items[1].key, "key");
	EXPECT_EQ(int64_t(items[1].value), 1);
	EXPECT_EQ(items[2].error, ERR_FILE_EOF);
	EXPECT_EQ(line, 2);

	const struct {
		const char32_t *text;
		bool simple;
		const char *tag_or_key;
	} single[] = {
		{ U"[ a b ]", true, "a b" },
		{ U"[a\\]b]", true, "a\\]b" },
		{ U"\"my key\" = true", true, "my key" },
		{ U"my key = 1", true, "mykey" },
		{ U"a/b/c=\"x\"", true, "a/b/c" },
		{ U"x[1]=2", true, "x[1]" },
		{ U"; note\nsize=2", true, "size" },
	};
	for (const auto &c : single) {
		items = read_items(c.text, c.simple);
		ASSERT_FALSE(items.empty());
		EXPECT_EQ(items[0].error, OK) << text_of(String(c.text)) << ": " << items[0].tag;
		EXPECT_EQ(items[0].key.empty() ? items[0].tag : items[0].key, c.tag_or_key) << text_of(String(c.text));
	}

	VariantParser::StreamString stream;
	stream.text = U"[node name=\"A\" parent=\".\"][a.b:c x=1]";
	VariantParser::ParsedTag tag;
	String error_text;
	ASSERT_EQ(VariantParser::parse_next_tag(&stream, line, error_text, tag, nullptr, false), OK);
	EXPECT_EQ(text_of(tag.name), "node");
	EXPECT_EQ(tag.attributes.size(), 2u);
	EXPECT_EQ(text_of(tag.attributes["parent"]), ".");
	ASSERT_EQ(VariantParser::parse_next_tag(&stream, line, error_text, tag, nullptr, false), OK);
	EXPECT_EQ(text_of(tag.name), "a.b:c");
	EXPECT_EQ(int64_t(tag.attributes["x"]), 1);

	items = read_items(U"= 5", true);
	EXPECT_EQ(items[0].error, OK);
	EXPECT_EQ(items[0].key, "");
	EXPECT_EQ(int64_t(items[0].value), 5);
}

TEST(VariantParserTags, ReportsEachFailureWithItsMessage) {
	const struct {
		const char32_t *text;
		bool simple;
		Error error;
		const char *message;
	} cases[] = {
		{ U"[x", true, ERR_PARSE_ERROR, "Unexpected EOF while parsing simple tag" },
		{ U"[node name]", false, ERR_PARSE_ERROR, "Expected '=' after identifier" },
		{ U"[node 5]", false, ERR_PARSE_ERROR, "Expected identifier" },
		{ U"[5]", false, ERR_PARSE_ERROR, "Expected identifier (tag name)" },
		{ U"[node x=1", false, ERR_FILE_CORRUPT, "Unexpected EOF while parsing tag 'node'" },
		{ U"\"\\ud800\" = 1", true, ERR_PARSE_ERROR, "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
		{ U"size", true, ERR_FILE_EOF, "" },
		{ U"; last line", true, ERR_FILE_EOF, "" },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		const std::vector<TagRead> items = read_items(c.text, c.simple);
		ASSERT_FALSE(items.empty());
		EXPECT_EQ(items.back().error, c.error) << text_of(String(c.text));
		if (c.error != ERR_FILE_EOF) {
			EXPECT_EQ(items.back().tag, c.message) << text_of(String(c.text));
		}
	}
}

} // namespace
