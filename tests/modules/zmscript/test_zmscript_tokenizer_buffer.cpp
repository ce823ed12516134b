// Tests of the binary token reader on hand-made byte fixtures.
#include "modules/zmscript/zmscript_tokenizer_buffer.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

struct ZMScriptBytes {
	Vector<uint8_t> bytes;
	ZMScriptBytes &u8(uint8_t p_value) {
		bytes.push_back(p_value);
		return *this;
	}
	ZMScriptBytes &u32(uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			bytes.push_back(uint8_t(p_value >> (8 * i)));
		}
		return *this;
	}
	// A header for an uncompressed payload, then the four counts.
	ZMScriptBytes &head(uint32_t p_identifiers, uint32_t p_constants, uint32_t p_lines, uint32_t p_tokens) {
		bytes.push_back('Z');
		bytes.push_back('M');
		bytes.push_back('S');
		bytes.push_back('C');
		return u32(101).u32(0).u32(p_identifiers).u32(p_constants).u32(p_lines).u32(p_tokens);
	}
	ZMScriptBytes &identifier(const char *p_name, uint8_t p_key = ZMScriptTokenizerBuffer::IDENTIFIER_XOR_KEY) {
		u32(uint32_t(strlen(p_name)));
		for (const char *c = p_name; *c; c++) {
			for (int i = 0; i < 4; i++) {
				bytes.push_back(uint8_t((i == 0 ? uint8_t(*c) : 0) ^ p_key));
			}
		}
		return *this;
	}
	// Line and column entries: token index, line, column.
	ZMScriptBytes &line_entries(std::initializer_list<std::array<uint32_t, 3>> p_entries) {
		for (const std::array<uint32_t, 3> &entry : p_entries) {
			u32(entry[0]).u32(entry[1]);
		}
		for (const std::array<uint32_t, 3> &entry : p_entries) {
			u32(entry[0]).u32(entry[2]);
		}
		return *this;
	}
	ZMScriptBytes &long_token(uint32_t p_kind, uint32_t p_index, uint32_t p_line) {
		return u32(p_kind | 0x80 | (p_index << 8)).u32(p_line);
	}
};

std::string zmscript_replay(const Vector<uint8_t> &p_bytes, Error *r_error = nullptr) {
	ZMScriptTokenizerBuffer reader;
	const Error error = reader.set_code_buffer(p_bytes);
	if (r_error != nullptr) {
		*r_error = error;
	}
	return error == OK ? zmscript_dump_tokens(reader) : std::string();
}

} // namespace

TEST(ZMScriptTokenizerBufferTest, EmptyPayloadEndsWithOneNewline) {
	EXPECT_EQ(zmscript_replay(ZMScriptBytes().head(0, 0, 0, 0).bytes), "Newline 1:1-1:1\nEnd of file 1:1-1:1\n");
}

TEST(ZMScriptTokenizerBufferTest, LineTableMakesNewlinesAndIndentation) {
	ZMScriptBytes file;
	file.head(2, 0, 2, 2).identifier("a").identifier("b");
	file.u32(0).u32(1).u32(1).u32(2); // lines: token 0 on line 1, token 1 on line 2
	file.u32(0).u32(1).u32(1).u32(5); // columns: widths 0 and 4
	file.long_token(2, 0, 1).long_token(2, 1, 2);
	EXPECT_EQ(zmscript_replay(file.bytes), "Newline 1:1-1:1\nIdentifier StringName:a 1:1-1:1\nNewline 2:1-2:1\n"
										   "Indent 2:1-2:1\nIdentifier StringName:b 2:1-2:1\nNewline 2:1-2:1\n"
										   "Dedent 2:1-2:1\nEnd of file 2:1-2:1\n");
}

TEST(ZMScriptTokenizerBufferTest, IdentifierIndexOutOfBoundsBecomesAnErrorToken) {
	ZMScriptBytes file;
	file.head(0, 0, 0, 1).long_token(2, 3, 1);
	EXPECT_EQ(zmscript_replay(file.bytes), "Error String:Identifier index out of bounds. 1:1-1:1\nNewline 1:1-1:1\n"
										   "End of file 1:1-1:1\n");
}

TEST(ZMScriptTokenizerBufferTest, RefusedBuffers) {
	struct Refusal {
		const char *name;
		Vector<uint8_t> bytes;
		const char *report;
	};
	ZMScriptBytes version;
	version.u8('Z').u8('M').u8('S').u8('C').u32(100).u32(0);
	ZMScriptBytes truncated_token_list;
	truncated_token_list.head(0, 0, 0, 1).u8(47).u8(1);
	// Three tokens fit the count check at 5 bytes each, but two long ones use all 16 bytes.
	ZMScriptBytes long_tokens_past_the_end;
	long_tokens_past_the_end.head(0, 0, 0, 3).long_token(3, 0, 1).long_token(3, 0, 1);
	ZMScriptBytes identifier_count_too_large;
	identifier_count_too_large.head(1000000, 0, 0, 0);
	ZMScriptBytes token_count_too_large;
	token_count_too_large.head(0, 0, 0, 0xFFFFFFFFu);
	ZMScriptBytes line_count_too_large;
	line_count_too_large.head(0, 0, 0x20000000u, 0);
	ZMScriptBytes trailing_byte;
	trailing_byte.head(0, 0, 0, 0).u8(0);
	ZMScriptBytes bad_kind;
	bad_kind.head(0, 0, 0, 1).u8(100).u32(1);
	const Refusal refusals[] = {
		{ "short-header", ZMScriptBytes().u8('Z').u8('M').u8('S').u8('C').u32(101).bytes, nullptr },
		{ "wrong-version", version.bytes, "Binary ZMScript is not compatible with this engine version." },
		{ "truncated-token-list", truncated_token_list.bytes, "Condition \"total_len < token_len\" is true. Returning: ERR_INVALID_DATA" },
		{ "long-tokens-past-the-end", long_tokens_past_the_end.bytes,
				"Condition \"total_len < token_len\" is true. Returning: ERR_INVALID_DATA" },
		{ "identifier-count-too-large", identifier_count_too_large.bytes,
				"Condition \"(len * 4u) > (uint32_t)total_len\" is true. Returning: ERR_INVALID_DATA" },
		{ "token-count-too-large", token_count_too_large.bytes, "Condition \"total_len < token_len\" is true. Returning: ERR_INVALID_DATA" },
		{ "line-count-too-large", line_count_too_large.bytes, "Condition \"total_len < 8\" is true. Returning: ERR_INVALID_DATA" },
		{ "byte-after-token-list", trailing_byte.bytes, "Condition \"total_len > 0\" is true. Returning: ERR_INVALID_DATA" },
		{ "token-kind-out-of-range", bad_kind.bytes, nullptr },
	};
	for (const Refusal &refusal : refusals) {
		ReportCapture capture;
		Error error = OK;
		zmscript_replay(refusal.bytes, &error);
		EXPECT_EQ(error, ERR_INVALID_DATA) << refusal.name;
		ASSERT_EQ(capture.count(), 1u) << refusal.name;
		EXPECT_EQ(capture.only().file, "modules/zmscript/zmscript_tokenizer_buffer") << refusal.name;
		if (refusal.report != nullptr) {
			// A failed check without a message reports its condition alone.
			const ReportCapture::Report &report = capture.only();
			EXPECT_EQ(report.message.empty() ? report.error : report.message, refusal.report) << refusal.name;
		}
	}
}

TEST(ZMScriptTokenizerBufferTest, ConstantsAreDecodedValues) {
	ZMScriptBytes file;
	// Constants: the int 7 and the String "hi" in the binary value encoding.
	file.head(0, 2, 1, 2).u32(2).u32(7).u32(4).u32(2).u8('h').u8('i').u8(0).u8(0);
	file.line_entries({ { 0, 1, 1 } });
	file.long_token(3, 1, 1).long_token(3, 0, 1);
	EXPECT_EQ(zmscript_replay(file.bytes), "Newline 1:1-1:1\nLiteral String:hi 1:1-1:1\nLiteral int:7 1:1-1:1\n"
										   "Newline 1:1-1:1\nEnd of file 1:1-1:1\n");

	ZMScriptBytes out_of_bounds;
	out_of_bounds.head(0, 0, 0, 1).long_token(3, 0, 2);
	EXPECT_EQ(zmscript_replay(out_of_bounds.bytes), "Error String:Constant index out of bounds. 1:1-1:1\n"
													"Newline 1:1-1:1\nEnd of file 1:1-1:1\n");
}

TEST(ZMScriptTokenizerBufferTest, AnyIdentifierKeyIsRecognised) {
	for (const uint8_t key : { uint8_t(0), uint8_t(0x5A), ZMScriptTokenizerBuffer::IDENTIFIER_XOR_KEY, uint8_t(0xFF) }) {
		ZMScriptBytes file;
		file.head(2, 0, 0, 2).identifier("", key).identifier("speed", key).long_token(2, 1, 1).long_token(1, 1, 1);
		EXPECT_EQ(zmscript_replay(file.bytes), "Identifier StringName:speed 1:1-1:1\nAnnotation StringName:speed 1:1-1:1\n"
											   "Newline 1:1-1:1\nEnd of file 1:1-1:1\n")
				<< int(key);
	}
}

TEST(ZMScriptTokenizerBufferTest, MultilineModeKeepsOnlyTheLines) {
	ZMScriptBytes file;
	file.head(2, 0, 2, 2).identifier("a").identifier("b");
	file.line_entries({ { 0, 1, 1 }, { 1, 3, 9 } });
	file.long_token(2, 0, 1).long_token(2, 1, 3);
	ZMScriptTokenizerBuffer reader;
	ASSERT_EQ(reader.set_code_buffer(file.bytes), OK);
	reader.set_multiline_mode(true);
	EXPECT_EQ(zmscript_dump_tokens(reader), "Identifier StringName:a 1:1-1:1\nIdentifier StringName:b 3:1-3:1\n"
											"Newline 3:1-3:1\nEnd of file 3:1-3:1\n");
}

TEST(ZMScriptTokenizerBufferTest, WidthBetweenTwoLevelsDedentsOnceWithoutError) {
	// Widths 0, 4, 8, then 6 twice: 6 closes level 8 only, and the next 6 is wider than 4.
	ZMScriptBytes file;
	file.head(1, 0, 5, 5).identifier("x");
	file.line_entries({ { 0, 1, 1 }, { 1, 2, 5 }, { 2, 3, 9 }, { 3, 4, 7 }, { 4, 5, 7 } });
	for (uint32_t line = 1; line <= 5; line++) {
		file.long_token(2, 0, line);
	}
	ReportCapture capture;
	EXPECT_EQ(zmscript_replay(file.bytes), "Newline 1:1-1:1\nIdentifier StringName:x 1:1-1:1\n"
										   "Newline 2:1-2:1\nIndent 2:1-2:1\nIdentifier StringName:x 2:1-2:1\n"
										   "Newline 3:1-3:1\nIndent 3:1-3:1\nIdentifier StringName:x 3:1-3:1\n"
										   "Newline 4:1-4:1\nDedent 4:1-4:1\nIdentifier StringName:x 4:1-4:1\n"
										   "Newline 5:1-5:1\nIndent 5:1-5:1\nIdentifier StringName:x 5:1-5:1\n"
										   "Newline 5:1-5:1\nDedent 5:1-5:1\nDedent 5:1-5:1\nEnd of file 5:1-5:1\n");
	EXPECT_EQ(capture.count(), 0u);
}

TEST(ZMScriptTokenizerBufferTest, WrittenSourceReplaysItsTokens) {
	// Layout tokens come from the line table: before a line rather than after it.
	const String source = String::utf8("if a:\n\tb = [1,\n\t\t\"s\"]\n@x\n");
	ZMScriptTokenizerBuffer reader;
	ASSERT_EQ(reader.set_code_buffer(zmscript_write_binary(source)), OK);
	EXPECT_EQ(zmscript_dump_tokens(reader),
			"Newline 1:1-1:1\nif String:if 1:1-1:1\nIdentifier StringName:a 1:1-1:1\n: String:: 1:1-1:1\n"
			"Newline 2:1-2:1\nIndent 2:1-2:1\nIdentifier StringName:b 2:1-2:1\n= String:= 2:1-2:1\n"
			"[ String:[ 2:1-2:1\nLiteral int:1 2:1-2:1\n, String:, 2:1-2:1\nNewline 3:1-3:1\nIndent 3:1-3:1\n"
			"Literal String:s 3:1-3:1\n] String:] 3:1-3:1\nNewline 4:1-4:1\nDedent 4:1-4:1\nDedent 4:1-4:1\n"
			"Annotation StringName:@x 4:1-4:1\nNewline 4:1-4:1\nEnd of file 4:1-4:1\n");
}

TEST(ZMScriptTokenizerBufferTest, CompressedPayloadReplaysLikeThePlainOne) {
	const String source = String::utf8("func f(x):\n\treturn [x, \"text\", 2.5]\n");
	const Vector<uint8_t> plain = zmscript_write_binary(source);
	const Vector<uint8_t> compressed = zmscript_compress_binary(plain);
	ASSERT_NE(compressed, plain);
	Error error = FAILED;
	const std::string replayed = zmscript_replay(compressed, &error);
	EXPECT_EQ(error, OK);
	EXPECT_EQ(replayed, zmscript_replay(plain));
}

// The declared size must be what the frame holds; a size the compressed bytes cannot hold is refused
// before it is allocated.
TEST(ZMScriptTokenizerBufferTest, CompressedPayloadOfAnotherSizeIsRefused) {
	const Vector<uint8_t> compressed = zmscript_compress_binary(zmscript_write_binary("var a = 1\n"));
	const uint32_t declared = uint32_t(compressed[8]) | uint32_t(compressed[9]) << 8;
	for (const uint32_t size : { declared + 1, declared - 1, 0xFFFFFFFFu }) {
		Vector<uint8_t> bytes = compressed;
		for (int i = 0; i < 4; i++) {
			bytes.write[8 + i] = uint8_t(size >> (8 * i));
		}
		ReportCapture capture;
		Error error = OK;
		zmscript_replay(bytes, &error);
		EXPECT_EQ(error, ERR_INVALID_DATA) << size;
		ASSERT_EQ(capture.count(), 1u) << size;
		EXPECT_EQ(capture.only().message, "Error decompressing ZMScript tokenizer buffer.") << size;
		EXPECT_EQ(capture.only().error, "Condition \"result != decompressed_size\" is true. Returning: ERR_INVALID_DATA");
	}
}

TEST(ZMScriptTokenizerBufferTest, RefusedConstants) {
	ZMScriptBytes bad_type;
	bad_type.head(0, 1, 0, 0).u32(0xFFFF);
	ZMScriptBytes constant_count_too_large;
	constant_count_too_large.head(0, 0x40000000u, 0, 0);
	ZMScriptBytes truncated_string;
	truncated_string.head(0, 1, 0, 0).u32(4).u32(100).u8('a');
	// A constant the value decoder refuses gives the decoder's own error.
	const std::pair<Vector<uint8_t>, Error> refusals[] = {
		{ bad_type.bytes, ERR_INVALID_DATA },
		{ constant_count_too_large.bytes, ERR_INVALID_DATA },
		{ truncated_string.bytes, ERR_FILE_EOF },
	};
	for (const std::pair<Vector<uint8_t>, Error> &refusal : refusals) {
		ReportCapture capture;
		Error error = OK;
		zmscript_replay(refusal.first, &error);
		EXPECT_EQ(error, refusal.second);
		EXPECT_GE(capture.count(), 1u);
	}
}
