// File digests and base64 against the system's md5sum, sha256sum and base64 on the same bytes.
#include "core/crypto/crypto_core.h"
#include "core/io/file_access.h"

#include "tests/test_support/linux_os.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

namespace {

using FileDigestTest = LinuxOSFixture;

// The first word of a tool's output for one file.
std::string tool_output(OS_Linux *p_os, const char *p_tool, const String &p_path, const char *p_option = nullptr) {
	List<String> arguments;
	if (p_option) {
		arguments.push_back(p_option);
	}
	arguments.push_back(p_path);
	String output;
	int exit_code = -1;
	EXPECT_EQ(p_os->execute(p_tool, arguments, &output, &exit_code), OK);
	EXPECT_EQ(exit_code, 0);
	const std::string text = text_of(output);
	return text.substr(0, text.find_first_of(" \n"));
}

TEST_F(FileDigestTest, DigestsAndBase64MatchTheSystemTools) {
	TempDir dir;
	for (size_t size : { size_t(0), size_t(4095), size_t(4096), size_t(100000), size_t(64) << 20 }) {
		SCOPED_TRACE(size);
		std::string bytes(size, '\0');
		uint32_t state = uint32_t(size) * 2654435761u + 1;
		for (char &byte : bytes) {
			state = state * 1664525u + 1013904223u;
			byte = char(state >> 24);
		}
		dir.write("data", bytes);
		const String path = dir.str("data");
		EXPECT_EQ(text_of(FileAccess::get_md5(path)), tool_output(os, "md5sum", path));
		EXPECT_EQ(text_of(FileAccess::get_sha256(path)), tool_output(os, "sha256sum", path));
		if (size <= 100000) {
			const String encoded =
					CryptoCore::b64_encode_str(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
			EXPECT_EQ(text_of(encoded), tool_output(os, "base64", path, "-w0"));
		}
	}
}

} // namespace
