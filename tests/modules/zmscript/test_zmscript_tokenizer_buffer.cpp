// Tests of the binary token reader on hand-made byte fixtures.
#include "modules/zmscript/zmscript_tokenizer_buffer.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>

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
	ZMScriptBytes &identifier(const char *p_name) {
		u32(uint32_t(strlen(p_name)));
		for (const char *c = p_name; *c; c++) {
			for (int i = 0; i < 4; i++) {
				bytes.push_back(uint8_t((i == 0 ? uint8_t(*c) : 0) ^ ZMScriptTokenizerBuffer::IDENTIFIER_XOR_KEY));
			}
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
		{ "truncated-token-list", truncated_token_list.bytes, nullptr },
		{ "identifier-count-too-large", identifier_count_too_large.bytes, nullptr },
		{ "token-count-too-large", token_count_too_large.bytes, nullptr },
		{ "line-count-too-large", line_count_too_large.bytes, nullptr },
		{ "byte-after-token-list", trailing_byte.bytes, nullptr },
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
			EXPECT_EQ(capture.only().message, refusal.report) << refusal.name;
		}
	}
}
