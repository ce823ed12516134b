// String digests, encodings and escapes checked against the system's own tools on the same texts:
// md5sum, sha1sum and sha256sum, and python3's codecs, urllib.parse and json.
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/command_output.h"
#include "tests/test_support/hex_of.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *const reference_texts[] = { "", "abc", "The quick brown fox", "é", "日本語テキスト", "emoji 😀 and ß",
	"line\nbreak\ttab \"quoted\" back\\slash" };

std::string text_result(const char *p_text, const char *p_method) {
	return String(call_builtin(String::utf8(p_text), p_method)).utf8().get_data();
}

std::string bytes_result(const char *p_text, const char *p_method) {
	return hex_of(PackedByteArray(call_builtin(String::utf8(p_text), p_method)));
}

TEST(BuiltinMethodsReferenceTools, DigestsMatchTheChecksumTools) {
	for (const char *tool : { "md5sum", "sha1sum", "sha256sum" }) {
		if (!tool_available(tool)) {
			GTEST_SKIP() << tool << " is not installed";
		}
	}
	TempDir dir;
	for (const char *text : reference_texts) {
		SCOPED_TRACE(text);
		dir.write("input", text);
		struct Digest {
			const char *tool;
			const char *text_method;
			const char *buffer_method;
			size_t hex_length;
		};
		for (const Digest &digest : { Digest{ "md5sum", "md5_text", "md5_buffer", 32 },
					 Digest{ "sha1sum", "sha1_text", "sha1_buffer", 40 },
					 Digest{ "sha256sum", "sha256_text", "sha256_buffer", 64 } }) {
			const std::string output = command_output(std::string(digest.tool) + " < " + dir.path("input"));
			const std::string expected = output.substr(0, digest.hex_length);
			EXPECT_EQ(text_result(text, digest.text_method), expected) << digest.tool;
			EXPECT_EQ(bytes_result(text, digest.buffer_method), expected) << digest.tool;
		}
	}
}

// Runs a python3 expression over the text read from the input file; its output is compared as is.
std::string python_of(const TempDir &p_dir, const std::string &p_expression) {
	const std::string script = "import sys, json, urllib.parse\n"
							   "text = open(sys.argv[1], encoding='utf-8').read()\n"
							   "sys.stdout.write(" +
			p_expression + ")\n";
	p_dir.write("script.py", script);
	return command_output("python3 " + p_dir.path("script.py") + " " + p_dir.path("input"));
}

TEST(BuiltinMethodsReferenceTools, EncodingsAndEscapesMatchPython) {
	if (!tool_available("python3")) {
		GTEST_SKIP() << "python3 is not installed";
	}
	TempDir dir;
	for (const char *text : reference_texts) {
		SCOPED_TRACE(text);
		dir.write("input", text);
		EXPECT_EQ(bytes_result(text, "to_utf8_buffer"), python_of(dir, "text.encode('utf-8').hex()"));
		EXPECT_EQ(bytes_result(text, "to_utf16_buffer"), python_of(dir, "text.encode('utf-16-le').hex()"));
		EXPECT_EQ(bytes_result(text, "to_utf32_buffer"), python_of(dir, "text.encode('utf-32-le').hex()"));
		// Unreserved characters stay, everything else is escaped byte by byte in upper-case hexadecimal.
		const std::string encoded = python_of(dir, "urllib.parse.quote(text, safe='-_.~')");
		EXPECT_EQ(text_result(text, "uri_encode"), encoded);
		dir.write("input", encoded);
		EXPECT_EQ(text_result(encoded.c_str(), "uri_decode"), python_of(dir, "urllib.parse.unquote(text)"));
		dir.write("input", text);
		// Both escape quotes, backslashes and control characters and leave the rest of Unicode alone.
		EXPECT_EQ("\"" + text_result(text, "json_escape") + "\"",
				python_of(dir, "json.dumps(text, ensure_ascii=False)"));
	}
}

} // namespace
